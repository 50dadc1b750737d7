// The files a run of the macro writes: the trace, the recording and the picture after its last
// tick. With --watch every run of the macro writes them anew, under the same names.
#pragma once

#include "app/CommandLine.h"
#include "app/Trace.h"
#include "macro/Animation.h"
#include "platform/Recorder.h"
#include "platform/Rect.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class Surface;

class RunOutputs {
  public:
    RunOutputs(const Options& options, Surface& desktop);

    // Why the outputs cannot be written: a fault of the command line, such as a folder that
    // takes no file, or a module of the program's own that the recording's format needs.
    struct Failure {
        std::string reason;
        bool moduleMissing = false;
    };
    // Opens the trace and starts the recording; false, with the option and why in `failure`,
    // when one of them cannot be written.
    bool begin(Failure& failure);
    // What draws on the desktop is traced.
    CanvasObserver* drawing() { return traceOpen ? trace.get() : nullptr; }

    void beforeStep(const Animation& animation);
    void afterStep(const StepResult& result);
    void error(const MacroError& error);
    void afterTick(const Rect& changed); // the tick's frame of the recording

    // The picture of the desktop as the last tick left it, once a step ran.
    void takeSnapshot();
    // Writes the picture, puts the recording and the trace in place. `variables`: of the
    // animation, when there was one.
    void finish(int exitCode, const std::array<Real, 10>* variables);

    uint64_t steps() const { return stepCount; }
    // The recording's size so far; none without a recording.
    std::optional<uint64_t> recordingSize() const;

  private:
    bool startRecording(std::string& missingModule);

    const Options& options;
    Surface& desktop;
    std::unique_ptr<Trace> trace;
    bool traceOpen = false;
    std::unique_ptr<Recorder> recorder;
    uint64_t stepCount = 0;
    bool snapshotTaken = false;
};
