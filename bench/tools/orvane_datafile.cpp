// Generates data files and times the data-file code on them, for the
// comparison script next to it:
//   orvane_datafile gen FILE BYTES [--varied]
//                                      a data file of about BYTES bytes (--varied:
//                                      as another recorder writes them)
//   orvane_datafile load FILE          load it as the analysis dialogs do
//   orvane_datafile recalc FILE OUT    load, recalculate every record, write

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/model/CRecalBatch.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "bench/DataFileGenerator.h"
#include "bench/NoPersonHost.h"
#include "platform/core/File.h"
#include "platform/core/OrderedWork.h"

namespace {

constexpr int kDataFileType = 8000;
// Records handed to a worker at a time.
constexpr size_t kBatchLines = 2048;

// Message boxes go to the terminal: a benchmark that fails says why.
class QuietHost : public NoPersonHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return NoPersonHost::MessageBox(text, caption, type);
    }
};

bool OpenAndLoad(CRecordFileReader& reader, const std::string& path) {
    if (reader.Open(path, kDataFileType) != 1 || reader.Load(nullptr, 0) != 1) {
        std::fprintf(stderr, "cannot load %s (status %d)\n", path.c_str(), reader.GetStatusCode());
        return false;
    }
    return true;
}

int Load(const std::string& path) {
    QuietHost host;
    CRecordFileReader reader(host);
    if (!OpenAndLoad(reader, path)) {
        return 1;
    }
    std::printf("%d records in %d sessions\n", reader.GetTotalRecordCount(),
                reader.GetSessionCount());
    return 0;
}

// Every record recalculated with a changed leaf area; every other line is
// written as it was read. The records are worked out on ORVANE_WORKERS
// threads (0: on this one).
int Recalculate(const std::string& path, const std::string& outPath) {
    QuietHost host;
    CRecordFileReader reader(host);
    if (!OpenAndLoad(reader, path)) {
        return 1;
    }
    CRecordFile out;
    if (out.Open(outPath, platform::File::modeCreate | platform::File::modeReadWrite) != 1) {
        std::fprintf(stderr, "cannot create %s\n", outPath.c_str());
        return 1;
    }
    out.SetBufferedWrites(1);
    CRecalLine recal;
    recal.SetValues(0, CRecalLine::kLar, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    platform::OrderedWork work(platform::OrderedWork::DefaultWorkers());
    int records = 0;
    const int walked =
        RecalculateAllRecords(reader, out, recal, kDataFileType, work, kBatchLines, records);
    if (out.Close() != 1 || walked != 1) {
        std::fprintf(stderr, "recalculation failed (status %d)\n", reader.GetStatusCode());
        return 1;
    }
    std::printf(
        "%d records recalculated (%zu batches handed to %u workers, %zu run here while "
        "the workers cost more than they brought)\n",
        records, work.JobsHandedOut(), work.Workers(), work.JobsGivenBack());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "gen" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--varied"))) {
        DataFileShape shape{std::atoll(argv[3]), 10, {}};
        shape.varied = argc == 5;
        GenerateDataFile(argv[2], shape);
        return 0;
    }
    if (command == "load" && argc == 3) {
        return Load(argv[2]);
    }
    if (command == "recalc" && argc == 4) {
        return Recalculate(argv[2], argv[3]);
    }
    std::fprintf(
        stderr, "usage: orvane_datafile gen FILE BYTES [--varied] | load FILE | recalc FILE OUT\n");
    return 2;
}
