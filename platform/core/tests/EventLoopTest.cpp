/*
 * Runs an event loop mostly on simulated time and checks when timers, posted messages and nested
 * runs execute. Timers are keyed by an owner address plus an id and repeat until killed or
 * replaced. AdvanceBy carries the ManualClock forward and fires what comes due on the way,
 * RunUntilIdle works off posted messages, and Run stays inside the loop until its RunFrame is
 * ended with a code. Due times can therefore be checked to the millisecond without sleeping.
 */
#include "platform/core/EventLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Event.h"

namespace platform {
namespace {

// The clock is declared before the loop because members are built in that order and the loop's
// initializer takes the clock.
struct LoopFixture : ::testing::Test {
    ManualClock clock;
    EventLoop loop{clock};
    const int owner = 0;
};

TEST_F(LoopFixture, WatchdogRestartedByDataFiresOnlyAfterSilence) {
    std::vector<int64_t> fired;
    auto arm = [&] {
        // Setting the same owner and id again replaces the pending timer: armed at 0 it was due at
        // 5000, armed again at 4000 it is due at 9000.
        loop.SetTimer(&owner, 2, 5000, [&] {
            fired.push_back(clock.NowMs());
            loop.KillTimer(&owner, 2);
        });
    };
    arm();
    loop.AdvanceBy(4000);
    arm();  // data arrived: the watchdog starts again
    // Now at 8999: past the old due time of 5000 and one millisecond short of the new one.
    loop.AdvanceBy(4999);
    EXPECT_TRUE(fired.empty());
    loop.AdvanceBy(1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 9000);
    loop.AdvanceBy(20000);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(LoopFixture, AHandlerThatMovesTheClockOnIsNotSetBack) {
    // A timer whose handler waits on a simulated line: 1.2 s pass inside it.
    loop.SetTimer(&owner, 1, 500, [&] {
        loop.KillTimer(&owner, 1);
        clock.Advance(1200);
    });
    loop.AdvanceBy(1000);
    // The timer fires at 500 and its handler adds 1200, which passes the 1000 AdvanceBy was
    // heading for. Setting the clock to that target afterwards would move time backwards.
    EXPECT_EQ(clock.NowMs(), 1700);
}

TEST_F(LoopFixture, FirstTickAfter500ThenEvery1000) {
    std::vector<int64_t> ticks;
    loop.SetTimer(&owner, 1, 500, [&] {
        ticks.push_back(clock.NowMs());
        if (ticks.size() == 1) {
            // Replaces the timer from inside its own handler. The new lambda refers to the test's
            // locals, not to the outer lambda, so it outlives the handler it replaces.
            loop.SetTimer(&owner, 1, 1000, [&] { ticks.push_back(clock.NowMs()); });
        }
    });
    loop.AdvanceBy(3600);
    EXPECT_EQ(ticks, (std::vector<int64_t>{500, 1500, 2500, 3500}));
    // The last tick was at 3500, the next is due at 4500, and the clock stands at 3600.
    EXPECT_EQ(loop.TimerDueIn(&owner, 1), 900);
}

TEST_F(LoopFixture, TimersOfOneDueTimeFireInOrderAndCanKillEachOther) {
    std::vector<int> order;
    const int other = 0;
    loop.SetTimer(&owner, 1, 100, [&] {
        order.push_back(1);
        loop.KillTimer(&other, 1);
    });
    loop.SetTimer(&other, 1, 150, [&] { order.push_back(2); });
    loop.AdvanceBy(200);
    // The timers share id 1 and differ by owner address. The first fires at 100, kills the other
    // before its time at 150, and fires again at 200.
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
    EXPECT_FALSE(loop.HasTimer(&other, 1));
}

TEST_F(LoopFixture, MessagePostedFromAnotherThreadRunsOnLoopThread) {
    std::thread::id handledOn;
    std::thread worker([&] { loop.Post([&] { handledOn = std::this_thread::get_id(); }); });
    worker.join();
    ASSERT_TRUE(loop.WaitForPosted(5000));
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(LoopFixture, NestedRunKeepsHandlingPostsAndTimersAndReturnsItsCode) {
    std::vector<std::string> seen;
    int result = 0;
    loop.Post([&] {
        RunFrame modal;
        loop.Post([&] { seen.push_back("posted inside"); });
        loop.SetTimer(&owner, 7, 1000, [&] {
            seen.push_back("timer");
            loop.KillTimer(&owner, 7);
            modal.End(42);
        });
        // Entered from within a handler, so the loop must be re-entrant; modal lives on this
        // handler's stack until Run returns.
        result = loop.Run(modal);
        seen.push_back("after modal");
    });
    loop.RunUntilIdle();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen, (std::vector<std::string>{"posted inside", "timer", "after modal"}));
    // Nothing here advanced the clock: the nested run moved simulated time to the timer by itself.
    EXPECT_EQ(clock.NowMs(), 1000);
}

TEST_F(LoopFixture, WorkDoneHandlerRunsOnceAfterEachStretchOfWork) {
    int calls = 0;
    std::vector<int> ranBefore;  // messages handled when it was called
    int ran = 0;
    loop.SetWorkDoneHandler([&] {
        ++calls;
        ranBefore.push_back(ran);
    });
    loop.RunUntilIdle();
    EXPECT_EQ(calls, 0) << "nothing was done";
    loop.Post([&] { ++ran; });
    loop.Post([&] { ++ran; });
    loop.RunUntilIdle();
    EXPECT_EQ(ranBefore, std::vector<int>{2}) << "once, after both";
    loop.SetTimer(&owner, 1, 100, [&] {
        ++ran;
        loop.KillTimer(&owner, 1);
    });
    loop.AdvanceBy(50);
    EXPECT_EQ(calls, 1) << "a timer not yet due is no work";
    EXPECT_EQ(loop.NextTimerDueIn(), 50);
    loop.AdvanceBy(50);
    EXPECT_EQ(ranBefore, (std::vector<int>{2, 3}));
    EXPECT_EQ(loop.NextTimerDueIn(), -1);

    // What the caller of a run changed before it counts as work: mirrored
    // before the run waits.
    int calledInRun = 0;
    loop.Post([&] {
        RunFrame modal;
        loop.SetTimer(&owner, 2, 10, [&] {
            loop.KillTimer(&owner, 2);
            modal.End(0);
        });
        const int before = calls;
        loop.Run(modal);
        calledInRun = calls - before;
    });
    loop.RunUntilIdle();
    // The count goes from 2 to 3 inside the run; the timer that ends the run adds no further call
    // before Run returns.
    EXPECT_EQ(calledInRun, 1);
    EXPECT_EQ(calls, 4) << "and once after the message that ran it";
    // The handler refers to locals of this test, which are gone before the fixture destroys the
    // loop.
    loop.SetWorkDoneHandler(nullptr);
}

TEST_F(LoopFixture, RunThatNothingCanEndFailsInsteadOfHanging) {
    RunFrame frame;
    // On a simulated clock with no post and no timer pending, no time step could ever end the
    // frame.
    EXPECT_THROW(loop.Run(frame), std::logic_error);
}

struct Target : MessageTarget {
    std::vector<uint32_t> got;
    intptr_t OnMessage(uint32_t msg, uintptr_t, intptr_t) override {
        got.push_back(msg);
        return 1;
    }
};

TEST_F(LoopFixture, MessagesToADestroyedTargetAreDropped) {
    auto target = std::make_unique<Target>();
    Target kept;
    loop.PostMessage(*target, 10);
    loop.PostMessage(kept, 11);
    target.reset();
    loop.RunUntilIdle();
    EXPECT_EQ(kept.got, (std::vector<uint32_t>{11}));
    // SendMessage skips the queue and hands back what OnMessage returned.
    EXPECT_EQ(EventLoop::SendMessage(kept, 12), 1);
}

TEST(SteadyLoop, RunWakesForPostFromThread) {
    SteadyClock clock;
    EventLoop loop(clock);
    RunFrame frame;
    std::thread worker([&] { loop.Post([&] { frame.End(7); }); });
    EXPECT_EQ(loop.Run(frame), 7);
    worker.join();
}

TEST(AutoResetEvent, ResetsAfterEachWait) {
    AutoResetEvent e;
    EXPECT_FALSE(e.Wait(0));
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    // The successful wait above used up the signal.
    EXPECT_FALSE(e.Wait(0));
    std::thread t([&] { e.Set(); });
    // Set may come before or after this wait begins; both orders must succeed.
    EXPECT_TRUE(e.Wait(5000));
    t.join();
}

}  // namespace
}  // namespace platform
