// The glyphs of the canvas's text come from FreeType in a module of the program's own, loaded at
// the first text, so that a run without text never maps FreeType nor the libraries it brings.
#include "platform/Glyph.h"
#include "platform/Module.h"
#include "platform/ModuleEntries.h"

std::unique_ptr<GlyphRenderer> openGlyphRenderer(const std::string& path, std::string& failure) {
    std::optional<Module> module =
        Module::load("the text", textModule, openGlyphRendererEntry, failure);
    if (!module) {
        return nullptr;
    }
    std::unique_ptr<GlyphRenderer> made;
    module->entry<OpenGlyphRenderer>()(path, made, failure);
    return made;
}
