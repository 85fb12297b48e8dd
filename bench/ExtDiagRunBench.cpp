// A run of the extended diagnostics redraws the chart of its section after
// every line. The longest section is the hour of extended zero: 60 blocks of
// 38 readings and a minute row (2,340 rows). A line added to it costs one
// row's split and one drawing; drawn in a fresh window (no kept values) the
// whole section is split again, as before.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/diagnostics/CDiaFile.h"
#include "controls/diagnostics/CExtDiagWnd.h"
#include "platform/core/Clock.h"

namespace {

constexpr int kSectionRows = 60 * 39;

std::vector<std::string> ZeroSection(int rows) {
    const platform::ManualClock clock{0, 1267606800};
    const std::string stamp = CDiaFile::GetUtcTimeStamp(clock);
    std::vector<std::string> section;
    for (int i = 0; i < rows; ++i) {
        const float v = static_cast<float>(i % 97);
        std::string row = CDiaFile::D1Row(i % 39 == 38 ? 100 : 0, stamp, 3, 41000 + v, 40500 + v,
                                          48000 + v, 47500 + v, 350, 348, 550, 1013, 2);
        row.pop_back();
        section.push_back(row);
    }
    return section;
}

void BM_LineAddedToTheExtendedZero(benchmark::State& state) {
    std::vector<std::string> section = ZeroSection(kSectionRows);
    const std::string row = section.front();
    CExtDiagWnd chart;
    chart.MoveWindow(0, 0, 555, 330);
    chart.PlotAnalyserPhase("Analyser - Zero Mode [Extended]", section);
    for (auto _ : state) {
        section.push_back(row);
        chart.PlotAnalyserPhase("Analyser - Zero Mode [Extended]", section);
        benchmark::DoNotOptimize(chart.GetBitmap());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineAddedToTheExtendedZero)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_SectionSplitWhole(benchmark::State& state) {
    const std::vector<std::string> section = ZeroSection(kSectionRows);
    for (auto _ : state) {
        CExtDiagWnd chart;
        chart.MoveWindow(0, 0, 555, 330);
        chart.PlotAnalyserPhase("Analyser - Zero Mode [Extended]", section);
        benchmark::DoNotOptimize(chart.GetBitmap());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionSplitWhole)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
