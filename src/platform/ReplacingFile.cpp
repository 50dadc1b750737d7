#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#if !defined(__wasi__)
#include <charconv>
#include <csignal>
#include <filesystem>
#endif

namespace {

constexpr std::string_view temporaryMark = ".tmp-";

std::string temporaryPrefix(const std::string& targetName) {
    return targetName + std::string(temporaryMark);
}

// The first free name of this process: O_EXCL passes over names already taken, so no count
// needs to outlive the call.
int openTemporaryBeside(const std::string& target, std::string& chosenPath) {
    for (unsigned number = 0; number < 100; ++number) {
        chosenPath =
            temporaryPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(number);
        const int descriptor =
            open(chosenPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

#if defined(__wasi__)
// WebAssembly runs in one process that can kill none: no writer can have left a temporary.
void removeTemporariesOfEndedWriters(const std::string&) {}
#else
// Digits only, without the leading zeros std::to_string never writes.
template <typename Number>
bool readDecimal(std::string_view text, Number& value) {
    if (text.empty() || (text.size() > 1 && text.front() == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The process that made `name` when it is one of openTemporaryBeside's names after `prefix`;
// 0 for any other name.
pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) {
        return 0;
    }
    const std::string_view numbers = name.substr(prefix.size());
    const std::size_t dash = numbers.find('-');
    pid_t owner = 0;
    unsigned counter = 0;
    if (dash == std::string_view::npos || !readDecimal(numbers.substr(0, dash), owner) ||
        !readDecimal(numbers.substr(dash + 1), counter)) {
        return 0;
    }
    return owner;
}

// Only a process that is certainly gone: one of another user still answers EPERM.
bool hasEnded(pid_t process) {
    return process > 0 && kill(process, 0) == -1 && errno == ESRCH;
}

// A killed writer never removed its temporary file; whoever writes the same target next does.
void removeTemporariesOfEndedWriters(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : ".";
    const std::string prefix = temporaryPrefix(targetPath.filename().string());
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (hasEnded(temporaryOwner(entry->path().filename().string(), prefix))) {
            unlink(entry->path().c_str());
        }
    }
}

#endif

} // namespace

ReplacingFile::ReplacingFile(std::string target) : targetPath(std::move(target)) {
    removeTemporariesOfEndedWriters(targetPath);
    descriptor = openTemporaryBeside(targetPath, temporaryPath);
    if (descriptor < 0) {
        temporaryPath.clear();
    }
}

ReplacingFile::~ReplacingFile() {
    discard();
}

std::FILE* ReplacingFile::openStream() {
    if (stream == nullptr && descriptor >= 0) {
        stream = fdopen(descriptor, "wb");
        if (stream != nullptr) {
            descriptor = -1;
        }
    }
    return stream;
}

int ReplacingFile::handOverDescriptor() {
    const int given = descriptor;
    descriptor = -1;
    handedOver = given >= 0;
    return given;
}

bool ReplacingFile::closeOwned() {
    bool closed = true;
    if (stream != nullptr) {
        closed = std::fclose(stream) == 0;
        stream = nullptr;
    }
    if (descriptor >= 0) {
        closed = close(descriptor) == 0 && closed;
        descriptor = -1;
    }
    return closed;
}

bool ReplacingFile::commit() {
    if (temporaryPath.empty() || !(isOpen() || handedOver)) {
        discard();
        return false;
    }
    if (!closeOwned() || std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        discard();
        return false;
    }
    temporaryPath.clear();
    return true;
}

void ReplacingFile::discard() {
    closeOwned();
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
    handedOver = false;
}
