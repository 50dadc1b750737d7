// X errors about windows that are gone end nothing while a guard lives. A window can go at any
// moment: the program's own while an event to it is still on its way (SDL wakes its waiting
// loop by sending an event to the window through a second connection, which the server may
// handle after the window was destroyed through the first), another client's whenever that
// client likes. A request that names such a window fails harmlessly, so BadWindow and
// BadDrawable are only remembered; every other error goes on to the handler installed before,
// which reports it and ends the program as Xlib does.
#pragma once

class XErrorGuard {
  public:
    // Make it before SDL starts its video and let it go after SDL has quit: SDL passes errors
    // on to the handler it found and puts that one back before it closes its connections, where
    // a late error can still turn up.
    XErrorGuard();
    XErrorGuard(const XErrorGuard&) = delete;
    XErrorGuard& operator=(const XErrorGuard&) = delete;
    ~XErrorGuard();

    // Whether one of the latest errors said that this window is gone. Only the last few are
    // kept: a window that is still drawn on comes up again with every request that fails.
    static bool saidGone(unsigned long window);
};
