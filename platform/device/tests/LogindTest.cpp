#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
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

// A manager that owns its name and never answers: the caller waits once a
// connection for the lock and once for a read, a short while each, then is
// told why at once; the failure is told to the listener once a connection;
// nothing more is asked of the manager while its calls hang.
TEST(LogindIdleTimeOuts, AManagerThatNeverAnswersIsWaitedForOnceAConnection) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    FakeLogin1 silent(bus.Address(), FakeLogin1::Mode::Silent);
    ASSERT_TRUE(silent.Ready()) << silent.Error();
    constexpr int kBudgetMs = 100;
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, kBudgetMs);
    std::vector<Told> told;
    idle.SetListener([&](bool awake, const std::string& why) { told.push_back({awake, why}); });
    const std::string timedOut = "the power manager (systemd-logind) did not answer within 100 ms";
    for (int connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        idle.BeginConnection();
        EXPECT_FALSE(idle.Holding());
        EXPECT_EQ(idle.FailureText(), timedOut);
        const int64_t waited = idle.WaitedUs();
        EXPECT_GE(waited, kBudgetMs * 1000);
        // Told at once from now on: no more waiting for the lock.
        EXPECT_FALSE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
        EXPECT_FALSE(idle.KeepAlive());
        EXPECT_EQ(idle.WaitedUs(), waited);
        // A read waits once a connection, its own while.
        int value = 0;
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));
        EXPECT_EQ(idle.FailureText(), timedOut);
        const int64_t read = idle.WaitedUs() - waited;
        EXPECT_GE(read, kBudgetMs * 1000);
        EXPECT_FALSE(idle.Read(IDLE_GET_THIRD_TIMEOUT, value));
        EXPECT_EQ(idle.WaitedUs(), waited + read);
        ASSERT_EQ(told.size(), static_cast<size_t>(connection) + 1);
        EXPECT_FALSE(told.back().awake);
        EXPECT_EQ(told.back().why, timedOut);
        EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
        EXPECT_FALSE(idle.Holding());
    }
    // One lock asked for (still on its way), one idle time-out asked for.
    EXPECT_LE(silent.Unanswered(), 2);
}

// A manager that answers after a second: the caller waits its while and is
// told that the PC cannot be kept awake; when the answer comes the lock is
// kept, and the listener is told, on its own thread, that the PC is kept
// awake now. A restoring write closes it.
TEST(LogindIdleTimeOuts, ALateLockIsKeptAndToldAsKept) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    constexpr int kLateMs = 1000;
    FakeLogin1 late(bus.Address(), FakeLogin1::Mode::Late, kLateMs);
    ASSERT_TRUE(late.Ready()) << late.Error();
    ManualClock clock;
    EventLoop loop(clock);
    LogindIdleTimeOuts idle(bus.Address(), 600, 900, 100);
    std::vector<Told> told;
    idle.SetListener(
        [&](bool awake, const std::string& why) {
            told.push_back({awake, why});
        },
        [&loop](std::function<void()> call) { loop.Post(std::move(call)); });

    idle.BeginConnection();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].awake);
    EXPECT_EQ(told[0].why, "the power manager (systemd-logind) did not answer within 100 ms");
    EXPECT_FALSE(idle.Holding());

    ASSERT_TRUE(PumpUntil(loop, [&] { return told.size() == 2; }));
    EXPECT_TRUE(told[1].awake);
    int tookMs = 0;
    EXPECT_EQ(std::sscanf(told[1].why.c_str(),
                          "the power manager (systemd-logind) answered after %d ms", &tookMs),
              1)
        << told[1].why;
    EXPECT_GE(tookMs, kLateMs);
    EXPECT_TRUE(idle.Holding());
    EXPECT_TRUE(idle.FailureText().empty());
    std::vector<FakeLogin1::Inhibit> calls = late.Inhibits();
    ASSERT_EQ(calls.size(), 1u);
    ExpectOurs(calls[0], "idle:sleep");
    EXPECT_FALSE(late.LockClosed(0, 0));
    // Kept: the presses ask for nothing more.
    EXPECT_TRUE(idle.KeepAlive());
    EXPECT_EQ(late.Inhibits().size(), 1u);

    EXPECT_TRUE(idle.Write(IDLE_SET_BATTERY_TIMEOUT, 600, 1));
    EXPECT_TRUE(late.LockClosed(0, kRealTimeBoundMs));
    loop.RunUntilIdle();
    EXPECT_EQ(told.size(), 2u);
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
