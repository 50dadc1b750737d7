// A small surface with a fresh canvas on it, and its pixels as a picture of characters for tests
// that check drawings pixel by pixel.
#pragma once

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <string>
#include <utility>
#include <vector>

constexpr uint32_t backdropRgb = 0x203040; // neither a pen nor a brush colour

class TestPicture {
  public:
    explicit TestPicture(int width = 16, int height = 16, CanvasObserver* observer = nullptr)
        : surface(width, height, backdropRgb), canvas(surface, font, observer) {}

    // Pixels that are not the backdrop, row by row.
    std::vector<std::pair<int, int>> drawnPixels() const {
        std::vector<std::pair<int, int>> drawn;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.pixel(x, y) != backdropRgb) {
                    drawn.emplace_back(x, y);
                }
            }
        }
        return drawn;
    }

    // '.' backdrop, '#' black, 'o' white, '?' anything else.
    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < surface.height(); ++y) {
            std::string row;
            for (int x = 0; x < surface.width(); ++x) {
                row += symbolOf(surface.pixel(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    Surface surface;
    Font font;
    Canvas canvas;

  private:
    static char symbolOf(uint32_t rgb) {
        switch (rgb) {
        case backdropRgb:
            return '.';
        case 0x000000:
            return '#';
        case 0xFFFFFF:
            return 'o';
        default:
            return '?';
        }
    }
};
