/*
 * Tells from the environment whether a display is named, supplies a frontend that shows nothing,
 * and provides the steady clock and the sleep that frontends use to pace ticks.
 */
#include "platform/Frontends.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::string missingDisplay() {
    // Either variable is enough for a window of the program's own.
    if (environmentHas("DISPLAY") || environmentHas("WAYLAND_DISPLAY")) {
        return {};
    }
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string missingX11Display() {
    if (environmentHas("DISPLAY")) {
        return {};
    }
    // When only Wayland is named, the message explains why no X11 drawing is possible, instead of
    // just reporting the missing variable.
    if (environmentHas("WAYLAND_DISPLAY")) {
        return "Wayland lets no program draw on the desktop or into another program's window, "
               "and DISPLAY is not set for X11; --display window shows the desktop in a window "
               "(with DISPLAY set, XWayland's X11 display is used the same way)";
    }
    return "no X11 display: DISPLAY is not set";
}

namespace {

class HeadlessFrontend : public Frontend {
  public:
    void present(const Surface&, const Rect&) override {}
    bool closeRequested() override { return false; }
    // It still sleeps, so the ticks keep their timing without a window.
    void waitUntilDue(int64_t dueMicroseconds) override { sleepUntil(dueMicroseconds); }
    void showMessageBox(const std::string& text, const std::string& caption) override {
        writeMessageBoxLine(text, caption);
    }
    void shutDown(const Surface&) override {}
};

} // namespace

std::unique_ptr<Frontend> makeHeadlessFrontend() {
    return std::make_unique<HeadlessFrontend>();
}

void writeMessageBoxLine(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// steady_clock never goes backwards, so a change to the wall clock cannot stretch or cut a wait.
int64_t monotonicMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepUntil(int64_t dueMicroseconds) {
    const int64_t wait = dueMicroseconds - monotonicMicroseconds();
    // A due time already passed returns at once.
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
}
