/*
 * Draws rectangles and ellipses on small test pictures and checks the result pixel by pixel, where
 * '#' is pen, 'o' is brush and '.' is untouched. A table of fixed cases compares each call with a
 * hand-drawn grid. A property test draws an ellipse in every box from 1x1 to 14x14 and checks its
 * shape rules. The last tests check the pen colour, boxes at the ends of the 16-bit range, and the
 * changed area the surface reports.
 */
#include "TestPicture.h"

#include <gtest/gtest.h>

namespace {

using Picture = std::vector<std::string>;
using Shape = void (Canvas::*)(int16_t, int16_t, int16_t, int16_t);

// One table row gives the case name, the Canvas member to call, the box corners and the grid
// expected afterwards.
struct ShapeCase {
    const char* name;
    Shape shape;
    // Right and bottom are exclusive: the "Box" case 2,1,7,5 covers columns 2..6 and rows 1..4,
    // which is what its grid shows.
    int left, top, right, bottom;
    // The row count sets the surface height and the first row's length sets its width, so there
    // must be at least one row and every row must be that long.
    Picture expected; // on a surface of its size
};

class ShapePicture : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePicture, CoversTheBoxWithOutlineAndFill) {
    const ShapeCase& shape = GetParam();
    // The surface is sized from the expected grid, so a case only has to list its picture.
    TestPicture picture(static_cast<int>(shape.expected[0].size()),
                        static_cast<int>(shape.expected.size()));
    (picture.canvas.*shape.shape)(static_cast<int16_t>(shape.left), static_cast<int16_t>(shape.top),
                                  static_cast<int16_t>(shape.right),
                                  static_cast<int16_t>(shape.bottom));
    // The whole surface is compared, so any pixel drawn outside the box, or missed inside it,
    // fails the case.
    EXPECT_EQ(picture.picture(), shape.expected);
}

// '#' the black pen, 'o' the white brush, '.' untouched.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ShapePicture,
    testing::Values(
        ShapeCase{"Box",
                  &Canvas::rectangle,
                  2,
                  1,
                  7,
                  5,
                  {"........", "..#####.", "..#ooo#.", "..#ooo#.", "..#####.", "........"}},
        ShapeCase{"SwappedCorners",
                  &Canvas::rectangle,
                  7,
                  5,
                  2,
                  1,
                  {"........", "..#####.", "..#ooo#.", "..#ooo#.", "..#####.", "........"}},
        ShapeCase{
            "OneColumn", &Canvas::rectangle, 1, 0, 2, 3, {".#...", ".#...", ".#...", "....."}},
        ShapeCase{"TwoByTwo", &Canvas::rectangle, 1, 1, 3, 3, {"....", ".##.", ".##.", "...."}},
        ShapeCase{"NoWidth", &Canvas::rectangle, 2, 0, 2, 3, {"....", "....", "....", "...."}},
        ShapeCase{"NoHeight", &Canvas::rectangle, 0, 2, 3, 2, {"....", "....", "....", "...."}},
        ShapeCase{"ClippedTopLeft",
                  &Canvas::rectangle,
                  -2,
                  -2,
                  3,
                  3,
                  {"oo#..", "oo#..", "###..", "....."}},
        ShapeCase{"ClippedBottomRight",
                  &Canvas::rectangle,
                  2,
                  2,
                  9,
                  9,
                  {".....", ".....", "..###", "..#oo", "..#oo"}},
        ShapeCase{"AroundTheSurface", &Canvas::rectangle, -1, -1, 5, 4, {"oooo", "oooo", "oooo"}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Ellipses share the rectangles' corner rules: swapped corners give the same picture and a zero
// width draws nothing. Boxes one or two pixels wide are pen only, because there is no inside left
// for the brush.
INSTANTIATE_TEST_SUITE_P(
    Ellipses, ShapePicture,
    testing::Values(
        ShapeCase{"Wide",
                  &Canvas::ellipse,
                  1,
                  1,
                  8,
                  6,
                  {"..........", "...###....", "..#ooo#...", ".#ooooo#..", "..#ooo#...",
                   "...###....", ".........."}},
        ShapeCase{"SwappedCorners",
                  &Canvas::ellipse,
                  8,
                  6,
                  1,
                  1,
                  {"..........", "...###....", "..#ooo#...", ".#ooooo#..", "..#ooo#...",
                   "...###....", ".........."}},
        ShapeCase{"EvenCircle",
                  &Canvas::ellipse,
                  0,
                  0,
                  4,
                  4,
                  {".##..", "#oo#.", "#oo#.", ".##..", "....."}},
        ShapeCase{"OddCircle",
                  &Canvas::ellipse,
                  0,
                  0,
                  9,
                  9,
                  {"...###....", "..#ooo#...", ".#ooooo#..", "#ooooooo#.", "#ooooooo#.",
                   "#ooooooo#.", ".#ooooo#..", "..#ooo#...", "...###....", ".........."}},
        ShapeCase{"Tall",
                  &Canvas::ellipse,
                  0,
                  0,
                  3,
                  9,
                  {".#..", ".#..", "#o#.", "#o#.", "#o#.", "#o#.", "#o#.", ".#..", ".#..", "...."}},
        ShapeCase{"TwoWide",
                  &Canvas::ellipse,
                  0,
                  0,
                  2,
                  6,
                  {"##..", "##..", "##..", "##..", "##..", "##..", "...."}},
        ShapeCase{"OneWide", &Canvas::ellipse, 1, 0, 2, 4, {".#.", ".#.", ".#.", ".#.", "..."}},
        ShapeCase{"OnePixel", &Canvas::ellipse, 1, 1, 2, 2, {"...", ".#.", "..."}},
        ShapeCase{"NoWidth", &Canvas::ellipse, 1, 0, 1, 3, {"...", "...", "..."}},
        ShapeCase{"Clipped",
                  &Canvas::ellipse,
                  -4,
                  -4,
                  5,
                  5,
                  {"oooo#", "oooo#", "ooo#.", "oo#..", "##..."}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Every ellipse in boxes up to 14 x 14: inside its box, touching all four sides, symmetric
// about both middle lines, every row and column one run of pixels that starts and ends with the
// pen, the inside all brush, and no pen pixel standing alone.
class EllipseShape : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EllipseShape, IsAClosedSymmetricFilledOutlineFillingItsBox) {
    // Width and height are the box size in pixels, each from 1 to 14.
    const auto [width, height] = GetParam();
    // The two-pixel border lets the test see stray pixels outside the box, and the neighbour check
    // below can read one pixel past the box edge without leaving the picture.
    constexpr int margin = 2;
    TestPicture drawing(width + 2 * margin, height + 2 * margin);
    // With right and bottom exclusive, the box covers exactly the pixels from margin to margin +
    // width - 1, and the same for height.
    drawing.canvas.ellipse(margin, margin, static_cast<int16_t>(margin + width),
                           static_cast<int16_t>(margin + height));
    const Picture picture = drawing.picture();
    // Takes box coordinates, so (0,0) is the box's top-left pixel and -margin..width+margin-1
    // covers the whole picture.
    auto at = [&](int x, int y) {
        return picture[static_cast<std::size_t>(y + margin)][static_cast<std::size_t>(x + margin)];
    };

    // Every pixel outside the box must be untouched. Every pixel inside must match its mirror
    // images: x maps to width-1-x and y to height-1-y.
    for (int y = -margin; y < height + margin; ++y) {
        for (int x = -margin; x < width + margin; ++x) {
            const bool inBox = x >= 0 && y >= 0 && x < width && y < height;
            ASSERT_TRUE(inBox || at(x, y) == '.') << x << "," << y;
            if (inBox) {
                ASSERT_EQ(at(x, y), at(width - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(at(x, y), at(x, height - 1 - y)) << x << "," << y;
            }
        }
    }
    // Checks that a row or column of the box is blank, or is a single unbroken run starting and
    // ending with the pen. For "#.#", find('.', 0) is 1 and find('.', 2) is npos, so the gap
    // fails. In a single run, both searches skip past the last pixel and agree.
    auto checkRun = [](const std::string& line) {
        const auto first = line.find_first_not_of('.');
        const auto last = line.find_last_not_of('.');
        if (first == std::string::npos) {
            return;
        }
        ASSERT_EQ(line[first], '#') << line;
        ASSERT_EQ(line[last], '#') << line;
        ASSERT_EQ(line.find('.', first), line.find('.', last)) << line; // one run
    };
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += at(x, y);
        }
        checkRun(row);
    }
    // The top row and the left column must each hold some pen, so the ellipse reaches all four
    // sides of its box.
    std::string topRow, leftColumn;
    for (int x = 0; x < width; ++x) {
        std::string column;
        for (int y = 0; y < height; ++y) {
            column += at(x, y);
        }
        checkRun(column);
        topRow += at(x, 0);
    }
    for (int y = 0; y < height; ++y) {
        leftColumn += at(0, y);
    }
    EXPECT_NE(topRow.find('#'), std::string::npos);     // and the bottom, by symmetry
    EXPECT_NE(leftColumn.find('#'), std::string::npos); // and the right
    // Each pen pixel needs at least one pen pixel among its eight neighbours. A 1x1 box is
    // skipped, since its only pixel has none.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) != '#' || width * height == 1) {
                continue;
            }
            int neighbours = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    neighbours += (nx != x || ny != y) && at(nx, ny) == '#';
                }
            }
            ASSERT_GT(neighbours, 0) << x << "," << y;
        }
    }
}

// Lists all 196 width and height pairs from 1 to 14, with width changing slowest.
std::vector<std::pair<int, int>> allBoxSizes() {
    std::vector<std::pair<int, int>> sizes;
    for (int width = 1; width <= 14; ++width) {
        for (int height = 1; height <= 14; ++height) {
            sizes.emplace_back(width, height);
        }
    }
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(BoxesUpTo14, EllipseShape, testing::ValuesIn(allBoxSizes()),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             // Names each test by its size, such as "3x7".
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Setting the pen to red changes the outline of both shapes, while the inside of each stays white.
TEST(ShapeDrawing, UsesThePenAndTheWhiteBrush) {
    TestPicture picture(6, 6);
    picture.canvas.setPen(0xFF0000);
    picture.canvas.rectangle(0, 0, 3, 3);
    picture.canvas.ellipse(3, 3, 6, 6);
    EXPECT_EQ(picture.surface.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(picture.surface.pixel(1, 1), 0xFFFFFFu);
    // Pixel (4,3) is the top middle of the 3x3 ellipse in 3..5, so it is outline; (4,4) is its
    // centre, so it is brush.
    EXPECT_EQ(picture.surface.pixel(4, 3), 0xFF0000u);
    EXPECT_EQ(picture.surface.pixel(4, 4), 0xFFFFFFu);
}

// The widest boxes span 32767 - (-32768) = 65535 pixels, which is more than int16_t holds. They
// must still clip to the 8x8 surface.
TEST(ShapeDrawing, FarBoxesAtTheSixteenBitEndsAreClipped) {
    TestPicture picture(8, 8);
    picture.canvas.rectangle(-32768, -32768, 32767, 32767);
    EXPECT_EQ(picture.picture(), Picture(8, "oooooooo"));
    picture.canvas.ellipse(-32768, -32768, 32767, 32767);
    EXPECT_EQ(picture.picture(), Picture(8, "oooooooo")); // the middle of a huge ellipse
    picture.canvas.ellipse(0, -32768, 32767, 32767);      // its left tip reaches x = 0
    // Only column 0 of the row is outline; the next pixel along is already brush.
    EXPECT_EQ(picture.surface.pixel(0, 0), 0x000000u);
    EXPECT_EQ(picture.surface.pixel(1, 0), 0xFFFFFFu);
}

TEST(ShapeDrawing, MarksTheClippedBoxChanged) {
    TestPicture picture(16, 16);
    // Clears whatever area was marked before, so the next call reports only the ellipse.
    picture.surface.takeChangedArea();
    picture.canvas.ellipse(3, 4, 9, 7);
    // The reported area uses the same exclusive right and bottom as the box.
    Rect area = picture.surface.takeChangedArea();
    EXPECT_EQ(area.left, 3);
    EXPECT_EQ(area.top, 4);
    EXPECT_EQ(area.right, 9);
    EXPECT_EQ(area.bottom, 7);
    picture.canvas.rectangle(10, -5, 30, 2);
    // The rectangle 10,-5,30,2 comes back clipped to the surface as 10,0,16,2.
    area = picture.surface.takeChangedArea();
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 16);
    EXPECT_EQ(area.bottom, 2);
}

} // namespace
