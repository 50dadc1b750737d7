// The window frontend: an SDL2 window titled "Zelmora" shows the desktop. Closing the window,
// Escape or Ctrl-C in it close the program's icon, and so does another client that destroys the
// window. The other keys of WindowKeys.h give the program's commands, except F11 and the help,
// which the window handles itself. The desktop kind is borderless, of the desktop type, below
// all others and on every workspace, and has no full screen.
#pragma once

#include "platform/Frontends.h"
#include "platform/TextPanel.h"
#include "platform/XErrorGuard.h"

#include <memory>

struct _XDisplay;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Keysym;
union SDL_Event;

class SdlFrontend : public Frontend {
  public:
    enum class Kind : uint8_t { window, desktop };

    // Opens the window, or says in `failure` why it cannot.
    static std::unique_ptr<SdlFrontend> open(const DisplayRequest& request, Kind kind,
                                             std::string& failure);
    SdlFrontend() = default; // shows nothing until opened
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;
    ~SdlFrontend() override = default;

    int desktopWidth() const { return width; }
    int desktopHeight() const { return height; }
    bool showsFullScreen() const; // F11 switches

    void present(const Surface& desktop, const Rect& changed) override;
    bool closeRequested() override;
    void waitUntilDue(int64_t dueMicroseconds) override;
    void showMessageBox(const std::string& text, const std::string& caption) override;
    void shutDown(const Surface& desktop) override;
    std::vector<UserCommand> takeCommands() override;
    void setTitle(const std::string& title) override;
    void setOverlay(const Overlay& overlay) override;

  private:
    bool closeSignalled() const { return signalCheck != nullptr && signalCheck(); }
    // SDL's video, started for this window and stopped after everything made with it is gone.
    struct VideoSubsystem {
        VideoSubsystem() = default;
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
        ~VideoSubsystem();
        bool start(std::string& failure);
        bool started = false;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    using Pixels = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
    // A panel of text blended over the desktop where it shows; no pixels, nothing shown.
    struct Layer {
        Pixels pixels;
        Rect place;
    };

    bool create(const DisplayRequest& request, std::string& failure);
    bool showAsDesktop(std::string& failure);
    bool eventsMayWait() const;
    void readEvents();
    void handle(const SDL_Event& event);
    void pressed(const SDL_Keysym& key, bool repeated);
    void toggleHelp();
    void toggleFullScreen();
    static Layer layerOf(const TextPanel& panel);
    void replaceLayer(Layer& layer, Layer replacement);
    Pixels desktopSizedPixels() const;
    void compose(const Rect& area, SDL_Surface* target) const;
    void show(const Rect& area);
    void showAll();

    XErrorGuard xErrors;  // around SDL's whole life: late errors turn up as SDL quits
    VideoSubsystem video; // before the window, so that it goes after it
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    // The window's picture is made on the program's side, in the window's surface, and only its
    // changed part is sent.
    Pixels plain;    // the desktop as last presented, without the layers
    Pixels unscaled; // while the window is not of the desktop's size: the picture to scale
    Rect stale;      // where a layer came or went since the window was last drawn
    bool shownOnce = false;
    Kind kind = Kind::window;
    _XDisplay* xDisplay = nullptr; // SDL's connection; none on other video drivers
    unsigned long xWindow = 0;     // the window's X11 id; 0 on other video drivers
    int64_t lastLooked = 0;        // when SDL last read the events
    int width = 0;
    int height = 0;
    bool closing = false;
    bool (*signalCheck)() = nullptr;
    std::vector<UserCommand> commands; // not yet taken
    std::string title = "Zelmora";
    Overlay overlay;
    PanelPainter painter;
    Layer overlayLayer;
    Layer helpLayer; // while the help shows
};
