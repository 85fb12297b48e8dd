#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerEvents.h"
#include "platform/testing/FakeLogin1.h"
#include "platform/testing/PrivateBus.h"
#include "platform/testing/PumpUntil.h"

namespace platform {
namespace {

// An inhibitor lock of this program's, in block mode, against what.
void ExpectOurs(const FakeLogin1::Inhibit& lock, const std::string& what) {
    EXPECT_EQ(lock.what, what);
    EXPECT_EQ(lock.who, "Orvane");
    EXPECT_EQ(lock.why, "Recording from the analyser");
    EXPECT_EQ(lock.mode, "block");
}

// The power manager on a bus of the test's own.
class LogindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.Address().empty()) << bus.Error();
        login1 = std::make_unique<FakeLogin1>(bus.Address());
        ASSERT_TRUE(login1->Ready()) << login1->Error();
    }

    PrivateBus bus;
    std::unique_ptr<FakeLogin1> login1;
};

// A connection holds one "idle:sleep" inhibitor from its beginning, on any
// PC; the replacing writes (on battery) need no other; a restoring write
// closes it, and nothing is taken again until the next connection.
TEST_F(LogindTest, AConnectionHoldsOneInhibitorFromItsBeginningUntilTheTimeOutsAreRestored) {
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, kRealTimeBoundMs);
    int value = 0;
    ASSERT_TRUE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value)) << idle.FailureText();
    EXPECT_EQ(value, 1800);  // the manager's own idle time-out, in seconds
    EXPECT_TRUE(login1->Inhibits().empty());

    for (size_t connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        idle.BeginConnection();
        std::vector<FakeLogin1::Inhibit> calls = login1->Inhibits();
        ASSERT_EQ(calls.size(), connection + 1);
        ExpectOurs(calls[connection], "idle:sleep");
        EXPECT_TRUE(idle.Holding());
        EXPECT_FALSE(login1->LockClosed(connection, 0));
        if (connection == 0) {
            // On battery the time-outs are replaced too: the same lock.
            EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
            EXPECT_TRUE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 140, 0));
            EXPECT_TRUE(idle.Write(IDLE_SET_THIRD_TIMEOUT, 200, 0));
            ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
            EXPECT_EQ(value, 140);
        }
        // Kept alive while held: no second lock.
        EXPECT_TRUE(idle.KeepAlive());
        EXPECT_EQ(login1->Inhibits().size(), connection + 1);

        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        EXPECT_FALSE(idle.Holding());
        EXPECT_TRUE(login1->LockClosed(connection, kRealTimeBoundMs));
        EXPECT_TRUE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 900, 1));
        EXPECT_TRUE(idle.Write(IDLE_SET_THIRD_TIMEOUT, 1800, 1));
        ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
        EXPECT_EQ(value, 600);
        // Restored: nothing to keep alive, nothing taken.
        EXPECT_TRUE(idle.KeepAlive());
        EXPECT_EQ(login1->Inhibits().size(), connection + 1);
    }
}

TEST_F(LogindTest, GoingAwayReleasesTheLock) {
    {
        LogindIdleTimeOuts idle(bus.Address(), 0, 0, kRealTimeBoundMs);
        idle.BeginConnection();
        ASSERT_TRUE(idle.Holding());
    }
    EXPECT_TRUE(login1->LockClosed(0, kRealTimeBoundMs));
}

// What the listener is told, in order.
struct Told {
    bool awake;
    std::string why;
};

// The manager's answers reach the listener on a loop of the test's own.
struct Listening {
    explicit Listening(LogindIdleTimeOuts& idle) {
        idle.SetListener(
            [this](bool awake, const std::string& why) {
                told.push_back({awake, why});
            },
            [this](std::function<void()> call) { loop.Post(std::move(call)); });
    }
    ManualClock clock;
    EventLoop loop{clock};
    std::vector<Told> told;
};

// A manager that owns its name and never answers: the caller waits once a
// connection for the lock and once for a read, a short while each, and is
// told nothing while the call is on its way; once the call has failed (the
// bus's own time-out) the listener is told why, once. The lock is asked for
// once a connection: nothing more while the call hangs, nor after it failed.
TEST(LogindIdleTimeOuts, AManagerThatNeverAnswersIsBlamedOnlyOnceItsCallHasFailed) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    FakeLogin1 silent(bus.Address(), FakeLogin1::Mode::Silent);
    ASSERT_TRUE(silent.Ready()) << silent.Error();
    constexpr int kBudgetMs = 100;
    constexpr int kAnswerMs = 1500;
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, kBudgetMs, kAnswerMs);
    Listening listening(idle);
    const std::vector<Told>& told = listening.told;
    for (size_t connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        idle.BeginConnection();
        EXPECT_FALSE(idle.Holding());
        EXPECT_TRUE(idle.Pending());
        EXPECT_EQ(idle.FailureText(), "");
        const int64_t waited = idle.WaitedUs();
        EXPECT_GE(waited, kBudgetMs * 1000);
        // Not waited for again: the writes and the presses answer at once.
        EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
        EXPECT_FALSE(idle.KeepAlive());
        EXPECT_EQ(idle.WaitedUs(), waited);
        // A read waits once a connection, its own while.
        int value = 0;
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));
        const int64_t read = idle.WaitedUs() - waited;
        EXPECT_GE(read, kBudgetMs * 1000);
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));
        EXPECT_EQ(idle.WaitedUs(), waited + read);
        // The replacement is not in force: the PC's own value reads back.
        ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
        EXPECT_EQ(value, 600);
        listening.loop.RunUntilIdle();
        EXPECT_EQ(told.size(), connection) << "nothing is told while the call is on its way";

        ASSERT_TRUE(PumpUntil(listening.loop, [&] { return told.size() == connection + 1; }));
        EXPECT_FALSE(told.back().awake);
        EXPECT_EQ(told.back().why,
                  "the power manager (systemd-logind) did not answer within 1500 ms");
        EXPECT_FALSE(idle.Pending());
        EXPECT_EQ(idle.FailureText(), told.back().why);
        EXPECT_FALSE(idle.KeepAlive());
        EXPECT_FALSE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 140, 0));
        listening.loop.RunUntilIdle();
        EXPECT_EQ(told.size(), connection + 1);
        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        EXPECT_FALSE(idle.Holding());
    }
    EXPECT_EQ(silent.InhibitCalls(), 2) << "one call for the lock a connection";
}

// A manager that answers after the caller stopped waiting: nothing is told
// while the call is on its way; its answer is told when it comes, once. A
// lock is kept (and its replacement read back from then on), a refusal is
// the warning. A restoring write closes a kept lock.
TEST(LogindIdleTimeOuts, ALateAnswerIsToldWhenItComesAndNotBefore) {
    struct Case {
        const char* name;
        FakeLogin1::Mode mode;
        bool held;
        const char* said;  // the start of the one thing told
    };
    const Case cases[] = {
        {"a lock", FakeLogin1::Mode::Late, true,
         "the power manager (systemd-logind) answered after "},
        {"a refusal", FakeLogin1::Mode::LateRefusing, false,
         "the power manager (systemd-logind) refused to keep the PC awake: Access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_FALSE(bus.Address().empty()) << bus.Error();
        constexpr int kLateMs = 1000;
        FakeLogin1 late(bus.Address(), c.mode, kLateMs);
        ASSERT_TRUE(late.Ready()) << late.Error();
        LogindIdleTimeOuts idle(bus.Address(), 600, 900, 100);
        Listening listening(idle);
        const std::vector<Told>& told = listening.told;

        idle.BeginConnection();
        EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
        EXPECT_FALSE(idle.Holding());
        EXPECT_TRUE(idle.Pending());
        listening.loop.RunUntilIdle();
        EXPECT_TRUE(told.empty()) << "nothing is told before the answer";

        ASSERT_TRUE(PumpUntil(listening.loop, [&] { return !told.empty(); }));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].awake, c.held);
        EXPECT_EQ(told[0].why.rfind(c.said, 0), 0u) << told[0].why;
        EXPECT_EQ(idle.Holding(), c.held);
        EXPECT_FALSE(idle.Pending());
        int value = 0;
        ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
        EXPECT_EQ(value, c.held ? 140 : 600);
        if (c.held) {
            int tookMs = 0;
            EXPECT_EQ(
                std::sscanf(told[0].why.c_str(),
                            "the power manager (systemd-logind) answered after %d ms", &tookMs),
                1);
            EXPECT_GE(tookMs, kLateMs);
            EXPECT_TRUE(idle.FailureText().empty());
            ASSERT_EQ(late.Inhibits().size(), 1u);
            ExpectOurs(late.Inhibits()[0], "idle:sleep");
            EXPECT_FALSE(late.LockClosed(0, 0));
        } else {
            EXPECT_EQ(idle.FailureText(), told[0].why);
        }
        // Asked for nothing more, and nothing more to tell.
        EXPECT_EQ(idle.KeepAlive(), c.held);
        EXPECT_EQ(late.InhibitCalls(), 1);

        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        if (c.held) {
            EXPECT_TRUE(late.LockClosed(0, kRealTimeBoundMs));
        }
        listening.loop.RunUntilIdle();
        EXPECT_EQ(told.size(), 1u);
    }
}

// A manager that refuses the lock (as polkit may for a remote session), or
// leaves the lock's call unanswered while its idle time-out reads: the lock
// is asked for once a connection, whatever the writes and the presses do,
// the failure is told once, when the call has failed, and the replaced
// time-outs are never read back as in force.
TEST(LogindIdleTimeOuts, ALockNotGivenIsAskedForOnceAConnection) {
    struct Case {
        const char* name;
        FakeLogin1::Mode mode;
        bool toldAtOnce;
        const char* why;
    };
    const Case cases[] = {
        {"refused", FakeLogin1::Mode::Refusing, true,
         "the power manager (systemd-logind) refused to keep the PC awake: Access denied"},
        {"never answered", FakeLogin1::Mode::InhibitHangs, false,
         "the power manager (systemd-logind) did not answer within 600 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_FALSE(bus.Address().empty()) << bus.Error();
        FakeLogin1 login1(bus.Address(), c.mode);
        ASSERT_TRUE(login1.Ready()) << login1.Error();
        LogindIdleTimeOuts idle(bus.Address(), 600, 900, 100, 600);
        Listening listening(idle);
        const std::vector<Told>& told = listening.told;
        for (size_t connection = 0; connection < 2; ++connection) {
            SCOPED_TRACE(connection);
            idle.BeginConnection();
            EXPECT_EQ(told.size(), connection + (c.toldAtOnce ? 1 : 0));
            EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
            EXPECT_FALSE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 140, 0));
            EXPECT_FALSE(idle.Write(IDLE_SET_THIRD_TIMEOUT, 200, 0));
            int value = 0;
            EXPECT_TRUE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value)) << idle.FailureText();
            EXPECT_EQ(value, 1800);
            ASSERT_TRUE(PumpUntil(listening.loop, [&] { return told.size() == connection + 1; }));
            EXPECT_FALSE(told.back().awake);
            EXPECT_EQ(told.back().why, c.why);
            for (int press = 0; press < 5; ++press) {
                EXPECT_FALSE(idle.KeepAlive());
            }
            ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
            EXPECT_EQ(value, 600) << "a replacement without the lock is not in force";
            listening.loop.RunUntilIdle();
            EXPECT_EQ(told.size(), connection + 1);
            EXPECT_EQ(login1.InhibitCalls(), static_cast<int>(connection) + 1);
            EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        }
        EXPECT_TRUE(login1.Inhibits().empty());
    }
}

// A manager that hung is replaced while connected (systemd's watchdog ends
// it and starts another): the lock that is missing is asked of the new one,
// held, and told as kept. A lock held already is not asked for again.
TEST(LogindIdleTimeOuts, AManagerThatTakesOverIsAskedForTheMissingLock) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    auto hung = std::make_unique<FakeLogin1>(bus.Address(), FakeLogin1::Mode::Silent);
    ASSERT_TRUE(hung->Ready()) << hung->Error();
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, 100, kRealTimeBoundMs);
    Listening listening(idle);
    const std::vector<Told>& told = listening.told;
    idle.BeginConnection();
    EXPECT_FALSE(idle.Holding());
    EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));

    hung.reset();
    FakeLogin1 started(bus.Address());
    ASSERT_TRUE(started.Ready()) << started.Error();
    ASSERT_TRUE(PumpUntil(listening.loop, [&] { return !told.empty() && told.back().awake; }));
    EXPECT_TRUE(idle.Holding());
    EXPECT_EQ(told.back().why.rfind("the power manager (systemd-logind) was started again and "
                                    "answered after ",
                                    0),
              0u)
        << told.back().why;
    // The hung one's call ended with it: told as failed before, if at all.
    for (size_t n = 0; n + 1 < told.size(); ++n) {
        EXPECT_FALSE(told[n].awake) << told[n].why;
    }
    ASSERT_EQ(started.Inhibits().size(), 1u);
    ExpectOurs(started.Inhibits()[0], "idle:sleep");
    EXPECT_FALSE(started.LockClosed(0, 0));
    int value = 0;
    ASSERT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
    EXPECT_EQ(value, 140) << "the replacement is in force with the lock";

    EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
    EXPECT_TRUE(started.LockClosed(0, kRealTimeBoundMs));
}

TEST(LogindIdleTimeOuts, AManagerThatTakesOverWhileTheLockIsHeldIsNotAsked) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    auto first = std::make_unique<FakeLogin1>(bus.Address());
    ASSERT_TRUE(first->Ready()) << first->Error();
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, kRealTimeBoundMs);
    Listening listening(idle);
    idle.BeginConnection();
    ASSERT_TRUE(idle.Holding());

    first.reset();
    FakeLogin1 second(bus.Address());
    ASSERT_TRUE(second.Ready()) << second.Error();
    // The next connection's read goes out after the new manager took the
    // name: its answer comes after the news of that.
    idle.BeginConnection();
    int value = 0;
    ASSERT_TRUE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value)) << idle.FailureText();
    listening.loop.RunUntilIdle();
    EXPECT_TRUE(idle.Holding());
    EXPECT_EQ(second.InhibitCalls(), 0);
    EXPECT_TRUE(listening.told.empty());
}

// A manager whose reads hang and whose lock answers at once: the read made
// at the start (and again later, for a dialog) waits its own while and
// fails; the lock is asked for all the same, held, and nothing is told.
TEST(LogindIdleTimeOuts, AReadThatHangsNeverKeepsTheLockFromBeingAskedFor) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    FakeLogin1 partly(bus.Address(), FakeLogin1::Mode::ReadsHang);
    ASSERT_TRUE(partly.Ready()) << partly.Error();
    constexpr int kBudgetMs = 100;
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, kBudgetMs);
    std::vector<Told> told;
    idle.SetListener([&](bool awake, const std::string& why) { told.push_back({awake, why}); });
    int value = 0;
    EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));  // at the start
    for (int connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        idle.BeginConnection();
        EXPECT_TRUE(idle.Holding()) << idle.FailureText();
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));  // the dialog's
        EXPECT_TRUE(idle.KeepAlive());
        EXPECT_TRUE(idle.Holding());
        ASSERT_EQ(partly.Inhibits().size(), static_cast<size_t>(connection) + 1);
        EXPECT_FALSE(partly.LockClosed(static_cast<size_t>(connection), 0));
        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        EXPECT_TRUE(partly.LockClosed(static_cast<size_t>(connection), kRealTimeBoundMs));
    }
    EXPECT_TRUE(told.empty());
    // The read still hangs: one on its way, never a pile.
    EXPECT_EQ(partly.Unanswered(), 1);
}

TEST_F(LogindTest, SleepAndResumeAreHeard) {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<int> events;
    LogindPowerEvents source(bus.Address(), nullptr, LogindPowerEvents::kDefaultPollMs,
                             kRealTimeBoundMs);
    ASSERT_TRUE(source.Start([&](int event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        cv.notify_all();
    })) << source.FailureText();
    ASSERT_TRUE(login1->EmitPrepareForSleep(true));
    ASSERT_TRUE(login1->EmitPrepareForSleep(false));
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(cv.wait_for(lock, std::chrono::milliseconds(kRealTimeBoundMs),
                            [&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<int>{PBT_APMSUSPEND, PBT_APMRESUMESUSPEND}));
    lock.unlock();
    source.Stop();
}

// Where no manager answers, reads of the manager's time-out and every
// replacing write fail, with the reason; the kept values still read.
TEST(LogindIdleTimeOuts, WithoutAPowerManagerNothingIsReplaced) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    struct Case {
        const char* name;
        std::string address;
    };
    const Case cases[] = {{"no bus", bus.NoBusAddress()}, {"a bus without logind", bus.Address()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogindIdleTimeOuts idle(c.address, 600, 900);
        int value = 0;
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));
        EXPECT_FALSE(idle.FailureText().empty());
        EXPECT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
        EXPECT_EQ(value, 600);
        EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
        EXPECT_FALSE(idle.Holding());
        // A failed replacement is not read back as one.
        EXPECT_TRUE(idle.Read(IDLE_GET_BATTERY_TIMEOUT, value));
        EXPECT_EQ(value, 600);
        EXPECT_FALSE(idle.KeepAlive());
        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
    }
    LogindPowerEvents source(bus.NoBusAddress());
    EXPECT_FALSE(source.Start([](int) {}));
    EXPECT_FALSE(source.FailureText().empty());
}

// A bus that takes the connection and never answers (a hung bus daemon):
// Start gives up after its wait, saying why, and Stop ends it at once.
TEST(LogindPowerEvents, ABusThatNeverAnswersDoesNotHoldStart) {
    char folder[] = "/tmp/orvane-hung-bus-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/bus";
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 4), 0);  // connections wait, never accepted

    LogindPowerEvents source("unix:path=" + path, nullptr, LogindPowerEvents::kDefaultPollMs, 100);
    EXPECT_FALSE(source.Start([](int) {}));
    EXPECT_EQ(source.FailureText(),
              "the bus did not answer within 100 ms: the power manager's sleep signal may not be "
              "heard");
    source.Stop();
    close(listening);
    std::filesystem::remove_all(folder);
}

TEST(PowerBroadcastsFor, BatteryLowOnlyWhenItRunsThePC) {
    struct Case {
        const char* name;
        PowerStatus before;
        PowerStatus now;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"no change", {0, 1, 80, -1, -1}, {0, 1, 80, -1, -1}, {}},
        {"charge drops a little", {0, 1, 80, -1, -1}, {0, 1, 79, -1, -1}, {10}},
        {"turns low on battery", {0, 1, 34, -1, -1}, {0, 2, 32, -1, -1}, {9}},
        {"low turns critical", {0, 2, 6, -1, -1}, {0, 4, 4, -1, -1}, {9}},
        {"stays low", {0, 2, 20, -1, -1}, {0, 2, 19, -1, -1}, {10}},
        {"turns low while charging", {1, 9, 34, -1, -1}, {1, 10, 32, -1, -1}, {10}},
        {"unplugged while low", {1, 10, 20, -1, -1}, {0, 2, 20, -1, -1}, {9}},
        {"plugged in", {0, 2, 20, -1, -1}, {1, 10, 20, -1, -1}, {10}},
        {"desktop", {1, 128, 255, -1, -1}, {1, 128, 255, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerBroadcastsFor(c.before, c.now), c.expected);
    }
}

// The battery readings are taken on the source's thread; a reading that
// turns low is broadcast once.
TEST(LogindPowerEvents, BatteryReadingsBecomeBroadcasts) {
    struct SteppedSource final : PowerSource {
        bool GetPowerStatus(PowerStatus& out) override {
            std::lock_guard<std::mutex> lock(mutex);
            out = readings[std::min(next, readings.size() - 1)];
            ++next;
            read.notify_all();
            return true;
        }
        std::mutex mutex;
        std::condition_variable read;
        std::vector<PowerStatus> readings{{0, 1, 40, -1, -1}, {0, 2, 30, -1, -1}};
        size_t next = 0;
    } power;
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<int> events;
    LogindPowerEvents source("unix:path=/nonexistent/orvane-no-bus", &power, 10);
    source.Start([&](int event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(cv.wait_for(lock, std::chrono::milliseconds(kRealTimeBoundMs),
                            [&] { return !events.empty(); }));
    lock.unlock();
    // Let it read on: the reading stays low, nothing more is broadcast.
    {
        std::unique_lock<std::mutex> readLock(power.mutex);
        EXPECT_TRUE(power.read.wait_for(readLock, std::chrono::milliseconds(kRealTimeBoundMs),
                                        [&] { return power.next >= 5; }));
    }
    source.Stop();
    EXPECT_EQ(events, (std::vector<int>{PBT_APMBATTERYLOW}));
}

}  // namespace
}  // namespace platform
