// The common base of the wire-frame objects. Transformations only accumulate in transform; points
// are transformed and projected when the object is painted after a change, by the projection
// the paint is given.
#pragma once

#include "matrix/Matrix.h"
#include "objects3d/Geometry.h"
#include "objects3d/Real48.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Projection;

constexpr int16_t maxSubObjects = 15;     // the most children of a compound object
constexpr int16_t maxPointsOrLines = 255; // the most points, and lines, of one simple body

// The most bytes a load reads of an object file: a compound object's largest content.
constexpr std::size_t largestObjectFile =
    (1 + maxSubObjects * (2 + maxPointsOrLines * 3 + maxPointsOrLines * 2)) * sizeof(Real48);

// The virtual operations keep this order in every descendant. CloseMe, the destructor of the
// object model, is the virtual destructor here; the constructor open is the constructor.
class Object3d {
  public:
    explicit Object3d(std::string name);
    Object3d(const Object3d&) = delete;
    Object3d& operator=(const Object3d&) = delete;
    virtual ~Object3d() = default;

    virtual void show(Canvas& canvas, const Projection& projection); // paints with a black pen
    virtual void hide(Canvas& canvas, const Projection& projection); // paints with a white pen
    // With the pen selected in dc; the points are projected only when the object changed.
    virtual void paint(Canvas& canvas, const Projection& projection) = 0;
    virtual void updateScreenPoints(const Projection& projection) = 0;
    virtual void move(Axis axis, Real distance);
    virtual void translate(int16_t dx, int16_t dy, int16_t dz);
    virtual void scale(Axis axis, Real factor); // about location
    virtual void scaleAll(Real sx, Real sy, Real sz);
    virtual void rotate(Axis axis, Real angle);   // degrees, about location
    virtual void placeAt(Real x, Real y, Real z); // by whole units
    virtual void setToOrigin();
    virtual void updateLocation() = 0;
    virtual void deleteTransform();
    // Both return 0 or the error number of the first failure (2 no such file, 3 no such folder,
    // 100 the file ends early, 101 a write failed, badObjectFile a broken file).
    virtual uint16_t load();
    uint16_t load(std::string contents); // the content of a file, read as load reads the file
    virtual uint16_t save();
    virtual void writeBody(Real48File& file) = 0;
    virtual void readBody(Real48File& file) = 0;

    Matrix transform;
    std::string name;                 // the path load and save open
    Point3d location;                 // the pivot, in world coordinates
    bool screenPointsCurrent = false; // the screen points agree with transform

  private:
    uint16_t readFrom(Real48File& file);
    void paintWithPen(Canvas& canvas, const Projection& projection, uint32_t rgb);
    template <typename Operation>
    void aboutLocation(Operation operation);
};
