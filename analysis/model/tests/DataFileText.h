#pragma once

// Pieces of a data file spelt out from the format, for the tests of the
// readers and of the walks over a loaded file.

#include <string>

namespace datafiletext {

// A session's head: its time line (key and minute), a header with a
// treatment block of two treatments, and the column line of its records.
// recording: the recording type.
inline std::string SessionHead(const char* key, int minute, const char* recording = "0") {
    std::string s = std::string(key) + "3\t14\t2024\t9\t" + std::to_string(minute) + "\r\n";
    s += ";[HEADER]\r\n";
    s += ";General=0\t21\t1234\t1.80\t2\tAnna\tanna@example.org\r\n";
    s += ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n";
    s += ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n";
    s += std::string(";Recording=") + recording + "\t1.00\t0.00\t0\t0.00\r\n";
    s += ";[TRTBLOCK]=3\tPlots\tNorth field\r\n";
    s += ";[TRTBLOCKINFO]=3\t1\tPlot 1\tfirst\r\n";
    s += ";[TRTBLOCKINFO]=3\t2\tPlot 2\tsecond\r\n";
    s += ";[CURRENTDATA]\r\n";
    s += ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL"
         "\tPN\tCI\tATMP\tSC\r\n";
    return s;
}

}  // namespace datafiletext
