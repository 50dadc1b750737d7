/*
 * Loads a font file through FreeType and turns the character of each byte into a one-bit ink map,
 * sized so the font's ascent plus descent fill one text line. openGlyphRenderer creates the
 * renderer and calls load, which starts the library, opens the face and then fixes the pixel size
 * and the baseline; render relies on all three having succeeded. Each glyph is loaded as a
 * monochrome bitmap, rendered when the font gave an outline, and copied pixel by pixel into the
 * glyph's ink, with its top measured from the line's top by way of the baseline.
 */
#include "platform/Font.h"
#include "platform/Glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace {

// Deleters that let unique_ptr release FreeType objects through FreeType's own done calls.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Inked pixels of a rendered glyph bitmap (one bit per pixel, or grey levels from a font that
// carries its own bitmaps).
bool bitmapInked(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    // Pitch is the byte length of a row; the product is widened so that the offset is computed as
    // a signed pointer distance.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono rows hold the leftmost pixel in the most significant bit: x = 10 reads byte 1 under
        // mask 0x80 >> 2 = 0x20.
        return (row[x / 8] & (0x80u >> (x % 8))) != 0;
    }
    // A grey level of half or more counts as ink.
    return row[x] >= 128;
}

class FreeTypeGlyphs : public GlyphRenderer {
  public:
    bool load(const std::string& path) {
        FT_Library rawLibrary = nullptr;
        if (FT_Init_FreeType(&rawLibrary) != 0) {
            return false;
        }
        // The library is owned as soon as it exists, so a failing FT_New_Face still releases it.
        library.reset(rawLibrary);
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
            return false;
        }
        face.reset(rawFace);
        return chooseSize();
    }

    Glyph render(uint8_t byte) override;

  private:
    // The largest size whose ascent and descent fit the line, the baseline where the ascent
    // ends.
    bool chooseSize() {
        const int unitsPerEm = face->units_per_EM;
        int lineUnits = face->ascender - face->descender;
        // Guards the division below against a face without an em size.
        if (unitsPerEm <= 0) {
            return false;
        }
        // Falls back to the em when the face gives no usable ascent and descent.
        if (lineUnits <= 0) {
            lineUnits = unitsPerEm;
        }
        // Truncating keeps the line within textLineHeight: for a 16-pixel line, 2048 units per em,
        // ascender 1854 and descender -434 give 16 * 2048 / 2288 = 14 pixels per em, and then
        // baseline (1854 * 14 + 1024) / 2048 = 13.
        const int pixelsPerEm = std::max(1, textLineHeight * unitsPerEm / lineUnits);
        baseline = (face->ascender * pixelsPerEm + unitsPerEm / 2) / unitsPerEm;
        return FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelsPerEm)) == 0;
    }

    Glyph renderGlyph(uint8_t byte) {
        Glyph glyph;
        // A character the font lacks gets index 0, the font's own missing glyph.
        const FT_UInt index = FT_Get_Char_Index(face.get(), unicodeOf(byte));
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            return boxGlyph(byte);
        }
        const FT_GlyphSlot slot = face->glyph;
        // Fonts with embedded bitmaps already give a bitmap; only outlines need rendering here.
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return boxGlyph(byte);
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        // The advance is 26.6 fixed point, and the + 32 rounds it to the nearest pixel: 608 (9.5
        // px) becomes 640 >> 6 = 10. A negative advance becomes 0.
        glyph.advance = std::max(0, static_cast<int>((slot->advance.x + 32) >> 6));
        glyph.left = slot->bitmap_left;
        // bitmap_top counts rows above the baseline, so with baseline 13 and bitmap_top 10 the
        // glyph starts 3 rows below the line's top.
        glyph.top = baseline - slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        // Zero-filled first, so a glyph returned early still has ink of width times rows.
        glyph.ink.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
        if (bitmap.pitch < 0) { // a bottom-up bitmap: not produced by the renderer
            return glyph;
        }
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // Ink is packed row-major at exactly width per row, dropping any padding the pitch
                // adds.
                glyph.ink[y * bitmap.width + x] = bitmapInked(bitmap, x, y) ? 1 : 0;
            }
        }
        return glyph;
    }

    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
    // Declared after library, so it is destroyed first, while the library that owns the face still
    // exists.
    std::unique_ptr<FT_FaceRec_, FaceCloser> face;
    int baseline = 0;
};

Glyph FreeTypeGlyphs::render(uint8_t byte) {
    return renderGlyph(byte);
}

} // namespace

std::unique_ptr<GlyphRenderer> openGlyphRenderer(const std::string& path, std::string& failure) {
    auto renderer = std::make_unique<FreeTypeGlyphs>();
    if (!renderer->load(path)) {
        // The failure text is written only on failure, along with a null renderer.
        failure = "cannot load the font " + path;
        return nullptr;
    }
    return renderer;
}
