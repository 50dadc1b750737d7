// Helpers of the 3D object suites: a projection onto a 640 x 480 drawing surface, objects built
// in memory, and a recorder of the lines an object draws.
#pragma once

#include "objects3d/CompoundObject.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Records the canvas's moveTo and lineTo as "MoveTo X Y" and "LineTo X Y".
class DrawingRecorder : public CanvasObserver {
  public:
    std::vector<std::string> take(); // the calls so far, emptied

    void createPen(uint8_t, uint8_t, uint8_t) override {}
    void moveTo(int16_t x, int16_t y) override;
    void lineTo(int16_t x, int16_t y) override;
    void ellipse(int16_t, int16_t, int16_t, int16_t) override {}
    void rectangle(int16_t, int16_t, int16_t, int16_t) override {}
    void textOut(int16_t, int16_t, std::string_view) override {}

  private:
    std::vector<std::string> calls;
};

// A canvas on a 640 x 480 surface of its own.
class TestCanvas {
  public:
    explicit TestCanvas(uint32_t backgroundRgb = 0x000000, CanvasObserver* observer = nullptr);

    Canvas& canvas() { return painter; }
    const Surface& surface() const { return pixels; }

  private:
    Surface pixels;
    Font font;
    Canvas painter;
};

// A simple object as a read would leave it: placeholders, counts and its centroid.
std::unique_ptr<WireObject> makeObject(const std::vector<Point3d>& points,
                                       const std::vector<Line3d>& lines);
std::unique_ptr<WireObject> makeCube(Point3d centre, Real halfSide);

// A compound object as a read would leave it, taking the children.
std::unique_ptr<CompoundObject> makeCompound(std::vector<std::unique_ptr<WireObject>> children);

Point3d worldPoint(const WireObject& object, int16_t number); // the point under transform
Point3d worldCentroid(const WireObject& object);
Real distance(Point3d a, Point3d b);

void expectNear(Point3d actual, Point3d expected, Real tolerance = 1e-9);

// A fixture that paints on a 640 x 480 canvas and sees the lines drawn.
class DrawingTest : public testing::Test {
  protected:
    std::vector<std::string> paintCalls(Object3d& object); // what one paint drew

    Projection projection{640, 480};
    DrawingRecorder recorder;
    TestCanvas canvas{0x000000, &recorder};
};
