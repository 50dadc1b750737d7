// zelmora-text.so: the glyphs of TrueType fonts, with FreeType and the libraries it brings.
#include "platform/Glyph.h"
#include "platform/ModuleEntries.h"

ZELMORA_MODULE_ENTRY void zelmora_open_glyph_renderer(const std::string& path,
                                                      std::unique_ptr<GlyphRenderer>& renderer,
                                                      std::string& failure) {
    renderer = openGlyphRenderer(path, failure);
}
