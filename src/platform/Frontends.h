// The frontends that show the desktop on a display: a window of its own (SDL2) or the X11 root
// window. The shell chooses one; nothing outside the platform layer knows SDL or X11.
#pragma once

#include "platform/ObjectWindows.h"

#include <memory>
#include <string>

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

// Sleeps until the monotonic clock reaches `dueMicroseconds`.
void sleepUntil(int64_t dueMicroseconds);

// The largest side of a desktop; a larger display gives a desktop of this side.
constexpr int largestDesktopSide = 16384;
