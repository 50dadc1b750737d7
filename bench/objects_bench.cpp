// The per-tick cost of a wire-frame object of the largest size an object file holds: 255 points
// and 255 lines, projected and drawn on a 640 x 480 desktop.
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

} // namespace

BENCHMARK_MAIN();
