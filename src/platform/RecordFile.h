// Files of fixed-size records with the I/O error number of the first failing operation.
// A file opened with rewrite is written to a temporary file beside its target and renamed
// over the target by close only when every write succeeded: a failed write never destroys
// the file that was there before.
#pragma once

#include "platform/ReplacingFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace ioError {
constexpr uint16_t fileNotFound = 2;
constexpr uint16_t pathNotFound = 3;
constexpr uint16_t accessDenied = 5;
constexpr uint16_t fileNotOpen = 103;
constexpr uint16_t diskRead = 100;  // read past the end of the file
constexpr uint16_t diskWrite = 101; // the disk is full or the write failed
} // namespace ioError

class RecordFile {
  public:
    explicit RecordFile(std::size_t recordSize) : recordSize(recordSize) {}
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile(); // an unfinished rewrite is discarded, the target left as it was

    uint16_t reset(const std::string& path);   // open an existing file for reading
    uint16_t rewrite(const std::string& path); // create or replace a file for writing

    // Once an operation has failed, the following reads and writes do nothing.
    bool read(void* record);
    bool write(const void* record);
    bool writeBlock(const void* data, std::size_t count); // count bytes, whatever the record size
    // Up to count bytes, fewer where the file ends first; the end is no error.
    std::size_t readAvailable(void* data, std::size_t count);
    bool eof();       // no complete record left to read
    uint16_t close(); // commits a rewrite when nothing failed; returns the final status

    uint16_t status() const { return firstError; }

  private:
    void fail(uint16_t code);

    std::size_t recordSize;
    std::FILE* file = nullptr;                // the file being read, or the replacing file's stream
    std::unique_ptr<ReplacingFile> replacing; // set while writing
    uint16_t firstError = 0;
};
