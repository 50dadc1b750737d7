#include "platform/GifLzw.h"

namespace {

constexpr int largestCodeBits = 12;
// The table is started afresh before it reaches 4095 entries, as giflib's own encoder does,
// since some decoders stumble over the last code of a full table.
constexpr int firstCodeNotUsed = (1 << largestCodeBits) - 1;

// Codes of varying width, packed into bytes from the least significant bit.
class CodePacker {
  public:
    explicit CodePacker(std::vector<uint8_t>& bytes) : bytes(bytes) {}

    void put(int code, int width) {
        pending |= static_cast<uint32_t>(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            bytes.push_back(static_cast<uint8_t>(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
    }

    void flush() {
        if (pendingBits > 0) {
            bytes.push_back(static_cast<uint8_t>(pending));
        }
        pending = 0;
        pendingBits = 0;
    }

  private:
    std::vector<uint8_t>& bytes;
    uint32_t pending = 0;
    int pendingBits = 0;
};

} // namespace

// One frame's compression over the string table of a GifLzw.
class LzwEncoder {
  public:
    LzwEncoder(GifLzw& table, std::vector<uint8_t>& bytes)
        : table(table), packer(bytes), clearCode(1 << table.minimumCodeSize),
          endCode(clearCode + 1), codeBits(table.minimumCodeSize + 1) {
        startTable();
    }

    void compress(const std::vector<uint8_t>& indexes) {
        if (!indexes.empty()) {
            int prefix = indexes.front();
            for (std::size_t i = 1; i < indexes.size(); ++i) {
                const int longer = table.findString(prefix, indexes[i]);
                if (longer != GifLzw::noCode) {
                    prefix = longer;
                    continue;
                }
                put(prefix);
                learn(prefix, indexes[i]);
                prefix = indexes[i];
            }
            put(prefix);
        }
        put(endCode);
        packer.flush();
    }

  private:
    // The decoder learns a string one code later than the encoder, so a code's width follows
    // the table as it stands before the string after that code is added.
    void put(int code) {
        packer.put(code, codeBits);
        if (nextCode >= (1 << codeBits) && codeBits < largestCodeBits) {
            ++codeBits;
        }
    }

    void learn(int prefix, uint8_t index) {
        if (nextCode < firstCodeNotUsed) {
            table.addString(prefix, index, nextCode++);
            return;
        }
        startTable();
    }

    // The clear code goes out at the width of the table it ends.
    void startTable() {
        packer.put(clearCode, codeBits);
        codeBits = table.minimumCodeSize + 1;
        nextCode = endCode + 1;
        table.forgetStrings();
    }

    GifLzw& table;
    CodePacker packer;
    const int clearCode;
    const int endCode;
    int codeBits;
    int nextCode = 0;
};

GifLzw::GifLzw(int minimumCodeSize)
    : minimumCodeSize(minimumCodeSize),
      strings(std::size_t{1} << (largestCodeBits + minimumCodeSize), noCode) {
    filledSlots.reserve(std::size_t{1} << largestCodeBits);
}

std::vector<uint8_t> GifLzw::compress(const std::vector<uint8_t>& indexes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(indexes.size() / 4 + 16);
    LzwEncoder(*this, bytes).compress(indexes);
    return bytes;
}

void GifLzw::addString(int prefix, uint8_t index, int code) {
    const std::size_t slot = slotOf(prefix, index);
    strings[slot] = static_cast<int16_t>(code);
    filledSlots.push_back(slot);
}

void GifLzw::forgetStrings() {
    for (const std::size_t slot : filledSlots) {
        strings[slot] = noCode;
    }
    filledSlots.clear();
}
