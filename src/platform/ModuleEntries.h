// The functions the program's modules give it (see Module.h), by name and type. A module is
// built from the same sources and by the same compiler as the program, so C++ types pass
// between them; only the names are C, to be found by dlsym.
#pragma once

#include "platform/Frontends.h"

#include <memory>
#include <string>

class GlyphRenderer;
class Recorder;
class Surface;

#define ZELMORA_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

// zelmora-window.so: the program's own SDL window, of the normal or the desktop type.
constexpr const char* windowModule = "zelmora-window.so";
constexpr const char* openWindowEntry = "zelmora_open_window";
constexpr const char* openDesktopWindowEntry = "zelmora_open_desktop_window";
using OpenWindow = void(const DisplayRequest& request, OpenedFrontend& opened);

// zelmora-root.so: drawing onto an X11 window that is not the program's; 0 is the root window.
constexpr const char* rootModule = "zelmora-root.so";
constexpr const char* openX11WindowEntry = "zelmora_open_x11_window";
using OpenX11Window = void(const DisplayRequest& request, unsigned long window,
                           OpenedFrontend& opened);

// zelmora-webp.so and zelmora-mp4.so: a recorder of their format; check its isOpen.
constexpr const char* webpModule = "zelmora-webp.so";
constexpr const char* mp4Module = "zelmora-mp4.so";
constexpr const char* openRecorderEntry = "zelmora_open_recorder";
using OpenRecorder = void(const std::string& path, const Surface& surface,
                          std::unique_ptr<Recorder>& recorder);

// zelmora-text.so: the glyphs of a TrueType font, by FreeType; as openGlyphRenderer (Glyph.h).
constexpr const char* textModule = "zelmora-text.so";
constexpr const char* openGlyphRendererEntry = "zelmora_open_glyph_renderer";
using OpenGlyphRenderer = void(const std::string& path, std::unique_ptr<GlyphRenderer>& renderer,
                               std::string& failure);

// What a module's frontend, opened or not, gives the program.
template <typename FrontendType>
void handOver(std::unique_ptr<FrontendType> frontend, std::string failure, OpenedFrontend& opened) {
    if (frontend) {
        opened.width = frontend->desktopWidth();
        opened.height = frontend->desktopHeight();
        opened.frontend = std::move(frontend);
    }
    opened.failure = std::move(failure);
}
