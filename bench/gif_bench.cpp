// Recording the desktop as a GIF: the frame of one tick of a 640 x 480 desktop on which a cube
// is painted and wiped, against the floor of copying the changed rectangle out of the surface.
#include "BenchObjects.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/GifRecorder.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int desktopWidth = 640;
constexpr int desktopHeight = 480;

// A recording's file, removed when the benchmark ends.
class TemporaryGif {
  public:
    TemporaryGif()
        : path("/tmp/zelmora-gif-bench-" + std::to_string(std::random_device{}()) + ".gif") {}
    ~TemporaryGif() { std::remove(path.c_str()); }
    TemporaryGif(const TemporaryGif&) = delete;
    TemporaryGif& operator=(const TemporaryGif&) = delete;

    const std::string path;
};

// The demo's round: a tick paints the cube, a later one wipes it in the background colour. The
// two pictures and the rectangle a tick changes between them.
struct CubeTicks {
    Surface blank{desktopWidth, desktopHeight};
    Surface drawn{desktopWidth, desktopHeight};
    Rect changed;

    CubeTicks() {
        const Projection projection(desktopWidth, desktopHeight);
        const auto cube = makeCube();
        cube->scaleAll(2.5, 2.5, 2.5);
        cube->rotate(Axis::y, 35);
        cube->rotate(Axis::x, 20);
        drawn.takeChangedArea();
        Font font;
        Canvas canvas(drawn, font);
        canvas.setPen(whiteRgb);
        cube->paint(canvas, projection);
        changed = drawn.takeChangedArea();
    }
    const Surface& tick(int64_t number) const { return number % 2 == 0 ? drawn : blank; }
};

void BM_GifFrameOfATick(benchmark::State& state) {
    const CubeTicks ticks;
    const TemporaryGif file;
    GifRecorder recorder(file.path, ticks.blank, {0xFFFFFF});
    recorder.addFrame(ticks.blank, {}); // the first frame, always the whole desktop
    int64_t number = 0;
    for (auto _ : state) {
        recorder.addFrame(ticks.tick(number++), ticks.changed);
    }
    recorder.finish();
    const int pixels =
        (ticks.changed.right - ticks.changed.left) * (ticks.changed.bottom - ticks.changed.top);
    state.counters["pixels"] = pixels;
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}
BENCHMARK(BM_GifFrameOfATick);

// The floor: the changed rectangle copied row by row out of the surface, nothing compared,
// indexed or compressed.
void BM_CopyChangedRectangle(benchmark::State& state) {
    const CubeTicks ticks;
    const Rect& area = ticks.changed;
    const int width = area.right - area.left;
    std::vector<uint32_t> copy(static_cast<std::size_t>(width * (area.bottom - area.top)));
    int64_t number = 0;
    for (auto _ : state) {
        const uint32_t* rows = ticks.tick(number++).rows().data();
        for (int y = area.top; y < area.bottom; ++y) {
            std::memcpy(copy.data() + static_cast<std::ptrdiff_t>(y - area.top) * width,
                        rows + static_cast<std::ptrdiff_t>(y) * desktopWidth + area.left,
                        static_cast<std::size_t>(width) * sizeof(uint32_t));
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(copy.size()) * 4);
}
BENCHMARK(BM_CopyChangedRectangle);

} // namespace

BENCHMARK_MAIN();
