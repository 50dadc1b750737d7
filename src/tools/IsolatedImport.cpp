/*
 * Runs model reading and layout in a forked child, so a crash, hang or runaway allocation there
 * cannot take the tool down. The parent opens a pipe and forks. The child silences its output,
 * caps its address space, runs layOutModel and writes back a tagged answer: the laid-out model as
 * raw bytes, or the text of its refusal. The parent reads until end of file or the deadline, kills
 * the child when time runs out, reaps it, and turns the answer into a LaidOutModel or a
 * FileProblem. AnswerWriter and AnswerReader share one byte layout, with a size_t count before
 * each list or text.
 */
#include "tools/IsolatedImport.h"

#include "tools/ToolErrors.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace {

// Owns one descriptor and closes it once; -1 marks none, so close may be called early and again by
// the destructor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int number) : number(number) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return number; }
    void close() {
        if (number >= 0) {
            ::close(number);
            number = -1;
        }
    }

  private:
    int number = -1;
};

// The child's answer: a tag, then the laid-out model or the line of the refusal. Parent and child
// are one program, so values travel as their bytes.
constexpr char laidOutTag = 'L';
constexpr char refusalTag = 'R';

class AnswerWriter {
  public:
    template <typename T>
    void put(const T& value) {
        // Only trivially copyable values may be copied as raw bytes; the reader relies on the same
        // sizeof and layout.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename T>
    void putList(const std::vector<T>& values) {
        // A list is its size_t count followed by each element, so three Point3d take
        // sizeof(size_t) + 3 * sizeof(Point3d) bytes.
        put(values.size());
        for (const T& value : values) {
            put(value);
        }
    }
    void putText(const std::string& text) {
        put(text.size());
        bytes += text;
    }
    // Moves the bytes out, after which the writer's contents are unspecified.
    std::string take() { return std::move(bytes); }

  private:
    std::string bytes;
};

// Thrown when the bytes end before a value does, as when the child ended partway through its
// answer.
struct IncompleteAnswer {};

class AnswerReader {
  public:
    // Keeps a reference to the bytes, so the string must outlive the reader.
    explicit AnswerReader(const std::string& bytes) : bytes(bytes) {}

    template <typename T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    template <typename T>
    std::vector<T> getList() {
        const auto count = get<std::size_t>();
        // Checks the count against the bytes left before reserving, so a damaged count cannot make
        // reserve allocate a huge vector; with 100 bytes left and 16-byte elements, at most 6 are
        // allowed.
        if (count > (bytes.size() - position) / sizeof(T)) {
            throw IncompleteAnswer{};
        }
        std::vector<T> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            values.push_back(get<T>());
        }
        return values;
    }
    std::string getText() {
        const auto length = get<std::size_t>();
        // take checks the length against the remaining bytes before the string is built from them.
        return std::string(take(length), length);
    }

  private:
    const char* take(std::size_t count) {
        // Compared as count > remaining rather than position + count > size, so a huge count
        // cannot overflow; position never passes size, so the subtraction cannot wrap.
        if (count > bytes.size() - position) {
            throw IncompleteAnswer{};
        }
        const char* start = bytes.data() + position;
        position += count;
        return start;
    }

    const std::string& bytes;
    std::size_t position = 0;
};

// The field order must match laidOutFrom exactly: tag, kind, body count, each body's points and
// lines, then how and note.
std::string laidOutAnswer(const LaidOutModel& model) {
    AnswerWriter writer;
    writer.put(laidOutTag);
    writer.put(model.arrangement.content.kind);
    writer.put(model.arrangement.content.bodies.size());
    for (const WireFrame& body : model.arrangement.content.bodies) {
        writer.putList(body.points);
        writer.putList(body.lines);
    }
    writer.putText(model.arrangement.how);
    writer.putText(model.note);
    return writer.take();
}

std::string refusalAnswer(const std::string& line) {
    AnswerWriter writer;
    writer.put(refusalTag);
    writer.putText(line);
    return writer.take();
}

LaidOutModel laidOutFrom(AnswerReader& reader) {
    LaidOutModel model;
    model.arrangement.content.kind = reader.get<ObjectKind>();
    const auto bodies = reader.get<std::size_t>();
    for (std::size_t i = 0; i < bodies; ++i) {
        WireFrame body;
        body.points = reader.getList<Point3d>();
        body.lines = reader.getList<Edge>();
        model.arrangement.content.bodies.push_back(std::move(body));
    }
    model.arrangement.how = reader.getText();
    model.note = reader.getText();
    return model;
}

// An unknown tag and an answer cut short both fall through to one message; an empty answer throws
// IncompleteAnswer at the first get.
LaidOutModel fromAnswer(const std::string& answer, const std::string& modelPath) {
    try {
        AnswerReader reader(answer);
        const char tag = reader.get<char>();
        if (tag == laidOutTag) {
            return laidOutFrom(reader);
        }
        if (tag == refusalTag) {
            throw FileProblem(reader.getText());
        }
    } catch (const IncompleteAnswer&) {
    }
    throw FileProblem(modelPath + ": cannot import: reading it ended without an answer");
}

// Points the given descriptor at /dev/null; if /dev/null cannot be opened, the stream is left as
// it was.
void dropOutput(int stream) {
    const FileDescriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (nowhere.get() >= 0) {
        ::dup2(nowhere.get(), stream);
    }
}

// Loops because write may write only part of the bytes or be interrupted; on any other failure it
// stops silently, and the parent then sees a short answer.
void writeAll(int to, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(to, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

// The child ends without unwinding into the caller's frames, which belong to the parent.
[[noreturn]] void answerInChild(int answer, const std::string& modelPath, ObjectKind target,
                                const ImportOptions& options, const ImportBounds& bounds) {
    // Output is silenced before any model code runs, so nothing the child prints reaches the user.
    dropOutput(STDOUT_FILENO);
    dropOutput(STDERR_FILENO);
    // An addressSpace of 0 sets no limit; the same value is used as the soft and the hard limit,
    // so the child cannot raise it back.
    if (bounds.addressSpace > 0) {
        const rlimit limit{bounds.addressSpace, bounds.addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    std::string bytes;
    // Any std::exception becomes a refusal carrying its what() text.
    try {
        bytes = laidOutAnswer(layOutModel(modelPath, target, options));
    } catch (const std::exception& problem) {
        bytes = refusalAnswer(problem.what());
    }
    // _exit also skips atexit handlers and the flushing of stdio buffers copied from the parent.
    writeAll(answer, bytes);
    ::_exit(0);
}

// Reads until the child closes its end; false when the time runs out first, or when waiting
// fails, which is no reason to wait on without a bound.
bool readAnswer(int from, std::chrono::steady_clock::time_point deadline, std::string& answer) {
    // The remaining milliseconds are recomputed on each round, so interrupts and partial reads
    // never stretch the overall deadline.
    pollfd watched{from, POLLIN, 0};
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        // A poll timeout loops back, and the next round finds no time left and returns false; an
        // interrupted poll simply retries.
        if (ready <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        // End of file means the child closed its end, normally by exiting; a read error also ends
        // reading, and fromAnswer judges what arrived.
        if (count == 0 || (count < 0 && errno != EINTR)) {
            return true;
        }
        if (count > 0) {
            answer.append(buffer, static_cast<std::size_t>(count));
        }
    }
}

int waitFor(pid_t child) {
    int status = 0;
    // Retries when a signal interrupts the wait; on any other failure the status stays 0.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

LaidOutModel layOutModelApart(const std::string& modelPath, ObjectKind target,
                              const ImportOptions& options, const ImportBounds& bounds) {
    int ends[2];
    // O_CLOEXEC keeps both pipe ends from passing into any program started later through exec.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw FileProblem(modelPath + ": cannot import: no pipe to a reading process");
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    // The deadline is fixed before forking, so it covers the child from its start until its
    // answer.
    const auto deadline = std::chrono::steady_clock::now() + bounds.time;
    const pid_t child = ::fork();
    if (child < 0) {
        throw FileProblem(modelPath + ": cannot import: no process to read it in");
    }
    // The child closes its read end; answerInChild never returns, so the child never reaches the
    // parent's code below.
    if (child == 0) {
        readEnd.close();
        answerInChild(writeEnd.get(), modelPath, target, options, bounds);
    }
    // Without this close the pipe would keep a writer in the parent, and read would never see end
    // of file after the child exits.
    writeEnd.close();
    std::string answer;
    const bool inTime = readAnswer(readEnd.get(), deadline, answer);
    // SIGKILL cannot be caught, so a child stuck in a loop still ends and can be reaped.
    if (!inTime) {
        ::kill(child, SIGKILL);
    }
    // Reaped in every case, so no zombie remains.
    const int status = waitFor(child);
    if (!inTime) {
        // The bound is in milliseconds and divided by 1000 for the message, so the default 10000
        // reads as 10 seconds.
        throw FileProblem(modelPath + ": the model takes too long to import (over " +
                          readableNumber(bounds.time.count() / 1000.0) + " seconds)");
    }
    // A child ended by a signal, such as a crash in the reader, is reported before its partial
    // answer is looked at; a child that exited is judged by its answer alone.
    if (WIFSIGNALED(status)) {
        throw FileProblem(modelPath + ": cannot import: reading it crashed (signal " +
                          std::to_string(WTERMSIG(status)) + ")");
    }
    return fromAnswer(answer, modelPath);
}
