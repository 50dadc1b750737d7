// The program's clock: one tick after another until the program is closed. Time is either
// virtual (ticks back to back) or real (one tick per period; missed ticks are not queued up, so
// a slow tick lowers the rate).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class Frontend;
class Surface;

struct TickSettings {
    bool realTime = false;
    int64_t periodMicroseconds = 20000;
    std::optional<uint64_t> tickLimit; // closes after this many ticks
};

// Runs `tick` and then presents `desktop` on `frontend`, tick after tick, until the tick limit
// is reached, the frontend's user closes the program or requestClose is called; returns then,
// before any further tick.
void runTicks(Frontend& frontend, const Surface& desktop, const TickSettings& settings,
              const std::function<void()>& tick);

// Closes the program as its icon would, from outside the loop (a signal handler).
void requestClose();
