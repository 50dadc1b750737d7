// zelmora-root.so: drawing onto the X11 root window or another program's window, with Xlib.
#include "platform/ModuleEntries.h"
#include "platform/RootFrontend.h"

ZELMORA_MODULE_ENTRY void zelmora_open_x11_window(const DisplayRequest& request,
                                                  unsigned long window, OpenedFrontend& opened) {
    std::string failure;
    auto frontend = RootFrontend::open(request, window, failure);
    handOver(std::move(frontend), std::move(failure), opened);
}
