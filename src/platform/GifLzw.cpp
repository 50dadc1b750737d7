#include "platform/GifLzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace {

constexpr int largestCodeBits = 12;
// Codes stay below 4095, as giflib's own encoder keeps them, since some decoders stumble over
// the last code of a full table.
constexpr int firstCodeNotUsed = (1 << largestCodeBits) - 1;
constexpr int16_t noNode = -1;
constexpr int firstStringNode = 256; // single symbols are nodes 0 to 255
constexpr int largestNodes = firstStringNode + (1 << largestCodeBits);

int firstStringCode(int codeSize) {
    return (1 << codeSize) + 2;
}

// Codes of varying width, packed into bytes from the least significant bit, four bytes at a
// time.
class CodePacker {
  public:
    explicit CodePacker(std::vector<uint8_t>& bytes) : bytes(bytes) {}

    void put(int code, int width) {
        pending |= static_cast<uint64_t>(code) << pendingBits;
        pendingBits += width;
        if (pendingBits >= 32) {
            const std::array<uint8_t, 4> four{
                static_cast<uint8_t>(pending), static_cast<uint8_t>(pending >> 8),
                static_cast<uint8_t>(pending >> 16), static_cast<uint8_t>(pending >> 24)};
            bytes.insert(bytes.end(), four.begin(), four.end());
            pending >>= 32;
            pendingBits -= 32;
        }
    }

    void flush() {
        for (; pendingBits > 0; pendingBits -= 8) {
            bytes.push_back(static_cast<uint8_t>(pending));
            pending >>= 8;
        }
    }

  private:
    std::vector<uint8_t>& bytes;
    uint64_t pending = 0;
    int pendingBits = 0;
};

// The decoder learns a string one code later than the encoder, so a code's width follows the
// table as it stands before the string after that code is added. The clear code goes out at
// the width of the table it ends.
void pack(std::span<const uint16_t> tokens, int codeSize, std::span<const uint8_t> entries,
          CodePacker& packer) {
    const int clearCode = 1 << codeSize;
    int width = codeSize + 1;
    int nextCode = firstStringCode(codeSize);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const uint16_t token = tokens[i];
        if (token == GifLzw::clearToken) {
            packer.put(clearCode, width);
            width = codeSize + 1;
            nextCode = firstStringCode(codeSize);
            continue;
        }
        if (token == GifLzw::endToken) {
            packer.put(clearCode + 1, width);
            break;
        }
        packer.put(token < GifLzw::clearToken
                       ? entries[token]
                       : firstStringCode(codeSize) + token - GifLzw::firstStringToken,
                   width);
        if (nextCode >= (1 << width) && width < largestCodeBits) {
            ++width;
        }
        if (i + 1 < tokens.size() && tokens[i + 1] != GifLzw::clearToken &&
            tokens[i + 1] != GifLzw::endToken) {
            ++nextCode;
        }
    }
    packer.flush();
}

} // namespace

// The k-th string of a table (from 0) goes out at the width of code firstStringCode + k - 1, at
// least codeSize + 1 bits; each table ends with a clear or end code at the width reached.
std::size_t packedLength(std::span<const int> stringsPerTable, int codeSize) {
    const int first = firstStringCode(codeSize);
    std::size_t bits = static_cast<std::size_t>(codeSize + 1); // the first clear code
    for (const int strings : stringsPerTable) {
        int width = codeSize + 1;
        int from = 0; // the strings before went out narrower
        while (from < strings) {
            // strings k with first + k - 1 < 2^width go out at `width`
            const int upTo =
                width == largestCodeBits ? strings : std::min(strings, (1 << width) - first + 1);
            bits += static_cast<std::size_t>(std::max(0, upTo - from) * width);
            from = std::max(from, upTo);
            if (from < strings) {
                ++width;
            }
        }
        const int widthAfter =
            strings == 0 ? codeSize + 1
                         : std::min(largestCodeBits,
                                    std::max(codeSize + 1,
                                             static_cast<int>(std::bit_width(
                                                 static_cast<unsigned>(first + strings - 1)))));
        bits += static_cast<std::size_t>(widthAfter);
    }
    return (bits + 7) / 8;
}

void packTokens(std::span<const uint16_t> tokens, int codeSize, std::span<const uint8_t> entries,
                std::vector<uint8_t>& bytes) {
    CodePacker packer(bytes);
    pack(tokens, codeSize, entries, packer);
}

GifLzw::GifLzw(int capacity)
    : capacity(capacity), children(static_cast<std::size_t>(largestNodes) << 8, noNode),
      nodes(largestNodes), chains(largestNodes) {
    filledSlots.reserve(std::size_t{1} << largestCodeBits);
    for (int symbol = 0; symbol < firstStringNode; ++symbol) {
        nodes[static_cast<std::size_t>(symbol)] = {symbol, 0, static_cast<uint8_t>(symbol)};
        chains[static_cast<std::size_t>(symbol)].assign(1, static_cast<int16_t>(symbol));
    }
}

GifLzw GifLzw::forCodeSize(int minimumCodeSize) {
    return GifLzw(firstCodeNotUsed - firstStringCode(minimumCodeSize));
}

std::vector<uint8_t> GifLzw::compress(const std::vector<uint8_t>& indexes, int codeSize) {
    std::vector<GifRun> runs;
    for (const uint8_t index : indexes) {
        if (!runs.empty() && runs.back().symbol == index) {
            ++runs.back().length;
        } else {
            runs.push_back({index, 1});
        }
    }
    std::array<uint8_t, 256> themselves{};
    std::iota(themselves.begin(), themselves.end(), 0);
    std::vector<uint8_t> bytes;
    packTokens(parse(runs, codeSize), codeSize, themselves, bytes);
    return bytes;
}

const std::vector<uint16_t>& GifLzw::parse(std::span<const GifRun> runs, int bits) {
    tokens.clear();
    tables.clear();
    tokens.push_back(clearToken);
    symbolBits = bits;
    startTable();
    std::size_t run = 0;
    uint32_t offset = 0; // pixels of runs[run] already taken
    while (run < runs.size()) {
        int node = runs[run].symbol;
        ++offset;
        while (true) {
            node = advanceInRun(node, runs[run].length - offset, offset);
            if (offset < runs[run].length) {
                break; // the longest string of this run is known no further
            }
            ++run;
            offset = 0;
            if (run == runs.size()) {
                break;
            }
            const int longer = childOf(node, runs[run].symbol);
            if (longer == noNode) {
                break;
            }
            node = longer;
            offset = 1;
        }
        tokens.push_back(node < firstStringNode
                             ? static_cast<uint16_t>(node)
                             : static_cast<uint16_t>(firstStringToken + node - firstStringNode));
        if (run < runs.size()) {
            learn(node, runs[run].symbol);
        }
    }
    tokens.push_back(endToken);
    tables.push_back(learnt + 1); // the string before the end adds none
    return tokens;
}

// Follows the node's chain as far as `available` more of its last symbol and the chain reach.
int GifLzw::advanceInRun(int node, uint32_t available, uint32_t& taken) const {
    const Node& at = nodes[static_cast<std::size_t>(node)];
    const std::vector<int16_t>& chain = chains[static_cast<std::size_t>(at.chain)];
    const uint32_t reach = static_cast<uint32_t>(chain.size()) - 1 - at.depth;
    const uint32_t step = std::min(available, reach);
    taken += step;
    return chain[at.depth + step];
}

// A node followed by its own last symbol is its chain's last (else the parse would have gone
// on): the new string lengthens the chain. Any other symbol starts a chain.
void GifLzw::learn(int node, uint8_t symbol) {
    if (learnt == capacity) {
        tokens.push_back(clearToken);
        tables.push_back(learnt + 1);
        startTable();
        return;
    }
    const int fresh = firstStringNode + learnt++;
    const std::size_t slot = (static_cast<std::size_t>(node) << symbolBits) | symbol;
    children[slot] = static_cast<int16_t>(fresh);
    filledSlots.push_back(slot);
    const Node& from = nodes[static_cast<std::size_t>(node)];
    if (symbol == from.last) {
        chains[static_cast<std::size_t>(from.chain)].push_back(static_cast<int16_t>(fresh));
        nodes[static_cast<std::size_t>(fresh)] = {from.chain, static_cast<uint16_t>(from.depth + 1),
                                                  symbol};
    } else {
        chains[static_cast<std::size_t>(fresh)].assign(1, static_cast<int16_t>(fresh));
        chainsStarted.push_back(fresh);
        nodes[static_cast<std::size_t>(fresh)] = {fresh, 0, symbol};
    }
}

void GifLzw::startTable() {
    for (const std::size_t slot : filledSlots) {
        children[slot] = noNode;
    }
    filledSlots.clear();
    for (const int chain : chainsStarted) {
        chains[static_cast<std::size_t>(chain)].clear();
    }
    chainsStarted.clear();
    for (int symbol = 0; symbol < (1 << symbolBits); ++symbol) {
        chains[static_cast<std::size_t>(symbol)].resize(1);
    }
    learnt = 0;
}
