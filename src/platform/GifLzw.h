// The LZW compression of a GIF image's pixels, in place of giflib's line encoder, which looks
// every pixel up through a call into the library and held the recorder to half its speed.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

class GifLzw {
  public:
    // Pixels are palette entries below 2 to the power minimumCodeSize (2 to 8).
    explicit GifLzw(int minimumCodeSize);

    // The image data of one frame as GIF stores it, before its split into sub-blocks: codes
    // growing from minimumCodeSize + 1 bits to 12, packed from the least significant bit, a
    // clear code first and whenever the string table is full, the end code last.
    std::vector<uint8_t> compress(const std::vector<uint8_t>& indexes);

    int codeSize() const { return minimumCodeSize; }

  private:
    class Encoder; // one frame's compression
    static constexpr int16_t noCode = -1;

    int findString(int prefix, uint8_t index) const {
        assert(index < (1 << minimumCodeSize));
        return strings[slotOf(prefix, index)];
    }
    void addString(int prefix, uint8_t index, int code);
    void forgetStrings();
    std::size_t slotOf(int prefix, uint8_t index) const {
        return (static_cast<std::size_t>(prefix) << minimumCodeSize) | index;
    }

    int minimumCodeSize;
    // The code of each string that is a known string's code followed by one more entry, by
    // slotOf: one slot for every pair, so that a lookup is one read. Started afresh by emptying
    // only the slots filled, which are listed.
    std::vector<int16_t> strings;
    std::vector<std::size_t> filledSlots;
};
