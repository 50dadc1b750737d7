#include "platform/GifLzw.h"

#include <array>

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

// One frame's compression over the string table of a GifLzw. Frames are mostly long runs of
// one entry (the transparent one), so the strings made of a single entry repeated are kept
// apart as well, by length: a run then advances the current string by as many pixels as the
// longest such string known allows, in one step, where looking each pixel up would take one
// table read after another. The codes written are the same either way.
class GifLzw::Encoder {
  public:
    Encoder(GifLzw& table, std::vector<uint8_t>& bytes)
        : table(table), packer(bytes), clearCode(1 << table.minimumCodeSize),
          endCode(clearCode + 1), codeBits(table.minimumCodeSize + 1) {
        startTable();
    }

    void compress(const std::vector<uint8_t>& indexes) {
        if (!indexes.empty()) {
            Match match = startingWith(indexes.front());
            std::size_t i = 1;
            while (i < indexes.size()) {
                if (const std::size_t taken = extendRun(match, indexes, i); taken > 0) {
                    i += taken;
                    continue;
                }
                const int longer = table.findString(match.code, indexes[i]);
                if (longer != noCode) {
                    match = {longer, 0, 0}; // a run's longer strings were tried just before
                } else {
                    put(match.code);
                    learn(match, indexes[i]);
                    match = startingWith(indexes[i]);
                }
                ++i;
            }
            put(match.code);
        }
        put(endCode);
        packer.flush();
    }

  private:
    // The string matched so far; when it is one entry repeated, which and how often.
    struct Match {
        int code;
        uint8_t runIndex;
        std::size_t runLength; // 0: not a run
    };

    static Match startingWith(uint8_t index) { return {index, index, 1}; }

    // Takes the pixels from `next` on that continue the match's run, as far as a known string
    // reaches; answers how many.
    std::size_t extendRun(Match& match, const std::vector<uint8_t>& indexes, std::size_t next) {
        if (match.runLength == 0 || indexes[next] != match.runIndex) {
            return 0;
        }
        const std::vector<int16_t>& known = runCodes[match.runIndex];
        const std::size_t longest = known.size() + 1;
        std::size_t length = match.runLength;
        std::size_t end = next;
        while (length < longest && end < indexes.size() && indexes[end] == match.runIndex) {
            ++length;
            ++end;
        }
        if (length > match.runLength) {
            match.code = known[length - 2];
            match.runLength = length;
        }
        return end - next;
    }

    // The decoder learns a string one code later than the encoder, so a code's width follows
    // the table as it stands before the string after that code is added.
    void put(int code) {
        packer.put(code, codeBits);
        if (nextCode >= (1 << codeBits) && codeBits < largestCodeBits) {
            ++codeBits;
        }
    }

    // A run that meets its own entry here is the longest run known: the new string is longer.
    void learn(const Match& match, uint8_t index) {
        if (nextCode >= firstCodeNotUsed) {
            startTable();
            return;
        }
        if (match.runLength > 0 && index == match.runIndex) {
            runCodes[index].push_back(static_cast<int16_t>(nextCode));
        }
        table.addString(match.code, index, nextCode++);
    }

    // The clear code goes out at the width of the table it ends.
    void startTable() {
        packer.put(clearCode, codeBits);
        codeBits = table.minimumCodeSize + 1;
        nextCode = endCode + 1;
        table.forgetStrings();
        for (std::vector<int16_t>& codes : runCodes) {
            codes.clear();
        }
    }

    GifLzw& table;
    CodePacker packer;
    const int clearCode;
    const int endCode;
    int codeBits;
    int nextCode = 0;
    // The code of each entry repeated 2, 3, ... times, as far as the table holds such strings.
    std::array<std::vector<int16_t>, 256> runCodes;
};

GifLzw::GifLzw(int minimumCodeSize)
    : minimumCodeSize(minimumCodeSize),
      strings(std::size_t{1} << (largestCodeBits + minimumCodeSize), noCode) {
    filledSlots.reserve(std::size_t{1} << largestCodeBits);
}

std::vector<uint8_t> GifLzw::compress(const std::vector<uint8_t>& indexes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(indexes.size() / 4 + 16);
    Encoder(*this, bytes).compress(indexes);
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
