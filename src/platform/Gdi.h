// GDI as the program uses it: device contexts over the desktop surface, pens, and the drawing
// calls. Handles are plain pointers to objects this layer owns; DeleteObject releases a pen.
#pragma once

#include <cstdint>
#include <string_view>

class Surface;

using COLORREF = uint32_t; // 0x00BBGGRR, as Windows packs it

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr uint8_t GetRValue(COLORREF color) {
    return color & 0xFF;
}
constexpr uint8_t GetGValue(COLORREF color) {
    return (color >> 8) & 0xFF;
}
constexpr uint8_t GetBValue(COLORREF color) {
    return (color >> 16) & 0xFF;
}

constexpr int PS_SOLID = 0;
constexpr int WHITE_BRUSH = 0;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;

struct GdiObject; // a pen or a brush
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;

struct DeviceContext; // drawing state bound to a surface
using HDC = DeviceContext*;

// Every pen draws solid and one pixel wide, whatever style and width it was created with.
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int object); // stock objects are never released
// Returns the object of that kind selected before; null for a null context or an object that
// is unknown or deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// False for stock objects, a null handle and an object deleted before. A pen still selected
// into a device context stays in force there until another pen replaces it or the context is
// released; it is freed then, so no context ever draws with a freed pen.
bool DeleteObject(HGDIOBJ object);

// The raster rules: LineTo draws from the current position to the end point, leaving out the
// end point, exactly max(|dx|, |dy|) pixels, and makes the end point the current position.
// Rectangle and Ellipse cover (left, top) to (right - 1, bottom - 1): outline in the pen,
// inside filled with the brush. TextOut puts the upper-left corner of the text's cell at
// (x, y), black text on an opaque white background. Everything is clipped to the surface.
// A line's minor coordinate is the exact line rounded to the nearest pixel, ties toward the
// smaller coordinate, so a line and its reverse cover the same pixels between their ends.
// Rectangle and Ellipse put swapped corners in order; a box without width or height draws
// nothing. A null context draws nothing and returns false (MoveTo returns 0).
uint32_t MoveTo(HDC dc, int16_t x, int16_t y); // returns the previous position, y in the high word
bool LineTo(HDC dc, int16_t x, int16_t y);
bool Rectangle(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
bool Ellipse(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
bool TextOut(HDC dc, int16_t x, int16_t y, const char* text, int16_t length);

// A device context with the defaults of a fresh one (black solid pen of width 1, white brush,
// current position (0, 0)) drawing on `surface`; released with releaseDeviceContext.
HDC createDeviceContext(Surface& surface);
void releaseDeviceContext(HDC dc);

// Sees every GDI call the program makes, for the trace. At most one is installed.
class GdiObserver {
  public:
    virtual ~GdiObserver() = default;
    virtual void createPen(uint8_t red, uint8_t green, uint8_t blue) = 0;
    virtual void moveTo(int16_t x, int16_t y) = 0;
    virtual void lineTo(int16_t x, int16_t y) = 0;
    virtual void ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    virtual void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    virtual void textOut(int16_t x, int16_t y, std::string_view text) = 0;
};
void setGdiObserver(GdiObserver* observer);
