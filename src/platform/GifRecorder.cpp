#include "platform/GifRecorder.h"

#include "platform/Surface.h"

#include <algorithm>
#include <gif_lib.h>
#include <unistd.h>

namespace {

constexpr int largestGifSide = 65535;
constexpr int largestDelay = 65535;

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
bool writeFrameControl(GifFileType* gif, int delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
           GIF_OK;
}

ChangedArea clipped(const ChangedArea& area, int width, int height) {
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
            std::min(area.bottom, height)};
}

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

bool GifRecorder::writeScreen() {
    const auto map = colourMap(palette->entries());
    return map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
           writeLoopForever(gif);
}

void GifRecorder::addFrame(const Surface& surface, const ChangedArea& changed) {
    if (failed || finished || surface.width() != width || surface.height() != height) {
        return;
    }
    const ChangedArea area =
        pending ? differingArea(surface, changed) : ChangedArea{0, 0, width, height};
    if (area.empty()) {
        lengthenPending();
        return;
    }
    remember(surface, area);
    if (pending && !writePending()) {
        failed = true;
        return;
    }
    pending = std::make_unique<Frame>(capture(area.left, area.top, area.right, area.bottom));
}

// The smallest rectangle holding every pixel of `changed` that differs from what is shown.
ChangedArea GifRecorder::differingArea(const Surface& surface, const ChangedArea& changed) const {
    const ChangedArea area = clipped(changed, width, height);
    ChangedArea differing;
    const std::vector<uint32_t>& now = surface.rows();
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = area.left; x < area.right; ++x) {
            if (now[row + static_cast<std::size_t>(x)] ==
                shown[row + static_cast<std::size_t>(x)]) {
                continue;
            }
            if (differing.empty()) {
                differing = {x, y, x + 1, y + 1};
            }
            differing = {std::min(differing.left, x), differing.top,
                         std::max(differing.right, x + 1), y + 1};
        }
    }
    return differing;
}

void GifRecorder::remember(const Surface& surface, const ChangedArea& area) {
    const std::vector<uint32_t>& now = surface.rows();
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * width;
        std::copy(now.begin() + row + area.left, now.begin() + row + area.right,
                  shown.begin() + row + area.left);
    }
}

GifRecorder::Frame GifRecorder::capture(int left, int top, int right, int bottom) {
    Frame frame{left, top, right - left, bottom - top, {}, tickDelay};
    frame.indexes.reserve(static_cast<std::size_t>(frame.width) *
                          static_cast<std::size_t>(frame.height));
    uint32_t lastRgb = 0;
    uint8_t lastIndex = palette->indexOf(lastRgb);
    for (int y = top; y < bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = shown[row + static_cast<std::size_t>(x)];
            if (rgb != lastRgb) {
                lastRgb = rgb;
                lastIndex = palette->indexOf(rgb);
            }
            frame.indexes.push_back(lastIndex);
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
    pending = std::make_unique<Frame>(capture(0, 0, 1, 1));
}

bool GifRecorder::writePending() {
    Frame& frame = *pending;
    if (!writeFrameControl(gif, frame.delay) ||
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) !=
            GIF_OK) {
        return false;
    }
    for (int y = 0; y < frame.height; ++y) {
        GifPixelType* line = frame.indexes.data() + static_cast<std::ptrdiff_t>(y) * frame.width;
        if (EGifPutLine(gif, line, frame.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

bool GifRecorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    if (!failed && !pending && gif != nullptr) {
        pending = std::make_unique<Frame>(capture(0, 0, width, height));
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
