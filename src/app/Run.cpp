#include "app/Run.h"

#include "app/Trace.h"
#include "app/zelmora.h"
#include "macro/p3dA.h"
#include "platform/FileNames.h"
#include "platform/Font.h"
#include "platform/Frontends.h"
#include "platform/GifRecorder.h"
#include "platform/Kernel.h"
#include "platform/Png.h"
#include "platform/RunTime.h"
#include "platform/Surface.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// What the run keeps beyond the program's own state: the outputs and the step count.
struct RunOutputs {
    Options options;
    std::unique_ptr<Trace> trace;
    std::unique_ptr<GifRecorder> recorder;
    uint64_t steps = 0;
    bool snapshotTaken = false;
};

RunOutputs run;

[[noreturn]] void badCommandLine(const std::string& reason) {
    std::fprintf(stderr, "zelmora: %s (see zelmora --help)\n", reason.c_str());
    std::exit(2);
}

void takeSnapshot() {
    if (run.snapshotTaken || run.options.png.empty()) {
        return;
    }
    run.snapshotTaken = true;
    if (!writePng(run.options.png, desktopSurface())) {
        std::fprintf(stderr, "zelmora: could not write %s\n", run.options.png.c_str());
    }
}

void finishRecording() {
    if (run.recorder && !run.recorder->finish()) {
        std::fprintf(stderr, "zelmora: could not write %s\n", run.options.record.c_str());
    }
    run.recorder.reset();
}

// Whatever ended the program. The final variables are those of the animation, when it began.
void finishRun(int exitCode) {
    takeSnapshot();
    finishRecording();
    if (run.trace) {
        static const std::array<Real, 10> none{};
        run.trace->finish(exitCode, shell.animation ? shell.animation->variables() : none);
        setGdiObserver(nullptr);
        run.trace.reset();
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

void beforeStep(const Animation& animation) {
    ++run.steps;
    if (run.trace) {
        run.trace->step(run.steps, animation.line(), animation.column(),
                        animation.characterAtCursor());
    }
}

void afterStep(const StepResult& result) {
    if (run.trace && result.kind == StepResult::Kind::passEnded) {
        run.trace->restart();
    }
}

void recordTick() {
    Surface& desktop = desktopSurface();
    run.recorder->addFrame(desktop, desktop.takeChangedArea());
}

// The colours drawings can bring: the sixteen pen colours, and black and white of the text.
std::vector<uint32_t> drawingColours() {
    std::vector<uint32_t> colours{0x000000, 0xFFFFFF};
    for (const auto& row : colorTemplate) {
        colours.push_back(static_cast<uint32_t>(lowByte(row[red])) << 16 |
                          static_cast<uint32_t>(lowByte(row[green])) << 8 | lowByte(row[blue]));
    }
    return colours;
}

void startRecording(const std::string& path) {
    Surface& desktop = desktopSurface();
    desktop.takeChangedArea();
    run.recorder = std::make_unique<GifRecorder>(path, desktop, drawingColours());
    if (!run.recorder->isOpen()) {
        badCommandLine("--record: cannot write " + path);
    }
}

void reportMacroError(const MacroError& error) {
    if (run.trace) {
        run.trace->error(error.message);
    }
    if (run.options.errors) {
        std::fprintf(stderr, "zelmora: %d:%d: %s\n", error.line, error.column,
                     error.message.c_str());
    }
}

void reportMacroNotLoadable(const std::string& path) {
    std::fprintf(stderr, "zelmora: cannot open the macro file %s\n", path.c_str());
}

void closeOnSignal(int) {
    requestClose();
}

std::string chooseWindowsDirectory(Options& options) {
    if (!options.macroFile.empty()) {
        const std::filesystem::path macroPath(options.macroFile);
        shell.macroFileGiven = true;
        shell.fileName = macroPath.filename().string();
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

void checkOutputPath(const std::string& option, const std::string& path) {
    std::string reason;
    if (!path.empty() && !canWriteFile(path, reason)) {
        badCommandLine(option + ": cannot write " + path + ": " + reason);
    }
}

std::string defaultDisplay() {
    return displayAvailable() ? "window" : "none";
}

// Opens the display the options ask for; without --display, a window when a display is there.
// The desktop takes the display's size when full screen.
std::string openDisplay(Options& options) {
    const bool chosen = !options.display.empty();
    const std::string display = chosen ? options.display : defaultDisplay();
    if (display == "none") {
        return display;
    }
    const DisplayRequest request{options.width, options.height, options.fullscreen};
    OpenedFrontend opened =
        display == "window" ? makeSdlFrontend(request) : makeRootFrontend(request);
    if (!opened.frontend) {
        if (chosen) {
            badCommandLine("--display " + display + ": " + opened.failure);
        }
        std::fprintf(stderr, "zelmora: %s; showing nothing\n", opened.failure.c_str());
        return "none";
    }
    options.width = opened.width;
    options.height = opened.height;
    setFrontend(std::move(opened.frontend));
    return display;
}

void setUpDisplay(Options& options) {
    const std::string display = openDisplay(options);
    LoopSettings settings;
    settings.realTime = options.realTime.value_or(display != "none");
    settings.tickLimit = options.ticks;
    settings.beforeClose = takeSnapshot;
    if (!options.record.empty()) {
        settings.afterTick = recordTick;
    }
    setLoopSettings(settings);
}

void setUpDesktop(const Options& options) {
    createDesktop(options.width, options.height);
    Surface& desktop = desktopSurface();
    desktop.setBackgroundColour(options.background);
    if (!options.wallpaper.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!readPng(options.wallpaper, width, height, pixels)) {
            badCommandLine("--wallpaper: cannot read the PNG picture " + options.wallpaper);
        }
        desktop.setWallpaper(width, height, std::move(pixels));
    }
    desktop.repaint();
}

} // namespace

int runZelmora(const Options& given) {
    run.options = given;
    Options& options = run.options;
    setWindowsDirectory(chooseWindowsDirectory(options));
    checkOutputPath("--png", options.png);
    checkOutputPath("--record", options.record);
    if (!options.trace.empty()) {
        run.trace = std::make_unique<Trace>();
        std::string reason;
        if (!run.trace->open(options.trace, reason)) {
            badCommandLine("--trace: cannot write " + options.trace + ": " + reason);
        }
        setGdiObserver(run.trace.get());
    }
    std::signal(SIGINT, closeOnSignal);
    std::signal(SIGTERM, closeOnSignal);
    setUpDisplay(options);
    setUpDesktop(options);
    if (!options.record.empty()) {
        startRecording(options.record);
    }
    if (!options.font.empty()) {
        setFontFile(options.font);
    }
    shell.onMacroError = reportMacroError;
    shell.beforeStep = beforeStep;
    shell.afterStep = afterStep;
    shell.macroNotLoadable = reportMacroNotLoadable;
    shell.seed = options.seed ? *options.seed : seedFromClock();
    int exitCode = 0;
    try {
        app.Run();
    } catch (const ProgramExit& exit) {
        exitCode = exit.exitCode;
    }
    finishRun(exitCode);
    return exitCode;
}
