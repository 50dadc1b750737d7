// The desktop's pixels: an RGB surface with a background (a colour or a wallpaper image) that
// repaint puts back over every drawing.
#pragma once

#include <cstdint>
#include <vector>

struct ChangedArea { // a rectangle of pixels, right and bottom exclusive; empty when left >= right
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

class Surface {
  public:
    Surface(int width, int height, uint32_t backgroundRgb = 0x000000);

    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }

    // Pixels are 0x00RRGGBB, row by row from the top.
    uint32_t pixel(int x, int y) const { return pixels[index(x, y)]; }
    void setPixel(int x, int y, uint32_t rgb); // ignores points outside the surface
    const std::vector<uint32_t>& rows() const { return pixels; }

    void setBackgroundColour(uint32_t rgb);
    // A wallpaper of the given size, centred on the background colour; empty means none.
    void setWallpaper(int width, int height, std::vector<uint32_t> rgb);
    void repaint(); // background over everything

    // The area changed since the last takeChangedArea.
    ChangedArea takeChangedArea();

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceWidth) +
               static_cast<std::size_t>(x);
    }
    void markChanged(int x, int y);

    int surfaceWidth;
    int surfaceHeight;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> backgroundPixels;
    ChangedArea changed;
};
