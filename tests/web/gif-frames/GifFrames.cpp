// Prints what a viewer shows of a GIF, frame by frame: each frame's delay and a hash of the whole
// picture once the frame is laid over the ones before. Two recordings of the same frames print
// the same lines, however their encoders cut and pack the frames.
// Usage: gif_frames FILE.gif
#include <cstdint>
#include <cstdio>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

uint32_t fnv1a(const std::vector<uint32_t>& picture) {
    uint32_t hash = 2166136261U;
    for (const uint32_t pixel : picture) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFFU)) * 16777619U;
        }
    }
    return hash;
}

// Lays one frame over `picture`; returns what its disposal leaves for the next frame.
std::vector<uint32_t> layOver(const GifFileType& gif, int index,
                              const GraphicsControlBlock& control, std::vector<uint32_t>& picture) {
    const SavedImage& image = gif.SavedImages[index];
    const GifImageDesc& place = image.ImageDesc;
    const ColorMapObject* colours = place.ColorMap ? place.ColorMap : gif.SColorMap;
    std::vector<uint32_t> after = picture;
    for (int y = 0; y < place.Height; ++y) {
        for (int x = 0; x < place.Width; ++x) {
            const int colour = image.RasterBits[y * place.Width + x];
            const std::size_t at =
                static_cast<std::size_t>((place.Top + y) * gif.SWidth + place.Left + x);
            if (colour != control.TransparentColor && colours && colour < colours->ColorCount) {
                const GifColorType& rgb = colours->Colors[colour];
                picture[at] = static_cast<uint32_t>(rgb.Red) << 16 | rgb.Green << 8 | rgb.Blue;
            }
            if (control.DisposalMode == DISPOSE_BACKGROUND) {
                after[at] = 0;
            }
        }
    }
    if (control.DisposalMode == DISPOSE_BACKGROUND || control.DisposalMode == DISPOSE_PREVIOUS) {
        return after;
    }
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_frames FILE.gif\n");
        return 2;
    }
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(argv[1], &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        std::fprintf(stderr, "gif_frames: %s: %s\n", argv[1], GifErrorString(error));
        return 1;
    }
    std::printf("%dx%d, %d frames\n", gif->SWidth, gif->SHeight, gif->ImageCount);
    std::vector<uint32_t> picture(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        std::vector<uint32_t> next = layOver(*gif, i, control, picture);
        std::printf("%d %08x\n", control.DelayTime, fnv1a(picture));
        picture = std::move(next);
    }
    return 0;
}
