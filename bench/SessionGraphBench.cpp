// Painting the session graph's time view of a long session: every trace of
// up to a million records with its markers, the goal a paint within 200 ms;
// a paint after a cursor move (the traces kept), goal a few milliseconds;
// the size of the picture the page is sent, and of the cursor's overlay,
// which is all a click changes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/model/CDataLine.h"
#include "bench/NoPersonHost.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/ui/Ui.h"

namespace {

// A day of records, one a second: slow changes with the analyser's noise.
CSessionGraphPoints LongSession(int records) {
    CSessionGraphPoints points([] {
        return CSessionGraphPoints::PhysicalMemoryStatus{uint64_t{1} << 34, uint64_t{1} << 33};
    });
    CDataLine line;
    for (int i = 0; i < records; ++i) {
        const double t = i / 600.0;
        const double noise = ((i * 7919) % 13) / 13.0 - 0.5;
        const std::string text = platform::Format(
            "6\t18\t%d\t%d\t%d\t4\t%.2f\t%.2f\t%.0f\t%.2f\t%.2f\t%.2f\t5.00\t300.00\t%.2f\t%.1f\t1"
            "\t%.2f\t%.2f\t%.1f\t1013\t0",
            (i / 3600) % 24, (i / 60) % 60, i % 60, 400 + 20 * std::sin(t) + noise,
            -8 - 4 * std::sin(t / 3) + noise / 2, 1200 + 800 * std::sin(t / 2),
            17 + std::sin(t / 5), 3 + noise / 4, 25 + 2 * std::sin(t / 7), 2.5 + std::sin(t / 3),
            180 + 30 * std::sin(t / 3) + noise, 26 + 2 * std::sin(t / 7), 9 + 4 * std::sin(t / 3),
            250 + 25 * std::sin(t / 4) + noise);
        line.Tokenize(text, 8000);
        points.AddMeasuredPoint(&line, 8000, {2024, 6, 2, 18, 10, 5, 0, 0});
    }
    return points;
}

// A graph page about 700 by 400 pixels showing a session.
struct Shown {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    NoPersonHost host;
    platform::Ui ui{loop, host};
    platform::Window page{ui, "Graphs"};
    CDataSessionGraphWnd graph;

    explicit Shown(const CSessionGraphPoints& points) {
        graph.Create(page, 1070, {0, 0, 700, 400});
        graph.LoadLimits(nullptr);
        graph.SetGraphPoints(8000, points);
        graph.SetRecalculatedPoints(8000, points);
    }
    std::unique_ptr<platform::RecordingCanvas> Paint() {
        auto canvas = std::make_unique<platform::RecordingCanvas>();
        graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(canvas.get()), 0);
        return canvas;
    }
};

void Count(benchmark::State& state, const platform::RecordingCanvas& canvas) {
    size_t ellipses = 0, lines = 0, vertices = 0;
    for (const auto& p : canvas.Primitives()) {
        ellipses += p.kind == platform::Primitive::Kind::Ellipse ? 1 : 0;
        lines += p.kind == platform::Primitive::Kind::Polyline ? 1 : 0;
        vertices += p.points.size();
    }
    state.counters["primitives"] = static_cast<double>(canvas.Primitives().size());
    state.counters["ellipses"] = static_cast<double>(ellipses);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["svg_bytes"] =
        static_cast<double>(platform::SvgRenderer::Render(canvas.Primitives(), {700, 400}).size());
}

// The first paint of a session: every point is read.
void BM_SessionGraphPaintTimeView(benchmark::State& state) {
    const CSessionGraphPoints points = LongSession(static_cast<int>(state.range(0)));
    Shown shown(points);
    for (auto _ : state) {
        // Points given again: nothing drawn before is kept.
        shown.graph.SetGraphPoints(8000, points);
        shown.graph.SetRecalculatedPoints(8000, points);
        benchmark::DoNotOptimize(shown.Paint()->Primitives().size());
    }
    Count(state, *shown.Paint());
}
BENCHMARK(BM_SessionGraphPaintTimeView)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// A click in the plot: the cursor moves, the picture is painted and written
// as the page gets it.
void BM_SessionGraphCursorMove(benchmark::State& state) {
    const CSessionGraphPoints points = LongSession(static_cast<int>(state.range(0)));
    Shown shown(points);
    shown.Paint();
    const platform::Rect plot = shown.graph.GetPlotRect();
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % plot.Width();
        shown.graph.MoveCursorTo({plot.left + x, plot.top + 5});
        const auto canvas = shown.Paint();
        benchmark::DoNotOptimize(
            platform::SvgRenderer::RenderLayers(canvas->Primitives(), {700, 400}).overlay.size());
    }
    const auto canvas = shown.Paint();
    Count(state, *canvas);
    const auto layers = platform::SvgRenderer::RenderLayers(canvas->Primitives(), {700, 400});
    state.counters["picture_bytes"] = static_cast<double>(layers.picture.size());
    state.counters["overlay_bytes"] = static_cast<double>(layers.overlay.size());
    // ORVANE_GRAPH_LAYERS=DIR: the whole picture and its two layers, to set
    // side by side.
    if (const char* dir = std::getenv("ORVANE_GRAPH_LAYERS")) {
        const std::string d = dir;
        platform::SvgRenderer::Save(d + "/whole.svg", canvas->Primitives(), {700, 400});
        platform::WriteFileAtomically(d + "/picture.svg", layers.picture);
        platform::WriteFileAtomically(d + "/overlay.svg", layers.overlay);
    }
}
BENCHMARK(BM_SessionGraphCursorMove)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
