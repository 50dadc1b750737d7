// Text a window shows over the desktop: light monospaced text on a dark translucent ground, one
// character cell per byte, so that a line of blanks and a caret points at a column of the line
// above. A panel is laid over the desktop where it is shown and never drawn on it.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t panelGroundArgb = 0xD0101010; // the desktop shows a little through it
constexpr uint32_t panelTextRgb = 0xF0F0F0;      // opaque
constexpr int panelMargin = 4;                   // pixels between the text and the panel's edges

struct TextPanel {
    Rect place;                   // on the desktop; empty: nothing to show
    std::vector<uint32_t> pixels; // 0xAARRGGBB, row by row, of the place's size
};

class PanelPainter {
  public:
    PanelPainter(); // in monospaceFontFile
    explicit PanelPainter(std::string fontFile);
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;
    ~PanelPainter();

    int cellWidth(); // the width of one character

    // Panels on a view of this size. Text that does not fit is cut at the view's right edge
    // and, below the lines that fit, at its bottom; no lines, no panel.
    // A band across the bottom of the view, as tall as the lines need.
    TextPanel bottomBand(const std::vector<std::string>& lines, int viewWidth, int viewHeight);
    // A box just large enough for the lines, in the middle of the view.
    TextPanel centredBox(const std::vector<std::string>& lines, int viewWidth, int viewHeight);

  private:
    TextPanel paint(const std::vector<std::string>& lines, const Rect& place);
    void paintCharacter(TextPanel& panel, char character, int cellLeft, int cellTop);

    // The font, out of this header: the window frontend includes Xlib, which names a type Font.
    struct Lettering;
    std::unique_ptr<Lettering> lettering;
};
