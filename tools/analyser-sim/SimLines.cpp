/*
 * Builds the fixed-width text of the analyser's lines. MeasurementBody writes each value at its
 * own column of a 77-character body, and FrameLine wraps any body into an 80-byte line. Readers
 * find values by position alone, so widths and offsets must change together.
 */
#include "tools/analyser-sim/SimLines.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Writes |value| × 10^decimals as integer digits, zero-padded: the integer
// part into intWidth characters, then the decimals.
void PutFixed(std::string& out, size_t pos, double value, int intWidth, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    // Rounded once, as a whole number of the last decimal: 380.5 with widths 4 and 1 becomes 3805
    // and is written as "03805".
    const long long scaled = std::llround(std::fabs(value) * scale);
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", intWidth + decimals, scaled);
    std::string digits = text;
    // Too large for its columns: keep the lowest digits, as a counter would.
    digits = digits.substr(digits.size() - static_cast<size_t>(intWidth + decimals));
    out.replace(pos, digits.size(), digits);
}

void PutSigned(std::string& out, size_t pos, double value, int intWidth, int decimals) {
    // The sign takes a column of its own and PutFixed drops it from the value: -12.3 becomes
    // "10123".
    out[pos] = value < 0 ? '1' : '0';
    PutFixed(out, pos + 1, value, intWidth, decimals);
}

}  // namespace

std::string FrameLine(char letter, std::string_view body) {
    std::string line;
    line.reserve(kLineLength);
    line += ' ';
    line += letter;
    line.append(body.substr(0, kBodyLength));
    // Padded to 79 first, so that the carriage return is always byte 80.
    line.resize(kLineLength - 1, ' ');
    line += '\r';
    return line;
}

std::string MeasurementBody(const Measurement& m) {
    std::string body(kBodyLength, '0');
    PutFixed(body, 0, m.day, 2, 0);
    PutFixed(body, 2, m.month, 2, 0);
    PutFixed(body, 4, m.hour, 2, 0);
    PutFixed(body, 6, m.minute, 2, 0);
    PutFixed(body, 8, m.second, 2, 0);
    PutFixed(body, 10, m.probeType, 2, 0);
    PutFixed(body, 12, m.co2r, 4, 1);
    PutSigned(body, 17, m.co2d, 3, 1);
    PutFixed(body, 22, m.par, 4, 0);
    PutFixed(body, 26, m.mbr, 2, 1);
    PutSigned(body, 29, m.mbd, 2, 2);
    PutFixed(body, 34, m.tc, 2, 1);
    PutFixed(body, 37, m.lar, 2, 1);
    PutFixed(body, 40, m.flow, 4, 0);
    PutFixed(body, 44, m.evap, 2, 2);
    PutFixed(body, 48, m.gs, 4, 0);
    PutFixed(body, 52, m.ltc, 1, 0);
    PutFixed(body, 53, m.tl, 2, 1);
    PutSigned(body, 56, m.pn, 2, 1);
    PutFixed(body, 60, m.ci, 4, 0);
    PutFixed(body, 64, m.atmp, 4, 0);
    PutFixed(body, 68, m.status, 2, 0);
    PutFixed(body, 70, m.battery, 1, 0);
    PutFixed(body, 71, m.left, 3, 0);
    PutFixed(body, 74, m.right, 3, 0);
    return body;
}

}  // namespace sim
