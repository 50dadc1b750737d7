/*
 * Runs the X side of the frontend tests. VirtualScreen forks Xvfb and learns its display number
 * through a pipe. WindowManager forks openbox on that display and shows that it is ready through a
 * file its startup command creates. ScreenProbe is an Xlib connection of the tests' own: it finds
 * windows by walking the window tree, reads pixels through the root window, and draws, creates,
 * resizes or destroys windows or sends them client messages and keys. Each public probe call that
 * changes something ends with XSync, so the server has done the request before the test looks.
 */
#include "frontends/VirtualScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether a folder of $PATH holds an executable file of this name.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset or empty PATH yields no folder at all, so the answer is false.
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

void silenceOutput() {
    // Only ever called in a forked child, so the server's and the window manager's output stays
    // out of the test's output.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
}

// Runs in the forked child. -displayfd makes Xvfb pick a free display number and write it, with a
// newline, to that descriptor. -noreset keeps the server up when its last client disconnects. Exit
// status 127 means the exec itself failed.
[[noreturn]] void execXvfb(int displayFd, int width, int height) {
    silenceOutput();
    const std::string fd = std::to_string(displayFd);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
}

// The display number Xvfb writes once it accepts clients; empty when it ended instead.
std::string readDisplayNumber(int readFd) {
    std::string number;
    char character = 0;
    // One byte at a time up to the newline; end of file, which comes when the child has exited,
    // stops the loop with whatever was read so far, usually nothing.
    while (::read(readFd, &character, 1) == 1 && character != '\n') {
        number += character;
    }
    return number;
}

// Lets unique_ptr free the XImage on every return from grab.
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

} // namespace

bool VirtualScreen::installed() {
    return onPath("Xvfb");
}

VirtualScreen::VirtualScreen(int width, int height) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return;
    }
    server = ::fork();
    // In the child, only the write end is kept, and execXvfb never returns.
    if (server == 0) {
        ::close(ends[0]);
        execXvfb(ends[1], width, height);
    }
    ::close(ends[1]);
    // A failed fork leaves server at -1 and skips the read, as a failed pipe does. Either way
    // running() stays false.
    const std::string number = server > 0 ? readDisplayNumber(ends[0]) : std::string();
    ::close(ends[0]);
    if (!number.empty()) {
        displayName = ":" + number;
    }
}

VirtualScreen::~VirtualScreen() {
    // server is positive only after a successful fork; waitpid reaps the stopped Xvfb so no zombie
    // is left.
    if (server > 0) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    }
}

bool WindowManager::installed() {
    return onPath("openbox");
}

// The environment is made before the fork: the child only replaces itself.
WindowManager::WindowManager(const std::string& displayName) {
    // The given display goes first and any inherited DISPLAY is dropped, so openbox connects to
    // the virtual screen whatever the tests' own environment says.
    std::vector<std::string> variables{"DISPLAY=" + displayName};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // Eight characters: the length of "DISPLAY=".
        if (std::string_view(*variable).substr(0, 8) != "DISPLAY=") {
            variables.emplace_back(*variable);
        }
    }
    // The entries point into the strings of variables, so variables must stay alive and unchanged
    // until the exec.
    std::vector<char*> environment;
    environment.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    // openbox runs this command once it has started; the file it touches is what ready() looks
    // for.
    std::string startup = "touch " + folder.file("ready");
    std::array<char*, 5> arguments{const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"),
                                   const_cast<char*>("--startup"), startup.data(), nullptr};
    process = ::fork();
    // In the child: status 127 when openbox cannot be executed.
    if (process == 0) {
        silenceOutput();
        ::execvpe("openbox", arguments.data(), environment.data());
        ::_exit(127);
    }
}

bool WindowManager::ready() const {
    return std::filesystem::exists(folder.path() / "ready");
}

WindowManager::~WindowManager() {
    if (process > 0) {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

// A failed connection leaves display null; SetUp checks connected() before the fixture uses the
// probe.
ScreenProbe::ScreenProbe(const std::string& displayName)
    : display(XOpenDisplay(displayName.c_str())) {}

ScreenProbe::~ScreenProbe() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

std::optional<WindowId> ScreenProbe::findWindow(const std::string& title) const {
    return findWindowBelow(DefaultRootWindow(display), title);
}

// Searches in two passes per level: every child's title is checked before any child is descended
// into, so a match near the top wins over a deeper one. A title "Demo" matches "Demo" and "Demo -
// a.m3d" but not "Demo2". A parent that has gone, so that XQueryTree fails, yields nullopt.
std::optional<WindowId> ScreenProbe::findWindowBelow(WindowId parent,
                                                     const std::string& title) const {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<WindowId> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const std::string shown = nameOf(children[i]);
        if (shown == title || shown.starts_with(title + " - ")) {
            found = children[i];
        }
    }
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = findWindowBelow(children[i], title);
    }
    // Freed only after both loops, since the second one still reads the children.
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// As the bytes stand, whatever their encoding: XFetchName reads no names in UTF-8, as SDL gives
// its message boxes, and the tests' titles are plain ASCII.
std::string ScreenProbe::nameOf(WindowId window) const {
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) {
        return {};
    }
    // The length comes from nitems rather than from a terminating NUL.
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

Rect ScreenProbe::placeOf(WindowId window) const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return {};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translating the window's own (0, 0) into root coordinates places a window that sits inside a
    // manager's frame where it appears on the screen, not at its offset inside its parent.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // Right and bottom lie one past the last pixel: a 400x300 window at (50, 60) gives {50, 60,
    // 450, 360}.
    return {x, y, x + attributes.width, y + attributes.height};
}

Picture ScreenProbe::grab(int x, int y, int width, int height) const {
    Picture picture;
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap));
    // XGetImage returns null when it fails, and the picture then keeps width 0.
    if (!image) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    // Row by row, so that pixel (2, 1) of a 640-wide grab lands at index 1 * 640 + 2 = 642; the
    // mask keeps only the RGB bytes.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            picture.pixels.push_back(
                static_cast<uint32_t>(XGetPixel(image.get(), column, row) & 0xFFFFFF));
        }
    }
    return picture;
}

// Read through the root window, whose visual holds plain RGB, whatever the window's visual.
Picture ScreenProbe::grabWindow(WindowId window) const {
    const Rect place = placeOf(window);
    // A window that has gone gives an empty picture.
    if (place.empty()) {
        return {};
    }
    return grab(place.left, place.top, place.width(), place.height());
}

void ScreenProbe::fill(int x, int y, int width, int height, uint32_t rgb) const {
    const GC gc = DefaultGC(display, DefaultScreen(display));
    // The default GC is shared, so the colour is set again on every call.
    XSetForeground(display, gc, rgb);
    XFillRectangle(display, DefaultRootWindow(display), gc, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XSync(display, False);
}

void ScreenProbe::clearRoot() const {
    // Paints the root window's own background over everything drawn on it.
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);
}

void ScreenProbe::requestClose(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // A WM_PROTOCOLS message whose first item names WM_DELETE_WINDOW is the ICCCM form of a close
    // request; format 32 makes data.l the items read.
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, that is, the
    // program.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void ScreenProbe::destroyWindow(WindowId window) const {
    XDestroyWindow(display, window);
    XSync(display, False);
}

void ScreenProbe::pressKeys(WindowId window, const std::vector<std::string>& keys) const {
    // The focus change is synced before the first key event is sent.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // Presses go in order and releases in reverse, with ControlMask in the state of every event
    // between Control_L's press and its release. {"Control_L", "c"} gives: press Control_L (0),
    // press c (Control), release c (Control), release Control_L (0).
    unsigned int state = 0;
    for (const std::string& key : keys) {
        sendKey(window, key, true, state);
        if (key == "Control_L") {
            state |= ControlMask;
        }
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        if (*key == "Control_L") {
            state &= ~static_cast<unsigned int>(ControlMask);
        }
        sendKey(window, *key, false, state);
    }
    XSync(display, False);
}

void ScreenProbe::sendKey(WindowId window, const std::string& key, bool press,
                          unsigned int state) const {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    // keyTime is mutable, so this const call can advance it; each event comes 10 ms after the one
    // before it.
    keyTime += 10;
    event.xkey.time = keyTime;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    // A name that XStringToKeysym does not know gives NoSymbol, and with it keycode 0.
    event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
}

WindowId ScreenProbe::createWindow(const Rect& place, uint32_t rgb) const {
    // The window belongs to the probe's connection, so it goes when the probe disconnects;
    // XMapRaised shows it above its siblings.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), place.left,
                                              place.top, static_cast<unsigned>(place.width()),
                                              static_cast<unsigned>(place.height()), 0, 0, rgb);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

void ScreenProbe::resizeWindow(WindowId window, int width, int height) const {
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

namespace {

struct PropertyValue {
    std::vector<unsigned long> items; // what Xlib hands as longs for format 32
};

// Reads at most the first 64 items. The type must match and the format must be 32, or the result
// is empty; for format 32, Xlib hands each item as a long even where longs are 64 bits wide.
PropertyValue readProperty(Display* display, Window window, const std::string& property,
                           Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    PropertyValue value;
    if (XGetWindowProperty(display, window, XInternAtom(display, property.c_str(), False), 0, 64,
                           False, type, &actualType, &format, &count, &remaining,
                           &data) == Success &&
        actualType == type && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        value.items.assign(items, items + count);
    }
    // Freed whatever the outcome, since Xlib can hand back data even when the type does not match.
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

} // namespace

std::vector<std::string> ScreenProbe::atomsOf(WindowId window, const std::string& property) const {
    std::vector<std::string> names;
    // An atom whose name the server cannot give becomes an empty string, so there is still one
    // entry per atom.
    for (const unsigned long atom : readProperty(display, window, property, XA_ATOM).items) {
        char* name = XGetAtomName(display, atom);
        names.emplace_back(name != nullptr ? name : "");
        if (name != nullptr) {
            XFree(name);
        }
    }
    return names;
}

std::optional<unsigned long> ScreenProbe::cardinalOf(WindowId window,
                                                     const std::string& property) const {
    const PropertyValue value = readProperty(display, window, property, XA_CARDINAL);
    if (value.items.empty()) {
        return std::nullopt;
    }
    // Only the first item counts. An item read as long -1 becomes 0xFFFFFFFF, that is 4294967295,
    // after the mask.
    return value.items.front() & 0xFFFFFFFF; // Xlib may widen it with its sign
}

void ScreenProbe::claimCompositing() {
    // The window, and with it the selection, goes when the probe disconnects.
    const Window owner =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Under EWMH, owning the _NET_WM_CM_S0 selection is how a compositing manager of screen 0
    // makes itself known.
    XSetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False), owner, CurrentTime);
    XSync(display, False);
}
