// The frontends that show a display come from the program's modules, so that a run that shows
// nothing never loads SDL2 nor Xlib.
#include "platform/Frontends.h"
#include "platform/Module.h"
#include "platform/ModuleEntries.h"

#include <utility>

namespace {

// A result without a frontend. `displayMissing` is true only when the check for a display failed
// before any module was loaded.
OpenedFrontend failed(std::string failure, bool displayMissing) {
    OpenedFrontend opened;
    opened.failure = std::move(failure);
    opened.displayMissing = displayMissing;
    return opened;
}

// `open` calls the module's function `entry` of the type Entry.
template <typename Entry, typename Call>
OpenedFrontend openInModule(const char* fileName, const std::string& user, const char* entry,
                            Call open) {
    std::string failure;
    std::optional<Module> module = Module::load(user, fileName, entry, failure);
    if (!module) {
        // The module could not be loaded or lacks the entry function, so this is reported as
        // `moduleMissing` rather than `displayMissing`. Every caller has already passed its
        // display check by this point.
        OpenedFrontend opened = failed(std::move(failure), false);
        opened.moduleMissing = true;
        return opened;
    }
    OpenedFrontend opened;
    // The entry's address is cast to Entry and handed to `open`, which fills `opened`. The
    // frontend it makes may outlive `module`, because the library is loaded with RTLD_NODELETE and
    // stays mapped.
    open(*module->entry<Entry>(), opened);
    return opened;
}

OpenedFrontend openWindow(const char* entry, const std::string& what,
                          const DisplayRequest& request) {
    return openInModule<OpenWindow>(
        windowModule, what, entry,
        [&](OpenWindow& open, OpenedFrontend& opened) { open(request, opened); });
}

} // namespace

OpenedFrontend makeSdlFrontend(const DisplayRequest& request) {
    // An empty string means a display is available. Otherwise its text becomes the failure, and
    // the window module is never loaded.
    std::string failure = missingDisplay();
    if (!failure.empty()) {
        return failed(std::move(failure), true);
    }
    return openWindow(openWindowEntry, "the window", request);
}

OpenedFrontend makeDesktopWindowFrontend(const DisplayRequest& request) {
    // The desktop window needs an X11 display in particular, not just any display.
    std::string failure = missingX11Display();
    if (!failure.empty()) {
        return failed(std::move(failure), true);
    }
    return openWindow(openDesktopWindowEntry, "the desktop window", request);
}

OpenedFrontend makeRootFrontend(const DisplayRequest& request) {
    // Window 0 stands for the root window in the X11 module's entry.
    return makeForeignWindowFrontend(request, 0);
}

OpenedFrontend makeForeignWindowFrontend(const DisplayRequest& request, unsigned long window) {
    std::string failure = missingX11Display();
    if (!failure.empty()) {
        return failed(std::move(failure), true);
    }
    // `what` only words the failure, as in "drawing on the root window needs zelmora-root.so:
    // ...".
    const std::string what = window == 0 ? "the root window" : "another program's window";
    return openInModule<OpenX11Window>(
        rootModule, "drawing on " + what, openX11WindowEntry,
        [&](OpenX11Window& open, OpenedFrontend& opened) { open(request, window, opened); });
}
