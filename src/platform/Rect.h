// A rectangle of pixels, right and bottom exclusive: the one vocabulary of the surface, the
// raster, the recorders and the frontends for boxes, clipping and changed areas.
#pragma once

#include <algorithm>

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static Rect ofSize(int width, int height) { return {0, 0, width, height}; }
    // The box between two corners given in any order, as the drawing calls take them.
    static Rect between(int x0, int y0, int x1, int y1) {
        return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left >= right || top >= bottom; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    // Empty when the two do not meet; its sides then say nothing.
    Rect intersected(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    bool intersects(const Rect& other) const { return !intersected(other).empty(); }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& other) const {
        if (empty()) {
            return other;
        }
        if (other.empty()) {
            return *this;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    bool operator==(const Rect&) const = default;
};
