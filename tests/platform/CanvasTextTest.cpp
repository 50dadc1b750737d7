/*
 * Checks where text is drawn. Each case writes a string and checks that only a box of the rendered
 * line's width and the line height changes. Inside that box there must be black ink on a mostly
 * white background. Other tests check the box corner, the exact length of a string_view, empty
 * text and far-off coordinates.
 */
#include "TestPicture.h"
#include "platform/Font.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

// One case gives a name, the box's top-left corner and the bytes to draw.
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
    TestPicture picture(64, 40);
    picture.canvas.text(static_cast<int16_t>(text.x), static_cast<int16_t>(text.y), text.text);
    // The expected box width comes from the font's own rendering of the same bytes, so the test
    // never needs glyph widths.
    const int boxWidth = picture.font.renderLine(text.text).width;
    ASSERT_GT(boxWidth, 0);
    int black = 0, white = 0;
    for (int y = 0; y < picture.surface.height(); ++y) {
        for (int x = 0; x < picture.surface.width(); ++x) {
            // A box that lies partly off the surface is simply cut, so pixels past any edge are
            // never checked as inside.
            const bool inBox =
                x >= text.x && x < text.x + boxWidth && y >= text.y && y < text.y + textLineHeight;
            const uint32_t pixel = picture.surface.pixel(x, y);
            if (!inBox) {
                ASSERT_EQ(pixel, backdropRgb) << x << "," << y;
                continue;
            }
            black += pixel == 0x000000;
            white += pixel == 0xFFFFFF;
        }
    }
    EXPECT_GT(black, 0);
    // More white than black shows that the background is filled as well as the strokes.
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

TEST(Text, TheBoxCornerIsWhite) {
    TestPicture picture(32, 20);
    picture.canvas.text(3, 2, "T");
    // The top-left pixel of the box is above the letter's strokes, so it shows only the white
    // background.
    EXPECT_EQ(picture.surface.pixel(3, 2), 0xFFFFFFu); // above the cap height
    EXPECT_EQ(picture.surface.pixel(2, 2), backdropRgb);
    EXPECT_EQ(picture.surface.pixel(3, 1), backdropRgb);
}

TEST(Text, DrawsOnlyTheGivenLength) {
    TestPicture one(64, 20), two(64, 20);
    // Only the first byte of "AB" is passed, so the result must match drawing "A" alone.
    one.canvas.text(0, 0, std::string_view("AB", 1));
    two.canvas.text(0, 0, "A");
    EXPECT_EQ(one.surface.copyOfRows(), two.surface.copyOfRows());
}

TEST(Text, NothingToDraw) {
    TestPicture picture(8, 8);
    picture.canvas.text(1, 1, "");
    // Both an empty literal and a default string_view draw nothing at all.
    picture.canvas.text(1, 1, std::string_view());
    EXPECT_TRUE(picture.drawnPixels().empty());
}

TEST(Text, FarAwayTextDrawsNothing) {
    TestPicture picture(8, 8);
    picture.canvas.text(32767, 32767, "far");
    // Text starting far past the right and bottom edges, or far left of the surface, touches no
    // pixel.
    picture.canvas.text(-32768, 0, "far");
    EXPECT_TRUE(picture.drawnPixels().empty());
}

} // namespace
