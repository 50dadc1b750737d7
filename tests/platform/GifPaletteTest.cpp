/*
 * Checks how GifPalette builds a GIF colour table from exact colours and a histogram of desktop
 * colours counted by countColours. Exact colours are kept in their first-seen order without
 * duplicates. The table size is the smallest power of two, at least 2 and at most 256, that holds
 * the colours plus a transparent entry placed after them; when the colours fill all 256 there is
 * none. When too many colours arrive, desktop ones are reduced to group averages, and indexOf
 * answers the nearest entry, never the transparent one.
 */
#include "platform/GifPalette.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

ColourHistogram histogramOf(const std::vector<uint32_t>& pixels) {
    ColourHistogram histogram;
    countColours(histogram, pixels);
    return histogram;
}

TEST(GifPalette, CountsRunsAndSingles) {
    // Counts per colour whether pixels come in runs or singly: 5 appears three times in a run and
    // once more later.
    const ColourHistogram histogram = histogramOf({5, 5, 5, 7, 5, 9, 9});
    EXPECT_EQ(histogram.at(5), 4u);
    EXPECT_EQ(histogram.at(7), 1u);
    EXPECT_EQ(histogram.at(9), 2u);
    EXPECT_TRUE(histogramOf({}).empty());
}

struct SizeCase {
    const char* name;
    std::size_t exact, desktop; // distinct colours of each kind
    std::size_t expectedSize;
};

class PaletteSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PaletteSize, IsThePowerOfTwoThatHoldsEveryColour) {
    std::vector<uint32_t> exact, desktop;
    for (uint32_t i = 0; i < GetParam().exact; ++i) {
        exact.push_back(0x010000 * i);
    }
    for (uint32_t i = 0; i < GetParam().desktop; ++i) {
        desktop.push_back(0x000001 + i);
    }
    GifPalette palette(exact, histogramOf(desktop));
    EXPECT_EQ(palette.entries().size(), GetParam().expectedSize);
    // Only the first 256 exact colours can have entries of their own, so only they are checked to
    // come back unchanged.
    for (std::size_t i = 0; i < exact.size() && i < 256; ++i) {
        EXPECT_EQ(palette.entries()[palette.indexOf(exact[i])], exact[i]);
    }
}

// Sizes count the colours plus one transparent entry: 2 + 1 + 1 = 4 gives 4; 200 + 56 = 256 fills
// the table with no room for it; zero or one colour still gives 2 entries.
INSTANTIATE_TEST_SUITE_P(Counts, PaletteSize,
                         testing::Values(SizeCase{"Nothing", 0, 0, 2}, SizeCase{"One", 1, 0, 2},
                                         SizeCase{"Three", 2, 1, 4}, SizeCase{"Full", 200, 56, 256},
                                         SizeCase{"Reduced", 18, 1000, 256},
                                         SizeCase{"TooManyExact", 300, 10, 256}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return info.param.name;
                         });

TEST(GifPalette, ExactColoursComeFirstInTheirOrder) {
    // The duplicate white is dropped, leaving three exact colours, the desktop blue fourth and the
    // transparent entry fifth, which rounds up to 8.
    GifPalette palette({0xFFFFFF, 0x000000, 0xFFFFFF, 0x112233}, histogramOf({0x0000FF}));
    const std::vector<uint32_t>& entries = palette.entries();
    ASSERT_EQ(entries.size(), 8u); // four colours and the transparent entry
    EXPECT_EQ(std::vector<uint32_t>(entries.begin(), entries.begin() + 4),
              (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0x112233, 0x0000FF}));
    EXPECT_EQ(palette.transparentIndex(), 4);
}

// The transparent entry follows the colours and no colour maps to it, not even one nearest to
// the black it holds; a palette full of colours has none.
TEST(GifPalette, TheTransparentEntryIsNeverAColoursEntry) {
    GifPalette palette({0xFFFFFF, 0x00FF00, 0x0000FF}, {});
    ASSERT_EQ(palette.transparentIndex(), 3);
    EXPECT_NE(palette.indexOf(0x000000), 3);
    EXPECT_NE(palette.indexOf(0x010101), 3);
    GifPalette empty({}, {});
    ASSERT_EQ(empty.transparentIndex(), 0);
    // With no colours, the transparent entry is 0 and black maps to entry 1.
    EXPECT_EQ(empty.indexOf(0x000000), 1);
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 256; ++i) {
        many.push_back(i * 0x010101);
    }
    EXPECT_FALSE(GifPalette(many, {}).transparentIndex().has_value());
}

TEST(GifPalette, AnUnknownColourGetsTheNearestEntry) {
    GifPalette palette({0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF}, {});
    // Each query lies nearest to one entry: 0xE01010 to red, 0x10F020 to green, 0xD0D0D0 to white,
    // 0x202020 to black.
    EXPECT_EQ(palette.indexOf(0xE01010), 1);
    EXPECT_EQ(palette.indexOf(0x10F020), 2);
    EXPECT_EQ(palette.indexOf(0xD0D0D0), 3);
    EXPECT_EQ(palette.indexOf(0x202020), 0);
}

// 512 colours, every green twice with blues one apart: each entry is the average of a few
// neighbours, at most one step away from each of them.
TEST(GifPalette, AReducedColourMapsToTheAverageOfItsGroup) {
    std::vector<uint32_t> colours;
    for (uint32_t green = 0; green < 256; ++green) {
        // Blue 0x40 and 0x41 for every green: 512 colours that must share 256 entries.
        colours.push_back((green << 8) | 0x40);
        colours.push_back((green << 8) | 0x41);
    }
    GifPalette palette({}, histogramOf(colours));
    ASSERT_EQ(palette.entries().size(), 256u);
    for (const uint32_t rgb : colours) {
        const uint32_t entry = palette.entries()[palette.indexOf(rgb)];
        for (int shift : {0, 8, 16}) {
            const int difference =
                static_cast<int>((entry >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
            EXPECT_LE(std::abs(difference), 1) << std::hex << rgb << " " << entry;
        }
    }
}

} // namespace
