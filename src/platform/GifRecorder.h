// Records the desktop as an animated GIF that loops forever: one frame per tick, 2/100 s each.
// A tick that changed nothing lengthens the frame before it; every other frame holds only the
// smallest rectangle around the pixels that changed. The pixels it leaves as they were take
// either their own colour or the transparent entry, whichever makes fewer runs, and the entry
// most of them show serves as the transparent one where no changed pixel needs it: unchanged
// pixels then compress to almost nothing. The first entry no changed pixel needs serves instead
// where it makes no more runs, as a frame of the first entries alone needs no colour table of its
// own; a frame of other few colours brings its own small table when that makes it shorter. The
// bytes go to a sink: a file written under a temporary name beside its target and renamed into
// place by finish, so a recording is complete or absent, never half-written; or memory.
#pragma once

#include "platform/GifLzw.h"
#include "platform/GifPalette.h"
#include "platform/GifWriter.h"
#include "platform/Recorder.h"
#include "platform/Rect.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteSink;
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
    // Pixels of one palette entry in a row, changed or left as they were.
    struct PixelRun {
        uint8_t entry;
        bool unchanged;
        uint32_t length;
    };
    // The fewest changes of entry from a run on, as its own entry and as the transparent one.
    using RunChoices = std::array<uint32_t, 2>;
    // Pixels of one colour in a row of the changed area, changed or not.
    struct Piece {
        int left, right;
        uint32_t colour;
        bool unchanged;
    };
    struct CachedEntry {
        uint32_t rgb = 0;
        uint8_t entry = 0;
        bool known = false;
    };

    bool start(const Surface& surface, const std::vector<uint32_t>& drawingColours);
    Rect takeChanges(const Surface& surface, const Rect& area);
    void takeChangesOfRow(const uint32_t* now, uint32_t* was, int y, const Rect& area, Rect& box);
    GifImage captureWhole(const std::vector<uint32_t>& pixels, const Rect& area);
    GifImage captureChanges(const Rect& area, const Rect& box);
    void addRuns(const uint32_t* row, int left, int right);
    void addRun(uint8_t entry, bool unchanged, uint32_t length);
    std::optional<uint8_t> chooseTransparent();
    static RunChoices choicesFrom(const PixelRun& run, uint8_t entryAfter, uint8_t transparent,
                                  const RunChoices& after);
    uint32_t changesToEnd(uint8_t transparent);
    std::array<uint32_t, 2> changesToEnd(uint8_t transparent, uint8_t other);
    void fillUnchanged(uint8_t transparent);
    void takeRunsAsTheyAre();
    GifImage compress(const Rect& area, std::optional<uint8_t> transparent);
    uint8_t entryOf(uint32_t rgb);
    void lengthenPending();
    bool writePending();

    GifWriter writer;
    bool opened = false;
    std::unique_ptr<GifPalette> palette;
    std::unique_ptr<GifLzw> compressor;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown; // the picture as the frames so far leave it
    std::unique_ptr<GifImage> pending;
    uint64_t codedBytes = 0;
    bool failed = false;
    bool finished = false;
    bool finishedWell = false;
    // Kept from frame to frame for their room.
    std::vector<Piece> pieces;
    std::vector<std::size_t> firstPieceOfRow; // by row of the changed area, and one past
    std::vector<PixelRun> pixelRuns;
    std::vector<GifRun> runs;
    std::vector<RunChoices> runsToEnd; // fewest symbol changes from a run on
    std::optional<uint8_t> countedFor; // the transparent entry runsToEnd is for
    std::vector<RunChoices> runsToEndOfOther;
    std::array<CachedEntry, 64> entryCache;
    // Of the runs of a frame: the unchanged pixels of each entry, and the entries changed ones
    // need.
    std::array<uint64_t, GifPalette::largestSize> unchangedPixels{};
    std::bitset<GifPalette::largestSize> needed;
};
