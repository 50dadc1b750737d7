// The frontends that show the desktop: none at all, a window of its own (SDL2), a window of its
// own of the desktop type, the X11 root window or another program's X11 window. The shell chooses
// one; nothing outside the platform layer knows SDL or X11.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Surface;

// What the user asks of a running animation at the keyboard of its window. Full screen and
// the list of keys are the window's own business and never reach the program.
enum class UserCommand : uint8_t {
    pauseOrResume,   // Space
    stepOnce,        // Right or '.': one tick, while paused
    faster,          // '+': twice the speed
    slower,          // '-': half the speed
    restart,         // R: the macro again from a fresh state
    savePicture,     // S: a PNG of the desktop
    toggleRecording, // G: start or stop a recording in the --record-format
};

// Text a window shows over the desktop at its bottom edge, never drawn on the desktop itself
// (so never in a PNG or a recording). One character cell per byte, so that a caret line can
// point at a column of the line above it.
struct Overlay {
    std::vector<std::string> lines; // from the top down; none: nothing shown

    bool operator==(const Overlay&) const = default;
};

// What shows the desktop, and what the user does to the program.
class Frontend {
  public:
    virtual ~Frontend() = default;
    // After every tick and after a repaint. `changed` covers what changed on the desktop since
    // the last present, which is all a frontend need show again; the first present shows it all.
    virtual void present(const Surface& desktop, const Rect& changed) = 0;
    virtual bool closeRequested() = 0; // the user closed the program's icon
    // Sleeps until then, answering the window's events; returns early when a command, a close
    // request or a close signal (closeWanted) has come, a signal within a second.
    virtual void waitUntilDue(int64_t dueMicroseconds) = 0;
    virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
    virtual void shutDown(const Surface& desktop) = 0; // the desktop after the final repaint

    // The commands given since the last call, oldest first; events are read by closeRequested
    // and waitUntilDue.
    virtual std::vector<UserCommand> takeCommands() { return {}; }
    // A window's title; frontends without one ignore it.
    virtual void setTitle(const std::string& /*title*/) {}
    // Shown from the next present on, until replaced; frontends that show no window ignore it.
    virtual void setOverlay(const Overlay& /*overlay*/) {}
};

// Shows nothing; the message box is a line on standard error.
std::unique_ptr<Frontend> makeHeadlessFrontend();

struct DisplayRequest {
    int width = 640; // the desktop's size unless full screen
    int height = 480;
    // The desktop as large as the display, or as the window drawn into.
    bool fullscreen = false;
    // Whether a close signal has come (CloseRequest.h), which a frontend's wait answers. Passed
    // in because a frontend in a module has no sight of the program's own flag.
    bool (*closeSignalled)() = nullptr;
};

struct OpenedFrontend {
    std::unique_ptr<Frontend> frontend; // empty when the display could not be opened
    int width = 0;                      // the desktop's size to create
    int height = 0;
    std::string failure; // why nothing could be opened
    // What failed: the display itself (none named, or it cannot be opened), or the program's
    // own module of this frontend (missing, or it cannot be loaded); neither: the frontend.
    bool displayMissing = false;
    bool moduleMissing = false;
};

// Why there is no display named to show a window on (X11: $DISPLAY; or Wayland); empty when
// there is one, which the window's frontend then tries to open.
std::string missingDisplay();
// Why there is no X11 display to draw on, which Wayland's own clients cannot do either; empty
// when there is one.
std::string missingX11Display();

// These four are loaded from the program's modules (see ModuleEntries.h) when first opened.
OpenedFrontend makeSdlFrontend(const DisplayRequest& request);
// A borderless window of the desktop type below all others, on every workspace: where
// compositing window managers show the desktop, instead of the root window's picture.
OpenedFrontend makeDesktopWindowFrontend(const DisplayRequest& request);
OpenedFrontend makeRootFrontend(const DisplayRequest& request);
// Draws into an existing X11 window of another program, such as $XSCREENSAVER_WINDOW.
OpenedFrontend makeForeignWindowFrontend(const DisplayRequest& request, unsigned long window);

// The message box of a frontend that cannot show one: a line on standard error.
void writeMessageBoxLine(const std::string& text, const std::string& caption);

int64_t monotonicMicroseconds();
// Sleeps until the monotonic clock reaches `dueMicroseconds`.
void sleepUntil(int64_t dueMicroseconds);

// The largest side of a desktop; a larger display gives a desktop of this side.
constexpr int largestDesktopSide = 16384;
