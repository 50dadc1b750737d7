// One character's ink as the canvas's text needs it, and the renderer of a TrueType file that
// makes it: FreeType on the desktop, stb_truetype in the WebAssembly build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One character's ink, placed relative to the pen position on the cell's top row.
struct Glyph {
    int left = 0; // columns from the pen position to the first column of ink
    int top = 0;  // rows from the cell's top to the first row of ink
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> ink; // rows x width, 1 where inked
};

// The character a Windows-1252 byte stands for; 0 for the five codes it leaves undefined.
char32_t unicodeOf(uint8_t byte);

// The fallback's glyph: a hollow box on every character that is not blank.
Glyph boxGlyph(uint8_t byte);

class GlyphRenderer {
  public:
    virtual ~GlyphRenderer() = default;
    // Without anti-aliasing, sized so that a line is textLineHeight pixels; a character the
    // font cannot render becomes boxGlyph.
    virtual Glyph render(uint8_t byte) = 0;
};

// Nothing when the file cannot be loaded as a font, or the renderer itself cannot be: then
// `failure` says why.
std::unique_ptr<GlyphRenderer> openGlyphRenderer(const std::string& path, std::string& failure);
