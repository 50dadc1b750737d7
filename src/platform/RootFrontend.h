// The root frontend: the desktop is drawn onto an X11 window that is not the program's, the
// root window (the real desktop) or another program's window (a screensaver's, an animated
// wallpaper host's), and wiped from it at shut-down by that window's own background. Such a
// window is never destroyed, resized or otherwise changed; when its owner destroys it, the run
// ends as closing the program's icon does.
#pragma once

#include "platform/Frontends.h"
#include "platform/Rect.h"
#include "platform/XErrorGuard.h"

#include <cstdint>
#include <memory>
#include <vector>

struct _XDisplay;
struct _XGC;
struct _XImage;

class RootFrontend : public Frontend {
  public:
    // Opens the display named by $DISPLAY and draws onto `window`, or onto the root window when
    // it is 0; or says in `failure` why it cannot.
    static std::unique_ptr<RootFrontend> open(const DisplayRequest& request, unsigned long window,
                                              std::string& failure);
    RootFrontend() = default; // shows nothing until opened
    RootFrontend(const RootFrontend&) = delete;
    RootFrontend& operator=(const RootFrontend&) = delete;
    ~RootFrontend() override; // also wipes the drawings when the program ends without shutDown

    int desktopWidth() const { return width; }
    int desktopHeight() const { return height; }

    void present(const Surface& desktop, const Rect& changed) override;
    bool closeRequested() override; // a signal, or the window's owner destroyed it
    void waitUntilDue(int64_t dueMicroseconds) override;
    void showMessageBox(const std::string& text, const std::string& caption) override;
    void shutDown(const Surface& desktop) override;

  private:
    bool closeSignalled() const { return signalCheck != nullptr && signalCheck(); }
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };
    struct ImageReleaser { // the pixels belong to `shown`, not to the image
        void operator()(_XImage* image) const;
    };

    bool create(const DisplayRequest& request, unsigned long window, std::string& failure);
    void warnIfComposited() const;
    bool eventsCame() const;
    void readEvents();
    void putArea(const Rect& area);
    void wipe();

    XErrorGuard xErrors; // the window can go whenever its owner likes
    std::unique_ptr<_XDisplay, DisplayCloser> display;
    unsigned long target = 0; // the id of the window drawn onto
    bool onRoot = true;
    _XGC* gc = nullptr; // the screen's default context, owned by the display
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown;                   // the desktop as the window shows it
    std::unique_ptr<_XImage, ImageReleaser> image; // over the pixels of `shown`
    bool shownOnce = false;
    bool (*signalCheck)() = nullptr;
    bool drawn = false; // something was put on the window and is not wiped yet
    bool gone = false;  // its owner destroyed the window
};
