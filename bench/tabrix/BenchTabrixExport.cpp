// bench_tabrix export IN OUT [--options FILE]: loads a data file of any of
// the four types (by its extension) and exports it as the export dialog
// would, with the options file's choices for that type or the defaults.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "analysis/dialogs/CExportRun.h"
#include "analysis/model/CProcessingOptions.h"
#include "analysis/model/CRecordFileReader.h"
#include "bench/NoPersonHost.h"
#include "bench/tabrix/BenchTabrix.h"
#include "lib/records/CRecordFile.h"

namespace benchtabrix {

namespace {

int FileTypeOf(const std::string& path) {
    const auto endsWith = [&path](std::string_view ext) {
        return path.size() >= ext.size() &&
               path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (endsWith(".dmp")) {
        return 9000;
    }
    if (endsWith(".mod")) {
        return 10000;
    }
    if (endsWith(".csc")) {
        return 11000;
    }
    return 8000;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int ExportFile(const std::string& in, const std::string& out, const char* optionsFile,
               const std::shared_ptr<CRecordFileReader>& built) {
    CProcessingOptions options;
    if (optionsFile != nullptr && options.LoadFromFile(optionsFile, 1) != 1) {
        std::fprintf(stderr, "cannot read the options file %s (status %d)\n", optionsFile,
                     options.GetStatus());
        return 1;
    }
    ExportChoices choices;
    choices.fileType = FileTypeOf(in);
    const int group = choices.fileType == 9000    ? CProcessingOptions::kGroupDump
                      : choices.fileType == 11000 ? CProcessingOptions::kGroupClosedSystem
                                                  : CProcessingOptions::kGroupData;
    choices.fieldFlags = options.m_columnSelections[static_cast<size_t>(group)];
    choices.infoFlags = options.m_contentFlags[static_cast<size_t>(group)];
    choices.dateFormat = options.m_dateLayout;
    choices.dataFormat = options.m_dataFormat;

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    const Clock::time_point start = Clock::now();
    NoPersonHost host;
    CRecordFileReader reader(host);
    if (reader.Open(in, choices.fileType) != 1) {
        std::fprintf(stderr, "cannot load %s (status %d)\n", in.c_str(), reader.GetStatusCode());
        return 1;
    }
    const bool taken = built && reader.LoadBuilt(*built) == 1;
    if (!taken && reader.Load(nullptr, 0) != 1) {
        std::fprintf(stderr, "cannot load %s (status %d)\n", in.c_str(), reader.GetStatusCode());
        return 1;
    }
    const double loadSeconds = seconds(start);
    const Clock::time_point exportStart = Clock::now();
    CExportOutputFile output(out);
    if (output.Create() != 1) {
        std::fprintf(stderr, "cannot create %s\n", out.c_str());
        return 1;
    }
    CExportRun run(reader, output.Writer(), choices);
    // The walk's own thread: what more workers cannot take off the run.
    const double walkStart = ThreadSeconds();
    const int done = run.Run();
    const double walkSeconds = ThreadSeconds() - walkStart;
    // Renaming over a file of that name drops the older file: a cost of its
    // own, the larger the sooner after that file was written.
    const Clock::time_point finishStart = Clock::now();
    const int finished = output.Finish();
    const double finishSeconds = seconds(finishStart);
    if (finished != 1 || done != 1) {
        std::fprintf(stderr, "export failed: error %d at line type %d\n", run.GetErrorCode(),
                     run.GetErrorLineType());
        return 1;
    }
    // The load apart from the run, for bench/compare to show each share.
    std::printf(
        "%d of %d records; load %.3f s, export %.3f s (walk thread %.3f s; output closed and "
        "renamed into place in %.3f s)%s; %zu stretches of records taken whole\n",
        run.GetRecordsWritten(), run.GetTotalRecords(), loadSeconds, seconds(exportStart),
        walkSeconds, finishSeconds,
        taken ? "; the load took the model built as it was written" : "",
        reader.GetMarkedRunsTaken());
    return 0;
}

int RunExport(std::span<char*> args) {
    if (args.size() != 2 && !(args.size() == 4 && std::string_view(args[2]) == "--options")) {
        std::fprintf(stderr, "usage: bench_tabrix export IN OUT [--options FILE]\n");
        return 2;
    }
    return ExportFile(args[0], args[1], args.size() == 4 ? args[3] : nullptr);
}

}  // namespace benchtabrix
