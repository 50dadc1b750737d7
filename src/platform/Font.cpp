#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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

char32_t unicodeOf(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return windows1252High[byte - 0x80];
    }
    return byte;
}

// One character's ink, placed relative to the pen position on the cell's top row.
struct Glyph {
    int left = 0; // columns from the pen position to the first column of ink
    int top = 0;  // rows from the cell's top to the first row of ink
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> ink; // rows x width, 1 where inked
};

// The fallback's glyphs: a hollow box on every character that is not blank.
constexpr int boxAdvance = 8;
constexpr int boxTop = 3;
constexpr int boxWidth = 6;
constexpr int boxRows = 10;

Glyph boxGlyph(uint8_t byte) {
    Glyph glyph;
    glyph.advance = boxAdvance;
    if (byte == ' ' || byte == 0xA0) {
        return glyph;
    }
    glyph.left = 1;
    glyph.top = boxTop;
    glyph.width = boxWidth;
    glyph.rows = boxRows;
    glyph.ink.assign(static_cast<std::size_t>(boxWidth * boxRows), 0);
    for (int y = 0; y < boxRows; ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == boxWidth - 1 || y == boxRows - 1;
            glyph.ink[static_cast<std::size_t>(y * boxWidth + x)] = edge ? 1 : 0;
        }
    }
    return glyph;
}

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Inked pixels of a rendered glyph bitmap (one bit per pixel, or grey levels from a font that
// carries its own bitmaps).
bool bitmapInked(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (row[x / 8] & (0x80u >> (x % 8))) != 0;
    }
    return row[x] >= 128;
}

} // namespace

class Typeface {
  public:
    explicit Typeface(const std::string& path) {
        if (!load(path)) {
            std::cerr << "zelmora: warning: cannot load the font " << path
                      << "; text is drawn as plain boxes\n";
            face.reset();
        }
    }

    const Glyph& glyph(uint8_t byte) {
        std::optional<Glyph>& cached = glyphs[byte];
        if (!cached) {
            cached = face ? renderGlyph(byte) : boxGlyph(byte);
        }
        return *cached;
    }

  private:
    bool load(const std::string& path) {
        FT_Library rawLibrary = nullptr;
        if (FT_Init_FreeType(&rawLibrary) != 0) {
            return false;
        }
        library.reset(rawLibrary);
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
            return false;
        }
        face.reset(rawFace);
        return chooseSize();
    }

    // The largest size whose ascent and descent fit the line, the baseline where the ascent
    // ends.
    bool chooseSize() {
        const int unitsPerEm = face->units_per_EM;
        int lineUnits = face->ascender - face->descender;
        if (unitsPerEm <= 0) {
            return false;
        }
        if (lineUnits <= 0) {
            lineUnits = unitsPerEm;
        }
        const int pixelsPerEm = std::max(1, textLineHeight * unitsPerEm / lineUnits);
        baseline = (face->ascender * pixelsPerEm + unitsPerEm / 2) / unitsPerEm;
        return FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelsPerEm)) == 0;
    }

    Glyph renderGlyph(uint8_t byte) {
        Glyph glyph;
        const FT_UInt index = FT_Get_Char_Index(face.get(), unicodeOf(byte));
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            return boxGlyph(byte);
        }
        const FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return boxGlyph(byte);
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = std::max(0, static_cast<int>((slot->advance.x + 32) >> 6));
        glyph.left = slot->bitmap_left;
        glyph.top = baseline - slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.ink.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
        if (bitmap.pitch < 0) { // a bottom-up bitmap: not produced by the renderer
            return glyph;
        }
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                glyph.ink[y * bitmap.width + x] = bitmapInked(bitmap, x, y) ? 1 : 0;
            }
        }
        return glyph;
    }

    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
    std::unique_ptr<FT_FaceRec_, FaceCloser> face;
    int baseline = 0;
    std::array<std::optional<Glyph>, 256> glyphs;
};

namespace {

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
