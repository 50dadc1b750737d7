/*
 * Tests Surface, a pixel grid with a background colour that also tracks a changed area, the
 * bounding box of everything drawn or marked since the last takeChangedArea, which takes and
 * clears it. Drawing is clipped to the grid, and anything fully outside is ignored. repaint puts
 * the background, with any wallpaper centred on it, back over what was drawn and marks the whole
 * grid changed; a new background colour shows only at the next repaint. Further tests cover how
 * wallpaper is placed and which sizes throw std::invalid_argument.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr uint32_t navy = 0x000080;

void expectArea(const Rect& area, int left, int top, int right, int bottom) {
    EXPECT_EQ(area.left, left);
    EXPECT_EQ(area.top, top);
    EXPECT_EQ(area.right, right);
    EXPECT_EQ(area.bottom, bottom);
}

TEST(Surface, StartsAsTheBackgroundAndAllChanged) {
    Surface surface(5, 3, navy);
    for (const uint32_t pixel : surface.rows()) {
        ASSERT_EQ(pixel, navy);
    }
    // A new surface counts as fully changed once, and taking the area clears it.
    expectArea(surface.takeChangedArea(), 0, 0, 5, 3);
    EXPECT_TRUE(surface.takeChangedArea().empty());
    EXPECT_EQ(Surface(2, 2).pixel(1, 1), 0x000000u); // black by default
}

TEST(Surface, ChangedAreaIsTheBoundingBoxOfWhatWasDrawn) {
    Surface surface(10, 10);
    surface.takeChangedArea();
    surface.setPixel(4, 2, 0xFF0000);
    surface.setPixel(1, 7, 0xFF0000);
    // The bounding box of (4, 2) and (1, 7) with exclusive edges is {1, 2, 5, 8}.
    expectArea(surface.takeChangedArea(), 1, 2, 5, 8);
    // The first argument is the row: this span on row 5 starts at x = -3, and the part left of
    // column 0 is dropped, giving {0, 5, 4, 6}.
    surface.fillSpan(5, -3, 4, 0x00FF00);
    expectArea(surface.takeChangedArea(), 0, 5, 4, 6);
    // A marked area is clipped to the 10 × 10 grid.
    surface.markChanged({8, 8, 20, 20});
    expectArea(surface.takeChangedArea(), 8, 8, 10, 10);
}

TEST(Surface, IgnoresPointsAndSpansOutside) {
    Surface surface(4, 4, navy);
    surface.takeChangedArea();
    surface.setPixel(-1, 0, 0xFFFFFF);
    surface.setPixel(0, 4, 0xFFFFFF);
    surface.fillSpan(-1, 0, 4, 0xFFFFFF);
    surface.fillSpan(4, 0, 4, 0xFFFFFF);
    // A span whose end lies before its start, and one that begins past the right edge, change
    // nothing, just like the off-grid points and rows above.
    surface.fillSpan(1, 3, 2, 0xFFFFFF);
    surface.fillSpan(1, 4, 9, 0xFFFFFF);
    surface.markChanged({-5, -5, 0, 0});
    EXPECT_TRUE(surface.takeChangedArea().empty());
    for (const uint32_t pixel : surface.rows()) {
        ASSERT_EQ(pixel, navy);
    }
}

TEST(Surface, RepaintPutsTheBackgroundOverEverything) {
    Surface surface(4, 4, navy);
    surface.setPixel(1, 1, 0xFFFFFF);
    surface.setBackgroundColour(0x112233); // shows at the next repaint
    EXPECT_EQ(surface.pixel(0, 0), navy);
    surface.takeChangedArea();
    surface.repaint();
    EXPECT_EQ(surface.pixel(1, 1), 0x112233u);
    EXPECT_EQ(surface.backgroundColour(), 0x112233u);
    // After a repaint the whole grid counts as changed.
    expectArea(surface.takeChangedArea(), 0, 0, 4, 4);
}

// Repaint puts back only where drawing went, so every way of drawing must be seen by it, on a
// black surface (which starts as zeroed storage) and on a coloured one, time after time.
struct DrawingCase {
    const char* name;
    void (*draw)(Surface& surface, int round);
};

class RepaintAfter : public testing::TestWithParam<DrawingCase> {};

TEST_P(RepaintAfter, LeavesOnlyTheBackground) {
    // Each drawing is tried on black, which starts as zeroed storage, and on navy, three rounds
    // each, with a repaint after every round.
    for (const uint32_t background : {0x000000u, navy}) {
        Surface surface(7, 5, background);
        for (int round = 0; round < 3; ++round) {
            GetParam().draw(surface, round);
            surface.repaint();
            for (const uint32_t pixel : surface.rows()) {
                ASSERT_EQ(pixel, background) << "round " << round;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, RepaintAfter,
    testing::Values(DrawingCase{"Points",
                                [](Surface& surface, int round) {
                                    surface.setPixel(round, round + 1, 0xFFFFFF);
                                    surface.setPixel(6 - round, 0, 0xFFFFFF);
                                }},
                    DrawingCase{"Spans",
                                [](Surface& surface, int round) {
                                    surface.fillSpan(4 - round, -2, 3 + round, 0xFFFFFF);
                                }},
                    DrawingCase{"PixelsMarkedChanged",
                                [](Surface& surface, int round) {
                                    // putPixel and writes through pixelData are followed here by
                                    // markChanged, so the repaint is told where they went.
                                    surface.putPixel(round * 3, 4, 0xFFFFFF);
                                    surface.markChanged({round * 3, 4, round * 3 + 1, 5});
                                    surface.pixelData()[round] = 0xFFFFFF;
                                    surface.markChanged({round, 0, round + 1, 1});
                                }}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

TEST(Surface, RepaintAfterABackgroundChangeCoversWhatWasNeverDrawn) {
    Surface surface(3, 3);
    surface.setBackgroundColour(navy);
    // The first repaint after the colour change must also reach pixels that were never drawn.
    surface.repaint();
    surface.setWallpaper(1, 1, {0x123456});
    surface.repaint();
    EXPECT_EQ(surface.pixel(0, 0), navy);
    EXPECT_EQ(surface.pixel(1, 1), 0x123456u);
    // A 0 × 0 wallpaper removes the old one, so its pixel goes back to navy.
    surface.setWallpaper(0, 0, {});
    surface.repaint();
    EXPECT_EQ(surface.pixel(1, 1), navy);
}

struct WallpaperCase {
    const char* name;
    int surfaceWidth, surfaceHeight;
    int wallpaperWidth, wallpaperHeight;
    int expectedLeft, expectedTop; // where the wallpaper's first pixel lands
};

class Wallpaper : public testing::TestWithParam<WallpaperCase> {};

// Wallpaper pixel (x, y) is 0x100000 + 256 * y + x, so every pixel tells where it came from.
TEST_P(Wallpaper, IsCentredOnTheBackground) {
    const WallpaperCase& c = GetParam();
    std::vector<uint32_t> image;
    for (int y = 0; y < c.wallpaperHeight; ++y) {
        for (int x = 0; x < c.wallpaperWidth; ++x) {
            image.push_back(0x100000u + 256u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x));
        }
    }
    Surface surface(c.surfaceWidth, c.surfaceHeight, navy);
    surface.setWallpaper(c.wallpaperWidth, c.wallpaperHeight, image);
    surface.repaint();
    for (int y = 0; y < c.surfaceHeight; ++y) {
        for (int x = 0; x < c.surfaceWidth; ++x) {
            const int wx = x - c.expectedLeft, wy = y - c.expectedTop;
            const bool onWallpaper =
                wx >= 0 && wy >= 0 && wx < c.wallpaperWidth && wy < c.wallpaperHeight;
            const uint32_t expected = onWallpaper ? 0x100000u + 256u * static_cast<uint32_t>(wy) +
                                                        static_cast<uint32_t>(wx)
                                                  : navy;
            ASSERT_EQ(surface.pixel(x, y), expected) << x << "," << y;
        }
    }
}

// An odd pixel of margin or overhang goes to the right and the bottom.
INSTANTIATE_TEST_SUITE_P(Sizes, Wallpaper,
                         testing::Values(WallpaperCase{"EvenMargin", 6, 6, 2, 4, 2, 1},
                                         WallpaperCase{"OddMargin", 5, 4, 2, 1, 1, 1},
                                         WallpaperCase{"SameSize", 3, 3, 3, 3, 0, 0},
                                         WallpaperCase{"LargerEven", 4, 4, 8, 6, -2, -1},
                                         WallpaperCase{"LargerOdd", 4, 3, 7, 6, -1, -1},
                                         WallpaperCase{"WiderOnly", 4, 6, 9, 2, -2, 2}),
                         [](const testing::TestParamInfo<WallpaperCase>& info) {
                             return info.param.name;
                         });

TEST(Surface, AnEmptyWallpaperRemovesIt) {
    Surface surface(2, 2, navy);
    surface.setWallpaper(2, 2, {1, 2, 3, 4});
    surface.setWallpaper(0, 0, {});
    surface.repaint();
    EXPECT_EQ(surface.pixel(1, 1), navy);
}

TEST(Surface, RefusesAWallpaperWhosePixelsDoNotMatchItsSize) {
    Surface surface(2, 2);
    // Three pixels for a 2 × 2 wallpaper, a negative wallpaper size and a negative surface size
    // each throw.
    EXPECT_THROW(surface.setWallpaper(2, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(surface.setWallpaper(-1, -1, {1}), std::invalid_argument);
    EXPECT_THROW(Surface(-1, 5), std::invalid_argument);
}

TEST(Surface, AnEmptySurfaceHasNothingToChange) {
    Surface surface(0, 0);
    // On a 0 × 0 surface even (0, 0) lies outside, and repaint has nothing to mark.
    surface.setPixel(0, 0, 1);
    surface.repaint();
    EXPECT_TRUE(surface.takeChangedArea().empty());
}

} // namespace
