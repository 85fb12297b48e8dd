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

TEST(SimCalibration, TheCheckSendsItsGasesWithTheExpectedValues) {
    for (const bool calibrator : {true, false}) {
        SCOPED_TRACE(calibrator);
        CalibrationConfig config;
        config.noH2OCalibrator = !calibrator;
        Player p(config);
        EXPECT_TRUE(p.Send('G').empty());
        const std::vector<std::string> counts = {" Z,1", " Z,2", " Y,1", " Y,2"};
        EXPECT_EQ(p.Ticks(4), counts);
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
    for (const char command : {'C', 'G'}) {
        SCOPED_TRACE(command);
        const std::vector<std::string> refusal = {" E,77"};
        EXPECT_EQ(p.Send(command), refusal);
        EXPECT_FALSE(p.analyser.Running());
    }
}

// Outside a calibration the choices, steadies and "Q" are no calibration
// commands; "Q" ends a calibration that runs.
TEST(SimCalibration, OnlyARunningFunctionTakesItsCommands) {
    Player p;
    for (const char command : {'0', '1', '2', '4', '5', '6', 'Q'}) {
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
