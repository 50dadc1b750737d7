#include "platform/GifRecorder.h"

#include "platform/ByteSink.h"
#include "platform/GifLzw.h"
#include "platform/Surface.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <iterator>

namespace {

constexpr int largestGifSide = 65535;
constexpr int largestDelay = 65535;

// The palette entry of each colour in turn, remembering the last: drawings come in runs.
class RunIndexer {
  public:
    explicit RunIndexer(GifPalette& palette)
        : palette(palette), lastRgb(0), lastIndex(palette.indexOf(0)) {}

    uint8_t operator()(uint32_t rgb) {
        if (rgb != lastRgb) {
            lastRgb = rgb;
            lastIndex = palette.indexOf(rgb);
        }
        return lastIndex;
    }

  private:
    GifPalette& palette;
    uint32_t lastRgb;
    uint8_t lastIndex;
};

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
    shown = surface.rows();
    // Each frame's data starts with the code size: the colour table's bits, at least 2.
    const int tableBits = std::bit_width(palette->entries().size()) - 1;
    compressor = std::make_unique<GifLzw>(std::max(2, tableBits));
    return writer.writeScreen(width, height, palette->entries());
}

void GifRecorder::addFrame(const Surface& surface, const Rect& changed) {
    if (failed || finished || surface.width() != width || surface.height() != height) {
        return;
    }
    if (!pending) { // the first frame: the whole desktop
        remember(surface, Rect::ofSize(width, height));
        pending = std::make_unique<Frame>(capture(shown, Rect::ofSize(width, height)));
        return;
    }
    const Rect area = differingArea(surface, changed);
    if (area.empty()) {
        lengthenPending();
        return;
    }
    auto frame = std::make_unique<Frame>(captureChanges(surface, area));
    remember(surface, area);
    if (!writePending()) {
        failed = true;
        return;
    }
    pending = std::move(frame);
}

// The smallest rectangle holding every pixel of `changed` that differs from what is shown.
Rect GifRecorder::differingArea(const Surface& surface, const Rect& changed) const {
    const Rect area = changed.intersected(Rect::ofSize(width, height));
    if (area.empty()) {
        return {};
    }
    Rect differing;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::ptrdiff_t rowStart = static_cast<std::ptrdiff_t>(y) * width;
        const auto now = surface.rows().begin() + rowStart;
        const auto was = shown.begin() + rowStart;
        const auto firstDiffering =
            std::mismatch(now + area.left, now + area.right, was + area.left);
        if (firstDiffering.first == now + area.right) {
            continue;
        }
        const auto lastDiffering = std::mismatch(std::make_reverse_iterator(now + area.right),
                                                 std::make_reverse_iterator(firstDiffering.first),
                                                 std::make_reverse_iterator(was + area.right));
        const auto left = static_cast<int>(firstDiffering.first - now);
        const auto right = static_cast<int>(lastDiffering.first.base() - now);
        differing = differing.united({left, y, right, y + 1});
    }
    return differing;
}

void GifRecorder::remember(const Surface& surface, const Rect& area) {
    const std::vector<uint32_t>& now = surface.rows();
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * width;
        std::copy(now.begin() + row + area.left, now.begin() + row + area.right,
                  shown.begin() + row + area.left);
    }
}

// The frame of a rectangle of `pixels`, every pixel in its colour.
GifRecorder::Frame GifRecorder::capture(const std::vector<uint32_t>& pixels, const Rect& area) {
    Frame frame{area, {}, tickDelay, std::nullopt};
    frame.indexes.reserve(static_cast<std::size_t>(area.width()) *
                          static_cast<std::size_t>(area.height()));
    RunIndexer indexOf(*palette);
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::transform(row + area.left, row + area.right, std::back_inserter(frame.indexes),
                       std::ref(indexOf));
    }
    return frame;
}

// The frame of a rectangle of the surface before it is shown: the pixels it changes in their
// colours, the others transparent where the palette has the entry for that. An unchanged pixel
// shows the same in its own colour, so it takes that where it continues a run of the colour:
// longer runs compress better.
GifRecorder::Frame GifRecorder::captureChanges(const Surface& surface, const Rect& area) {
    const std::optional<uint8_t> transparent = palette->transparentIndex();
    if (!transparent) {
        return capture(surface.rows(), area);
    }
    Frame frame{area, {}, tickDelay, *transparent};
    frame.indexes.resize(static_cast<std::size_t>(area.width()) *
                         static_cast<std::size_t>(area.height()));
    RunIndexer indexOf(*palette);
    uint8_t previous = *transparent;
    uint8_t* out = frame.indexes.data();
    for (int y = area.top; y < area.bottom; ++y) {
        const std::ptrdiff_t rowStart = static_cast<std::ptrdiff_t>(y) * width;
        const uint32_t* const now = surface.rows().data() + rowStart;
        const uint32_t* const was = shown.data() + rowStart;
        for (int x = area.left; x < area.right; ++x) {
            if (now[x] != was[x]) {
                previous = indexOf(now[x]);
            } else if (previous != *transparent && previous != indexOf(now[x])) {
                previous = *transparent;
            }
            *out++ = previous;
        }
    }
    return frame;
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
    pending = std::make_unique<Frame>(capture(shown, Rect::ofSize(1, 1)));
}

bool GifRecorder::writePending() {
    const Frame& frame = *pending;
    const std::vector<uint8_t> data = compressor->compress(frame.indexes);
    codedBytes += data.size();
    return writer.writeFrame(frame.area, frame.delay, frame.transparentIndex,
                             compressor->codeSize(), data);
}

bool GifRecorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    if (!failed && !pending && opened) {
        pending = std::make_unique<Frame>(capture(shown, Rect::ofSize(width, height)));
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
