#include "objects3d/Object3d.h"

#include "objects3d/Projection.h"

#include <utility>

namespace {

using AxisOperation = void (ctm::*)(Real);

// Applies the operation that belongs to the axis; an axis value outside the three does nothing.
void applyOnAxis(ctm& matrix, axisType axis, const std::array<AxisOperation, 3>& operations,
                 Real amount) {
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
    const uint16_t code = file.status();
    file.close();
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
