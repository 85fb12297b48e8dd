// The module definition the host loads, the text written about the module,
// the firmware check, and the control's context menu and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "lib/settings/CKflFile.h"
#include "platform/core/Dates.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace glimmettest {
namespace {

// Drives a control of 700 by 220 pixels through direct calls and simulated input, and checks what
// it returns, stores and asks of a scripted host. Boxes, menus and dialogs are announced to the
// host before the action that opens them, and host.Verify() then settles the expectation.
// Definitions travel through a file in a scratch folder: WriteDefinition saves one and LoadKFLFile
// takes it into the control.
struct DefinitionTest : GlimmetFixture {
    DefinitionTest() { ctrl->MoveWindow(0, 0, 700, 220); }

    // A definition file with one definition (index 0): its Fo' wait 9 s.
    std::string WriteDefinition(int32_t& id) {
        CKflFile file(host, clock);
        // These checks are EXPECT and not ASSERT because gtest's ASSERT returns without a value,
        // which a function returning the path cannot do.
        EXPECT_EQ(file.CreateNewFile(folder.File("module.kfl")), 1);
        file.current.Gain = 70;
        file.current.CalcParams[4].RecoveryTime = 9;
        EXPECT_EQ(file.DoSave(), 1);
        id = file.current.Id;
        return file.path;
    }
    // Calls PreTranslateMessage directly, without the message loop, and returns whether the
    // control consumed the key.
    bool Swallowed(uint32_t message, uintptr_t key) {
        platform::Msg msg;
        msg.hwnd = ctrl.get();
        msg.message = message;
        msg.wParam = key;
        return ctrl->PreTranslateMessage(msg);
    }

    testfiles::ScratchFolder folder;
};

TEST_F(DefinitionTest, TheAnalysersFirmwareMustBeAtLeast178) {
    // The first row is the boundary. The float nearest to 1.78 lies slightly below the decimal
    // number, so a comparison with the double 1.78 would refuse it.
    const struct {
        float version;
        int result;
        const char* box;
    } cases[] = {
        {1.78f, 1, nullptr},
        {2.00f, 1, nullptr},
        {1.77f, 0,
         "PELNO Eprom [1.77] incompatable with KFL.\r\n\r\nMinimum PELNO Eprom Version 1.78 "
         "expected\r\nPlease Contact Dravik"},
        {0.99f, 0,
         "PELNO Eprom [0.99] incompatable with KFL.\r\n\r\nMinimum PELNO Eprom Version 1.78 "
         "expected\r\nPlease Contact Dravik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        if (c.box != nullptr) {
            host.ExpectMessageBox(c.box, platform::IDOK);
        }
        EXPECT_EQ(ctrl->EpromOK(c.version), c.result);
        host.Verify();
    }
}

TEST_F(DefinitionTest, HeaderLinesOfTheDataFile) {
    testfiles::ScopedTimeZone zone{"UTC0"};
    clock.SetWallTime(platform::FromLocalDateTime({2026, 3, 14, 9, 26, 53}));
    KflDefinition d = ctrl->GetDefinition();
    d.AdaptationType = 1;
    d.AdaptationPeriod = 1200;
    d.RecoveryPeriod = -30;
    ctrl->SetDefinition(d);
    const std::string settings = ";KFLSettings=50\t3\t1\t0\t1\t0\t2\t3\t100\t6\r\n";
    EXPECT_EQ(ctrl->GetFileHeaders(0), settings) << "no module line before identification";
    EXPECT_EQ(ctrl->GetFileHeaders(1), ";KFLAdapt=1\t1200\t-30\t3\t14\t9\t26\t53\r\n");
    EXPECT_EQ(ctrl->GetFileHeaders(2), "");
    Online();
    // Identification puts the module line in front of the settings line, so index 0 then gives two
    // lines in one string.
    EXPECT_EQ(ctrl->GetFileHeaders(0), ";KFLInfo=1\t1\t5\ta\t12/03/04\r\n" + settings);
}

TEST_F(DefinitionTest, LoadingADefinition) {
    int32_t id = 0;
    std::string path = WriteDefinition(id);
    const KflDefinition before = ctrl->GetDefinition();

    // An index the file does not hold: the definition in use stays.
    int16_t index = 3;
    EXPECT_EQ(ctrl->LoadKFLFile(path, index, id, 0, folder.Path()), 90);
    // A failed load shows in the return value and in the status; the successful load below must
    // set the status back to 0.
    EXPECT_EQ(ctrl->PluginStatus(0), CGlimmetCtrl::kStatusLoadFailed);
    EXPECT_EQ(ctrl->GetDefinition(), before);

    index = 0;
    EXPECT_EQ(ctrl->LoadKFLFile(path, index, id, 0, folder.Path()), 1);
    EXPECT_EQ(ctrl->PluginStatus(0), 0);
    EXPECT_EQ(ctrl->GetDefinition().Gain, 70);
    EXPECT_EQ(ctrl->GetControlSettings().gain, 70);
    // WriteDefinition set 9, so reading 7 shows that the value in the file does not decide this
    // wait.
    EXPECT_EQ(ctrl->GetDefinition().CalcParams[4].RecoveryTime, 7) << "Fo' always waits 7 s";
    EXPECT_EQ(ctrl->GetDefinitionFile(), path);
    EXPECT_EQ(ctrl->GetUserDir(), folder.Path());

    // Loaded while online, a changed gain goes to the module.
    Online();
    // Drops the commands sent while going online, so that those found at the end come from the
    // load.
    TakeCommands();
    CKflFile file(host, clock);
    file.path = path;
    ASSERT_EQ(file.Load(0, id, 0), 1);
    // The gain in use is 70; a different value gives the load something to send.
    file.current.Gain = 40;
    ASSERT_EQ(file.DoSave(), 1);
    EXPECT_EQ(ctrl->LoadKFLFile(path, index, id, 0, folder.Path()), 1);
    // The module has not answered yet. The gain counts as confirmed only after the loop has run,
    // so this check must stay before RunUntilIdle.
    EXPECT_EQ(ctrl->IsGainConfirmed(), 0);
    loop.RunUntilIdle();
    EXPECT_EQ(ctrl->IsGainConfirmed(), 1);
    EXPECT_FALSE(TakeCommands().empty());
}

TEST_F(DefinitionTest, TheContextMenu) {
    Online();
    // Right click: the plot switch and the graphs' items; the axis item
    // only with the data plot.
    host.ExpectPopupMenu(CGlimmetCtrl::ID_RESET_GRAPHS, [](const platform::Menu& m) {
        EXPECT_EQ(m.GetMenuString(CGlimmetCtrl::ID_TOGGLE_PLOT, platform::MF_BYCOMMAND),
                  "Switch to Data Plot");
        EXPECT_EQ(m.GetMenuString(CGlimmetCtrl::ID_TOGGLE_AXIS, platform::MF_BYCOMMAND), "");
        EXPECT_EQ(m.GetMenuItemCount(), 4);
    });
    // One sample is put in first, because a count of 0 would prove nothing on an empty trace.
    ctrl->Trace().Append(100, 100, 100);
    platform::UserInput::RightClick(*ctrl, 50, 50);
    host.Verify();
    EXPECT_EQ(ctrl->Trace().GetCount(), 0) << "Reset Graphs";

    // The menu key opens it at the control's centre.
    host.ExpectPopupMenu(0);
    EXPECT_TRUE(Swallowed(platform::WM_KEYDOWN, CGlimmetCtrl::kVkApps));
    host.Verify();
    ASSERT_FALSE(host.Log().empty());
    EXPECT_EQ(host.Log().back().kind, "menu");
    // Half of 700 and half of 220.
    EXPECT_EQ(host.Log().back().text, "350,110");

    // No menu while tuning or collapsed.
    ctrl->Module().SetStatusMode(CKflModule::kStatusTuning);
    platform::UserInput::RightClick(*ctrl, 50, 50);
    // Back to idle, so that in the second half only the collapsed layout can hold the menu back.
    ctrl->Module().SetStatusMode(CKflModule::kStatusIdle);
    platform::UserInput::Click(*ctrl->GetButton(CGlimmetCtrl::IDC_LAYOUT));
    loop.RunUntilIdle();
    ASSERT_EQ(ctrl->IsExpanded(), 0);
    ctrl->ShowContextMenu(0, 0);
}

TEST_F(DefinitionTest, KeysOfTheControl) {
    Online();
    // WM_SYSCHAR carries a character, whose case depends on Shift and Caps Lock, so both cases
    // have to work.
    for (uintptr_t key : {'D', 'T', 'd', 't'}) {
        SCOPED_TRACE(static_cast<char>(key));
        EXPECT_TRUE(Swallowed(platform::WM_KEYDOWN, key));
        EXPECT_TRUE(Swallowed(platform::WM_SYSCHAR, key));
    }
    EXPECT_FALSE(Swallowed(platform::WM_KEYDOWN, 'X'));
    // Enter without a focused button is the "Recd." action.
    ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->EnableWindow(true);
    host.ExpectDialog(res::dialogs::IDD_CALC_TYPE, [](platform::ScriptedHost::DialogScript& s) {
        s.Click(res::dialogs::IDC_CT_CANCEL);
    });
    EXPECT_TRUE(Swallowed(platform::WM_KEYDOWN, platform::VK_RETURN));
    loop.RunUntilIdle();
    host.Verify();
    EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->IsWindowEnabled());
}

}  // namespace
}  // namespace glimmettest
