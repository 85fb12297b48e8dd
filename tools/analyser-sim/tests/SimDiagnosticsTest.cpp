#include "tools/analyser-sim/SimDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/tests/SimPeer.h"

namespace {

// A quiet analyser whose diagnostics lines come fast.
AnalyserConfig FastDiagnostics() {
    AnalyserConfig config;
    config.sendMeasurements = false;
    config.diagnostics.lineIntervalMs = 10;
    return config;
}

// The next line that begins with prefix, skipping others (at most 60).
std::string NextWith(Peer& peer, const std::string& prefix) {
    for (int i = 0; i < 60; ++i) {
        const std::string line = peer.NextLine();
        if (line.empty() && prefix != " D") {
            return {};
        }
        if (line.rfind(prefix, 0) == 0 && (prefix != " D" || line == " D")) {
            return line;
        }
    }
    return {};
}

// The values of a D line after its screen number.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = line.find(',') + 1;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

struct Rig {
    explicit Rig(AnalyserConfig config = FastDiagnostics()) : analyser(config) {
        EXPECT_TRUE(analyser.Start());
        peer = std::make_unique<Peer>(analyser.DevicePath());
    }
    // "D", its empty D line, then the screen's digit.
    void Screen(char screen) {
        peer->Write("D");
        EXPECT_EQ(NextWith(*peer, " D"), " D");
        peer->Write(std::string(1, screen));
    }
    CAnalyserSim analyser;
    std::unique_ptr<Peer> peer;
};

TEST(SimDiagnostics, ScreenOneSendsTheStoredZerosThenReadingsAndTakesTheValves) {
    Rig rig;
    rig.Screen('1');
    for (int idx = 1; idx <= 7; ++idx) {
        const std::string line = rig.peer->NextLine();
        SCOPED_TRACE(line);
        ASSERT_EQ(line.rfind(" D1,", 0), 0u);
        const auto v = Fields(line);
        ASSERT_EQ(v.size(), 8u) << "a stored-zero set";
        EXPECT_EQ(v[0], std::to_string(idx));
    }
    const std::string reading = rig.peer->NextLine();
    ASSERT_EQ(Fields(reading).size(), 10u) << reading;
    EXPECT_EQ(Fields(reading)[0], "3") << "the valves at zero";

    rig.peer->Write("2");
    std::string line;
    for (int i = 0; i < 20 && Fields(line = rig.peer->NextLine())[0] != "2"; ++i) {
    }
    EXPECT_EQ(Fields(line)[0], "2") << "the valves at differential balance";
    ASSERT_TRUE(rig.analyser.WaitForCommandCount(3, kPeerBoundMs));
    EXPECT_EQ(rig.analyser.Commands(), (std::vector<std::string>{"D", "1", "2"}));
}

TEST(SimDiagnostics, EachScreenSendsItsLines) {
    const struct {
        char screen;
        size_t values;
    } cases[] = {{'2', 7}, {'3', 10}, {'4', 6}, {'5', 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Rig rig;
        rig.Screen(c.screen);
        for (int i = 0; i < 3; ++i) {
            const std::string line = rig.peer->NextLine();
            EXPECT_EQ(line.substr(0, 4), std::string(" D") + c.screen + ",");
            EXPECT_EQ(Fields(line).size(), c.values) << line;
        }
    }
}

TEST(SimDiagnostics, ScreenZeroSendsOneLineOfEachScreenInTurn) {
    Rig rig;
    rig.Screen('0');
    std::string screens;
    for (int i = 0; i < 6; ++i) {
        screens += rig.peer->NextLine().substr(2, 1);
    }
    EXPECT_EQ(screens, "123451");
}

// On screen 2 a digit is the probe class; on 3 and 4 it chooses an output,
// whose value the analyser then asks for with an empty D line.
TEST(SimDiagnostics, SettingsReachTheNextLines) {
    const struct {
        char screen;
        std::string digit;
        std::string value;  // after the empty D line; none on screen 2
        size_t field;
        std::string shown;
    } cases[] = {
        {'2', "5", "", 6, "5"},         {'3', "2", "123.00\n", 6, "123"},
        {'3', "1", "77.00\n", 2, "77"}, {'4', "1", "200\n", 2, "200"},
        {'4', "4", "0\n", 5, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.screen) + "/" + c.digit);
        Rig rig;
        rig.Screen(c.screen);
        rig.peer->Write(c.digit);
        if (!c.value.empty()) {
            EXPECT_EQ(NextWith(*rig.peer, " D"), " D") << "the analyser asks for the value";
            rig.peer->Write(c.value);
        }
        std::string line;
        for (int i = 0; i < 20; ++i) {
            line = rig.peer->NextLine();
            if (Fields(line)[c.field] == c.shown) {
                break;
            }
        }
        EXPECT_EQ(Fields(line)[c.field], c.shown) << line;
        if (!c.value.empty()) {
            ASSERT_TRUE(rig.analyser.WaitForCommandCount(4, kPeerBoundMs));
            EXPECT_EQ(rig.analyser.Commands()[3], c.value) << "the value as one request";
        }
    }
}

TEST(SimDiagnostics, WithoutACuvetteTheTemperaturesRead80) {
    AnalyserConfig config = FastDiagnostics();
    config.diagnostics.noCuvette = true;
    Rig rig(config);
    rig.Screen('2');
    const auto v = Fields(rig.peer->NextLine());
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ((std::vector<std::string>{v[0], v[1], v[2]}),
              (std::vector<std::string>{"80", "80", "80"}));
}

// Measurement lines stop on a diagnostics screen; "Q" brings them back, and
// "R" too after a zero.
TEST(SimDiagnostics, QuitAndResetReturnToMeasurementLines) {
    for (const char leave : {'Q', 'R'}) {
        SCOPED_TRACE(leave);
        AnalyserConfig config = FastDiagnostics();
        config.sendMeasurements = true;
        config.lineIntervalMs = 15;
        Rig rig(config);
        ASSERT_FALSE(NextWith(*rig.peer, " M").empty());
        rig.Screen('1');
        ASSERT_FALSE(NextWith(*rig.peer, " D1,7,").empty());
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(rig.peer->NextLine().substr(0, 2), " D") << "no measurements";
        }
        rig.peer->Write(std::string(1, leave));
        if (leave == 'R') {
            EXPECT_EQ(NextWith(*rig.peer, " Z"), " Z,1");
        }
        EXPECT_FALSE(NextWith(*rig.peer, " M").empty());
        EXPECT_FALSE(rig.analyser.Diagnostics().Active());
    }
}

// The analyser's thread sleeps until its next line is due: a script that
// lets lines go, and the reading switch, wake it from another thread. Each
// allowance is made just as the thread goes back to sleep after the line
// before; a lost wake-up leaves the line unsent for good (measurement lines
// are an hour apart), so the test waits only for what was allowed.
TEST(SimDiagnostics, LinesAllowedFromAnotherThreadAlwaysGoOut) {
    AnalyserConfig config = FastDiagnostics();
    config.diagnostics.lineIntervalMs = 0;
    config.lineIntervalMs = 3600 * 1000;
    Rig rig(config);
    rig.peer->Write("D");
    ASSERT_TRUE(rig.analyser.WaitUntilAnswered(1, kPeerBoundMs));
    rig.peer->Write("1");
    ASSERT_TRUE(rig.analyser.WaitUntilAnswered(2, kPeerBoundMs));
    // The screen's answer went out before its byte counted as answered.
    rig.peer->Drop();
    int sent = 0;
    for (int round = 0; round < 600; ++round) {
        const int n = 1 + round % 3;
        if (round % 5 == 0) {
            rig.analyser.SetReading(false);
        }
        rig.analyser.AllowDiagnosticsLines(n);
        if (round % 5 == 0) {
            rig.analyser.SetReading(true);
        }
        for (int i = 0; i < n; ++i, ++sent) {
            ASSERT_EQ(rig.peer->NextLine().substr(0, 3), " D1") << "line " << sent;
        }
    }
    rig.peer->Write("Q");
    ASSERT_TRUE(rig.analyser.WaitUntilAnswered(3, kPeerBoundMs));
}

// The engine alone: what the program sends, then the screen's next lines.
struct Engine {
    explicit Engine(SimDiagnostics::Config config = {}) : diag(config) {}
    void Send(const std::string& bytes) {
        for (char c : bytes) {
            diag.OnByte(c);
        }
    }
    // The values of the screen's next line.
    std::vector<std::string> Next() {
        std::string line = diag.NextLine();
        line.erase(line.find_last_not_of(" \r") + 1);
        return Fields(line);
    }
    SimDiagnostics diag;
};

// With the automatic cuvette as the probe, screen 4 reports its lamps,
// temperature D/A and heating as set and a PAR that follows the lamps; the
// flow set point is taken at once.
TEST(SimDiagnostics, TheAutomaticCuvetteFollowsWhatIsSet) {
    Engine e;
    e.Send(
        "D2"
        "5");
    EXPECT_EQ(e.Next()[6], "5") << "the probe class";
    e.Send(
        "D3"
        "2"
        "450.00\n");
    EXPECT_EQ(e.Next()[6], "450") << "FlowSet at once";
    e.Send("D4");
    const auto off = e.Next();
    EXPECT_EQ(off[5], "0") << "the cuvette starts without heating";
    const int dark = std::stoi(off[0]);
    e.Send(
        "1"
        "255\n"
        "2"
        "255\n"
        "3"
        "100\n"
        "4"
        "0\n");
    const auto v = e.Next();
    EXPECT_EQ((std::vector<std::string>{v[2], v[3], v[4], v[5]}),
              (std::vector<std::string>{"255", "255", "100", "0"}));
    EXPECT_GT(std::stoi(v[0]), dark + 1000) << "PAR follows the lamps";
    e.Send(
        "4"
        "255\n");
    EXPECT_EQ(e.Next()[5], "255") << "heating";
}

TEST(SimDiagnostics, SwitchesMakeTheAnalyserMisbehave) {
    SimDiagnostics::Config cold;
    cold.analyserTemperature = 450;
    Engine coldEngine(cold);
    coldEngine.Send("D1");
    EXPECT_EQ(coldEngine.Next()[5], "450") << "ALT";

    SimDiagnostics::Config stuck;
    stuck.flowSetStuckAt = 449.5f;
    Engine stuckEngine(stuck);
    stuckEngine.Send(
        "D3"
        "2"
        "450.00\n");
    EXPECT_EQ(stuckEngine.Next()[6], "449.5");

    SimDiagnostics::Config noCuvette;
    noCuvette.noCuvette = true;
    Engine bare(noCuvette);
    bare.Send(
        "D2"
        "5"
        "5");
    EXPECT_EQ(bare.Next()[6], "4") << "the probe never becomes the automatic cuvette";
}

// The cuvette head's events on screen 2: open, closed and the record key in
// that order and over again, or never (closed throughout); none before the
// automatic cuvette is the probe. The program records from when the person
// answers its prompt, however late: every stretch of one round of lines
// holds each event.
TEST(SimDiagnostics, TheHqvEventsComeInOrderOrNever) {
    using Events = SimDiagnostics::Config::HqvEvents;
    const struct {
        Events events;
        std::string states;
        std::string inEveryRound;
    } cases[] = {
        {Events::InOrder, "1 0 1 2 1 0 1 2 1 0 1 2 1 0", "012"},
        {Events::Never, "1", "1"},
        {Events::Open, "0", "0"},
    };
    constexpr int kRound = SimDiagnostics::kHqvCycleLines;
    for (const auto& c : cases) {
        SimDiagnostics::Config config;
        config.hqvEvents = c.events;
        Engine e(config);
        e.Send("D2");
        EXPECT_EQ(e.Next()[5], "0") << "before the probe is the automatic cuvette";
        e.Send("5");
        std::string states;
        std::string lines;
        for (int i = 0; i < 3 * kRound + 10; ++i) {
            const std::string s = e.Next()[5];
            lines += s;
            if (states.empty() || states.substr(states.size() - 1) != s) {
                states += (states.empty() ? "" : " ") + s;
            }
        }
        EXPECT_EQ(states, c.states);
        for (size_t from = 0; from + kRound <= lines.size(); ++from) {
            std::string seen = lines.substr(from, kRound);
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            EXPECT_EQ(seen, c.inEveryRound) << "the round from line " << from;
        }
    }
    Events parsed = Events::Open;
    EXPECT_TRUE(sim::ParseHqvEvents("in-order", parsed));
    EXPECT_EQ(parsed, Events::InOrder);
    EXPECT_TRUE(sim::ParseHqvEvents("never", parsed));
    EXPECT_EQ(parsed, Events::Never);
    EXPECT_FALSE(sim::ParseHqvEvents("sometimes", parsed));
}

}  // namespace
