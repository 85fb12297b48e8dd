// The main window with the real status strip on the session's power manager:
// a small logind of the test's own on a private bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "app/tests/SimDlgFixture.h"
#include "controls/status/BatteryStatusDlg.h"
#include "controls/status/CVardleCtrl.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerEvents.h"
#include "platform/device/PowerStatus.h"
#include "platform/testing/FakeLogin1.h"
#include "platform/testing/PowerSupplies.h"
#include "platform/testing/PrivateBus.h"
#include "platform/testing/PumpUntil.h"

namespace {

constexpr const char* kCriticalBox =
    "PC Power has gone Critical.\r\nConnection to PELNO has been closed.\r\nCharge batteries "
    "before continuing.";

constexpr uint32_t kBatteryStatusOk = 210;

class PowerManagerTest : public SimDlgFixture<> {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.Address().empty()) << bus.Error();
        ASSERT_NO_FATAL_FAILURE(StartAnalyser());
        AttachDoubles();
        power.status = {0, 1, 80, 3600, 7200};  // a laptop on its battery
    }
    void TearDown() override {
        dlg.StopPowerEvents();
        SimDlgFixture<>::TearDown();
        // The strip goes before what it reads.
        dlg.vardleCtrl.Attach(nullptr);
    }

    // The real status strip, its idle time-outs on the power manager at
    // address, in place of the double. A manager that answers is waited for
    // as long as a loaded machine may need.
    // The PC's power is read from source, or from the fixture's fake.
    // A call the manager leaves unanswered fails after answerTimeoutMs.
    void UseRealStrip(const std::string& address, int waitBudgetMs = platform::kRealTimeBoundMs,
                      platform::PowerSource* source = nullptr,
                      int answerTimeoutMs = platform::LogindIdleTimeOuts::kAnswerTimeoutMs) {
        idle = std::make_unique<platform::LogindIdleTimeOuts>(address, 600, 900, waitBudgetMs,
                                                              answerTimeoutMs);
        auto control = std::make_unique<CVardleCtrl>(
            vardleEvents,
            CVardleCtrl::Services{ui, source ? *source : power, *idle, platform::OsVersionInfo{}});
        strip = control.get();
        dlg.vardleCtrl.Attach(std::move(control));
        vardle = nullptr;
        dlg.idleTimeOuts = idle.get();
        dlg.SetPortDefaults();
        dlg.port->comPort = 1;
    }

    // What the Battery Status dialog shows.
    std::string BatteryStatusText() {
        std::string shown;
        host.ExpectDialog(BatteryStatusDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                 shown = d.GetDlgItemText(BatteryStatusDlg::IDC_TEXT);
             }).Click(kBatteryStatusOk);
        });
        strip->DoShowBatteryStatus();
        return shown;
    }

    // The Battery Status dialog's time-out text says ON or OFF.
    std::string TimeOutsShown() {
        const std::string shown = BatteryStatusText();
        const bool on = shown.find("[ ON]") != std::string::npos;
        const bool off = shown.find("[OFF]") != std::string::npos;
        return on == off ? "?" + shown : (on ? "ON" : "OFF");
    }

    // Lines the connected dialog takes and drops, one a chunk, as many as make
    // the idle key press due once more.
    void LinesUntilAPress() {
        dlg.connecting = 0;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
        const std::string line = " H" + std::string(77, ' ') + "\r";
        for (unsigned n = 0; n <= dlg.pressInterval; ++n) {
            dlg.ReceiveChunk(line.data(), line.size());
        }
    }

    // The watchdog's ticks with no line at all, up to the connection error.
    void UntilTheConnectionError() {
        loop.AdvanceBy(500 + 10 * 1000);
        loop.RunUntilIdle();
    }

    // The strip's log, as one text.
    std::string Log() const { return strip->GetWarningsList().GetListText(); }
    int LogLines() const { return strip->GetWarningsList().GetEntryCount(); }

    // How long a call held the window's thread; the longest is kept.
    int64_t Held(const char* what, const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return Report(what, start, std::chrono::steady_clock::now());
    }
    int64_t Report(const char* what, std::chrono::steady_clock::time_point start,
                   std::chrono::steady_clock::time_point end) {
        const int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
        std::cout << "  [window thread] " << what << ": " << ms << " ms\n";
        longestHoldMs = std::max(longestHoldMs, ms);
        return ms;
    }

    platform::PrivateBus bus;
    int64_t longestHoldMs = 0;
    platform::Ui ui{loop, host};
    platform::FakePowerSource power;
    std::unique_ptr<platform::LogindIdleTimeOuts> idle;
    CVardleCtrl* strip = nullptr;
};

TEST_F(PowerManagerTest, ConnectTakesTheLockAndDisconnectClosesIt) {
    platform::FakeLogin1 login1(bus.Address());
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    UseRealStrip(bus.Address());

    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    ASSERT_TRUE(dlg.port->IsOpen());
    const std::vector<platform::FakeLogin1::Inhibit> calls = login1.Inhibits();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "idle:sleep");
    EXPECT_EQ(calls[0].who, "Orvane");
    EXPECT_EQ(calls[0].why, "Recording from the analyser");
    EXPECT_EQ(calls[0].mode, "block");
    EXPECT_FALSE(login1.LockClosed(0, 0));
    EXPECT_EQ(TimeOutsShown(), "ON");

    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
    EXPECT_EQ(strip->GetWarningsList().GetEntryCount(), 0);
}

TEST_F(PowerManagerTest, ACriticalBatteryClosesTheLock) {
    platform::FakeLogin1 login1(bus.Address());
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    UseRealStrip(bus.Address());
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    ASSERT_EQ(login1.Inhibits().size(), 1u);

    // The power-supply reading turns critical: the broadcast arrives posted.
    power.status = {0, 4, 3, 60, 7200};
    host.ExpectMessageBox(kCriticalBox, platform::IDOK);
    loop.PostMessage(dlg.MessageWindow(), WM_POWERBROADCAST, platform::PBT_APMBATTERYLOW, 0);
    loop.RunUntilIdle();
    EXPECT_FALSE(dlg.port->IsOpen());
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
}

TEST_F(PowerManagerTest, ResumeWhileConnectedEndsInConnectionError3) {
    platform::FakeLogin1 login1(bus.Address());
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    UseRealStrip(bus.Address());
    platform::LogindPowerEvents events(bus.Address(), nullptr,
                                       platform::LogindPowerEvents::kDefaultPollMs,
                                       platform::kRealTimeBoundMs);
    ASSERT_TRUE(dlg.HearPowerEvents(events)) << events.FailureText();
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    journal.clear();

    // Going to sleep changes nothing; waking up ends the connection.
    ASSERT_TRUE(login1.EmitPrepareForSleep(true));
    ASSERT_TRUE(login1.EmitPrepareForSleep(false));
    ASSERT_TRUE(platform::PumpUntil(loop, [&] { return !dlg.port->IsOpen(); }));
    loop.RunUntilIdle();
    EXPECT_NE(
        std::find(journal.begin(), journal.end(), "Mendra.DoConnectionConfirmation(1,3,0,0,0)"),
        journal.end())
        << ::testing::PrintToString(journal);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
    dlg.StopPowerEvents();
}

// Where the original pressed a key every so many lines, the lock is kept
// alive, at the same count: after the 41st line at 40 lines a press.
TEST_F(PowerManagerTest, TheIdleKeyPressKeepsTheLockAlive) {
    UseRealStrip(bus.NoBusAddress());
    platform::FakeIdleTimeOuts counted;
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    dlg.idleTimeOuts = &counted;
    ASSERT_EQ(dlg.pcBatteryKnown, 1);
    ASSERT_EQ(dlg.pressInterval, 40u);  // a laptop on a good battery
    // Lines the connected dialog drops, one a chunk.
    dlg.connecting = 0;
    dlg.clockChecked = 1;
    dlg.rateConfirmed = 1;
    const std::string line = " H" + std::string(77, ' ') + "\r";
    for (int n = 1; n <= 41; ++n) {
        dlg.ReceiveChunk(line.data(), line.size());
        ASSERT_EQ(counted.keepAlives, n == 41 ? 1 : 0)
            << "after line " << n << " count " << dlg.lineCount << " interval " << dlg.pressInterval
            << " known " << dlg.pcBatteryKnown << " open " << dlg.port->IsOpen();
    }
    dlg.idleTimeOuts = idle.get();
}

// Without the power manager the recording goes on; the dialog says the
// time-outs are not disabled and the strip's log says why, once for each
// connection (the log starts empty at each).
TEST_F(PowerManagerTest, WithoutAPowerManagerTheDialogSaysOffAndTheLogSaysWhy) {
    UseRealStrip(bus.NoBusAddress());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(dlg.ConnectInstrument(), 1);
        ASSERT_TRUE(dlg.port->IsOpen());
        EXPECT_FALSE(idle->Holding());
        EXPECT_EQ(TimeOutsShown(), "OFF");
        // Lines keep coming: no further message.
        dlg.pcBatteryKnown = 1;
        dlg.CheckPCBattery();
        EXPECT_EQ(strip->GetWarningsList().GetEntryCount(), 1);
        EXPECT_NE(strip->GetWarningsList().GetListText().find(
                      "The PC cannot be kept awake while connected: the system bus cannot be "
                      "reached"),
                  std::string::npos)
            << strip->GetWarningsList().GetListText();
        ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
        loop.RunUntilIdle();
    }
}

// A PC without a battery (a desktop, a virtual machine) is kept awake from
// the connection, its first minutes included, by the same "idle:sleep"
// inhibitor as a laptop: held through the idle key presses, closed at the
// disconnection and not earlier; the status strip still reads the PC as the
// Parts' desktop, and its time-outs are not replaced.
TEST_F(PowerManagerTest, APCWithoutABatteryHoldsTheInhibitorFromConnectUntilDisconnect) {
    platform::FakeLogin1 login1(bus.Address());
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    power.status = {1, 128, 255, -1, -1};  // mains, no system battery
    UseRealStrip(bus.Address());
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    std::vector<platform::FakeLogin1::Inhibit> calls = login1.Inhibits();
    ASSERT_EQ(calls.size(), 1u);  // before any press
    EXPECT_EQ(calls[0].what, "idle:sleep");
    EXPECT_EQ(calls[0].who, "Orvane");
    EXPECT_EQ(calls[0].mode, "block");
    EXPECT_FALSE(login1.LockClosed(0, 0));
    const std::string shown = BatteryStatusText();
    EXPECT_NE(shown.find("\tBattery Status\t: Not Present\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\tExternal Power\t: Connected\r\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("PC Time outs on idle"), std::string::npos) << "no battery reading";
    int value = 0;
    ASSERT_TRUE(idle->Read(platform::IDLE_GET_BATTERY_TIMEOUT, value));
    EXPECT_EQ(value, 600) << "the time-outs are replaced on battery only";

    // The presses keep the same one.
    for (int press = 0; press < 3; ++press) {
        LinesUntilAPress();
    }
    EXPECT_EQ(login1.Inhibits().size(), 1u);
    EXPECT_FALSE(login1.LockClosed(0, 0));
    EXPECT_EQ(strip->GetWarningsList().GetEntryCount(), 0);

    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
    // Not taken again until the next connection.
    LinesUntilAPress();
    EXPECT_EQ(login1.Inhibits().size(), 1u);
}

// A power manager that answers the lock late: the window waits its bound at
// the connection, and nothing is said while the call is on its way: the log
// is empty and Battery Status says the time-outs are not disabled (the PC is
// not kept awake yet). When the answer comes the lock is held for the
// connection, the log says so in one line, and Battery Status, open at that
// moment, says so too.
TEST_F(PowerManagerTest, ALateAnswerWritesNoWarningAndOneTrueLine) {
    constexpr int kLateMs = 2500;
    platform::FakeLogin1 login1(bus.Address(), platform::FakeLogin1::Mode::Late, kLateMs);
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs);
    EXPECT_LT(Held("connect", [&] { ASSERT_EQ(dlg.ConnectInstrument(), 1); }), kLateMs);
    EXPECT_EQ(LogLines(), 0) << Log();

    std::string before;
    std::string after;
    host.ExpectDialog(BatteryStatusDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             before = d.GetDlgItemText(BatteryStatusDlg::IDC_TEXT);
             EXPECT_TRUE(platform::PumpUntil(loop, [&] { return LogLines() == 1; })) << Log();
             after = d.GetDlgItemText(BatteryStatusDlg::IDC_TEXT);
         }).Click(kBatteryStatusOk);
    });
    strip->DoShowBatteryStatus();
    EXPECT_NE(before.find("[OFF]"), std::string::npos) << before;
    EXPECT_EQ(before.find("[ ON]"), std::string::npos) << before;
    EXPECT_NE(after.find("'Disabled': 1.1 min [ ON]"), std::string::npos) << after;
    EXPECT_EQ(after.find("[OFF]"), std::string::npos) << after;
    EXPECT_TRUE(idle->Holding());
    int tookMs = 0;
    const std::string log = Log();
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("The PC"),
                          "The PC is now kept awake while connected: the power manager "
                          "(systemd-logind) answered after %d ms.",
                          &tookMs),
              1)
        << Log();
    EXPECT_GE(tookMs, kLateMs);
    EXPECT_EQ(Log().find("cannot"), std::string::npos) << Log();
    ASSERT_EQ(login1.Inhibits().size(), 1u);
    EXPECT_EQ(login1.Inhibits()[0].what, "idle:sleep");
    EXPECT_EQ(TimeOutsShown(), "ON");

    // Held for the whole connection: the presses ask for nothing more, and
    // the log says nothing more.
    LinesUntilAPress();
    EXPECT_EQ(login1.InhibitCalls(), 1);
    EXPECT_FALSE(login1.LockClosed(0, 0));
    EXPECT_EQ(LogLines(), 1);
    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
}

// A lock the power manager refuses (polkit may, for a remote session), or
// whose call it never answers while its idle time-out reads: the log says
// that the PC cannot be kept awake once the call has failed, not before, and
// Battery Status says the same for the whole connection: the time-outs are
// not disabled. The lock is asked for once a connection, on a laptop and a
// desktop alike, however many idle key presses come.
TEST_F(PowerManagerTest, ALockNotGivenIsToldAlikeByTheLogAndBatteryStatus) {
    const platform::PowerStatus laptop{0, 1, 80, 3600, 7200};
    const platform::PowerStatus desktop{1, 128, 255, -1, -1};
    const std::string refused =
        "The PC cannot be kept awake while connected: the power manager (systemd-logind) "
        "refused to keep the PC awake: Access denied.";
    const std::string unanswered =
        "The PC cannot be kept awake while connected: the power manager (systemd-logind) did "
        "not answer within 800 ms.";
    struct Case {
        const char* name;
        platform::FakeLogin1::Mode mode;
        platform::PowerStatus pc;
        bool toldAtConnect;
        const std::string& said;
    };
    const Case cases[] = {
        {"refused on a laptop", platform::FakeLogin1::Mode::Refusing, laptop, true, refused},
        {"refused on a desktop", platform::FakeLogin1::Mode::Refusing, desktop, true, refused},
        {"unanswered on a laptop", platform::FakeLogin1::Mode::InhibitHangs, laptop, false,
         unanswered},
        {"unanswered on a desktop", platform::FakeLogin1::Mode::InhibitHangs, desktop, false,
         unanswered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeLogin1 login1(bus.Address(), c.mode);
        ASSERT_TRUE(login1.Ready()) << login1.Error();
        power.status = c.pc;
        UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs, nullptr, 800);
        const bool onBattery = c.pc.batteryFlag != 128;
        // What Battery Status says of the time-outs: a desktop has none to show.
        const std::string off = onBattery ? "OFF" : "?";

        ASSERT_EQ(dlg.ConnectInstrument(), 1);
        EXPECT_EQ(LogLines(), c.toldAtConnect ? 1 : 0) << Log();
        if (!c.toldAtConnect) {
            EXPECT_EQ(TimeOutsShown().substr(0, off.size()), off);
        }
        ASSERT_TRUE(platform::PumpUntil(loop, [&] { return LogLines() == 1; }));
        EXPECT_NE(Log().find(c.said), std::string::npos) << Log();
        EXPECT_EQ(TimeOutsShown().substr(0, off.size()), off);
        for (int press = 0; press < 3; ++press) {
            LinesUntilAPress();
        }
        loop.RunUntilIdle();
        EXPECT_EQ(login1.InhibitCalls(), 1) << "one call for the lock a connection";
        EXPECT_EQ(LogLines(), 1) << Log();
        EXPECT_EQ(TimeOutsShown().substr(0, off.size()), off);
        EXPECT_FALSE(idle->Holding());

        ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
        loop.RunUntilIdle();
        dlg.vardleCtrl.Attach(nullptr);
        idle.reset();
    }
}

// No analyser answers (one switched off at the end of its cable): the PC is
// kept awake from the port's opening, as the connection begins, and let go
// at the connection error: while "Unable to Connect" waits for the person
// nothing keeps the PC awake (the lock's far end sees end of file, Battery
// Status says the time-outs are not disabled, and the page's screen lock was
// never taken). The answer decides the rest: Retry and Com Port take it
// again for their new attempt, Work Offline leaves it, and an analyser that
// answers while the box is open takes it again once it is online.
TEST_F(PowerManagerTest, NothingAnsweringLetsTheLockGoAtTheConnectionError) {
    struct Case {
        const char* name;
        int16_t answer;
        bool analyserAnswers;
        size_t locks;  // asked for in all
        bool heldAfter;
    };
    const Case cases[] = {
        {"Retry", 200, false, 2, true},
        {"Com Port", 300, false, 2, true},
        {"Work Offline", 100, false, 1, false},
        {"the analyser answers while the box is open", -1, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartAnalyser());
        platform::FakeLogin1 login1(bus.Address());
        ASSERT_TRUE(login1.Ready()) << login1.Error();
        UseRealStrip(bus.Address());
        mendra->Answer("GetIComPort", 1);
        mendra->Answer("DoConnectionConfirmation", c.answer);
        struct {
            bool shown = false;
            bool lockClosed = false;
            bool holding = true;
            std::string timeOuts;
            bool screenKeptOn = true;
            bool online = false;
        } atTheBox;
        mendra->OnEachCall([&](const std::string& call) {
            if (call != "DoConnectionConfirmation(1,0,0,0,0)" || atTheBox.shown) {
                return;
            }
            atTheBox.shown = true;
            atTheBox.lockClosed = login1.LockClosed(0, platform::kRealTimeBoundMs);
            atTheBox.holding = idle->Holding();
            atTheBox.timeOuts = TimeOutsShown();
            atTheBox.screenKeptOn = host.ScreenKeptOn();
            if (c.analyserAnswers) {
                analyser->SetSendMeasurements(true);
                atTheBox.online = platform::PumpUntil(loop, [&] { return dlg.online == 1; });
            }
        });

        ASSERT_EQ(dlg.ConnectInstrument(), 1);
        ASSERT_EQ(login1.Inhibits().size(), 1u);
        EXPECT_FALSE(login1.LockClosed(0, 0));
        EXPECT_EQ(TimeOutsShown(), "ON");
        UntilTheConnectionError();
        ASSERT_TRUE(atTheBox.shown);
        EXPECT_TRUE(atTheBox.lockClosed);
        EXPECT_FALSE(atTheBox.holding);
        EXPECT_EQ(atTheBox.timeOuts, "OFF");
        EXPECT_FALSE(atTheBox.screenKeptOn);
        EXPECT_EQ(atTheBox.online, c.analyserAnswers);

        EXPECT_EQ(login1.Inhibits().size(), c.locks);
        EXPECT_EQ(idle->Holding(), c.heldAfter);
        if (c.heldAfter) {
            EXPECT_FALSE(login1.LockClosed(c.locks - 1, 0));
        }
        EXPECT_EQ(TimeOutsShown(), c.heldAfter ? "ON" : "OFF");
        EXPECT_EQ(LogLines(), 0) << Log();

        mendra->OnEachCall(nullptr);
        ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
        EXPECT_TRUE(login1.LockClosed(c.locks - 1, platform::kRealTimeBoundMs));
        loop.RunUntilIdle();
        dlg.vardleCtrl.Attach(nullptr);
        idle.reset();
    }
}

// A power manager that hung is replaced while connected (systemd's watchdog
// ends it and starts another): nothing is said while the hung one's call is
// on its way; the new one is asked for the lock at once, the lock is held to
// the disconnection, the log says the PC is kept awake now, and Battery
// Status says so too.
TEST_F(PowerManagerTest, AManagerThatTakesOverIsAskedForTheMissingLock) {
    auto hung =
        std::make_unique<platform::FakeLogin1>(bus.Address(), platform::FakeLogin1::Mode::Silent);
    ASSERT_TRUE(hung->Ready()) << hung->Error();
    UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs);
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    EXPECT_EQ(LogLines(), 0) << Log();
    EXPECT_EQ(TimeOutsShown(), "OFF");

    hung.reset();
    platform::FakeLogin1 started(bus.Address());
    ASSERT_TRUE(started.Ready()) << started.Error();
    const std::string kept =
        "The PC is now kept awake while connected: the power manager (systemd-logind) was "
        "started again and answered after ";
    ASSERT_TRUE(platform::PumpUntil(loop, [&] {
        return idle->Holding() && Log().find(kept) != std::string::npos;
    })) << Log();
    ASSERT_EQ(started.Inhibits().size(), 1u);
    EXPECT_EQ(started.Inhibits()[0].what, "idle:sleep");
    EXPECT_FALSE(started.LockClosed(0, 0));
    EXPECT_EQ(TimeOutsShown(), "ON");
    // What the log says last is what holds.
    const size_t failed = Log().rfind("cannot");
    EXPECT_TRUE(failed == std::string::npos || failed < Log().rfind(kept)) << Log();

    LinesUntilAPress();
    EXPECT_EQ(started.InhibitCalls(), 1);
    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(started.LockClosed(0, platform::kRealTimeBoundMs));
}

// A power manager whose property reads hang and whose lock answers at once:
// the read at the start and the Battery Status dialog's each wait their
// while; the lock is asked for at the connection all the same, held to the
// disconnection, and the log blames nothing.
TEST_F(PowerManagerTest, AHungReadAndTheBatteryStatusDialogNeverStopTheLock) {
    platform::FakeLogin1 login1(bus.Address(), platform::FakeLogin1::Mode::ReadsHang);
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    power.status = {1, 128, 255, -1, -1};  // a desktop
    UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs);
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    EXPECT_EQ(login1.Inhibits().size(), 1u);
    BatteryStatusText();
    LinesUntilAPress();
    BatteryStatusText();
    LinesUntilAPress();
    EXPECT_TRUE(idle->Holding());
    ASSERT_EQ(login1.Inhibits().size(), 1u);
    EXPECT_EQ(login1.Inhibits()[0].what, "idle:sleep");
    EXPECT_FALSE(login1.LockClosed(0, 0));
    EXPECT_EQ(strip->GetWarningsList().GetEntryCount(), 0)
        << strip->GetWarningsList().GetListText();
    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
}

// Two batteries are read together, as one: the connection is refused only
// when the whole is critical and not charging. Where it is not, the PC is
// kept awake as any other.
TEST_F(PowerManagerTest, TwoBatteriesRefuseTheConnectionOnlyWhenTheWholeIsCritical) {
    platform::FakeLogin1 login1(bus.Address());
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    const auto battery = [](const char* state, long long now) {
        return std::map<std::string, std::string>{{"type", "Battery"},
                                                  {"status", state},
                                                  {"energy_now", std::to_string(now)},
                                                  {"energy_full", "40000000"}};
    };
    const std::map<std::string, std::string> acOff{{"type", "Mains"}, {"online", "0"}};
    const std::map<std::string, std::string> acOn{{"type", "Mains"}, {"online", "1"}};
    struct Case {
        const char* name;
        testfiles::PowerSupplies supplies;
        bool connects;
    };
    const Case cases[] = {
        {"both low",
         {{"AC", acOff},
          {"BAT0", battery("Discharging", 1'200'000)},
          {"BAT1", battery("Discharging", 1'600'000)}},
         false},
        {"one low (3 %), the other high (90 %)",
         {{"AC", acOff},
          {"BAT0", battery("Discharging", 1'200'000)},
          {"BAT1", battery("Discharging", 36'000'000)}},
         true},
        {"one charging, both low",
         {{"AC", acOn},
          {"BAT0", battery("Charging", 1'200'000)},
          {"BAT1", battery("Not charging", 400'000)}},
         true},
        {"one not present, the one left low",
         {{"AC", acOff},
          {"BAT0", {{"type", "Battery"}, {"present", "0"}}},
          {"BAT1", battery("Discharging", 1'200'000)}},
         false},
    };
    testfiles::ScratchFolder scratch;
    size_t locks = 0;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SystemPowerSource readings(
            testfiles::WriteSupplies(scratch, std::to_string(++n), c.supplies));
        UseRealStrip(bus.Address(), platform::kRealTimeBoundMs, &readings);
        if (!c.connects) {
            host.ExpectMessageBox("Cannot Connect\r\nPC Battery Status too bad to continue.",
                                  platform::IDOK);
        }
        EXPECT_EQ(dlg.ConnectInstrument(), c.connects ? 1 : 0);
        host.Verify();
        EXPECT_EQ(dlg.port->IsOpen(), c.connects);
        locks += c.connects ? 1 : 0;
        EXPECT_EQ(login1.Inhibits().size(), locks);
        EXPECT_EQ(idle->Holding(), c.connects);
        ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
        loop.RunUntilIdle();
        dlg.vardleCtrl.Attach(nullptr);
        idle.reset();
    }
}

// A power manager that owns its name but never answers: start-up, the
// connection, a connection error and its Retry, the idle key presses and the
// Battery Status dialog each hold the window's thread a short while at most.
// Nothing is said while the lock's call is on its way; once it has failed
// (the bus's own time-out) the strip's log says why, once a connection.
// Nothing more is asked meanwhile.
TEST_F(PowerManagerTest, AManagerThatNeverAnswersNeverHoldsTheWindow) {
    platform::FakeLogin1 login1(bus.Address(), platform::FakeLogin1::Mode::Silent);
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    // Far below the three seconds a call to the bus waited before; far above
    // what the bound allows, for a loaded machine.
    constexpr int64_t kCeilingMs = 2500;
    constexpr int kAnswerMs = 1500;
    struct Case {
        const char* name;
        platform::PowerStatus status;
    };
    const Case cases[] = {{"a laptop on its battery", {0, 1, 80, 3600, 7200}},
                          {"a desktop", {1, 128, 255, -1, -1}}};
    // The connection error's box, when it opened; Retry is its answer.
    std::chrono::steady_clock::time_point boxAt{};
    mendra->Answer("GetIComPort", 1);
    mendra->Answer("DoConnectionConfirmation", 200);
    mendra->OnEachCall([&](const std::string& call) {
        if (call.rfind("DoConnectionConfirmation(", 0) == 0) {
            boxAt = std::chrono::steady_clock::now();
        }
    });
    int calls = 0;  // for the lock, at most
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::cout << c.name << "\n";
        power.status = c.status;
        EXPECT_LT(Held("start-up: the strip reads the time-outs",
                       [&] {
                           UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs,
                                        nullptr, kAnswerMs);
                       }),
                  kCeilingMs);
        EXPECT_LT(Held("start-up: the login's disconnect",
                       [&] { ASSERT_EQ(dlg.DisconnectInstrument(0), 1); }),
                  kCeilingMs);
        for (int connection = 0; connection < 2; ++connection) {
            SCOPED_TRACE(connection);
            EXPECT_LT(Held("connect", [&] { ASSERT_EQ(dlg.ConnectInstrument(), 1); }), kCeilingMs);
            ++calls;
            // No analyser answers: the box, and Retry. The person's answer
            // lies between the two holds.
            boxAt = {};
            const auto start = std::chrono::steady_clock::now();
            UntilTheConnectionError();
            const auto end = std::chrono::steady_clock::now();
            ASSERT_NE(boxAt, std::chrono::steady_clock::time_point{});
            EXPECT_LT(Report("the connection error, up to its box", start, boxAt), kCeilingMs);
            EXPECT_LT(Report("Retry, up to the window's next message", boxAt, end), kCeilingMs);
            ++calls;
            for (int press = 0; press < 3; ++press) {
                EXPECT_LT(Held("lines up to an idle key press", [&] { LinesUntilAPress(); }),
                          kCeilingMs);
            }
            std::string shown;
            EXPECT_LT(Held("the Battery Status dialog", [&] { shown = TimeOutsShown(); }),
                      kCeilingMs);
            if (c.status.batteryFlag != 128) {
                EXPECT_EQ(shown, "OFF");
            }
            ASSERT_TRUE(platform::PumpUntil(loop, [&] { return LogLines() == 1; })) << Log();
            EXPECT_NE(Log().find("The PC cannot be kept awake while connected: the power manager "
                                 "(systemd-logind) did not answer within 1500 ms."),
                      std::string::npos)
                << Log();
            std::cout << "  waited for the manager in this connection: " << idle->WaitedUs() / 1000
                      << " ms\n";
            EXPECT_LT(Held("disconnect", [&] { ASSERT_EQ(dlg.DisconnectInstrument(1), 1); }),
                      kCeilingMs);
            loop.RunUntilIdle();
            EXPECT_EQ(LogLines(), 0) << Log();
        }
        dlg.vardleCtrl.Attach(nullptr);
        idle.reset();
    }
    mendra->OnEachCall(nullptr);
    std::cout << "longest hold of the window's thread: " << longestHoldMs << " ms\n";
    // Nothing piles up on the manager: one call for the lock a connection
    // attempt at most (a call still on its way is waited for again).
    EXPECT_LE(login1.InhibitCalls(), calls);
}

}  // namespace
