/*
 * Builds the in-memory objects, canvas and checks that the 3D object suites share. makeObject lays
 * points and lines out from number 1, with a blank entry at 0, and makeCube and makeCompound build
 * on it. worldPoint and worldCentroid read points back through an object's transform. DrawingTest
 * hands DrawingRecorder to its TestCanvas as the canvas observer, so paintCalls can paint once and
 * return just the moveTo and lineTo calls of that paint.
 */
#include "ObjectTestSupport.h"

#include <cmath>

std::vector<std::string> DrawingRecorder::take() {
    // Swapping with an empty vector hands over the record and leaves the recorder empty, so each
    // take returns only the calls made since the previous one.
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}

void DrawingRecorder::moveTo(int16_t x, int16_t y) {
    calls.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

void DrawingRecorder::lineTo(int16_t x, int16_t y) {
    calls.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
}

TestCanvas::TestCanvas(uint32_t backgroundRgb, CanvasObserver* observer)
    : pixels(640, 480, backgroundRgb), painter(pixels, font, observer) {}

std::unique_ptr<WireObject> makeObject(const std::vector<Point3d>& points,
                                       const std::vector<Line3d>& lines) {
    auto object = std::make_unique<WireObject>("Test");
    // Entry 0 of points and lines is a blank so that the given items are numbered from 1, and
    // screenPoints gets the same extra slot: two points thus sit at 1 and 2 with pointCount 2.
    object->points.assign(1, Point3d{});
    object->screenPoints.assign(points.size() + 1, ScreenPoint{});
    object->lines.assign(1, Line3d{});
    object->points.insert(object->points.end(), points.begin(), points.end());
    object->lines.insert(object->lines.end(), lines.begin(), lines.end());
    object->pointCount = static_cast<int16_t>(points.size());
    object->lineCount = static_cast<int16_t>(lines.size());
    // Sets location from the points now in place, so it must come after the counts are set.
    object->updateLocation();
    return object;
}

std::unique_ptr<WireObject> makeCube(Point3d centre, Real halfSide) {
    std::vector<Point3d> corners;
    for (const Real dx : {-halfSide, halfSide}) {
        for (const Real dy : {-halfSide, halfSide}) {
            for (const Real dz : {-halfSide, halfSide}) {
                // The z loop is innermost, so bit 1 of a corner's index is its z side, bit 2 its y
                // side and bit 4 its x side, with a clear bit meaning the negative side; corner 0
                // is centre minus halfSide on each axis.
                corners.push_back({centre.x + dx, centre.y + dy, centre.z + dz});
            }
        }
    }
    // Corner numbers differ in one bit per axis: join those that differ in exactly one bit.
    std::vector<Line3d> edges;
    for (int16_t from = 0; from < 8; ++from) {
        for (const int16_t bit : {1, 2, 4}) {
            if ((from & bit) == 0) {
                // Each of the 12 edges is added once, from its corner with the bit clear, and both
                // numbers are shifted by 1 past the blank entry, so corner 0 gives lines (1, 2),
                // (1, 3) and (1, 5).
                edges.push_back(
                    {static_cast<int16_t>(from + 1), static_cast<int16_t>((from | bit) + 1)});
            }
        }
    }
    return makeObject(corners, edges);
}

std::unique_ptr<CompoundObject> makeCompound(std::vector<std::unique_ptr<WireObject>> children) {
    auto compound = std::make_unique<CompoundObject>("Compound");
    for (std::unique_ptr<WireObject>& child : children) {
        // Children are moved in order into slots 0, 1 and so on, leaving the vector holding nulls;
        // location is set once all are placed.
        compound->children[compound->childCount++] = std::move(child);
    }
    compound->updateLocation();
    return compound;
}

Point3d worldPoint(const WireObject& object, int16_t number) {
    Point3d result;
    object.transform.transform(result, object.points[number]);
    return result;
}

Point3d worldCentroid(const WireObject& object) {
    Point3d sum;
    // Points are numbered 1 to pointCount, so the blank entry 0 stays out of the average.
    for (int16_t i = 1; i <= object.pointCount; ++i) {
        const Point3d p = worldPoint(object, i);
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    const Real n = object.pointCount;
    return {sum.x / n, sum.y / n, sum.z / n};
}

Real distance(Point3d a, Point3d b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void expectNear(Point3d actual, Point3d expected, Real tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<std::string> DrawingTest::paintCalls(Object3d& object) {
    object.paint(canvas.canvas(), projection);
    return recorder.take();
}
