// The quick check of a 100 MB data file before data are appended to it:
// counting its sessions, and removing its empty ones, against `wc -l` reading
// the same file (goals: the count within 5 times, the clean-up within 10
// times the time of `wc -l`).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/dialogs/CSessionCountDlg.h"
#include "bench/DataFileGenerator.h"
#include "bench/NoPersonHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int64_t kFileBytes = 100LL << 20;

// Nine sessions with data: the check counts them and asks nothing.
std::string CountFile() {
    const std::string path = BenchDataPath("count.dat");
    GenerateDataFile(path, DataFileShape{kFileBytes, 9, {}});
    return path;
}

int RunCheck(const std::string& path) {
    platform::SteadyClock clock;
    platform::EventLoop loop(clock);
    NoPersonHost host;
    platform::Ui ui(loop, host);
    CSessionCountDlg dlg(ui);
    dlg.Run({}, 8000, path, CSessionCountDlg::kAskerRecording, CSessionCountDlg::kMayOverwrite);
    return dlg.GetResultCode();
}

void BM_WcL(benchmark::State& state) {
    const std::string path = CountFile();
    const std::string command = "wc -l '" + path + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("wc failed");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond);

void BM_QuickCheckCount(benchmark::State& state) {
    const std::string path = CountFile();
    for (auto _ : state) {
        if (RunCheck(path) != CSessionCountDlg::kResultUsable) {
            state.SkipWithError("the check did not find the file in order");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_QuickCheckCount)->Unit(benchmark::kMillisecond);

void BM_QuickCheckCleanUp(benchmark::State& state) {
    // Twelve sessions, three of them empty: the check removes those.
    const std::string source = BenchDataPath("cleanup-source.dat");
    GenerateDataFile(source, DataFileShape{kFileBytes, 12, {2, 6, 11}});
    const std::string path = BenchDataPath("cleanup.dat");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (RunCheck(path) != CSessionCountDlg::kResultUsable) {
            state.SkipWithError("the check did not clean the file up");
            break;
        }
    }
    std::filesystem::remove(path);
    std::filesystem::remove(source);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_QuickCheckCleanUp)->Unit(benchmark::kMillisecond);

}  // namespace
