#include "platform/SdlFrontend.h"

#include "platform/Surface.h"
#include "platform/WindowKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <poll.h>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int64_t lookInterval = 1000000; // microseconds

// Drivers that open "windows" nobody can see, which SDL falls back to without a display.
bool showsNothing(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "offscreen") == 0;
}

bool isCloseKey(const SDL_Keysym& key) {
    return key.sym == SDLK_ESCAPE || (key.sym == SDLK_c && (key.mod & KMOD_CTRL) != 0);
}

// Keys are told apart by the symbol of the key as pressed without Shift: on US layouts '=' is
// the key of '+' and '/' that of '?', so they do the same.
std::optional<UserCommand> commandOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE:
        return UserCommand::pauseOrResume;
    case SDLK_RIGHT:
    case SDLK_PERIOD:
        return UserCommand::stepOnce;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return UserCommand::faster;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return UserCommand::slower;
    case SDLK_r:
        return UserCommand::restart;
    case SDLK_s:
        return UserCommand::savePicture;
    case SDLK_g:
        return UserCommand::toggleRecording;
    default:
        return std::nullopt;
    }
}

bool isHelpKey(SDL_Keycode key) {
    return key == SDLK_F1 || key == SDLK_QUESTION || key == SDLK_SLASH;
}

// A held key repeats what can sensibly be done many times in a row; a toggle or a save happens
// once a press.
bool repeats(UserCommand command) {
    return command == UserCommand::stepOnce || command == UserCommand::faster ||
           command == UserCommand::slower;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// With ZELMORA_NO_DIALOGS set (tests, scripts) no modal dialog holds the program up: the alert
// goes to standard error instead.
bool dialogsForbidden() {
    return std::getenv("ZELMORA_NO_DIALOGS") != nullptr;
}

struct X11Window {
    Display* display = nullptr; // SDL's connection
    Window window = 0;          // 0 on other video drivers
};

X11Window x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

void setAtoms(const X11Window& shown, const char* property,
              std::initializer_list<const char*> names) {
    std::vector<Atom> atoms;
    for (const char* name : names) {
        atoms.push_back(XInternAtom(shown.display, name, False));
    }
    XChangeProperty(shown.display, shown.window, XInternAtom(shown.display, property, False),
                    XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

// What window managers read when the window is mapped, so set before: a window of the desktop
// type below all others, on every workspace (0xFFFFFFFF), in no task bar or pager.
void markAsDesktop(const X11Window& shown) {
    setAtoms(shown, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    setAtoms(shown, "_NET_WM_STATE",
             {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
              "_NET_WM_STATE_SKIP_PAGER"});
    const unsigned long everyWorkspace = 0xFFFFFFFF;
    XChangeProperty(shown.display, shown.window,
                    XInternAtom(shown.display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&everyWorkspace), 1);
}

SDL_Rect sdlRect(const Rect& area) {
    return {area.left, area.top, area.width(), area.height()};
}

// The desktop scaled to the window as large as it fits, in the middle: full screen keeps the
// desktop's size and shows bars beside or above and below it.
SDL_Rect letterboxed(int desktopWidth, int desktopHeight, int windowWidth, int windowHeight) {
    const int64_t widthIfFullHeight = int64_t{desktopWidth} * windowHeight / desktopHeight;
    if (widthIfFullHeight <= windowWidth) {
        const int placeWidth = static_cast<int>(widthIfFullHeight);
        return {(windowWidth - placeWidth) / 2, 0, placeWidth, windowHeight};
    }
    const auto placeHeight = static_cast<int>(int64_t{desktopHeight} * windowWidth / desktopWidth);
    return {0, (windowHeight - placeHeight) / 2, windowWidth, placeHeight};
}

// Copies `area` of pixels laid `rowLength` a row onto the same place of a 32-bit surface.
void copyPixels(const uint32_t* pixels, int rowLength, const Rect& area, SDL_Surface* to) {
    auto* const rows = static_cast<uint8_t*>(to->pixels);
    for (int y = area.top; y < area.bottom; ++y) {
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * rowLength + area.left, area.width(),
                    reinterpret_cast<uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * to->pitch) +
                        area.left);
    }
}

// Copies `area` of one surface onto the same place of another, blending when the source says so.
void blitArea(SDL_Surface* from, SDL_Surface* to, const Rect& area) {
    SDL_Rect source = sdlRect(area);
    SDL_Rect target = source; // SDL clips the rectangles it is given
    SDL_BlitSurface(from, &source, to, &target);
}

} // namespace

SdlFrontend::VideoSubsystem::~VideoSubsystem() {
    if (started) {
        SDL_Quit();
    }
}

bool SdlFrontend::VideoSubsystem::start(std::string& failure) {
    // The program handles Ctrl-C and termination itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Copying the changed part of one picture a tick needs no graphics card: the window's
    // surface is the display's own shared memory picture, and no OpenGL driver is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (showsNothing(driver)) {
        failure = std::string("SDL found no display (its video driver '") +
                  (driver != nullptr ? driver : "none") + "' shows nothing)";
        return false;
    }
    return true;
}

void SdlFrontend::WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

void SdlFrontend::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

std::unique_ptr<SdlFrontend> SdlFrontend::open(const DisplayRequest& request, Kind kind,
                                               std::string& failure) {
    auto frontend = std::make_unique<SdlFrontend>();
    frontend->kind = kind;
    if (!frontend->create(request, failure)) {
        return nullptr;
    }
    return frontend;
}

bool SdlFrontend::create(const DisplayRequest& request, std::string& failure) {
    if (!video.start(failure)) {
        return false;
    }
    width = request.width;
    height = request.height;
    signalCheck = request.closeSignalled;
    const bool desktopKind = kind == Kind::desktop;
    uint32_t flags = desktopKind ? SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS : SDL_WINDOW_SHOWN;
    if (request.fullscreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            failure = std::string("cannot measure the display: ") + SDL_GetError();
            return false;
        }
        width = std::clamp(mode.w, 1, largestDesktopSide);
        height = std::clamp(mode.h, 1, largestDesktopSide);
        flags |= desktopKind ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int position = desktopKind ? 0 : SDL_WINDOWPOS_UNDEFINED;
    window.reset(SDL_CreateWindow("Zelmora", position, position, width, height, flags));
    if (window) {
        // The desktop's 0x00RRGGBB words are this format's pixels.
        plain = desktopSizedPixels();
    }
    if (!plain || SDL_GetWindowSurface(window.get()) == nullptr) {
        failure = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    const X11Window shown = x11WindowOf(window.get());
    xDisplay = shown.display;
    xWindow = shown.window;
    return !desktopKind || showAsDesktop(failure);
}

bool SdlFrontend::showAsDesktop(std::string& failure) {
    const X11Window shown = x11WindowOf(window.get());
    if (shown.window == 0) {
        failure = std::string("a desktop window needs SDL's x11 video driver, not '") +
                  SDL_GetCurrentVideoDriver() + "'";
        return false;
    }
    markAsDesktop(shown);
    SDL_ShowWindow(window.get());
    // Without a window manager nothing else keeps it below the others.
    XLowerWindow(shown.display, shown.window);
    XFlush(shown.display);
    return true;
}

// Only what changed is copied, composed and sent; a tick that changed nothing sends nothing.
void SdlFrontend::present(const Surface& desktop, const Rect& changed) {
    if (!plain || desktop.width() != width || desktop.height() != height) {
        return;
    }
    const Rect whole = Rect::ofSize(width, height);
    const Rect area = shownOnce ? changed.united(stale).intersected(whole) : whole;
    shownOnce = true;
    if (area.empty()) {
        return;
    }
    copyPixels(desktop.rows().data(), width, area, plain.get());
    stale = {};
    show(area);
}

SdlFrontend::Pixels SdlFrontend::desktopSizedPixels() const {
    // The desktop's 0x00RRGGBB words are this format's pixels.
    return Pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
}

// The desktop with the layers over it, in `area` of `target`.
void SdlFrontend::compose(const Rect& area, SDL_Surface* target) const {
    blitArea(plain.get(), target, area);
    for (const Layer* layer : {&overlayLayer, &helpLayer}) {
        const Rect part = layer->place.intersected(area);
        if (!layer->pixels || part.empty()) {
            continue;
        }
        SDL_Rect source{part.left - layer->place.left, part.top - layer->place.top, part.width(),
                        part.height()};
        SDL_Rect placed = sdlRect(part);
        SDL_BlitSurface(layer->pixels.get(), &source, target, &placed);
    }
}

// A window of the desktop's size is composed in its own surface, the area alone; one of another
// size (full screen, or as a window manager made it) gets the whole desktop composed apart and
// scaled.
void SdlFrontend::show(const Rect& area) {
    SDL_Surface* const screen = SDL_GetWindowSurface(window.get());
    if (screen == nullptr) {
        return;
    }
    if (screen->w == width && screen->h == height) {
        compose(area, screen);
        const SDL_Rect sent = sdlRect(area);
        SDL_UpdateWindowSurfaceRects(window.get(), &sent, 1);
        return;
    }
    if (!unscaled) {
        unscaled = desktopSizedPixels();
    }
    compose(Rect::ofSize(width, height), unscaled.get());
    SDL_FillRect(screen, nullptr, 0);
    SDL_Rect place = letterboxed(width, height, screen->w, screen->h);
    SDL_BlitScaled(unscaled.get(), nullptr, screen, &place);
    SDL_UpdateWindowSurface(window.get());
}

void SdlFrontend::showAll() {
    stale = {};
    if (plain) {
        show(Rect::ofSize(width, height));
    }
}

void SdlFrontend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closing = true;
        break;
    case SDL_KEYDOWN:
        pressed(event.key.keysym, event.key.repeat != 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            closing = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            showAll(); // a new size comes with a new window surface
        }
        break;
    default:
        break;
    }
}

void SdlFrontend::pressed(const SDL_Keysym& key, bool repeated) {
    if (isCloseKey(key)) {
        closing = true;
        return;
    }
    if ((key.mod & (KMOD_CTRL | KMOD_ALT)) != 0) {
        return; // shortcuts of the desktop or of other programs
    }
    const std::optional<UserCommand> command = commandOf(key.sym);
    if (command) {
        if (!repeated || repeats(*command)) {
            commands.push_back(*command);
        }
    } else if (!repeated && isHelpKey(key.sym)) {
        toggleHelp();
    } else if (!repeated && key.sym == SDLK_F11 && kind == Kind::window) {
        toggleFullScreen();
    }
}

// The window shows the change at once: the program may be paused and present nothing.
void SdlFrontend::toggleHelp() {
    replaceLayer(helpLayer, helpLayer.pixels ? Layer{}
                                             : layerOf(painter.centredBox(linesOf(windowKeysHelp),
                                                                          width, height)));
    if (plain) {
        show(std::exchange(stale, {}));
    }
}

// The layer's old and new places are composed again at the next present.
void SdlFrontend::replaceLayer(Layer& layer, Layer replacement) {
    stale = stale.united(layer.place).united(replacement.place);
    layer = std::move(replacement);
}

bool SdlFrontend::showsFullScreen() const {
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The desktop keeps its size: it is scaled to the window, whatever its size. SDL
// remembers the window's size and place for the way back.
void SdlFrontend::toggleFullScreen() {
    SDL_SetWindowFullscreen(window.get(), showsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    showAll();
}

SdlFrontend::Layer SdlFrontend::layerOf(const TextPanel& panel) {
    Layer layer;
    if (panel.place.empty()) {
        return layer;
    }
    const int panelWidth = panel.place.width();
    layer.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, panelWidth, panel.place.height(), 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
    if (layer.pixels) {
        copyPixels(panel.pixels.data(), panelWidth, Rect::ofSize(panelWidth, panel.place.height()),
                   layer.pixels.get());
        SDL_SetSurfaceBlendMode(layer.pixels.get(), SDL_BLENDMODE_BLEND);
        layer.place = panel.place;
    }
    return layer;
}

std::vector<UserCommand> SdlFrontend::takeCommands() {
    return std::exchange(commands, {});
}

void SdlFrontend::setTitle(const std::string& text) {
    if (text == title) {
        return; // the program may set the same title every tick
    }
    title = text;
    if (window) {
        SDL_SetWindowTitle(window.get(), title.c_str());
    }
}

void SdlFrontend::setOverlay(const Overlay& shown) {
    if (shown == overlay) {
        return;
    }
    overlay = shown;
    if (plain) {
        replaceLayer(overlayLayer, layerOf(painter.bottomBand(overlay.lines, width, height)));
    }
}

// SDL reads the connection at every look, a dozen system calls when the display has sent
// nothing; so it looks only when there is something to read, and now and then for what it does
// on its own time (keeping the screensaver off).
bool SdlFrontend::eventsMayWait() const {
    if (xDisplay == nullptr || monotonicMicroseconds() - lastLooked >= lookInterval ||
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
        XEventsQueued(xDisplay, QueuedAlready) > 0) {
        return true;
    }
    pollfd connection{ConnectionNumber(xDisplay), POLLIN, 0};
    return ::poll(&connection, 1, 0) > 0;
}

void SdlFrontend::readEvents() {
    if (!eventsMayWait()) {
        return;
    }
    lastLooked = monotonicMicroseconds();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
}

bool SdlFrontend::closeRequested() {
    readEvents();
    // SDL says nothing when another client destroys the window; drawing on it fails from then on.
    closing = closing || XErrorGuard::saidGone(xWindow);
    return closing;
}

// On X11 the connection itself is waited for, so that SDL reads only what has come.
void SdlFrontend::waitUntilDue(int64_t dueMicroseconds) {
    for (;;) {
        readEvents();
        const int64_t wait = dueMicroseconds - monotonicMicroseconds();
        if (closing || closeSignalled() || !commands.empty() || wait <= 0) {
            return;
        }
        const int waitMilliseconds = static_cast<int>((std::min(wait, lookInterval) + 999) / 1000);
        if (xDisplay != nullptr) {
            pollfd connection{ConnectionNumber(xDisplay), POLLIN, 0};
            ::poll(&connection, 1, waitMilliseconds);
        } else {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, waitMilliseconds) != 0) {
                handle(event);
            }
        }
    }
}

void SdlFrontend::showMessageBox(const std::string& text, const std::string& caption) {
    if (dialogsForbidden() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(),
                                                       text.c_str(), window.get()) != 0) {
        writeMessageBoxLine(text, caption);
    }
}

void SdlFrontend::shutDown(const Surface& desktop) {
    present(desktop, desktop.bounds());
    helpLayer = {};
    overlayLayer = {};
    unscaled.reset();
    plain.reset();
    window.reset();
}
