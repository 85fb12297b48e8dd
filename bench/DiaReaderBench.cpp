// Reading a diagnostics file for review: a long run's file (100,000 rows) is
// read through the buffered line reader, as the review does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/DataFileGenerator.h"
#include "controls/diagnostics/CDiaFile.h"
#include "controls/diagnostics/CDiaReader.h"
#include "platform/core/Clock.h"

namespace {

// The head, then the analyser's rows in phases of 38 readings and a minute
// row each: `rows` rows in all.
std::string MakeDiaFile(int64_t rows) {
    const std::string path = BenchDataPath("diagnostics-" + std::to_string(rows) + ".dia");
    const platform::ManualClock clock{0, 1267606800};
    const std::string stamp = CDiaFile::GetUtcTimeStamp(clock);
    CDiaFile file;
    file.Create(path);
    file.WriteLine(
        CDiaFile::Head(stamp, "007\t02\t1.72", "1.0000\t1.0000\t1.0000\t1.0000", "bench"));
    file.WriteLine(CDiaFile::TitleLine("Analyser Diagnostics"));
    file.WriteLine(CDiaFile::ColumnLine(1));
    std::string block;
    for (int64_t i = 0; i < rows; ++i) {
        if (i % 39 == 0) {
            block += CDiaFile::SectionLine("D1", "Analyser",
                                           "Zero Mode [" + std::to_string(i / 39) + "]");
        }
        const float v = static_cast<float>(i % 1000);
        block += CDiaFile::D1Row(i % 39 == 38 ? 100 : 0, stamp, 3, 41000 + v, 40500 + v, 48000 + v,
                                 47500 + v, 350, 348, 550, 1013, 2);
        if (block.size() > (1 << 20)) {
            file.WriteLine(block);
            block.clear();
        }
    }
    file.WriteLine(block);
    return path;
}

void BM_ReadDiagnosticsFile(benchmark::State& state) {
    const std::string path = MakeDiaFile(state.range(0));
    size_t sections = 0;
    for (auto _ : state) {
        CDiaReader reader;
        if (reader.Load(path) != CDiaReader::kComplete) {
            state.SkipWithError("read failed");
            break;
        }
        sections = reader.Sections().size();
        benchmark::DoNotOptimize(sections);
    }
    std::remove(path.c_str());
    state.counters["sections"] = static_cast<double>(sections);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDiagnosticsFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
