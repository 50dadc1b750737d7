// Wavefront OBJ output, so that any 3D tool can open a wire frame.
#pragma once

#include "tools/ObjectFiles.h"

#include <string>

// `v` for every point and `l` for every line; a point on no line is kept as a `p` element. Each
// child of a compound object becomes an `o` group of its own. The file appears complete or not
// at all.
void exportObj(const ObjectFile& content, const std::string& source, const std::string& path);
