// The pictures a GIF shows and for how long, for scripts/compare-outputs: one line per frame,
// its delay in hundredths of a second and a hash of the whole screen after it is drawn (every
// frame stays in place under the next; transparent pixels leave what was there).
// Build: c++ -std=c++20 -O2 gif-ticks.cpp -lgif
#include <cstdint>
#include <cstdio>
#include <gif_lib.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif-ticks FILE.gif\n");
        return 2;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        std::fprintf(stderr, "gif-ticks: cannot decode %s\n", argv[1]);
        return 1;
    }
    std::vector<uint32_t> screen(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0xFF000000);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& desc = image.ImageDesc;
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                if (index == control.TransparentColor) {
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                screen[static_cast<std::size_t>((desc.Top + y) * gif->SWidth + desc.Left + x)] =
                    static_cast<uint32_t>(c.Red) << 16 | static_cast<uint32_t>(c.Green) << 8 |
                    c.Blue;
            }
        }
        uint64_t hash = 14695981039346656037u; // FNV-1a
        for (const uint32_t pixel : screen) {
            hash = (hash ^ pixel) * 1099511628211u;
        }
        std::printf("%d %016llx\n", control.DelayTime, static_cast<unsigned long long>(hash));
    }
    DGifCloseFile(gif, &error);
    return 0;
}
