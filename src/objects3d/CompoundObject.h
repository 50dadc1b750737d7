// The compound wire-frame object: up to maxSubObjects simple children, each with its own
// transformation before the compound's.
#pragma once

#include "objects3d/WireObject.h"

#include <array>
#include <memory>

class ComplexObj : public BaseObject {
  public:
    explicit ComplexObj(std::string name);

    void paint(Canvas& canvas, const Projection& projection) override;
    void updateScreenPoints(const Projection& projection) override;
    void calcLocation() override; // keeps Location when there are no children
    void writeMe(f_real& file) override;
    // Starts without children. A file that ends early keeps the children made so far, the
    // last with what it read; a broken one leaves no children.
    void readMe(f_real& file) override;

    // A child number outside 1 ... numOfChilds does nothing.
    void rotateChild(int16_t child, axisType axis, Real angle);
    void scaleChild(int16_t child, axisType axis, Real factor);
    void moveChild(int16_t child, axisType axis, Real distance);

    // childs[i - 1] and ctms[i - 1] belong to child number i; ctms[i - 1] acts before MyCtm.
    std::array<std::unique_ptr<Obj3d>, maxSubObjects> childs;
    std::array<ctm, maxSubObjects> ctms;
    int16_t numOfChilds = 0;

  private:
    using ChildOperation = void (BaseObject::*)(axisType, Real);
    void changeChild(int16_t child, ChildOperation operation, axisType axis, Real amount);
    void removeChildren();
};

using complexObjPtr = ComplexObj*;
