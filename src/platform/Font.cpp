/*
 * Maps bytes to Unicode through Windows-1252 and renders a line of text into a one-bit TextImage.
 * Font creates its Typeface only at the first renderLine. Typeface opens a GlyphRenderer and
 * caches each byte's glyph, using box glyphs when the renderer cannot be opened. renderLine makes
 * two passes: it sums the advances to size the image, then stamps each glyph at its pen position,
 * clipping ink that falls outside the cell.
 */
#include "platform/Font.h"

#include "platform/Glyph.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// Windows-1252 characters 0x80..0x9F; 0 marks the five codes it leaves undefined.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Bytes 0x80..0x9F go through the table, where the undefined codes give 0. Every other byte is its
// own code point, since Windows-1252 agrees with Latin-1 there.
char32_t unicodeOf(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return windows1252High[byte - 0x80];
    }
    return byte;
}

namespace {

constexpr int boxAdvance = 8;
constexpr int boxTop = 3;
constexpr int boxWidth = 6;
constexpr int boxRows = 10;

} // namespace

Glyph boxGlyph(uint8_t byte) {
    Glyph glyph;
    glyph.advance = boxAdvance;
    // Space and no-break space keep the advance but draw no ink.
    if (byte == ' ' || byte == 0xA0) {
        return glyph;
    }
    glyph.left = 1;
    glyph.top = boxTop;
    glyph.width = boxWidth;
    glyph.rows = boxRows;
    glyph.ink.assign(static_cast<std::size_t>(boxWidth * boxRows), 0);
    // Only edge pixels are inked, giving a 6 by 10 outline that lands at x 1..6 and y 3..12 of an
    // 8-wide, 16-tall cell.
    for (int y = 0; y < boxRows; ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == boxWidth - 1 || y == boxRows - 1;
            glyph.ink[static_cast<std::size_t>(y * boxWidth + x)] = edge ? 1 : 0;
        }
    }
    return glyph;
}

class Typeface {
  public:
    explicit Typeface(const std::string& path) {
        std::string failure;
        renderer = openGlyphRenderer(path, failure);
        if (!renderer) {
            std::cerr << "zelmora: warning: " << failure << "; text is drawn as plain boxes\n";
        }
    }

    const Glyph& glyph(uint8_t byte) {
        // Each byte is rendered once per typeface. The optionals sit in a fixed array, so the
        // returned reference stays valid.
        std::optional<Glyph>& cached = glyphs[byte];
        if (!cached) {
            cached = renderer ? renderer->render(byte) : boxGlyph(byte);
        }
        return *cached;
    }

  private:
    std::unique_ptr<GlyphRenderer> renderer;
    std::array<std::optional<Glyph>, 256> glyphs;
};

namespace {

// glyph.top counts from the cell's top and glyph.left from the pen position. Pixels outside the
// image, and those without ink, are skipped.
void drawGlyph(TextImage& image, const Glyph& glyph, int penX) {
    for (int y = 0; y < glyph.rows; ++y) {
        const int cellY = glyph.top + y;
        if (cellY < 0 || cellY >= image.height) {
            continue;
        }
        for (int x = 0; x < glyph.width; ++x) {
            const int cellX = penX + glyph.left + x;
            if (cellX < 0 || cellX >= image.width ||
                glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] == 0) {
                continue;
            }
            image.ink[static_cast<std::size_t>(cellY) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(cellX)] = 1;
        }
    }
}

} // namespace

Font::Font(std::string file) : file(std::move(file)) {}

Font::~Font() = default;

TextImage Font::renderLine(std::string_view text) {
    if (!typeface) {
        typeface = std::make_unique<Typeface>(file);
    }
    Typeface& face = *typeface;
    TextImage image;
    image.height = textLineHeight;
    // Sizing pass: for "ab" with two box glyphs of advance 8, width is 16 and ink holds 16 * 16 =
    // 256 zeros.
    for (const char character : text) {
        image.width += face.glyph(static_cast<uint8_t>(character)).advance;
    }
    image.ink.assign(static_cast<std::size_t>(image.width) * textLineHeight, 0);
    int penX = 0;
    for (const char character : text) {
        const Glyph& glyph = face.glyph(static_cast<uint8_t>(character));
        drawGlyph(image, glyph, penX);
        penX += glyph.advance;
    }
    return image;
}
