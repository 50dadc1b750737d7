// The affine transformation every 3D object carries: a point is a row vector mapped to
// (x, y, z) * R + t. Every modifying operation multiplies from the right, so its effect follows
// everything accumulated so far and acts about the origin of the world, never of the object.
#pragma once

#include "matrix/Point3d.h"

class Matrix {
  public:
    Matrix() { setIdentity(); }

    void setIdentity();
    void copyFrom(const Matrix& source);
    void translate(Real dx, Real dy, Real dz);
    void translateX(Real d);
    void translateY(Real d);
    void translateZ(Real d);
    void rotateX(Real angle); // degrees
    void rotateY(Real angle);
    void rotateZ(Real angle);
    void scale(Real sx, Real sy, Real sz);
    void scaleX(Real s);
    void scaleY(Real s);
    void scaleZ(Real s);
    void transform(Point3d& result, Point3d p) const; // result may be p itself
    void multiply(const Matrix& other);               // self := self * other; other may be self
    // self := first * second, stored entry by entry as computed: self must be neither operand.
    void setProduct(const Matrix& first, const Matrix& second);

    Real r11, r12, r13;
    Real r21, r22, r23;
    Real r31, r32, r33;
    Real tx, ty, tz;
};
