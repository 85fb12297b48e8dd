/*
 * Builds a data file in one string buffer that is written out and emptied, as records are added,
 * once it holds 1 MiB, so a large file never has to fit in memory. GenerateDataFile writes the
 * head line and each session's header lines. The records come from its own loop or from
 * VariedRecords, which appends to the same buffer and empties it through the flush callback. Both
 * loops measure only the record, treatment and comment lines, so the file ends somewhat larger
 * than the bytes asked for.
 */
#include "bench/DataFileGenerator.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/core/File.h"
#include "platform/core/Text.h"

namespace {

// The records of one session of a varied file, about bytes of them.
template <typename Flush>
int64_t VariedRecords(std::string& out, int64_t bytes, int session, Flush& flush) {
    static constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A record every 7 seconds from 9:00 on the session's day, running over
    // midnight and the month's end.
    int month = 3;
    int day = 14;
    int64_t clock = 9 * 3600;
    int64_t inSession = 0;
    int64_t records = 0;
    // A small generator of its own: the same file on every machine.
    uint32_t state = 2463534242u + static_cast<uint32_t>(session);
    // A nonzero state always leads to another nonzero one; zero would repeat for ever.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int i = 0; inSession < bytes; ++i) {
        std::string line;
        // One draw serves the whole record, each field taking its own remainder of it; a second
        // draw would change every later record.
        const uint32_t r = next();
        if (r % 37 == 0) {
            line += platform::Format(";Treatment=3\t%u\t0\r\n", 1 + r / 37 % 2);
        }
        if (r % 53 == 1) {
            line += platform::Format(";Comment=leaf %d of plant %u\r\n", i, r / 53 % 40);
        }
        // Mostly leaf cuvettes; now and then a soil chamber or a canopy.
        static constexpr int kProbes[] = {4, 5, 4, 5, 4, 5, 4, 5, 2, 3};
        const int probe = kProbes[r / 7 % 10];
        const int64_t seconds = clock % 86400;
        // The remainder is taken before the scaling, so the first %.2f runs from 340.00 to 429.99.
        // The leaf area uses the bits from 8 up, which keeps it out of step with the other fields.
        line += platform::Format(
            "%d\t%d\t%d\t%d\t%d\t%d\t%.2f\t%.2f\t%u\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f"
            "\t%.2f\t%u\t%.2f\t%.2f\t%.2f\t%u\t%u\r\n",
            month, day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60), probe, 340.0 + r % 9000 * 0.01,
            -25.0 + r % 3000 * 0.01, r % 2001, 12.0 + r % 800 * 0.01, 1.0 + r % 500 * 0.01,
            18.0 + r % 1500 * 0.01, 1.0 + (r >> 8) % 1200 * 0.01, 200.0 + r % 200,
            r % 700 * 0.01, r % 50000 * 0.01, r % 3, 18.0 + r % 1600 * 0.01,
            -5.0 + r % 3500 * 0.01, 150.0 + r % 20000 * 0.01, 980 + r % 50, r % 4);
        out += line;
        flush(size_t{1} << 20);
        // Measured on line, as the flush may just have emptied out.
        inSession += static_cast<int64_t>(line.size());
        ++records;
        clock += 7;
        // The step equals the width of this window, so each midnight is met exactly once: 7715
        // steps from 9:00 give 86405, 5 seconds into the new day. Day 31 of March then becomes 1
        // and the month 4.
        if (clock % 86400 < 7) {
            day = day % kDaysIn[month - 1] + 1;
            if (day == 1) {
                month = month % 12 + 1;
            }
        }
    }
    return records;
}

}  // namespace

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
    // Rounded up, so the sessions together reach the size: 1048576 bytes over 10 sessions give
    // 104858 each. With no session left for data the division is skipped.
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
        // An empty session keeps its header lines and lacks only records.
        if (shape.emptySessions.count(session) != 0) {
            continue;
        }
        if (shape.varied) {
            records += VariedRecords(out, perSession, session, flush);
            continue;
        }
        int64_t inSession = 0;
        // The index is also the time in seconds from midnight: 3725 is written as 1, 2, 5. After
        // 86400 records the hour returns to 0 on the same date.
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
    // A threshold of 1 writes whatever is left, and nothing if the buffer is empty.
    flush(1);
    file.Close();
    return records;
}

std::string BenchDataPath(const std::string& name) {
    // The process id keeps runs at the same time apart; within one run, the same name gives the
    // same path.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvane_bench_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}
