// orvane_sessionfile FILE RECORDS: a data file of one session of RECORDS
// records, one a second, with the analyser's noise on slow changes, for the
// session graph's browser bench (bench/graph).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/File.h"
#include "platform/core/Text.h"

// Writes the opening lines, then one tab-separated line per record, gathered in a string that goes
// to the file in pieces of about a megabyte, so memory does not grow with RECORDS. Values are
// sines of the record's time, some with noise added. Bad arguments return 2, a file that cannot be
// created 1.
int main(int argc, char** argv) {
    // atoll gives 0 for text that is not a number, so this refuses it along with zero and negative
    // counts.
    if (argc != 3 || std::atoll(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: orvane_sessionfile FILE RECORDS\n");
        return 2;
    }
    const long long records = std::atoll(argv[2]);
    platform::File file;
    if (!file.Open(argv[1], platform::File::modeCreate | platform::File::modeWrite)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::string out =
        ";[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t1\r\n"
        ";[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
        ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
        ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
        ";Recording=2\t1.00\t0.00\t0\t0.00\r\n;[CURRENTDATA]\r\n"
        ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS"
        "\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n";
    // A small generator of its own: the same file on every run.
    unsigned seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat soonest, so they are shifted out. The remainder
        // 0 to 2000 becomes -1.0 to 1.0; 1500 gives 0.5.
        return static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (long long i = 0; i < records; ++i) {
        // With 600 seconds to the unit, sin(t) takes about 3770 records, a little over an hour, to
        // come round.
        const double t = static_cast<double>(i) / 600.0;
        // Time of day wraps while the date stays: record 90061 gives 3661, written as 1, 1, 1.
        const long long s = i % 86400;
        out += platform::Format(
            "3\t14\t%lld\t%lld\t%lld\t4\t%.2f\t%.2f\t%.0f\t%.2f\t%.2f\t%.2f\t5.00\t300.00\t%.2f"
            "\t%.1f\t1\t%.2f\t%.2f\t%.1f\t1013\t0\r\n",
            s / 3600, (s / 60) % 60, s % 60, 400 + 20 * std::sin(t) + 3 * noise(),
            -8 - 4 * std::sin(t / 3) + noise() / 2, 1200 + 800 * std::sin(t / 2),
            17 + std::sin(t / 5) + noise() / 5, 3 + noise() / 4, 25 + 2 * std::sin(t / 7) + noise(),
            2.5 + std::sin(t / 3), 180 + 30 * std::sin(t / 3) + noise(), 26 + 2 * std::sin(t / 7),
            9 + 4 * std::sin(t / 3) + noise(), 250 + 25 * std::sin(t / 4) + noise());
        if (out.size() >= (size_t{1} << 20)) {
            file.Write(out);
            out.clear();
        }
    }
    // Whatever is left below the megabyte, which for a short session is the whole file.
    file.Write(out);
    file.Close();
    return 0;
}
