/*
 * Gives every wire object its moves, scalings and rotations by accumulating them in transform
 * while location follows the pivot. Every change clears screenPointsCurrent so that the next paint
 * reprojects. show and hide paint through a temporary black or white pen. Loading replaces the
 * object's state, hands the body to the descendant's readBody and then recomputes the location;
 * saving hands it to writeBody.
 */
#include "objects3d/Object3d.h"

#include "objects3d/Projection.h"

#include <utility>

namespace {

using AxisOperation = void (Matrix::*)(Real);

// Applies the operation that belongs to the axis; an axis value outside the three does nothing.
void applyOnAxis(Matrix& matrix, Axis axis, const std::array<AxisOperation, 3>& operations,
                 Real amount) {
    // The axis value is the index: Axis::y is 1 and selects scaleY or rotateY.
    const auto index = static_cast<std::size_t>(axis);
    if (index < operations.size()) {
        (matrix.*operations[index])(amount);
    }
}

} // namespace

Object3d::Object3d(std::string name) : name(std::move(name)), location(zeroPoint) {}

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
        transform.translateX(distance);
        location.x = location.x + distance;
        break;
    case Axis::y:
        transform.translateY(distance);
        location.y = location.y + distance;
        break;
    case Axis::z:
        transform.translateZ(distance);
        location.z = location.z + distance;
        break;
    }
    screenPointsCurrent = false;
}

void Object3d::translate(int16_t dx, int16_t dy, int16_t dz) {
    transform.translate(dx, dy, dz);
    location.x = location.x + dx;
    location.y = location.y + dy;
    location.z = location.z + dz;
    screenPointsCurrent = false;
}

// Turning and scaling act about the world origin: bring location there and back around them.
template <typename Operation>
void Object3d::aboutLocation(Operation operation) {
    // Each matrix operation acts about the world origin, so the pivot is taken there and back.
    // With location (10, 0, 0), a turn about z leaves the point (10, 0, 0) where it was, and
    // location stays unchanged.
    transform.translate(-location.x, -location.y, -location.z);
    operation();
    transform.translate(location.x, location.y, location.z);
    screenPointsCurrent = false;
}

void Object3d::scale(Axis axis, Real factor) {
    aboutLocation([&] {
        applyOnAxis(transform, axis, {&Matrix::scaleX, &Matrix::scaleY, &Matrix::scaleZ}, factor);
    });
}

void Object3d::scaleAll(Real sx, Real sy, Real sz) {
    aboutLocation([&] { transform.scale(sx, sy, sz); });
}

void Object3d::rotate(Axis axis, Real angle) {
    aboutLocation([&] {
        applyOnAxis(transform, axis, {&Matrix::rotateX, &Matrix::rotateY, &Matrix::rotateZ}, angle);
    });
}

void Object3d::placeAt(Real x, Real y, Real z) {
    // Each move is a whole number of units, so location reaches the target only to within that
    // rounding: from x 2.4 toward 10, the 7.6 becomes a whole step.
    translate(lowWord(roundReal(x - location.x)), lowWord(roundReal(y - location.y)),
              lowWord(roundReal(z - location.z)));
}

void Object3d::setToOrigin() {
    // Whatever placeAt did, the object ends with an identity transform and location at zero.
    placeAt(0, 0, 0);
    transform.setIdentity();
    location = zeroPoint;
}

void Object3d::deleteTransform() {
    transform.setIdentity();
    screenPointsCurrent = false;
}

uint16_t Object3d::load() {
    Real48File file;
    // A file that cannot be opened returns its error and leaves the object untouched.
    if (const uint16_t opening = file.reset(name); opening != 0) {
        return opening;
    }
    return readFrom(file);
}

uint16_t Object3d::load(std::string contents) {
    Real48File file;
    file.open(std::move(contents));
    return readFrom(file);
}

uint16_t Object3d::readFrom(Real48File& file) {
    // Whatever the object held before is replaced: it reads as a freshly constructed one.
    transform.setIdentity();
    location = zeroPoint;
    readBody(file);
    // The status is taken before close; updateLocation then derives the pivot from the newly read
    // body.
    const uint16_t code = file.status();
    file.close();
    updateLocation();
    screenPointsCurrent = false;
    return code;
}

uint16_t Object3d::save() {
    Real48File file;
    if (const uint16_t opening = file.rewrite(name); opening != 0) {
        return opening;
    }
    writeBody(file);
    // The new file takes the place of the old one only when close commits it: a failing close
    // is a failed save.
    return file.close();
}
