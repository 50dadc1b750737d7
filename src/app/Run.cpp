#include "app/Run.h"

#include "app/Session.h"
#include "platform/CloseRequest.h"
#include "platform/FileNames.h"
#include "platform/Font.h"
#include "platform/Frontends.h"
#include "platform/Png.h"
#include "platform/RunTime.h"
#include "platform/Surface.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// A command-line fault found while the run is set up (an output that cannot be written, a
// display that cannot be opened): reported, and the run ends with its exit code before any tick.
struct RefusedCommandLine {
    int exitCode;
};

[[noreturn]] void refuse(const std::string& reason) {
    throw RefusedCommandLine{badCommandLine(reason)};
}

[[noreturn]] void refuseWithoutModule(const std::string& reason) {
    throw RefusedCommandLine{missingModule(reason)};
}

void closeOnSignal(int) {
    requestClose();
}

} // namespace

std::string chooseWindowsDirectory(const Options& options, MacroChoice& macro) {
    if (!options.macroFile.empty()) {
        const std::filesystem::path macroPath(options.macroFile);
        macro.given = true;
        macro.fileName = macroPath.filename().string();
        return absoluteFolder(macroPath.parent_path().string());
    }
    if (!options.windowsDirectory.empty()) {
        return absoluteFolder(options.windowsDirectory);
    }
    if (const char* fromEnvironment = std::getenv("ZELMORA_WINDIR")) {
        return absoluteFolder(fromEnvironment);
    }
    return absoluteFolder(".");
}

namespace {

void checkOutputPath(const std::string& option, const std::string& path) {
    std::string reason;
    if (!path.empty() && !canWriteFile(path, reason)) {
        refuse(option + ": cannot write " + path + ": " + reason);
    }
}

struct OpenedDisplay {
    std::unique_ptr<Frontend> frontend; // the headless one when nothing is shown
    bool shown = false;
    std::string missing;     // why a display was not there, when none was asked for
    bool surprising = false; // a display was there but showed nothing: worth a word
};

// Where the desktop is to be shown, and what a refusal calls the choice.
struct DisplayChoice {
    std::string mode; // none, window, root, desktop, or "" for another program's window
    std::optional<unsigned long> windowId;
    std::string named; // such as "--display root"
    bool chosen = false;
};

// As screensaver hacks do, a program started by xscreensaver draws into the window it names
// in XSCREENSAVER_WINDOW, unless the command line says where to draw.
DisplayChoice chooseDisplay(const Options& options) {
    if (options.windowId) {
        return {"", options.windowId, "--window-id", true};
    }
    if (!options.display.empty()) {
        return {options.display, std::nullopt, "--display " + options.display, true};
    }
    if (const char* screensaver = std::getenv("XSCREENSAVER_WINDOW")) {
        const std::optional<unsigned long> window = readWindowId(screensaver);
        if (!window) {
            refuse(std::string("XSCREENSAVER_WINDOW: expected a window id such as 0x3a00007, "
                               "not '") +
                   screensaver + "'");
        }
        return {"", window, "XSCREENSAVER_WINDOW", true};
    }
    return {"window", std::nullopt, "--display window", false};
}

OpenedFrontend openFrontend(const DisplayChoice& choice, const DisplayRequest& request) {
    if (choice.windowId) {
        return makeForeignWindowFrontend(request, *choice.windowId);
    }
    if (choice.mode == "root") {
        return makeRootFrontend(request);
    }
    if (choice.mode == "desktop") {
        return makeDesktopWindowFrontend(request);
    }
    return makeSdlFrontend(request);
}

// Opens the display the options ask for; without --display, a window when a display is there.
// The desktop takes the display's size when full screen; on the root window, as the desktop
// window and in another program's window (that window's size) unless --size says otherwise.
OpenedDisplay openDisplay(Options& options) {
    OpenedDisplay result;
    const DisplayChoice choice = chooseDisplay(options);
    result.missing = choice.chosen ? std::string() : missingDisplay();
    if (choice.mode == "none" || !result.missing.empty()) {
        result.frontend = makeHeadlessFrontend();
        return result;
    }
    const bool wholeScreen = options.fullscreen || (choice.mode != "window" && !options.sizeGiven);
    const DisplayRequest request{options.width, options.height, wholeScreen, closeWanted};
    OpenedFrontend opened = openFrontend(choice, request);
    if (!opened.frontend) {
        if (choice.chosen && opened.moduleMissing) {
            refuseWithoutModule(opened.failure);
        }
        if (choice.chosen) {
            refuse(choice.named + ": " + opened.failure);
        }
        result.frontend = makeHeadlessFrontend();
        result.missing = opened.failure;
        result.surprising = !opened.displayMissing;
        return result;
    }
    options.width = opened.width;
    options.height = opened.height;
    result.frontend = std::move(opened.frontend);
    result.shown = true;
    return result;
}

// A run that shows nothing and has no tick limit would never end and never be seen.
void refuseEndlessHeadlessRun(const Options& options, const OpenedDisplay& display) {
    if (display.shown || options.ticks || options.watch) {
        return;
    }
    if (!display.missing.empty()) {
        refuse(display.missing +
               ": nothing can be shown, and without --ticks the run would never end; add "
               "--ticks N (with --record FILE.gif or --png FILE.png to see it), or run where a "
               "display opens");
    }
    refuse("--display none shows nothing, and without --ticks the run would never end; add "
           "--ticks N (with --record FILE.gif or --png FILE.png to see it)");
}

std::unique_ptr<Surface> makeDesktop(const Options& options) {
    auto desktop = std::make_unique<Surface>(options.width, options.height, options.background);
    if (!options.wallpaper.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!readPng(options.wallpaper, width, height, pixels)) {
            refuse("--wallpaper: cannot read the PNG picture " + options.wallpaper);
        }
        desktop->setWallpaper(width, height, std::move(pixels));
        desktop->repaint();
    }
    return desktop;
}

int setUpAndRun(Options options) {
    MacroChoice macro;
    const std::string windowsFolder = chooseWindowsDirectory(options, macro);
    checkOutputPath("--png", options.png);
    checkOutputPath("--record", options.record);
    checkOutputPath("--trace", options.trace == "-" ? std::string() : options.trace);
    std::signal(SIGINT, closeOnSignal);
    std::signal(SIGTERM, closeOnSignal);
    OpenedDisplay display = openDisplay(options);
    refuseEndlessHeadlessRun(options, display);
    if (display.surprising) {
        std::fprintf(stderr, "zelmora: %s; showing nothing\n", display.missing.c_str());
    }
    const std::unique_ptr<Surface> desktop = makeDesktop(options);
    Font font(options.font.empty() ? defaultFontFile : options.font);
    // Watching with nothing shown and no end, the runs go at the pace they would be seen at.
    const bool endlessWatch = options.watch && !options.ticks;
    SessionSetup setup{*display.frontend,
                       *desktop,
                       font,
                       windowsFolder,
                       macro,
                       options.seed ? *options.seed : seedFromClock(),
                       options.realTime.value_or(display.shown || endlessWatch),
                       display.shown};
    Session session(options, setup);
    return session.run();
}

} // namespace

int runZelmora(const Options& options) {
    try {
        return setUpAndRun(options);
    } catch (const RefusedCommandLine& refused) {
        return refused.exitCode;
    }
}
