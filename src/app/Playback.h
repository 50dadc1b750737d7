// How the user plays the animation in a window: running or paused, one tick at a time, and at
// what speed against the real-time clock.
#pragma once

#include <cstdint>
#include <string>

class Playback {
  public:
    void pauseOrResume();
    void stepOnce(); // a tick more while paused; nothing while running
    void faster();   // twice the speed, up to 64 times real time
    void slower();   // half the speed, down to 1/16

    bool paused() const { return isPaused; }
    // Whether the next tick may run: while paused only the steps asked for.
    bool mayTick() const { return !isPaused || stepsAsked > 0; }
    void ticked();
    // The time between ticks at this speed, for a real-time period of `period`.
    int64_t periodMicroseconds(int64_t period) const;
    // The speed as a factor of real time: "1x", "4x", "0.25x".
    std::string speedText() const;

  private:
    static constexpr int slowest = -4; // 1/16
    static constexpr int fastest = 6;  // 64

    bool isPaused = false;
    uint32_t stepsAsked = 0;
    int speedExponent = 0; // the speed is 2 to this power
};

// What a window's title shows of a run: the macro, the tick, the cursor being stepped, the
// speed, and "paused".
struct TitleFacts {
    std::string macroName;
    uint64_t tick = 0;
    int line = 0;
    int column = 0;
    std::string speed; // empty: ticks back to back, no speed to show
    bool paused = false;
    bool ended = false; // the run is over and waits for a save
};

std::string windowTitle(const TitleFacts& facts);
