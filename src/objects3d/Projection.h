// The projection of world points onto the drawing surface, and the completion of object file
// names.
#pragma once

#include "objects3d/Geometry.h"

#include <string>

// Maps the virtual 1000 x 1000 screen onto width x height pixels with the origin in the centre,
// by the parallel or the perspective projection. The parallel one draws the model x and y axes
// at their angles (degrees below the horizontal).
class Projection {
  public:
    Projection(uint16_t width, uint16_t height, bool perspective = false,
               int16_t xAxisDegrees = axisDegrees, int16_t yAxisDegrees = axisDegrees);

    void project(Point3d p, ScreenPoint& result) const;

    uint16_t width;
    uint16_t height;
    bool perspective; // false: parallel projection
    Real cosineX;
    Real sineX;
    Real cosineY;
    Real sineY;
};

// Adds "." and the suffix when the name holds no "." anywhere (a dot in a folder counts).
void setDefaultSuffix(std::string& fileName, const std::string& suffix);
