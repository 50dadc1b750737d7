#include "objects3d/CompoundObject.h"

#include <utility>

CompoundObject::CompoundObject(std::string name) : Object3d(std::move(name)) {}

void CompoundObject::paint(Canvas& canvas, const Projection& projection) {
    if (!screenPointsCurrent) {
        updateScreenPoints(projection);
    }
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->paint(canvas, projection);
    }
}

void CompoundObject::updateScreenPoints(const Projection& projection) {
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->MyCtm.setProduct(ctms[i], MyCtm);
        children[i]->updateScreenPoints(projection);
    }
    screenPointsCurrent = true;
}

void CompoundObject::calcLocation() {
    if (childCount == 0) {
        return;
    }
    Location = zeroPoint;
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->calcLocation();
        Location.x = Location.x + children[i]->Location.x;
        Location.y = Location.y + children[i]->Location.y;
        Location.z = Location.z + children[i]->Location.z;
    }
    Location = {Location.x / childCount, Location.y / childCount, Location.z / childCount};
}

void CompoundObject::writeMe(f_real& file) {
    file.write(childCount);
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->writeMe(file);
    }
}

void CompoundObject::readMe(f_real& file) {
    removeChildren();
    Real value = 0;
    if (!file.read(value)) {
        return;
    }
    // Unlike the counts of a simple body, the number of children is rounded.
    const int32_t count = roundReal(value);
    if (count < 0 || count > maxSubObjects) {
        file.refuse();
        return;
    }
    for (int16_t i = 0; i < count && !file.failed(); ++i) {
        children[i] = std::make_unique<WireObject>("Child");
        ++childCount;
        children[i]->readMe(file);
        children[i]->calcLocation();
        ctms[i].setIdentity();
    }
    if (file.status() == badObjectFile) {
        removeChildren();
    }
}

void CompoundObject::removeChildren() {
    for (std::unique_ptr<WireObject>& child : children) {
        child.reset();
    }
    childCount = 0;
}

void CompoundObject::rotateChild(int16_t child, Axis axis, Real angle) {
    changeChild(child, &Object3d::rotate, axis, angle);
}

void CompoundObject::scaleChild(int16_t child, Axis axis, Real factor) {
    changeChild(child, &Object3d::scale, axis, factor);
}

void CompoundObject::moveChild(int16_t child, Axis axis, Real distance) {
    changeChild(child, &Object3d::move, axis, distance);
}

// The child turns, scales or moves inside the compound object: its own matrix changes, and its
// drawing matrix becomes that followed by the compound object's. Only this child is
// reprojected at the next paint.
void CompoundObject::changeChild(int16_t child, ChildOperation operation, Axis axis, Real amount) {
    if (child < 1 || child > childCount) {
        return;
    }
    WireObject& changed = *children[child - 1];
    Matrix& own = ctms[child - 1];
    changed.MyCtm.copyFrom(own);
    (changed.*operation)(axis, amount);
    own.copyFrom(changed.MyCtm);
    changed.MyCtm.multiply(MyCtm);
}
