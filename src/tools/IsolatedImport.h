// Reading and laying out a model in a child process of its own. The model library's readers can
// crash on a broken file, loop for ever, or allocate whatever a hostile header promises; none of
// that may take the tool down. The child works under bounds and hands back the laid-out model,
// a few kilobytes at most, or the line of its refusal.
#pragma once

#include "tools/ObjCommands.h"
#include "tools/Sanitized.h"

#include <chrono>
#include <cstddef>
#include <string>

// What the child writes on standard output and error is dropped: the user reads the tool's line.
// So is a sanitizer's report from the child, which then ends without an answer; the fuzz target
// import_fuzz runs the same code in its own process, where reports show.
struct ImportBounds {
    // Of the child; none under AddressSanitizer, whose own reservations exceed any bound.
    std::size_t addressSpace = addressSanitized ? 0 : std::size_t{1} << 30;
    std::chrono::milliseconds time{10'000}; // for reading and laying out
};

// Refuses, naming the file, a model whose reading crashed, ran out of time or of memory, as well
// as everything layOutModel refuses.
LaidOutModel layOutModelApart(const std::string& modelPath, ObjectKind target,
                              const ImportOptions& options, const ImportBounds& bounds);
