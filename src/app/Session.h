// A session of the program: the macro stepped tick after tick on the desktop and shown by the
// frontend until the program is closed. The window's keys pause, step, change the speed,
// restart, save a picture and record; with --watch every save of the macro's files starts it
// again from a fresh state, and a run that ends waits for the next save.
#pragma once

#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "app/Playback.h"
#include "app/ProgressLine.h"
#include "app/RunOutputs.h"
#include "app/Shell.h"
#include "platform/FileWatcher.h"
#include "platform/Frontends.h"
#include "platform/Recorder.h"

#include <cstdint>
#include <memory>
#include <string>

class Font;
class Surface;

struct SessionSetup {
    Frontend& frontend;
    Surface& desktop;
    Font& font;
    std::string windowsFolder;
    MacroChoice macro;
    uint64_t seed = 0;
    bool realTime = false;
    bool shown = false; // the frontend shows the desktop somewhere
};

class Session {
  public:
    Session(const Options& options, const SessionSetup& setup);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // Runs until the program ends; its exit code. A command line the outputs cannot follow
    // ends it with 2 before any tick.
    int run();

  private:
    enum class State : uint8_t {
        running,   // ticks run
        ended,     // the run is over; waiting for a save
        notLoaded, // the macro could not be read; waiting for a save
    };

    ShellHooks shellHooks();
    void start();
    void loop();
    bool tickLimitReached() const;
    bool mayTick() const;
    void idle();
    void waitForTickTime();
    void tick();
    void endRun(int exitCode);
    void restart(const std::string& why);
    void finish(int exitCode);

    void attend();
    void obey(UserCommand command);
    void checkSavedFiles(int64_t now);
    void followFiles();
    void showState(int64_t now);
    void showTitle(int64_t now);
    Overlay overlay() const;
    void tell(const std::string& message);
    void writeLine(const std::string& line);
    std::string pathShown() const;

    void savePicture();
    void toggleRecording();
    void stopRecording();
    std::string besideMacro(const std::string& extension) const;

    const Options& options;
    Frontend& frontend;
    Surface& desktop;
    const bool realTime;
    const bool shown;
    RunOutputs outputs;
    ErrorReport errors;
    std::unique_ptr<Shell> shell;
    Playback playback;
    std::unique_ptr<FileWatcher> watcher;
    ProgressLine progress;
    std::unique_ptr<Recorder> keyRecording;
    std::string keyRecordingPath;

    State state = State::running;
    uint64_t ticks = 0; // of this run of the macro
    int64_t nextDue = 0;
    int64_t lastAttended = 0;
    int64_t titleShownAt = 0;
    uint64_t ticksInTitle = 0;
    std::size_t filesFollowed = 0;
    uint64_t errorsShown = ~uint64_t{0}; // the error report count the overlay shows
    std::string status;                  // a passing note in the overlay
    int64_t statusUntil = 0;
    bool statusChanged = false;
};
