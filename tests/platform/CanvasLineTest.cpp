/*
 * Checks how the canvas rasterises lines. It covers exact pixels for each direction, and agreement
 * with the rule in ruleLine for every short line and for lines reaching the 16-bit limits. It also
 * covers clipping that matches the unclipped line, the current position after lineTo, and the
 * changed area a line reports. drawLine draws one line on a fresh picture, 16 x 16 unless a size
 * is given, and returns the pixels the picture reports as drawn.
 */
#include "TestPicture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

PixelSet drawLine(int x0, int y0, int x1, int y1, int size = 16) {
    TestPicture picture(size, size);
    picture.canvas.moveTo(static_cast<int16_t>(x0), static_cast<int16_t>(y0));
    picture.canvas.lineTo(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    const auto drawn = picture.drawnPixels();
    return PixelSet(drawn.begin(), drawn.end());
}

// The raster rule written out directly: step i along the major axis, the exact minor coordinate
// rounded to the nearest pixel with ties toward the smaller coordinate, i.e. ceil(v - 1/2).
PixelSet ruleLine(int x0, int y0, int x1, int y1, int width, int height) {
    // 64-bit values keep i * dx in range: across the 16-bit extremes both factors reach 65535, and
    // their product passes the 32-bit range.
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t length = std::max(std::abs(dx), std::abs(dy));
    // Computes ceil(v - 1/2) for v = numerator / denominator with integers only, the denominator
    // being positive, since twice / d2 equals v - 1/2. With denominator 4, numerator 2 gives 0, -2
    // gives -1 and 6 gives 1, so ties go to the smaller value.
    auto roundTiesDown = [](int64_t numerator, int64_t denominator) { // of numerator/denominator
        const int64_t twice = 2 * numerator - denominator;            // 2 * (v - 1/2) * d
        const int64_t d2 = 2 * denominator;
        // Integer division truncates toward zero, so a non-negative quotient is rounded up by
        // adding d2 - 1 first, and a negative one is ceiled by negating, truncating and negating
        // back.
        return twice >= 0 ? (twice + d2 - 1) / d2 : -((-twice) / d2);
    };
    PixelSet pixels;
    // Steps run from 0 to length - 1, so the end point is never drawn and a zero-length line draws
    // nothing. Pixels off the surface are skipped rather than clamped.
    for (int64_t i = 0; i < length; ++i) {
        const int64_t x = x0 + roundTiesDown(i * dx, length);
        const int64_t y = y0 + roundTiesDown(i * dy, length);
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels.emplace(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return pixels;
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    PixelSet pixels;
};

class LinePixels : public testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, AreExactlyThese) {
    const LineCase& line = GetParam();
    // Tracing ShallowRightDownTies from (0, 0) to (4, 2), the exact y at x = 1 and 3 is 0.5 and
    // 1.5, which round down to 0 and 1. Run backwards from (4, 2), the offsets are -0.5 and -1.5,
    // which round to -1 and -2, giving y = 1 and 0.
    EXPECT_EQ(drawLine(line.x0, line.y0, line.x1, line.y1), line.pixels);
}

// Ties of the minor coordinate go toward the smaller coordinate in every direction.
INSTANTIATE_TEST_SUITE_P(
    Octants, LinePixels,
    testing::Values(LineCase{"Right", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
                    LineCase{"Left", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
                    LineCase{"Down", 4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
                    LineCase{"Up", 4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}},
                    LineCase{"DiagonalDownRight", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
                    LineCase{"DiagonalUpLeft", 4, 4, 1, 1, {{4, 4}, {3, 3}, {2, 2}}},
                    LineCase{"DiagonalDownLeft", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}}},
                    LineCase{"DiagonalUpRight", 1, 4, 4, 1, {{1, 4}, {2, 3}, {3, 2}}},
                    LineCase{"ShallowRightDownTies", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"ShallowLeftUpTies", 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
                    LineCase{"ShallowRightUpTies", 0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}}},
                    LineCase{"ShallowLeftDownTies", 4, 0, 0, 2, {{4, 0}, {3, 0}, {2, 1}, {1, 1}}},
                    LineCase{"ShallowThirds", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}}},
                    LineCase{"ShallowThirdsBackward", 5, 5, 2, 4, {{5, 5}, {4, 5}, {3, 4}}},
                    LineCase{"SteepDownRight", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
                    LineCase{"SteepUpLeftTies", 2, 4, 0, 0, {{2, 4}, {1, 3}, {1, 2}, {0, 1}}},
                    LineCase{"SteepDownLeftTies", 2, 0, 0, 4, {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
                    LineCase{"SteepUpRight", 0, 3, 1, 0, {{0, 3}, {0, 2}, {1, 1}}},
                    LineCase{"SinglePixel", 7, 7, 8, 7, {{7, 7}}},
                    LineCase{"NoLength", 7, 7, 7, 7, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Every line between points of an 8 x 8 grid: max(|dx|, |dy|) pixels, the start drawn and the
// end left out, one pixel per step of the major axis, the rule's pixels, and the same pixels
// between the ends as the reverse line.
TEST(LineRaster, EveryShortLineFollowsTheRule) {
    // Covers all 4096 ordered pairs of end points in 8 x 8, zero-length lines included.
    for (int x0 = 0; x0 < 8; ++x0) {
        for (int y0 = 0; y0 < 8; ++y0) {
            for (int x1 = 0; x1 < 8; ++x1) {
                for (int y1 = 0; y1 < 8; ++y1) {
                    // The end points are attached to any failure, and an ASSERT ends the whole
                    // test at the first failure.
                    SCOPED_TRACE(testing::Message()
                                 << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")");
                    PixelSet forward = drawLine(x0, y0, x1, y1);
                    PixelSet backward = drawLine(x1, y1, x0, y0);
                    // Length counts the steps along the major axis, and with one pixel per step
                    // the set's size must equal it.
                    const auto length =
                        static_cast<std::size_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
                    ASSERT_EQ(forward.size(), length);
                    ASSERT_EQ(forward, ruleLine(x0, y0, x1, y1, 16, 16));
                    // A zero-length line draws no pixels, so its start is absent and the checks
                    // below would fail.
                    if (length == 0) {
                        continue;
                    }
                    ASSERT_TRUE(forward.contains({x0, y0}));
                    ASSERT_FALSE(forward.contains({x1, y1}));
                    // Adding the missing end to each direction makes both sets run from end to
                    // end, so equality means the line's pixels do not depend on which end it
                    // starts from.
                    forward.emplace(x1, y1);
                    backward.emplace(x0, y0);
                    ASSERT_EQ(forward, backward);
                }
            }
        }
    }
}

TEST(LineRaster, LineToMovesTheCurrentPosition) {
    TestPicture picture;
    picture.canvas.moveTo(3, 4);
    EXPECT_EQ(picture.canvas.position(), (CanvasPoint{3, 4}));
    picture.canvas.lineTo(9, -2);
    EXPECT_EQ(picture.canvas.position(), (CanvasPoint{9, -2}));
    // This line runs from (9, -2) to (12, 12) in 14 steps. At y = 0 the exact x is 9 + 6/14, which
    // rounds to 9, so pixel (9, 0) is drawn only if the line started at (9, -2).
    picture.canvas.lineTo(12, 12);
    EXPECT_EQ(picture.canvas.position(), (CanvasPoint{12, 12}));
    picture.canvas.moveTo(-1, -2);
    EXPECT_EQ(picture.canvas.position(), (CanvasPoint{-1, -2}));
    // The second line started where the first ended.
    EXPECT_NE(picture.surface.pixel(9, 0), backdropRgb);
}

// A line clipped by the surface draws exactly the pixels the same line draws on a surface large
// enough to hold it whole.
TEST(LineClipping, MatchesTheUnclippedLine) {
    // A fixed seed repeats the same 3000 lines on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coordinate(-60, 75);
    // Coordinates from -60 to 75 shift to 4 to 139, inside the 160 x 160 surface, so the whole
    // line is drawn there. The 16 x 16 window starting at 64 is then what the small surface should
    // show.
    constexpr int offset = 64;
    for (int trial = 0; trial < 3000; ++trial) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        SCOPED_TRACE(testing::Message()
                     << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")");
        const PixelSet clipped = drawLine(x0, y0, x1, y1);
        PixelSet windowOfWhole;
        for (const auto& [x, y] :
             drawLine(x0 + offset, y0 + offset, x1 + offset, y1 + offset, 160)) {
            if (x >= offset && y >= offset && x < offset + 16 && y < offset + 16) {
                windowOfWhole.emplace(x - offset, y - offset);
            }
        }
        ASSERT_EQ(clipped, windowOfWhole);
    }
}

struct FarLine {
    const char* name;
    int x0, y0, x1, y1;
};

class FarLines : public testing::TestWithParam<FarLine> {};

TEST_P(FarLines, DrawTheRulesPixelsOnTheSurface) {
    const FarLine& line = GetParam();
    // Each line is checked in both directions against the rule, whose 64-bit arithmetic handles
    // lengths up to 65535.
    EXPECT_EQ(drawLine(line.x0, line.y0, line.x1, line.y1),
              ruleLine(line.x0, line.y0, line.x1, line.y1, 16, 16));
    EXPECT_EQ(drawLine(line.x1, line.y1, line.x0, line.y0),
              ruleLine(line.x1, line.y1, line.x0, line.y0, 16, 16));
}

// Ends at the 16-bit limits give lengths up to 65535, while only pixels inside 16 x 16 are
// compared. Some lines cross the surface, some pass beside it, and one lies wholly left of it.
INSTANTIATE_TEST_SUITE_P(SixteenBitExtremes, FarLines,
                         testing::Values(FarLine{"MainDiagonal", -32768, -32768, 32767, 32767},
                                         FarLine{"NearDiagonal", -32768, -32768, 32767, 32766},
                                         FarLine{"AcrossRow", -32768, 5, 32767, 5},
                                         FarLine{"AcrossColumn", 9, 32767, 9, -32768},
                                         FarLine{"ShallowThroughCorner", -32768, -3, 32767, 20},
                                         FarLine{"SteepThroughCorner", 3, -32768, 12, 32767},
                                         FarLine{"AntiDiagonal", -32768, 32767, 32767, -32768},
                                         FarLine{"PassingBeside", -32768, -32768, 32767, -100},
                                         FarLine{"AllOutsideLeft", -32768, -32768, -1, 32767},
                                         FarLine{"FromFarIntoTheMiddle", -32768, 32767, 8, 8},
                                         FarLine{"FromTheMiddleOut", 8, 8, 32767, -32768}),
                         [](const testing::TestParamInfo<FarLine>& info) {
                             return info.param.name;
                         });

TEST(LineChangedArea, IsTheClippedBoundingBoxOfTheLine) {
    TestPicture picture;
    // Empties any area left from creating the picture, so the next take sees only this line.
    picture.surface.takeChangedArea();
    picture.canvas.moveTo(3, 12);
    picture.canvas.lineTo(9, 5);
    // Area bounds leave out right and bottom. The line from (3, 12) to (9, 5) takes 7 steps up,
    // drawing y from 12 to 6 and x from 3 to 8, so the box is left 3, right 9, top 6 and bottom
    // 13.
    const Rect area = picture.surface.takeChangedArea();
    EXPECT_EQ(area.left, 3);
    EXPECT_EQ(area.right, 9); // the end pixel (9, 5) is not drawn
    EXPECT_EQ(area.top, 6);
    EXPECT_EQ(area.bottom, 13);
    picture.canvas.moveTo(-100, -100);
    picture.canvas.lineTo(100, 100);
    // The diagonal crosses the whole surface, so the area is clipped to 0 to 16 on both axes.
    const Rect clipped = picture.surface.takeChangedArea();
    EXPECT_EQ(clipped.left, 0);
    EXPECT_EQ(clipped.top, 0);
    EXPECT_EQ(clipped.right, 16);
    EXPECT_EQ(clipped.bottom, 16);
    picture.canvas.moveTo(-100, -100);
    // This line keeps x below 0, off the surface, so nothing changes and the area is empty.
    picture.canvas.lineTo(-50, 100);
    EXPECT_TRUE(picture.surface.takeChangedArea().empty());
}

} // namespace
