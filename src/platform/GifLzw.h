// The LZW compression of GIF image data, in place of giflib's line encoder, which looks every
// pixel up through a call into the library. Two steps: the parse of a frame's symbols into the
// strings of the string table (tokens), then the packing of the tokens into codes of growing
// width, at a code size and with a numbering of the symbols chosen after the parse, by the
// bytes they make: the parse depends on neither.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A run of one symbol: frames of a recording are mostly long runs, and the parse takes a run
// as far as the longest known string of it reaches in one step.
struct GifRun {
    uint8_t symbol;
    uint32_t length; // at least 1
};

class GifLzw {
  public:
    // Tokens below 256 are single symbols, then come the two control codes, then the strings
    // learnt since the table last started afresh, in order.
    static constexpr uint16_t clearToken = 256;
    static constexpr uint16_t endToken = 257;
    static constexpr uint16_t firstStringToken = 258;

    // The table starts afresh once it holds `capacity` strings: at most 4095 less the first
    // string code of the largest code size the tokens will be packed at.
    explicit GifLzw(int capacity);
    // For compress: the symbols are palette entries below 2 to the power minimumCodeSize (2 to
    // 8), which is also the code size.
    static GifLzw forCodeSize(int minimumCodeSize);

    // The tokens of one frame of symbols below 2 to the power symbolBits (1 to 8): a clear
    // token first and whenever the table is full, then the longest known string at each step,
    // the end token last. Valid until the next parse.
    const std::vector<uint16_t>& parse(std::span<const GifRun> runs, int symbolBits);
    // How many strings each table of the last parse saw used, in order.
    const std::vector<int>& stringsPerTable() const { return tables; }

    // The image data of one frame of palette entries below 2 to the power codeSize (2 to 8) as
    // GIF stores it, before its split into sub-blocks.
    std::vector<uint8_t> compress(const std::vector<uint8_t>& indexes, int codeSize);

  private:
    struct Node {
        int chain;      // the node whose string starts the run of `last` this one ends in
        uint16_t depth; // how many more of `last` this string has than the chain's first
        uint8_t last;
    };

    int childOf(int node, uint8_t symbol) const {
        return children[(static_cast<std::size_t>(node) << symbolBits) | symbol];
    }
    int advanceInRun(int node, uint32_t available, uint32_t& taken) const;
    void learn(int node, uint8_t symbol);
    void startTable();

    int symbolBits = 8;
    int capacity;
    int learnt = 0;
    // The string made of a node's string and one symbol more, by node and symbol: one read a
    // step. Started afresh by emptying only the slots filled, which are listed.
    std::vector<int16_t> children;
    std::vector<std::size_t> filledSlots;
    std::vector<Node> nodes;
    // The nodes of each chain, by its first: a string followed by one symbol repeated 1, 2, ...
    // times, so that a run is followed to the longest string it makes in one step.
    std::vector<std::vector<int16_t>> chains;
    std::vector<int> chainsStarted;
    std::vector<uint16_t> tokens;
    std::vector<int> tables;
};

// The bytes a parse makes at `codeSize`, from its strings per table alone.
std::size_t packedLength(std::span<const int> stringsPerTable, int codeSize);
// The codes of the tokens at `codeSize`, each symbol written as its entry in `entries`.
void packTokens(std::span<const uint16_t> tokens, int codeSize, std::span<const uint8_t> entries,
                std::vector<uint8_t>& bytes);
