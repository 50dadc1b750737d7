#include "macro/FileSource.h"

#include "platform/RecordFile.h"
#include "platform/RunTime.h"

#include <algorithm>
#include <utility>

std::optional<std::string> DiskFiles::read(const std::string& path, std::size_t atMost,
                                           uint16_t& error) {
    // A macro asks for a handful of files, and a search costs nothing beside the read.
    if (std::find(asked.begin(), asked.end(), path) == asked.end()) {
        asked.push_back(path);
    }
    RecordFile file(1);
    error = file.reset(path);
    if (error != 0) {
        return std::nullopt;
    }
    // One read of the whole: a byte at a time, each with its end-of-file check, cost four
    // seeks a byte.
    std::string contents(atMost, '\0');
    contents.resize(file.readAvailable(contents.data(), atMost));
    file.close();
    return contents;
}

void MemoryFiles::add(const std::string& path, std::string contents) {
    files[path] = std::move(contents);
}

std::optional<std::string> MemoryFiles::read(const std::string& path, std::size_t atMost,
                                             uint16_t& error) {
    const auto found = files.find(path);
    if (found == files.end()) {
        error = ioError::fileNotFound;
        return std::nullopt;
    }
    error = 0;
    return found->second.substr(0, atMost);
}
