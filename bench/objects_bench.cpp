// The per-tick cost of a wire-frame object of the largest size an object file holds: 255 points
// and 255 lines, projected and drawn on a 640 x 480 desktop.
#include "objects3d/project3.h"
#include "objects3d/rtObj.h"
#include "platform/Gdi.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int16_t pointCount = 255;

// A helix around the z axis, each point joined to the next and the last to the first.
std::unique_ptr<Obj3d> makeHelix() {
    auto helix = std::make_unique<Obj3d>("Helix");
    helix->Points.assign(1, point3d{});
    helix->scrPoints.assign(pointCount + 1, screenPoints{});
    helix->Lines.assign(1, Line3d{});
    for (int16_t i = 1; i <= pointCount; ++i) {
        const Real turn = i * 0.2;
        helix->Points.push_back({200 * std::cos(turn), 200 * std::sin(turn), i * 1.5 - 190});
        helix->Lines.push_back({i, static_cast<int16_t>(i % pointCount + 1)});
    }
    helix->NumOfPoints = pointCount;
    helix->NumOfLines = pointCount;
    helix->calcLocation();
    return helix;
}

void setUpDesktop() {
    CalcAxisDeg();
    MaxX = 640;
    MaxY = 480;
}

void BM_UpdateScreenPoints(benchmark::State& state) {
    setUpDesktop();
    perspective = state.range(0) != 0;
    const auto helix = makeHelix();
    helix->rotate(axisType::z, 30);
    for (auto _ : state) {
        helix->updateScreenPoints();
        benchmark::DoNotOptimize(helix->scrPoints.data());
    }
    perspective = false;
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_UpdateScreenPoints)->ArgName("perspective")->Arg(0)->Arg(1);

// A cached paint draws only; after a rotation it projects every point first.
void BM_Paint(benchmark::State& state) {
    setUpDesktop();
    const bool turnEachTime = state.range(0) != 0;
    const auto helix = makeHelix();
    Surface desktop(640, 480);
    const HDC dc = createDeviceContext(desktop);
    for (auto _ : state) {
        if (turnEachTime) {
            helix->rotate(axisType::z, 1);
        }
        helix->paint(dc);
    }
    releaseDeviceContext(dc);
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_Paint)->ArgName("rotated")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
