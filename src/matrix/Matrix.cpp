#include "matrix/Matrix.h"

#include <cassert>
#include <cmath>

namespace {

// Pi as the 6-byte Real of the object files holds it (40 significant bits): rotations keep the
// residue near 1e-12 that macros and pictures were made with.
constexpr Real realPi = 3.1415926535883045;

struct SineCosine {
    Real c;
    Real s;
};

SineCosine sineCosineOfDegrees(Real angle) {
    const Real radians = (angle / 180) * realPi;
    return {std::cos(radians), std::sin(radians)};
}

// Turns the two entries of one row that a rotation mixes, p toward q; the third column stays.
// Rotation about y turns z toward x, so it passes its entries as (q, p); a sum of two products
// is the same whichever comes first.
void rotatePair(Real& p, Real& q, SineCosine turn) {
    const Real newP = p * turn.c - q * turn.s;
    const Real newQ = p * turn.s + q * turn.c;
    p = newP;
    q = newQ;
}

} // namespace

void Matrix::setIdentity() {
    r11 = 1, r12 = 0, r13 = 0;
    r21 = 0, r22 = 1, r23 = 0;
    r31 = 0, r32 = 0, r33 = 1;
    tx = 0, ty = 0, tz = 0;
}

void Matrix::copyFrom(const Matrix& source) {
    *this = source;
}

void Matrix::translate(Real dx, Real dy, Real dz) {
    tx = tx + dx;
    ty = ty + dy;
    tz = tz + dz;
}

void Matrix::translateX(Real d) {
    tx = tx + d;
}
void Matrix::translateY(Real d) {
    ty = ty + d;
}
void Matrix::translateZ(Real d) {
    tz = tz + d;
}

void Matrix::rotateX(Real angle) {
    const SineCosine turn = sineCosineOfDegrees(angle);
    rotatePair(r12, r13, turn);
    rotatePair(r22, r23, turn);
    rotatePair(r32, r33, turn);
    rotatePair(ty, tz, turn);
}

void Matrix::rotateY(Real angle) {
    const SineCosine turn = sineCosineOfDegrees(angle);
    rotatePair(r13, r11, turn);
    rotatePair(r23, r21, turn);
    rotatePair(r33, r31, turn);
    rotatePair(tz, tx, turn);
}

void Matrix::rotateZ(Real angle) {
    const SineCosine turn = sineCosineOfDegrees(angle);
    rotatePair(r11, r12, turn);
    rotatePair(r21, r22, turn);
    rotatePair(r31, r32, turn);
    rotatePair(tx, ty, turn);
}

void Matrix::scale(Real sx, Real sy, Real sz) {
    r11 = r11 * sx, r12 = r12 * sy, r13 = r13 * sz;
    r21 = r21 * sx, r22 = r22 * sy, r23 = r23 * sz;
    r31 = r31 * sx, r32 = r32 * sy, r33 = r33 * sz;
    tx = tx * sx, ty = ty * sy, tz = tz * sz;
}

void Matrix::scaleX(Real s) {
    r11 = r11 * s, r21 = r21 * s, r31 = r31 * s;
    tx = tx * s;
}

void Matrix::scaleY(Real s) {
    r12 = r12 * s, r22 = r22 * s, r32 = r32 * s;
    ty = ty * s;
}

void Matrix::scaleZ(Real s) {
    r13 = r13 * s, r23 = r23 * s, r33 = r33 * s;
    tz = tz * s;
}

void Matrix::transform(Point3d& result, const Point3d p) const {
    result.x = ((p.x * r11 + p.y * r21) + p.z * r31) + tx;
    result.y = ((p.x * r12 + p.y * r22) + p.z * r32) + ty;
    result.z = ((p.x * r13 + p.y * r23) + p.z * r33) + tz;
}

void Matrix::multiply(const Matrix& other) {
    Matrix product;
    product.setProduct(*this, other);
    copyFrom(product);
}

void Matrix::setProduct(const Matrix& first, const Matrix& second) {
    assert(this != &first && this != &second);
    const Matrix& a = first;
    const Matrix& b = second;

    r11 = (a.r11 * b.r11 + a.r12 * b.r21) + a.r13 * b.r31;
    r21 = (a.r21 * b.r11 + a.r22 * b.r21) + a.r23 * b.r31;
    r31 = (a.r31 * b.r11 + a.r32 * b.r21) + a.r33 * b.r31;
    tx = ((a.tx * b.r11 + a.ty * b.r21) + a.tz * b.r31) + b.tx;

    r12 = (a.r11 * b.r12 + a.r12 * b.r22) + a.r13 * b.r32;
    r22 = (a.r21 * b.r12 + a.r22 * b.r22) + a.r23 * b.r32;
    r32 = (a.r31 * b.r12 + a.r32 * b.r22) + a.r33 * b.r32;
    ty = ((a.tx * b.r12 + a.ty * b.r22) + a.tz * b.r32) + b.ty;

    r13 = (a.r11 * b.r13 + a.r12 * b.r23) + a.r13 * b.r33;
    r23 = (a.r21 * b.r13 + a.r22 * b.r23) + a.r23 * b.r33;
    r33 = (a.r31 * b.r13 + a.r32 * b.r23) + a.r33 * b.r33;
    tz = ((a.tx * b.r13 + a.ty * b.r23) + a.tz * b.r33) + b.tz;
}
