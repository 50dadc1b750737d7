/*
 * Records a surface as a lossless animated WebP, with at most one frame per tick. The constructor
 * copies the starting pixels into shown. addFrame compares only the changed area with shown and
 * encodes a frame on the first tick or when something differs. finish runs once: it adds the end
 * time, assembles the animation, and writes and commits the file. Any failure, or abandon,
 * discards the file instead, and later frames are ignored.
 */
#include "platform/WebpRecorder.h"

#include "platform/Surface.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

constexpr uint32_t opaque = 0xFF000000;
// WebP timestamps are milliseconds in an int: a recording stops growing after about 24 days.
constexpr int lastTick = INT_MAX / Recorder::tickMilliseconds - 1;

struct PictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

// Owns the assembled bytes and clears them on every return from assembleAndWrite.
struct WebpData {
    WebPData data{};
    WebpData() { WebPDataInit(&data); }
    WebpData(const WebpData&) = delete;
    WebpData& operator=(const WebpData&) = delete;
    ~WebpData() { WebPDataClear(&data); }
};

// Lossless, at a low effort: the drawings are flat colours that compress well anyway, and a
// minute of ticks should record in seconds.
WebPConfig losslessConfig() {
    WebPConfig config;
    WebPConfigInit(&config);
    WebPConfigLosslessPreset(&config, 1);
    return config;
}

} // namespace

void WebpRecorder::EncoderDelete::operator()(WebPAnimEncoder* encoder) const {
    WebPAnimEncoderDelete(encoder);
}

// Any failure here sets failed and finishes at once, which discards the file; every later addFrame
// then returns early.
WebpRecorder::WebpRecorder(const std::string& path, const Surface& surface)
    : file(path), width(surface.width()), height(surface.height()), shown(surface.copyOfRows()) {
    WebPAnimEncoderOptions options;
    if (!file.isOpen() || width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION ||
        height > WEBP_MAX_DIMENSION || !WebPAnimEncoderOptionsInit(&options)) {
        failed = true;
        finish();
        return;
    }
    options.anim_params.loop_count = 0; // forever
    encoder.reset(WebPAnimEncoderNew(width, height, &options));
    if (!encoder) {
        failed = true;
        finish();
    }
}

WebpRecorder::~WebpRecorder() {
    finish();
}

void WebpRecorder::addFrame(const Surface& surface, const Rect& changed) {
    if (failed || finished || surface.width() != width || surface.height() != height ||
        ticks >= lastTick) {
        return;
    }
    // The first tick always gives a frame. After that a frame is encoded only when the changed
    // area differs from the last encoded one, so unchanged ticks lengthen the previous frame.
    if (ticks == 0 || differs(surface, changed)) {
        shown.assign(surface.rows().begin(), surface.rows().end()); // into the same memory
        failed = !encode(shown, now());
    }
    ++ticks;
}

// Both arrays have rows width pixels apart, since addFrame checked the sizes; the check stops at
// the first row that differs.
bool WebpRecorder::differs(const Surface& surface, const Rect& changed) const {
    const Rect area = changed.intersected(Rect::ofSize(width, height));
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * width;
        if (!std::equal(surface.rows().begin() + row + area.left,
                        surface.rows().begin() + row + area.right,
                        shown.begin() + row + area.left)) {
            return true;
        }
    }
    return false;
}

// The surface holds 0x00RRGGBB, so each pixel is given full alpha. Rows are copied one at a time
// because argb_stride may differ from width. After the allocation succeeds, owner frees the
// picture on every return.
bool WebpRecorder::encode(const std::vector<uint32_t>& pixels, int timestamp) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        return false;
    }
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) {
        return false;
    }
    const std::unique_ptr<WebPPicture, PictureFree> owner(&picture);
    for (int y = 0; y < height; ++y) {
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::transform(from, from + width, picture.argb + y * picture.argb_stride,
                       [](uint32_t rgb) { return rgb | opaque; });
    }
    const WebPConfig config = losslessConfig();
    return WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config) != 0;
}

bool WebpRecorder::assembleAndWrite() {
    // With no ticks no frame was ever added, so the starting pixels become the only frame, at time
    // 0.
    if (ticks == 0 && !encode(shown, 0)) { // the surface as it was at the start
        return false;
    }
    // The null frame sets when the last frame ends: after 50 ticks, at 50 * tickMilliseconds. A
    // recording of no ticks still lasts one tick.
    const int end = std::max(ticks, 1) * tickMilliseconds;
    WebpData assembled;
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, end, nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &assembled.data)) {
        return false;
    }
    std::FILE* const stream = file.openStream();
    return stream != nullptr &&
           std::fwrite(assembled.data.bytes, 1, assembled.data.size, stream) == assembled.data.size;
}

// Later calls return the first result. Success needs no earlier failure, a live encoder, a
// complete write and a commit; otherwise the file is discarded.
bool WebpRecorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    const bool complete = !failed && encoder && assembleAndWrite();
    encoder.reset();
    finishedWell = complete && file.commit();
    if (!finishedWell) {
        file.discard();
    }
    return finishedWell;
}

// Drops the encoder and the file without encoding anything; after finish it does nothing, so a
// committed file stays.
void WebpRecorder::abandon() {
    if (finished) {
        return;
    }
    finished = true;
    encoder.reset();
    file.discard();
}
