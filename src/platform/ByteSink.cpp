/*
 * FileSink streams bytes into a ReplacingFile whose commit makes them the file, and drops
 * everything once any write fails; MemorySink appends to the caller's vector.
 */
#include "platform/ByteSink.h"

FileSink::FileSink(const std::string& path) : file(path), stream(file.openStream()) {}

bool FileSink::write(std::span<const uint8_t> bytes) {
    failed = failed || stream == nullptr ||
             std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size();
    return !failed;
}

bool FileSink::commit() {
    if (failed) {
        discard();
        return false;
    }
    // The commit closes the stream, so it is dropped first and isOpen answers false afterwards.
    stream = nullptr; // closed by the commit
    return file.commit();
}

void FileSink::discard() {
    stream = nullptr;
    failed = true;
    file.discard();
}

bool MemorySink::write(std::span<const uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return true;
}
