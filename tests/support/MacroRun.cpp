/*
 * Starts the program with posix_spawn, its standard output and standard error each going to a
 * pipe, reads both pipes until they close, and then reaps the child with wait4 for its exit code
 * and peak resident set. Arguments and environment are held as owned strings, and null-terminated
 * pointer arrays into them are handed to the spawn. MacroRun writes files into its own temporary
 * folder and runs the program on that folder with the trace on standard output, which becomes the
 * run's trace; the other functions cut and filter trace lines.
 */
#include "support/MacroRun.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Both ends of a pipe, closed when it goes; neither is inherited by a child except through dup2.
class Pipe {
  public:
    Pipe() {
        // O_CLOEXEC closes both ends in the child at exec, so only the copies made by dup2 stay
        // open there; if pipe2 fails, both ends stay -1.
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            ends = {-1, -1};
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }

    int readEnd() const { return ends[0]; }
    int writeEnd() const { return ends[1]; }
    // An end is set to -1 once closed, so the destructor after an explicit close closes nothing
    // twice.
    void closeEnd(int which) {
        if (ends[which] >= 0) {
            ::close(ends[which]);
            ends[which] = -1;
        }
    }

  private:
    std::array<int, 2> ends{-1, -1};
};

// Reads both pipes until the child has closed them; reading them together keeps a child that
// fills one of them from blocking.
void readBoth(Pipe& output, Pipe& errorOutput, std::string& outputText, std::string& errorText) {
    std::array<pollfd, 2> watched{
        {{output.readEnd(), POLLIN, 0}, {errorOutput.readEnd(), POLLIN, 0}}};
    std::array<std::string*, 2> texts{&outputText, &errorText};
    // Counts the pipes not yet finished; a read of zero bytes (end of file) or a failed read
    // finishes one, and its fd set to -1 makes poll skip that entry.
    int open = 2;
    while (open > 0) {
        // No timeout: EINTR retries, any other poll error stops reading and keeps what was
        // collected.
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0) {
                continue;
            }
            // At most 4096 bytes per pipe in each round, so one busy pipe cannot starve the other.
            char buffer[4096];
            const ssize_t count = ::read(watched[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                watched[i].fd = -1;
                --open;
            }
        }
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The test's environment with `changes` made, as posix_spawn takes it.
std::vector<std::string> changedEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text(*variable);
        // The name is the text before the first '='; each variable named in changes is left out
        // here, and only those given a value are added back, so a change without a value removes
        // the variable.
        if (!changes.contains(text.substr(0, text.find('=')))) {
            variables.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables.push_back(name + "=" + *value);
        }
    }
    return variables;
}

// The pointers point into the strings' own buffers, so words must not change or go away while they
// are used; the trailing nullptr ends the list as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments) {
    return runProgramAt(ZELMORA_BINARY, arguments, {});
}

ProgramRun runProgramAt(const std::string& executable, const std::vector<std::string>& arguments,
                        const EnvironmentChanges& changes) {
    std::vector<std::string> words{executable};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // words and variables outlive the spawn below, which reads argv and environment through these
    // pointers.
    std::vector<char*> argv = pointersTo(words);
    std::vector<std::string> variables = changedEnvironment(changes);
    std::vector<char*> environment = pointersTo(variables);

    Pipe output;
    Pipe errorOutput;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorOutput.writeEnd(), STDERR_FILENO);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends: while they stay open the pipes never reach end of file
    // and readBoth would wait for ever.
    output.closeEnd(1);
    errorOutput.closeEnd(1);

    ProgramRun run;
    if (spawned != 0) {
        // A failed spawn leaves exitCode at -1 and peakResidentKiB at 0.
        run.errors = "cannot start " + words[0];
        return run;
    }
    std::string outputText;
    readBoth(output, errorOutput, outputText, run.errors);
    run.trace = splitLines(outputText);
    int status = 0;
    rusage usage{};
    // The child is reaped only after both pipes have closed; if it was ended by a signal, exitCode
    // stays -1 and only the peak is kept.
    if (::wait4(child, &status, 0, &usage) == child) {
        run.peakResidentKiB = usage.ru_maxrss;
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
        }
    }
    return run;
}

long ownPeakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, matching the KiB of ProgramRun.
    return usage.ru_maxrss;
}

void MacroRun::file(const std::string& name, const std::string& content) const {
    windows.write(name, content);
}

ProgramRun MacroRun::run(const std::string& macro, int ticks,
                         const std::vector<std::string>& extraArguments) const {
    // Each call overwrites zelmora.m3d, so the last macro run is the one in the folder.
    file("zelmora.m3d", macro);
    return runFolder(ticks, extraArguments);
}

ProgramRun MacroRun::runFolder(int ticks, const std::vector<std::string>& extraArguments) const {
    std::vector<std::string> arguments{
        "--display",           "none",    "--windir", windows.path().string(), "--ticks",
        std::to_string(ticks), "--trace", "-"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return runProgram(arguments);
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // E.g. "a\nb" gives "a" and "b", "a\n" gives only "a", and "a\n\n" gives "a" and "".
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& trace,
                                           const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : trace) {
        // rfind starting at position 0 can only match at the start, so this tests for the prefix
        // without searching the rest of the line.
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::vector<std::string>> passesOf(const std::vector<std::string>& trace) {
    // Starts with one open pass and opens a new one after each restart line; e.g. {"x", "restart",
    // "y"} gives {{"x", "restart"}, {"y"}}, and a trace ending in restart has an empty last pass.
    std::vector<std::vector<std::string>> passes(1);
    for (const std::string& line : trace) {
        passes.back().push_back(line);
        if (line == "restart") {
            passes.emplace_back();
        }
    }
    return passes;
}

std::vector<std::string> events(const std::vector<std::string>& trace) {
    std::vector<std::string> found;
    for (const std::string& line : trace) {
        // The prefixes include the space, so only lines where the word is followed by a space
        // count as bookkeeping.
        const bool bookkeeping = line.rfind("step ", 0) == 0 || line == "restart" ||
                                 line.rfind("vars ", 0) == 0 || line.rfind("exit ", 0) == 0;
        if (!bookkeeping) {
            found.push_back(line);
        }
    }
    return found;
}
