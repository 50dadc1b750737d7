// Brings the platform up as the command line asks, runs the program and finishes its outputs;
// returns the program's exit code.
#pragma once

#include "app/CommandLine.h"

#include <string>

struct MacroChoice;

// The Windows directory a run uses: the named macro's folder, else --windir, $ZELMORA_WINDIR or
// the current folder; notes in `macro` whether a macro was named and its file name.
std::string chooseWindowsDirectory(const Options& options, MacroChoice& macro);

int runZelmora(const Options& options);
