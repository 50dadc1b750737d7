// zelmora check: the checker's diagnostics of each macro on standard output, one a line, and a
// count; returns the exit code (0 clean or only warnings, 1 an error found).
#pragma once

#include "app/CommandLine.h"

int runCheck(const Options& options);
