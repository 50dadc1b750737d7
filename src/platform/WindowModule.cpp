// zelmora-window.so: the program's own window, with SDL2 and the libraries it brings.
#include "platform/ModuleEntries.h"
#include "platform/SdlFrontend.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace {

// Why the X11 display named cannot be used; empty when it opens, or when none is named (SDL
// may still show the window on Wayland).
std::string unopenableDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        return {};
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::string("cannot open the X11 display '") + name + "'";
    }
    XCloseDisplay(display);
    return {};
}

void open(const DisplayRequest& request, SdlFrontend::Kind kind, OpenedFrontend& opened) {
    std::string failure = unopenableDisplay();
    if (!failure.empty()) {
        opened.displayMissing = true;
        handOver(std::unique_ptr<SdlFrontend>(), std::move(failure), opened);
        return;
    }
    auto frontend = SdlFrontend::open(request, kind, failure);
    handOver(std::move(frontend), std::move(failure), opened);
}

} // namespace

ZELMORA_MODULE_ENTRY void zelmora_open_window(const DisplayRequest& request,
                                              OpenedFrontend& opened) {
    open(request, SdlFrontend::Kind::window, opened);
}

ZELMORA_MODULE_ENTRY void zelmora_open_desktop_window(const DisplayRequest& request,
                                                      OpenedFrontend& opened) {
    open(request, SdlFrontend::Kind::desktop, opened);
}
