/*
 * Builds each part of a GIF89a stream in a byte buffer, which every call hands to the sink and
 * then clears. writeScreen runs once, for the header, the logical screen, the global colour table
 * and the looping extension. writeFrame writes one image: its graphic control extension, its
 * descriptor, an optional local colour table and its sub-blocked data. finish appends the trailer
 * and returns the sink's commit result, while the other two return whether the sink took their
 * bytes.
 */
#include "platform/GifWriter.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint8_t extensionIntroducer = 0x21;
constexpr uint8_t applicationLabel = 0xFF;
constexpr uint8_t graphicControlLabel = 0xF9;
constexpr uint8_t imageSeparator = 0x2C;
constexpr uint8_t trailer = 0x3B;
constexpr uint8_t blockTerminator = 0x00;
// A sub-block's length is one byte, so image data goes out in pieces of at most 255 bytes.
constexpr std::size_t largestSubBlock = 255;

constexpr uint8_t colourTableFollows = 0x80;
// Colour resolution 7, meaning eight bits per primary, in bits 4 to 6 of the screen's packed byte.
constexpr uint8_t eightBitsOfColour = 7 << 4;
// Disposal 1 keeps each frame on screen, so the next frame only needs the rectangle that changed.
constexpr uint8_t leaveInPlace = 1 << 2; // disposal method 1
constexpr uint8_t hasTransparentIndex = 0x01;

void putWord(std::vector<uint8_t>& out, int value) { // little-endian, 16 bits
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Makes viewers loop the animation forever: sub-block 1 of NETSCAPE2.0, loop count 0.
void putLoopForever(std::vector<uint8_t>& out) {
    static constexpr uint8_t extension[] = {extensionIntroducer,
                                            applicationLabel,
                                            11,
                                            'N',
                                            'E',
                                            'T',
                                            'S',
                                            'C',
                                            'A',
                                            'P',
                                            'E',
                                            '2',
                                            '.',
                                            '0',
                                            3,
                                            1,
                                            0,
                                            0,
                                            blockTerminator};
    putBytes(out, extension);
}

void putFrameControl(std::vector<uint8_t>& out, int delay,
                     std::optional<uint8_t> transparentIndex) {
    // Without a transparent index the flag stays clear, and the index byte written below is then
    // ignored.
    const uint8_t flags = leaveInPlace | (transparentIndex ? hasTransparentIndex : 0);
    putBytes(out,
             std::initializer_list<uint8_t>{extensionIntroducer, graphicControlLabel, 4, flags});
    putWord(out, delay);
    out.push_back(transparentIndex.value_or(0xFF));
    out.push_back(blockTerminator);
}

// For 600 bytes: offsets 0, 255 and 510 give sub-blocks of 255, 255 and 90 bytes, each after its
// length byte, then a 0 terminator.
void putSubBlocks(std::vector<uint8_t>& out, std::span<const uint8_t> data) {
    for (std::size_t offset = 0; offset < data.size(); offset += largestSubBlock) {
        const std::size_t length = std::min(largestSubBlock, data.size() - offset);
        out.push_back(static_cast<uint8_t>(length));
        putBytes(out, data.subspan(offset, length));
    }
    out.push_back(blockTerminator);
}

int tableBits(const std::vector<uint32_t>& colours) {
    // Assumes a power-of-two size of at least 2, as the palette and local tables are: 256 colours
    // give bit_width 9, minus 1 gives 8. The packed field stores one less, so 7.
    return static_cast<int>(std::bit_width(colours.size())) - 1;
}

void putColours(std::vector<uint8_t>& out, const std::vector<uint32_t>& colours) {
    for (const uint32_t rgb : colours) {
        putBytes(out, std::initializer_list<uint8_t>{static_cast<uint8_t>(rgb >> 16),
                                                     static_cast<uint8_t>(rgb >> 8),
                                                     static_cast<uint8_t>(rgb)});
    }
}

} // namespace

bool GifWriter::writeScreen(int width, int height, const std::vector<uint32_t>& colours) {
    static constexpr uint8_t header[] = {'G', 'I', 'F', '8', '9', 'a'};
    putBytes(buffer, header);
    putWord(buffer, width);
    putWord(buffer, height);
    buffer.push_back(colourTableFollows | eightBitsOfColour |
                     static_cast<uint8_t>(tableBits(colours) - 1));
    buffer.push_back(0); // background: entry 0, never seen, as every frame is opaque or stacked
    buffer.push_back(0); // square pixels
    putColours(buffer, colours);
    putLoopForever(buffer);
    return send();
}

bool GifWriter::writeFrame(const GifImage& image) {
    putFrameControl(buffer, image.delay, image.transparentIndex);
    buffer.push_back(imageSeparator);
    putWord(buffer, image.area.left);
    putWord(buffer, image.area.top);
    putWord(buffer, image.area.width());
    putWord(buffer, image.area.height());
    if (image.localColours.empty()) {
        buffer.push_back(0); // not interlaced
    } else {
        // A local table's size field follows the same rule as the global one; the interlace and
        // sort bits stay clear.
        buffer.push_back(colourTableFollows |
                         static_cast<uint8_t>(tableBits(image.localColours) - 1));
        putColours(buffer, image.localColours);
    }
    // The LZW minimum code size comes right before the data sub-blocks, as GIF requires.
    buffer.push_back(static_cast<uint8_t>(image.codeSize));
    putSubBlocks(buffer, image.data);
    return send();
}

bool GifWriter::finish() {
    buffer.push_back(trailer);
    send(); // a write that failed leaves the sink failed, and then its commit false
    return sink->commit();
}

bool GifWriter::send() {
    const bool sent = sink->write(buffer);
    // Clearing even when the write fails keeps these bytes from going out again with the next
    // call's.
    buffer.clear();
    return sent;
}
