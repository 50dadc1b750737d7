// The glyphs of the canvas's text come from FreeType in a module of the program's own, loaded at
// the first text, so that a run without text never maps FreeType nor the libraries it brings.
#include "platform/Glyph.h"
#include "platform/Module.h"
#include "platform/ModuleEntries.h"

#include <utility>

namespace {

// A renderer of a module's code, which keeps the module loaded while it lives.
class ModuleGlyphs final : public GlyphRenderer {
  public:
    ModuleGlyphs(Module module, std::unique_ptr<GlyphRenderer> made)
        : module(std::move(module)), made(std::move(made)) {}

    Glyph render(uint8_t byte) override { return made->render(byte); }

  private:
    Module module; // goes after the renderer made by its code
    std::unique_ptr<GlyphRenderer> made;
};

} // namespace

std::unique_ptr<GlyphRenderer> openGlyphRenderer(const std::string& path, std::string& failure) {
    std::optional<Module> module =
        Module::load("the text", textModule, openGlyphRendererEntry, failure);
    if (!module) {
        return nullptr;
    }
    std::unique_ptr<GlyphRenderer> made;
    module->entry<OpenGlyphRenderer>()(path, made, failure);
    return keptLoaded<ModuleGlyphs>(std::move(*module), std::move(made));
}
