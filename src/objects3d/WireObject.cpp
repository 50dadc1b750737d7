/*
 * A wire-frame object keeps its points and lines in lists numbered from 1, with element 0 a
 * placeholder, and the counts of each. Painting projects each point through the object's transform
 * and the Projection into screenPoints, which stay cached until screenPointsCurrent is cleared,
 * then draws each line as its own segment. The body is stored in a Real48File as the point count,
 * three coordinates per point, the line count and two point numbers per line; readBody reads it in
 * that order and writeBody writes it so.
 */
#include "objects3d/WireObject.h"

#include "objects3d/Projection.h"

#include <optional>
#include <utility>

namespace {

// A count of points or lines, truncated toward zero. A count the file format cannot hold
// refuses the file.
std::optional<int16_t> readCount(Real48File& file) {
    Real value = 0;
    if (!file.read(value)) {
        return std::nullopt;
    }
    // Truncation toward zero takes 3.9 to 3 and -0.5 to 0, which passes.
    const int32_t count = truncReal(value);
    if (count < 0 || count > maxPointsOrLines) {
        file.refuse();
        return std::nullopt;
    }
    return static_cast<int16_t>(count);
}

} // namespace

WireObject::WireObject(std::string name) : Object3d(std::move(name)) {
    points.reserve(startingPoints);
    screenPoints.reserve(startingPoints);
    lines.reserve(startingLines);
}

void WireObject::paint(Canvas& canvas, const Projection& projection) {
    if (pointCount == 0 || lineCount == 0) {
        return;
    }
    if (!screenPointsCurrent) {
        updateScreenPoints(projection);
    }
    for (int16_t i = 1; i <= lineCount; ++i) {
        const ScreenPoint& from = screenPoints[lines[i].from];
        const ScreenPoint& to = screenPoints[lines[i].to];
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(to.x, to.y);
    }
}

void WireObject::updateScreenPoints(const Projection& projection) {
    for (int16_t i = 1; i <= pointCount; ++i) {
        Point3d world;
        transform.transform(world, points[i]);
        projection.project(world, screenPoints[i]);
    }
    screenPointsCurrent = true;
}

void WireObject::setToOrigin() {
    placeAt(0, 0, 0);
    for (int16_t i = 1; i <= pointCount; ++i) {
        // The transform is baked into the points before it is reset to identity below, so the
        // object stays where it was drawn.
        transform.transform(points[i], points[i]);
    }
    screenPointsCurrent = false;
    transform.setIdentity();
    location = zeroPoint;
}

void WireObject::updateLocation() {
    if (pointCount == 0) {
        return;
    }
    Point3d sum = zeroPoint;
    for (int16_t i = 1; i <= pointCount; ++i) {
        Point3d world;
        transform.transform(world, points[i]);
        sum.x = sum.x + world.x;
        sum.y = sum.y + world.y;
        sum.z = sum.z + world.z;
    }
    // The centroid of the transformed points: (0, 0, 0) and (2, 4, 6) give (1, 2, 3).
    location = {sum.x / pointCount, sum.y / pointCount, sum.z / pointCount};
}

void WireObject::writeBody(Real48File& file) {
    file.write(pointCount);
    for (int16_t i = 1; i <= pointCount; ++i) {
        file.write(points[i].x);
        file.write(points[i].y);
        file.write(points[i].z);
    }
    file.write(lineCount);
    for (int16_t i = 1; i <= lineCount; ++i) {
        file.write(lines[i].from);
        file.write(lines[i].to);
    }
}

void WireObject::readBody(Real48File& file) {
    clearBody();
    // Points are read first because readLines checks each point number against pointCount. When
    // readPoints stops on a failure, readCount in readLines reads nothing more.
    readPoints(file);
    readLines(file);
    if (file.status() == badObjectFile) {
        clearBody();
    }
}

void WireObject::clearBody() {
    // Each list gets back its placeholder, so that the next push_back is number 1.
    points.assign(1, Point3d{});
    screenPoints.assign(1, ScreenPoint{});
    lines.assign(1, Line3d{});
    pointCount = 0;
    lineCount = 0;
}

// Only complete points are kept, so the count never exceeds what the lists hold.
void WireObject::readPoints(Real48File& file) {
    const std::optional<int16_t> count = readCount(file);
    for (int16_t i = 1; count && i <= *count; ++i) {
        Point3d point;
        if (!file.read(point.x) || !file.read(point.y) || !file.read(point.z)) {
            return;
        }
        points.push_back(point);
        // screenPoints grows with points so that updateScreenPoints finds a slot for each number.
        screenPoints.emplace_back();
        ++pointCount;
    }
}

void WireObject::readLines(Real48File& file) {
    const std::optional<int16_t> count = readCount(file);
    const auto isPointNumber = [this](int32_t number) {
        return number >= 1 && number <= pointCount;
    };
    for (int16_t i = 1; count && i <= *count; ++i) {
        Real from = 0;
        Real to = 0;
        if (!file.read(from) || !file.read(to)) {
            return;
        }
        const int32_t fromP = truncReal(from);
        const int32_t toP = truncReal(to);
        // With three points read, a line from 0 or to 4 refuses the whole file; a stored 2.7 is
        // point 2.
        if (!isPointNumber(fromP) || !isPointNumber(toP)) {
            file.refuse();
            return;
        }
        lines.push_back({static_cast<int16_t>(fromP), static_cast<int16_t>(toP)});
        ++lineCount;
    }
}
