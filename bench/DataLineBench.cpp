// Tokenizing and recalculating data lines of a data file.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"
#include "platform/core/Text.h"

namespace {

constexpr int kLines = 1000000;

// A thousand distinct cuvette records, used round-robin.
std::vector<std::string> RecordLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
        lines.push_back(platform::Format(
            "%d\t%d\t%d\t%d\t%d\t%d\t%.2f\t%.2f\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t"
            "%.2f\t%.2f\t%.2f\t%d\t%d\t\t\t\t\t\t\t\t\t\t",
            3, 14, (i / 60) % 24, i % 60, i % 60, 4 + i % 2, 360.0 + i % 40, -10.0 - i % 7, 1200,
            16.0 + i % 5, 3.0 + (i % 9) * 0.1, 25.0, 5.0, 300.0, 2.0, 150.0, i % 2, 26.0, 10.0,
            250.0, 1013, 0));
    }
    return lines;
}

// One data line: tokenized, its time read, then parsed and recalculated with
// a changed leaf area and the energy-balance leaf temperature.
void BM_TokenizeAndRecalculate(benchmark::State& state) {
    const std::vector<std::string> lines = RecordLines();
    CDataLine dataLine;
    CRecalLine recal;
    recal.SetValues(0, CRecalLine::kLar | CRecalLine::kLeafTempByBalance, 2.5f, 0, 0.3f, 0.17f,
                    0.5f, 0);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const std::string& line = lines[static_cast<size_t>(i % 1000)];
            dataLine.Tokenize(line, 8000);
            benchmark::DoNotOptimize(dataLine.GetDateTime());
            recal.Parse(line, 1000, nullptr);
            recal.Recalculate();
            benchmark::DoNotOptimize(recal.GetResultText().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TokenizeAndRecalculate)->Unit(benchmark::kMillisecond);

// The export line of the same lines, all columns with VPD and RH.
void BM_ExportLine(benchmark::State& state) {
    const std::vector<std::string> lines = RecordLines();
    CDataLine dataLine;
    std::string line;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            line = lines[static_cast<size_t>(i % 1000)];
            dataLine.FormatExportLineWithDate(line, 8000, CDataLine::kDateDmy,
                                              CDataLine::kColAll | CDataLine::kColVpdRh, 1);
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ExportLine)->Unit(benchmark::kMillisecond);

}  // namespace
