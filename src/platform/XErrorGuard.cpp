#include "platform/XErrorGuard.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Xlib's error handler belongs to the process, and so does what goes with it. Nothing here
// needs destroying: guards in objects that outlive main may still use it at exit.
struct Guarding {
    int guards = 0;                 // the first installs the handler, the last removes it
    XErrorHandler before = nullptr; // gets every error that is not about a gone window
    // The windows that the latest BadWindow and BadDrawable errors named. A window that is
    // still used is named again by the next request, so a few suffice.
    std::array<unsigned long, 8> goneWindows{};
    std::size_t nextGone = 0;
};

constinit Guarding guarding;

int passOnAllButGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        guarding.goneWindows[guarding.nextGone] = error->resourceid;
        guarding.nextGone = (guarding.nextGone + 1) % guarding.goneWindows.size();
        return 0;
    }
    return guarding.before(display, error);
}

} // namespace

XErrorGuard::XErrorGuard() {
    if (guarding.guards++ == 0) {
        guarding.before = XSetErrorHandler(passOnAllButGoneWindows);
    }
}

XErrorGuard::~XErrorGuard() {
    if (--guarding.guards == 0) {
        XSetErrorHandler(guarding.before);
        guarding.goneWindows.fill(0);
    }
}

bool XErrorGuard::saidGone(unsigned long window) {
    return window != 0 &&
           std::ranges::find(guarding.goneWindows, window) != guarding.goneWindows.end();
}
