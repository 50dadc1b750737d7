/*
 * Builds the colour table of a GIF frame: the exact colours first, in their given order, then
 * either every other desktop colour as it is, or, when they don't fit, median-cut averages that
 * fill the room left, plus a transparent entry when a slot remains. countColours fills the
 * histogram before construction. The constructor fixes the table and pads it to a power of two of
 * at least 2. indexOf then maps any colour to an entry, remembering each answer in known; a colour
 * never seen gets the nearest non-transparent entry by squared RGB distance.
 */
#include "platform/GifPalette.h"

#include <algorithm>
#include <array>

namespace {

int channel(uint32_t rgb, int which) { // 0 red, 1 green, 2 blue
    // Colours are packed as 0xRRGGBB, so channel 1 of 0x123456 is (0x123456 >> 8) & 0xFF = 0x34.
    return static_cast<int>((rgb >> (16 - 8 * which)) & 0xFF);
}

struct ColourCount {
    uint32_t rgb;
    // Pixels of this colour in the histogram.
    uint64_t count;
};

// A range of colours in the cut's list, with the channel along which they spread most.
struct ColourBox {
    // A half-open range [begin, end) of the list.
    std::size_t begin, end;
    int widestChannel = 0;
    int spread = 0;
};

// A box holding a single colour has spread 0; on a tie the lower channel wins, red before green
// before blue, because the comparison is strict.
ColourBox measured(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel(colours[i].rgb, c));
            high[c] = std::max(high[c], channel(colours[i].rgb, c));
        }
    }
    ColourBox box{begin, end};
    for (int c = 0; c < 3; ++c) {
        if (high[c] - low[c] > box.spread) {
            box.spread = high[c] - low[c];
            box.widestChannel = c;
        }
    }
    return box;
}

// Sorts the box along its widest channel and answers where half of its pixels lie before.
std::size_t weightedMedian(std::vector<ColourCount>& colours, const ColourBox& box) {
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [&box](const ColourCount& a, const ColourCount& b) {
        return channel(a.rgb, box.widestChannel) < channel(b.rgb, box.widestChannel);
    });
    uint64_t total = 0;
    for (auto it = first; it != last; ++it) {
        total += it->count;
    }
    uint64_t before = 0;
    std::size_t split = box.begin;
    // Adds whole colours until at least half the pixels lie before the split. Stopping at end - 1
    // leaves at least one colour above, and the max below leaves at least one below. With counts
    // 1, 1, 10 the split lands at index 2, between the two light colours and the heavy one.
    while (split < box.end - 1 && 2 * before < total) {
        before += colours[split].count;
        ++split;
    }
    return std::max(split, box.begin + 1);
}

std::vector<ColourBox> medianCut(std::vector<ColourCount>& colours, std::size_t wanted) {
    std::vector<ColourBox> boxes{measured(colours, 0, colours.size())};
    while (boxes.size() < wanted) {
        const auto widest = std::max_element(
            boxes.begin(), boxes.end(),
            [](const ColourBox& a, const ColourBox& b) { return a.spread < b.spread; });
        // So the cut can end with fewer boxes than wanted.
        if (widest->spread == 0) {
            break; // every box holds a single colour
        }
        // A copy, because *widest is overwritten before box.end is read for the upper half.
        const ColourBox box = *widest;
        const std::size_t split = weightedMedian(colours, box);
        *widest = measured(colours, box.begin, split);
        boxes.push_back(measured(colours, split, box.end));
    }
    return boxes;
}

uint32_t averageColour(const std::vector<ColourCount>& colours, const ColourBox& box) {
    std::array<uint64_t, 3> sums{};
    uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            sums[c] += static_cast<uint64_t>(channel(colours[i].rgb, c)) * colours[i].count;
        }
        total += colours[i].count;
    }
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        // The average is weighted by pixel count and rounded, shifting red in first so the result
        // packs as 0xRRGGBB.
        rgb = (rgb << 8) | static_cast<uint32_t>((sums[c] + total / 2) / total);
    }
    return rgb;
}

// Squared Euclidean distance in RGB, with no square root, since only comparisons use it.
int distance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int difference = channel(a, c) - channel(b, c);
        sum += difference * difference;
    }
    return sum;
}

} // namespace

void countColours(ColourHistogram& histogram, std::span<const uint32_t> pixels) {
    std::size_t runStart = 0;
    // i runs up to size inclusive, so the last run is flushed: A A B adds 2 to A and 1 to B; an
    // empty span adds nothing.
    for (std::size_t i = 1; i <= pixels.size(); ++i) { // one lookup per run of equal pixels
        if (i == pixels.size() || pixels[i] != pixels[runStart]) {
            histogram[pixels[runStart]] += i - runStart;
            runStart = i;
        }
    }
}

GifPalette::GifPalette(const std::vector<uint32_t>& exactColours,
                       const ColourHistogram& desktopColours) {
    for (const uint32_t rgb : exactColours) {
        // Exact colours past largestSize are dropped, and duplicates add nothing.
        if (colours.size() < largestSize) {
            add(rgb);
        }
    }
    std::size_t newColours = 0;
    for (const auto& [rgb, count] : desktopColours) {
        // Counts only the desktop colours that are not already exact ones.
        newColours += known.contains(rgb) ? 0 : 1;
    }
    const std::size_t room = largestSize - colours.size();
    if (newColours <= room) {
        std::vector<uint32_t> sorted;
        for (const auto& [rgb, count] : desktopColours) {
            sorted.push_back(rgb);
        }
        std::sort(sorted.begin(), sorted.end()); // the same palette on every run
        for (const uint32_t rgb : sorted) {
            add(rgb);
        }
    } else {
        reduce(desktopColours, room);
    }
    if (colours.size() < largestSize) {
        // The transparent entry takes the first free index, and only when there is one.
        transparent = static_cast<uint8_t>(colours.size());
    }
    const std::size_t entriesNeeded = colours.size() + (transparent ? 1 : 0);
    // For example, 5 colours plus transparent need 6 entries, which gives 8, the padding black.
    std::size_t size = 2;
    while (size < entriesNeeded) {
        size *= 2;
    }
    colours.resize(size, 0x000000);
}

void GifPalette::add(uint32_t rgb) {
    // A duplicate colour keeps the index it got first.
    if (known.emplace(rgb, static_cast<uint8_t>(colours.size())).second) {
        colours.push_back(rgb);
    }
}

void GifPalette::reduce(const ColourHistogram& desktopColours, std::size_t room) {
    std::vector<ColourCount> counts;
    for (const auto& [rgb, count] : desktopColours) {
        if (!known.contains(rgb)) {
            counts.push_back({rgb, count});
        }
    }
    // Sorting by colour makes the cut, and so the palette, independent of the histogram's
    // iteration order.
    std::sort(counts.begin(), counts.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });
    if (room == 0) {
        return; // every colour goes to its nearest exact one
    }
    for (const ColourBox& box : medianCut(counts, room)) {
        const auto index = static_cast<uint8_t>(colours.size());
        colours.push_back(averageColour(counts, box));
        for (std::size_t i = box.begin; i < box.end; ++i) {
            // Every colour in a box maps to that box's average entry.
            known.emplace(counts[i].rgb, index);
        }
    }
}

uint8_t GifPalette::indexOf(uint32_t rgb) {
    const auto found = known.find(rgb);
    if (found != known.end()) {
        return found->second;
    }
    // An unseen colour is answered by its nearest entry and cached, so each colour is searched at
    // most once.
    const uint8_t index = nearest(rgb);
    known.emplace(rgb, index);
    return index;
}

uint8_t GifPalette::nearest(uint32_t rgb) const {
    const auto isTransparent = [this](std::size_t i) { return transparent && *transparent == i; };
    // The search starts at the first non-transparent entry, and the strict < keeps the lowest
    // index on ties.
    std::size_t best = isTransparent(0) ? 1 : 0;
    for (std::size_t i = best + 1; i < colours.size(); ++i) {
        if (!isTransparent(i) && distance(rgb, colours[i]) < distance(rgb, colours[best])) {
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}
