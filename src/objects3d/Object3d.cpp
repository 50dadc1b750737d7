#include "objects3d/Object3d.h"

#include "objects3d/Projection.h"

#include <utility>

namespace {

using AxisOperation = void (Matrix::*)(Real);

// Applies the operation that belongs to the axis; an axis value outside the three does nothing.
void applyOnAxis(Matrix& matrix, Axis axis, const std::array<AxisOperation, 3>& operations,
                 Real amount) {
    const auto index = static_cast<std::size_t>(axis);
    if (index < operations.size()) {
        (matrix.*operations[index])(amount);
    }
}

} // namespace

Object3d::Object3d(std::string name) : Name(std::move(name)), Location(zeroPoint) {}

void Object3d::show(Canvas& canvas, const Projection& projection) {
    paintWithPen(canvas, projection, blackRgb);
}

void Object3d::hide(Canvas& canvas, const Projection& projection) {
    paintWithPen(canvas, projection, whiteRgb);
}

void Object3d::paintWithPen(Canvas& canvas, const Projection& projection, uint32_t rgb) {
    const uint32_t previous = canvas.pen();
    canvas.setPen(rgb);
    paint(canvas, projection);
    canvas.setPen(previous);
}

void Object3d::move(Axis axis, Real distance) {
    switch (axis) {
    case Axis::x:
        MyCtm.translateX(distance);
        Location.x = Location.x + distance;
        break;
    case Axis::y:
        MyCtm.translateY(distance);
        Location.y = Location.y + distance;
        break;
    case Axis::z:
        MyCtm.translateZ(distance);
        Location.z = Location.z + distance;
        break;
    }
    screenPointsCurrent = false;
}

void Object3d::translate(int16_t dx, int16_t dy, int16_t dz) {
    MyCtm.translate(dx, dy, dz);
    Location.x = Location.x + dx;
    Location.y = Location.y + dy;
    Location.z = Location.z + dz;
    screenPointsCurrent = false;
}

// Turning and scaling act about the world origin: bring Location there and back around them.
template <typename Operation>
void Object3d::aboutLocation(Operation operation) {
    MyCtm.translate(-Location.x, -Location.y, -Location.z);
    operation();
    MyCtm.translate(Location.x, Location.y, Location.z);
    screenPointsCurrent = false;
}

void Object3d::scale(Axis axis, Real factor) {
    aboutLocation([&] {
        applyOnAxis(MyCtm, axis, {&Matrix::scaleX, &Matrix::scaleY, &Matrix::scaleZ}, factor);
    });
}

void Object3d::allScale(Real sx, Real sy, Real sz) {
    aboutLocation([&] { MyCtm.scale(sx, sy, sz); });
}

void Object3d::rotate(Axis axis, Real angle) {
    aboutLocation([&] {
        applyOnAxis(MyCtm, axis, {&Matrix::rotateX, &Matrix::rotateY, &Matrix::rotateZ}, angle);
    });
}

void Object3d::goto3dPos(Real x, Real y, Real z) {
    translate(lowWord(roundReal(x - Location.x)), lowWord(roundReal(y - Location.y)),
              lowWord(roundReal(z - Location.z)));
}

void Object3d::setToOrigin() {
    goto3dPos(0, 0, 0);
    MyCtm.setIdentity();
    Location = zeroPoint;
}

void Object3d::deleteTransform() {
    MyCtm.setIdentity();
    screenPointsCurrent = false;
}

uint16_t Object3d::load() {
    f_real file;
    if (const uint16_t opening = file.reset(Name); opening != 0) {
        return opening;
    }
    return readFrom(file);
}

uint16_t Object3d::load(std::string contents) {
    f_real file;
    file.open(std::move(contents));
    return readFrom(file);
}

uint16_t Object3d::readFrom(f_real& file) {
    // Whatever the object held before is replaced: it reads as a freshly constructed one.
    MyCtm.setIdentity();
    Location = zeroPoint;
    readMe(file);
    const uint16_t code = file.status();
    file.close();
    calcLocation();
    screenPointsCurrent = false;
    return code;
}

uint16_t Object3d::save() {
    f_real file;
    if (const uint16_t opening = file.rewrite(Name); opening != 0) {
        return opening;
    }
    writeMe(file);
    // The new file takes the place of the old one only when close commits it: a failing close
    // is a failed save.
    return file.close();
}
