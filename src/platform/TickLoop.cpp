#include "platform/TickLoop.h"

#include "platform/Frontends.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> closeWanted{false}; // set by signal handlers: one for the process

} // namespace

void requestClose() {
    closeWanted = true;
}

void runTicks(Frontend& frontend, const Surface& desktop, const TickSettings& settings,
              const std::function<void()>& tick) {
    uint64_t ticks = 0;
    int64_t nextDue = monotonicMicroseconds();
    for (;;) {
        const bool limitReached = settings.tickLimit && ticks >= *settings.tickLimit;
        if (closeWanted || limitReached || frontend.closeRequested()) {
            return;
        }
        if (settings.realTime) {
            const int64_t now = monotonicMicroseconds();
            if (now < nextDue) {
                frontend.waitUntilDue(nextDue);
                continue;
            }
            // Missed ticks are not queued up: after a late tick at most one more is due at
            // once, as with a timer that holds one pending message, and the rate drops.
            nextDue = std::max(nextDue + settings.periodMicroseconds, now);
        }
        tick();
        ++ticks;
        frontend.present(desktop);
    }
}
