#include "app/Session.h"

#include "macro/DrawingColours.h"
#include "platform/CloseRequest.h"
#include "platform/Png.h"
#include "platform/Surface.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int64_t tickPeriod = 20000;     // microseconds of real time a tick
constexpr int64_t attendInterval = 10000; // how often the files and the title are looked at
// While ticks run the title would change every tick; a few times a second is as often as anyone
// reads it, and every change has the window manager draw the title bar again.
constexpr int64_t titleInterval = 250000;
// Paused with nothing to look at: the frontend's wait ends at the next key or close request.
constexpr int64_t nothingDue = 60000000;
constexpr int64_t noteDuration = 3000000;  // how long a note stays in the overlay
constexpr uint64_t ticksBetweenLooks = 64; // back to back, the clock is read this seldom
constexpr std::size_t errorsInOverlay = 3;

ErrorVoice errorVoice(const Options& options) {
    if (options.quiet) {
        return ErrorVoice::quiet;
    }
    return options.errors ? ErrorVoice::every : ErrorVoice::distinct;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

Session::Session(const Options& options, const SessionSetup& setup)
    : options(options), frontend(setup.frontend), desktop(setup.desktop), realTime(setup.realTime),
      shown(setup.shown), outputs(options, setup.desktop),
      errors(errorVoice(options), [this](const std::string& line) { writeLine(line); }),
      progress(!setup.shown && standardErrorIsTerminal(), monotonicMicroseconds()) {
    shell = std::make_unique<Shell>(setup.desktop, setup.frontend, setup.font, setup.windowsFolder,
                                    setup.macro, setup.seed, shellHooks());
    if (options.watch) {
        watcher = std::make_unique<FileWatcher>();
        if (!watcher->working()) {
            writeLine("zelmora: --watch: cannot follow the files: " + watcher->failure());
        }
    }
}

Session::~Session() = default;

// A line on standard error never runs into the progress line.
void Session::writeLine(const std::string& line) {
    progress.clear();
    std::fprintf(stderr, "%s\n", line.c_str());
}

ShellHooks Session::shellHooks() {
    ShellHooks hooks;
    hooks.onMacroError = [this](const MacroError& error) {
        outputs.error(error);
        errors.report(error);
    };
    hooks.beforeStep = [this](const Animation& animation) { outputs.beforeStep(animation); };
    hooks.afterStep = [this](const StepResult& result) { outputs.afterStep(result); };
    hooks.macroNotLoadable = [this](const std::string& path) {
        writeLine("zelmora: cannot open the macro file " + path);
    };
    return hooks;
}

int Session::run() {
    RunOutputs::Failure failure;
    if (!outputs.begin(failure)) {
        return failure.moduleMissing ? missingModule(failure.reason)
                                     : badCommandLine(failure.reason);
    }
    shell->setDrawing(outputs.drawing());
    int exitCode = 0;
    try {
        start();
        loop();
        outputs.takeSnapshot();
        shell->close();
        frontend.shutDown(desktop);
    } catch (const ProgramExit& exit) {
        exitCode = exit.exitCode;
    }
    finish(exitCode);
    return exitCode;
}

// Without --watch a macro that cannot be loaded ends the program, as it always has; with it the
// session waits for the file to be saved.
void Session::start() {
    if (!watcher) {
        shell->start();
        errors.setMacroPath(pathShown());
        return;
    }
    watcher->forgetAll();
    state = shell->restart(true) ? State::running : State::notLoaded;
    errors.setMacroPath(pathShown());
    followFiles();
}

std::string Session::pathShown() const {
    return options.macroFile.empty() ? shell->macroPath() : options.macroFile;
}

void Session::loop() {
    nextDue = monotonicMicroseconds();
    lastAttended = nextDue - attendInterval;
    for (;;) {
        if (closeWanted() || frontend.closeRequested()) {
            return;
        }
        attend();
        if (state == State::running && tickLimitReached()) {
            if (!watcher) {
                return;
            }
            endRun(0);
        }
        if (!mayTick()) {
            idle();
            continue;
        }
        if (realTime) {
            const int64_t now = monotonicMicroseconds();
            if (now < nextDue) {
                frontend.waitUntilDue(nextDue);
                continue;
            }
            // Missed ticks are not queued up: after a late tick at most one more is due at
            // once, as with a timer that holds one pending message, and the rate drops.
            nextDue = std::max(nextDue + playback.periodMicroseconds(tickPeriod), now);
        }
        tick();
    }
}

// Paused, or waiting for a save: a window keeps answering its keys, a headless run sleeps until
// a followed file changes. Nothing ticks, so nothing is due but a look at the followed files, a
// note's end and the title of a step.
void Session::idle() {
    const int64_t now = monotonicMicroseconds();
    int64_t due = now + (watcher ? tickPeriod : nothingDue);
    if (!status.empty()) {
        due = std::min(due, statusUntil);
    }
    if (shown && ticks != ticksInTitle) {
        due = std::min(due, lastAttended + attendInterval);
    }
    if (watcher && !shown) {
        watcher->waitForEvent(due);
    } else {
        frontend.waitUntilDue(due);
    }
}

bool Session::tickLimitReached() const {
    return options.ticks && ticks >= *options.ticks;
}

bool Session::mayTick() const {
    return state == State::running && playback.mayTick();
}

void Session::tick() {
    try {
        shell->tick();
    } catch (const ProgramExit& exit) {
        errors.reportEnding(shell->animation()->exitError());
        if (!watcher) {
            throw;
        }
        endRun(exit.exitCode);
        return;
    }
    const Rect changed = desktop.takeChangedArea();
    outputs.afterTick(changed);
    if (keyRecording) {
        keyRecording->addFrame(desktop, changed);
    }
    ++ticks;
    playback.ticked();
    frontend.present(desktop, changed);
}

// The outputs of a run are finished where it ends; the next save starts them anew.
void Session::endRun(int exitCode) {
    followFiles(); // before the outputs say the run is over: a file made after that is seen
    stopRecording();
    const Animation* animation = shell->animation();
    outputs.finish(exitCode, animation != nullptr ? &animation->variables() : nullptr);
    state = State::ended;
    progress.clear();
}

void Session::restart(const std::string& why) {
    if (state == State::running) {
        endRun(0);
    }
    writeLine("zelmora: " + why + ": starting " + fileName(shell->macroPath()) + " again");
    errors.forget();
    ticks = 0;
    if (watcher) {
        watcher->forgetAll(); // before the files are read: a save while they are is not lost
    }
    state = shell->restart(options.keepDrawings) ? State::running : State::notLoaded;
    errors.setMacroPath(pathShown());
    RunOutputs::Failure failure;
    if (!outputs.begin(failure)) {
        writeLine("zelmora: " + failure.reason);
    }
    shell->setDrawing(outputs.drawing());
    followFiles();
    nextDue = monotonicMicroseconds();
    frontend.present(desktop, desktop.bounds());
}

void Session::finish(int exitCode) {
    stopRecording();
    const Animation* animation = shell->animation();
    outputs.finish(exitCode, animation != nullptr ? &animation->variables() : nullptr);
    progress.clear();
    const std::string summary = errors.repeatSummary();
    if (!summary.empty()) {
        writeLine(summary);
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

// Between ticks: the keys at every turn, the files, the title and the progress line now and
// then, so that ticks back to back lose no time to them.
void Session::attend() {
    for (const UserCommand command : frontend.takeCommands()) {
        obey(command);
    }
    if (!realTime && mayTick() && ticks % ticksBetweenLooks != 0) {
        return;
    }
    const int64_t now = monotonicMicroseconds();
    if (now - lastAttended < attendInterval) {
        return;
    }
    lastAttended = now;
    checkSavedFiles(now);
    showState(now);
    if (state == State::running) {
        progress.update(ProgressFacts{ticks, options.ticks, 0, outputs.recordingSize()}, now);
    }
}

void Session::obey(UserCommand command) {
    switch (command) {
    case UserCommand::pauseOrResume:
        playback.pauseOrResume();
        nextDue = monotonicMicroseconds();
        break;
    case UserCommand::stepOnce:
        playback.stepOnce();
        break;
    case UserCommand::faster:
        playback.faster();
        break;
    case UserCommand::slower:
        playback.slower();
        break;
    case UserCommand::restart:
        restart("R pressed");
        break;
    case UserCommand::savePicture:
        savePicture();
        break;
    case UserCommand::toggleRecording:
        toggleRecording();
        break;
    }
    lastAttended = 0; // the title shows the change at once
    titleShownAt = 0;
}

void Session::checkSavedFiles(int64_t now) {
    if (!watcher) {
        return;
    }
    if (watcher->saved(now)) {
        restart("a file was saved");
        return;
    }
    // Object files are loaded as the macro runs: each one it asks for is followed too.
    if (shell->filesRead().size() != filesFollowed) {
        followFiles();
    }
}

void Session::followFiles() {
    if (!watcher) {
        return;
    }
    const std::vector<std::string> files = shell->filesRead();
    for (const std::string& path : files) {
        watcher->follow(path);
    }
    filesFollowed = files.size();
}

void Session::showState(int64_t now) {
    if (!shown) {
        return;
    }
    showTitle(now);
    const bool noteDue = !status.empty() && now >= statusUntil;
    if (noteDue) {
        status.clear();
    }
    if (errors.reports() != errorsShown || noteDue || statusChanged) {
        errorsShown = errors.reports();
        statusChanged = false;
        frontend.setOverlay(overlay());
        if (!mayTick()) {
            frontend.present(desktop, {}); // no tick will show it while paused or waiting
        }
    }
}

void Session::showTitle(int64_t now) {
    if (mayTick() && now - titleShownAt < titleInterval) {
        return;
    }
    titleShownAt = now;
    ticksInTitle = ticks;
    const Animation* animation = shell->animation();
    TitleFacts facts;
    facts.macroName = fileName(shell->macroPath());
    facts.tick = ticks;
    if (animation != nullptr) {
        facts.line = animation->line();
        facts.column = animation->column();
    }
    facts.speed = realTime ? playback.speedText() : std::string();
    facts.paused = playback.paused();
    facts.ended = state != State::running;
    frontend.setTitle(windowTitle(facts));
}

Overlay Session::overlay() const {
    Overlay shownText;
    if (!status.empty()) {
        shownText.lines.push_back(status);
    }
    if (state == State::notLoaded) {
        shownText.lines.push_back("cannot open the macro file " + shell->macroPath());
        shownText.lines.push_back("waiting for it to be saved");
    }
    for (const ErrorReport::Seen& seen : errors.latest(errorsInOverlay)) {
        const std::vector<std::string> lines =
            errorOverlayLines(seen, shell->macroLine(seen.error.line));
        shownText.lines.insert(shownText.lines.end(), lines.begin(), lines.end());
    }
    return shownText;
}

// A note for the user of the window, who may not see the terminal; on standard error too.
void Session::tell(const std::string& message) {
    writeLine("zelmora: " + message);
    status = message;
    statusUntil = monotonicMicroseconds() + noteDuration;
    statusChanged = true;
}

std::string Session::besideMacro(const std::string& extension) const {
    const std::filesystem::path macro(shell->macroPath());
    return (macro.parent_path() /
            (macro.stem().string() + "-tick" + std::to_string(ticks) + extension))
        .string();
}

void Session::savePicture() {
    const std::string path = besideMacro(".png");
    if (writePng(path, desktop)) {
        tell("saved " + path);
    } else {
        tell("could not write " + path);
    }
}

void Session::toggleRecording() {
    if (keyRecording) {
        stopRecording();
        return;
    }
    keyRecordingPath = besideMacro("." + options.recordFormat);
    std::string missingModule;
    keyRecording = makeRecorder(keyRecordingPath, desktop, drawingColours(), missingModule);
    if (!keyRecording->isOpen()) {
        keyRecording.reset();
        tell(missingModule.empty() ? "could not write " + keyRecordingPath : missingModule);
        return;
    }
    tell("recording " + keyRecordingPath + " (G again stops)");
}

void Session::stopRecording() {
    if (!keyRecording) {
        return;
    }
    const bool written = keyRecording->finish();
    keyRecording.reset();
    tell(written ? "recorded " + keyRecordingPath : "could not write " + keyRecordingPath);
}
