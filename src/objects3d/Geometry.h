// What every piece of the 3D object library shares: the point, screen-point and line records,
// the axes and the constants.
#pragma once

#include "matrix/Point3d.h"
#include "platform/RunTime.h"

#include <cstdint>

struct ScreenPoint { // device coordinates: origin top left, y growing downwards
    int16_t x = 0;
    int16_t y = 0;
};

struct Line3d { // point numbers in the owning object, counted from 1
    int16_t from = 0;
    int16_t to = 0;
};

// Scoped, so that the letters do not clash with coordinates; any other value selects no axis.
enum class Axis : uint8_t { x = 0, y = 1, z = 2 };

constexpr int16_t screenWidth = 1000; // the virtual screen, in model units, both ways
constexpr Real halfWidth = 500.0;     // its centre, and the viewing distance of the perspective
constexpr Real degreesPerRadian = 57.29577951307874; // degrees per radian
constexpr int16_t axisDegrees = 45;    // below the horizontal, of the drawn model x and y axes
constexpr int16_t startingPoints = 20; // starting capacities of an object's lists
constexpr int16_t startingLines = 50;
constexpr int16_t maxObjects = 9; // object slots of the macro interpreter
constexpr int16_t maxNest = 10;   // deepest loop nesting of the macro interpreter
