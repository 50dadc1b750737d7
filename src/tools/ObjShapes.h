// Ready-made wire frames for `make`: solids, a grid and a set of axes, centred on a point and
// sized by their largest extent.
#pragma once

#include "tools/WireFrame.h"

#include <string>
#include <vector>

struct ShapeOptions {
    std::string shape;
    Real size = 400;   // the largest extent of the bounding box; for axes, their length
    Point3d centre;    // where the box's centre goes; for axes, where they start
    int segments = 12; // sphere and torus: steps around the z axis
    int rings = 6;     // sphere: bands from pole to pole
    int sides = 0;     // pyramid and prism: sides of the base (0: the shape's own);
                       // torus: steps around the tube
    int cells = 10;    // grid: cells along each side
};

std::vector<std::string> shapeNames();

// Refuses an unknown shape and resolutions beyond the file's limits of 255 points and 255 lines,
// saying what the asked resolution would need.
WireFrame makeShape(const ShapeOptions& options);
