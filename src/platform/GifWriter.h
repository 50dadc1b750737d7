// The GIF89a file around a recording's pictures: the header and logical screen with the global
// colour table, the extension that loops the animation forever, each frame's graphic control
// extension and image descriptor before its compressed data in sub-blocks, the trailer. Bytes go
// to a sink a frame at a time.
#pragma once

#include "platform/ByteSink.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// One frame: a rectangle of the screen that stays on it under the next frame.
struct GifImage {
    Rect area;
    int delay = 0; // hundredths of a second
    std::optional<uint8_t> transparentIndex;
    std::vector<uint32_t> localColours; // none: the global colour table
    int codeSize = 2;
    std::vector<uint8_t> data; // the LZW compression of its pixels, before the sub-blocks
};

class GifWriter {
  public:
    explicit GifWriter(std::unique_ptr<ByteSink> sink) : sink(std::move(sink)) {}

    bool isOpen() const { return sink->isOpen(); }

    // `colours` is the global colour table, 2 to 256 entries, a power of two, as a local one.
    bool writeScreen(int width, int height, const std::vector<uint32_t>& colours);

    bool writeFrame(const GifImage& image);

    // Ends the file and puts it in place; true when it is complete.
    bool finish();
    // Leaves nothing in place.
    void abandon() { sink->discard(); }

  private:
    bool send();

    std::unique_ptr<ByteSink> sink;
    std::vector<uint8_t> buffer; // the bytes of what is being written
};
