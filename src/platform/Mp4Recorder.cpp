/*
 * Feeds a surface's 32-bit pixels through libswscale into libx264, and muxes the packets into an
 * MP4 written under the ReplacingFile's temporary name. The constructor runs start, which builds
 * the encoder, frame, converter and stream and writes the header, then converts the first picture,
 * so a frame is always ready to encode. Each addFrame reconverts only when something changed, then
 * encodes the held frame at the next tick. finish drains the encoder, writes the trailer and
 * commits the file, or discards it after any failure. abandon drops everything without writing
 * more.
 */
#include "platform/Mp4Recorder.h"

#include "platform/Surface.h"

#include <algorithm>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Integer division of 1000 by the tick length: a 20 ms tick gives the 50 frames a second the
// encoder's time base uses.
constexpr int framesPerSecond = 1000 / Recorder::tickMilliseconds;

// Rounds an odd side up by one, so 101 becomes 102 and 76 stays 76. It is only called on positive
// sides.
int even(int side) {
    return side + side % 2;
}

struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Options for libavcodec and libavformat, which take the address of the pointer and leave in
// it the options they did not use.
class Dictionary {
  public:
    // Copying is deleted so that two objects never free the same AVDictionary.
    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary() { av_dict_free(&entries); }

    void set(const char* key, const char* value) { av_dict_set(&entries, key, value, 0); }
    // After the library call, `entries` holds only the options it did not use; the destructor
    // frees them.
    AVDictionary** address() { return &entries; }

  private:
    AVDictionary* entries = nullptr;
};

} // namespace

void Mp4Recorder::Deleters::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

void Mp4Recorder::Deleters::operator()(AVFormatContext* context) const {
    // pb is still open here only if close never ran, for instance when the header failed after
    // avio_open, or on abandon.
    if (context->pb != nullptr) {
        avio_closep(&context->pb);
    }
    avformat_free_context(context);
}

void Mp4Recorder::Deleters::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void Mp4Recorder::Deleters::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

Mp4Recorder::Mp4Recorder(const std::string& path, const Surface& surface)
    : file(path), width(surface.width()), height(surface.height()) {
    // `padded` is zeroed once. convert never writes its extra column or row, so those stay black
    // in every frame.
    if (file.isOpen() && width > 0 && height > 0) {
        padded.assign(
            static_cast<std::size_t>(even(width)) * static_cast<std::size_t>(even(height)), 0);
        // The first picture is converted now, so that close can encode it even if no tick ever
        // comes.
        opened = start() && convert(surface.rows());
    }
    // A recorder that failed to open finishes at once. This discards the temporary file, because
    // headerWritten or failed keeps commit from running.
    if (!opened) {
        failed = true;
        finish();
    }
}

Mp4Recorder::~Mp4Recorder() {
    finish();
}

bool Mp4Recorder::start() {
    // The encoder's report of itself would go to standard error on every recording.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* const codec = avcodec_find_encoder_by_name("libx264");
    AVFormatContext* format = nullptr;
    if (codec == nullptr || avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0) {
        return false;
    }
    // `output` is owned before any later step can fail, so its deleter frees it on every path.
    output.reset(format);
    encoder.reset(avcodec_alloc_context3(codec));
    frame.reset(av_frame_alloc());
    if (!encoder || !frame) {
        return false;
    }
    // For example, a 101x75 surface is encoded as 102x76.
    encoder->width = even(width);
    encoder->height = even(height);
    // With a 1/50 time base, a frame's pts is simply its tick number.
    encoder->time_base = {1, framesPerSecond};
    encoder->framerate = {framesPerSecond, 1};
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->colorspace = AVCOL_SPC_SMPTE170M; // what the converter's coefficients are
    encoder->color_range = AVCOL_RANGE_MPEG;
    if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    Dictionary codecOptions;
    codecOptions.set("preset", "veryfast");
    codecOptions.set("crf", "18");
    codecOptions.set("tune", "animation");
    if (avcodec_open2(encoder.get(), codec, codecOptions.address()) < 0) {
        return false;
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = encoder->width;
    frame->height = encoder->height;
    // Source and destination have the same size, so this only changes the pixel format and never
    // scales. Each uint32_t is read as a native-endian word whose top byte is ignored.
    converter.reset(sws_getContext(encoder->width, encoder->height, AV_PIX_FMT_0RGB32,
                                   encoder->width, encoder->height, AV_PIX_FMT_YUV420P,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr));
    stream = avformat_new_stream(output.get(), nullptr);
    if (av_frame_get_buffer(frame.get(), 0) < 0 || !converter || stream == nullptr ||
        avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0) {
        return false;
    }
    stream->time_base = encoder->time_base;
    // The front index is made by reading the file back by its name once it is written.
    ::close(file.handOverDescriptor());
    const std::string url = "file:" + file.temporaryName();
    // The muxer frees `url` in avformat_free_context, so it must be a libav allocation, not the
    // std::string.
    output->url = av_strdup(url.c_str());
    Dictionary muxerOptions;
    muxerOptions.set("movflags", "+faststart");
    // headerWritten decides whether finish may call close. A trailer is only meaningful after a
    // header.
    headerWritten = output->url != nullptr &&
                    avio_open(&output->pb, url.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                    avformat_write_header(output.get(), muxerOptions.address()) >= 0;
    return headerWritten;
}

bool Mp4Recorder::convert(std::span<const uint32_t> pixels) {
    const int paddedWidth = even(width);
    // Rows are copied from the surface's stride `width` into padded's stride `paddedWidth`. With
    // width 5, row 2 starts at pixel 10 of the source and at pixel 12 of `padded`.
    for (int y = 0; y < height; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::copy(row, row + width, padded.begin() + static_cast<std::ptrdiff_t>(y) * paddedWidth);
    }
    // The encoder may still reference the frame's buffers from the last send. This gives the frame
    // its own buffers first, so an earlier picture is not overwritten.
    if (av_frame_make_writable(frame.get()) < 0) {
        return false;
    }
    const uint8_t* const source[] = {reinterpret_cast<const uint8_t*>(padded.data())};
    const int sourceStride[] = {paddedWidth * 4};
    // The conversion succeeds only when all even(height) rows are produced.
    return sws_scale(converter.get(), source, sourceStride, 0, even(height), frame->data,
                     frame->linesize) == even(height);
}

void Mp4Recorder::addFrame(const Surface& surface, const Rect& changed) {
    // A surface of another size is skipped, since the encoder's size is fixed at start.
    if (failed || finished || surface.width() != width || surface.height() != height) {
        return;
    }
    // When nothing changed, `frame` still holds the last picture, and it is encoded again for this
    // tick.
    if (!changed.empty() && !convert(surface.rows())) {
        failed = true;
        return;
    }
    frame->pts = ticks++;
    failed = !encode(frame.get());
}

// Sends a frame (none: the end) and writes the packets the encoder has ready.
bool Mp4Recorder::encode(const AVFrame* picture) {
    // A null picture starts draining. The loop then runs until AVERROR_EOF, once every held packet
    // has been written.
    if (avcodec_send_frame(encoder.get(), picture) < 0) {
        return false;
    }
    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!packet) {
        return false;
    }
    for (;;) {
        const int received = avcodec_receive_packet(encoder.get(), packet.get());
        // EAGAIN means the encoder wants more input before it has another packet.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return true;
        }
        if (received < 0) {
            return false;
        }
        packet->duration = 1; // every frame is one tick; the last one's length tells the player
        // The muxer may have chosen its own stream time base in avformat_write_header, so
        // timestamps are converted from the encoder's 1/50.
        av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0) {
            return false;
        }
    }
}

// This is the write position in the output, clamped to 0 in case avio_tell returns a negative
// error. It is nothing before avio_open succeeds or after close.
std::optional<uint64_t> Mp4Recorder::sizeSoFar() const {
    if (!output || output->pb == nullptr) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(std::max<int64_t>(0, avio_tell(output->pb)));
}

// A recording without ticks holds the surface as it was at the start, for one tick.
bool Mp4Recorder::close(bool complete) {
    // No ticks were recorded, so the frame converted in the constructor is encoded with pts 0.
    if (complete && ticks == 0) {
        frame->pts = ticks++;
        complete = encode(frame.get());
    }
    complete = complete && encode(nullptr) && av_write_trailer(output.get()) >= 0;
    // pb is closed even when the steps before it failed. A failing close also makes the result
    // incomplete.
    complete = avio_closep(&output->pb) >= 0 && complete;
    return complete;
}

bool Mp4Recorder::finish() {
    if (finished) {
        return finishedWell;
    }
    finished = true;
    // Without a header, close is skipped entirely. After a failure, close(false) only closes pb
    // and writes no trailer.
    const bool complete = headerWritten && close(!failed);
    // The file is committed only when it is complete; every other outcome discards the temporary
    // file.
    finishedWell = complete && file.commit();
    if (!finishedWell) {
        file.discard();
    }
    return finishedWell;
}

void Mp4Recorder::abandon() {
    if (finished) {
        return;
    }
    finished = true;
    // Resetting `output` closes pb through its deleter without writing a trailer, and then the
    // temporary file is dropped.
    output.reset();
    file.discard();
}
