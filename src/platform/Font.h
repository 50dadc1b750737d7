// The typeface of the canvas's text: a TrueType file rendered by FreeType without
// anti-aliasing, one line of text about as tall as the old system font. The file is loaded at
// the first text; when it cannot be, one warning goes to standard error and every glyph becomes
// a plain box, so that a macro still runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* defaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The typeface of text a window shows over the desktop: every character as wide as the others.
constexpr const char* monospaceFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr int textLineHeight = 16;

// A line of text as ink on its cell: `width` is the sum of the advances, `height` the line
// height; ink outside the cell is cut off.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink; // row by row, 1 where the text is drawn

    bool inked(int x, int y) const {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] != 0;
    }
};

class Typeface;

class Font {
  public:
    explicit Font(std::string file = defaultFontFile);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Renders the bytes of `text` as Windows-1252 characters.
    TextImage renderLine(std::string_view text);

  private:
    std::string file;
    std::unique_ptr<Typeface> typeface; // loaded at the first text
};
