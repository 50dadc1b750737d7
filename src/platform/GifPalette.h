// The colours of a GIF recording. The colours drawings bring stay exact; the desktop's own
// colours (background, wallpaper) join them as they are while everything fits GIF's 256 entries,
// and are otherwise reduced by median cut to the entries left.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

using ColourHistogram = std::unordered_map<uint32_t, uint64_t>; // 0x00RRGGBB -> pixel count

void countColours(ColourHistogram& histogram, std::span<const uint32_t> pixels);

class GifPalette {
  public:
    static constexpr std::size_t largestSize = 256;

    // At most 256 exact colours are kept, the first ones given.
    GifPalette(const std::vector<uint32_t>& exactColours, const ColourHistogram& desktopColours);

    // A power of two from 2 to 256 entries, as GIF colour tables are; unused entries are black.
    const std::vector<uint32_t>& entries() const { return colours; }

    // The entry of a colour: its own, the one it was reduced to, or the nearest.
    uint8_t indexOf(uint32_t rgb);

    // An entry no colour ever maps to, for the pixels a frame leaves as they were: the one after
    // the colours, while they leave room for it.
    std::optional<uint8_t> transparentIndex() const { return transparent; }

  private:
    void add(uint32_t rgb);
    void reduce(const ColourHistogram& desktopColours, std::size_t room);
    uint8_t nearest(uint32_t rgb) const;

    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint8_t> known;
    std::optional<uint8_t> transparent;
};
