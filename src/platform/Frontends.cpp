#include "platform/Frontends.h"

#include "platform/RootFrontend.h"
#include "platform/SdlFrontend.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool x11DisplayOpens() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

} // namespace

std::string missingDisplay() {
    if (environmentHas("DISPLAY") && !x11DisplayOpens()) {
        return std::string("cannot open the X11 display '") + std::getenv("DISPLAY") + "'";
    }
    if (environmentHas("DISPLAY") || environmentHas("WAYLAND_DISPLAY")) {
        return {};
    }
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string missingX11Display() {
    if (environmentHas("DISPLAY")) {
        return {};
    }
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
    void waitUntilDue(int64_t dueMicroseconds) override { sleepUntil(dueMicroseconds); }
    void showMessageBox(const std::string& text, const std::string& caption) override {
        writeMessageBoxLine(text, caption);
    }
    void shutDown(const Surface&) override {}
};

template <typename FrontendType>
OpenedFrontend opened(std::unique_ptr<FrontendType> frontend, std::string failure) {
    OpenedFrontend result;
    if (frontend) {
        result.width = frontend->desktopWidth();
        result.height = frontend->desktopHeight();
        result.frontend = std::move(frontend);
    }
    result.failure = std::move(failure);
    return result;
}

} // namespace

std::unique_ptr<Frontend> makeHeadlessFrontend() {
    return std::make_unique<HeadlessFrontend>();
}

OpenedFrontend makeSdlFrontend(const DisplayRequest& request) {
    std::string failure = missingDisplay();
    if (!failure.empty()) {
        return opened(std::unique_ptr<SdlFrontend>(), std::move(failure));
    }
    auto frontend = SdlFrontend::open(request, SdlFrontend::Kind::window, failure);
    return opened(std::move(frontend), std::move(failure));
}

OpenedFrontend makeDesktopWindowFrontend(const DisplayRequest& request) {
    std::string failure = missingX11Display();
    if (failure.empty()) {
        failure = missingDisplay(); // one that cannot be opened
    }
    if (!failure.empty()) {
        return opened(std::unique_ptr<SdlFrontend>(), std::move(failure));
    }
    auto frontend = SdlFrontend::open(request, SdlFrontend::Kind::desktop, failure);
    return opened(std::move(frontend), std::move(failure));
}

OpenedFrontend makeRootFrontend(const DisplayRequest& request) {
    return makeForeignWindowFrontend(request, 0);
}

OpenedFrontend makeForeignWindowFrontend(const DisplayRequest& request, unsigned long window) {
    std::string failure;
    auto frontend = RootFrontend::open(request, window, failure);
    return opened(std::move(frontend), std::move(failure));
}

void writeMessageBoxLine(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

int64_t monotonicMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepUntil(int64_t dueMicroseconds) {
    const int64_t wait = dueMicroseconds - monotonicMicroseconds();
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
}
