// The compound wire-frame object: up to maxSubObjects simple children, each with its own
// transformation before the compound's.
#pragma once

#include "objects3d/WireObject.h"

#include <array>
#include <memory>

class CompoundObject : public Object3d {
  public:
    explicit CompoundObject(std::string name);

    void paint(Canvas& canvas, const Projection& projection) override;
    void updateScreenPoints(const Projection& projection) override;
    void updateLocation() override; // keeps location when there are no children
    void writeBody(Real48File& file) override;
    // Starts without children. A file that ends early keeps the children made so far, the
    // last with what it read; a broken one leaves no children.
    void readBody(Real48File& file) override;

    // A child number outside 1 ... childCount does nothing.
    void rotateChild(int16_t child, Axis axis, Real angle);
    void scaleChild(int16_t child, Axis axis, Real factor);
    void moveChild(int16_t child, Axis axis, Real distance);

    // children[i - 1] and childTransforms[i - 1] belong to child number i; childTransforms[i - 1]
    // acts before transform.
    std::array<std::unique_ptr<WireObject>, maxSubObjects> children;
    std::array<Matrix, maxSubObjects> childTransforms;
    int16_t childCount = 0;

  private:
    using ChildOperation = void (Object3d::*)(Axis, Real);
    void changeChild(int16_t child, ChildOperation operation, Axis axis, Real amount);
    void removeChildren();
};
