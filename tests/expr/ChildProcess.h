// Runs a piece of code in a forked child and collects its exit code and standard output, for
// routines that end the program.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    int exitCode = -1; // -1 when the child did not exit normally
    std::string output;
};

class PipeEnd {
  public:
    explicit PipeEnd(int descriptor) : descriptor(descriptor) {}
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd() { close(); }

    int get() const { return descriptor; }
    void close() {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }

  private:
    int descriptor;
};

inline std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

inline ChildResult runInChild(const std::function<void()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    PipeEnd readEnd{ends[0]};
    PipeEnd writeEnd{ends[1]};
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(writeEnd.get(), STDOUT_FILENO);
        body();
        std::fflush(stdout);
        ::_exit(0);
    }
    writeEnd.close();
    ChildResult result;
    result.output = readAll(readEnd.get());
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}
