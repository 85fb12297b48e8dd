#pragma once

#include <string>
#include <string_view>

// What the analyser puts on the wire: 80-byte lines of a space, the letter,
// the body padded with spaces to 77 characters, and a carriage return.
namespace sim {

constexpr size_t kLineLength = 80;
constexpr size_t kBodyLength = 77;
constexpr size_t kDumpRecordLength = 64;

// A longer body is cut so that the line keeps its length.
std::string FrameLine(char letter, std::string_view body);

// The values of one fixed-column measurement record.
struct Measurement {
    int day = 15, month = 6, hour = 10, minute = 30, second = 0;
    int probeType = 1;
    double co2r = 380.5, co2d = -12.3;
    int par = 1200;
    double mbr = 12.5, mbd = 1.25, tc = 24.5, lar = 2.5;
    int flow = 300;
    double evap = 1.5;
    int gs = 250, ltc = 1;
    double tl = 25.1, pn = 5.3;
    int ci = 280, atmp = 1013, status = 0, battery = 1, left = 125, right = 126;
};

// The 77-character body of an M or X record; its first 64 characters are a
// dump (P) record.
std::string MeasurementBody(const Measurement& m);

}  // namespace sim
