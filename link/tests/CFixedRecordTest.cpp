#include <gtest/gtest.h>

#include <string>

#include "link/CFixedRecord.h"
#include "link/CNumberedBody.h"

namespace {

// A measurement body built column by column, so each field's place shows.
std::string MeasurementBody(const std::string& pnSign) {
    std::string b;
    b += "14";    // 0 day
    b += "12";    // 2 month
    b += "09";    // 4 hour
    b += "30";    // 6 minute
    b += "15";    // 8 second
    b += "01";    // 10 probe type
    b += "0380";  // 12 CO2R whole
    b += "5";     // 16 CO2R tenth
    b += "1012";  // 17 CO2D sign + whole
    b += "4";     // 21 CO2D tenth
    b += "1500";  // 22 PAR
    b += "12";    // 26 MBR whole
    b += "3";     // 28 MBR tenth
    b += "001";   // 29 MBD sign + whole
    b += "25";    // 32 MBD hundredths
    b += "24";    // 34 TC whole
    b += "6";     // 36 TC tenth
    b += "02";    // 37 LAR whole
    b += "5";     // 39 LAR tenth
    b += "0300";  // 40 FLOW
    b += "01";    // 44 EVAP whole
    b += "75";    // 46 EVAP hundredths
    b += "0250";  // 48 GS
    b += "1";     // 52 LTC
    b += "25";    // 53 TL whole
    b += "1";     // 55 TL tenth
    b += pnSign;  // 56 PN sign
    b += "05";    // 57 PN whole
    b += "3";     // 59 PN tenth
    b += "0290";  // 60 CI
    b += "1013";  // 64 ATMP
    b += "00";    // 68 status code
    b += "1";     // 70 battery in use
    b += "124";   // 71 left battery x 10
    b += "118";   // 74 right battery x 10
    return b;
}

TEST(CFixedRecordTest, CutsColumnsAndTurnsSignDigits) {
    const std::string body = MeasurementBody("1");
    ASSERT_EQ(body.size(), 77u);
    EXPECT_EQ(CFixedRecord::Join('M', body).value(),
              "14,12,09,30,15,01,0380.5,-012.4,1500,12.3,+01.25,24.6,02.5,0300,01.75,0250,1,"
              "25.1,-05.3,0290,1013,00,1,124,118");
    // Any sign digit other than 1 is a plus.
    EXPECT_NE(CFixedRecord::Join('X', MeasurementBody("0")).value().find(",+05.3,"),
              std::string::npos);
    EXPECT_EQ(CFixedRecord::Join('P', body.substr(0, 64)).value(),
              "14,12,09,30,15,01,0380.5,-012.4,1500,12.3,+01.25,24.6,02.5,0300,01.75,0250,1,"
              "25.1,-05.3,0290");
}

TEST(CFixedRecordTest, RefusesWrongLengthsAndLetters) {
    const std::string body = MeasurementBody("0");
    struct Case {
        char letter;
        std::string body;
    };
    const Case cases[] = {
        {'P', body},                // a dump record has only 64 columns
        {'M', body.substr(0, 64)},  // a short measurement
        {'M', body + " "},          // one column too many
        {'Q', body},                // no record behind this letter
        {'X', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " of " + std::to_string(c.body.size()));
        EXPECT_FALSE(CFixedRecord::Join(c.letter, c.body).has_value());
    }
    EXPECT_EQ(CFixedRecord::ValueCount('M'), 25);
    EXPECT_EQ(CFixedRecord::ValueCount('P'), 20);
    EXPECT_EQ(CFixedRecord::ValueCount('B'), 0);
}

TEST(CNumberedBodyTest, SplitsTheNumberFromTheValues) {
    struct Case {
        const char* body;
        int number;  // 0: refused
        const char* values;
    };
    const Case cases[] = {
        {"4,1.5,300", 4, "1.5,300"},
        {"8,", 8, ""},
        {"9,1", 0, ""},
        {"0,1", 0, ""},
        {"41,2", 0, ""},
        {"x,1", 0, ""},
        {"4", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto parts = CNumberedBody::Split(c.body, 1, 8);
        if (c.number == 0) {
            EXPECT_FALSE(parts.has_value());
        } else {
            ASSERT_TRUE(parts.has_value());
            EXPECT_EQ(parts->number, c.number);
            EXPECT_EQ(parts->values, c.values);
        }
    }
}

}  // namespace
