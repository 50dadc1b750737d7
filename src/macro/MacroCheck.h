// The macro checker: reads a macro as the interpreter would, without running a tick, and finds
// the mistakes that make a run do something other than what its text suggests.
#pragma once

#include "macro/Diagnostic.h"
#include "macro/FileSource.h"
#include "macro/MacroText.h"

#include <string>
#include <vector>

// The diagnostics of one macro in the order of the text. Object files are read from
// `windowsDirectory` through `files`, as a run reads them.
std::vector<Diagnostic> checkMacro(MacroText text, FileSource& files,
                                   const std::string& windowsDirectory);
