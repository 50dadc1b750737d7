#include "platform/RootFrontend.h"

#include "platform/Surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <span>

namespace {

constexpr int bytesPerPixel = 4;

void copyArea(std::span<const uint32_t> from, std::vector<uint32_t>& to, int width,
              const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const auto rowStart = static_cast<std::ptrdiff_t>(y) * width;
        std::copy(from.begin() + rowStart + area.left, from.begin() + rowStart + area.right,
                  to.begin() + rowStart + area.left);
    }
}

std::string displayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

std::string hexadecimal(unsigned long number) {
    char text[2 + 2 * sizeof number + 1];
    std::snprintf(text, sizeof text, "0x%lx", number);
    return text;
}

// The desktop's pixels are 0x00RRGGBB, which such a visual takes as they are.
bool isTrueColour24(const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    return attributes.depth == 24 && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

} // namespace

void RootFrontend::DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

void RootFrontend::ImageReleaser::operator()(_XImage* image) const {
    image->data = nullptr;
    XDestroyImage(image);
}

std::unique_ptr<RootFrontend> RootFrontend::open(const DisplayRequest& request,
                                                 unsigned long window, std::string& failure) {
    auto frontend = std::make_unique<RootFrontend>();
    if (!frontend->create(request, window, failure)) {
        return nullptr;
    }
    frontend->warnIfComposited();
    return frontend;
}

bool RootFrontend::create(const DisplayRequest& request, unsigned long window,
                          std::string& failure) {
    signalCheck = request.closeSignalled;
    failure = missingX11Display();
    if (!failure.empty()) {
        return false;
    }
    const std::string name = displayName();
    display.reset(XOpenDisplay(nullptr));
    if (!display) {
        failure = "cannot open the X11 display '" + name + "'";
        return false;
    }
    onRoot = window == 0;
    target = onRoot ? DefaultRootWindow(display.get()) : window;
    const std::string what = onRoot ? "the root window" : "window " + hexadecimal(window);
    // A wrong id fails with BadWindow, which the guard lets pass.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), target, &attributes) == 0) {
        failure = hexadecimal(window) + " is not a window on '" + name + "'";
        return false;
    }
    if (!isTrueColour24(attributes)) {
        failure = what + " of '" + name + "' is not 24-bit true colour";
        return false;
    }
    gc = XDefaultGCOfScreen(attributes.screen);
    width = request.width;
    height = request.height;
    if (request.fullscreen) {
        width = std::clamp(attributes.width, 1, largestDesktopSide);
        height = std::clamp(attributes.height, 1, largestDesktopSide);
    }
    // Whatever uncovers or clears a part of the window has it drawn again; a destroyed window
    // ends the run.
    XSelectInput(display.get(), target, ExposureMask | (onRoot ? 0 : StructureNotifyMask));
    shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    image.reset(XCreateImage(display.get(), attributes.visual, 24, ZPixmap, 0,
                             reinterpret_cast<char*>(shown.data()), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, width * bytesPerPixel));
    if (!image) {
        failure = "cannot make an image of the desktop for '" + name + "'";
        return false;
    }
    // The pixels are words in this machine's order; Xlib reorders them for the server.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return true;
}

// A compositing manager paints the screen from the windows' own pictures and hides the root
// window's; a window of the desktop type is among those pictures.
void RootFrontend::warnIfComposited() const {
    if (!onRoot) {
        return;
    }
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display.get()));
    const Atom atom = XInternAtom(display.get(), selection.c_str(), False);
    if (XGetSelectionOwner(display.get(), atom) != None) {
        std::fprintf(stderr, "zelmora: a compositing manager owns the screen and may hide what is "
                             "drawn on the root window; try --display desktop\n");
    }
}

RootFrontend::~RootFrontend() {
    if (drawn) {
        wipe();
    }
}

// Only what changed is copied and sent; a tick that changed nothing sends nothing.
void RootFrontend::present(const Surface& desktop, const Rect& changed) {
    if (!display || gone || desktop.width() != width || desktop.height() != height) {
        return;
    }
    const Rect whole = Rect::ofSize(width, height);
    const Rect area = shownOnce ? changed.intersected(whole) : whole;
    shownOnce = true;
    if (area.empty()) {
        return;
    }
    copyArea(desktop.rows(), shown, width, area);
    putArea(area);
}

// A window larger than the desktop shows its own background around it; a smaller one shows a
// part of it: the server clips.
void RootFrontend::putArea(const Rect& area) {
    XPutImage(display.get(), target, gc, image.get(), area.left, area.top, area.left, area.top,
              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
    XFlush(display.get());
    drawn = true;
}

// XPending reads the connection each time, a system call or two even when the server has sent
// nothing; events are read only when something has come.
bool RootFrontend::eventsCame() const {
    if (XEventsQueued(display.get(), QueuedAlready) > 0) {
        return true;
    }
    pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
    return ::poll(&connection, 1, 0) > 0;
}

void RootFrontend::readEvents() {
    while (eventsCame() && XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == target) {
            gone = true;
        } else if (event.type == Expose && shownOnce && !gone) {
            const Rect exposed{event.xexpose.x, event.xexpose.y,
                               event.xexpose.x + event.xexpose.width,
                               event.xexpose.y + event.xexpose.height};
            const Rect area = exposed.intersected(Rect::ofSize(width, height));
            if (!area.empty()) {
                putArea(area);
            }
        }
    }
    gone = gone || XErrorGuard::saidGone(target);
}

bool RootFrontend::closeRequested() {
    if (display) {
        readEvents();
    }
    return gone;
}

// The window's own background comes back over the desktop's rectangle.
void RootFrontend::wipe() {
    if (!gone) {
        XClearArea(display.get(), target, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height), False);
    }
    XSync(display.get(), False);
    drawn = false;
}

// Events are answered while waiting: an uncovered part is drawn again at once.
void RootFrontend::waitUntilDue(int64_t dueMicroseconds) {
    if (!display) {
        sleepUntil(dueMicroseconds);
        return;
    }
    pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
    for (;;) {
        readEvents();
        const int64_t wait = dueMicroseconds - monotonicMicroseconds();
        if (gone || closeSignalled() || wait <= 0) {
            return;
        }
        const int waitMilliseconds = static_cast<int>(std::min<int64_t>((wait + 999) / 1000, 1000));
        ::poll(&connection, 1, waitMilliseconds);
    }
}

void RootFrontend::showMessageBox(const std::string& text, const std::string& caption) {
    writeMessageBoxLine(text, caption);
}

void RootFrontend::shutDown(const Surface&) {
    if (display) {
        wipe();
    }
}
