// Brings the platform up as the command line asks, runs the program and finishes its outputs;
// returns the program's exit code.
#pragma once

#include "app/CommandLine.h"

int runZelmora(const Options& options);
