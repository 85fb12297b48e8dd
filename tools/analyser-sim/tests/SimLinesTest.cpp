/*
 * Checks the text of simulated lines: the fixed-length frame FrameLine builds, and the fixed
 * columns in which MeasurementBody writes its numbers.
 */
#include "tools/analyser-sim/SimLines.h"

#include <gtest/gtest.h>

namespace {

TEST(SimLinesTest, FrameLineIsEightyBytesWithPaddedBody) {
    const std::string line = sim::FrameLine('E', ",60");
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 5), " E,60");
    EXPECT_EQ(line.substr(5, 74), std::string(74, ' '));
    EXPECT_EQ(line.back(), '\r');
    EXPECT_EQ(sim::FrameLine('M', std::string(90, '1')).size(), 80u);
}

TEST(SimLinesTest, MeasurementBodyPutsEachValueInItsColumns) {
    sim::Measurement m;
    m.day = 5;
    m.month = 11;
    m.co2r = 380.5;
    m.co2d = -12.3;
    m.mbd = 1.25;
    m.pn = -5.3;
    m.status = 7;
    const std::string body = sim::MeasurementBody(m);
    // With the space, the letter and the carriage return, 77 bytes fill an 80-byte frame exactly.
    ASSERT_EQ(body.size(), 77u);
    struct Case {
        size_t pos, len;
        const char* text;
    };
    // Numbers stand zero-padded without a decimal point, a leading 1 marking a negative: -12.3
    // gives 10123 in tenths, 1.25 gives 00125 in hundredths.
    const Case cases[] = {
        {0, 4, "0511"},  {12, 5, "03805"}, {17, 5, "10123"}, {29, 5, "00125"},
        {56, 4, "1053"}, {68, 2, "07"},    {70, 1, "1"},     {71, 6, "125126"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(body.substr(c.pos, c.len), c.text);
    }
}

}  // namespace
