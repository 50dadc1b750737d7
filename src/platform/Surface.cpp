/*
 * Keeps the desktop's pixel store together with two rectangles: changed, the area still to be
 * shown, and overBackground, the area that may no longer match the background. Every drawing call
 * grows both through noteDrawn. repaint copies the background back over overBackground only and
 * then empties it, and takeChangedArea hands out and clears changed. The background picture is
 * built lazily from the colour and the centred wallpaper, and is built again after either is set.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Throws on a negative size, while a zero size gives an empty store; the product is taken in
// size_t so that a large desktop does not overflow int.
std::size_t pixelCount(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a surface cannot have a negative size");
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

Surface::Surface(int width, int height, uint32_t backgroundRgb)
    : surfaceWidth(width), surfaceHeight(height), pixels(pixelCount(width, height)),
      background(backgroundRgb) {
    // A black background matches the new store, so repaint has nothing to write; any other colour
    // marks the whole surface, so that the repaint below fills it. Either way repaint marks
    // everything changed.
    if (background != 0x000000) { // the store starts black
        overBackground = bounds();
    }
    repaint();
}

void Surface::setPixel(int x, int y, uint32_t rgb) {
    if (!bounds().contains(x, y)) {
        return;
    }
    pixels.data()[index(x, y)] = rgb;
    markChanged(x, y);
}

void Surface::markChanged(int x, int y) {
    noteDrawn({x, y, x + 1, y + 1});
}

void Surface::markChanged(const Rect& area) {
    noteDrawn(area.intersected(bounds()));
}

// Both rectangles are bounding boxes, so two distant points mark everything between them as drawn.
void Surface::noteDrawn(const Rect& area) {
    changed = changed.united(area);
    overBackground = overBackground.united(area);
}

void Surface::fillSpan(int y, int left, int right, uint32_t rgb) {
    const Rect span = Rect{left, y, right, y + 1}.intersected(bounds());
    if (span.empty()) {
        return;
    }
    // After clipping, span.left and span.right lie within the row, so the fill never runs into the
    // next row.
    uint32_t* const row = pixels.data() + index(0, y);
    std::fill(row + span.left, row + span.right, rgb);
    noteDrawn(span);
}

// Nothing is drawn here: the whole surface counts as over the background, so the next repaint puts
// the new colour everywhere.
void Surface::setBackgroundColour(uint32_t rgb) {
    background = rgb;
    backgroundBuilt = false;
    overBackground = bounds();
}

void Surface::setWallpaper(int width, int height, std::vector<uint32_t> rgb) {
    // An empty vector removes the wallpaper whatever width and height say; otherwise the sizes
    // must be positive and match the pixel count.
    const bool none = rgb.empty();
    if (!none &&
        (width <= 0 || height <= 0 ||
         rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {
        throw std::invalid_argument("wallpaper size does not match its pixels");
    }
    wallpaperWidth = none ? 0 : width;
    wallpaperHeight = none ? 0 : height;
    wallpaper = std::move(rgb);
    backgroundBuilt = false;
    overBackground = bounds();
}

const std::vector<uint32_t>& Surface::backgroundRows() const {
    if (!backgroundBuilt) {
        buildBackground();
    }
    return backgroundPixels;
}

// Fills with the colour, then copies the visible part of each wallpaper row. For a 10-wide surface
// and a 7-wide wallpaper, offsetX is 3/2 = 1, so the extra margin pixel is at the right. For a
// 7-wide surface and a 10-wide wallpaper, offsetX is -3/2 = -1, so wallpaper column 0 is cut at
// the left and columns 8 and 9 at the right.
void Surface::buildBackground() const {
    backgroundBuilt = true;
    backgroundPixels.assign(pixels.size(), background);
    if (wallpaper.empty()) {
        return;
    }
    const int offsetX = (surfaceWidth - wallpaperWidth) / 2;
    const int offsetY = (surfaceHeight - wallpaperHeight) / 2;
    const Rect shown =
        Rect{offsetX, offsetY, offsetX + wallpaperWidth, offsetY + wallpaperHeight}.intersected(
            bounds());
    for (int y = shown.top; y < shown.bottom; ++y) {
        // The wallpaper index of the first shown pixel of row y, counted in wallpaper coordinates
        // from the offsets.
        const std::size_t source =
            static_cast<std::size_t>(y - offsetY) * static_cast<std::size_t>(wallpaperWidth) +
            static_cast<std::size_t>(shown.left - offsetX);
        std::copy_n(wallpaper.begin() + static_cast<std::ptrdiff_t>(source), shown.width(),
                    backgroundPixels.begin() + static_cast<std::ptrdiff_t>(index(shown.left, y)));
    }
}

// Takes overBackground and clears it, and marks the whole surface changed even when nothing needed
// repainting.
void Surface::repaint() {
    const Rect area = overBackground;
    overBackground = {};
    changed = bounds();
    if (area.empty()) {
        return;
    }
    // Without a wallpaper the colour is filled directly, so the background picture is never built
    // for a plain colour.
    const uint32_t* const wallpaperRows = wallpaper.empty() ? nullptr : backgroundRows().data();
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* const row = pixels.data() + index(0, y);
        if (wallpaperRows == nullptr) {
            std::fill(row + area.left, row + area.right, background);
        } else {
            const uint32_t* const shownRow = wallpaperRows + index(0, y);
            std::copy(shownRow + area.left, shownRow + area.right, row + area.left);
        }
    }
}

// Hands out the accumulated area and starts an empty one, so each change is reported once.
Rect Surface::takeChangedArea() {
    const Rect area = changed;
    changed = {};
    return area;
}
