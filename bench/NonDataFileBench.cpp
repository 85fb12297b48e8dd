// A file that is no data file, opened as one (by the export or the
// recalculation): it is refused by its first bytes, not read whole. Goals:
// a 2 GB file of zeros and 200 MB of short text lines without a file head
// each refused in under 1 s, the process staying under 50 MB (the counter
// peak_rss_mb; run one at a time, e.g. --benchmark_filter=zeros_2g, under
// /usr/bin/time -v for the same figure).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "analysis/model/CRecordFileReader.h"
#include "bench/DataFileGenerator.h"
#include "bench/NoPersonHost.h"

namespace {

// The data-file type of the export.
constexpr int kDataFile = 8000;
constexpr int64_t kZeroBytes = 2LL << 30;
constexpr int64_t kTextBytes = 200LL << 20;

// Zeros without a block on disk: the size is all the file has.
std::string ZeroFile() {
    const std::string path = BenchDataPath("zeros-2g.dat");
    std::remove(path.c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || ::ftruncate(::fileno(f), kZeroBytes) != 0) {
        if (f != nullptr) {
            std::fclose(f);
        }
        return {};
    }
    std::fclose(f);
    return path;
}

// Short lines of text with CR LF, and never a file head.
std::string TextFile() {
    const std::string path = BenchDataPath("text-200m.dat");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return {};
    }
    const std::string line = "some words of a note\r\n";
    std::string block;
    while (block.size() < (1 << 20)) {
        block += line;
    }
    for (int64_t written = 0; written < kTextBytes; written += static_cast<int64_t>(block.size())) {
        std::fwrite(block.data(), 1, block.size(), f);
    }
    std::fclose(f);
    return path;
}

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// As the export and the recalculation open their input: Open, and a Load
// only when the open takes the file for a data file.
void BM_NonDataFileRefusedByReader(benchmark::State& state, std::string (*make)()) {
    const std::string path = make();
    if (path.empty()) {
        state.SkipWithError("no file");
        return;
    }
    NoPersonHost host;
    int refused = 0;
    for (auto _ : state) {
        CRecordFileReader reader(host);
        const bool opened = reader.Open(path, kDataFile) == 1;
        if (!opened || reader.Load(nullptr, 0) != 1) {
            ++refused;
        }
    }
    std::remove(path.c_str());
    if (refused != state.iterations()) {
        state.SkipWithError("a file that is no data file was loaded");
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK_CAPTURE(BM_NonDataFileRefusedByReader, zeros_2g, &ZeroFile)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NonDataFileRefusedByReader, text_200m, &TextFile)
    ->Unit(benchmark::kMillisecond);

}  // namespace
