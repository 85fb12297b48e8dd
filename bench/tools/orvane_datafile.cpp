// Generates data files and times the data-file code on them, for the
// comparison script next to it:
//   orvane_datafile gen FILE BYTES     a data file of about BYTES bytes
//   orvane_datafile load FILE          load it as the analysis dialogs do
//   orvane_datafile recalc FILE OUT    load, recalculate every record, write

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "platform/ui/Host.h"

namespace {

constexpr int kDataFileType = 8000;
constexpr int kDataLine = 1000;

class QuietHost : public platform::Host {
public:
    int MessageBox(const std::string& text, const std::string&, unsigned) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return platform::IDOK;
    }
    std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    void Help(const std::string&, uint32_t, uint32_t) override {}
};

// Sessions of equal share (at most ten), each with its header, a treatment
// block, and a treatment and a comment every hundred records.
int Generate(const std::string& path, long long bytes) {
    platform::File out;
    if (!out.Open(path, platform::File::modeCreate | platform::File::modeWrite)) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return 1;
    }
    std::string block;
    auto flush = [&](bool always) {
        if (always || block.size() >= (1u << 20)) {
            out.Write(block);
            block.clear();
        }
    };
    block += ";[FILEHEAD]=1\t2\t1\t0\r\n";
    long long written = 0;
    const long long perSession = bytes / 10 + 1;
    for (int session = 0; written < bytes && session < 10; ++session) {
        block += session == 0 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=";
        block += platform::Format("3\t14\t2024\t9\t%d\r\n", session);
        block +=
            ";[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
            ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
            ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
            ";Recording=2\t1.00\t0.00\t0\t0.00\r\n"
            ";[TRTBLOCK]=3\tPlots\tNorth\r\n;[TRTBLOCKINFO]=3\t1\tPlot 1\td\r\n"
            ";[TRTBLOCKINFO]=3\t2\tPlot 2\td\r\n;[CURRENTDATA]\r\n"
            ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
            "\tTL\tPN\tCI\tATMP\tSC\r\n";
        long long inSession = 0;
        for (int i = 0; inSession < perSession; ++i) {
            std::string line;
            if (i % 100 == 0) {
                line =
                    platform::Format(";Treatment=3\t%d\t0\r\n;Comment=note %d\r\n", 1 + i % 2, i);
            }
            line += platform::Format(
                "3\t14\t%d\t%d\t%d\t4\t%.2f\t%.2f\t%d\t%.2f\t%.2f\t25.10\t5.00\t300.00\t2.10"
                "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
                (i / 3600) % 24, (i / 60) % 60, i % 60, 360.0 + i % 40, -12.4 - i % 7 * 0.1,
                1000 + i % 400, 18.3 + i % 5 * 0.1, 4.2 + i % 9 * 0.01);
            block += line;
            inSession += static_cast<long long>(line.size());
            flush(false);
        }
        written += inSession;
    }
    flush(true);
    out.Close();
    return 0;
}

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
// written as it was read.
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
    reader.SetMode(ReaderMode::kRecalculationWalk, 0);
    reader.Rewind();
    std::string fullLine;
    std::string body;
    FluorSystemTime when{};
    int type = 0;
    int records = 0;
    bool ok = true;
    while (ok && (type = reader.ProcessNextLine(ReaderMode::kRecalculationWalk, &fullLine, &body,
                                                nullptr, &when)) > 0) {
        if (type == kDataLine && recal.Parse(body, type, nullptr) == 1 &&
            recal.Recalculate() == 1) {
            reader.AddRecalculatedPoint(&recal, kDataFileType, 1, when);
            ok = out.WriteLine(recal.GetResultText(), 1) == CRecordFile::kOk;
            ++records;
        } else {
            ok = out.WriteLine(fullLine, 1) == CRecordFile::kOk;
        }
    }
    reader.EndMode(ReaderMode::kRecalculationWalk);
    if (out.Close() != 1 || !ok || type == CRecordFileReader::kLineFailed) {
        std::fprintf(stderr, "recalculation failed (status %d)\n", reader.GetStatusCode());
        return 1;
    }
    std::printf("%d records recalculated\n", records);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "gen" && argc == 4) {
        return Generate(argv[2], std::atoll(argv[3]));
    }
    if (command == "load" && argc == 3) {
        return Load(argv[2]);
    }
    if (command == "recalc" && argc == 4) {
        return Recalculate(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: orvane_datafile gen FILE BYTES | load FILE | recalc FILE OUT\n");
    return 2;
}
