// What the fuzz targets share: a scratch Windows directory with two small object files, and a
// way to survive the program's own Halt inside one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A folder made once per process, holding cube.3d2 (a segment) and pair.3ds (two children);
// the interpreter target loads them by these names.
const std::string& scratchFolder();
void writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

// Runs `body`; a Halt inside it (exit code 100 of a missing comma, say) returns here instead of
// ending the process. Returns the exit code of such a Halt, or -1.
int runCatchingHalt(void (*body)(void*), void* context);
