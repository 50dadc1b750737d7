/*
 * Reads and writes through a single stdio stream and keeps only the first error number, after
 * which reads and writes do nothing. reset opens the file directly with fopen. rewrite writes
 * through a ReplacingFile. close either closes the reading stream or commits or discards the
 * replacement, turning a failed commit into diskWrite.
 */
#include "platform/RecordFile.h"

#include "platform/FileNames.h"

#include <cerrno>

namespace {

// ENOENT can mean the file or a folder on its way is missing. With "a/b.dat", an existing "a"
// gives fileNotFound and a missing one pathNotFound. A bare name has an empty parent, which counts
// as present.
uint16_t openErrorNumber(int error, const std::string& path) {
    switch (error) {
    case ENOENT: {
        const std::string folder = parentFolder(path);
        return (folder.empty() || isFolder(folder)) ? ioError::fileNotFound : ioError::pathNotFound;
    }
    case ENOTDIR:
        return ioError::pathNotFound;
    default:
        return ioError::accessDenied;
    }
}

} // namespace

RecordFile::~RecordFile() {
    // While writing, the stream belongs to the ReplacingFile, whose destructor closes and discards
    // it.
    if (file != nullptr && !replacing) {
        std::fclose(file);
    }
}

void RecordFile::fail(uint16_t code) {
    // A later failure such as fileNotOpen never hides the original cause.
    if (firstError == 0) {
        firstError = code;
    }
}

uint16_t RecordFile::reset(const std::string& path) {
    firstError = 0;
    const std::string found = findFileIgnoringCase(path);
    // fopen may open a folder for reading, so folders are refused first.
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
    const std::string targetPath = findFileIgnoringCase(path);
    const std::string folder = parentFolder(targetPath);
    // Checked before any temporary file is made, so a missing folder reports pathNotFound.
    if (!folder.empty() && !isFolder(folder)) {
        fail(ioError::pathNotFound);
        return firstError;
    }
    if (isFolder(targetPath)) {
        fail(ioError::accessDenied);
        return firstError;
    }
    replacing = std::make_unique<ReplacingFile>(targetPath);
    file = replacing->isOpen() ? replacing->openStream() : nullptr;
    if (file == nullptr) {
        fail(openErrorNumber(errno, targetPath));
        // Dropping the ReplacingFile removes its temporary file.
        replacing.reset();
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
    // A short read counts as diskRead, even at the end: 10 bytes left with 16-byte records fails.
    if (std::fread(record, 1, recordSize, file) != recordSize) {
        fail(ioError::diskRead);
        return false;
    }
    return true;
}

bool RecordFile::write(const void* record) {
    return writeBlock(record, recordSize);
}

std::size_t RecordFile::readAvailable(void* data, std::size_t count) {
    if (firstError != 0) {
        return 0;
    }
    if (file == nullptr) {
        fail(ioError::fileNotOpen);
        return 0;
    }
    return std::fread(data, 1, count, file);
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

// Seeks to the end and back to count the bytes left: at 40 in a 50-byte file with 16-byte records,
// 10 < 16 gives true. firstError is not consulted.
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
    // A set replacing means the stream is the ReplacingFile's, which commit or discard closes.
    std::FILE* const reading = replacing ? nullptr : file;
    // Cleared first, so a second close only returns the status.
    file = nullptr;
    if (reading != nullptr) {
        std::fclose(reading);
        return firstError;
    }
    // After any failure the temporary file is removed and the target is left as it was.
    if (firstError != 0) {
        replacing->discard();
    } else if (!replacing->commit()) {
        fail(ioError::diskWrite);
    }
    replacing.reset();
    return firstError;
}
