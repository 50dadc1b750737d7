#include "platform/GifRecorder.h"

#include "platform/GifLzw.h"
#include "platform/Surface.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gif_lib.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int largestGifSide = 65535;
constexpr int largestDelay = 65535;
constexpr std::size_t largestSubBlock = 255;

struct ColourMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, ColourMapFree> colourMap(const std::vector<uint32_t>& entries) {
    std::vector<GifColorType> colours;
    for (const uint32_t rgb : entries) {
        colours.push_back({static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                           static_cast<GifByteType>(rgb)});
    }
    return std::unique_ptr<ColorMapObject, ColourMapFree>(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
}

// The application extension that makes viewers loop the animation forever.
bool writeLoopForever(GifFileType* gif) {
    static const char identifier[] = "NETSCAPE2.0";
    static const GifByteType loopForever[] = {1, 0, 0}; // sub-block 1: loop count 0
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof identifier - 1, identifier) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Frames stay on the screen under the next one, which then only needs what changed.
bool writeFrameControl(GifFileType* gif, int delay, int transparentIndex) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparentIndex < 0 ? NO_TRANSPARENT_COLOR : transparentIndex;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
           GIF_OK;
}

// The image data giflib's image descriptor expects after it, compressed here: the data follows
// the code size giflib has written already, in sub-blocks of at most 255 bytes, each led by its
// length, then an empty one. Counts the compressed bytes in `written`.
bool writeImageData(GifFileType* gif, GifLzw& compressor, const std::vector<uint8_t>& indexes,
                    uint64_t& written) {
    const int codeSize = compressor.codeSize();
    const std::vector<uint8_t> data = compressor.compress(indexes);
    written += data.size();
    std::array<GifByteType, largestSubBlock + 1> block{};
    for (std::size_t offset = 0; offset < data.size(); offset += largestSubBlock) {
        const std::size_t length = std::min(largestSubBlock, data.size() - offset);
        block[0] = static_cast<GifByteType>(length);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), length, block.begin() + 1);
        const int written = offset == 0 ? EGifPutCode(gif, codeSize, block.data())
                                        : EGifPutCodeNext(gif, block.data());
        if (written != GIF_OK) {
            return false;
        }
    }
    return EGifPutCodeNext(gif, nullptr) == GIF_OK;
}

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
    : file(path) {
    if (!start(surface, drawingColours)) {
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
    if (!file.isOpen() || width <= 0 || height <= 0 || width > largestGifSide ||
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

    const int descriptor = file.handOverDescriptor();
    int error = 0;
    gif = EGifOpenFileHandle(descriptor, &error);
    if (gif == nullptr) {
        close(descriptor);
        return false;
    }
    EGifSetGifVersion(gif, true);
    return writeScreen();
}

// The code size giflib writes before each image's data is the colour map's bits per pixel, at
// least 2.
bool GifRecorder::writeScreen() {
    const auto map = colourMap(palette->entries());
    if (map == nullptr || EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) != GIF_OK) {
        return false;
    }
    compressor = std::make_unique<GifLzw>(std::max(2, gif->SColorMap->BitsPerPixel));
    return writeLoopForever(gif);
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
    Frame frame{area, {}, tickDelay};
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
    Frame& frame = *pending;
    return writeFrameControl(gif, frame.delay, frame.transparentIndex) &&
           EGifPutImageDesc(gif, frame.area.left, frame.area.top, frame.area.width(),
                            frame.area.height(), false, nullptr) == GIF_OK &&
           writeImageData(gif, *compressor, frame.indexes, codedBytes);
}

bool GifRecorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    if (!failed && !pending && gif != nullptr) {
        pending = std::make_unique<Frame>(capture(shown, Rect::ofSize(width, height)));
    }
    bool complete = !failed && gif != nullptr && writePending();
    if (gif != nullptr) {
        complete = EGifCloseFile(gif, nullptr) == GIF_OK && complete;
        gif = nullptr;
    }
    finishedWell = complete && file.commit();
    if (!finishedWell) {
        file.discard();
    }
    return finishedWell;
}

void GifRecorder::abandon() {
    if (finished) {
        return;
    }
    finished = true;
    if (gif != nullptr) {
        EGifCloseFile(gif, nullptr);
        gif = nullptr;
    }
    file.discard();
}
