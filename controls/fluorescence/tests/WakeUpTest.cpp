// The wake-up thread and Connect: draining, waking, the progress messages,
// the link's opening and closing.
#include <utility>

#include "controls/fluorescence/WakeUpThread.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"

namespace glimmettest {
namespace {

using Posts = std::vector<std::pair<uintptr_t, intptr_t>>;

// Runs the thread's procedure on this thread against the simulated module.
struct WakeUpRun {
    // The line is built from module and clock, so both are declared before it; the checks read the
    // same two objects after the run.
    platform::ManualClock clock{0};
    CModuleSim module;
    CMemoryModuleLine line{module, clock};
    platform::AutoResetEvent stop;
    Posts posts;
    int result = -1;

    // The whole wake-up runs to its end inside the constructor, so a test only has to compare
    // posts, result, the bytes received and the simulated time.
    explicit WakeUpRun(ModuleConfig config) : module(std::move(config)) {
        line.Open(1);
        result = WakeUpThread(line, stop, [this](uintptr_t code, intptr_t count) {
            posts.emplace_back(code, count);
        });
    }
};

// The posts of an undisturbed drain: code 1 with a count that rises by one, five posts over the
// 500 ms.
Posts Drained() {
    return {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
}

TEST(WakeUpThreadTest, DrainsThenWakesTheModuleOnItsThirdAttempt) {
    ModuleConfig config;
    config.wakeOnAttempt = 3;
    WakeUpRun run(config);
    Posts expected = Drained();
    // Attempt n posts 5 * n, so the first attempt repeats the drain's last count of 5. Code 100
    // ends a wake-up that was answered, and the procedure then returns 0.
    expected.insert(expected.end(), {{1, 5}, {1, 10}, {1, 15}, {100, 0}});
    EXPECT_EQ(run.posts, expected);
    EXPECT_EQ(run.result, 0);
    // Three "ii", a pad after each of the two that went unanswered.
    EXPECT_EQ(run.module.Received(),
              std::string("ii") + std::string(7, '\0') + "ii" + std::string(7, '\0') + "ii");
    // Drain 500 ms, two unanswered attempts of 224 ms, the answer after 128.
    EXPECT_EQ(run.clock.NowMs(), 500 + 2 * 224 + 128);
}

TEST(WakeUpThreadTest, ASilentModuleIsReportedAfterTenAttempts) {
    ModuleConfig config;
    // With 0 the module answers no attempt.
    config.wakeOnAttempt = 0;
    WakeUpRun run(config);
    Posts expected = Drained();
    // Ten attempts give the counts 5, 10 and so on to 50; code 10 then reports the failure and the
    // result is 1.
    for (int n = 5; n <= 50; n += 5) {
        expected.emplace_back(1, n);
    }
    expected.emplace_back(10, 0);
    EXPECT_EQ(run.posts, expected);
    EXPECT_EQ(run.result, 1);
}

TEST(WakeUpThreadTest, AFloodedLineIsAFailedWakeUp) {
    ModuleConfig config;
    config.drainFlood = true;
    WakeUpRun run(config);
    // The first look finds the line quiet; 511 bytes come within 300 ms.
    EXPECT_EQ(run.posts, (Posts{{1, 1}, {10, 0}}));
    // The result and the closing code 10 are those of a silent module, but the drain stops after
    // one post and no "ii" is sent.
    EXPECT_EQ(run.result, 1);
    EXPECT_TRUE(run.module.Received().empty());
}

TEST(WakeUpThreadTest, AStopEndsItAtOnceWithoutAnotherPost) {
    platform::ManualClock clock{0};
    CModuleSim module;
    CMemoryModuleLine line{module, clock};
    line.Open(1);
    platform::AutoResetEvent stop;
    // The stop is set before the procedure starts. The result is 1, as after a failure, so only
    // the missing code 10 tells the two endings apart.
    stop.Set();
    Posts posts;
    EXPECT_EQ(WakeUpThread(line, stop, [&](uintptr_t c, intptr_t n) { posts.emplace_back(c, n); }),
              1);
    EXPECT_TRUE(posts.empty());
}

using ConnectTest = GlimmetFixture;

TEST_F(ConnectTest, ProgressReadsInitializingWithItsDots) {
    // The thread is held at time 0, before its first post, so that the counts sent below by hand
    // are the only ones shown.
    line->HoldWakeUpAt(0);
    ASSERT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
    EXPECT_EQ(ctrl->GetMessageText(), "Connecting on COM2");
    ASSERT_TRUE(line->WaitUntilHeld(5000));
    const struct {
        intptr_t count;
        const char* text;
    } cases[] = {{1, "Initializing 0.."}, {2, "Initializing 0..."}, {4, "Initializing 0....."},
                 {5, "Initializing 1."},  {10, "Initializing 2."},  {15, "Initializing 3."},
                 {50, "Initializing 10."}};
    // The number is the count divided by 5 and the dots are the remainder plus one: 4 gives 0 and
    // five dots, 5 gives 1 and one dot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_WAKEUP_PROGRESS, 1, c.count);
        EXPECT_EQ(ctrl->GetMessageText(), c.text);
        EXPECT_EQ(ctrl->IsMessageShown(), 1);
    }
    // Closing also ends the thread that is still held.
    ctrl->Connect(0, 2);
}

TEST_F(ConnectTest, ResultsOfConnect) {
    // Port 7 is not in the list, port 3 fails with 5 and port 4 with 13. The first two results
    // below are plain error numbers, while 13 comes back as kConnectFailed.
    line->SetPorts({1, 2, 3, 4});
    line->FailOpen(3, 5);
    line->FailOpen(4, 13);
    // Closing with nothing open gives the same result as a real closing.
    EXPECT_EQ(ctrl->Connect(0, 2), CGlimmetCtrl::kConnectClosed);
    EXPECT_EQ(ctrl->Connect(1, 7), 2);
    EXPECT_EQ(ctrl->Connect(1, 3), 5);
    EXPECT_EQ(ctrl->Connect(1, 4), CGlimmetCtrl::kConnectFailed);
    EXPECT_EQ(ctrl->GetMessageText(), "");
    EXPECT_EQ(ConnectAndWake(2), CGlimmetCtrl::kConnectStarting);
    // The same port again leaves the open link alone; the events below hold a single opening.
    EXPECT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectAlready);
    EXPECT_EQ(ctrl->Port().GetPortNumber(), 2);
    EXPECT_EQ(ctrl->Connect(0, 2), CGlimmetCtrl::kConnectClosed);
    EXPECT_EQ(ctrl->Port().IsOpen(), 0);
    EXPECT_EQ(ctrl->Port().GetPortNumber(), -1);
    // The failed openings leave no trace here, neither an "open" nor a "close".
    EXPECT_EQ(line->Events(), (std::vector<std::string>{"open 2", "purge", "close"}));
}

TEST_F(ConnectTest, AModuleAnsweringTheThirdAttemptIsIdentifiedAndPolled) {
    ModuleConfig config;
    config.wakeOnAttempt = 3;
    Make(config);
    ASSERT_EQ(ConnectAndWake(), CGlimmetCtrl::kConnectStarting);
    EXPECT_EQ(events.calls, std::vector<std::string>{"ConnectionChange 1 100"});
    // The wake-up, then the identification, the settings and the poll.
    EXPECT_EQ(TakeCommands(),
              (std::vector<std::string>{"i", "i", "i", "i", "s", "c", "l", "g 50", "n 3", "m 1"}));
    EXPECT_EQ(ctrl->Module().IsOnline(), 1);
    EXPECT_EQ(ctrl->Module().GetMinor(), 5);
    // The three parts agree with the last commands above: "m 1", "n 3" and "g 50".
    EXPECT_EQ(ctrl->Module().SettingsText(), "On:3:50");
    EXPECT_EQ(loop.TimerDueIn(ctrl.get(), CGlimmetCtrl::kPollTimer), 500);
    // Exactly the time the timer still had to run, so one poll is sent.
    loop.AdvanceBy(500);
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{"r", "r", "z"}));
}

TEST_F(ConnectTest, SilenceAndAFloodBothLoseTheLinkWith200) {
    for (const bool flood : {false, true}) {
        SCOPED_TRACE(flood);
        ModuleConfig config;
        config.wakeOnAttempt = 0;
        config.drainFlood = flood;
        Make(config);
        // Otherwise the second pass would still hold the event of the first.
        events.Clear();
        ASSERT_EQ(ConnectAndWake(), CGlimmetCtrl::kConnectStarting);
        EXPECT_EQ(events.calls, std::vector<std::string>{"ConnectionChange 0 200"});
        EXPECT_EQ(ctrl->Port().IsOpen(), 0);
        EXPECT_EQ(line->Events().back(), "close");
        EXPECT_EQ(ctrl->GetMessageText(), "");
    }
}

TEST_F(ConnectTest, AnotherPortClosesTheFirstOneBeforeWakingOnTheNew) {
    Online();
    // Discards what going online has sent, so that the front of the next list is the first command
    // of the change of port.
    TakeCommands();
    EXPECT_EQ(ConnectAndWake(3), CGlimmetCtrl::kConnectStarting);
    EXPECT_EQ(line->Events(),
              (std::vector<std::string>{"open 2", "purge", "close", "open 3", "purge"}));
    // The measuring light went off on the old port first.
    const std::vector<std::string> commands = TakeCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "m 0");
    EXPECT_EQ(ctrl->Port().GetPortNumber(), 3);
    // The change of port reports no loss of the first link: the host sees two successful
    // connections and no "ConnectionChange 0" between them.
    EXPECT_EQ(events.Connections(),
              (std::vector<std::string>{"ConnectionChange 1 100", "ConnectionChange 1 100"}));
}

TEST_F(ConnectTest, AClosingDuringTheWakeUpEndsItAndNothingMoreIsPosted) {
    // At 250 ms the drain has posted the counts 1 and 2, and the 2 reads as "Initializing 0...".
    line->HoldWakeUpAt(250);
    ASSERT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
    ASSERT_TRUE(line->WaitUntilHeld(5000));
    loop.RunUntilIdle();
    EXPECT_EQ(ctrl->GetMessageText(), "Initializing 0...");
    EXPECT_EQ(ctrl->Connect(0, 2), CGlimmetCtrl::kConnectClosed);
    // The thread was joined before the line closed.
    EXPECT_EQ(line->Events().back(), "close");
    // Runs the loop once more, so that a post left over from the ended thread would show up as an
    // event or a message.
    loop.RunUntilIdle();
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(ctrl->GetMessageText(), "");
    EXPECT_EQ(ctrl->IsMessageShown(), 0);
    EXPECT_FALSE(module->IsAwake());
}

TEST_F(ConnectTest, AWakeUpOfAnEarlierOpeningIsNotTakenForTheCurrentOne) {
    ModuleConfig config;
    config.wakeOnAttempt = 0;
    Make(config);
    // The first opening's thread ends unanswered while the host moves on.
    ASSERT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
    // The thread has finished, but the loop has not run since, so its failure is still unhandled
    // when port 3 is opened.
    ctrl->Port().JoinWakeUp();
    line->HoldWakeUpAt(clock.NowMs());
    ASSERT_EQ(ctrl->Connect(1, 3), CGlimmetCtrl::kConnectStarting);
    ASSERT_TRUE(line->WaitUntilHeld(5000));
    // Were the old failure taken for the new opening, it would raise "ConnectionChange 0 200" and
    // close port 3.
    loop.RunUntilIdle();
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(ctrl->Port().GetPortNumber(), 3);
    ctrl->Connect(0, 3);
}

}  // namespace
}  // namespace glimmettest
