#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int openTemporaryBeside(const std::string& target, std::string& chosenPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        chosenPath = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int descriptor =
            open(chosenPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : targetPath(std::move(target)) {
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
