/*
 * Helpers for WireFrame bodies: a size check against maxBodyCount, an axis-aligned box that grows
 * one point at a time, and number and count formatting for messages. Bounds takes its first point
 * as both corners and widens them per axis after that. centre, largestExtent and longestAxis only
 * read those two corners, so they mean something only after at least one include.
 */
#include "tools/WireFrame.h"

#include <algorithm>
#include <cstdio>

// Both counts must be at most 255 each. For example, 255 points with 256 lines does not fit.
bool fitsOneBody(std::size_t points, std::size_t lines) {
    return points <= maxBodyCount && lines <= maxBodyCount;
}

bool fitsOneBody(const WireFrame& body) {
    return fitsOneBody(body.points.size(), body.lines.size());
}

// Any axis other than 0 or 1 falls to the default branch and reads z.
Real coordinate(Point3d point, int axis) {
    switch (axis) {
    case 0:
        return point.x;
    case 1:
        return point.y;
    default:
        return point.z;
    }
}

void Bounds::include(Point3d point) {
    if (isEmpty) {
        lowest = point;
        highest = point;
        isEmpty = false;
        return;
    }
    lowest = {std::min(lowest.x, point.x), std::min(lowest.y, point.y),
              std::min(lowest.z, point.z)};
    highest = {std::max(highest.x, point.x), std::max(highest.y, point.y),
               std::max(highest.z, point.z)};
}

void Bounds::include(const WireFrame& body) {
    for (const Point3d& point : body.points) {
        include(point);
    }
}

Point3d Bounds::centre() const {
    return {(lowest.x + highest.x) / 2, (lowest.y + highest.y) / 2, (lowest.z + highest.z) / 2};
}

Real Bounds::largestExtent() const {
    return coordinate(highest, longestAxis()) - coordinate(lowest, longestAxis());
}

// Only a strictly larger span replaces the current axis, so ties keep the earlier axis. A box 4 by
// 4 by 2 gives 0, for x.
int Bounds::longestAxis() const {
    int longest = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (coordinate(highest, axis) - coordinate(lowest, axis) >
            coordinate(highest, longest) - coordinate(lowest, longest)) {
            longest = axis;
        }
    }
    return longest;
}

std::string exactNumber(Real value) {
    char text[40];
    // Comparing with zero maps -0.0 to 0.0, so a negative zero prints as 0. Seventeen significant
    // digits are enough for any double to read back unchanged.
    std::snprintf(text, sizeof text, "%.17g", value == 0 ? 0.0 : value);
    return text;
}

std::string readableNumber(Real value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value == 0 ? 0.0 : value);
    return text;
}

std::string readablePoint(Point3d point) {
    return readableNumber(point.x) + " " + readableNumber(point.y) + " " + readableNumber(point.z);
}

// The s is added for every count but 1, so a count of 0 gives "0 points".
std::string countOf(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}
