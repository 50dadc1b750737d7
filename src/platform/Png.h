// PNG files: snapshots of the desktop and wallpapers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Surface;

// Writes the surface as an 8-bit RGB PNG. The file appears complete or not at all: it is written
// beside the target under a temporary name and renamed into place at the end.
bool writePng(const std::string& path, const Surface& surface);

// Reads a PNG of any colour type as 0x00RRGGBB pixels, row by row from the top; transparent
// parts are laid over `matteRgb`. False, with the outputs untouched, when the file is missing,
// not a PNG, damaged or too large for a desktop (more than 16384 x 16384 pixels in all).
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels,
             uint32_t matteRgb = 0x000000);
