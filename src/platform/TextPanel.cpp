/*
 * Builds text panels as ARGB pixel arrays. bottomBand and centredBox pick the panel's place on the
 * view. paint fills that place with the translucent ground and lays the lines out on a grid of
 * fixed cells, and paintCharacter copies each character's inked pixels in opaque text colour. The
 * cell width is measured once, from "M", and reused for every later panel.
 */
#include "platform/TextPanel.h"

#include "platform/Font.h"

#include <algorithm>
#include <utility>

struct PanelPainter::Lettering {
    explicit Lettering(std::string file) : font(std::move(file)) {}

    Font font;
    int cellWidth = 0; // measured at the first text
};

namespace {

// The lines' height plus a margin above and below; three lines need 3 * textLineHeight + 8 pixels.
int neededHeight(const std::vector<std::string>& lines) {
    return static_cast<int>(lines.size()) * textLineHeight + 2 * panelMargin;
}

} // namespace

PanelPainter::PanelPainter() : PanelPainter(monospaceFontFile) {}

PanelPainter::PanelPainter(std::string fontFile)
    : lettering(std::make_unique<Lettering>(std::move(fontFile))) {}

PanelPainter::~PanelPainter() = default;

// Zero means not yet measured; the width is raised to at least 1 so that the cached value is never
// zero again and cellLeft always advances.
int PanelPainter::cellWidth() {
    if (lettering->cellWidth == 0) {
        lettering->cellWidth = std::max(1, lettering->font.renderLine("M").width);
    }
    return lettering->cellWidth;
}

TextPanel PanelPainter::bottomBand(const std::vector<std::string>& lines, int viewWidth,
                                   int viewHeight) {
    if (lines.empty()) {
        return {};
    }
    // The band spans the view's full width and ends at its bottom edge; when it is taller than the
    // view, it is cut to the view's height and its top becomes 0.
    const int height = std::min(neededHeight(lines), viewHeight);
    return paint(lines, {0, viewHeight - height, viewWidth, viewHeight});
}

TextPanel PanelPainter::centredBox(const std::vector<std::string>& lines, int viewWidth,
                                   int viewHeight) {
    if (lines.empty()) {
        return {};
    }
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        longest = std::max(longest, line.size());
    }
    // A box larger than the view keeps its top left corner in view, where the text begins.
    const int width =
        std::min(static_cast<int>(longest) * cellWidth() + 2 * panelMargin, viewWidth);
    const int height = std::min(neededHeight(lines), viewHeight);
    // An odd leftover pixel goes to the right and the bottom, and a box clamped to the view gets
    // left and top of 0.
    const int left = (viewWidth - width) / 2;
    const int top = (viewHeight - height) / 2;
    return paint(lines, {left, top, left + width, top + height});
}

TextPanel PanelPainter::paint(const std::vector<std::string>& lines, const Rect& place) {
    // A zero-sized view gives an empty place and so an empty panel, which shows nothing.
    if (place.empty()) {
        return {};
    }
    TextPanel panel{place, {}};
    panel.pixels.assign(static_cast<std::size_t>(place.width()) *
                            static_cast<std::size_t>(place.height()),
                        panelGroundArgb);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const int cellTop = panelMargin + static_cast<int>(row) * textLineHeight;
        // Rows starting below the panel are dropped; a row that starts inside but runs past the
        // bottom is cut in paintCharacter.
        if (cellTop >= place.height()) {
            break;
        }
        int cellLeft = panelMargin;
        for (const char character : lines[row]) {
            // Characters starting past the right edge are dropped.
            if (cellLeft >= place.width()) {
                break;
            }
            paintCharacter(panel, character, cellLeft, cellTop);
            cellLeft += cellWidth();
        }
    }
    return panel;
}

// Each character on its own, so that a character of another width in the font still keeps the
// cells of the line in their columns.
void PanelPainter::paintCharacter(TextPanel& panel, char character, int cellLeft, int cellTop) {
    // A glyph wider than its cell is clipped to the cell and to the panel's right edge. Uninked
    // pixels keep the ground colour, and inked ones get full alpha.
    const TextImage image = lettering->font.renderLine(std::string_view(&character, 1));
    const int width = std::min({image.width, cellWidth(), panel.place.width() - cellLeft});
    const int height = std::min(image.height, panel.place.height() - cellTop);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.inked(x, y)) {
                panel.pixels[static_cast<std::size_t>(cellTop + y) *
                                 static_cast<std::size_t>(panel.place.width()) +
                             static_cast<std::size_t>(cellLeft + x)] = 0xFF000000 | panelTextRgb;
            }
        }
    }
}
