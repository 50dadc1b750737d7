// Records the desktop as a lossless animated WebP that loops forever, 20 ms a tick. A tick that
// changed nothing lengthens the frame before it; the encoder stores of every other frame only
// the rectangle that changed. The encoder puts the file together at the end, in memory, and
// finish writes it under a temporary name renamed into place.
#pragma once

#include "platform/Recorder.h"
#include "platform/ReplacingFile.h"

#include <memory>

struct WebPAnimEncoder;

class WebpRecorder final : public Recorder {
  public:
    WebpRecorder(const std::string& path, const Surface& surface);
    ~WebpRecorder() override; // finishes

    bool isOpen() const override { return encoder != nullptr; }
    void addFrame(const Surface& surface, const Rect& changed) override;
    bool finish() override;
    void abandon() override;
    std::optional<uint64_t> sizeSoFar() const override { return std::nullopt; }

  private:
    struct EncoderDelete {
        void operator()(WebPAnimEncoder* encoder) const;
    };

    bool differs(const Surface& surface, const Rect& changed) const;
    bool encode(const std::vector<uint32_t>& pixels, int timestamp);
    bool assembleAndWrite();
    int now() const { return ticks * tickMilliseconds; }

    ReplacingFile file;
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown; // the last frame's pixels
    int ticks = 0;
    bool failed = false;
    bool finished = false;
    bool finishedWell = false;
};
