/*
 * Checks the two panels the painter makes, a band along the bottom of the view and a box centred
 * in it, each a place rectangle with its pixels row by row. The helpers turn a panel into rows of
 * characters so that the tests can compare shapes, count text pixels and take out one text line by
 * the margin and the line height. The tests cover the monospace cell width, a caret's column,
 * sizes and placing, cutting to the view and empty input.
 */
#include "platform/TextPanel.h"

#include "platform/Font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Panel pixels are compared as whole ARGB values, so the text colour gets an opaque alpha byte
// added to its RGB.
constexpr uint32_t textArgb = 0xFF000000 | panelTextRgb;

// The panel as characters: '#' text, '.' ground, '?' anything else.
std::vector<std::string> picture(const TextPanel& panel) {
    std::vector<std::string> rows;
    // One iterator moves along with x and y, which relies on pixels holding width times height
    // values, row by row.
    auto pixel = panel.pixels.begin();
    for (int y = 0; y < panel.place.height(); ++y) {
        std::string row;
        for (int x = 0; x < panel.place.width(); ++x, ++pixel) {
            row += *pixel == textArgb ? '#' : *pixel == panelGroundArgb ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows of one text line of the panel.
std::vector<std::string> lineRows(const TextPanel& panel, int line) {
    const std::vector<std::string> rows = picture(panel);
    const int top = panelMargin + line * textLineHeight;
    return {rows.begin() + top, rows.begin() + top + textLineHeight};
}

int textPixels(const TextPanel& panel) {
    int count = 0;
    for (const std::string& row : picture(panel)) {
        count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    }
    return count;
}

class PanelPainterTest : public testing::Test {
  protected:
    PanelPainter painter;
};

TEST_F(PanelPainterTest, CharactersOfTheMonospaceFontShareOneCellWidth) {
    Font font(monospaceFontFile);
    EXPECT_EQ(painter.cellWidth(), font.renderLine("M").width);
    EXPECT_EQ(font.renderLine("i").width, font.renderLine("W").width);
    EXPECT_GE(painter.cellWidth(), 6);
}

// A line of blanks and a caret points at the column of the line above: the caret sits exactly
// as many cells to the right as blanks precede it, and nothing but text and ground is drawn.
TEST_F(PanelPainterTest, ACaretLinePointsAtAColumnOfTheLineAbove) {
    const TextPanel caretAlone = painter.bottomBand({"^"}, 200, 100);
    const TextPanel caretAfterBlanks = painter.bottomBand({"x = (1 +", "      ^"}, 200, 100);
    // Six blanks precede the caret, and in a monospace font each blank takes one cell.
    const int shift = 6 * painter.cellWidth();
    const std::vector<std::string> alone = lineRows(caretAlone, 0);
    const std::vector<std::string> shifted = lineRows(caretAfterBlanks, 1);
    ASSERT_GT(textPixels(caretAlone), 0);
    for (std::size_t y = 0; y < alone.size(); ++y) {
        // Both bands are 200 wide, so each shifted row is the lone caret's row with shift ground
        // pixels put in front and its last shift pixels dropped.
        EXPECT_EQ(shifted[y], std::string(static_cast<std::size_t>(shift), '.') +
                                  alone[y].substr(0, alone[y].size() - shift))
            << "row " << y;
    }
    for (const std::string& row : picture(caretAfterBlanks)) {
        EXPECT_EQ(row.find('?'), std::string::npos) << row;
    }
}

TEST_F(PanelPainterTest, TheBottomBandSpansTheViewAsTallAsItsLines) {
    const TextPanel band = painter.bottomBand({"one", "two", "three"}, 320, 200);
    // Three lines and a margin above and below; with a view 200 high the band's top is 200 minus
    // that height.
    const int height = 3 * textLineHeight + 2 * panelMargin;
    EXPECT_EQ(band.place, (Rect{0, 200 - height, 320, 200}));
    EXPECT_EQ(band.pixels.size(), static_cast<std::size_t>(320 * height));
    for (int line = 0; line < 3; ++line) {
        const std::vector<std::string> rows = lineRows(band, line);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [](const std::string& row) { return row.find('#') != row.npos; }))
            << "line " << line;
    }
}

// A view smaller than the text keeps what fits from the top left: the first lines, the first
// characters.
TEST_F(PanelPainterTest, TheBandIsCutToTheView) {
    const std::string longLine(200, 'W');
    const TextPanel band = painter.bottomBand({longLine, "second", "third"}, 60, 20);
    EXPECT_EQ(band.place, (Rect{0, 0, 60, 20}));
    const std::vector<std::string> rows = picture(band);
    ASSERT_EQ(rows.size(), 20u);
    // The Ws fill their cells up to the view's right edge.
    const std::string& middle = rows[panelMargin + textLineHeight / 2];
    // The last text pixel of the first line's middle row lies within the last cell width of the
    // view, so the Ws were drawn up to the cut rather than stopping a whole cell short.
    EXPECT_GT(static_cast<int>(middle.rfind('#')), 60 - painter.cellWidth());
}

TEST_F(PanelPainterTest, TheBoxIsJustLargeEnoughAndCentred) {
    const TextPanel box = painter.centredBox({"ab", "abcd"}, 300, 200);
    const int width = 4 * painter.cellWidth() + 2 * panelMargin;
    const int height = 2 * textLineHeight + 2 * panelMargin;
    // The box is as wide as its longest line, four cells for "abcd", and integer division centres
    // it.
    const int left = (300 - width) / 2;
    const int top = (200 - height) / 2;
    EXPECT_EQ(box.place, (Rect{left, top, left + width, top + height}));
    EXPECT_GT(textPixels(box), 0);
}

TEST_F(PanelPainterTest, ABoxLargerThanTheViewKeepsItsTopLeftInView) {
    const TextPanel box =
        painter.centredBox(std::vector<std::string>(20, std::string(80, 'x')), 100, 50);
    // 20 lines of 80 characters are larger than 100 by 50, so the box takes the whole view from
    // its top left instead of reaching off to the left or top.
    EXPECT_EQ(box.place, (Rect{0, 0, 100, 50}));
    EXPECT_GT(textPixels(box), 0);
}

TEST_F(PanelPainterTest, NoLinesNoPanel) {
    // Called twice since each call gives a fresh panel; an empty list gives an empty place and no
    // pixels.
    EXPECT_TRUE(painter.bottomBand({}, 320, 200).place.empty());
    EXPECT_TRUE(painter.bottomBand({}, 320, 200).pixels.empty());
    EXPECT_TRUE(painter.centredBox({}, 320, 200).place.empty());
}

} // namespace
