#include "app/Run.h"

#include "app/Shell.h"
#include "app/Trace.h"
#include "macro/Animation.h"
#include "platform/FileNames.h"
#include "platform/Font.h"
#include "platform/Frontends.h"
#include "platform/GifRecorder.h"
#include "platform/Kernel.h"
#include "platform/Png.h"
#include "platform/RunTime.h"
#include "platform/Surface.h"
#include "platform/TickLoop.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// What the run keeps beyond the program's own state: where it shows and draws, the outputs and
// the step count.
struct RunOutputs {
    Options options;
    std::string windowsFolder;
    std::unique_ptr<Frontend> frontend;
    std::unique_ptr<Surface> desktop;
    TickSettings ticks;
    std::unique_ptr<Trace> trace;
    std::unique_ptr<GifRecorder> recorder;
    std::unique_ptr<Font> font;
    MacroChoice macro;
    std::unique_ptr<Shell> shell;
    uint64_t steps = 0;
    bool snapshotTaken = false;
};

RunOutputs run;

// A command-line fault found while the run is set up (an output that cannot be written, a
// display that cannot be opened): reported, and the run ends with its exit code before any tick.
struct RefusedCommandLine {
    int exitCode;
};

[[noreturn]] void refuse(const std::string& reason) {
    throw RefusedCommandLine{badCommandLine(reason)};
}

// A run that ended before its first step showed nothing of its own: the picture and the
// recording a previous run left are worth more than the empty desktop.
bool anyStepRan() {
    return run.steps > 0;
}

void takeSnapshot() {
    if (run.snapshotTaken || run.options.png.empty() || !anyStepRan()) {
        return;
    }
    run.snapshotTaken = true;
    if (!writePng(run.options.png, *run.desktop)) {
        std::fprintf(stderr, "zelmora: could not write %s\n", run.options.png.c_str());
    }
}

void finishRecording() {
    if (!run.recorder) {
        return;
    }
    if (!anyStepRan()) {
        run.recorder->abandon();
    } else if (!run.recorder->finish()) {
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
        const Animation* animation = run.shell ? run.shell->animation() : nullptr;
        run.trace->finish(exitCode, animation != nullptr ? animation->variables() : none);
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
    if (run.recorder) {
        run.recorder->addFrame(*run.desktop, run.desktop->takeChangedArea());
    }
}

// The colours drawings can bring: the sixteen pen colours, and black and white of the text.
std::vector<uint32_t> drawingColours() {
    std::vector<uint32_t> colours{0x000000, 0xFFFFFF};
    for (const auto& row : colourTable) {
        colours.push_back(static_cast<uint32_t>(lowByte(row[red])) << 16 |
                          static_cast<uint32_t>(lowByte(row[green])) << 8 | lowByte(row[blue]));
    }
    return colours;
}

void startRecording(const std::string& path) {
    Surface& desktop = *run.desktop;
    desktop.takeChangedArea();
    run.recorder = std::make_unique<GifRecorder>(path, desktop, drawingColours());
    if (!run.recorder->isOpen()) {
        refuse("--record: cannot write " + path);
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
        run.macro.given = true;
        run.macro.fileName = macroPath.filename().string();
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
        refuse(option + ": cannot write " + path + ": " + reason);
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
            refuse("--display " + display + ": " + opened.failure);
        }
        std::fprintf(stderr, "zelmora: %s; showing nothing\n", opened.failure.c_str());
        return "none";
    }
    options.width = opened.width;
    options.height = opened.height;
    run.frontend = std::move(opened.frontend);
    return display;
}

void setUpDisplay(Options& options) {
    const std::string display = openDisplay(options);
    if (!run.frontend) {
        run.frontend = makeHeadlessFrontend();
    }
    run.ticks.realTime = options.realTime.value_or(display != "none");
    run.ticks.tickLimit = options.ticks;
}

void setUpDesktop(const Options& options) {
    run.desktop = std::make_unique<Surface>(options.width, options.height);
    Surface& desktop = *run.desktop;
    desktop.setBackgroundColour(options.background);
    if (!options.wallpaper.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!readPng(options.wallpaper, width, height, pixels)) {
            refuse("--wallpaper: cannot read the PNG picture " + options.wallpaper);
        }
        desktop.setWallpaper(width, height, std::move(pixels));
    }
    desktop.repaint();
}

int setUpAndRun(const Options& given) {
    run.options = given;
    Options& options = run.options;
    run.windowsFolder = chooseWindowsDirectory(options);
    checkOutputPath("--png", options.png);
    checkOutputPath("--record", options.record);
    if (!options.trace.empty()) {
        run.trace = std::make_unique<Trace>();
        std::string reason;
        if (!run.trace->open(options.trace, reason)) {
            refuse("--trace: cannot write " + options.trace + ": " + reason);
        }
    }
    std::signal(SIGINT, closeOnSignal);
    std::signal(SIGTERM, closeOnSignal);
    setUpDisplay(options);
    setUpDesktop(options);
    if (!options.record.empty()) {
        startRecording(options.record);
    }
    run.font = std::make_unique<Font>(options.font.empty() ? defaultFontFile : options.font);
    ShellHooks hooks;
    hooks.onMacroError = reportMacroError;
    hooks.beforeStep = beforeStep;
    hooks.afterStep = afterStep;
    hooks.macroNotLoadable = reportMacroNotLoadable;
    hooks.drawing = run.trace.get();
    const uint64_t seed = options.seed ? *options.seed : seedFromClock();
    run.shell = std::make_unique<Shell>(*run.desktop, *run.frontend, *run.font, run.windowsFolder,
                                        run.macro, seed, std::move(hooks));
    int exitCode = 0;
    try {
        Shell& shell = *run.shell;
        shell.start();
        runTicks(*run.frontend, *run.desktop, run.ticks, [&shell] {
            shell.tick();
            recordTick();
        });
        takeSnapshot();
        shell.close();
        run.frontend->shutDown(*run.desktop);
    } catch (const ProgramExit& exit) {
        exitCode = exit.exitCode;
    }
    finishRun(exitCode);
    return exitCode;
}

} // namespace

int runZelmora(const Options& options) {
    try {
        return setUpAndRun(options);
    } catch (const RefusedCommandLine& refused) {
        return refused.exitCode;
    }
}
