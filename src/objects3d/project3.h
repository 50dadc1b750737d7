// The projection of world points onto the drawing surface, and the completion of object file
// names.
#pragma once

#include "objects3d/hdr3d.h"

#include <string>

void CalcAxisDeg(); // the axis sines and cosines of the parallel projection; once at start-up

// Adds "." and the suffix when the name holds no "." anywhere (a dot in a folder counts).
void setDefaultSuffix(std::string& fileName, const std::string& suffix);

// Maps the virtual 1000 x 1000 screen onto MaxX x MaxY pixels with the origin in the centre,
// by the parallel or the perspective projection as `perspective` says.
void calcPoint(point3d p, screenPoints& result);
