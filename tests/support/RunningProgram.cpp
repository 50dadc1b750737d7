/*
 * Keeps the program running as a child while a test works with it: the forked child applies the
 * environment changes, sends standard input and output to /dev/null and standard error to a file
 * in the object's temporary folder, and execs the binary. The parent asks waitpid without waiting
 * whether the child is still running, can signal it, and waits for its exit for up to a fixed
 * patience. A child still running when the object goes away is killed and reaped.
 */
#include "support/RunningProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Long enough for a sanitizer build on a busy machine; reached only when something is broken.
constexpr auto patience = std::chrono::seconds(30);
constexpr auto pollInterval = std::chrono::milliseconds(20);

[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              const EnvironmentChanges& changes, const std::string& errorFile) {
    for (const auto& [name, value] : changes) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // The error file is truncated, so errors() reads only this run's standard error.
    const int errors = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, STDIN_FILENO);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    execZelmora(arguments);
}

} // namespace

void execZelmora(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = ZELMORA_BINARY;
    // argv[0] is the binary's path; the arguments point into the caller's strings, which stay
    // alive because execv either replaces the process or _exit follows at once.
    argv.push_back(program.data());
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const EnvironmentChanges& changes) {
    const std::string errorFile = outputs.file("stderr");
    child = ::fork();
    if (child == 0) {
        execProgram(arguments, changes, errorFile);
    }
    // A failed fork counts as already ended, so the destructor and signal do nothing to pid -1.
    ended = child < 0;
}

RunningProgram::~RunningProgram() {
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

void RunningProgram::reap(int status) {
    ended = true;
    if (WIFEXITED(status)) {
        code = WEXITSTATUS(status);
    }
}

bool RunningProgram::running() {
    int status = 0;
    // WNOHANG returns at once; once the child is reaped, ended stays true and waitpid is not
    // called again.
    if (!ended && ::waitpid(child, &status, WNOHANG) == child) {
        reap(status);
    }
    return !ended;
}

void RunningProgram::signal(int number) const {
    if (!ended) {
        ::kill(child, number);
    }
}

std::optional<int> RunningProgram::exitCode() {
    // A child still running after the patience is killed and waited for, so no zombie stays
    // behind; ended is set without reap, so no exit code is recorded for it.
    if (!eventually([this] { return !running(); })) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ended = true;
    }
    return code;
}

std::string RunningProgram::errors() const {
    return outputs.read("stderr");
}

bool eventually(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        // The condition is tested first and then every 20 ms, and false is returned only once 30
        // seconds have passed.
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}
