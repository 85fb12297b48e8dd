// Painting the session graph's time view of a long session: every trace of
// 100,000 points with its markers, the goal a paint within 200 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/model/CDataLine.h"
#include "bench/NoPersonHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/gfx/RecordingCanvas.h"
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

void BM_SessionGraphPaintTimeView(benchmark::State& state) {
    const CSessionGraphPoints points = LongSession(static_cast<int>(state.range(0)));
    platform::ManualClock clock;
    platform::EventLoop loop(clock);
    NoPersonHost host;
    platform::Ui ui(loop, host);
    platform::Window page(ui, "Graphs");
    CDataSessionGraphWnd graph;
    // A graph page about 700 by 400 pixels.
    graph.Create(page, 1070, {0, 0, 700, 400});
    graph.LoadLimits(nullptr);
    graph.SetGraphPoints(8000, points);
    graph.SetRecalculatedPoints(8000, points);
    size_t drawn = 0;
    for (auto _ : state) {
        platform::RecordingCanvas canvas;
        graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
        drawn = canvas.Primitives().size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["primitives"] = static_cast<double>(drawn);
    platform::RecordingCanvas canvas;
    graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
    size_t ellipses = 0, lines = 0, vertices = 0;
    for (const auto& p : canvas.Primitives()) {
        ellipses += p.kind == platform::Primitive::Kind::Ellipse ? 1 : 0;
        lines += p.kind == platform::Primitive::Kind::Polyline ? 1 : 0;
        vertices += p.points.size();
    }
    state.counters["ellipses"] = static_cast<double>(ellipses);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SessionGraphPaintTimeView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
