#include "tools/analyser-sim/SimCalibration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using sim::CalibrationConfig;
using sim::SimCalibration;

constexpr const char* kBlock5 = "5,0,0,2000,75,100,10,1500,20.00";
constexpr const char* kFactorsAtStart =
    " C,1.0210,0.9870,1.0150,0.9920,1.0000,1.0000,1.0000,1.0000";
constexpr const char* kFactoryInUse = " C,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000";

std::string Trimmed(const std::string& line) {
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.back(), '\r');
    return line.substr(0, line.find_last_not_of(" \r") + 1);
}

std::vector<double> Values(const std::string& trimmedLine) {
    std::vector<double> values;
    for (size_t comma = trimmedLine.find(','); comma != std::string::npos;
         comma = trimmedLine.find(',', comma + 1)) {
        values.push_back(std::atof(trimmedLine.c_str() + comma + 1));
    }
    return values;
}

// The analyser's side of one exchange: a command, then the lines it sends at
// its next ticks.
struct Player {
    SimCalibration analyser;

    explicit Player(CalibrationConfig config = {}) : analyser(config) {}

    // The lines sent at once; taken reports whether the command was one of
    // the calibration's.
    std::vector<std::string> Send(char command, bool* taken = nullptr) {
        std::vector<std::string> now;
        const bool was = analyser.OnCommand(command, kBlock5, now);
        if (taken) {
            *taken = was;
        }
        std::vector<std::string> out;
        for (const std::string& line : now) {
            out.push_back(Trimmed(line));
        }
        return out;
    }
    std::vector<std::string> Ticks(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(Trimmed(analyser.NextLine()));
        }
        return out;
    }
};

// A CO2 calibration kept: factors, counts, gases settling on block 5's CO2
// and H2O, two F lines and the result, then the factors now in use.
TEST(SimCalibration, CalibrationToUseNewReportsTheNewFactors) {
    Player p;
    EXPECT_FALSE(p.analyser.Running());
    EXPECT_TRUE(p.Send('C').empty());
    EXPECT_TRUE(p.analyser.Running());
    const std::vector<std::string> start = {kFactorsAtStart, " Z,1", " Z,2", " Y,1", " Y,2"};
    EXPECT_EQ(p.Ticks(5), start);

    std::vector<double> last;
    for (const std::string& line : p.Ticks(12)) {
        ASSERT_EQ(line.substr(0, 3), " C,");
        last = Values(line);
        ASSERT_EQ(last.size(), 9u) << line;
        EXPECT_EQ(last[0], 1500.0);  // the set CO2 and H2O: block 5's gases
        EXPECT_EQ(last[3], 20.0);
    }
    // Settled near the gases.
    EXPECT_NEAR(last[1], 1500.0, 10.0);
    EXPECT_NEAR(last[2], 1500.0, 10.0);
    EXPECT_NEAR(last[4], 20.0, 0.2);
    EXPECT_NEAR(last[5], 20.0, 0.2);

    EXPECT_TRUE(p.Send('1').empty());
    const std::vector<std::string> result = {" F", " F", " C,1,1.0336,0.9870,1.0238,0.9920"};
    EXPECT_EQ(p.Ticks(3), result);
    // While the person chooses the gases keep coming.
    EXPECT_EQ(Values(p.Ticks(1)[0]).size(), 9u);

    EXPECT_TRUE(p.Send('4').empty());
    EXPECT_EQ(p.Ticks(1)[0], " C,1.0336,0.9870,1.0238,0.9920,1.0000,1.0000,1.0000,1.0000");
    EXPECT_FALSE(p.analyser.Running());
    EXPECT_EQ(p.analyser.NextLine(), "");
    EXPECT_EQ(p.analyser.Block7Body(), "7,1.0336,0.9870,1.0238,0.9920,1.0000,1.0000,1.0000,1.0000");
}

// What each choice (and the reset) leaves in use, for both gases and for
// results the analyser reports as failed or unknown.
TEST(SimCalibration, TheChoiceDecidesTheFactorsInUse) {
    struct Case {
        const char* name;
        int resultStatus;
        const char* steady;  // "" for the reset: no steady
        char choice;
        const char* result;  // the result line; nullptr for the reset
        const char* inUse;
    };
    const Case cases[] = {
        {"CO2, previous", 0, "1", '5', " C,1,1.0336,0.9870,1.0238,0.9920", kFactorsAtStart},
        {"H2O, new", 0, "2", '4', " C,2,1.0210,0.9748,1.0150,0.9833",
         " C,1.0210,0.9748,1.0150,0.9833,1.0000,1.0000,1.0000,1.0000"},
        {"CO2, factory", 0, "1", '6', " C,1,1.0336,0.9870,1.0238,0.9920", kFactoryInUse},
        {"reset", 0, "", '0', nullptr, kFactoryInUse},
        {"failed, use new", 3, "1", '4', " C,3,1.0336,0.9870,1.0238,0.9920", kFactorsAtStart},
        {"unknown status, use new", 7, "1", '4', " C,7,1.0336,0.9870,1.0238,0.9920",
         kFactorsAtStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationConfig config;
        config.resultStatus = c.resultStatus;
        Player p(config);
        p.Send('C');
        p.Ticks(7);
        if (c.result) {
            p.Send(c.steady[0]);
            EXPECT_EQ(p.Ticks(3)[2], c.result);
        }
        bool taken = false;
        EXPECT_TRUE(p.Send(c.choice, &taken).empty());
        EXPECT_TRUE(taken);
        EXPECT_EQ(p.Ticks(1)[0], c.inUse);
        EXPECT_FALSE(p.analyser.Running());
    }
}

// The check begins with the span factors in use, as a calibration does.
TEST(SimCalibration, TheCheckSendsItsGasesWithTheExpectedValues) {
    for (const bool calibrator : {true, false}) {
        SCOPED_TRACE(calibrator);
        CalibrationConfig config;
        config.noH2OCalibrator = !calibrator;
        Player p(config);
        EXPECT_TRUE(p.Send('G').empty());
        const std::vector<std::string> counts = {std::string(" G") + (kFactorsAtStart + 2), " Z,1",
                                                 " Z,2", " Y,1", " Y,2"};
        EXPECT_EQ(p.Ticks(5), counts);
        for (const std::string& line : p.Ticks(3)) {
            ASSERT_EQ(line.substr(0, 3), " G,");
            const std::vector<double> v = Values(line);
            ASSERT_EQ(v.size(), 9u) << line;
            EXPECT_EQ(v[0], 1500.0);
            EXPECT_EQ(v[3], calibrator ? 20.0 : 99.9);
        }
        p.Send('Q');
        EXPECT_FALSE(p.analyser.Running());
    }
}

TEST(SimCalibration, NotWarmedUpRefusesWithError77) {
    CalibrationConfig config;
    config.notWarmedUp = true;
    Player p(config);
    for (const char command : {'C', 'G', 'X'}) {
        SCOPED_TRACE(command);
        const std::vector<std::string> refusal = {" E,77"};
        EXPECT_EQ(p.Send(command), refusal);
        EXPECT_FALSE(p.analyser.Running());
    }
}

// The program's line for stored point n of the ranges 0-2000 ppm, 0-100 %.
std::string PointLine(int n) {
    return "4,2.50,300.00," + std::to_string(400 * n) + "," + std::to_string(20 * n) +
           ".00,25.00,1500.00,1,1";
}

// The six points of a stored differential balance: each asked for, set by
// its block 4, zeroed and balanced, measured near its set point and taken
// by "0"; then the coefficients, and block 4 is the analyser's own again.
TEST(SimCalibration, StoredDiffBalRunsSixPoints) {
    Player p;
    const std::vector<std::string> first = {" X,0"};
    EXPECT_EQ(p.Send('X'), first);
    EXPECT_TRUE(p.analyser.Running());
    EXPECT_EQ(p.analyser.NextLine(), "") << "nothing until the point's block 4";
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(p.analyser.OnParameterLine(PointLine(n)));
        EXPECT_EQ(p.analyser.Block4Body(), PointLine(n));
        const std::vector<std::string> counts = {" Z,1", " Y,1"};
        EXPECT_EQ(p.Ticks(2), counts);
        for (const std::string& record : p.Ticks(3)) {
            // The M record's columns: CO2 reference at 12, H2O reference at 26.
            ASSERT_EQ(record.size(), 79u);
            ASSERT_EQ(record.substr(0, 2), " X");
            EXPECT_EQ(record.find(','), std::string::npos);
            const std::string body = record.substr(2);
            EXPECT_NEAR(std::atof(body.substr(12, 5).c_str()) / 10, 400.0 * n, 1.0);
            EXPECT_NEAR(std::atof(body.substr(26, 3).c_str()) / 10, 4.0 * n, 0.1);
        }
        EXPECT_TRUE(p.Send('0').empty());
        const std::string next =
            n < 5 ? " X," + std::to_string(n + 1) : " X,6,0.512,1.230,-0.105,0.020,0.150,-0.012";
        EXPECT_EQ(p.Ticks(1)[0], next);
    }
    EXPECT_FALSE(p.analyser.Running());
    EXPECT_EQ(p.analyser.Block4Body(), "");
    // Block 4 lines outside it are the analyser's own.
    EXPECT_FALSE(p.analyser.OnParameterLine(PointLine(1)));
}

// The analyser's errors in a stored differential balance: offsets it cannot
// calculate (82) instead of the coefficients, a balance that times out (88)
// in the second point; either ends the function.
TEST(SimCalibration, StoredDiffBalErrors) {
    for (const bool timeout : {false, true}) {
        SCOPED_TRACE(timeout);
        CalibrationConfig config;
        config.sdbUnable = !timeout;
        config.sdbTimeout = timeout;
        Player p(config);
        p.Send('X');
        std::vector<std::string> last;
        for (int n = 0; n < 6 && p.analyser.Running(); ++n) {
            p.analyser.OnParameterLine(PointLine(n));
            last = p.Ticks(2);
            if (p.analyser.Running()) {
                p.Send('0');
                last = p.Ticks(1);
            }
        }
        const std::vector<std::string> expected =
            timeout ? std::vector<std::string>{" Z,1", " E,88"} : std::vector<std::string>{" E,82"};
        EXPECT_EQ(last, expected);
        EXPECT_FALSE(p.analyser.Running());
        EXPECT_EQ(p.analyser.Block4Body(), "");
    }
}

// A block 5 whose CO2 gas is 9999 makes the next "C" the CO2 midpoint: a
// calibration on the middle of the CO2 range whose result is the new, old
// and default midpoint. Only a midpoint done (status 0) is taken with "4".
TEST(SimCalibration, MidpointRunsAsACalibration) {
    struct Case {
        int status;
        char choice;
        double inUse;
    };
    const Case cases[] = {{0, '4', 1500.7}, {0, '5', 1480.2}, {0, '6', 1500.0}, {3, '4', 1480.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + c.choice);
        CalibrationConfig config;
        config.midpointStatus = c.status;
        Player p(config);
        EXPECT_TRUE(p.analyser.OnParameterLine("5,0,0,2000,75,100,10,9999,0"));
        EXPECT_FALSE(p.analyser.Running());
        p.Send('C');
        const std::vector<std::string> start = {kFactorsAtStart, " Z,1", " Z,2", " Y,1", " Y,2"};
        EXPECT_EQ(p.Ticks(5), start);
        for (const std::string& line : p.Ticks(3)) {
            const std::vector<double> v = Values(line);
            ASSERT_EQ(v.size(), 9u) << line;
            EXPECT_EQ(v[0], 1000.0);
        }
        EXPECT_FALSE(p.Send('2').size());
        p.Send('1');
        const std::vector<std::string> result = {
            " F", " F", " C," + std::to_string(c.status) + ",1500.7,1480.2,1500.0,0"};
        EXPECT_EQ(p.Ticks(3), result);
        bool taken = false;
        p.Send(c.choice, &taken);
        EXPECT_TRUE(taken);
        EXPECT_FALSE(p.analyser.Running());
        EXPECT_EQ(p.analyser.Midpoint(), c.inUse);
        // The span factors are not the midpoint's.
        EXPECT_EQ(p.analyser.Block7Body(),
                  "7,1.0210,0.9870,1.0150,0.9920,1.0000,1.0000,1.0000,1.0000");
    }
    // Without its block the next "C" is a calibration again.
    Player p;
    EXPECT_FALSE(p.analyser.OnParameterLine(kBlock5));
    p.Send('C');
    p.Ticks(5);
    EXPECT_EQ(Values(p.Ticks(1)[0])[0], 1500.0);
}

// The MaxC determination: debug lines of ten values; "@" halves the CO2
// valves and "@" again restores them, "3" zeroes, "Q" ends.
TEST(SimCalibration, MaxCSendsDebugLines) {
    Player p;
    bool taken = false;
    EXPECT_TRUE(p.Send('@', &taken).empty());
    EXPECT_TRUE(taken);
    const auto linear = [&p] {
        const std::string line = p.Ticks(1)[0];
        EXPECT_EQ(line.substr(0, 2), " H") << line;
        std::vector<double> v = Values(" ," + line.substr(2));
        EXPECT_EQ(v.size(), 10u) << line;
        return v.empty() ? 0.0 : v[0];
    };
    EXPECT_NEAR(linear(), 2350, 5);
    p.Send('@');
    EXPECT_NEAR(linear(), 1175, 5);
    p.Send('@');
    EXPECT_NEAR(linear(), 2350, 5);
    p.Send('3');
    const std::vector<std::string> zero = {" Z,1", " Z,2"};
    EXPECT_EQ(p.Ticks(2), zero);
    EXPECT_NEAR(linear(), 2350, 5);
    p.Send('Q', &taken);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(p.analyser.Running());
}

// Outside a calibration the choices, steadies and "Q" are no calibration
// commands; "Q" ends a calibration that runs.
TEST(SimCalibration, OnlyARunningFunctionTakesItsCommands) {
    Player p;
    for (const char command : {'0', '1', '2', '3', '4', '5', '6', 'Q'}) {
        bool taken = true;
        p.Send(command, &taken);
        EXPECT_FALSE(taken) << command;
    }
    p.Send('C');
    p.Ticks(6);
    bool taken = false;
    p.Send('Q', &taken);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(p.analyser.Running());
    EXPECT_EQ(p.analyser.NextLine(), "");
}

}  // namespace
