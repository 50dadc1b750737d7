// Records the desktop as an animated GIF that loops forever: one frame per tick, 2/100 s each.
// A tick that changed nothing lengthens the frame before it; every other frame holds only the
// rectangle that changed, its unchanged pixels transparent where the palette leaves an entry
// for that, so that they compress to almost nothing. The bytes go to a sink: a file written under
// a temporary name beside its target and renamed into place by finish, so a recording is complete
// or absent, never half-written; or memory.
#pragma once

#include "platform/GifPalette.h"
#include "platform/GifWriter.h"
#include "platform/Recorder.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteSink;
class GifLzw;
class Surface;

class GifRecorder final : public Recorder {
  public:
    static constexpr int tickDelay = 2; // hundredths of a second

    // Starts recording `surface`. `drawingColours` are the colours drawings may bring (pens,
    // text); they stay exact in the palette, with the colours of the surface and of its
    // background. Check isOpen: false when the file cannot be created.
    GifRecorder(const std::string& path, const Surface& surface,
                const std::vector<uint32_t>& drawingColours);
    GifRecorder(std::unique_ptr<ByteSink> sink, const Surface& surface,
                const std::vector<uint32_t>& drawingColours);
    ~GifRecorder() override; // finishes

    bool isOpen() const override { return opened; }

    // One tick. `changed` covers everything that changed since the previous tick, as the
    // surface's takeChangedArea tells it; the first frame is always the whole surface.
    void addFrame(const Surface& surface, const Rect& changed) override;

    // Writes the last frame and puts the file in place; true when the recording is complete.
    // Safe to call more than once (later calls answer the first result) and from an exit
    // procedure. A recording without ticks holds the surface as it was at the start.
    bool finish() override;
    // About the file's size so far: its compressed pictures, without the headers around them.
    std::optional<uint64_t> sizeSoFar() const override { return codedBytes; }

    // Ends without putting anything in place: a file at the target stays as it was. Later
    // calls of finish answer false.
    void abandon() override;

  private:
    struct Frame {
        Rect area;
        std::vector<uint8_t> indexes; // the area's palette entries, row by row
        int delay = 0;
        std::optional<uint8_t> transparentIndex;
    };

    bool start(const Surface& surface, const std::vector<uint32_t>& drawingColours);
    Frame capture(const std::vector<uint32_t>& pixels, const Rect& area);
    Frame captureChanges(const Surface& surface, const Rect& area);
    Rect differingArea(const Surface& surface, const Rect& changed) const;
    void remember(const Surface& surface, const Rect& area);
    void lengthenPending();
    bool writePending();

    GifWriter writer;
    bool opened = false;
    std::unique_ptr<GifPalette> palette;
    std::unique_ptr<GifLzw> compressor;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown; // the picture as the frames so far leave it
    std::unique_ptr<Frame> pending;
    uint64_t codedBytes = 0;
    bool failed = false;
    bool finished = false;
    bool finishedWell = false;
};
