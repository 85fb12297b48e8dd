// The control on the system's serial device, with the simulated module on a
// pseudo-terminal in real time: the transport that the program uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "platform/testing/PumpUntil.h"
#include "tools/module-sim/CModuleSimTerminal.h"

namespace glimmettest {
namespace {

struct SerialLineTest : ::testing::Test {
    platform::SteadyClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    EventLog events;
    CModuleSim module;
    CModuleSimTerminal terminal{module};

    SerialLineTest() { host.Attach(loop); }
    ~SerialLineTest() override {
        ::unsetenv("ORVANE_COM9");
        host.Verify();
    }
};

// Runs the loop on real time (posted messages and timers) until pred holds.
bool RunUntil(platform::EventLoop& loop, const std::function<bool()>& pred) {
    return platform::PumpUntil(
        loop,
        [&] {
            loop.RunUntilIdle();
            return pred();
        },
        10000, 20);
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(SerialLineTest, WakesIdentifiesPollsAndClosesOverAPseudoTerminal) {
    ASSERT_TRUE(terminal.Start());
    ::setenv("ORVANE_COM9", terminal.DevicePath().c_str(), 1);
    CGlimmetCtrl ctrl(events, ui);
    ASSERT_EQ(ctrl.Connect(1, 9), CGlimmetCtrl::kConnectStarting);
    ASSERT_TRUE(RunUntil(loop, [&] { return !events.calls.empty(); }));
    EXPECT_EQ(events.calls, std::vector<std::string>{"ConnectionChange 1 100"});
    ASSERT_TRUE(RunUntil(loop, [&] { return Has(module.Commands(), "z"); }))
        << testing::PrintToString(module.Commands());
    EXPECT_EQ(ctrl.Connect(0, 9), CGlimmetCtrl::kConnectClosed);
    // The module reads on its own thread: its last command arrives when it does.
    EXPECT_TRUE(RunUntil(loop, [&] { return module.Commands().back() == "m 0"; }))
        << testing::PrintToString(module.Commands());
    EXPECT_EQ(events.calls.size(), 1u);
}

TEST_F(SerialLineTest, APortThatDoesNotExist) {
    ::setenv("ORVANE_COM9", "/nonexistent/tty", 1);
    CGlimmetCtrl ctrl(events, ui);
    EXPECT_EQ(ctrl.Connect(1, 9), 2);
}

}  // namespace
}  // namespace glimmettest
