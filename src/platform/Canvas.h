// The painter objects, the host drawing functions and zelmora-obj draw with: a pen, a current
// position and the platform's raster rules over a Surface, which accumulates the changed area.
// A canvas starts with the defaults the program's drawing always began a tick with: black pen,
// white brush, black text on an opaque white background, current position (0, 0).
#pragma once

#include <cstdint>
#include <string_view>

class Font;
class Surface;

// Colours are 0x00RRGGBB, as the surface stores them.
constexpr uint32_t rgbOf(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}
constexpr uint32_t blackRgb = 0x000000;
constexpr uint32_t whiteRgb = 0xFFFFFF;

// Sees every drawing call on a canvas with its arguments as passed, for the trace, whose event
// names these are.
class CanvasObserver {
  public:
    virtual ~CanvasObserver() = default;
    virtual void createPen(uint8_t red, uint8_t green, uint8_t blue) = 0;
    virtual void moveTo(int16_t x, int16_t y) = 0;
    virtual void lineTo(int16_t x, int16_t y) = 0;
    virtual void ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    virtual void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    virtual void textOut(int16_t x, int16_t y, std::string_view text) = 0;
};

struct CanvasPoint {
    int x = 0, y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// The raster rules: lineTo draws from the current position to the end point, leaving out the
// end point, exactly max(|dx|, |dy|) pixels, and makes the end point the current position.
// rectangle and ellipse cover (left, top) to (right - 1, bottom - 1): outline in the pen,
// inside filled with the brush. text puts the upper-left corner of the text's cell at (x, y),
// black text on an opaque white background. Everything is clipped to the surface.
// A line's minor coordinate is the exact line rounded to the nearest pixel, ties toward the
// smaller coordinate, so a line and its reverse cover the same pixels between their ends.
// rectangle and ellipse put swapped corners in order; a box without width or height draws
// nothing. Coordinates are 16-bit, as the program computes them.
class Canvas {
  public:
    Canvas(Surface& surface, Font& font, CanvasObserver* observer = nullptr);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    uint32_t pen() const { return penRgb; }
    void setPen(uint32_t rgb) { penRgb = rgb; }
    // A pen made for a colour, as the paint command makes one: observers see it made, and it
    // draws what follows.
    void makePen(uint32_t rgb);

    CanvasPoint position() const { return {x, y}; }
    void moveTo(int16_t x, int16_t y);
    void lineTo(int16_t x, int16_t y);
    void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
    void ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom);
    void text(int16_t x, int16_t y, std::string_view text);

    Surface& surface() { return target; }

  private:
    Surface& target;
    Font& font;
    CanvasObserver* observer;
    uint32_t penRgb = blackRgb;
    int x = 0; // the current position
    int y = 0;
};
