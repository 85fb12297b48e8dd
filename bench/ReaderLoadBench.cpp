// Loading whole data files into sessions, and walking them again: the cost
// must grow with the file's length, not faster.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "analysis/model/CRecordFileReader.h"
#include "bench/NoPersonHost.h"
#include "platform/core/Text.h"

namespace {

// A data file of about `bytes` bytes: sessions of 5,000 records each (at
// most ten), with a treatment and a comment now and then.
std::string MakeFile(int64_t bytes) {
    const std::string path = "/tmp/orvane-reader-bench-" + std::to_string(getpid()) + "-" +
                             std::to_string(bytes) + ".dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ";[FILEHEAD]=1\t2\t1\t0\r\n";
    int64_t written = 0;
    int session = 0;
    const int64_t perSession = bytes / 10 + 1;
    while (written < bytes && session < 10) {
        out << (session == 0 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=") << "3\t14\t2024\t9\t"
            << session << "\r\n;[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
            << ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
            << ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
            << ";Recording=2\t1.00\t0.00\t0\t0.00\r\n"
            << ";[TRTBLOCK]=3\tPlots\tNorth\r\n;[TRTBLOCKINFO]=3\t1\tPlot 1\td\r\n"
            << ";[TRTBLOCKINFO]=3\t2\tPlot 2\td\r\n;[CURRENTDATA]\r\n"
            << ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLT"
               "C"
               "\tTL\tPN\tCI\tATMP\tSC\r\n";
        int64_t inSession = 0;
        for (int i = 0; inSession < perSession; ++i) {
            std::string line;
            if (i % 100 == 0) {
                line =
                    platform::Format(";Treatment=3\t%d\t0\r\n;Comment=note %d\r\n", 1 + i % 2, i);
            }
            line += platform::Format(
                "3\t14\t%d\t%d\t%d\t4\t%.2f\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
                "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
                (i / 3600) % 24, (i / 60) % 60, i % 60, 360.0 + i % 40);
            out << line;
            inSession += static_cast<int64_t>(line.size());
        }
        written += inSession;
        ++session;
    }
    return path;
}

CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 36, 1ull << 35};
}

void BM_LoadDataFile(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    NoPersonHost host;
    int records = 0;
    for (auto _ : state) {
        CRecordFileReader reader(host);
        reader.SetMemoryProbe(&Plenty);
        if (reader.Open(path, 8000) != 1 || reader.Load(nullptr, 0) != 1) {
            state.SkipWithError("load failed");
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
    reader.SetMemoryProbe(&Plenty);
    if (reader.Open(path, 8000) != 1 || reader.Load(nullptr, 0) != 1) {
        state.SkipWithError("load failed");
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

}  // namespace
