#include "objects3d/WireObject.h"

#include "objects3d/Projection.h"

#include <optional>
#include <utility>

namespace {

// A count of points or lines, truncated toward zero. A count the file format cannot hold
// refuses the file.
std::optional<int16_t> readCount(f_real& file) {
    Real value = 0;
    if (!file.read(value)) {
        return std::nullopt;
    }
    const int32_t count = truncReal(value);
    if (count < 0 || count > maxPointsOrLines) {
        file.refuse();
        return std::nullopt;
    }
    return static_cast<int16_t>(count);
}

} // namespace

WireObject::WireObject(std::string name) : Object3d(std::move(name)) {
    Points.reserve(MaxPoints);
    scrPoints.reserve(MaxPoints);
    Lines.reserve(MaxLines);
}

void WireObject::paint(Canvas& canvas, const Projection& projection) {
    if (NumOfPoints == 0 || NumOfLines == 0) {
        return;
    }
    if (!screenPointsCurrent) {
        updateScreenPoints(projection);
    }
    for (int16_t i = 1; i <= NumOfLines; ++i) {
        const ScreenPoint& from = scrPoints[Lines[i].FromP];
        const ScreenPoint& to = scrPoints[Lines[i].ToP];
        canvas.moveTo(from.sX, from.sY);
        canvas.lineTo(to.sX, to.sY);
    }
}

void WireObject::updateScreenPoints(const Projection& projection) {
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        Point3d world;
        MyCtm.transform(world, Points[i]);
        projection.calcPoint(world, scrPoints[i]);
    }
    screenPointsCurrent = true;
}

void WireObject::setToOrigin() {
    goto3dPos(0, 0, 0);
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        MyCtm.transform(Points[i], Points[i]);
    }
    screenPointsCurrent = false;
    MyCtm.setIdentity();
    Location = zeroPoint;
}

void WireObject::calcLocation() {
    if (NumOfPoints == 0) {
        return;
    }
    Point3d sum = zeroPoint;
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        Point3d world;
        MyCtm.transform(world, Points[i]);
        sum.x = sum.x + world.x;
        sum.y = sum.y + world.y;
        sum.z = sum.z + world.z;
    }
    Location = {sum.x / NumOfPoints, sum.y / NumOfPoints, sum.z / NumOfPoints};
}

void WireObject::writeMe(f_real& file) {
    file.write(NumOfPoints);
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        file.write(Points[i].x);
        file.write(Points[i].y);
        file.write(Points[i].z);
    }
    file.write(NumOfLines);
    for (int16_t i = 1; i <= NumOfLines; ++i) {
        file.write(Lines[i].FromP);
        file.write(Lines[i].ToP);
    }
}

void WireObject::readMe(f_real& file) {
    clearBody();
    readPoints(file);
    readLines(file);
    if (file.status() == badObjectFile) {
        clearBody();
    }
}

void WireObject::clearBody() {
    Points.assign(1, Point3d{});
    scrPoints.assign(1, ScreenPoint{});
    Lines.assign(1, Line3d{});
    NumOfPoints = 0;
    NumOfLines = 0;
}

// Only complete points are kept, so the count never exceeds what the lists hold.
void WireObject::readPoints(f_real& file) {
    const std::optional<int16_t> count = readCount(file);
    for (int16_t i = 1; count && i <= *count; ++i) {
        Point3d point;
        if (!file.read(point.x) || !file.read(point.y) || !file.read(point.z)) {
            return;
        }
        Points.push_back(point);
        scrPoints.emplace_back();
        ++NumOfPoints;
    }
}

void WireObject::readLines(f_real& file) {
    const std::optional<int16_t> count = readCount(file);
    const auto isPointNumber = [this](int32_t number) {
        return number >= 1 && number <= NumOfPoints;
    };
    for (int16_t i = 1; count && i <= *count; ++i) {
        Real from = 0;
        Real to = 0;
        if (!file.read(from) || !file.read(to)) {
            return;
        }
        const int32_t fromP = truncReal(from);
        const int32_t toP = truncReal(to);
        if (!isPointNumber(fromP) || !isPointNumber(toP)) {
            file.refuse();
            return;
        }
        Lines.push_back({static_cast<int16_t>(fromP), static_cast<int16_t>(toP)});
        ++NumOfLines;
    }
}
