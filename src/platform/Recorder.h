// A recording of the desktop, one frame per tick of 20 ms, in the format its file's extension
// names. Whatever the format, the file appears only when the recording is complete.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Surface;

class Recorder {
  public:
    static constexpr int tickMilliseconds = 20;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    virtual ~Recorder() = default; // a recording not abandoned is finished

    // False when the file cannot be created.
    virtual bool isOpen() const = 0;
    // One tick. `changed` covers everything that changed since the previous tick, as the
    // surface's takeChangedArea tells it.
    virtual void addFrame(const Surface& surface, const Rect& changed) = 0;
    // Puts the file in place; true when the recording is complete. Later calls answer the
    // first result. A recording without ticks holds the surface as it was at the start.
    virtual bool finish() = 0;
    // Ends without putting anything in place; later calls of finish answer false.
    virtual void abandon() = 0;
    // About the file's size so far; none for a format that puts the file together only at the
    // end.
    virtual std::optional<uint64_t> sizeSoFar() const = 0;
};

// The recorder for the extension of `path` (in any case): .gif, .webp or .mp4. Check isOpen:
// false also for another extension, and for a format whose module cannot be loaded, which
// `missingModule` then names with the reason. `drawingColours` are the colours drawings may
// bring; a format with a palette keeps them exact.
std::unique_ptr<Recorder> makeRecorder(const std::string& path, const Surface& surface,
                                       const std::vector<uint32_t>& drawingColours,
                                       std::string& missingModule);
