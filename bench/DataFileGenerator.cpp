#include "bench/DataFileGenerator.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/core/File.h"
#include "platform/core/Text.h"

int64_t GenerateDataFile(const std::string& path, const DataFileShape& shape) {
    platform::File file;
    if (!file.Open(path, platform::File::modeCreate | platform::File::modeWrite)) {
        throw std::runtime_error("cannot create " + path);
    }
    // Written in large blocks: the comparison script makes files of 1 GB.
    std::string out;
    auto flush = [&](size_t above) {
        if (out.size() >= above) {
            file.Write(out);
            out.clear();
        }
    };
    out += ";[FILEHEAD]=1\t2\t1\t0\r\n";
    const int withData = shape.sessions - static_cast<int>(shape.emptySessions.size());
    const int64_t perSession = withData > 0 ? shape.bytes / withData + 1 : 0;
    int64_t records = 0;
    for (int session = 1; session <= shape.sessions; ++session) {
        out += session == 1 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=";
        out += platform::Format("3\t14\t2024\t9\t%d\r\n", session % 60);
        out +=
            ";[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
            ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
            ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
            ";Recording=2\t1.00\t0.00\t0\t0.00\r\n"
            ";[TRTBLOCK]=3\tPlots\tNorth\r\n;[TRTBLOCKINFO]=3\t1\tPlot 1\td\r\n"
            ";[TRTBLOCKINFO]=3\t2\tPlot 2\td\r\n;[CURRENTDATA]\r\n"
            ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS"
            "\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n";
        if (shape.emptySessions.count(session) != 0) {
            continue;
        }
        int64_t inSession = 0;
        for (int i = 0; inSession < perSession; ++i) {
            std::string line;
            if (i % 100 == 0) {
                line =
                    platform::Format(";Treatment=3\t%d\t0\r\n;Comment=note %d\r\n", 1 + i % 2, i);
            }
            // Values that change from record to record, as measured ones do.
            line += platform::Format(
                "3\t14\t%d\t%d\t%d\t4\t%.2f\t%.2f\t%d\t%.2f\t%.2f\t25.10\t5.00\t300.00\t2.10"
                "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
                (i / 3600) % 24, (i / 60) % 60, i % 60, 360.0 + i % 40, -12.4 - i % 7 * 0.1,
                1000 + i % 400, 18.3 + i % 5 * 0.1, 4.2 + i % 9 * 0.01);
            out += line;
            flush(size_t{1} << 20);
            inSession += static_cast<int64_t>(line.size());
            ++records;
        }
    }
    flush(1);
    file.Close();
    return records;
}

std::string BenchDataPath(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvane_bench_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}
