// A point or a vector of the 3D world.
#pragma once

#include "platform/RunTime.h"

struct Point3d {
    Real x = 0;
    Real y = 0;
    Real z = 0;
};

inline constexpr Point3d zeroPoint{0, 0, 0};
