// Drawing on a full-HD desktop: lines at random, lines far outside, ellipses, text, repaint;
// and recording ticks of a small animation as a GIF.
#include "platform/Gdi.h"
#include "platform/GifRecorder.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int desktopWidth = 1920;
constexpr int desktopHeight = 1080;

struct Segment {
    int16_t x0, y0, x1, y1;
};

std::vector<Segment> randomSegments(int lowest, int highest) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> coordinate(lowest, highest);
    std::vector<Segment> segments(4096);
    for (Segment& segment : segments) {
        segment = {
            static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random)),
            static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
    }
    return segments;
}

class Desktop {
  public:
    Desktop() : surface(desktopWidth, desktopHeight), dc(createDeviceContext(surface)) {}
    ~Desktop() { releaseDeviceContext(dc); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Surface surface;
    HDC dc;
};

void drawSegments(benchmark::State& state, const std::vector<Segment>& segments) {
    Desktop desktop;
    std::size_t next = 0;
    for (auto _ : state) {
        const Segment& segment = segments[next++ % segments.size()];
        MoveTo(desktop.dc, segment.x0, segment.y0);
        LineTo(desktop.dc, segment.x1, segment.y1);
    }
    benchmark::DoNotOptimize(desktop.surface.pixel(0, 0));
}

void BM_LineToOnTheDesktop(benchmark::State& state) {
    drawSegments(state, randomSegments(0, desktopHeight - 1));
}
BENCHMARK(BM_LineToOnTheDesktop);

// Lines from anywhere in the 16-bit plane: most miss the desktop or cross it briefly.
void BM_LineToAcrossTheSixteenBitPlane(benchmark::State& state) {
    drawSegments(state, randomSegments(-32768, 32767));
}
BENCHMARK(BM_LineToAcrossTheSixteenBitPlane);

// A wire frame's worth of short lines, as one paint command draws them.
void BM_LineToShortSegments(benchmark::State& state) {
    std::vector<Segment> segments = randomSegments(0, 40);
    for (Segment& segment : segments) {
        segment = {static_cast<int16_t>(segment.x0 + 900), static_cast<int16_t>(segment.y0 + 500),
                   static_cast<int16_t>(segment.x1 + 900), static_cast<int16_t>(segment.y1 + 500)};
    }
    drawSegments(state, segments);
}
BENCHMARK(BM_LineToShortSegments);

void BM_Ellipse(benchmark::State& state) {
    Desktop desktop;
    const auto radius = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        Ellipse(desktop.dc, static_cast<int16_t>(960 - radius), static_cast<int16_t>(540 - radius),
                static_cast<int16_t>(960 + radius), static_cast<int16_t>(540 + radius));
    }
    benchmark::DoNotOptimize(desktop.surface.pixel(960, 540));
}
BENCHMARK(BM_Ellipse)->Arg(10)->Arg(100)->Arg(500);

void BM_TextOut(benchmark::State& state) {
    Desktop desktop;
    for (auto _ : state) {
        TextOut(desktop.dc, 100, 100, "Zelmora 3D", 10);
    }
    benchmark::DoNotOptimize(desktop.surface.pixel(100, 100));
}
BENCHMARK(BM_TextOut);

void BM_Repaint(benchmark::State& state) {
    Surface surface(desktopWidth, desktopHeight, 0x102030);
    for (auto _ : state) {
        surface.repaint();
        benchmark::DoNotOptimize(surface.takeChangedArea());
    }
}
BENCHMARK(BM_Repaint);

// One recorded tick of a 640 x 480 desktop on which a wire frame of 24 lines turns: the frame
// of the tick before is painted over in the background colour, the new one drawn.
void BM_RecordTick(benchmark::State& state) {
    Surface surface(640, 480);
    HDC dc = createDeviceContext(surface);
    const std::string path = "/tmp/zelmora-bench-" + std::to_string(std::rand()) + ".gif";
    GifRecorder recorder(path, surface, {0x000000, 0xFFFFFF, 0x00FF00});
    std::vector<Segment> segments = randomSegments(200, 280);
    int tick = 0;
    for (auto _ : state) {
        for (const int16_t shift : {static_cast<int16_t>(tick - 1), static_cast<int16_t>(tick)}) {
            SelectObject(dc, GetStockObject(shift == tick ? WHITE_PEN : BLACK_PEN));
            for (std::size_t i = 0; i < 24; ++i) {
                const Segment& segment = segments[i];
                MoveTo(dc, static_cast<int16_t>(segment.x0 + shift % 100), segment.y0);
                LineTo(dc, static_cast<int16_t>(segment.x1 + shift % 100), segment.y1);
            }
        }
        recorder.addFrame(surface, surface.takeChangedArea());
        ++tick;
    }
    recorder.finish();
    std::remove(path.c_str());
    releaseDeviceContext(dc);
}
BENCHMARK(BM_RecordTick);

} // namespace

BENCHMARK_MAIN();
