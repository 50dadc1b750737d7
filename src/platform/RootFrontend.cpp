#include "platform/RootFrontend.h"

#include "platform/Surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int bytesPerPixel = 4;

// The rectangle holding every pixel in which `after` differs from `before`, both `width`
// pixels a row.
Rect differingArea(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                   int width) {
    Rect area;
    const auto rowLength = static_cast<std::size_t>(width);
    const std::size_t rowCount = rowLength == 0 ? 0 : after.size() / rowLength;
    for (std::size_t y = 0; y < rowCount; ++y) {
        const uint32_t* oldRow = before.data() + y * rowLength;
        const uint32_t* newRow = after.data() + y * rowLength;
        if (std::memcmp(oldRow, newRow, rowLength * sizeof(uint32_t)) == 0) {
            continue;
        }
        std::size_t left = 0;
        while (oldRow[left] == newRow[left]) {
            ++left;
        }
        std::size_t right = rowLength;
        while (oldRow[right - 1] == newRow[right - 1]) {
            --right;
        }
        area = area.united({static_cast<int>(left), static_cast<int>(y), static_cast<int>(right),
                            static_cast<int>(y) + 1});
    }
    return area;
}

void copyArea(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, int width,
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

} // namespace

void RootFrontend::DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

void RootFrontend::ImageReleaser::operator()(_XImage* image) const {
    image->data = nullptr;
    XDestroyImage(image);
}

std::unique_ptr<RootFrontend> RootFrontend::open(const DisplayRequest& request,
                                                 std::string& failure) {
    auto frontend = std::make_unique<RootFrontend>();
    if (!frontend->create(request, failure)) {
        return nullptr;
    }
    frontend->warnIfComposited();
    return frontend;
}

bool RootFrontend::create(const DisplayRequest& request, std::string& failure) {
    const std::string name = displayName();
    if (name.empty()) {
        failure = "no X11 display: DISPLAY is not set";
        return false;
    }
    display.reset(XOpenDisplay(nullptr));
    if (!display) {
        failure = "cannot open the X11 display '" + name + "'";
        return false;
    }
    if (!hasTrueColour24()) {
        failure = "the root window of '" + name + "' is not 24-bit true colour";
        return false;
    }
    const int screen = DefaultScreen(display.get());
    root = RootWindow(display.get(), screen);
    gc = DefaultGC(display.get(), screen);
    width = request.width;
    height = request.height;
    if (request.fullscreen) {
        width = std::clamp(DisplayWidth(display.get(), screen), 1, largestDesktopSide);
        height = std::clamp(DisplayHeight(display.get(), screen), 1, largestDesktopSide);
    }
    shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    image.reset(XCreateImage(display.get(), DefaultVisual(display.get(), screen), 24, ZPixmap, 0,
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

// The desktop's pixels are 0x00RRGGBB, which such a visual takes as they are.
bool RootFrontend::hasTrueColour24() const {
    const int screen = DefaultScreen(display.get());
    const Visual* visual = DefaultVisual(display.get(), screen);
    return DefaultDepth(display.get(), screen) == 24 && visual->c_class == TrueColor &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF;
}

// A compositing manager paints the screen from the windows' own pictures and hides the root
// window's.
void RootFrontend::warnIfComposited() const {
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display.get()));
    const Atom atom = XInternAtom(display.get(), selection.c_str(), False);
    if (XGetSelectionOwner(display.get(), atom) != None) {
        std::fprintf(stderr, "zelmora: a compositing manager owns the screen and may hide what is "
                             "drawn on the root window; try --display window\n");
    }
}

RootFrontend::~RootFrontend() {
    if (drawn) {
        wipe();
    }
}

void RootFrontend::present(const Surface& desktop) {
    if (!display || desktop.width() != width || desktop.height() != height) {
        return;
    }
    Rect area = Rect::ofSize(width, height);
    if (shownOnce) {
        area = differingArea(shown, desktop.rows(), width);
    }
    shownOnce = true;
    if (area.empty()) {
        return;
    }
    copyArea(desktop.rows(), shown, width, area);
    putArea(area.left, area.top, area.right, area.bottom);
}

void RootFrontend::putArea(int left, int top, int right, int bottom) {
    XPutImage(display.get(), root, gc, image.get(), left, top, left, top,
              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
    XFlush(display.get());
    drawn = true;
}

// The root window's own background comes back over the desktop's rectangle.
void RootFrontend::wipe() {
    XClearArea(display.get(), root, 0, 0, static_cast<unsigned>(width),
               static_cast<unsigned>(height), False);
    XSync(display.get(), False);
    drawn = false;
}

void RootFrontend::waitUntilDue(int64_t dueMicroseconds) {
    sleepUntil(dueMicroseconds);
}

void RootFrontend::showMessageBox(const std::string& text, const std::string& caption) {
    writeMessageBoxLine(text, caption);
}

void RootFrontend::shutDown(const Surface&) {
    if (display) {
        wipe();
    }
}
