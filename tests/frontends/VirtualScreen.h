// A private X server (Xvfb) for the tests of the display frontends, and what the tests do on
// it: find a window, read pixels, draw, send a window's close request or keys.
#pragma once

#include "platform/Rect.h"
#include "platform/XErrorGuard.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts Xvfb on a display number of its own choosing; stops it at the end.
class VirtualScreen {
  public:
    static bool installed();

    VirtualScreen(int width, int height);
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();

    bool running() const { return !displayName.empty(); }
    const std::string& name() const { return displayName; } // such as ":3"

  private:
    pid_t server = -1;
    std::string displayName;
};

// A window manager (openbox) on a virtual screen while it lives, for what only a window manager
// does, such as making a window full screen and back.
class WindowManager {
  public:
    static bool installed();

    explicit WindowManager(const std::string& displayName);
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    // Whether it has started up. A window mapped before then may never be shown: openbox can
    // miss its request while it starts, although it already owns the screen.
    bool ready() const;

  private:
    TempFolder folder; // for the file its startup command makes
    pid_t process = -1;
};

struct _XDisplay;
using WindowId = unsigned long; // an X11 window; the tests keep Xlib's macros out of their way

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, row by row
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A client connection of the tests' own.
class ScreenProbe {
  public:
    explicit ScreenProbe(const std::string& displayName);
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;
    ~ScreenProbe();

    bool connected() const { return display != nullptr; }

    // A window with this title, or a title that begins with it and " - ", top-level or inside a
    // window manager's frame.
    std::optional<WindowId> findWindow(const std::string& title) const;
    // A window's title; empty when it has none or is gone.
    std::string nameOf(WindowId window) const;
    // Where a window's inside is on the screen; empty when it is gone.
    Rect placeOf(WindowId window) const;
    // What the screen shows: of the root window, or of a window's inside.
    Picture grab(int x, int y, int width, int height) const;
    Picture grabWindow(WindowId window) const;
    void fill(int x, int y, int width, int height, uint32_t rgb) const; // on the root window
    void clearRoot() const; // the root window's own background all over

    // What a window manager sends when the user closes the window.
    void requestClose(WindowId window) const;
    // What a tool such as xdotool's windowclose does: destroys another client's window.
    void destroyWindow(WindowId window) const;
    // Gives the window the keyboard and presses the keys in order, then releases them. Keys
    // are named as X11 names them: "Escape", "Control_L", "c".
    void pressKeys(WindowId window, const std::vector<std::string>& keys) const;

    // A top-level window of the probe's own, mapped, its background `rgb`, as a screensaver or
    // a wallpaper host makes one for another program to draw into; it goes with the probe.
    WindowId createWindow(const Rect& place, uint32_t rgb) const;
    void resizeWindow(WindowId window, int width, int height) const;
    // The names of the atoms of a window's property of type ATOM; empty when it has none.
    std::vector<std::string> atomsOf(WindowId window, const std::string& property) const;
    // A window's property of type CARDINAL; nullopt when it has none.
    std::optional<unsigned long> cardinalOf(WindowId window, const std::string& property) const;

    // Makes the tests look like a compositing manager of screen 0 while the probe lives.
    void claimCompositing();

  private:
    std::optional<WindowId> findWindowBelow(WindowId parent, const std::string& title) const;
    void sendKey(WindowId window, const std::string& key, bool press, unsigned int state) const;

    // Windows of the program come and go while the probe looks at them; a look at one that
    // has gone finds nothing instead of ending the tests.
    XErrorGuard xErrors;
    _XDisplay* display = nullptr;
    // Key events 10 ms apart: a release and a press of the same key at one time would be taken
    // for the keyboard's auto-repeat.
    mutable unsigned long keyTime = 0;
};
