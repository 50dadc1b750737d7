// A still picture of an object as the program draws it: the object library paints it through the
// program's own projection onto a surface of the image's size, which is written as a PNG.
#pragma once

#include "objects3d/Geometry.h"
#include "tools/ObjectFiles.h"

#include <cstdint>
#include <string>
#include <vector>

struct Turn {
    Axis axis = Axis::x;
    Real degrees = 0;
};

struct RenderOptions {
    int width = 640;         // MaxX
    int height = 480;        // MaxY
    std::vector<Turn> turns; // applied in order about the object's centroid, as the macro's 'r'
    bool perspective = false;
    uint32_t background = 0xFFFFFF; // 0xRRGGBB
    uint32_t colour = 0x000000;
};

// The command-line form "x:30"; refused with a line that shows the expected form.
Turn parseTurn(const std::string& text);

void renderObject(const ObjectFile& content, const std::string& source,
                  const RenderOptions& options, const std::string& path);
