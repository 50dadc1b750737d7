/*
 * Stands in for the Windows USER calls the program uses, over one desktop Surface kept in this
 * file and one WindowRecord marked as the desktop. The calls that measure or draw act only on the
 * desktop, and only once createDesktop has made its surface. Timers are only recorded on their
 * window. Showing or minimising a window posts WM_SIZE, and message boxes go to the frontend.
 */
#include "platform/User.h"

#include "platform/ObjectWindows.h"
#include "platform/Surface.h"
#include "platform/WindowRecord.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<Surface> desktop;
WindowRecord desktopWindow = [] {
    WindowRecord record;
    record.isDesktop = true;
    return record;
}();

// RECT holds 16-bit fields, so a size beyond 32767 is clamped instead of wrapping.
int16_t clampToShort(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

void createDesktop(int width, int height) {
    desktop = std::make_unique<Surface>(width, height);
}

// Dereferences without a check, so createDesktop must have run first.
Surface& desktopSurface() {
    return *desktop;
}

HWND GetDesktopWindow() {
    return &desktopWindow;
}

bool BringWindowToTop(HWND) {
    return true;
}

// The rectangle is cleared first, so any window other than the desktop, or a desktop not yet
// created, reads as empty.
void GetClientRect(HWND window, RECT* rect) {
    *rect = RECT{};
    if (window != nullptr && window->isDesktop && desktop) {
        rect->right = clampToShort(desktop->width());
        rect->bottom = clampToShort(desktop->height());
    }
}

// Only an erasing invalidate of the desktop has an effect: the background repaints and is
// presented at once, and the given rectangle is ignored.
void InvalidateRect(HWND window, const RECT*, bool erase) {
    if (window != nullptr && window->isDesktop && erase && desktop) {
        desktop->repaint();
        frontend().present(*desktop);
    }
}

// Without a window or with a zero interval, no timer is set and 0 is returned; setting an id again
// replaces its interval.
uint16_t SetTimer(HWND window, uint16_t id, uint16_t elapseMs, void*) {
    if (window == nullptr || elapseMs == 0) {
        return 0;
    }
    window->timers[id] = elapseMs;
    return id;
}

bool KillTimer(HWND window, uint16_t id) {
    return window != nullptr && window->timers.erase(id) > 0;
}

// WM_SIZE, with 1 for minimised and 0 otherwise, is posted the first time a window is shown and
// whenever its minimised state flips. Commands other than the three minimising ones restore the
// window. Returns whether the window was not minimised before.
bool ShowWindow(HWND window, int command) {
    if (window == nullptr || window->isDesktop) {
        return false;
    }
    const bool wasMinimised = window->minimised;
    const bool minimise = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
                          command == 7 /* SW_SHOWMINNOACTIVE */;
    window->minimised = minimise;
    if (minimise != wasMinimised || !window->shown) {
        window->shown = true;
        postMessage(window, TMessage{WM_SIZE, static_cast<uint16_t>(minimise ? 1 : 0), 0});
    }
    return !wasMinimised;
}

int MessageBox(HWND, const char* text, const char* caption, uint16_t) {
    frontend().showMessageBox(text, caption);
    return 1; // IDOK
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    return name;
}

HICON LoadIcon(HINSTANCE, int) {
    return "icon";
}
