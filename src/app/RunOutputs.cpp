/*
 * Writes a run's trace, recording and closing picture as the session's hooks call in. begin resets
 * the step count, opens the trace and starts the recorder; beforeStep, afterStep and error feed
 * the trace; afterTick adds a frame to the recording; finish writes the picture and closes the
 * trace and the recording. stepCount decides whether the run showed anything: with none, no
 * picture is written and the recording is abandoned. Under --watch, begin is called again after
 * each finish, and it resets the counters and makes a new recorder.
 */
#include "app/RunOutputs.h"

#include "macro/DrawingColours.h"
#include "platform/Png.h"
#include "platform/Surface.h"

#include <cstdio>

RunOutputs::RunOutputs(const Options& options, Surface& desktop)
    : options(options), desktop(desktop) {
    // Only the Trace object is made here; begin opens it, so drawing() stays null until then.
    if (!options.trace.empty()) {
        trace = std::make_unique<Trace>();
    }
}

bool RunOutputs::begin(Failure& failure) {
    // begin runs again for every --watch run, so the counts start over here; the trace is
    // reopened, not remade.
    stepCount = 0;
    snapshotTaken = false;
    if (trace) {
        std::string reason;
        traceOpen = trace->open(options.trace, reason);
        if (!traceOpen) {
            failure.reason = "--trace: cannot write " + options.trace + ": " + reason;
            return false;
        }
    }
    std::string missingModule;
    // makeRecorder fills missingModule when the format needs a module; left empty, the failure is
    // a file that cannot be written.
    if (!options.record.empty() && !startRecording(missingModule)) {
        failure.moduleMissing = !missingModule.empty();
        failure.reason =
            failure.moduleMissing ? missingModule : "--record: cannot write " + options.record;
        return false;
    }
    return true;
}

bool RunOutputs::startRecording(std::string& missingModule) {
    // The area changed so far is taken and dropped, so the recording's first frame holds only what
    // a tick changed.
    desktop.takeChangedArea();
    recorder = makeRecorder(options.record, desktop, drawingColours(), missingModule);
    // A recorder that failed to open is dropped, so afterTick and finish see none.
    if (!recorder->isOpen()) {
        recorder.reset();
        return false;
    }
    return true;
}

void RunOutputs::beforeStep(const Animation& animation) {
    ++stepCount;
    if (traceOpen) {
        trace->step(stepCount, animation.line(), animation.column(), animation.characterAtCursor());
    }
}

void RunOutputs::afterStep(const StepResult& result) {
    if (traceOpen && result.kind == StepResult::Kind::passEnded) {
        trace->restart();
    }
}

void RunOutputs::error(const MacroError& error) {
    if (traceOpen) {
        trace->error(error.message);
    }
}

void RunOutputs::afterTick(const Rect& changed) {
    if (recorder) {
        recorder->addFrame(desktop, changed);
    }
}

// A run that ended before its first step showed nothing of its own: the picture and the
// recording a previous run left are worth more than the empty desktop.
void RunOutputs::takeSnapshot() {
    // Session::run takes the snapshot before the shell's close repaints the desktop; the second
    // call from finish then returns here.
    if (snapshotTaken || options.png.empty() || stepCount == 0) {
        return;
    }
    snapshotTaken = true;
    if (!writePng(options.png, desktop)) {
        std::fprintf(stderr, "zelmora: could not write %s\n", options.png.c_str());
    }
}

void RunOutputs::finish(int exitCode, const std::array<Real, 10>* variables) {
    takeSnapshot();
    if (recorder) {
        // Abandoned rather than finished, so a file a previous run left is not replaced.
        if (stepCount == 0) {
            recorder->abandon();
        } else if (!recorder->finish()) {
            std::fprintf(stderr, "zelmora: could not write %s\n", options.record.c_str());
        }
        recorder.reset();
    }
    if (traceOpen) {
        // Without an animation, the vars line holds ten zeros from this default array.
        static const std::array<Real, 10> none{};
        trace->finish(exitCode, variables != nullptr ? *variables : none);
        // Cleared so that another finish writes nothing more to the trace.
        traceOpen = false;
    }
}

std::optional<uint64_t> RunOutputs::recordingSize() const {
    if (!recorder) {
        return std::nullopt;
    }
    // None before begin opens a recorder and after finish resets it.
    return recorder->sizeSoFar();
}
