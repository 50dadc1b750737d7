// Wire-frame objects the benchmarks share, built in memory as a load leaves them.
#pragma once

#include "objects3d/WireObject.h"

#include <cmath>
#include <cstddef>
#include <memory>

// A cube of side 100 around the origin.
inline std::unique_ptr<WireObject> makeCube() {
    auto cube = std::make_unique<WireObject>("cube");
    cube->points.assign(1, Point3d{});
    for (const Real x : {-50.0, 50.0}) {
        for (const Real y : {-50.0, 50.0}) {
            for (const Real z : {-50.0, 50.0}) {
                cube->points.push_back({x, y, z});
            }
        }
    }
    cube->screenPoints.assign(cube->points.size(), ScreenPoint{});
    cube->lines = {{0, 0}, {1, 2}, {1, 3}, {1, 5}, {2, 4}, {2, 6}, {3, 4},
                   {3, 7}, {4, 8}, {5, 6}, {5, 7}, {6, 8}, {7, 8}};
    cube->pointCount = 8;
    cube->lineCount = 12;
    cube->updateLocation();
    return cube;
}

// The largest object a file holds: a helix of 255 points around the z axis, each point joined
// to the next and the last to the first, so 255 lines too. Smaller helices of the same turn show
// how the cost grows with the object.
constexpr int16_t helixPoints = 255;

inline std::unique_ptr<WireObject> makeHelix(int16_t points = helixPoints) {
    auto helix = std::make_unique<WireObject>("Helix");
    helix->points.assign(1, Point3d{});
    helix->screenPoints.assign(static_cast<std::size_t>(points) + 1, ScreenPoint{});
    helix->lines.assign(1, Line3d{});
    for (int16_t i = 1; i <= points; ++i) {
        const Real turn = i * 0.2;
        helix->points.push_back({200 * std::cos(turn), 200 * std::sin(turn), i * 1.5 - 190});
        helix->lines.push_back({i, static_cast<int16_t>(i % points + 1)});
    }
    helix->pointCount = points;
    helix->lineCount = points;
    helix->updateLocation();
    return helix;
}
