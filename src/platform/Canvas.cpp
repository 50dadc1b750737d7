#include "platform/Canvas.h"

#include "platform/Font.h"
#include "platform/Surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint32_t brushRgb = whiteRgb;
constexpr uint32_t textRgb = blackRgb;
constexpr uint32_t textBackgroundRgb = whiteRgb;

// ---- Lines ------------------------------------------------------------------------------------

int64_t floorDiv(int64_t numerator, int64_t denominator) { // denominator > 0
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator < 0) ? quotient - 1 : quotient;
}

int64_t ceilDiv(int64_t numerator, int64_t denominator) { // denominator > 0
    return -floorDiv(-numerator, denominator);
}

// One axis of a line: its coordinate at step i is start + direction * offset(i).
struct LineAxis {
    int start;
    int direction; // +1 or -1
    int size;      // of the surface along this axis

    int at(int64_t offset) const { return start + direction * static_cast<int>(offset); }

    // The offsets that stay on the surface, as [lowest, highest].
    int64_t lowestOffset() const { return direction > 0 ? -start : start - size + 1; }
    int64_t highestOffset() const { return direction > 0 ? size - 1 - start : start; }
    bool holds(int64_t offset) const {
        return offset >= lowestOffset() && offset <= highestOffset();
    }
};

// A line of `length` steps: step i is i pixels along the major axis and the exact line rounded
// to the nearest pixel along the minor axis, ties toward the smaller coordinate, so that a line
// and its reverse cover the same pixels between their end points. That is
// minorOffset(i) = floor((2 * i * rise + bias) / (2 * length)), with bias = length - 1 when the
// minor coordinate grows and length when it shrinks.
class LineRaster {
  public:
    LineRaster(LineAxis major, LineAxis minor, int64_t length, int64_t rise)
        : major(major), minor(minor), length(length), rise(rise),
          bias(minor.direction > 0 ? length - 1 : length) {}

    // Clips the steps 0 .. length - 1 to those whose pixel lies on the surface and draws them,
    // walking the pixel array: one step along the major axis each pixel, one along the minor
    // axis whenever the remainder of the exact minor coordinate passes a whole pixel.
    void draw(Surface& surface, bool xMajor, uint32_t rgb) const {
        const auto [first, last] = stepsOnSurface();
        if (first > last) {
            return;
        }
        const int64_t denominator = 2 * length;
        int64_t minorOffset = first == 0 ? 0 : minorOffsetAt(first); // bias < denominator
        int64_t remainder = (2 * first * rise + bias) - minorOffset * denominator;
        const std::ptrdiff_t width = surface.width();
        const std::ptrdiff_t majorStride = xMajor ? major.direction : major.direction * width;
        const std::ptrdiff_t minorStride = xMajor ? minor.direction * width : minor.direction;
        const int firstMajor = major.at(first), firstMinor = minor.at(minorOffset);
        uint32_t* const pixels = surface.pixelData();
        std::ptrdiff_t at =
            xMajor ? firstMinor * width + firstMajor : firstMajor * width + firstMinor;
        pixels[at] = rgb;
        for (int64_t step = first; step < last; ++step) {
            at += majorStride;
            remainder += 2 * rise;
            if (remainder >= denominator) {
                remainder -= denominator;
                at += minorStride;
                ++minorOffset;
            }
            pixels[at] = rgb;
        }
        markDrawn(surface, xMajor, {firstMajor, firstMinor},
                  {major.at(last), minor.at(minorOffset)});
    }

  private:
    int64_t minorOffsetAt(int64_t step) const { return (2 * step * rise + bias) / (2 * length); }

    int64_t firstStepWithMinorFrom(int64_t lowest) const {
        if (rise == 0) {
            return lowest <= 0 ? 0 : length;
        }
        return ceilDiv(2 * length * lowest - bias, 2 * rise);
    }

    int64_t lastStepWithMinorUpTo(int64_t highest) const {
        if (rise == 0) {
            return highest >= 0 ? length - 1 : -1;
        }
        return floorDiv(2 * length * (highest + 1) - 1 - bias, 2 * rise);
    }

    // The steps whose pixel lies on the surface, as [first, last]; empty when first > last. A line
    // with both ends on the surface needs no clipping.
    std::pair<int64_t, int64_t> stepsOnSurface() const {
        if (major.holds(0) && major.holds(length) && minor.holds(0) && minor.holds(rise)) {
            return {0, length - 1};
        }
        return {std::max({int64_t{0}, major.lowestOffset(),
                          firstStepWithMinorFrom(minor.lowestOffset())}),
                std::min({length - 1, major.highestOffset(),
                          lastStepWithMinorUpTo(minor.highestOffset())})};
    }

    struct StepPixel {
        int major, minor;
    };

    static void markDrawn(Surface& surface, bool xMajor, StepPixel a, StepPixel b) {
        const int majorLow = std::min(a.major, b.major), majorHigh = std::max(a.major, b.major) + 1;
        const int minorLow = std::min(a.minor, b.minor), minorHigh = std::max(a.minor, b.minor) + 1;
        surface.markChanged(xMajor ? Rect{majorLow, minorLow, majorHigh, minorHigh}
                                   : Rect{minorLow, majorLow, minorHigh, majorHigh});
    }

    LineAxis major;
    LineAxis minor;
    int64_t length;
    int64_t rise;
    int64_t bias;
};

void drawLine(Surface& surface, int x0, int y0, int x1, int y1, uint32_t rgb) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const LineAxis xAxis{x0, dx < 0 ? -1 : 1, surface.width()};
    const LineAxis yAxis{y0, dy < 0 ? -1 : 1, surface.height()};
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t length = std::max(std::abs(dx), std::abs(dy));
    if (length == 0) {
        return;
    }
    const LineRaster raster = xMajor ? LineRaster(xAxis, yAxis, length, std::abs(dy))
                                     : LineRaster(yAxis, xAxis, length, std::abs(dx));
    raster.draw(surface, xMajor, rgb);
}

// ---- Rectangles and ellipses -----------------------------------------------------------------

void drawRectangle(Surface& surface, const Rect& box, uint32_t penRgb, uint32_t brushRgb) {
    surface.fillSpan(box.top, box.left, box.right, penRgb);
    if (box.bottom - 1 > box.top) {
        surface.fillSpan(box.bottom - 1, box.left, box.right, penRgb);
    }
    const int firstInner = std::max(box.top + 1, 0);
    const int endInner = std::min(box.bottom - 1, surface.height());
    for (int y = firstInner; y < endInner; ++y) {
        surface.fillSpan(y, box.left, box.left + 1, penRgb);
        surface.fillSpan(y, box.left + 1, box.right - 1, brushRgb);
        surface.fillSpan(y, box.right - 1, box.right, penRgb);
    }
}

// Draws the outline of the ellipse inscribed in a box pixel by pixel, and fills each of its
// rows between the outline with the brush the first time the outline reaches that row; later
// outline pixels on the row lie further inside and are drawn over the fill.
class EllipseRaster {
  public:
    EllipseRaster(Surface& surface, uint32_t penRgb, uint32_t brushRgb)
        : surface(surface), penRgb(penRgb), brushRgb(brushRgb) {}

    // An integer midpoint walk over the four quadrants at once, from the widest rows out to the
    // top and bottom; the errors are those of the implicit ellipse equation scaled to integers.
    void draw(const Rect& box) {
        int64_t left = box.left, right = box.right - 1;
        const int64_t width = right - left, height = box.bottom - 1 - box.top;
        const int64_t oddHeight = height & 1;
        int64_t errorStepX = 4 * (1 - width) * height * height;
        int64_t errorStepY = 4 * (oddHeight + 1) * width * width;
        int64_t error = errorStepX + errorStepY + oddHeight * width * width;
        int64_t lower = box.top + (height + 1) / 2;
        int64_t upper = lower - oddHeight;
        const int64_t growY = 8 * width * width;
        const int64_t growX = 8 * height * height;
        do {
            fillRowsOnce(lower, upper, left, right);
            plotMirrored(left, right, lower, upper);
            const int64_t doubled = 2 * error;
            if (doubled <= errorStepY) {
                ++lower;
                --upper;
                errorStepY += growY;
                error += errorStepY;
            }
            if (doubled >= errorStepX || 2 * error > errorStepY) {
                ++left;
                --right;
                errorStepX += growX;
                error += errorStepX;
            }
        } while (left <= right);
        while (lower - upper <= height) { // a thin ellipse's tips, where x stopped moving
            plotMirrored(left - 1, right + 1, lower++, upper--);
        }
        surface.markChanged(box);
    }

  private:
    void fillRowsOnce(int64_t lower, int64_t upper, int64_t left, int64_t right) {
        if (lower == filledRow) {
            return;
        }
        filledRow = lower;
        surface.fillSpan(static_cast<int>(lower), static_cast<int>(left + 1),
                         static_cast<int>(right), brushRgb);
        surface.fillSpan(static_cast<int>(upper), static_cast<int>(left + 1),
                         static_cast<int>(right), brushRgb);
    }

    void plotMirrored(int64_t left, int64_t right, int64_t lower, int64_t upper) {
        plot(right, lower);
        plot(left, lower);
        plot(left, upper);
        plot(right, upper);
    }

    void plot(int64_t x, int64_t y) {
        if (surface.bounds().contains(static_cast<int>(x), static_cast<int>(y))) {
            surface.putPixel(static_cast<int>(x), static_cast<int>(y), penRgb);
        }
    }

    Surface& surface;
    uint32_t penRgb;
    uint32_t brushRgb;
    int64_t filledRow = INT64_MIN;
};

void drawEllipse(Surface& surface, const Rect& box, uint32_t penRgb, uint32_t brushRgb) {
    EllipseRaster(surface, penRgb, brushRgb).draw(box);
}

using BoxShape = void (*)(Surface&, const Rect&, uint32_t penRgb, uint32_t brushRgb);

// Swapped corners are put in order, as the platform's GDI does, so that a negative radius still
// draws.
void drawInBox(Surface& surface, const Rect& box, uint32_t penRgb, BoxShape shape) {
    if (box.intersects(surface.bounds())) {
        shape(surface, box, penRgb, brushRgb);
    }
}

// ---- Text ------------------------------------------------------------------------------------

void drawText(Surface& surface, int x, int y, const TextImage& image) {
    const Rect cell = Rect{x, y, x + image.width, y + image.height}.intersected(surface.bounds());
    for (int cellY = cell.top; cellY < cell.bottom; ++cellY) {
        surface.fillSpan(cellY, cell.left, cell.right, textBackgroundRgb);
        for (int cellX = cell.left; cellX < cell.right; ++cellX) {
            if (image.inked(cellX - x, cellY - y)) {
                surface.putPixel(cellX, cellY, textRgb);
            }
        }
    }
}

} // namespace

Canvas::Canvas(Surface& surface, Font& font, CanvasObserver* observer)
    : target(surface), font(font), observer(observer) {}

void Canvas::makePen(uint32_t rgb) {
    if (observer != nullptr) {
        observer->createPen(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb));
    }
    penRgb = rgb;
}

void Canvas::moveTo(int16_t toX, int16_t toY) {
    if (observer != nullptr) {
        observer->moveTo(toX, toY);
    }
    x = toX;
    y = toY;
}

void Canvas::lineTo(int16_t toX, int16_t toY) {
    if (observer != nullptr) {
        observer->lineTo(toX, toY);
    }
    drawLine(target, x, y, toX, toY, penRgb);
    x = toX;
    y = toY;
}

void Canvas::rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (observer != nullptr) {
        observer->rectangle(left, top, right, bottom);
    }
    drawInBox(target, Rect::between(left, top, right, bottom), penRgb, drawRectangle);
}

void Canvas::ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (observer != nullptr) {
        observer->ellipse(left, top, right, bottom);
    }
    drawInBox(target, Rect::between(left, top, right, bottom), penRgb, drawEllipse);
}

void Canvas::text(int16_t atX, int16_t atY, std::string_view text) {
    if (observer != nullptr) {
        observer->textOut(atX, atY, text);
    }
    drawText(target, atX, atY, font.renderLine(text));
}
