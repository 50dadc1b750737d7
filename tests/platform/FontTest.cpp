/*
 * Checks that Font renders a line of text into a TextImage of one-byte ink values, width by
 * height, where each pixel is 0 or 1. The tests pin the default font's shape: a descender reaches
 * the lower rows and the top row stays clear. They also check that a line's width is the sum of
 * its characters' advances and that another font file loads without warnings. A font that cannot
 * be loaded must warn once on stderr and fall back to hollow boxes.
 */
#include "platform/Font.h"

#include <gtest/gtest.h>

namespace {

// Sums the ink bytes; since every pixel is 0 or 1, the sum is the number of inked pixels.
int inkCount(const TextImage& image) {
    int count = 0;
    for (const uint8_t pixel : image.ink) {
        count += pixel;
    }
    return count;
}

TEST(Font, TheDefaultFontDrawsOneLineWithoutAntiAliasing) {
    Font font;
    const TextImage image = font.renderLine("Hg");
    EXPECT_EQ(image.height, textLineHeight);
    EXPECT_GT(image.width, 10);
    EXPECT_LT(image.width, 30);
    EXPECT_EQ(image.ink.size(), static_cast<std::size_t>(image.width * image.height));
    for (const uint8_t pixel : image.ink) {
        ASSERT_TRUE(pixel == 0 || pixel == 1);
    }
    EXPECT_GT(inkCount(image), 20);
    // The descender of g reaches below the baseline, the top rows stay clear.
    int topRowInk = 0, lowRowsInk = 0;
    for (int x = 0; x < image.width; ++x) {
        topRowInk += image.inked(x, 0);
        // Rows 13 and 14 lie below the baseline of "Hg", where only the descender of g can put
        // ink.
        lowRowsInk += image.inked(x, 13) + image.inked(x, 14);
    }
    EXPECT_EQ(topRowInk, 0);
    EXPECT_GT(lowRowsInk, 0);
}

TEST(Font, WidthIsTheSumOfTheAdvances) {
    Font font;
    EXPECT_EQ(font.renderLine("").width, 0);
    // Additive widths mean nothing is added between characters, so a line's width can be worked
    // out character by character.
    EXPECT_EQ(font.renderLine("ab").width, font.renderLine("a").width + font.renderLine("b").width);
    // A blank still advances the position but leaves no ink.
    EXPECT_GT(font.renderLine(" ").width, 0);
    EXPECT_EQ(inkCount(font.renderLine(" ")), 0);
}

TEST(Font, AnotherFontFileCanBeChosen) {
    testing::internal::CaptureStderr();
    Font font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    const TextImage mono = font.renderLine("iW");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The mono font gives the narrow i and the wide W the same advance, which only holds if the
    // named file, not the default font, was loaded.
    EXPECT_EQ(font.renderLine("i").width, font.renderLine("W").width);
    EXPECT_GT(inkCount(mono), 0);
}

struct MissingFont {
    const char* name;
    const char* path;
};

class FontFallback : public testing::TestWithParam<MissingFont> {};

// A font that cannot be loaded gives one warning, then plain boxes: a hollow 6 x 10 box in an
// 8-pixel cell for each character, nothing for a blank.
TEST_P(FontFallback, WarnsOnceAndDrawsBoxes) {
    testing::internal::CaptureStderr();
    Font font(GetParam().path);
    // "A b" is three cells of 8 pixels, so the expected width is 24; the blank's cell stays empty.
    const TextImage image = font.renderLine("A b");
    // A second line after the failure must not add a second warning to the captured output.
    font.renderLine("more");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warning, "zelmora: warning: cannot load the font " + std::string(GetParam().path) +
                           "; text is drawn as plain boxes\n");
    ASSERT_EQ(image.width, 24);
    ASSERT_EQ(image.height, textLineHeight);
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            row += image.inked(x, y) ? '#' : '.';
        }
        rows.push_back(row);
    }
    const std::string top = ".######..........######.";
    const std::string side = ".#....#..........#....#.";
    const std::string empty(24, '.');
    // Sixteen rows in all: three empty, the box's top edge at row 3, eight side rows, the bottom
    // edge at row 12, three empty; since the height must also equal textLineHeight, this case
    // fixes it at 16.
    std::vector<std::string> expected{empty, empty, empty, top};
    expected.insert(expected.end(), 8, side);
    expected.push_back(top);
    expected.insert(expected.end(), 3, empty);
    EXPECT_EQ(rows, expected);
}

// Three ways to fail loading: a path that does not exist, a file that is not a font, and a folder;
// each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Unloadable, FontFallback,
    testing::Values(MissingFont{"Missing", "/no/such/font.ttf"},
                    MissingFont{"NotAFont", ZELMORA_SOURCE_DIR "/CMakeLists.txt"},
                    MissingFont{"AFolder", "/tmp"}),
    [](const testing::TestParamInfo<MissingFont>& info) { return info.param.name; });

} // namespace
