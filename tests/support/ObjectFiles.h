// Object files for the macro tests, written with the object library's own save.
#pragma once

#include "objects3d/Geometry.h"

#include <string>
#include <vector>

// The bytes of values in the object file encoding, one after the other.
std::string real48Values(const std::vector<Real>& values);

// A simple object of one line from `from` to `to`.
void writeSegment(const std::string& path, Point3d from, Point3d to);
// A simple object: the twelve edges of a cube around the origin.
void writeCube(const std::string& path, Real halfSide);
// A compound object of two segments: child 1 runs `length` along y from `firstChildShift`,
// child 2 runs `length` along x from the origin.
void writeTwoChildCompound(const std::string& path, Real length, Point3d firstChildShift = {});
