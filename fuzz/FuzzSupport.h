// What the fuzz targets share: a scratch Windows directory with two small object files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A folder made once per process, holding cube.3d2 (a segment) and pair.3ds (two children);
// the interpreter target loads them by these names.
const std::string& scratchFolder();
void writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

// The bytes of one of those two object files.
std::string objectFileBytes(const std::string& name);
