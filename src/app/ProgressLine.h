// The line a long headless run shows on a terminal: the ticks done, the speed against real
// time and the recording's size so far, rewritten in place at most ten times a second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ProgressFacts {
    uint64_t ticks = 0;
    std::optional<uint64_t> tickLimit;
    int64_t elapsedMicroseconds = 0;
    std::optional<uint64_t> recordingBytes; // none: nothing is recorded
};

std::string progressText(const ProgressFacts& facts);

class ProgressLine {
  public:
    // `shown`: whether standard error is a terminal that can show the line at all.
    ProgressLine(bool shown, int64_t startMicroseconds);

    // Rewrites the line when a tenth of a second has passed since it was last written.
    void update(const ProgressFacts& facts, int64_t nowMicroseconds);
    // Clears the line, so that what follows starts on an empty line.
    void clear();

  private:
    static constexpr int64_t interval = 100000;

    bool shown;
    int64_t start;
    int64_t lastWritten;
    bool written = false;
};
