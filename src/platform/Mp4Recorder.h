// Records the desktop as an H.264 MP4 that browsers play: 50 frames a second, one per tick (an
// idle tick repeats the frame before, which costs the encoder next to nothing), yuv420p, the
// index at the front so that playing can start before the whole file is there. An odd width or
// height gets a black column or row, since 4:2:0 colour needs even sides. The file is written
// under a temporary name and renamed into place by finish.
#pragma once

#include "platform/Recorder.h"
#include "platform/ReplacingFile.h"

#include <memory>
#include <span>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwsContext;

class Mp4Recorder final : public Recorder {
  public:
    Mp4Recorder(const std::string& path, const Surface& surface);
    ~Mp4Recorder() override; // finishes

    bool isOpen() const override { return opened; }
    void addFrame(const Surface& surface, const Rect& changed) override;
    bool finish() override;
    void abandon() override;
    std::optional<uint64_t> sizeSoFar() const override;

  private:
    struct Deleters {
        void operator()(AVCodecContext* context) const;
        void operator()(AVFormatContext* context) const;
        void operator()(AVFrame* frame) const;
        void operator()(SwsContext* context) const;
    };

    bool start();
    bool convert(std::span<const uint32_t> pixels);
    bool encode(const AVFrame* frame);
    bool close(bool complete);

    ReplacingFile file;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> padded; // the picture on the even-sided canvas
    std::unique_ptr<AVFormatContext, Deleters> output;
    std::unique_ptr<AVCodecContext, Deleters> encoder;
    std::unique_ptr<AVFrame, Deleters> frame;
    std::unique_ptr<SwsContext, Deleters> converter;
    AVStream* stream = nullptr; // owned by output
    int64_t ticks = 0;
    bool opened = false;
    bool headerWritten = false;
    bool failed = false;
    bool finished = false;
    bool finishedWell = false;
};
