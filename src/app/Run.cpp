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

namespace {

// A command-line fault found while the run is set up (an output that cannot be written, a
// display that cannot be opened): reported, and the run ends with its exit code before any tick.
struct RefusedCommandLine {
    int exitCode;
};

[[noreturn]] void refuse(const std::string& reason) {
    throw RefusedCommandLine{badCommandLine(reason)};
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

// Opens the display the options ask for; without --display, a window when a display is there.
// The desktop takes the display's size when full screen, and on the root window unless --size
// says otherwise.
OpenedDisplay openDisplay(Options& options) {
    OpenedDisplay result;
    const bool chosen = !options.display.empty();
    const std::string display = chosen ? options.display : "window";
    result.missing = chosen ? std::string() : missingDisplay();
    if (display == "none" || !result.missing.empty()) {
        result.frontend = makeHeadlessFrontend();
        return result;
    }
    const bool wholeScreen = options.fullscreen || (display == "root" && !options.sizeGiven);
    const DisplayRequest request{options.width, options.height, wholeScreen};
    OpenedFrontend opened =
        display == "window" ? makeSdlFrontend(request) : makeRootFrontend(request);
    if (!opened.frontend) {
        if (chosen) {
            refuse("--display " + display + ": " + opened.failure);
        }
        result.frontend = makeHeadlessFrontend();
        result.missing = opened.failure;
        result.surprising = true;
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
    auto desktop = std::make_unique<Surface>(options.width, options.height);
    desktop->setBackgroundColour(options.background);
    if (!options.wallpaper.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!readPng(options.wallpaper, width, height, pixels)) {
            refuse("--wallpaper: cannot read the PNG picture " + options.wallpaper);
        }
        desktop->setWallpaper(width, height, std::move(pixels));
    }
    desktop->repaint();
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
