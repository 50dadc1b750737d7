#include "objects3d/CompoundObject.h"

#include <utility>

ComplexObj::ComplexObj(std::string name) : BaseObject(std::move(name)) {}

void ComplexObj::paint(Canvas& canvas, const Projection& projection) {
    if (!scrPntUpdt) {
        updateScreenPoints(projection);
    }
    for (int16_t i = 0; i < numOfChilds; ++i) {
        childs[i]->paint(canvas, projection);
    }
}

void ComplexObj::updateScreenPoints(const Projection& projection) {
    for (int16_t i = 0; i < numOfChilds; ++i) {
        childs[i]->MyCtm.Multiply_2(ctms[i], MyCtm);
        childs[i]->updateScreenPoints(projection);
    }
    scrPntUpdt = true;
}

void ComplexObj::calcLocation() {
    if (numOfChilds == 0) {
        return;
    }
    Location = zeroPoint;
    for (int16_t i = 0; i < numOfChilds; ++i) {
        childs[i]->calcLocation();
        Location.x = Location.x + childs[i]->Location.x;
        Location.y = Location.y + childs[i]->Location.y;
        Location.z = Location.z + childs[i]->Location.z;
    }
    Location = {Location.x / numOfChilds, Location.y / numOfChilds, Location.z / numOfChilds};
}

void ComplexObj::writeMe(f_real& file) {
    file.write(numOfChilds);
    for (int16_t i = 0; i < numOfChilds; ++i) {
        childs[i]->writeMe(file);
    }
}

void ComplexObj::readMe(f_real& file) {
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
        childs[i] = std::make_unique<Obj3d>("Child");
        ++numOfChilds;
        childs[i]->readMe(file);
        childs[i]->calcLocation();
        ctms[i].SetUnit();
    }
    if (file.status() == badObjectFile) {
        removeChildren();
    }
}

void ComplexObj::removeChildren() {
    for (std::unique_ptr<Obj3d>& child : childs) {
        child.reset();
    }
    numOfChilds = 0;
}

void ComplexObj::rotateChild(int16_t child, axisType axis, Real angle) {
    changeChild(child, &BaseObject::rotate, axis, angle);
}

void ComplexObj::scaleChild(int16_t child, axisType axis, Real factor) {
    changeChild(child, &BaseObject::scale, axis, factor);
}

void ComplexObj::moveChild(int16_t child, axisType axis, Real distance) {
    changeChild(child, &BaseObject::move, axis, distance);
}

// The child turns, scales or moves inside the compound object: its own matrix changes, and its
// drawing matrix becomes that followed by the compound object's. Only this child is
// reprojected at the next paint.
void ComplexObj::changeChild(int16_t child, ChildOperation operation, axisType axis, Real amount) {
    if (child < 1 || child > numOfChilds) {
        return;
    }
    Obj3d& changed = *childs[child - 1];
    ctm& own = ctms[child - 1];
    changed.MyCtm.Copy(own);
    (changed.*operation)(axis, amount);
    own.Copy(changed.MyCtm);
    changed.MyCtm.multiply(MyCtm);
}
