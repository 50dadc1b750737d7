/*
 * Keeps the window's pause state, the number of single steps still owed while paused, and the
 * speed as a power-of-two exponent clamped to -4 through 6. Callers ask mayTick, run a tick, then
 * call ticked.
 */
#include "app/Playback.h"

#include <algorithm>

void Playback::pauseOrResume() {
    isPaused = !isPaused;
    // Pausing or resuming drops any steps still owed, so none carry over into the next pause.
    stepsAsked = 0;
}

void Playback::stepOnce() {
    if (isPaused) {
        ++stepsAsked;
    }
}

void Playback::faster() {
    speedExponent = std::min(speedExponent + 1, fastest);
}

void Playback::slower() {
    speedExponent = std::max(speedExponent - 1, slowest);
}

void Playback::ticked() {
    if (isPaused && stepsAsked > 0) {
        --stepsAsked;
    }
}

int64_t Playback::periodMicroseconds(int64_t period) const {
    // Shifting scales by powers of two: with a 20000 µs period, exponent 2 gives 5000 and exponent
    // -1 gives 40000.
    return speedExponent >= 0 ? period >> speedExponent : period << -speedExponent;
}

std::string Playback::speedText() const {
    if (speedExponent >= 0) {
        return std::to_string(1 << speedExponent) + "x";
    }
    static const char* const fractions[] = {"0.5", "0.25", "0.125", "0.0625"};
    // The index is -speedExponent - 1, so -1 picks "0.5" and -4, the slowest, picks "0.0625".
    return std::string(fractions[-speedExponent - 1]) + "x";
}

std::string windowTitle(const TitleFacts& facts) {
    std::string title = "Zelmora - " + facts.macroName + " - tick " + std::to_string(facts.tick) +
                        " - " + std::to_string(facts.line) + ":" + std::to_string(facts.column);
    if (!facts.speed.empty()) {
        title += " - " + facts.speed;
    }
    if (facts.ended) {
        title += " - ended, waiting for a save";
    } else if (facts.paused) {
        title += " - paused";
    }
    return title;
}
