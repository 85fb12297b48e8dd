#include "controls/status/BatteryStatusDlg.h"

#include <gtest/gtest.h>

#include "controls/status/tests/VardleTestSupport.h"

namespace {

TEST(BatteryStatusDlg, TextOfAnalyserAndPcPower) {
    vardle_test::VardleRig rig;
    const res::StringTable& s = rig.ctrl->Strings();
    struct Case {
        const char* name;
        BatteryStatusValues v;
        std::vector<std::string> parts;  // in this order
        std::vector<std::string> absent;
    };
    BatteryStatusValues levels;
    levels.currentBattery = 1;
    levels.leftVoltage = 10.5f;
    levels.rightVoltage = 10.6f;
    levels.pc = {1, 9, 80, -1, -1};
    levels.pcValid = true;
    levels.savedBatteryTimeOut = 600;
    levels.savedExternalTimeOut = 900;
    levels.disablingPeriod = 100;
    levels.disabled = 1;
    BatteryStatusValues stale = levels;
    stale.currentBattery = 3;
    stale.leftVoltage = 11.0f;
    stale.rightVoltage = 0.8f;
    stale.lastKnown = true;
    stale.pc = {0, 11, 255, -1, -1};
    stale.pcValid = false;
    BatteryStatusValues odd;
    odd.currentBattery = 7;
    odd.pc = {7, 3, 40, 1200, 7200};
    const Case cases[] = {
        {"levels and time-outs",
         levels,
         {"PELNO Power Status\r\n\tPower Source\t: Left Battery\r\n",
          "\t\tLeft\t: 10.50V\t[Critical]\r\n\t\tRight\t: 10.60V\t[Low]\r\n",
          "\tBattery Status\t: Good [Charging]\r\n",
          "\tCharge Status\t: 80% of Charge Remaining.\r\n\t\t\t: Time left is Unsupported.\r\n",
          "\tExternal Power\t: Connected\r\n",
          "\tFor Batteries\tSaved: 10 min\t'Disabled': 5.3 min [ ON]\r\n",
          "\tFor External Power\tSaved: 15 min\t'Disabled': 5.3 min [ ON]"},
         {}},
        {"last known values, flag 11, no time-outs",
         stale,
         {"Power Source\t: External Power [Last Known]\r\n", "Left\t: 11.00V\t[OK [Last Known]]",
          "Right\t: 0.00V\t[Not Present [Last Known]]",
          "Battery Status\t: Error Retrieving Battery Info [11]. [Charging]\r\n",
          "Charge Status\t: Unable to get Battery Info\r\n", "External Power\t: Off\r\n"},
         {"PC Time outs"}},
        {"unknown codes",
         odd,
         {"Power Source\t: Unknown\r\n", "Battery Status\t: Error Retrieving Battery Info [3].",
          "Battery Information\r\n% of Power Left 40%\r\n1200 seconds Left\r\n7200 Full Battery "
          "Life Time (sec).",
          "External Power\t: Error retrieving Status [7]"},
         {"PC Time outs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = BatteryStatusDlg::BuildText(s, c.v);
        size_t at = 0;
        for (const std::string& part : c.parts) {
            const size_t found = text.find(part, at);
            ASSERT_NE(found, std::string::npos) << part << "\nin\n" << text;
            at = found;
        }
        for (const std::string& part : c.absent) {
            EXPECT_EQ(text.find(part), std::string::npos);
        }
    }
}

TEST(BatteryStatusDlg, RunsForTheControlRefreshesAndAsksForHelp) {
    using platform::Dialog;
    vardle_test::VardleRig rig;
    rig.ctrl->Mode(40);
    rig.ctrl->GetBatteryStatus(1, 12.0f, 12.0f, 0);
    const auto shown = [](Dialog& d) { return d.GetDlgItemText(BatteryStatusDlg::IDC_TEXT); };
    int reads = 0;
    rig.host.ExpectDialog(BatteryStatusDlg::IDD, [&](auto& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Battery Status");
             EXPECT_NE(shown(d).find("Power Source\t: Left Battery"), std::string::npos);
             // A new analyser reading shows at once.
             rig.ctrl->GetBatteryStatus(2, 12.0f, 12.0f, 0);
             EXPECT_NE(shown(d).find("Power Source\t: Right Battery"), std::string::npos);
             // While it is open, a second request runs nothing.
             rig.ctrl->DoShowBatteryStatus();
             reads = rig.power.reads;
         })
            .Focus(BatteryStatusDlg::IDC_REFRESH)
            .Key(platform::VK_RETURN)  // Enter on "&Refresh" refreshes
            .Do([&](Dialog&) { EXPECT_EQ(rig.power.reads, reads + 1); })
            .Click(BatteryStatusDlg::IDC_HELP)
            .Key(platform::VK_F1)
            .Focus(BatteryStatusDlg::IDC_HELP)
            .Key(platform::VK_RETURN)  // and on "&?" asks for help
            .Focus(BatteryStatusDlg::IDC_TEXT)
            .Key(platform::VK_RETURN);  // elsewhere closes
    });
    rig.ctrl->OnButtonClicked(CVardleCtrl::IDC_BATTERY_BUTTON);
    rig.host.Verify();
    EXPECT_EQ(rig.events.fired,
              (std::vector<std::string>{"GetHelp(10002)", "GetHelp(10002)", "GetHelp(10002)"}));
    EXPECT_EQ(rig.ctrl->GetBatteryStatusDlg(), nullptr);

    // Escape closes it too; "&OK" by a click.
    rig.host.ExpectDialog(BatteryStatusDlg::IDD, [](auto& s) { s.Key(platform::VK_ESCAPE); });
    rig.ctrl->DoShowBatteryStatus();
    rig.host.ExpectDialog(BatteryStatusDlg::IDD,
                          [](auto& s) { s.Click(BatteryStatusDlg::IDOK_BUTTON); });
    rig.ctrl->DoShowBatteryStatus();
    rig.host.Verify();
}

}  // namespace
