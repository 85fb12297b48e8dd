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
    vardle_test::VardleRig rig;
    rig.ctrl->Mode(40);
    int reads = 0;
    rig.loop.SetIdleHandler([&] {
        BatteryStatusDlg* dlg = rig.ctrl->GetBatteryStatusDlg();
        if (!dlg || !dlg->IsWindow()) {
            return false;
        }
        EXPECT_NE(dlg->GetText().find("Left Battery"), std::string::npos);
        rig.ctrl->GetBatteryStatus(2, 12.0f, 12.0f, 0);  // a new analyser reading shows at once
        EXPECT_NE(dlg->GetText().find("Right Battery"), std::string::npos);
        reads = rig.power.reads;
        dlg->OnEnter(BatteryStatusDlg::IDC_REFRESH);
        EXPECT_EQ(rig.power.reads, reads + 1);
        dlg->OnEnter(BatteryStatusDlg::IDC_HELP);
        rig.ctrl->DoShowBatteryStatus();  // while open, a second request does nothing
        dlg->OnEnter(BatteryStatusDlg::IDOK_BUTTON);
        return true;
    });
    rig.ctrl->GetBatteryStatus(1, 12.0f, 12.0f, 0);
    rig.ctrl->OnButtonClicked(CVardleCtrl::IDC_BATTERY_BUTTON);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(rig.events.fired, (std::vector<std::string>{"GetHelp(10002)"}));
    EXPECT_EQ(rig.ctrl->GetBatteryStatusDlg(), nullptr);
}

}  // namespace
