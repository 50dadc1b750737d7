// The per-tick cost of a wire-frame object of the largest size an object file holds: 255 points
// and 255 lines, projected and drawn on a 640 x 480 desktop; and how the cost of painting grows
// with the object and with the desktop.
#include "BenchObjects.h"
#include "objects3d/Object3d.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_UpdateScreenPoints(benchmark::State& state) {
    const Projection projection(640, 480, state.range(0) != 0);
    const auto helix = makeHelix();
    helix->rotate(Axis::z, 30);
    for (auto _ : state) {
        helix->updateScreenPoints(projection);
        benchmark::DoNotOptimize(helix->screenPoints.data());
    }
    state.SetItemsProcessed(state.iterations() * helixPoints);
}
BENCHMARK(BM_UpdateScreenPoints)->ArgName("perspective")->Arg(0)->Arg(1);

// A cached paint draws only; after a rotation it projects every point first.
void BM_Paint(benchmark::State& state) {
    const Projection projection(640, 480);
    const bool turnEachTime = state.range(0) != 0;
    const auto helix = makeHelix();
    Surface desktop(640, 480);
    Font font;
    Canvas canvas(desktop, font);
    for (auto _ : state) {
        if (turnEachTime) {
            helix->rotate(Axis::z, 1);
        }
        helix->paint(canvas, projection);
    }
    state.SetItemsProcessed(state.iterations() * helixPoints);
}
BENCHMARK(BM_Paint)->ArgName("rotated")->Arg(0)->Arg(1);

// An object turned by a degree and painted again, 10,000 times: smaller helices on 640 x 480, and
// the largest on desktops up to 4K, where the same object covers more pixels (the projection
// maps the virtual 1000 x 1000 screen onto the whole desktop).
void BM_TenThousandPaints(benchmark::State& state) {
    constexpr int paints = 10000;
    const auto points = static_cast<int16_t>(state.range(0));
    const auto width = static_cast<uint16_t>(state.range(1));
    const auto height = static_cast<uint16_t>(state.range(2));
    const Projection projection(width, height);
    const auto helix = makeHelix(points);
    Surface desktop(width, height);
    Font font;
    Canvas canvas(desktop, font);
    for (auto _ : state) {
        for (int paint = 0; paint < paints; ++paint) {
            helix->rotate(Axis::z, 1);
            helix->paint(canvas, projection);
        }
    }
    state.SetItemsProcessed(state.iterations() * paints * points);
}
BENCHMARK(BM_TenThousandPaints)
    ->ArgNames({"lines", "width", "height"})
    ->Args({64, 640, 480})
    ->Args({128, 640, 480})
    ->Args({255, 640, 480})
    ->Args({255, 1920, 1080})
    ->Args({255, 3840, 2160})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
