/*
 * Implements the C interface of WebApi.h, with one ZelPlayground per handle the page holds.
 * zel_start builds a fresh desktop surface and an Animation over the files added so far. zel_run
 * steps that animation and, while a recorder exists, hands it each tick's changed area. The
 * recording calls take no handle; they act on lastStarted, which zel_start sets and zel_delete
 * clears. The error and diagnostic getters read by index and return fixed empty items past the
 * end.
 */
#include "web/WebApi.h"

#include "macro/Animation.h"
#include "macro/DrawingColours.h"
#include "macro/FileSource.h"
#include "macro/MacroCheck.h"
#include "macro/MacroText.h"
#include "platform/ByteSink.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/GifRecorder.h"
#include "platform/Surface.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Where the animation looks for its object files; the page's files live there.
constexpr const char* windowsDirectory = "/windows";

// These live at namespace scope, so the references the getters return for an index past the end
// stay valid for the module's lifetime.
const MacroError noError{0, 0, ""};
const Diagnostic noDiagnostic{};

// The recording functions name no playground: they follow the one the page started last.
ZelPlayground* lastStarted = nullptr;

} // namespace

// exitCode stays -1 until the macro exits; from then on zel_run does no more steps.
struct ZelPlayground {
    MemoryFiles files;
    Font font; // DejaVu Sans Bold at the desktop's path, which the host provides
    std::unique_ptr<Surface> desktop;
    std::vector<MacroError> errors;
    std::vector<Diagnostic> diagnostics; // of the last zel_check
    std::unique_ptr<Animation> animation;
    int exitCode = -1;
    std::string exitMessage;
    std::vector<uint8_t> recording;
    std::unique_ptr<GifRecorder> recorder; // while recording, into `recording`
};

extern "C" {

// JavaScript uses this room to copy bytes into the module's memory, passes the offset to
// zel_add_file, zel_start or zel_check, and releases it with zel_free.
void* zel_alloc(std::size_t size) {
    return std::malloc(size);
}

void zel_free(void* memory) {
    std::free(memory);
}

ZelPlayground* zel_new(void) {
    return std::make_unique<ZelPlayground>().release(); // owned by the page until zel_delete
}

void zel_delete(ZelPlayground* playground) {
    // Clearing lastStarted before deleting keeps the recording functions from reaching a deleted
    // playground.
    if (playground == lastStarted) {
        lastStarted = nullptr;
    }
    // The unique_ptr deletes the playground as it leaves scope.
    const std::unique_ptr<ZelPlayground> owned(playground);
}

void zel_add_file(ZelPlayground* playground, const char* name, const uint8_t* bytes,
                  std::size_t size) {
    // Files are stored under the directory given to both the animation and the checker, so
    // cube.3d2 becomes /windows/cube.3d2.
    playground->files.add(std::string(windowsDirectory) + "/" + name,
                          std::string(reinterpret_cast<const char*>(bytes), size));
}

int zel_start(ZelPlayground* playground, const uint8_t* macro, std::size_t size, int width,
              int height, uint64_t seed) {
    // The width and height are cast to uint16_t for AnimationSetup below, which caps them at
    // 65535.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        return -1;
    }
    // The recorder and animation are dropped and the old errors and exit state are cleared before
    // the desktop is replaced, so nothing from the last run carries over. Added files stay.
    playground->recorder.reset();
    playground->animation.reset();
    playground->errors.clear();
    playground->exitCode = -1;
    playground->exitMessage.clear();
    playground->desktop = std::make_unique<Surface>(width, height);
    playground->desktop->setBackgroundColour(0x000000);
    playground->desktop->repaint();
    // The callback captures the playground, so errors land in this playground's list for as long
    // as the animation lives.
    const AnimationHost host{
        [playground](const MacroError& error) { playground->errors.push_back(error); },
        playground->files};
    const AnimationSetup setup{windowsDirectory, static_cast<uint16_t>(width),
                               static_cast<uint16_t>(height), seed};
    playground->animation = std::make_unique<Animation>(
        MacroText::fromBytes(std::string_view(reinterpret_cast<const char*>(macro), size)), host,
        setup);
    lastStarted = playground;
    return 0;
}

int zel_run(ZelPlayground* playground, int ticks) {
    // Returns 0 without stepping before any start, or once the macro has exited.
    if (!playground->animation || playground->exitCode >= 0) {
        return 0;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        // Each tick draws on a fresh canvas, with the defaults, as the desktop program's does.
        Canvas canvas(*playground->desktop, playground->font);
        const StepResult result = playground->animation->step(canvas);
        if (result.kind == StepResult::Kind::exit) {
            playground->exitCode = result.exitCode;
            playground->exitMessage = playground->animation->exitMessage();
            // The count includes the tick that exited, and that tick adds no frame to a recording.
            return tick + 1;
        }
        if (playground->recorder) {
            // Taking the changed area gives each frame only what this tick changed.
            playground->recorder->addFrame(*playground->desktop,
                                           playground->desktop->takeChangedArea());
        }
    }
    return ticks;
}

int zel_record_start(void) {
    // A recording needs a desktop, which exists only after a zel_start.
    if (lastStarted == nullptr || !lastStarted->desktop) {
        return -1;
    }
    Surface& desktop = *lastStarted->desktop;
    desktop.takeChangedArea(); // what changed before belongs to no frame
    lastStarted->recorder = std::make_unique<GifRecorder>(
        std::make_unique<MemorySink>(lastStarted->recording), desktop, drawingColours());
    // Returns -1 when the new recorder reports it is not open.
    return lastStarted->recorder->isOpen() ? 0 : -1;
}

int zel_record_finish(void) {
    if (lastStarted == nullptr || !lastStarted->recorder) {
        return 0;
    }
    // Resetting the recorder after finish means later ticks add no frames.
    const bool complete = lastStarted->recorder->finish();
    lastStarted->recorder.reset();
    // The length is returned only for a complete recording. The bytes stay in recording either
    // way.
    return complete ? static_cast<int>(lastStarted->recording.size()) : 0;
}

const uint8_t* zel_record_bytes(void) {
    return lastStarted != nullptr ? lastStarted->recording.data() : nullptr;
}

int zel_exit_code(const ZelPlayground* playground) {
    return playground->exitCode;
}

const char* zel_exit_message(const ZelPlayground* playground) {
    return playground->exitMessage.c_str();
}

const uint32_t* zel_pixels(const ZelPlayground* playground) {
    // Null before the first zel_start, when there is no desktop yet.
    return playground->desktop ? playground->desktop->rows().data() : nullptr;
}

int zel_width(const ZelPlayground* playground) {
    return playground->desktop ? playground->desktop->width() : 0;
}

int zel_height(const ZelPlayground* playground) {
    return playground->desktop ? playground->desktop->height() : 0;
}
}

namespace {

// Past the last item: `none` (line and column 0, no message), since nothing may throw here.
template <typename Item>
const Item& itemAt(const std::vector<Item>& items, int index, const Item& none) {
    // The sign is tested before the cast to size_t, so -1 cannot wrap to a huge index. With two
    // items, both -1 and 2 yield none.
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? items[static_cast<std::size_t>(index)]
               : none;
}

const MacroError& errorAt(const ZelPlayground* playground, int index) {
    return itemAt(playground->errors, index, noError);
}

const Diagnostic& diagnosticAt(const ZelPlayground* playground, int index) {
    return itemAt(playground->diagnostics, index, noDiagnostic);
}

} // namespace

extern "C" {

int zel_error_count(const ZelPlayground* playground) {
    return static_cast<int>(playground->errors.size());
}

int zel_error_line(const ZelPlayground* playground, int index) {
    return errorAt(playground, index).line;
}

int zel_error_column(const ZelPlayground* playground, int index) {
    return errorAt(playground, index).column;
}

const char* zel_error_message(const ZelPlayground* playground, int index) {
    return errorAt(playground, index).message.c_str();
}
}

extern "C" {

int zel_check(ZelPlayground* playground, const uint8_t* macro, std::size_t size) {
    // Replaces the previous diagnostics. It works apart from any animation and reads object files
    // from the same /windows directory.
    playground->diagnostics = checkMacro(
        MacroText::fromBytes(std::string_view(reinterpret_cast<const char*>(macro), size)),
        playground->files, windowsDirectory);
    return static_cast<int>(playground->diagnostics.size());
}

int zel_diagnostic_line(const ZelPlayground* playground, int index) {
    return diagnosticAt(playground, index).line;
}

int zel_diagnostic_column(const ZelPlayground* playground, int index) {
    return diagnosticAt(playground, index).column;
}

int zel_diagnostic_severity(const ZelPlayground* playground, int index) {
    // Every severity other than a warning is reported as 0.
    return diagnosticAt(playground, index).severity == Severity::warning ? 1 : 0;
}

const char* zel_diagnostic_message(const ZelPlayground* playground, int index) {
    return diagnosticAt(playground, index).message.c_str();
}

const char* zel_diagnostic_rule(const ZelPlayground* playground, int index) {
    return diagnosticAt(playground, index).rule.c_str();
}
}
