#include "platform/Surface.h"

#include <algorithm>
#include <stdexcept>

namespace {

ChangedArea unite(const ChangedArea& a, const ChangedArea& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

Surface::Surface(int width, int height, uint32_t backgroundRgb)
    : surfaceWidth(width), surfaceHeight(height), background(backgroundRgb) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a surface cannot have a negative size");
    }
    buildBackground();
    pixels = backgroundPixels;
    changed = {0, 0, surfaceWidth, surfaceHeight};
}

void Surface::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) {
        return;
    }
    pixels[index(x, y)] = rgb;
    markChanged(x, y);
}

void Surface::markChanged(int x, int y) {
    changed = unite(changed, {x, y, x + 1, y + 1});
}

void Surface::markChanged(ChangedArea area) {
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, surfaceWidth);
    area.bottom = std::min(area.bottom, surfaceHeight);
    changed = unite(changed, area);
}

void Surface::fillSpan(int y, int left, int right, uint32_t rgb) {
    if (y < 0 || y >= surfaceHeight) {
        return;
    }
    left = std::max(left, 0);
    right = std::min(right, surfaceWidth);
    if (left >= right) {
        return;
    }
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(index(0, y));
    std::fill(row + left, row + right, rgb);
    markChanged({left, y, right, y + 1});
}

void Surface::setBackgroundColour(uint32_t rgb) {
    background = rgb;
    buildBackground();
}

void Surface::setWallpaper(int width, int height, std::vector<uint32_t> rgb) {
    const bool none = rgb.empty();
    if (!none &&
        (width <= 0 || height <= 0 ||
         rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {
        throw std::invalid_argument("wallpaper size does not match its pixels");
    }
    wallpaperWidth = none ? 0 : width;
    wallpaperHeight = none ? 0 : height;
    wallpaper = std::move(rgb);
    buildBackground();
}

void Surface::buildBackground() {
    backgroundPixels.assign(static_cast<std::size_t>(surfaceWidth) *
                                static_cast<std::size_t>(surfaceHeight),
                            background);
    if (wallpaper.empty()) {
        return;
    }
    const int offsetX = (surfaceWidth - wallpaperWidth) / 2;
    const int offsetY = (surfaceHeight - wallpaperHeight) / 2;
    const int firstX = std::max(offsetX, 0);
    const int endX = std::min(offsetX + wallpaperWidth, surfaceWidth);
    const int firstY = std::max(offsetY, 0);
    const int endY = std::min(offsetY + wallpaperHeight, surfaceHeight);
    for (int y = firstY; y < endY; ++y) {
        const std::size_t source =
            static_cast<std::size_t>(y - offsetY) * static_cast<std::size_t>(wallpaperWidth) +
            static_cast<std::size_t>(firstX - offsetX);
        std::copy_n(wallpaper.begin() + static_cast<std::ptrdiff_t>(source), endX - firstX,
                    backgroundPixels.begin() + static_cast<std::ptrdiff_t>(index(firstX, y)));
    }
}

void Surface::repaint() {
    pixels = backgroundPixels;
    changed = {0, 0, surfaceWidth, surfaceHeight};
}

ChangedArea Surface::takeChangedArea() {
    const ChangedArea area = changed;
    changed = {};
    return area;
}
