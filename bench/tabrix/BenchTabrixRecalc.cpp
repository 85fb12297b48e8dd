// `bench_tabrix recalc IN OUT [--lar V] [--par V] [--rb V] [--trans V]
// [--rsfract V] [--flow V] [--info 0|1] [--export FILE]`: the recalculation
// run over a data file, accepting every pause with the values given; what
// the dialog would show goes nowhere. --info then shows each session in turn
// as the Information dialog at the run's end does for a person who picks
// every one: its graph points read again (0), and with them the recalculated
// points the walk gave up, read back from the .mod (1). --export then
// exports the .mod as "Export when done" would, with the default choices. Unless set, the leaf area
// is 2.5 and RB, TRANS and RSFract are 0.3, 0.17 and 0.5, the values of the pandas peer. It prints
// the load and the run apart ("load L s, recalc R s"), with the processor time of the thread that
// walks the file: the part no worker can take, and on a busy machine a fairer measure than the wall
// time.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>

#include "analysis/dialogs/CRecalRun.h"
#include "analysis/model/CRecordFileReader.h"
#include "bench/NoPersonHost.h"
#include "bench/tabrix/BenchTabrix.h"
#include "resources/TabrixStrings.h"

namespace benchtabrix {

namespace {

class QuietHost : public NoPersonHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        ++shown;
        return NoPersonHost::MessageBox(text, caption, type);
    }
    int shown = 0;
};

// The values typed into the edits, the same at every pause.
class AcceptingView : public CRecalRunView {
public:
    const std::string& GetEditText(int code) override { return edits[code]; }
    void RunFinished(const std::string& path) override {
        finished = path;
        // As the dialog hands it to "Export when done".
        built = run != nullptr ? run->TakeWrittenModel() : nullptr;
    }
    // As the Information dialog at the run's end, picking every session.
    void ShowInformation() override {
        if (info < 0 || reader == nullptr || run == nullptr) {
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        infoSessions = reader->GetSessionCount();
        for (int i = 0; i < reader->GetSessionCount(); ++i) {
            CDataSession shown = reader->GetSession(i, 0, 0);
            if (info == 1 && shown.GetRecalculatedPointCount() == 0) {
                reader->ReadRecalculatedPoints(run->GetWrittenPath(), shown);
            }
            // The walk recalculated records of it that the window would not show.
            if (info == 1 && shown.GetRecalculatedPointCounter() > 0 &&
                shown.GetRecalculatedPointCount() == 0) {
                ++infoWithout;
            }
            infoPoints += shown.GetMeasuredPointCount() + shown.GetRecalculatedPointCount();
        }
        infoSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::map<int, std::string> edits;
    std::string finished;
    CRecalRun* run = nullptr;
    CRecordFileReader* reader = nullptr;
    int info = -1;
    double infoSeconds = 0;
    long infoPoints = 0;
    int infoWithout = 0;
    int infoSessions = 0;
    std::shared_ptr<CRecordFileReader> built;
};

}  // namespace

int RunRecalc(std::span<char*> args) {
    const int argc = static_cast<int>(args.size());
    char** argv = args.data();
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(
            stderr,
            "usage: bench_tabrix recalc IN OUT [--lar V ...] [--info 0|1] [--export FILE]\n");
        return 2;
    }
    const std::string input = argv[0];
    const std::string output = argv[1];
    AcceptingView view;
    int flags = 0;
    view.edits[CRecalLine::kLar] = "2.5";
    view.edits[CRecalLine::kRb] = "0.3";
    view.edits[CRecalLine::kTrans] = "0.17";
    view.edits[CRecalLine::kRsFract] = "0.5";
    flags |= CRecalLine::kLar | CRecalLine::kRb | CRecalLine::kTrans | CRecalLine::kRsFract;
    static const std::map<std::string, int> kOptions = {
        {"--lar", CRecalLine::kLar},         {"--par", CRecalLine::kPar},
        {"--rb", CRecalLine::kRb},           {"--trans", CRecalLine::kTrans},
        {"--rsfract", CRecalLine::kRsFract}, {"--flow", CRecalLine::kFlow}};
    std::string exportPath;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--export") == 0) {
            exportPath = argv[i + 1];
            continue;
        }
        if (std::strcmp(argv[i], "--info") == 0) {
            view.info = std::atoi(argv[i + 1]) == 1 ? 1 : 0;
            continue;
        }
        const auto it = kOptions.find(argv[i]);
        if (it == kOptions.end()) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
        view.edits[it->second] = argv[i + 1];
        flags |= it->second;
        if (it->second == CRecalLine::kPar) {
            flags |= CRecalLine::kLeafTempByBalance;
        }
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    const Clock::time_point start = Clock::now();
    QuietHost host;
    CRecordFileReader reader(host);
    reader.SetForRecalculation(true);
    if (reader.Open(input, 8000) != 1 || reader.Load(nullptr, 0) != 1) {
        std::fprintf(stderr, "cannot load %s (status %d)\n", input.c_str(), reader.GetStatusCode());
        return 1;
    }
    const double loadSeconds = seconds(start);
    const auto threadSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto part = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return part(usage.ru_utime) + part(usage.ru_stime);
    };
    const double runThreadStart = threadSeconds();
    const Clock::time_point runStart = Clock::now();
    CRecalRun run(host, reader, view, res::TabrixStringTable());
    view.run = &run;
    view.reader = &reader;
    run.SetOverrideFlags(flags);
    run.SetProcessingOptions(0);
    if (run.Start(input, output) != 1) {
        return 1;
    }
    while (run.IsRunning() == 1 && run.IsPaused() == 1) {
        const int shown = host.shown;
        run.OnOk();
        if (run.IsRunning() == 1 && run.IsPaused() == 1 && host.shown != shown) {
            // Refused (a value out of range): the person would change it.
            run.EndRun(1, 1);
            std::fprintf(stderr, "a pause was refused\n");
            return 1;
        }
    }
    if (view.finished.empty()) {
        std::fprintf(stderr, "recalculation stopped (status %d)\n",
                     run.GetRunStatus().GetStatusCode());
        return 1;
    }
    std::printf(
        "load %.3f s, recalc %.3f s (walking thread %.3f processor s; %zu stretches of records "
        "taken whole)\n",
        loadSeconds, seconds(runStart), threadSeconds() - runThreadStart,
        reader.GetMarkedRunsTaken());
    if (view.info >= 0) {
        std::printf("information on every session %.3f s (%ld points", view.infoSeconds,
                    view.infoPoints);
        if (view.info == 1) {
            std::printf("; %d of %d sessions without their recalculated values", view.infoWithout,
                        view.infoSessions);
        }
        std::printf(")\n");
    }
    return exportPath.empty() ? 0 : ExportFile(view.finished, exportPath, nullptr, view.built);
}

}  // namespace benchtabrix
