// Loading whole data files into sessions, and walking them again: the cost
// must grow with the file's length, not faster.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "analysis/model/CRecordFileReader.h"
#include "bench/DataFileGenerator.h"
#include "bench/NoPersonHost.h"
#include "platform/core/Text.h"

namespace {

// A data file of about `bytes` bytes: ten sessions (at most what the reader
// keeps), with a treatment and a comment now and then.
std::string MakeFile(int64_t bytes) {
    const std::string path = BenchDataPath("reader-" + std::to_string(bytes) + ".dat");
    GenerateDataFile(path, DataFileShape{bytes, 10, {}});
    return path;
}

CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 36, 1ull << 35};
}

bool Load(CRecordFileReader& reader, const std::string& path, benchmark::State& state) {
    reader.SetMemoryProbe(&Plenty);
    if (reader.Open(path, 8000) != 1 || reader.Load(nullptr, 0) != 1) {
        state.SkipWithError("load failed");
        return false;
    }
    return true;
}

void BM_LoadDataFile(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    NoPersonHost host;
    int records = 0;
    for (auto _ : state) {
        CRecordFileReader reader(host);
        if (!Load(reader, path, state)) {
            break;
        }
        records = reader.GetTotalRecordCount();
        benchmark::DoNotOptimize(records);
    }
    std::remove(path.c_str());
    state.counters["records"] = records;
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDataFile)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMillisecond);

// A recalculation walk that asks for a copy of the current session at every
// record, as the progress panel does.
void BM_WalkWithSessionCopies(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    NoPersonHost host;
    CRecordFileReader reader(host);
    if (!Load(reader, path, state)) {
        return;
    }
    for (auto _ : state) {
        reader.SetMode(ReaderMode::kRecalculationWalk, 0);
        reader.Rewind();
        FluorSystemTime when{};
        int type = 0;
        while ((type = reader.ProcessNextLine(ReaderMode::kRecalculationWalk, nullptr, nullptr,
                                              nullptr, &when)) > 0) {
            if (type == 1000) {
                const CDataSession copy = reader.GetCurrentSession();
                benchmark::DoNotOptimize(copy.GetMeasuredPointCount());
            }
        }
        reader.EndMode(ReaderMode::kRecalculationWalk);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkWithSessionCopies)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Showing one session after another: each reads its graph points from its
// own lines, a tenth of the file.
void BM_ShowEachSession(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    NoPersonHost host;
    CRecordFileReader reader(host);
    if (!Load(reader, path, state)) {
        return;
    }
    int index = 0;
    for (auto _ : state) {
        const CDataSession shown = reader.GetSession(index, 1, 1);
        benchmark::DoNotOptimize(shown.GetMeasuredPointCount());
        index = (index + 1) % reader.GetSessionCount();
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * state.range(0) / reader.GetSessionCount());
}
BENCHMARK(BM_ShowEachSession)->Arg(10 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
