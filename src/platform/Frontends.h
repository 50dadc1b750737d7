// The frontends that show the desktop: none at all, a window of its own (SDL2) or the X11 root
// window. The shell chooses one; nothing outside the platform layer knows SDL or X11.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Surface;

// What shows the desktop, and what the user does to the program.
class Frontend {
  public:
    virtual ~Frontend() = default;
    virtual void present(const Surface& desktop) = 0;       // after every tick and after a repaint
    virtual bool closeRequested() = 0;                      // the user closed the program's icon
    virtual void waitUntilDue(int64_t dueMicroseconds) = 0; // real time only; may return early
    virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
    virtual void shutDown(const Surface& desktop) = 0; // the desktop after the final repaint
};

// Shows nothing; the message box is a line on standard error.
std::unique_ptr<Frontend> makeHeadlessFrontend();

struct DisplayRequest {
    int width = 640; // the desktop's size unless full screen
    int height = 480;
    bool fullscreen = false; // the desktop as large as the display
};

struct OpenedFrontend {
    std::unique_ptr<Frontend> frontend; // empty when the display could not be opened
    int width = 0;                      // the desktop's size to create
    int height = 0;
    std::string failure; // why nothing could be opened
};

// Whether a display is there to show a window on: X11 ($DISPLAY, which must open) or Wayland.
bool displayAvailable();

OpenedFrontend makeSdlFrontend(const DisplayRequest& request);
OpenedFrontend makeRootFrontend(const DisplayRequest& request);

// The message box of a frontend that cannot show one: a line on standard error.
void writeMessageBoxLine(const std::string& text, const std::string& caption);

int64_t monotonicMicroseconds();
// Sleeps until the monotonic clock reaches `dueMicroseconds`.
void sleepUntil(int64_t dueMicroseconds);

// The largest side of a desktop; a larger display gives a desktop of this side.
constexpr int largestDesktopSide = 16384;
