/*
 * Groups up to maxSubObjects wire children under one transformation. Each child keeps its own
 * matrix in childTransforms, and its drawing matrix is that matrix followed by the compound's
 * transform, rebuilt for every child in updateScreenPoints before the child is projected. Painting
 * reprojects only when screenPointsCurrent is false. The location is the mean of the children's
 * locations. A stored body is the child count followed by each child's body in order.
 */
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
        // Row vectors are multiplied from the right, so putting the child's own matrix first makes
        // it act before the compound's; the child's transform is neither operand, as setProduct
        // requires.
        children[i]->transform.setProduct(childTransforms[i], transform);
        children[i]->updateScreenPoints(projection);
    }
    screenPointsCurrent = true;
}

void CompoundObject::updateLocation() {
    if (childCount == 0) {
        return;
    }
    location = zeroPoint;
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->updateLocation();
        location.x = location.x + children[i]->location.x;
        location.y = location.y + children[i]->location.y;
        location.z = location.z + children[i]->location.z;
    }
    // For example, two children at x 0 and x 10 give the compound x 5.
    location = {location.x / childCount, location.y / childCount, location.z / childCount};
}

void CompoundObject::writeBody(Real48File& file) {
    file.write(childCount);
    for (int16_t i = 0; i < childCount; ++i) {
        children[i]->writeBody(file);
    }
}

void CompoundObject::readBody(Real48File& file) {
    removeChildren();
    Real value = 0;
    if (!file.read(value)) {
        return;
    }
    // Unlike the counts of a simple body, the number of children is rounded.
    const int32_t count = roundReal(value);
    // A count outside 0 ... maxSubObjects refuses the whole file before any child is made.
    if (count < 0 || count > maxSubObjects) {
        file.refuse();
        return;
    }
    for (int16_t i = 0; i < count && !file.failed(); ++i) {
        children[i] = std::make_unique<WireObject>("Child");
        // The child is counted before its body is read, so a read that fails partway still leaves
        // it counted and released by removeChildren.
        ++childCount;
        children[i]->readBody(file);
        children[i]->updateLocation();
        childTransforms[i].setIdentity();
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
    Matrix& own = childTransforms[child - 1];
    // The operation acts on the child's transform, so the child's own matrix is loaded into it
    // first, changed there, and stored back before the compound's transform is appended.
    changed.transform.copyFrom(own);
    (changed.*operation)(axis, amount);
    own.copyFrom(changed.transform);
    changed.transform.multiply(transform);
}
