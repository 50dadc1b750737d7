#include "platform/GifRecorder.h"

#include "platform/ByteSink.h"
#include "platform/Surface.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr int largestGifSide = 65535;
constexpr int largestDelay = 65535;
constexpr int largestCode = 4094; // as GifLzw keeps them
constexpr uint32_t unreachable = std::numeric_limits<uint32_t>::max() / 2;

// Pixels compared sixteen at a time in vector registers: most of a changed rectangle is the same
// as before, and most of a row one colour. Where the processor has AVX2, the scan of a row has a
// version of its own that uses it (a seventh fewer instructions).
using Lanes = uint32_t __attribute__((vector_size(32)));
constexpr int comparedTogether = 16;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZEL_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ZEL_WIDE_VECTORS
#endif

// Vectors never pass by value: that would take a calling convention of their own.
#define ZEL_LOAD(name, pixels)                                                                     \
    Lanes name;                                                                                    \
    std::memcpy(&name, pixels, sizeof name)

bool anyLaneSet(const Lanes& lanes) {
    uint64_t parts[sizeof(Lanes) / sizeof(uint64_t)];
    std::memcpy(parts, &lanes, sizeof parts);
    return (parts[0] | parts[1] | parts[2] | parts[3]) != 0;
}

bool blockDiffers(const uint32_t* row, const Lanes& colour) {
    ZEL_LOAD(first, row);
    ZEL_LOAD(second, row + 8);
    const Lanes differing = (first ^ colour) | (second ^ colour);
    return anyLaneSet(differing);
}

int firstOtherColour(const uint32_t* row, uint32_t colour, int x, int end) {
    const Lanes lanes = Lanes{} + colour;
    while (x + comparedTogether <= end && !blockDiffers(row + x, lanes)) {
        x += comparedTogether;
    }
    while (x < end && row[x] == colour) {
        ++x;
    }
    return x;
}

// The first x from `x` on where a pixel is not `colour` before and now.
inline int firstChangeFrom(const uint32_t* now, const uint32_t* was, uint32_t colour, int x,
                           int end) {
    const Lanes lanes = Lanes{} + colour;
    for (; x + comparedTogether <= end; x += comparedTogether) {
        ZEL_LOAD(nowFirst, now + x);
        ZEL_LOAD(wasFirst, was + x);
        ZEL_LOAD(nowSecond, now + x + 8);
        ZEL_LOAD(wasSecond, was + x + 8);
        const Lanes differing[2] = {(nowFirst ^ lanes) | (wasFirst ^ lanes),
                                    (nowSecond ^ lanes) | (wasSecond ^ lanes)};
        if (anyLaneSet(differing[0] | differing[1])) {
            // Two lanes a word, the first in its low half.
            static_assert(std::endian::native == std::endian::little);
            uint64_t pairs[comparedTogether / 2];
            std::memcpy(pairs, differing, sizeof pairs);
            int pair = 0;
            while (pairs[pair] == 0) {
                ++pair;
            }
            return x + 2 * pair + (static_cast<uint32_t>(pairs[pair]) == 0 ? 1 : 0);
        }
    }
    while (x < end && now[x] == colour && was[x] == colour) {
        ++x;
    }
    return x;
}

int codeSizeFor(int entries) { // the smallest GIF allows
    return std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(entries - 1))));
}

} // namespace

GifRecorder::GifRecorder(const std::string& path, const Surface& surface,
                         const std::vector<uint32_t>& drawingColours)
    : GifRecorder(std::make_unique<FileSink>(path), surface, drawingColours) {}

GifRecorder::GifRecorder(std::unique_ptr<ByteSink> sink, const Surface& surface,
                         const std::vector<uint32_t>& drawingColours)
    : writer(std::move(sink)) {
    opened = start(surface, drawingColours);
    if (!opened) {
        failed = true;
        finish();
    }
}

GifRecorder::~GifRecorder() {
    finish();
}

bool GifRecorder::start(const Surface& surface, const std::vector<uint32_t>& drawingColours) {
    width = surface.width();
    height = surface.height();
    if (!writer.isOpen() || width <= 0 || height <= 0 || width > largestGifSide ||
        height > largestGifSide) {
        return false;
    }
    std::vector<uint32_t> exact = drawingColours;
    exact.push_back(surface.backgroundColour());
    ColourHistogram desktopColours;
    countColours(desktopColours, surface.backgroundRows());
    countColours(desktopColours, surface.rows());
    palette = std::make_unique<GifPalette>(exact, desktopColours);
    shown = surface.copyOfRows();
    // The table starts afresh early enough for the codes to fit at any code size up to the one
    // of the global colour table.
    const int globalCodeSize = codeSizeFor(static_cast<int>(palette->entries().size()));
    compressor = std::make_unique<GifLzw>(largestCode + 1 - ((1 << globalCodeSize) + 2));
    return writer.writeScreen(width, height, palette->entries());
}

void GifRecorder::addFrame(const Surface& surface, const Rect& changed) {
    if (failed || finished || surface.width() != width || surface.height() != height) {
        return;
    }
    if (!pending) { // the first frame: the whole desktop
        shown.assign(surface.rows().begin(), surface.rows().end()); // into the same memory
        pending = std::make_unique<GifImage>(captureWhole(shown, Rect::ofSize(width, height)));
        return;
    }
    const Rect area = changed.intersected(Rect::ofSize(width, height));
    const Rect box = area.empty() ? Rect{} : takeChanges(surface, area);
    if (box.empty()) {
        lengthenPending();
        return;
    }
    auto frame = std::make_unique<GifImage>(captureChanges(area, box));
    if (!writePending()) {
        failed = true;
        return;
    }
    pending = std::move(frame);
}

// Splits the area's rows into pieces, takes the changed pixels into what is shown and answers
// the smallest rectangle around them. One pass over the pixels, before and now together.
Rect GifRecorder::takeChanges(const Surface& surface, const Rect& area) {
    pieces.clear();
    firstPieceOfRow.clear();
    Rect box;
    for (int y = area.top; y < area.bottom; ++y) {
        firstPieceOfRow.push_back(pieces.size());
        const std::ptrdiff_t rowStart = static_cast<std::ptrdiff_t>(y) * width;
        takeChangesOfRow(surface.rows().data() + rowStart, shown.data() + rowStart, y, area, box);
    }
    firstPieceOfRow.push_back(pieces.size());
    return box;
}

ZEL_WIDE_VECTORS void GifRecorder::takeChangesOfRow(const uint32_t* now, uint32_t* was, int y,
                                                    const Rect& area, Rect& box) {
    int changedLeft = area.right;
    int changedRight = area.left;
    for (int x = area.left; x < area.right;) {
        const uint32_t colour = now[x];
        const int left = x;
        if (colour == was[x]) {
            x = firstChangeFrom(now, was, colour, x + 1, area.right);
            pieces.push_back({left, x, colour, true});
            continue;
        }
        do {
            was[x++] = colour;
        } while (x < area.right && now[x] == colour && was[x] != colour);
        pieces.push_back({left, x, colour, false});
        changedLeft = std::min(changedLeft, left);
        changedRight = x;
    }
    if (changedLeft < changedRight) {
        box = box.united({changedLeft, y, changedRight, y + 1});
    }
}

// Every pixel of the area in its colour.
GifImage GifRecorder::captureWhole(const std::vector<uint32_t>& pixels, const Rect& area) {
    pixelRuns.clear();
    for (int y = area.top; y < area.bottom; ++y) {
        addRuns(pixels.data() + static_cast<std::ptrdiff_t>(y) * width, area.left, area.right);
    }
    takeRunsAsTheyAre();
    return compress(area, std::nullopt);
}

// The box's part of each piece, in runs of palette entries.
GifImage GifRecorder::captureChanges(const Rect& area, const Rect& box) {
    pixelRuns.clear();
    unchangedPixels.fill(0);
    needed.reset();
    countedFor.reset();
    const auto first =
        pieces.begin() +
        static_cast<std::ptrdiff_t>(firstPieceOfRow[static_cast<std::size_t>(box.top - area.top)]);
    const auto last =
        pieces.begin() + static_cast<std::ptrdiff_t>(
                             firstPieceOfRow[static_cast<std::size_t>(box.bottom - area.top)]);
    for (auto piece = first; piece != last; ++piece) {
        const int length = std::min(piece->right, box.right) - std::max(piece->left, box.left);
        if (length <= 0) {
            continue;
        }
        const uint8_t entry = entryOf(piece->colour);
        if (piece->unchanged) {
            unchangedPixels[entry] += static_cast<uint64_t>(length);
        } else {
            needed[entry] = true;
        }
        addRun(entry, piece->unchanged, static_cast<uint32_t>(length));
    }
    const std::optional<uint8_t> transparent = chooseTransparent();
    const bool anyChoice =
        transparent && std::any_of(pixelRuns.begin(), pixelRuns.end(), [&](const PixelRun& run) {
            return run.unchanged && run.entry != *transparent;
        });
    if (anyChoice) {
        fillUnchanged(*transparent);
    } else {
        takeRunsAsTheyAre();
    }
    return compress(box, transparent);
}

void GifRecorder::addRun(uint8_t entry, bool unchanged, uint32_t length) {
    if (!pixelRuns.empty() && pixelRuns.back().entry == entry &&
        pixelRuns.back().unchanged == unchanged) {
        pixelRuns.back().length += length;
    } else {
        pixelRuns.push_back({entry, unchanged, length});
    }
}

void GifRecorder::addRuns(const uint32_t* row, int left, int right) {
    for (int x = left; x < right;) {
        const uint32_t colour = row[x];
        const int end = firstOtherColour(row, colour, x + 1, right);
        addRun(entryOf(colour), false, static_cast<uint32_t>(end - x));
        x = end;
    }
}

// Among the entries no changed pixel needs: the one most unchanged pixels show, as they then need
// no choice at all, or the first one, which can spare the frame a colour table of its own when
// the frame shows only low entries; the first where it makes no more changes of entry. None when
// nothing is unchanged or every entry is needed.
std::optional<uint8_t> GifRecorder::chooseTransparent() {
    if (std::none_of(unchangedPixels.begin(), unchangedPixels.end(),
                     [](uint64_t pixels) { return pixels > 0; })) {
        return std::nullopt;
    }
    std::optional<uint8_t> first;
    std::optional<uint8_t> mostShown;
    for (std::size_t entry = 0; entry < palette->entries().size(); ++entry) {
        if (needed[entry]) {
            continue;
        }
        first = first.value_or(static_cast<uint8_t>(entry));
        if (!mostShown || unchangedPixels[entry] > unchangedPixels[*mostShown]) {
            mostShown = static_cast<uint8_t>(entry);
        }
    }
    if (first == mostShown) {
        return first;
    }
    const auto [byFirst, byMostShown] = changesToEnd(*first, *mostShown);
    if (byFirst <= byMostShown) {
        return first;
    }
    std::swap(runsToEnd, runsToEndOfOther);
    countedFor = mostShown;
    return mostShown;
}

// The fewest changes of entry from a run on, in its own entry and in the transparent one (only
// an unchanged run can take that), from those of the run after it.
GifRecorder::RunChoices GifRecorder::choicesFrom(const PixelRun& run, uint8_t entryAfter,
                                                 uint8_t transparent, const RunChoices& after) {
    const uint32_t own =
        std::min(after[0] + (run.entry != entryAfter), after[1] + (run.entry != transparent));
    const uint32_t clear =
        run.unchanged ? std::min(after[0] + (transparent != entryAfter), after[1]) : unreachable;
    return {own, clear};
}

// The fewest changes of entry the frame can have with `transparent`: from the last run back, the
// fewest from each run on for either choice.
uint32_t GifRecorder::changesToEnd(uint8_t transparent) {
    countedFor = transparent;
    const std::size_t count = pixelRuns.size();
    runsToEnd.resize(count);
    RunChoices after{0, 0};
    uint8_t entryAfter = pixelRuns[count - 1].entry;
    for (std::size_t i = count; i-- > 0;) {
        after = choicesFrom(pixelRuns[i], entryAfter, transparent, after);
        runsToEnd[i] = after;
        entryAfter = pixelRuns[i].entry;
    }
    return std::min(after[0], after[1]);
}

// The same for two transparent entries in one pass, the second's into runsToEndOfOther.
std::array<uint32_t, 2> GifRecorder::changesToEnd(uint8_t transparent, uint8_t other) {
    countedFor = transparent;
    const std::size_t count = pixelRuns.size();
    runsToEnd.resize(count);
    runsToEndOfOther.resize(count);
    RunChoices after{0, 0};
    RunChoices otherAfter{0, 0};
    uint8_t entryAfter = pixelRuns[count - 1].entry;
    for (std::size_t i = count; i-- > 0;) {
        after = choicesFrom(pixelRuns[i], entryAfter, transparent, after);
        otherAfter = choicesFrom(pixelRuns[i], entryAfter, other, otherAfter);
        runsToEnd[i] = after;
        runsToEndOfOther[i] = otherAfter;
        entryAfter = pixelRuns[i].entry;
    }
    return {std::min(after[0], after[1]), std::min(otherAfter[0], otherAfter[1])};
}

// Each unchanged run takes its own entry or the transparent one so that the frame has the
// fewest changes of entry: from the first run on, its own entry where that makes fewer, else the
// transparent one, which at a tie ends a run of the changed pixels' entry where they end (rows
// then repeat each other more often).
void GifRecorder::fillUnchanged(uint8_t transparent) {
    if (countedFor != transparent) {
        changesToEnd(transparent);
    }
    const std::size_t count = pixelRuns.size();
    runs.clear();
    uint8_t before = runsToEnd[0][0] < runsToEnd[0][1] ? pixelRuns[0].entry : transparent;
    runs.push_back({before, 0});
    for (std::size_t i = 0; i < count; ++i) {
        const PixelRun& run = pixelRuns[i];
        const uint32_t asOwn = runsToEnd[i][0] + (run.entry != before);
        const uint32_t asTransparent = runsToEnd[i][1] + (transparent != before);
        const uint8_t entry = asOwn < asTransparent ? run.entry : transparent;
        if (entry == before) {
            runs.back().length += run.length;
        } else {
            runs.push_back({entry, run.length});
            before = entry;
        }
    }
}

void GifRecorder::takeRunsAsTheyAre() {
    runs.clear();
    for (const PixelRun& run : pixelRuns) {
        if (!runs.empty() && runs.back().symbol == run.entry) {
            runs.back().length += run.length;
        } else {
            runs.push_back({run.entry, run.length});
        }
    }
}

// The codes at the smallest code size the global colour table allows for the entries used, or
// with a colour table of just those entries, whichever makes fewer bytes. The parse reads the
// entries numbered from 0 in their order, which keeps its string table small: the numbering
// changes no string, only the codes the symbols are written as.
GifImage GifRecorder::compress(const Rect& area, std::optional<uint8_t> transparent) {
    std::bitset<GifPalette::largestSize> used;
    if (transparent) {
        used[*transparent] = true;
    }
    for (const GifRun& run : runs) {
        used[run.symbol] = true;
    }
    std::array<uint8_t, GifPalette::largestSize> numberOf{};
    std::array<uint8_t, GifPalette::largestSize> entryOfNumber{};
    int numbers = 0;
    for (std::size_t entry = 0; entry < used.size(); ++entry) {
        if (used[entry]) {
            numberOf[entry] = static_cast<uint8_t>(numbers);
            entryOfNumber[static_cast<std::size_t>(numbers++)] = static_cast<uint8_t>(entry);
        }
    }
    for (GifRun& run : runs) {
        run.symbol = numberOf[run.symbol];
    }
    const int numberBits =
        std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(numbers - 1))));
    const std::vector<uint16_t>& tokens = compressor->parse(runs, numberBits);

    const int highest = entryOfNumber[static_cast<std::size_t>(numbers - 1)];
    GifImage image{area, tickDelay, transparent, {}, codeSizeFor(highest + 1), {}};
    const std::size_t globalLength = packedLength(compressor->stringsPerTable(), image.codeSize);
    const std::size_t localLength =
        packedLength(compressor->stringsPerTable(), codeSizeFor(numbers)) +
        3 * (std::size_t{1} << numberBits);
    if (localLength < globalLength) {
        image.codeSize = codeSizeFor(numbers);
        image.localColours.assign(std::size_t{1} << numberBits, 0x000000);
        for (int number = 0; number < numbers; ++number) {
            image.localColours[static_cast<std::size_t>(number)] =
                palette->entries()[entryOfNumber[static_cast<std::size_t>(number)]];
        }
        if (transparent) {
            image.transparentIndex = numberOf[*transparent];
        }
        std::iota(entryOfNumber.begin(), entryOfNumber.end(), 0);
    }
    image.data.reserve(std::min(globalLength, localLength));
    packTokens(tokens, image.codeSize, entryOfNumber, image.data);
    return image;
}

// The palette entry of a colour, remembered for the few colours a recording mostly shows.
uint8_t GifRecorder::entryOf(uint32_t rgb) {
    CachedEntry& cached = entryCache[(rgb * 0x9E3779B1u) >> 26];
    if (!cached.known || cached.rgb != rgb) {
        cached = {rgb, palette->indexOf(rgb), true};
    }
    return cached.entry;
}

// GIF delays are 16 bits wide: a pause longer than that goes on in a frame of one unchanged
// pixel.
void GifRecorder::lengthenPending() {
    if (pending->delay + tickDelay <= largestDelay) {
        pending->delay += tickDelay;
        return;
    }
    if (!writePending()) {
        failed = true;
        return;
    }
    pending = std::make_unique<GifImage>(captureWhole(shown, Rect::ofSize(1, 1)));
}

bool GifRecorder::writePending() {
    codedBytes += pending->data.size();
    return writer.writeFrame(*pending);
}

bool GifRecorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    if (!failed && !pending && opened) {
        pending = std::make_unique<GifImage>(captureWhole(shown, Rect::ofSize(width, height)));
    }
    const bool complete = !failed && opened && writePending();
    if (!complete) {
        writer.abandon();
        finishedWell = false;
        return false;
    }
    finishedWell = writer.finish();
    return finishedWell;
}

void GifRecorder::abandon() {
    if (finished) {
        return;
    }
    finished = true;
    writer.abandon();
}
