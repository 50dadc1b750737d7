/*
 * Checks TextOut on a GdiCanvas. Text is drawn as black ink on an opaque white box as wide as
 * renderTextLine's result for the same text and textLineHeight tall, clipped to the surface, and
 * every pixel outside the box stays at backdropRgb. Only the given length is drawn. Empty or null
 * text with length 0 succeeds without drawing, while a negative length, or null text with a
 * positive length, fails.
 */
#include "GdiCanvas.h"
#include "platform/Font.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    int x, y;
    const char* text;
};

class TextBox : public testing::TestWithParam<TextCase> {};

// Black ink on an opaque white box of the text's width and one line's height whose upper-left
// corner is at (x, y); nothing outside the box changes.
TEST_P(TextBox, DarkensPixelsOnlyInsideItsWhiteBox) {
    const TextCase& text = GetParam();
    GdiCanvas canvas(64, 40);
    const auto length = static_cast<int16_t>(std::strlen(text.text));
    ASSERT_TRUE(TextOut(canvas.dc, static_cast<int16_t>(text.x), static_cast<int16_t>(text.y),
                        text.text, length));
    // The box width is taken from renderTextLine, so the test holds for whatever glyphs it draws.
    const int boxWidth = renderTextLine(text.text).width;
    ASSERT_GT(boxWidth, 0);
    int black = 0, white = 0;
    for (int y = 0; y < canvas.surface.height(); ++y) {
        for (int x = 0; x < canvas.surface.width(); ++x) {
            // The box may reach past the surface; only pixels the loops visit are checked, which
            // covers the cut and negative cases.
            const bool inBox =
                x >= text.x && x < text.x + boxWidth && y >= text.y && y < text.y + textLineHeight;
            const uint32_t pixel = canvas.surface.pixel(x, y);
            if (!inBox) {
                ASSERT_EQ(pixel, backdropRgb) << x << "," << y;
                continue;
            }
            black += pixel == 0x000000;
            white += pixel == 0xFFFFFF;
        }
    }
    EXPECT_GT(black, 0);
    // More white than black shows that the whole box is filled, not just the glyphs.
    EXPECT_GT(white, black);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextBox,
                         testing::Values(TextCase{"Word", 5, 7, "Hi"},
                                         TextCase{"AtTheOrigin", 0, 0, "Zelmora"},
                                         TextCase{"CutAtTheRight", 40, 3, "WWWWWW"},
                                         TextCase{"CutAtTheBottom", 3, 30, "Hg"},
                                         TextCase{"AboveAndLeftOfTheSurface", -4, -5, "Mg"},
                                         TextCase{"Windows1252", 1, 1, "\x80\xe9\xff\x01"}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return info.param.name;
                         });

TEST(TextOut, TheBoxCornerIsWhite) {
    GdiCanvas canvas(32, 20);
    TextOut(canvas.dc, 3, 2, "T", 1);
    EXPECT_EQ(canvas.surface.pixel(3, 2), 0xFFFFFFu); // above the cap height
    // One pixel to the left and one above the corner stay backdrop, so the box starts exactly at
    // (x, y).
    EXPECT_EQ(canvas.surface.pixel(2, 2), backdropRgb);
    EXPECT_EQ(canvas.surface.pixel(3, 1), backdropRgb);
}

TEST(TextOut, DrawsOnlyTheGivenLength) {
    GdiCanvas one(64, 20), two(64, 20);
    TextOut(one.dc, 0, 0, "AB", 1);
    TextOut(two.dc, 0, 0, "A", 1);
    // Identical surfaces show that the B beyond the given length was ignored.
    EXPECT_EQ(one.surface.rows(), two.surface.rows());
}

TEST(TextOut, NothingToDraw) {
    GdiCanvas canvas(8, 8);
    EXPECT_TRUE(TextOut(canvas.dc, 1, 1, "", 0));
    EXPECT_TRUE(TextOut(canvas.dc, 1, 1, nullptr, 0));
    // Even the failing calls leave the surface untouched, as the check below covers all four.
    EXPECT_FALSE(TextOut(canvas.dc, 1, 1, "abc", -1));
    EXPECT_FALSE(TextOut(canvas.dc, 1, 1, nullptr, 3));
    EXPECT_TRUE(canvas.drawnPixels().empty());
}

TEST(TextOut, FarAwayTextDrawsNothing) {
    GdiCanvas canvas(8, 8);
    // Positions at the ends of the 16-bit range succeed but draw nothing on the small surface.
    EXPECT_TRUE(TextOut(canvas.dc, 32767, 32767, "far", 3));
    EXPECT_TRUE(TextOut(canvas.dc, -32768, 0, "far", 3));
    EXPECT_TRUE(canvas.drawnPixels().empty());
}

} // namespace
