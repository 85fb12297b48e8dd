// The main window with the real status strip on the session's power manager:
// a small logind of the test's own on a private bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
    void UseRealStrip(const std::string& address, int waitBudgetMs = platform::kRealTimeBoundMs,
                      platform::PowerSource* source = nullptr) {
        idle = std::make_unique<platform::LogindIdleTimeOuts>(address, 600, 900, waitBudgetMs);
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

    // How long a call held the window's thread; the longest is kept.
    int64_t Held(const char* what, const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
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

// A power manager that answers after a second: the window waits its bound
// at the connection and the log says the PC cannot be kept awake; the late
// answer is taken, the lock held for the connection, and the log then says
// that the PC is kept awake now. The Battery Status dialog agrees.
TEST_F(PowerManagerTest, AManagerThatAnswersLateHoldsTheLockAndTheLogSaysSo) {
    constexpr int kLateMs = 1000;
    platform::FakeLogin1 login1(bus.Address(), platform::FakeLogin1::Mode::Late, kLateMs);
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs);
    const CLastErrorList& log = strip->GetWarningsList();
    EXPECT_LT(Held("connect", [&] { ASSERT_EQ(dlg.ConnectInstrument(), 1); }), kLateMs);
    ASSERT_EQ(log.GetEntryCount(), 1) << log.GetListText();
    EXPECT_NE(log.GetListText().find("The PC cannot be kept awake while connected: the power "
                                     "manager (systemd-logind) did not answer within 250 ms."),
              std::string::npos)
        << log.GetListText();

    ASSERT_TRUE(platform::PumpUntil(loop, [&] { return log.GetEntryCount() == 2; }))
        << log.GetListText();
    EXPECT_TRUE(idle->Holding());
    EXPECT_NE(log.GetListText().find("The PC is now kept awake while connected: the power "
                                     "manager (systemd-logind) answered after "),
              std::string::npos)
        << log.GetListText();
    ASSERT_EQ(login1.Inhibits().size(), 1u);
    EXPECT_EQ(login1.Inhibits()[0].what, "idle:sleep");
    EXPECT_EQ(TimeOutsShown(), "ON");

    // Held for the whole connection: the presses ask for nothing more, and
    // the log says nothing more.
    LinesUntilAPress();
    EXPECT_EQ(login1.Inhibits().size(), 1u);
    EXPECT_FALSE(login1.LockClosed(0, 0));
    EXPECT_EQ(log.GetEntryCount(), 2);
    ASSERT_EQ(dlg.DisconnectInstrument(1), 1);
    EXPECT_TRUE(login1.LockClosed(0, platform::kRealTimeBoundMs));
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
// connection, the idle key presses and the Battery Status dialog each hold
// the window's thread a short while at most, the strip's log says once why
// the PC is not kept awake, and nothing more is asked until the next
// connection.
TEST_F(PowerManagerTest, AManagerThatNeverAnswersNeverHoldsTheWindow) {
    platform::FakeLogin1 login1(bus.Address(), platform::FakeLogin1::Mode::Silent);
    ASSERT_TRUE(login1.Ready()) << login1.Error();
    // Far below the three seconds a call to the bus waited before; far above
    // what the bound allows, for a loaded machine.
    constexpr int64_t kCeilingMs = 2500;
    struct Case {
        const char* name;
        platform::PowerStatus status;
    };
    const Case cases[] = {{"a laptop on its battery", {0, 1, 80, 3600, 7200}},
                          {"a desktop", {1, 128, 255, -1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::cout << c.name << "\n";
        power.status = c.status;
        EXPECT_LT(
            Held("start-up: the strip reads the time-outs",
                 [&] { UseRealStrip(bus.Address(), platform::LogindIdleTimeOuts::kWaitBudgetMs); }),
            kCeilingMs);
        EXPECT_LT(Held("start-up: the login's disconnect",
                       [&] { ASSERT_EQ(dlg.DisconnectInstrument(0), 1); }),
                  kCeilingMs);
        for (int connection = 0; connection < 2; ++connection) {
            SCOPED_TRACE(connection);
            EXPECT_LT(Held("connect", [&] { ASSERT_EQ(dlg.ConnectInstrument(), 1); }), kCeilingMs);
            for (int press = 0; press < 3; ++press) {
                EXPECT_LT(Held("lines up to an idle key press", [&] { LinesUntilAPress(); }),
                          kCeilingMs);
            }
            std::string shown;
            EXPECT_LT(Held("the Battery Status dialog", [&] { shown = TimeOutsShown(); }),
                      kCeilingMs);
            const CLastErrorList& log = strip->GetWarningsList();
            EXPECT_EQ(log.GetEntryCount(), 1) << log.GetListText();
            EXPECT_NE(log.GetListText().find("The PC cannot be kept awake while connected: the "
                                             "power manager (systemd-logind) did not answer "
                                             "within"),
                      std::string::npos)
                << log.GetListText();
            std::cout << "  waited for the manager in this connection: " << idle->WaitedUs() / 1000
                      << " ms\n";
            EXPECT_LT(Held("disconnect", [&] { ASSERT_EQ(dlg.DisconnectInstrument(1), 1); }),
                      kCeilingMs);
        }
        dlg.vardleCtrl.Attach(nullptr);
        idle.reset();
    }
    std::cout << "longest hold of the window's thread: " << longestHoldMs << " ms\n";
    // Nothing piles up on the manager: at most one call of each kind is left
    // waiting for it at a time.
    EXPECT_LE(login1.Unanswered(), 2 * 3);
}

}  // namespace
