#pragma once

// Data files for the quick check, spelt out from the format: a head line,
// then sessions of a session line, header lines and records. A session's
// records are numbered so that every line of a file is its own.

#include <string>
#include <vector>

#include "platform/core/Text.h"

namespace datafiles {

inline std::string Head(int major = 1, int minor = 2) {
    return platform::Format(";[FILEHEAD]=%d\t%d\t1\t0\r\n", major, minor);
}

// Session n (from 1) with its own key; its session time is 03/14/2024 09:n.
inline std::string Session(const std::string& key, int n, int records, bool closedSystem = false) {
    std::string s = platform::Format("%s3\t14\t2024\t9\t%d\r\n", key.c_str(), n);
    s += ";[HEADER]\r\n";
    s += ";General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n";
    s += platform::Format(";Comment=session %d\r\n", n);
    if (closedSystem) {
        s += ";[CLOSEDSYSTEMMEASUREMENT]\r\n";
        s += ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tDCO2\tPAR\tMBR\tDMB\tTC\tSR\tEVAP\tETIME\tATMP\t"
             "SC\r\n";
    } else {
        s += ";[CURRENTDATA]\r\n";
        s += ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\t"
             "LTC\tTL\tPN\tCI\tATMP\tSC\r\n";
    }
    for (int r = 1; r <= records; ++r) {
        s += platform::Format(
            "3\t14\t9\t%d\t%d\t4\t%d.50\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
            "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
            n, r, 350 + r);
    }
    return s;
}

// The sessions as a recording writes them: the first with ";[SESSIONTIME]=",
// the others with ";[NEWSESSION]="; records[i] records in session i + 1.
inline std::string File(const std::vector<int>& records, bool closedSystem = false) {
    std::string s = Head();
    for (size_t i = 0; i < records.size(); ++i) {
        s += Session(i == 0 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=", static_cast<int>(i) + 1,
                     records[i], closedSystem);
    }
    return s;
}

// What a clean-up or split writes for sessions first..last (from 1) of such
// a file, leaving out the empty ones: the head, and the first session kept
// under ";[SESSIONTIME]=".
inline std::string Rewritten(const std::vector<int>& records, int first, int last,
                             bool closedSystem = false) {
    std::string s = Head();
    bool firstKept = true;
    for (int n = first; n <= last; ++n) {
        const int count = records[static_cast<size_t>(n - 1)];
        if (count == 0) {
            continue;
        }
        s += Session(firstKept || n == 1 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=", n, count,
                     closedSystem);
        firstKept = false;
    }
    return s;
}

// n sessions of two records each.
inline std::vector<int> Full(int n) {
    return std::vector<int>(static_cast<size_t>(n), 2);
}

}  // namespace datafiles
