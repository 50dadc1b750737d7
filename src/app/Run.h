// Brings the platform up as the command line asks, runs the program and ends it; never returns.
#pragma once

#include "app/CommandLine.h"

[[noreturn]] void runZelmora(const Options& options);
