/*
 * BaseObject places a named object in the world through its matrix MyCtm and its Location, and
 * each move, turn or scale marks the cached screen points stale through scrPntUpdt. Loading goes
 * through an f_real opened on the named file or on given content: readFrom resets the object, lets
 * readMe fill the body, closes the file and recomputes Location; save has writeMe fill a new file
 * that close commits. Obj3d is the wire-frame body: numbered points and lines, projected and drawn
 * by paint, stored as counts, coordinates and point numbers.
 */
#include "objects3d/rtObj.h"

#include "objects3d/project3.h"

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
    // Counts are stored as Reals: 12.0 and 12.9 both read as 12.
    const int32_t count = truncReal(value);
    if (count < 0 || count > maxPointsOrLines) {
        file.refuse();
        return std::nullopt;
    }
    return static_cast<int16_t>(count);
}

using AxisOperation = void (ctm::*)(Real);

// Applies the operation that belongs to the axis; an axis value outside the three does nothing.
void applyOnAxis(ctm& matrix, axisType axis, const std::array<AxisOperation, 3>& operations,
                 Real amount) {
    // The axis's numeric value picks the entry, so the three operations are listed in the order of
    // those values.
    const auto index = static_cast<std::size_t>(axis);
    if (index < operations.size()) {
        (matrix.*operations[index])(amount);
    }
}

} // namespace

BaseObject::BaseObject(std::string name) : Name(std::move(name)), Location(zeroPoint) {}

void BaseObject::show(Canvas& canvas, const Projection& projection) {
    paintWithPen(canvas, projection, blackRgb);
}

void BaseObject::hide(Canvas& canvas, const Projection& projection) {
    paintWithPen(canvas, projection, whiteRgb);
}

void BaseObject::paintWithPen(Canvas& canvas, const Projection& projection, uint32_t rgb) {
    // The previous pen is put back afterwards, so show and hide leave the canvas pen as they found
    // it; hide repaints the same lines in white.
    const uint32_t previous = canvas.pen();
    canvas.setPen(rgb);
    paint(canvas, projection);
    canvas.setPen(previous);
}

void BaseObject::move(axisType axis, Real distance) {
    switch (axis) {
    case axisType::x:
        MyCtm.translateX(distance);
        Location.x = Location.x + distance;
        break;
    case axisType::y:
        MyCtm.translateY(distance);
        Location.y = Location.y + distance;
        break;
    case axisType::z:
        MyCtm.translateZ(distance);
        Location.z = Location.z + distance;
        break;
    }
    // An axis outside the three changes nothing but still marks the screen points stale.
    scrPntUpdt = false;
}

void BaseObject::translate(int16_t dx, int16_t dy, int16_t dz) {
    MyCtm.translate(dx, dy, dz);
    Location.x = Location.x + dx;
    Location.y = Location.y + dy;
    Location.z = Location.z + dz;
    scrPntUpdt = false;
}

// Turning and scaling act about the world origin: bring Location there and back around them.
template <typename Operation>
void BaseObject::aboutLocation(Operation operation) {
    MyCtm.translate(-Location.x, -Location.y, -Location.z);
    operation();
    MyCtm.translate(Location.x, Location.y, Location.z);
    scrPntUpdt = false;
}

void BaseObject::scale(axisType axis, Real factor) {
    aboutLocation([&] {
        applyOnAxis(MyCtm, axis, {&ctm::scaleX, &ctm::scaleY, &ctm::scaleZ}, factor);
    });
}

void BaseObject::allScale(Real sx, Real sy, Real sz) {
    aboutLocation([&] { MyCtm.scale(sx, sy, sz); });
}

void BaseObject::rotate(axisType axis, Real angle) {
    aboutLocation([&] {
        applyOnAxis(MyCtm, axis, {&ctm::rotateX, &ctm::rotateY, &ctm::rotateZ}, angle);
    });
}

void BaseObject::goto3dPos(Real x, Real y, Real z) {
    // Each step is the difference to the target rounded to a whole number, so a location of x 0.4
    // moved to 0 makes a step of 0.
    translate(lowWord(roundReal(x - Location.x)), lowWord(roundReal(y - Location.y)),
              lowWord(roundReal(z - Location.z)));
}

void BaseObject::setToOrigin() {
    goto3dPos(0, 0, 0);
    MyCtm.SetUnit();
    Location = zeroPoint;
}

void BaseObject::deleteTransform() {
    MyCtm.SetUnit();
    scrPntUpdt = false;
}

uint16_t BaseObject::load() {
    f_real file;
    // A file that cannot be opened leaves the object untouched.
    if (const uint16_t opening = file.reset(Name); opening != 0) {
        return opening;
    }
    return readFrom(file);
}

uint16_t BaseObject::load(std::string contents) {
    f_real file;
    file.open(std::move(contents));
    return readFrom(file);
}

uint16_t BaseObject::readFrom(f_real& file) {
    // Whatever the object held before is replaced: it reads as a freshly constructed one.
    MyCtm.SetUnit();
    Location = zeroPoint;
    readMe(file);
    // The status is taken before close, so the result is that of the reading; what close returns
    // is not used.
    const uint16_t code = file.status();
    file.close();
    // MyCtm is the identity here, so Location becomes the mean of the model points, or stays zero
    // when none were read.
    calcLocation();
    scrPntUpdt = false;
    return code;
}

uint16_t BaseObject::save() {
    f_real file;
    if (const uint16_t opening = file.rewrite(Name); opening != 0) {
        return opening;
    }
    writeMe(file);
    // The new file takes the place of the old one only when close commits it: a failing close
    // is a failed save.
    return file.close();
}

Obj3d::Obj3d(std::string name) : BaseObject(std::move(name)) {
    // Only capacity is reserved; the lists get their placeholder element from clearBody on the
    // first read.
    Points.reserve(MaxPoints);
    scrPoints.reserve(MaxPoints);
    Lines.reserve(MaxLines);
}

void Obj3d::paint(Canvas& canvas, const Projection& projection) {
    if (NumOfPoints == 0 || NumOfLines == 0) {
        return;
    }
    if (!scrPntUpdt) {
        updateScreenPoints(projection);
    }
    // Each line is a separate moveTo and lineTo pair, from its first point to its second.
    for (int16_t i = 1; i <= NumOfLines; ++i) {
        const screenPoints& from = scrPoints[Lines[i].FromP];
        const screenPoints& to = scrPoints[Lines[i].ToP];
        canvas.moveTo(from.sX, from.sY);
        canvas.lineTo(to.sX, to.sY);
    }
}

void Obj3d::updateScreenPoints(const Projection& projection) {
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        point3d world;
        // The model point is transformed into world space and then projected into the slot of the
        // same number.
        MyCtm.transform(world, Points[i]);
        projection.calcPoint(world, scrPoints[i]);
    }
    scrPntUpdt = true;
}

void Obj3d::setToOrigin() {
    goto3dPos(0, 0, 0);
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        // Points hold world coordinates after this, and the identity set below keeps them from
        // being transformed twice.
        MyCtm.transform(Points[i], Points[i]);
    }
    scrPntUpdt = false;
    MyCtm.SetUnit();
    Location = zeroPoint;
}

void Obj3d::calcLocation() {
    if (NumOfPoints == 0) {
        return;
    }
    point3d sum = zeroPoint;
    for (int16_t i = 1; i <= NumOfPoints; ++i) {
        point3d world;
        MyCtm.transform(world, Points[i]);
        sum.x = sum.x + world.x;
        sum.y = sum.y + world.y;
        sum.z = sum.z + world.z;
    }
    // The early return above keeps the divisor non-zero; with no points Location keeps its value.
    Location = {sum.x / NumOfPoints, sum.y / NumOfPoints, sum.z / NumOfPoints};
}

void Obj3d::writeMe(f_real& file) {
    // Counts and point numbers are written as Reals too, in the order readMe expects.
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

void Obj3d::readMe(f_real& file) {
    clearBody();
    readPoints(file);
    readLines(file);
    // Only a refused layout empties the body again; a read that ran out keeps the complete points
    // and lines before it.
    if (file.status() == badObjectFile) {
        clearBody();
    }
}

void Obj3d::clearBody() {
    Points.assign(1, point3d{});
    scrPoints.assign(1, screenPoints{});
    Lines.assign(1, Line3d{});
    NumOfPoints = 0;
    NumOfLines = 0;
}

// Only complete points are kept, so the count never exceeds what the lists hold.
void Obj3d::readPoints(f_real& file) {
    const std::optional<int16_t> count = readCount(file);
    for (int16_t i = 1; count && i <= *count; ++i) {
        point3d point;
        // A point is kept only when all three coordinates were read; the ones before it stay.
        if (!file.read(point.x) || !file.read(point.y) || !file.read(point.z)) {
            return;
        }
        Points.push_back(point);
        scrPoints.emplace_back();
        ++NumOfPoints;
    }
}

void Obj3d::readLines(f_real& file) {
    const std::optional<int16_t> count = readCount(file);
    const auto isPointNumber = [this](int32_t number) {
        // Point numbers are judged against the points actually read, not the count stored in the
        // file.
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
