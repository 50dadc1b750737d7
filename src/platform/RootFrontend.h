// The root frontend: the desktop is drawn onto the X11 root window, the real desktop, and wiped
// from it at shut-down by the root window's own background.
#pragma once

#include "platform/Frontends.h"

#include <cstdint>
#include <memory>
#include <vector>

struct _XDisplay;
struct _XGC;
struct _XImage;

class RootFrontend : public Frontend {
  public:
    // Opens the display named by $DISPLAY, or says in `failure` why it cannot.
    static std::unique_ptr<RootFrontend> open(const DisplayRequest& request, std::string& failure);
    RootFrontend() = default; // shows nothing until opened
    RootFrontend(const RootFrontend&) = delete;
    RootFrontend& operator=(const RootFrontend&) = delete;
    ~RootFrontend() override; // also wipes the drawings when the program ends without shutDown

    int desktopWidth() const { return width; }
    int desktopHeight() const { return height; }

    void present(const Surface& desktop) override;
    bool closeRequested() override { return false; } // only a signal closes it
    void waitUntilDue(int64_t dueMicroseconds) override;
    void showMessageBox(const std::string& text, const std::string& caption) override;
    void shutDown(const Surface& desktop) override;

  private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };
    struct ImageReleaser { // the pixels belong to `shown`, not to the image
        void operator()(_XImage* image) const;
    };

    bool create(const DisplayRequest& request, std::string& failure);
    bool hasTrueColour24() const;
    void warnIfComposited() const;
    void putArea(int left, int top, int right, int bottom);
    void wipe();

    std::unique_ptr<_XDisplay, DisplayCloser> display;
    unsigned long root = 0; // the root window's id
    _XGC* gc = nullptr;     // the screen's default context, owned by the display
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown;                   // the desktop as the root window shows it
    std::unique_ptr<_XImage, ImageReleaser> image; // over the pixels of `shown`
    bool shownOnce = false;
    bool drawn = false; // something was put on the root window and is not wiped yet
};
