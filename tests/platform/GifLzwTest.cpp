/*
 * Round-trips GifLzw output through giflib. Each case generates pixel indexes and compresses them
 * with one compressor reused over three frames. The data is wrapped in a minimal GIF89a, and
 * giflib must decode the same indexes. packedLength, given only the compressor's stringsPerTable
 * and the code size, must predict the exact byte count. The cases span a single pixel, long runs,
 * runs of growing length, random runs that fill the string table, alternation and noise over 256
 * entries.
 */
#include "platform/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>

namespace {

// A whole GIF around one image's compressed data, as giflib's decoder reads it.
std::vector<uint8_t> gifAround(const std::vector<uint8_t>& data, int width, int height,
                               int codeSize) {
    // Appends a 16-bit value low byte first, the order GIF stores it in.
    const auto word = [](std::vector<uint8_t>& bytes, int value) {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    std::vector<uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    word(gif, width);
    word(gif, height);
    // Global colour table flag with size field codeSize - 1, so the table holds 2^codeSize
    // entries; codeSize 2 gives four.
    gif.push_back(static_cast<uint8_t>(0x80 | (codeSize - 1))); // a table of 2^codeSize colours
    // Background colour index and pixel aspect ratio, both 0.
    gif.push_back(0);
    gif.push_back(0);
    // Three zero bytes per entry; only the decoded indexes are compared, so the colours do not
    // matter.
    gif.insert(gif.end(), static_cast<std::size_t>(3 << codeSize), 0);
    // Image descriptor at (0, 0) covering the whole screen, with no local table and no
    // interlacing.
    gif.push_back(0x2C);
    word(gif, 0);
    word(gif, 0);
    word(gif, width);
    word(gif, height);
    gif.push_back(0);
    // The LZW minimum code size, which must match the one the compressor used.
    gif.push_back(static_cast<uint8_t>(codeSize));
    // Data goes in sub-blocks of at most 255 bytes, each led by its length; 600 bytes give blocks
    // of 255, 255 and 90.
    for (std::size_t offset = 0; offset < data.size(); offset += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - offset);
        gif.push_back(static_cast<uint8_t>(length));
        gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }
    // An empty sub-block ends the image data, then the trailer byte ends the file.
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

struct MemoryReader {
    const std::vector<uint8_t>& bytes;
    std::size_t position = 0;
};

// giflib's input callback copies up to wanted bytes from the current position and answers how
// many, fewer at the end of the data.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto& reader = *static_cast<MemoryReader*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(wanted), reader.bytes.size() - reader.position);
    std::memcpy(buffer, reader.bytes.data() + reader.position, count);
    reader.position += count;
    return static_cast<int>(count);
}

struct GifClose {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::vector<uint8_t> decodedPixels(const std::vector<uint8_t>& gifBytes) {
    MemoryReader reader{gifBytes};
    int error = 0;
    // GifClose closes the file on every return path.
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&reader, readFromMemory, &error));
    // Exactly one image is expected, as gifAround writes one.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount != 1) {
        ADD_FAILURE() << "giflib cannot decode the image";
        return {};
    }
    const SavedImage& image = gif->SavedImages[0];
    // RasterBits holds one index per pixel, row after row.
    return {image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height};
}

struct PixelsCase {
    const char* name;
    int codeSize;
    int width, height;
    std::function<uint8_t(std::mt19937&, int)> pixel; // the entry at position i
};

void PrintTo(const PixelsCase& pixels, std::ostream* out) {
    *out << pixels.name;
}

class LzwRoundTrip : public testing::TestWithParam<PixelsCase> {};

// What the compressor writes, giflib reads back unchanged; one compressor serves frame after
// frame, as in a recording. The length foretold from the parse alone is the length written.
TEST_P(LzwRoundTrip, GiflibDecodesThePixels) {
    const PixelsCase& pixels = GetParam();
    // One compressor serves all three frames, so whatever it keeps must not carry from one frame
    // into the next.
    GifLzw compressor = GifLzw::forCodeSize(pixels.codeSize);
    // A fixed seed makes the random cases repeatable.
    std::mt19937 random(11);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<uint8_t> indexes;
        for (int i = 0; i < pixels.width * pixels.height; ++i) {
            indexes.push_back(pixels.pixel(random, i));
        }
        const std::vector<uint8_t> data = compressor.compress(indexes, pixels.codeSize);
        // Checked after every frame: the prediction must match the bytes just written.
        EXPECT_EQ(packedLength(compressor.stringsPerTable(), pixels.codeSize), data.size());
        ASSERT_EQ(decodedPixels(gifAround(data, pixels.width, pixels.height, pixels.codeSize)),
                  indexes)
            << "frame " << frame;
    }
}

// Runs of one entry of random length up to `longest`, in entries below `entries`.
std::function<uint8_t(std::mt19937&, int)> randomRuns(int entries, int longest) {
    // The run state lives in the mutable lambda, so a run continues across calls and across the
    // three frames.
    return [entries, longest, left = 0, current = uint8_t{0}](std::mt19937& random, int) mutable {
        if (left == 0) {
            left = std::uniform_int_distribution<int>(1, longest)(random);
            current =
                static_cast<uint8_t>(std::uniform_int_distribution<int>(0, entries - 1)(random));
        }
        --left;
        return current;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, LzwRoundTrip,
    testing::Values(PixelsCase{"OnePixel", 2, 1, 1, [](std::mt19937&, int) { return uint8_t{3}; }},
                    PixelsCase{"OneLongRun", 2, 640, 480,
                               [](std::mt19937&, int) { return uint8_t{0}; }},
                    PixelsCase{"RunsOfEveryLength", 3, 400, 201,
                               [](std::mt19937&, int i) {
                                   int length =
                                       1; // runs of length 1, 2, 3, ... of entries 0..7 in turn
                                   // Finds the run that i falls in: position 0 gives 1, positions
                                   // 1–2 give 2, positions 3–5 give 3, so run k has length k and
                                   // entry k % 8.
                                   while (i >= length) {
                                       i -= length++;
                                   }
                                   return static_cast<uint8_t>(length % 8);
                               }},
                    PixelsCase{"ShortRunsFillingTheTable", 5, 500, 600, randomRuns(32, 64)},
                    PixelsCase{"LongRunsOfFewEntries", 2, 640, 480, randomRuns(4, 2000)},
                    PixelsCase{"Alternating", 2, 300, 300,
                               [](std::mt19937&, int i) { return static_cast<uint8_t>(i % 2); }},
                    PixelsCase{"NoiseInEveryEntry", 8, 320, 240,
                               [](std::mt19937& random, int) {
                                   return static_cast<uint8_t>(random() & 0xFF);
                               }}),
    [](const testing::TestParamInfo<PixelsCase>& info) { return info.param.name; });

} // namespace
