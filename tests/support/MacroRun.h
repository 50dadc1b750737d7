// Runs the real program on a macro in a Windows directory of its own, headless, and collects
// its trace, its standard error and its exit code.
#pragma once

#include "support/RunningProgram.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;              // -1 when the program did not end normally
    std::vector<std::string> trace; // standard output, one element per line
    std::string errors;             // standard error as written
    // The largest resident set (ru_maxrss of wait4): the program's own, or this process's peak
    // when that is larger, since the child shares this process's memory until it starts the
    // program. Compare with ownPeakResidentKiB before taking it as the program's.
    long peakResidentKiB = 0;
};

// This process's largest resident set so far.
long ownPeakResidentKiB();

// Runs the program binary with these arguments; no shell is involved.
ProgramRun runProgram(const std::vector<std::string>& arguments);
// Runs the program at `executable`, such as a copy of it, in the test's environment changed.
ProgramRun runProgramAt(const std::string& executable, const std::vector<std::string>& arguments,
                        const EnvironmentChanges& changes);

class MacroRun {
  public:
    // Writes a file of the Windows directory byte for byte (object files, ZELMORA.INI, macros).
    void file(const std::string& name, const std::string& content) const;

    // Writes the macro as zelmora.m3d and runs it with --display none --ticks N --trace -.
    ProgramRun run(const std::string& macro, int ticks,
                   const std::vector<std::string>& extraArguments = {}) const;
    // Runs the Windows directory as it stands.
    ProgramRun runFolder(int ticks, const std::vector<std::string>& extraArguments = {}) const;

    const TempFolder& folder() const { return windows; }

  private:
    TempFolder windows;
};

// Text cut at its line feeds; a last line without one counts.
std::vector<std::string> textLines(const std::string& text);

// The trace lines that begin with `prefix`.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& trace,
                                           const std::string& prefix);
// The trace cut after each restart line: element i holds pass i + 1 with its restart line.
std::vector<std::vector<std::string>> passesOf(const std::vector<std::string>& trace);
// The trace without its step, restart, vars and exit lines: what was drawn and reported.
std::vector<std::string> events(const std::vector<std::string>& trace);
