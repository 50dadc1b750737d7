// The desktop's pixels: an RGB surface with a background (a colour or a wallpaper image) that
// repaint puts back over every drawing.
#pragma once

#include "platform/PixelStore.h"
#include "platform/Rect.h"

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

class Surface {
  public:
    Surface(int width, int height, uint32_t backgroundRgb = 0x000000);

    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }
    Rect bounds() const { return Rect::ofSize(surfaceWidth, surfaceHeight); }

    // Pixels are 0x00RRGGBB, row by row from the top.
    uint32_t pixel(int x, int y) const { return rows()[index(x, y)]; }
    void setPixel(int x, int y, uint32_t rgb); // ignores points outside the surface
    std::span<const uint32_t> rows() const { return pixels.all(); }
    std::vector<uint32_t> copyOfRows() const { return {rows().begin(), rows().end()}; }
    // The pixels repaint puts back: the background colour and the wallpaper.
    const std::vector<uint32_t>& backgroundRows() const;

    // For drawing code that clips its primitives itself: no bounds check, and the caller
    // reports what it drew with markChanged, once per primitive rather than per pixel.
    void putPixel(int x, int y, uint32_t rgb) {
        assert(bounds().contains(x, y));
        pixels.data()[index(x, y)] = rgb;
    }
    // The pixels as one array for drawing code that walks it itself; the same rules as putPixel.
    uint32_t* pixelData() { return pixels.data(); }
    void markChanged(const Rect& area); // clipped to the surface
    // Pixels left <= x < right of row y, clipped to the surface and marked changed.
    void fillSpan(int y, int left, int right, uint32_t rgb);

    // The background shows at the next repaint. A wallpaper is centred on the background
    // colour: an odd pixel of margin (or of overhang, for a wallpaper larger than the surface)
    // goes to the right and the bottom. `rgb` holds width x height pixels row by row; an empty
    // wallpaper (no pixels) removes it.
    void setBackgroundColour(uint32_t rgb);
    void setWallpaper(int width, int height, std::vector<uint32_t> rgb);
    uint32_t backgroundColour() const { return background; }
    void repaint(); // background over everything (it only writes where drawing went)

    // The area changed since the last takeChangedArea; a new surface counts as changed all
    // over, since nothing of it has been shown yet. It may be larger than the pixels that
    // really changed (drawing the same colour again still counts).
    Rect takeChangedArea();

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceWidth) +
               static_cast<std::size_t>(x);
    }
    void markChanged(int x, int y);
    void noteDrawn(const Rect& area);
    void buildBackground() const;

    int surfaceWidth;
    int surfaceHeight;
    PixelStore pixels;
    // A plain colour needs no picture of its own, which would cost a run of a large desktop as
    // much memory again: it is made for a wallpaper, or when asked for.
    mutable std::vector<uint32_t> backgroundPixels;
    mutable bool backgroundBuilt = false;
    uint32_t background;
    int wallpaperWidth = 0;
    int wallpaperHeight = 0;
    std::vector<uint32_t> wallpaper;
    Rect changed;
    // Where the pixels may differ from the background: all that repaint has to put back, so
    // that it leaves the pages of an undrawn desktop untouched.
    Rect overBackground;
};
