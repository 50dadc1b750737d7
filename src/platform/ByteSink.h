// Where a recording's bytes go as they are made: a file that appears only once the recording is
// complete, or memory (in a page, where there are no files to speak of).
#pragma once

#include "platform/ReplacingFile.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

class ByteSink {
  public:
    ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    virtual ~ByteSink() = default;

    virtual bool isOpen() const = 0;
    // Once a write has failed, the sink stays failed and commit answers false.
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // The bytes so far are the whole; true when they are all where they belong.
    virtual bool commit() = 0;
    // Nothing of what was written stays.
    virtual void discard() = 0;
};

// A file written under a temporary name and renamed over its target by commit: a file that was
// there stays as it was until the new one is complete.
class FileSink final : public ByteSink {
  public:
    explicit FileSink(const std::string& path);

    bool isOpen() const override { return stream != nullptr; }
    bool write(std::span<const uint8_t> bytes) override;
    bool commit() override;
    void discard() override;

  private:
    ReplacingFile file;
    std::FILE* stream;
    bool failed = false;
};

// Bytes kept in a vector of the caller's, which must outlive the sink; discard empties it.
class MemorySink final : public ByteSink {
  public:
    explicit MemorySink(std::vector<uint8_t>& bytes) : bytes(bytes) { bytes.clear(); }

    bool isOpen() const override { return true; }
    bool write(std::span<const uint8_t> more) override;
    bool commit() override { return true; }
    void discard() override { bytes.clear(); }

  private:
    std::vector<uint8_t>& bytes;
};
