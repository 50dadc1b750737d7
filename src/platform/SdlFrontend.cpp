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
#include <string_view>
#include <utility>
#include <vector>

namespace {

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

} // namespace

SdlFrontend::VideoSubsystem::~VideoSubsystem() {
    if (started) {
        SDL_Quit();
    }
}

bool SdlFrontend::VideoSubsystem::start(std::string& failure) {
    // The program handles Ctrl-C and termination itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Copying one picture a tick needs no graphics card: the window is drawn by software,
    // which works on any display, and no OpenGL driver is loaded.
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

void SdlFrontend::RendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}

void SdlFrontend::TextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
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
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (renderer) {
        SDL_RenderSetLogicalSize(renderer.get(), width, height);
        texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height));
    }
    if (!texture) {
        failure = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    xWindow = x11WindowOf(window.get()).window;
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

void SdlFrontend::present(const Surface& desktop) {
    if (!texture) {
        return;
    }
    // The pixels are 0x00RRGGBB words, which is the texture's format.
    SDL_UpdateTexture(texture.get(), nullptr, desktop.rows().data(),
                      desktop.width() * static_cast<int>(sizeof(uint32_t)));
    show();
}

void SdlFrontend::show() {
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    for (const Layer* layer : {&overlayLayer, &helpLayer}) {
        if (layer->texture) {
            const SDL_Rect place{layer->place.left, layer->place.top, layer->place.width(),
                                 layer->place.height()};
            SDL_RenderCopy(renderer.get(), layer->texture.get(), nullptr, &place);
        }
    }
    SDL_RenderPresent(renderer.get());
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
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && texture) {
            show();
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
    if (helpLayer.texture) {
        helpLayer = {};
    } else {
        helpLayer = layerOf(painter.centredBox(linesOf(windowKeysHelp), width, height));
    }
    show();
}

bool SdlFrontend::showsFullScreen() const {
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The desktop keeps its size: the renderer scales it to the window, whatever its size. SDL
// remembers the window's size and place for the way back.
void SdlFrontend::toggleFullScreen() {
    SDL_SetWindowFullscreen(window.get(), showsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    show();
}

SdlFrontend::Layer SdlFrontend::layerOf(const TextPanel& panel) const {
    Layer layer;
    if (panel.place.empty()) {
        return layer;
    }
    layer.texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, panel.place.width(),
                                          panel.place.height()));
    if (layer.texture) {
        SDL_UpdateTexture(layer.texture.get(), nullptr, panel.pixels.data(),
                          panel.place.width() * static_cast<int>(sizeof(uint32_t)));
        SDL_SetTextureBlendMode(layer.texture.get(), SDL_BLENDMODE_BLEND);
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
    if (renderer) {
        overlayLayer = layerOf(painter.bottomBand(overlay.lines, width, height));
    }
}

bool SdlFrontend::closeRequested() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    // SDL says nothing when another client destroys the window; drawing on it fails from then on.
    closing = closing || XErrorGuard::saidGone(xWindow);
    return closing;
}

void SdlFrontend::waitUntilDue(int64_t dueMicroseconds) {
    while (!closing) {
        const int64_t wait = dueMicroseconds - monotonicMicroseconds();
        if (wait <= 0) {
            return;
        }
        const int waitMilliseconds = static_cast<int>(std::min<int64_t>((wait + 999) / 1000, 1000));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMilliseconds) != 0) {
            handle(event);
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
    present(desktop);
    helpLayer = {};
    overlayLayer = {};
    texture.reset();
    renderer.reset();
    window.reset();
}
