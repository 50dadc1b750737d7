/*
 * Formats and shows a progress line for headless runs. progressText builds the text from
 * ProgressFacts, and ProgressLine rewrites it on standard error, no more than once per interval,
 * with the elapsed time measured from construction. clear erases the line only if one was written.
 */
#include "app/ProgressLine.h"

#include <cstdio>

namespace {

constexpr int64_t microsecondsPerTick = 20000;

std::string withOneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string sizeText(uint64_t bytes) {
    // Sizes below 1 MiB are shown in KiB: 1536 bytes gives "1.5 KiB".
    if (bytes < uint64_t{1024} * 1024) {
        return withOneDecimal(static_cast<double>(bytes) / 1024) + " KiB";
    }
    return withOneDecimal(static_cast<double>(bytes) / (1024.0 * 1024.0)) + " MiB";
}

} // namespace

std::string progressText(const ProgressFacts& facts) {
    std::string text = "zelmora: tick " + std::to_string(facts.ticks);
    if (facts.tickLimit) {
        text += " of " + std::to_string(*facts.tickLimit);
    }
    if (facts.elapsedMicroseconds > 0) {
        // The animation time is ticks times 20 ms, compared with wall-clock time: 100 ticks, 2 s
        // of animation, in 1 s of real time give "2.0x real time".
        const double realTime = static_cast<double>(facts.ticks * microsecondsPerTick) /
                                static_cast<double>(facts.elapsedMicroseconds);
        text += ", " + withOneDecimal(realTime) + "x real time";
    }
    if (facts.recordingBytes) {
        text += ", recording " + sizeText(*facts.recordingBytes);
    }
    return text;
}

ProgressLine::ProgressLine(bool shown, int64_t startMicroseconds)
    : shown(shown), start(startMicroseconds), lastWritten(startMicroseconds) {}

void ProgressLine::update(const ProgressFacts& facts, int64_t nowMicroseconds) {
    // lastWritten starts at the start time, so the first line appears only after a tenth of a
    // second has passed.
    if (!shown || nowMicroseconds - lastWritten < interval) {
        return;
    }
    lastWritten = nowMicroseconds;
    ProgressFacts timed = facts;
    timed.elapsedMicroseconds = nowMicroseconds - start;
    // Carriage return and erase to the end of the line: the line is rewritten in place.
    std::fprintf(stderr, "\r%s\x1b[K", progressText(timed).c_str());
    std::fflush(stderr);
    written = true;
}

void ProgressLine::clear() {
    // With no line written, nothing is sent, so a run that finished quickly leaves no stray escape
    // sequence.
    if (written) {
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        written = false;
    }
}
