#include "tools/analyser-sim/CAnalyserSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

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

// The analyser played on the manual clock, without its terminal: what the
// program writes, and each line it sends with the ms it went out at.
class ManualClockAnalyser {
public:
    struct Sent {
        int64_t at;
        std::string line;
    };

    explicit ManualClockAnalyser(const AnalyserConfig& config) : analyser_(config) {
        analyser_.Play(0);
    }
    // On to ms until, 10 ms a step.
    void PlayTo(int64_t until) {
        while (now_ < until) {
            now_ = std::min(now_ + 10, until);
            analyser_.Play(now_);
            Take();
        }
    }
    // At once to ms until, as when its thread was held all that time.
    void JumpTo(int64_t until) {
        now_ = until;
        analyser_.Play(now_);
        Take();
    }
    void Write(std::string_view bytes) {
        analyser_.Receive(bytes);
        Take();
    }
    void HoldDumpAfter(int records) { analyser_.HoldDumpAfter(records); }
    void AllowIntervals(int n) { analyser_.AllowIntervals(n); }
    int64_t Now() const { return now_; }
    // When the lines of this letter went out in (from, to].
    std::vector<int64_t> Times(char letter, int64_t from, int64_t to) const {
        std::vector<int64_t> times;
        for (const Sent& s : sent_) {
            if (s.at > from && s.at <= to && s.line.size() > 1 && s.line[1] == letter) {
                times.push_back(s.at);
            }
        }
        return times;
    }
    // The most lines that went out in one ms after from.
    size_t MostAtOnce(int64_t from) const {
        std::map<int64_t, size_t> perMs;
        size_t most = 0;
        for (const Sent& s : sent_) {
            if (s.at > from) {
                most = std::max(most, ++perMs[s.at]);
            }
        }
        return most;
    }

private:
    void Take() {
        pending_ += analyser_.TakeSent();
        for (size_t cr = pending_.find('\r'); cr != std::string::npos; cr = pending_.find('\r')) {
            sent_.push_back({now_, Trimmed(pending_.substr(0, cr))});
            pending_.erase(0, cr + 1);
        }
    }

    CAnalyserSim analyser_;
    int64_t now_ = 0;
    std::string pending_;
    std::vector<Sent> sent_;
};

// Each interval of its measuring cycle from the first, one after another.
std::vector<int64_t> EveryInterval(int64_t first, int64_t interval, size_t count) {
    std::vector<int64_t> times;
    for (size_t i = 0; i < count; ++i) {
        times.push_back(first + interval * static_cast<int64_t>(i));
    }
    return times;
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
        {"8", {" B8,123456,544,1006,1.81,212,20,0"}},
        {"S", {" S"}},
        {"8,1\r", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,544,1006,1.81,212,20,1"}},
        {"M", {}},
        {"B", {" B"}},
        {"8", {" B8,123456,0,1023,1.81,212,20,1"}},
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
        for (const std::string& line : peer.ReadLines(report ? 7 : 1)) {
            blocks.push_back(Trimmed(line).substr(0, 4));
        }
        const std::vector<std::string> expected =
            report
                ? std::vector<std::string>{" B1,", " B2,", " B3,", " B4,", " B5,", " B7,", " B8,"}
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
    AnalyserConfig config = Quiet();
    config.storedRecords = 2;
    CAnalyserSim analyser(config);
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

// A test's holds on it, on the manual clock: a dump held after a record
// answers no request until the end of the dump is let go; a cycle on demand
// sends a line only for each interval allowed, each at once.
TEST(CAnalyserSimTest, ATestHoldsItsDumpAndItsCycle) {
    AnalyserConfig config;
    config.storedRecords = 3;
    ManualClockAnalyser dump(config);
    dump.Write("P");
    dump.HoldDumpAfter(1);
    dump.Write("PPP");
    dump.PlayTo(10000);
    EXPECT_EQ(dump.Times('P', -1, dump.Now()).size(), 2u) << "the count and one record";
    EXPECT_EQ(dump.Times('M', 0, dump.Now()), std::vector<int64_t>()) << "dumping";
    dump.HoldDumpAfter(-1);
    dump.Write("PPP");
    EXPECT_EQ(dump.Times('P', 10000 - 1, dump.Now()).size(), 3u) << "two records and the end";

    config.cycleOnDemand = true;
    ManualClockAnalyser cycle(config);
    cycle.PlayTo(10000);
    EXPECT_EQ(cycle.Times('M', 0, 10000), std::vector<int64_t>());
    cycle.AllowIntervals(2);
    cycle.PlayTo(10030);
    EXPECT_EQ(cycle.Times('M', 10000, 10030), (std::vector<int64_t>{10010, 10020}));
    cycle.Write("Z");
    cycle.AllowIntervals(3);
    cycle.PlayTo(10100);
    EXPECT_EQ(cycle.Times('Z', 10029, 10100), (std::vector<int64_t>{10030, 10040, 10050}));
    EXPECT_EQ(cycle.Times('Y', 10030, 10100), (std::vector<int64_t>{10060}));
    EXPECT_EQ(cycle.MostAtOnce(10030), 1u);
}

// The program reads the live panel's controls from the probe the lines
// name: they name the probe class that block 2 set, not a fixed one.
TEST(CAnalyserSimTest, ItsRecordsNameTheProbeClassBlock2Set) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    peer.Write("S");
    peer.Write("2,5,0,0.15,0.30,0,0,0.50\r");
    ASSERT_TRUE(analyser.WaitForCommandCount(2, 1000));
    // Lines sent before it took block 2 may still come.
    std::string probe;
    for (int i = 0; i < 100 && probe != "05"; ++i) {
        const std::string line = peer.NextLine();
        ASSERT_FALSE(line.empty());
        if (line.substr(0, 2) == " M") {
            // The record's probe type: columns 10 and 11 of its body.
            probe = line.substr(2 + 10, 2);
        }
    }
    EXPECT_EQ(probe, "05");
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
// measurement lines come back; "Y" runs the balance alone.
TEST(CAnalyserSimTest, AZeroAndABalanceSendTheirCountsThenMeasurementsAgain) {
    const struct Case {
        const char* command;
        int zeroLines;
        int diffBalLines;
        std::vector<std::string> lines;
    } cases[] = {
        {"Z", 3, 0, {" Z,1", " Z,2", " Z,3", " M"}},
        {"Z", 2, 3, {" Z,1", " Z,2", " Y,1", " Y,2", " Y,3", " M"}},
        // Diff Bal alone: the balance as it runs after a zero.
        {"Y", 2, 3, {" Y,1", " Y,2", " Y,3", " M"}},
        // A balance asked for runs even where a zero's would not.
        {"Y", 2, 0, {" Y,1", " M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.diffBalLines));
        AnalyserConfig config;
        config.lineIntervalMs = 20;
        config.zeroLines = c.zeroLines;
        config.diffBalLines = c.diffBalLines;
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        ASSERT_GE(peer.ReadLines(1).size(), 1u);
        peer.Write(c.command);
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
// type 5, and from the alarm line's 2 that ends the flush the CO2 rises,
// until the person lifts the chamber at the cycle's end.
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
    for (const char* alarm : {"1", "2"}) {  // the flush, then its end
        peer.Write("A");
        peer.Write(alarm);
    }
    ASSERT_TRUE(analyser.WaitForCommandCount(6, 2000));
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

    analyser.SoilCycleEnded();
    EXPECT_FALSE(analyser.IsSoilChamberOnSoil());
    std::string ambient;
    for (int i = 0; i < 100 && ambient.empty(); ++i) {
        const std::string l = peer.NextLine();
        if (l.substr(0, 2) == " M" && std::stoi(l.substr(14, 5)) < 5000) {
            ambient = l.substr(2);
        }
    }
    ASSERT_FALSE(ambient.empty());
    EXPECT_EQ(ambient.substr(12, 5), "03805") << "the ambient 380.5 ppm";
}

// A quick analyser keeps the usual pace until the program has read its clock
// (block 6), on the manual clock.
TEST(CAnalyserSimTest, AQuickAnalyserQuickensOnceItsClockWasRead) {
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.startIntervalMs = 400;
    ManualClockAnalyser a(config);
    a.PlayTo(1000);
    EXPECT_EQ(a.Times('M', 0, 1000), (std::vector<int64_t>{20, 420, 820}));
    a.Write("B6");
    a.PlayTo(1500);
    EXPECT_EQ(a.Times('B', 999, 1000).size(), 2u) << "its empty B line and its clock";
    EXPECT_EQ(a.Times('M', 1000, 1500), EveryInterval(1220, 20, 15));
}

namespace {

// The next line that begins with start, skipping others; "none" when none
// came.
std::string NextStarting(Peer& peer, const std::string& start) {
    for (int i = 0; i < 200; ++i) {
        const std::string line = peer.NextLine();
        if (line.empty()) {
            break;
        }
        if (line.rfind(start, 0) == 0) {
            return line;
        }
    }
    return "none";
}

// Every command the program can send, in the state the analyser is in when
// the program sends it, with what the analyser answers as the Parts say and
// what the simulated one sends back. A whole answer is all that comes before
// the analyser is quiet again (it answers a "B" next); the others go on (a
// calibration's gases, a screen's lines) and are told by their first lines.
// None of them is a command the simulator does not know.
TEST(CAnalyserSimTest, AnswersEveryCommandTheProgramSends) {
    // A step before the command, and the line that tells it was taken.
    struct Before {
        std::string send;
        std::string until;
    };
    const std::vector<Before> block = {{"B", " B"}};
    const std::vector<Before> line = {{"S", " S"}};
    const std::vector<Before> queued = {{"A", " A"}};
    const std::vector<Before> calibrating = {{"C", " C,1500.0"}};
    const std::vector<Before> calculated = {{"C", " C,1500.0"}, {"1", " C,1,"}};
    const std::vector<Before> sdbPoint = {
        {"X", " X,0"}, {"S", " S"}, {"4,2.50,300,380,50,25,1500,1,0\r", " Y,1"}};
    const std::vector<Before> maxC = {{"@", " H"}};
    const std::vector<Before> screen1 = {{"D", " D"}, {"1", " D1,"}};
    std::vector<Before> dumped = {{"P", " P,17"}};
    for (int i = 0; i < 17; ++i) {
        dumped.push_back({"P", " P"});
    }
    const struct Row {
        const char* parts;
        std::vector<Before> before;
        std::string command;
        std::vector<std::string> answer;  // each line by its beginning
        bool whole;
    } rows[] = {
        {"Measure [Quit]: ends what runs, answers nothing", {}, "Q", {}, true},
        {"asks for a block: an empty B line", {}, "B", {" B"}, true},
        {"block 1", block, "1", {" B1,1,1,300,1,0"}, true},
        {"block 2", block, "2", {" B2,1,1,0,0.70"}, true},
        {"block 3", block, "3", {" B3,0.50,10.00"}, true},
        {"block 4", block, "4", {" B4,2.50,300,380"}, true},
        {"block 5", block, "5", {" B5,0,0,2000"}, true},
        {"block 6: its clock", block, "6", {" B6,"}, true},
        {"block 7: the span factors", block, "7", {" B7,1.0210,0.9870"}, true},
        {"block 8: memory, firmware, serial number, a PELNO-2, data rate",
         block,
         "8",
         {" B8,123456,544,1006,1.81,212,20,0"},
         true},
        {"block 0: ends the exchange", block, "0", {}, true},
        {"announces a parameter line: an S line", {}, "S", {" S"}, true},
        {"takes the parameter line", line, "1,1,1,300,1,6\r", {}, true},
        {"takes the data rate", line, "8,0\r", {}, true},
        {"announces a queued command: an A line", {}, "A", {" A"}, true},
        {"the alarm line raised", queued, "1", {}, true},
        {"the alarm line lowered", queued, "2", {}, true},
        {"the module's PAR inhibit on", queued, "5", {}, true},
        {"the module's PAR inhibit off", queued, "9", {}, true},
        {"the module's information", queued, "7", {}, true},
        {"the module's information, periodic request off", queued, "8", {}, true},
        {"LED tuning: T lines", queued, "4", {" T,1,100.0,1200,1,125,126,250,1"}, false},
        {"the module's tuning: T lines of type 8, A/D 250", queued, "6", {" T,8,250.0,0,"}, false},
        {"zero: Z lines, then the balance's Y lines",
         {},
         "Z",
         {" Z,1", " Z,2", " Z,3", " Y,1", " Y,2", " Y,3"},
         true},
        {"differential balance: Y lines", {}, "Y", {" Y,1", " Y,2", " Y,3"}, true},
        {"initialise: F lines while it starts again", {}, "I", {" F", " F", " F"}, true},
        {"alarm pulse: the Parts give no answer", {}, "R", {}, true},
        {"clears its record memory, answers nothing", {}, "M", {}, true},
        {"the dump: the number of records", {}, "P", {" P,17"}, true},
        {"the dump: the next record", {{"P", " P,17"}}, "P", {" P"}, true},
        {"the dump: its end", dumped, "P", {" P*"}, true},
        {"calibration: the factors, the counts, the gases",
         {},
         "C",
         {" C,1.0210", " Z,1", " Z,2", " Y,1", " Y,2", " C,1500.0"},
         false},
        {"the CO2 steady: F lines and the result", calibrating, "1", {" F", " F", " C,1,"}, false},
        {"the H2O steady: F lines and the result", calibrating, "2", {" F", " F", " C,2,"}, false},
        {"the new factors kept", calculated, "4", {" C,1.0336"}, false},
        {"the previous factors kept", calculated, "5", {" C,1.0210"}, false},
        {"the factory factors", calculated, "6", {" C,1.0000"}, false},
        {"calibration reset: the factory factors", calibrating, "0", {" C,1.0000"}, false},
        {"calibration check: the factors, the counts, the gases",
         {},
         "G",
         {" G,1.0210", " Z,1", " Z,2", " Y,1", " Y,2", " G,"},
         false},
        {"stored differential balance: the first point asked for", {}, "X", {" X,0"}, true},
        {"the point steady: the next asked for", sdbPoint, "0", {" X,1"}, false},
        {"MaxC determination: its debug lines", {}, "@", {" H"}, false},
        {"MaxC: the CO2 valves halved", maxC, "@", {" H"}, false},
        {"MaxC: a zero", maxC, "3", {" Z,1", " Z,2"}, false},
        {"diagnostics: an empty D line asks for the screen", {}, "D", {" D"}, true},
        {"a screen: its D lines", {{"D", " D"}}, "1", {" D1,"}, false},
        {"the stored zeros reset: it leaves to zero", screen1, "R", {" Z,1"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parts + std::string(" (") + row.command + ")");
        AnalyserConfig config = Quiet();
        config.lineIntervalMs = 20;
        config.diagnostics.lineIntervalMs = 20;
        config.tuningSteps = 2;
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        for (const Before& b : row.before) {
            peer.Write(b.send);
            ASSERT_EQ(NextStarting(peer, b.until).substr(0, b.until.size()), b.until) << b.send;
        }
        peer.Write(row.command);
        for (const std::string& start : row.answer) {
            const std::string got = row.whole ? peer.NextLine() : NextStarting(peer, start);
            EXPECT_EQ(got.substr(0, start.size()), start);
        }
        if (row.whole) {
            peer.Write("B");
            EXPECT_EQ(peer.NextLine(), " B") << "nothing more came";
        }
        EXPECT_EQ(analyser.UnknownCommands(), std::vector<std::string>());
    }

    // One it does not know: nothing answered, and noted.
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    peer.Write("K");
    peer.Write("B");
    EXPECT_EQ(peer.NextLine(), " B");
    EXPECT_EQ(analyser.UnknownCommands(), std::vector<std::string>({"K"}));
}

// Where it stops its measurement lines for a while (a diagnostics screen,
// the transfer of its memory) or could not send them (its thread held), on
// the manual clock: none while it lasts, none owed and sent together after,
// and its rate as before from the next interval of its cycle on.
TEST(CAnalyserSimTest, AfterAPauseItsLinesComeAtTheirRateWithNoneOwed) {
    struct Case {
        const char* name;
        int rate;
        const char* enter;  // what the program writes
        const char* leave;
        char instead;  // the letter of the lines it sends meanwhile (0: none)
        bool held;
    };
    const Case cases[] = {
        {"diagnostics left with Q", 1600, "D1", "Q", 'D', false},
        {"diagnostics left with Q at 300 ms", 300, "D1", "Q", 'D', false},
        {"diagnostics left to zero (R)", 1600, "D2", "R", 'D', false},
        {"memory transfer ended by Q", 1600, "P", "Q", 0, false},
        {"its thread held", 1600, "", "", 0, true},
    };
    constexpr int64_t kPause = 45000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyserConfig config;
        config.lineIntervalMs = c.rate;
        ManualClockAnalyser a(config);
        a.PlayTo(5 * c.rate);
        ASSERT_EQ(a.Times('M', 0, a.Now()), EveryInterval(c.rate, c.rate, 5));
        const int64_t entered = a.Now();
        a.Write(c.enter);
        if (c.held) {
            a.JumpTo(entered + kPause);
        } else {
            a.PlayTo(entered + kPause);
        }
        const int64_t left = a.Now();
        EXPECT_EQ(a.Times('M', entered, left - (c.held ? 1 : 0)), std::vector<int64_t>())
            << "none while it lasts";
        if (c.instead != 0) {
            EXPECT_EQ(a.Times(c.instead, entered, left).size(), static_cast<size_t>(kPause / 1600));
        }
        a.Write(c.leave);
        a.PlayTo(left + 10 * c.rate);
        // Its cycle went on meanwhile: the next line at its next interval.
        const int64_t next = (left / c.rate + 1) * c.rate;
        EXPECT_EQ(a.Times('M', left, a.Now()), EveryInterval(next, c.rate, 10));
        EXPECT_EQ(a.Times('D', left, a.Now()), std::vector<int64_t>());
        EXPECT_EQ(a.MostAtOnce(left), 1u) << "none sent together";
    }
}

// An analyser reset while a diagnostics screen is shown ends the screen: its
// F lines come at the rate of its lines, one an interval, and then its
// measurement lines, never several at once.
TEST(CAnalyserSimTest, AResetInDiagnosticsSendsItsFLinesAtTheRate) {
    char folder[] = "/tmp/orvane-sim-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string reset = std::string(folder) + "/reset";
    AnalyserConfig config;
    config.initialiseWhenFile = reset;
    config.initialiseLines = 3;
    ManualClockAnalyser a(config);
    a.PlayTo(3200);
    a.Write("D1");
    a.PlayTo(20000);
    std::ofstream(reset).put('\n');
    const int64_t made = a.Now();
    a.PlayTo(made + 10 * 1600);
    const int64_t next = (made / 1600 + 1) * 1600;
    EXPECT_EQ(a.Times('F', made, a.Now()), EveryInterval(next, 1600, 3));
    EXPECT_EQ(a.Times('D', next, a.Now()), std::vector<int64_t>()) << "its screen ended";
    EXPECT_EQ(a.Times('M', made, a.Now()), EveryInterval(next + 3 * 1600, 1600, 7));
    EXPECT_EQ(a.MostAtOnce(made), 1u);
    std::remove(reset.c_str());
    ::rmdir(folder);
}

// Initialise, asked for ("I") or by the analyser's own reset: it tells it
// with F lines and measures again in its factory state: no probe, the
// factory span factors, an empty memory that records nothing.
TEST(CAnalyserSimTest, AnInitialiseLeavesItInItsFactoryState) {
    char folder[] = "/tmp/orvane-sim-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string reset = std::string(folder) + "/reset";
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "its own reset");
        AnalyserConfig config;
        config.lineIntervalMs = 20;
        config.initialiseWhenFile = reset;
        CAnalyserSim analyser(config);
        ASSERT_TRUE(analyser.Start());
        Peer peer(analyser.DevicePath());
        peer.Write("S");
        peer.Write("1,1,1,300,1,6\r");
        peer.Write("Z");
        EXPECT_EQ(NextStarting(peer, " Z,1"), " Z,1");
        if (asked) {
            peer.Write("I");
        } else {
            std::ofstream(reset).put('\n');
        }
        EXPECT_EQ(NextStarting(peer, " F"), " F");
        EXPECT_EQ(peer.NextLine(), " F");
        EXPECT_EQ(peer.NextLine(), " F");
        const std::string measured = NextStarting(peer, " M");
        EXPECT_EQ(measured.substr(2 + 10, 2), "00") << "no probe";
        const struct {
            char block;
            const char* body;
        } blocks[] = {
            {'1', " B1,1,1,300,1,0"},
            {'2', " B2,0,0,0,0.70,1.00,0,1,0.50"},
            {'7', " B7,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000"},
            {'8', " B8,123456,0,1023,1.81,212,20,0"},
        };
        for (const auto& b : blocks) {
            SCOPED_TRACE(b.block);
            peer.Write("B");
            EXPECT_EQ(NextStarting(peer, " B"), " B");
            peer.Write(std::string(1, b.block));
            EXPECT_EQ(NextStarting(peer, std::string(" B") + b.block), b.body);
        }
        EXPECT_EQ(analyser.UnknownCommands(), std::vector<std::string>());
    }
    std::remove(reset.c_str());
    ::rmdir(folder);
}

// The internal recording on the manual clock: block 1's interval (tens of
// seconds) keeps one measurement each interval; block 8 counts the free
// records down, the dump sends what was kept, "M" empties the memory.
TEST(CAnalyserSimTest, ItsMemoryRecordsCountsTransfersAndClears) {
    std::atomic<int64_t> now{0};
    AnalyserConfig config;
    config.lineIntervalMs = 20;
    config.storedRecords = 1;
    config.clockMs = [&now] { return now.load(); };
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    Peer peer(analyser.DevicePath());
    // Lines go on being read while the analyser records.
    const auto recordsWhenMeasured = [&](size_t count) {
        for (int i = 0; i < 200 && analyser.StoredRecords().size() < count; ++i) {
            peer.NextLine();
        }
        // A few measurements more keep no more.
        for (int i = 0; i < 3; ++i) {
            peer.NextLine();
        }
        return analyser.StoredRecords().size();
    };
    const auto block8 = [&] {
        peer.Write("B");
        NextStarting(peer, " B");
        peer.Write("8");
        return NextStarting(peer, " B8");
    };
    const auto request = [&](const char* command, const std::string& until) {
        peer.Write(command);
        return NextStarting(peer, until);
    };

    EXPECT_EQ(block8(), " B8,123456,32,1022,1.81,212,20,0") << "what an earlier user left";
    EXPECT_EQ(recordsWhenMeasured(1), 1u) << "internal recording off";
    peer.Write("S");
    NextStarting(peer, " S");
    peer.Write("1,1,1,300,1,1\r");  // every 10 s
    ASSERT_TRUE(analyser.WaitForCommandCount(4, 2000));
    now = 9999;
    EXPECT_EQ(recordsWhenMeasured(1), 1u) << "not yet due";
    now = 10000;
    EXPECT_EQ(recordsWhenMeasured(2), 2u);
    now = 20000;
    EXPECT_EQ(recordsWhenMeasured(3), 3u);
    EXPECT_EQ(block8(), " B8,123456,96,1020,1.81,212,20,0");

    const std::vector<std::string> kept = analyser.StoredRecords();
    EXPECT_EQ(request("P", " P,"), " P,3");
    for (const std::string& record : kept) {
        EXPECT_EQ(request("P", " P"), " P" + record);
    }
    EXPECT_EQ(request("P", " P"), " P*");

    peer.Write("M");
    EXPECT_EQ(block8(), " B8,123456,0,1023,1.81,212,20,0");
    EXPECT_EQ(request("P", " P,"), " P,0");
    EXPECT_EQ(request("P", " P"), " P*");
    now = 30000;
    EXPECT_EQ(recordsWhenMeasured(1), 1u) << "recording goes on into the empty memory";
}

}  // namespace
