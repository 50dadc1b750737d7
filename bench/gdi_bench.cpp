// Drawing on a full-HD desktop: lines at random, lines far outside, ellipses, text, repaint.
// The baseline of the lines, where cairo is installed: the same lines drawn by cairo without
// anti-aliasing on an image of the same size.
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

#ifdef ZELMORA_BENCH_CAIRO
#include <cairo.h>
#endif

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

struct Desktop {
    Surface surface{desktopWidth, desktopHeight};
    Font font;
    Canvas canvas{surface, font};
};

void drawSegments(benchmark::State& state, const std::vector<Segment>& segments) {
    Desktop desktop;
    std::size_t next = 0;
    for (auto _ : state) {
        const Segment& segment = segments[next++ % segments.size()];
        desktop.canvas.moveTo(segment.x0, segment.y0);
        desktop.canvas.lineTo(segment.x1, segment.y1);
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
std::vector<Segment> shortSegments() {
    std::vector<Segment> segments = randomSegments(0, 40);
    for (Segment& segment : segments) {
        segment = {static_cast<int16_t>(segment.x0 + 900), static_cast<int16_t>(segment.y0 + 500),
                   static_cast<int16_t>(segment.x1 + 900), static_cast<int16_t>(segment.y1 + 500)};
    }
    return segments;
}

void BM_LineToShortSegments(benchmark::State& state) {
    drawSegments(state, shortSegments());
}
BENCHMARK(BM_LineToShortSegments);

#ifdef ZELMORA_BENCH_CAIRO
// Pixel centres lie at .5 in cairo's coordinates; a butt-capped line of width 1 without
// anti-aliasing then covers about the pixels LineTo sets.
void cairoSegments(benchmark::State& state, const std::vector<Segment>& segments) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, desktopWidth, desktopHeight);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cairo, 1.0);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    std::size_t next = 0;
    for (auto _ : state) {
        const Segment& segment = segments[next++ % segments.size()];
        cairo_move_to(cairo, segment.x0 + 0.5, segment.y0 + 0.5);
        cairo_line_to(cairo, segment.x1 + 0.5, segment.y1 + 0.5);
        cairo_stroke(cairo);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

void BM_CairoLinesOnTheDesktop(benchmark::State& state) {
    cairoSegments(state, randomSegments(0, desktopHeight - 1));
}
BENCHMARK(BM_CairoLinesOnTheDesktop);

void BM_CairoShortSegments(benchmark::State& state) {
    cairoSegments(state, shortSegments());
}
BENCHMARK(BM_CairoShortSegments);
#endif

void BM_Ellipse(benchmark::State& state) {
    Desktop desktop;
    const auto radius = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        desktop.canvas.ellipse(
            static_cast<int16_t>(960 - radius), static_cast<int16_t>(540 - radius),
            static_cast<int16_t>(960 + radius), static_cast<int16_t>(540 + radius));
    }
    benchmark::DoNotOptimize(desktop.surface.pixel(960, 540));
}
BENCHMARK(BM_Ellipse)->Arg(10)->Arg(100)->Arg(500);

void BM_TextOut(benchmark::State& state) {
    Desktop desktop;
    for (auto _ : state) {
        desktop.canvas.text(100, 100, "Zelmora 3D");
    }
    benchmark::DoNotOptimize(desktop.surface.pixel(100, 100));
}
BENCHMARK(BM_TextOut);

void BM_Repaint(benchmark::State& state) {
    Surface surface(desktopWidth, desktopHeight, 0x102030);
    uint32_t background = 0x102030;
    for (auto _ : state) {
        // A new background every time, so that the repaint covers the whole desktop and not
        // only where drawing went.
        background ^= 1;
        surface.setBackgroundColour(background);
        surface.repaint();
        benchmark::DoNotOptimize(surface.takeChangedArea());
    }
}
BENCHMARK(BM_Repaint);

} // namespace

BENCHMARK_MAIN();
