// The program started in the background, so that a test can look at the screen while it runs,
// signal it and collect its exit code and standard error.
#pragma once

#include "support/TempFolder.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Changes to the test's environment for the program: a value sets, nullopt removes.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& arguments, const EnvironmentChanges& changes);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram(); // kills the program if it still runs

    bool running();
    void signal(int number) const;
    // The exit code once the program has ended; nullopt (and the program killed) when it does
    // not end within a generous bound, or ends by a signal.
    std::optional<int> exitCode();
    std::string errors() const; // standard error so far
    pid_t id() const { return child; }

  private:
    void reap(int status);

    TempFolder outputs;
    pid_t child = -1;
    bool ended = false;
    std::optional<int> code;
};

// In a child process: becomes the program with these arguments (exit 127 when it cannot).
[[noreturn]] void execZelmora(const std::vector<std::string>& arguments);

// Polls `condition` until it holds; false when it still does not after a generous bound, which
// only a broken program reaches.
bool eventually(const std::function<bool()>& condition);
