#include "platform/RecordFile.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

uint16_t openErrorNumber(int error, const std::string& path) {
    switch (error) {
    case ENOENT: {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return (folder.empty() || isFolder(folder)) ? ioError::fileNotFound : ioError::pathNotFound;
    }
    case ENOTDIR:
        return ioError::pathNotFound;
    default:
        return ioError::accessDenied;
    }
}

// Files the program creates get the usual permissions, not the 0600 of a temporary file.
void giveUsualPermissions(int descriptor) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
}

} // namespace

RecordFile::~RecordFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
    }
}

void RecordFile::fail(uint16_t code) {
    if (firstError == 0) {
        firstError = code;
    }
}

uint16_t RecordFile::reset(const std::string& path) {
    firstError = 0;
    const std::string found = findFileIgnoringCase(path);
    if (isFolder(found)) {
        fail(ioError::accessDenied);
        return firstError;
    }
    file = std::fopen(found.c_str(), "rb");
    if (file == nullptr) {
        fail(openErrorNumber(errno, found));
    }
    return firstError;
}

uint16_t RecordFile::rewrite(const std::string& path) {
    firstError = 0;
    targetPath = findFileIgnoringCase(path);
    const std::filesystem::path target(targetPath);
    const std::string folder = target.parent_path().string();
    if (!folder.empty() && !isFolder(folder)) {
        fail(ioError::pathNotFound);
        return firstError;
    }
    std::string pattern = targetPath + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        fail(openErrorNumber(errno, targetPath));
        return firstError;
    }
    temporaryPath = name.data();
    giveUsualPermissions(descriptor);
    file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
        fail(ioError::accessDenied);
    }
    return firstError;
}

bool RecordFile::read(void* record) {
    if (firstError != 0) {
        return false;
    }
    if (file == nullptr) {
        fail(ioError::fileNotOpen);
        return false;
    }
    if (std::fread(record, 1, recordSize, file) != recordSize) {
        fail(ioError::diskRead);
        return false;
    }
    return true;
}

bool RecordFile::write(const void* record) {
    return writeBlock(record, recordSize);
}

bool RecordFile::writeBlock(const void* data, std::size_t count) {
    if (firstError != 0) {
        return false;
    }
    if (file == nullptr) {
        fail(ioError::fileNotOpen);
        return false;
    }
    if (std::fwrite(data, 1, count, file) != count) {
        fail(ioError::diskWrite);
        return false;
    }
    return true;
}

bool RecordFile::eof() {
    if (file == nullptr) {
        return true;
    }
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end - here < static_cast<long>(recordSize);
}

uint16_t RecordFile::close() {
    if (file == nullptr) {
        return firstError;
    }
    const bool writing = !temporaryPath.empty();
    if (std::fclose(file) != 0 && writing) {
        fail(ioError::diskWrite);
    }
    file = nullptr;
    if (writing) {
        if (firstError == 0 && std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
            fail(ioError::accessDenied);
        }
        if (firstError != 0) {
            unlink(temporaryPath.c_str());
        }
        temporaryPath.clear();
    }
    return firstError;
}
