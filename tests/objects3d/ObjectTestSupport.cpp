#include "ObjectTestSupport.h"

#include <cmath>

std::vector<std::string> DrawingRecorder::take() {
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

std::unique_ptr<Obj3d> makeObject(const std::vector<point3d>& points,
                                  const std::vector<Line3d>& lines) {
    auto object = std::make_unique<Obj3d>("Test");
    object->Points.assign(1, point3d{});
    object->scrPoints.assign(points.size() + 1, screenPoints{});
    object->Lines.assign(1, Line3d{});
    object->Points.insert(object->Points.end(), points.begin(), points.end());
    object->Lines.insert(object->Lines.end(), lines.begin(), lines.end());
    object->NumOfPoints = static_cast<int16_t>(points.size());
    object->NumOfLines = static_cast<int16_t>(lines.size());
    object->calcLocation();
    return object;
}

std::unique_ptr<Obj3d> makeCube(point3d centre, Real halfSide) {
    std::vector<point3d> corners;
    for (const Real dx : {-halfSide, halfSide}) {
        for (const Real dy : {-halfSide, halfSide}) {
            for (const Real dz : {-halfSide, halfSide}) {
                corners.push_back({centre.x + dx, centre.y + dy, centre.z + dz});
            }
        }
    }
    // Corner numbers differ in one bit per axis: join those that differ in exactly one bit.
    std::vector<Line3d> edges;
    for (int16_t from = 0; from < 8; ++from) {
        for (const int16_t bit : {1, 2, 4}) {
            if ((from & bit) == 0) {
                edges.push_back(
                    {static_cast<int16_t>(from + 1), static_cast<int16_t>((from | bit) + 1)});
            }
        }
    }
    return makeObject(corners, edges);
}

std::unique_ptr<ComplexObj> makeCompound(std::vector<std::unique_ptr<Obj3d>> children) {
    auto compound = std::make_unique<ComplexObj>("Compound");
    for (std::unique_ptr<Obj3d>& child : children) {
        compound->childs[compound->numOfChilds++] = std::move(child);
    }
    compound->calcLocation();
    return compound;
}

point3d worldPoint(const Obj3d& object, int16_t number) {
    point3d result;
    object.MyCtm.transform(result, object.Points[number]);
    return result;
}

point3d worldCentroid(const Obj3d& object) {
    point3d sum;
    for (int16_t i = 1; i <= object.NumOfPoints; ++i) {
        const point3d p = worldPoint(object, i);
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    const Real n = object.NumOfPoints;
    return {sum.x / n, sum.y / n, sum.z / n};
}

Real distance(point3d a, point3d b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void expectNear(point3d actual, point3d expected, Real tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<std::string> DrawingTest::paintCalls(BaseObject& object) {
    object.paint(canvas.canvas(), projection);
    return recorder.take();
}
