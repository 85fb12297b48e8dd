#include "tools/analyser-sim/CAnalyserSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "tools/analyser-sim/tests/SimPeer.h"

namespace {

std::string Trimmed(const std::string& line) {
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

AnalyserConfig Quiet() {
    AnalyserConfig config;
    config.sendMeasurements = false;
    return config;
}

TEST(CAnalyserSimTest, AnswersBlockAndParameterRequests) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    ASSERT_TRUE(peer.ok());

    struct Step {
        const char* send;
        std::vector<std::string> answer;
    };
    const Step steps[] = {
        {"B", {" B"}},
        {"8", {" B8,123456,544,1006,1.81,212,2,0"}},
        {"S", {" S"}},
        {"8,1\r", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,544,1006,1.81,212,2,1"}},
        {"M", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,0,1023,1.81,212,2,1"}},
        {"S", {" S"}},
        {"2,4,1,0.70,1.00,0,1,0.50\r", {}},
        {"B", {" B"}},
        {"2", {" B2,4,1,1,0.70,1.00,0,1,0.50"}},
        {"S", {" S"}},
        {"2,0,0,0.15,0.30,0,0,0.50\r", {}},
        {"B", {" B"}},
        {"2", {" B2,0,0,0,0.15,0.30,0,0,0.50"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.send);
        peer.Write(s.send);
        const auto lines = peer.ReadLines(s.answer.size());
        ASSERT_EQ(lines.size(), s.answer.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].size(), 79u);
            EXPECT_EQ(Trimmed(lines[i]), s.answer[i]);
        }
    }
    ASSERT_TRUE(analyser.WaitForCommandCount(17, 1000));
    EXPECT_EQ(analyser.Commands()[3], "8,1\r");
}

TEST(CAnalyserSimTest, BlockZeroReportsTheParameterBlocksOnlyWhenAsked) {
    for (const bool report : {false, true}) {
        SCOPED_TRACE(report);
        AnalyserConfig config = Quiet();
        config.reportBlocksOnZero = report;
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        peer.Write("S");
        ASSERT_EQ(peer.ReadLines(1).size(), 1u);
        peer.Write("4,2.50,150,600,50,50,1000,1,1\r");
        peer.Write("B");
        ASSERT_EQ(peer.ReadLines(1).size(), 1u);
        peer.Write("0");
        std::vector<std::string> blocks;
        for (const std::string& line : peer.ReadLines(report ? 6 : 1)) {
            blocks.push_back(Trimmed(line).substr(0, 4));
        }
        const std::vector<std::string> expected =
            report ? std::vector<std::string>{" B1,", " B2,", " B3,", " B4,", " B5,", " B7,"}
                   : std::vector<std::string>{};
        EXPECT_EQ(blocks, expected);
        if (report) {
            EXPECT_EQ(analyser.BlockBody(4), "4,2.50,150,600,50,50,1000,1,1")
                << "block 4 as the program set it";
        }
    }
}

// On the wire: the block-5 line it takes after "S" is the block it reports
// for "B" and "5"; "C" replaces the measurements with the calibration's lines
// until the choice, after which it measures again.
TEST(CAnalyserSimTest, CalibrationRunsOnTheBlock5ItWasGiven) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    // The next line that begins so, skipping others; the lines that came
    // with it stay queued for the next read (a loaded machine reads several
    // at once).
    auto next = [&peer](const std::string& start) {
        for (int i = 0; i < 500; ++i) {
            const std::string l = peer.NextLine();
            if (l.empty()) {
                break;
            }
            if (l.rfind(start, 0) == 0) {
                return l;
            }
        }
        return std::string("none");
    };
    peer.Write("S");
    EXPECT_EQ(next(" S"), " S");
    peer.Write("5,0,0,2100,80,100,10,1200,18.50\r");
    peer.Write("B");
    EXPECT_EQ(next(" B"), " B");
    peer.Write("5");
    EXPECT_EQ(next(" B"), " B5,0,0,2100,80,100,10,1200,18.50");

    peer.Write("C");
    // Measurements sent before it took "C" may still come; then nothing but
    // the calibration's lines.
    std::vector<std::string> lines = {next(" C")};
    while (lines.size() < 6) {
        const std::string l = peer.NextLine();
        if (l.empty()) {
            break;
        }
        lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 9), " C,1.0210");
    EXPECT_EQ(lines[1], " Z,1");
    EXPECT_EQ(lines[4], " Y,2");
    EXPECT_EQ(lines[5].substr(0, 9), " C,1200.0");
    peer.Write("1");
    EXPECT_EQ(next(" F"), " F");
    peer.Write("4");
    EXPECT_EQ(next(" C,1.0"), " C,1.0336,0.9870,1.0238,0.9920,1.0000,1.0000,1.0000,1.0000");
    EXPECT_EQ(next(" M").substr(0, 2), " M");
    EXPECT_EQ(analyser.BlockBody(7).substr(0, 8), "7,1.0336");
}

TEST(CAnalyserSimTest, DumpsItsRecordsOnePerRequest) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    const char* expected[] = {" P,2", nullptr, nullptr, " P*"};
    for (const char* want : expected) {
        peer.Write("P");
        const auto lines = peer.ReadLines(1);
        ASSERT_EQ(lines.size(), 1u);
        if (want != nullptr) {
            EXPECT_EQ(Trimmed(lines[0]), want);
        } else {
            EXPECT_EQ(Trimmed(lines[0]).size(), 2u + 64u);
        }
    }
}

// The program reads the live panel's controls from the probe the lines
// name: they name the probe class that block 2 set, not a fixed one.
TEST(CAnalyserSimTest, ItsRecordsNameTheProbeClassBlock2Set) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    peer.Write("S");
    ASSERT_EQ(peer.ReadLines(1).size(), 1u);
    peer.Write("2,5,0,0.15,0.30,0,0,0.50\r");
    ASSERT_TRUE(analyser.WaitForCommandCount(2, 1000));
    peer.Write("P");
    ASSERT_EQ(peer.ReadLines(1).size(), 1u);  // the record count
    peer.Write("P");
    const auto lines = peer.ReadLines(1);
    ASSERT_EQ(lines.size(), 1u);
    // The record's probe type: columns 10 and 11 of its body.
    EXPECT_EQ(Trimmed(lines[0]).substr(2 + 10, 2), "05");
}

TEST(CAnalyserSimTest, SendsMeasurementsAtItsRateAndTuningOnRequest) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.tuningSteps = 2;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    // Lines that arrive together are read together: at least two.
    auto lines = peer.ReadLines(2);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 2), " M");
    analyser.SetSendMeasurements(false);
    // Without a result the last step has none left; with one, the result
    // line takes its place.
    for (const bool result : {false, true}) {
        SCOPED_TRACE(result);
        analyser.SetLedTuningResult(result);
        peer.Write("A");
        peer.Write("4");
        std::vector<std::string> tuning;
        for (int i = 0; i < 10 && tuning.size() < 2; ++i) {
            for (const auto& l : peer.ReadLines(1)) {
                if (l.substr(0, 2) == " T") {
                    tuning.push_back(Trimmed(l));
                }
            }
        }
        ASSERT_EQ(tuning.size(), 2u);
        EXPECT_EQ(tuning[0], " T,1,100.0,1200,1,125,126,250,1");
        EXPECT_EQ(tuning[1], result ? " T,255,1200,3400,980" : " T,1,100.0,1200,1,125,126,250,0");
    }
}

// A reader of the log sees each request exactly as it came, the parameter
// line with its carriage return, and what the analyser sent back.
TEST(CAnalyserSimTest, LogsRequestsAndTransmissionsOneJsonObjectALine) {
    char folder[] = "/tmp/orvane-sim-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/sim.log";
    AnalyserConfig config = Quiet();
    config.logPath = path;
    {
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        peer.Write("S");
        ASSERT_EQ(peer.ReadLines(1).size(), 1u);
        peer.Write("4,2.50,\"x\\y\r");
        ASSERT_TRUE(analyser.WaitForCommandCount(2, 2000));
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // {"t":<digits>,...}: the time is the PC's, in ms since 1970.
        const size_t comma = line.find(',');
        ASSERT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
        const long long t = std::stoll(line.substr(5, comma - 5));
        EXPECT_NEAR(static_cast<double>(t) / 1000, static_cast<double>(std::time(nullptr)), 60);
        lines.push_back(line.substr(comma + 1));
    }
    const std::vector<std::string> expected = {
        R"("in":"S"})",
        R"("out":" S)" + std::string(77, ' ') + R"(\r"})",
        R"("in":"4,2.50,\"x\\y\r"})",
    };
    EXPECT_EQ(lines, expected);
    std::remove(path.c_str());
    ::rmdir(folder);
}

TEST(CAnalyserSimTest, LiveValuesCarryTheClockAndChangeFromLineToLine) {
    AnalyserConfig config;
    config.lineIntervalMs = 10;
    config.liveValues = true;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    std::vector<std::string> lines;
    for (int i = 0; i < 10 && lines.size() < 4; ++i) {
        for (const auto& l : peer.ReadLines(4)) {
            lines.push_back(l);
        }
    }
    ASSERT_GE(lines.size(), 4u);
    std::string lastCo2;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char today[32];
    std::snprintf(today, sizeof today, "%02d%02d", tm.tm_mday, tm.tm_mon + 1);
    for (const std::string& line : lines) {
        ASSERT_EQ(line.substr(0, 2), " M");
        EXPECT_EQ(line.substr(2, 4), today) << "day and month of the PC's clock";
        EXPECT_NE(line.substr(2 + 12, 5), lastCo2) << "each line brings a new CO2 value";
        lastCo2 = line.substr(2 + 12, 5);
    }
}

}  // namespace

// A zero runs for a few lines, each a Z line with its count, and the
// differential balance that completes it (the program sends only "Z" before
// a recording's settle and waits to see both) for a few Y lines, before the
// measurement lines come back.
TEST(CAnalyserSimTest, AZeroSendsItsZLinesAndItsBalancesYLinesThenMeasurementsAgain) {
    const struct Case {
        int zeroLines;
        int diffBalLines;
        std::vector<std::string> lines;
    } cases[] = {
        {3, 0, {" Z,1", " Z,2", " Z,3", " M"}},
        {2, 3, {" Z,1", " Z,2", " Y,1", " Y,2", " Y,3", " M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diffBalLines);
        AnalyserConfig config;
        config.lineIntervalMs = 20;
        config.zeroLines = c.zeroLines;
        config.diffBalLines = c.diffBalLines;
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        ASSERT_GE(peer.ReadLines(1).size(), 1u);
        peer.Write("Z");
        std::vector<std::string> seen;
        for (int i = 0; i < 20 && (seen.empty() || seen.back() != " M"); ++i) {
            for (const auto& l : peer.ReadLines(1)) {
                if (l.substr(0, 2) == " Z" || l.substr(0, 2) == " Y") {
                    seen.push_back(Trimmed(l));
                } else if (!seen.empty() && l.substr(0, 2) == " M" && seen.back() != " M") {
                    seen.push_back(" M");
                }
            }
        }
        EXPECT_EQ(seen, c.lines);
    }
}

// The program sets the soil chamber's probe class; its lines carry probe
// type 5, and from the alarm line's 2 the CO2 rises.
TEST(CAnalyserSimTest, TheSoilChamberTakesItsProbeClassAndItsAlarmLine) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.soilCurve.co2 = {500, 10, 0};
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    peer.Write("S");
    peer.Write("2,1,0,0.15,0.30,0,0,0.50\r");
    ASSERT_TRUE(analyser.WaitForCommandCount(2, 2000));
    EXPECT_EQ(analyser.BlockBody(2).substr(0, 6), "2,1,0,");
    peer.Write("A");
    peer.Write("2");
    ASSERT_TRUE(analyser.WaitForCommandCount(4, 2000));
    std::vector<std::string> measured;
    for (int i = 0; i < 20 && measured.size() < 3; ++i) {
        for (const auto& l : peer.ReadLines(1)) {
            // On the soil from 500 ppm; lines sent before the "2" are ambient.
            if (l.substr(0, 2) == " M" && std::stoi(l.substr(14, 5)) >= 5000) {
                measured.push_back(l.substr(2));
            }
        }
    }
    ASSERT_GE(measured.size(), 3u);
    // Probe type at column 10, CO2 at 12 (tenths): 500.0, then 516.0.
    const std::string& second = measured[measured.size() - 2];
    const std::string& third = measured.back();
    EXPECT_EQ(third.substr(10, 2), "05");
    EXPECT_EQ(std::stoi(third.substr(12, 5)) - std::stoi(second.substr(12, 5)), 160);
}

// A quick analyser keeps the usual pace until the program has read its clock.
TEST(CAnalyserSimTest, AQuickAnalyserQuickensOnceItsClockWasRead) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.startIntervalMs = 400;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    const auto start = std::chrono::steady_clock::now();
    peer.Write("B");
    peer.Write("6");
    size_t measured = 0;
    for (int i = 0; i < 20 && measured < 12; ++i) {
        for (const auto& l : peer.ReadLines(12)) {
            measured += l.substr(0, 2) == " M" ? 1 : 0;
        }
    }
    ASSERT_GE(measured, 12u);
    // Twelve lines at the quick pace take well under a second; at the
    // starting pace they would take five.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}
