// Writing and reading back data files through the shared record writer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "lib/records/CRecordFile.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

// Three timings drive CRecordFile over files in a temporary folder, and each removes its file when
// its loop is over. WriteDataFile builds the file in all of them: it is the timed work in the
// write benchmark, but preparation ahead of the loop in the read and append ones.
constexpr int kRecordLines = 100000;

std::string BenchFile(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / "orvane_bench_records";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// One record line as the live data control writes it: 22 values and ten
// empty add-on fields.
std::string RecordLine(int i) {
    const res::StringTable& strings = res::SharedStringTable();
    // The values must keep the order and types the format string expects. Minute and second follow
    // the index while the hour stays 14: record 3725 gets minute 2, second 5, and the times repeat
    // after 3600 records.
    return platform::Format(strings.Get(30821).c_str(), 3, 5, 14, (i / 60) % 60, i % 60, 1,
                            380.5 + i % 7, -12.25, 1200, 10.1, 1.05, 25.5, 2.5, 200.0, 1.234, 150.0,
                            0, 24.9, 12.5 + i % 3, 250.0, 101, 0) +
           strings.Get(30823);
}

int64_t WriteDataFile(const std::string& path, int lines) {
    CRecordFile file;
    file.OpenTabrix(path, 1);
    file.OpenForAppend(path);
    file.WriteLine(CRecordFile::GetSectionLine(CRecordFile::kCurrentData), 0);
    file.WriteLine(CRecordFile::GetColumnLine(CRecordFile::kCurrentData), 0);
    for (int i = 0; i < lines; ++i) {
        file.WriteLine(RecordLine(i), 0);
    }
    file.Close();
    // Asked for after Close, so that lines still buffered are in the size.
    return static_cast<int64_t>(std::filesystem::file_size(path));
}

void BM_WriteRecordLines(benchmark::State& state) {
    const std::string path = BenchFile("write.dat");
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteDataFile(path, kRecordLines);
    }
    state.SetItemsProcessed(state.iterations() * kRecordLines);
    // The last pass's size stands for every pass, which holds while each writes the same lines.
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteRecordLines)->Unit(benchmark::kMillisecond);

void BM_ReadRecordLines(benchmark::State& state) {
    const std::string path = BenchFile("read.dat");
    const int64_t bytes = WriteDataFile(path, kRecordLines);
    for (auto _ : state) {
        CRecordFile file;
        file.Open(path, platform::File::modeRead);
        if (file.CheckHead(1, 2, 1, 0, 0) != 1) {
            state.SkipWithError("head");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        int64_t chars = 0;
        while (true) {
            const std::string line = file.ReadLine();
            // Tested after the read, not by an empty line, so a blank line would not end the loop
            // early.
            if (file.IsEndOfFile()) {
                break;
            }
            chars += static_cast<int64_t>(line.size());
        }
        benchmark::DoNotOptimize(chars);
        // Expects 100004: lines other than records count too, so changing what WriteDataFile puts
        // before the records changes the 4.
        if (file.GetLineCount() != kRecordLines + 4) {
            state.SkipWithError("line count");
            break;
        }
        file.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRecordLines);
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadRecordLines)->Unit(benchmark::kMillisecond);

// The recording's real cycle: each record opens, appends and closes (and
// so flushes) the data file.
void BM_AppendOneRecordPerOpen(benchmark::State& state) {
    const std::string path = BenchFile("append.dat");
    // Zero records: only the opening lines are written, outside the timing. The file then grows by
    // one record per iteration.
    WriteDataFile(path, 0);
    int i = 0;
    for (auto _ : state) {
        CRecordFile file;
        file.OpenForAppend(path);
        file.WriteLine(RecordLine(i++), 0);
        file.Close();
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendOneRecordPerOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
