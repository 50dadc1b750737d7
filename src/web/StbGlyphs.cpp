// The canvas's glyphs by stb_truetype, for the WebAssembly build, where no FreeType is at hand.
// Sizes and the baseline follow the FreeType renderer; stb_truetype knows no hinting, so outlines
// land on slightly different pixels and advances can differ by one.
#include "platform/Font.h"
#include "platform/Glyph.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stb_truetype.h>

namespace {

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

class StbGlyphs : public GlyphRenderer {
  public:
    bool load(const std::string& path) {
        bytes = fileContents(path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        if (bytes.empty() ||
            stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
            return false;
        }
        return chooseSize();
    }

    Glyph render(uint8_t byte) override {
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(unicodeOf(byte)));
        int advanceUnits = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&font, index, &advanceUnits, &leftBearing);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(&font, index, scale, scale, &x0, &y0, &x1, &y1);
        Glyph glyph;
        glyph.advance = std::max(0, static_cast<int>(advanceUnits * scale + 0.5f));
        glyph.left = x0;
        glyph.top = baseline + y0;
        glyph.width = std::max(0, x1 - x0);
        glyph.rows = std::max(0, y1 - y0);
        std::vector<unsigned char> grey(static_cast<std::size_t>(glyph.width * glyph.rows));
        if (!grey.empty()) {
            stbtt_MakeGlyphBitmap(&font, grey.data(), glyph.width, glyph.rows, glyph.width, scale,
                                  scale, index);
        }
        glyph.ink.resize(grey.size());
        std::transform(grey.begin(), grey.end(), glyph.ink.begin(),
                       [](unsigned char level) { return level >= 128 ? 1 : 0; });
        return glyph;
    }

  private:
    // As FreeType's renderer: the largest whole size in pixels per em whose ascent and descent
    // fit the line, the baseline where the ascent ends.
    bool chooseSize() {
        const auto* head = reinterpret_cast<const unsigned char*>(bytes.data()) + font.head;
        const int unitsPerEm = head[18] << 8 | head[19];
        int ascent = 0;
        int descent = 0;
        int gap = 0;
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
        int lineUnits = ascent - descent;
        if (unitsPerEm <= 0) {
            return false;
        }
        if (lineUnits <= 0) {
            lineUnits = unitsPerEm;
        }
        const int pixelsPerEm = std::max(1, textLineHeight * unitsPerEm / lineUnits);
        baseline = (ascent * pixelsPerEm + unitsPerEm / 2) / unitsPerEm;
        scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixelsPerEm));
        return true;
    }

    std::string bytes; // the font file, which stb_truetype reads in place
    stbtt_fontinfo font{};
    float scale = 0;
    int baseline = 0;
};

} // namespace

std::unique_ptr<GlyphRenderer> openGlyphRenderer(const std::string& path, std::string& failure) {
    auto renderer = std::make_unique<StbGlyphs>();
    if (!renderer->load(path)) {
        failure = "cannot load the font " + path;
        return nullptr;
    }
    return renderer;
}
