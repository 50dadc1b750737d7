// The tool's working form of one object body: points counted from 0 and lines as pairs of point
// indices. The object library numbers from 1 behind a placeholder; that conversion happens only
// where bodies are read from or written to object files.
#pragma once

#include "objects3d/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t maxBodyCount = 255; // points, and lines, of one body in an object file

struct Edge {
    int from = 0;
    int to = 0;
};

struct WireFrame {
    std::vector<Point3d> points;
    std::vector<Edge> lines;
};

bool fitsOneBody(std::size_t points, std::size_t lines);
bool fitsOneBody(const WireFrame& body);

// The axis-aligned box around some points; empty until the first point is added.
class Bounds {
  public:
    void include(Point3d point);
    void include(const WireFrame& body);
    bool empty() const { return isEmpty; }
    Point3d low() const { return lowest; }
    Point3d high() const { return highest; }
    Point3d centre() const;
    Real largestExtent() const;
    int longestAxis() const; // 0, 1 or 2 for x, y, z

  private:
    bool isEmpty = true;
    Point3d lowest;
    Point3d highest;
};

Real coordinate(Point3d point, int axis); // axis 0, 1, 2 for x, y, z

// Seventeen significant digits: read back, the text gives the same double (no "-0").
std::string exactNumber(Real value);
std::string readableNumber(Real value); // six significant digits, for people
std::string readablePoint(Point3d point);
std::string countOf(std::size_t count, const std::string& thing); // "1 point", "2 points"
