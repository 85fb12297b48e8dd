/*
 * Exercises the strip as a person would, with menus, keys, buttons and dialogs, against a scripted
 * host that supplies the answers. Expected menus and dialogs are scripted first, then the input is
 * sent, then Verify is called. Battery Status runs inside the command that asks for it, whereas
 * the Last Errors dialog waits for the event loop, so its tests call RunUntilIdle before
 * verifying. The last part covers the errors dialog's own focus, hiding and tab rules, and
 * destruction of the control while a dialog is open.
 */
#include <gtest/gtest.h>

#include "controls/status/tests/VardleTestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UserInput.h"

namespace {

using platform::Dialog;
using platform::UserInput;
using vardle_test::VardleRig;

// The menu the strip offers, checked wherever it opens.
void CheckStripMenu(const platform::Menu& menu) {
    // An ASSERT in this helper returns only from the helper, so the calling test continues after a
    // failure.
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetMenuString(CVardleCtrl::ID_BATTERY_STATUS, platform::MF_BYCOMMAND),
              "Battery Status");
    EXPECT_EQ(menu.GetMenuString(CVardleCtrl::ID_VIEW_ERRORS, platform::MF_BYCOMMAND),
              "View Errors/Warnings");
}

TEST(StripInteraction, IsAChildOfItsContainerWithTwoButtons) {
    VardleRig rig;
    CVardleCtrl& ctrl = *rig.ctrl;
    EXPECT_EQ(ctrl.GetParent(), &rig.main);
    EXPECT_EQ(ctrl.GetDlgCtrlID(), VardleRig::kStripId);
    EXPECT_EQ(ctrl.GetKind(), platform::ControlKind::Custom);
    ASSERT_NE(ctrl.GetButton(CVardleCtrl::IDC_ERRORS_BUTTON), nullptr);
    EXPECT_EQ(ctrl.GetDlgItemText(CVardleCtrl::IDC_ERRORS_BUTTON), "I");
    EXPECT_EQ(ctrl.GetDlgItemText(CVardleCtrl::IDC_BATTERY_BUTTON), "?");
    // Sized by the container: the strip takes its own height and puts the
    // buttons into their panels.
    ctrl.MoveWindow(8, 400, 700, 40);
    // The width is taken as given, 8 + 700 = 708, but the height is the strip's own: 400 + 23 =
    // 423, not 440.
    EXPECT_EQ(ctrl.GetWindowRect(), (platform::Rect{8, 400, 708, 423}));
    const platform::Rect square = ctrl.GetButton(CVardleCtrl::IDC_ERRORS_BUTTON)->GetWindowRect();
    // Relative to the strip, not to the container: the strip itself starts at (8, 400).
    EXPECT_EQ(square, (platform::Rect{4, 4, 18, 19}));
}

TEST(StripInteraction, ContextMenuAtTheClickCarriesOutTheChosenCommand) {
    VardleRig rig;
    // The container is moved off the origin so that a menu position missing one of the offsets
    // cannot pass by chance.
    rig.main.MoveWindow(100, 50, 800, 600);
    rig.ctrl->MoveWindow(8, 400, 700, 40);

    // Right button: Battery Status runs at once.
    rig.host.ExpectPopupMenu(CVardleCtrl::ID_BATTERY_STATUS, CheckStripMenu);
    rig.host.ExpectDialog(BatteryStatusDlg::IDD,
                          [](auto& s) { s.Click(BatteryStatusDlg::IDOK_BUTTON); });
    // No loop run follows, because the chosen command opens and finishes its dialog within this
    // call.
    UserInput::RightClick(*rig.ctrl, 20, 5);
    rig.host.Verify();
    ASSERT_EQ(rig.host.menuAt.size(), 1u);
    // Container, strip and click offsets add up: 100 + 8 + 20 = 128 and 50 + 400 + 5 = 455.
    EXPECT_EQ(rig.host.menuAt[0], (platform::Point{128, 455}));

    // A double click: View Errors/Warnings opens the errors tab.
    rig.host.ExpectPopupMenu(CVardleCtrl::ID_VIEW_ERRORS);
    rig.host.ExpectDialog(CLastErrorsDlg::IDD, [&](auto& s) {
        s.Do([&](Dialog&) {
             EXPECT_EQ(rig.ctrl->GetLastErrorsDlg()->GetSelectedTab(), 0);
         }).Click(CLastErrorsDlg::IDOK_BUTTON);
    });
    // The click position travels packed into one parameter, x as 3 and y as 4.
    rig.ctrl->SendMessage(platform::WM_LBUTTONDBLCLK, 0,
                          static_cast<intptr_t>(platform::MakeWParam(3, 4)));
    // View Errors/Warnings only requests its dialog; the scripted steps run here.
    rig.loop.RunUntilIdle();
    rig.host.Verify();

    // Closed without a choice: nothing.
    rig.host.ExpectPopupMenu(0);
    // This third menu is answered with 0. No dialog is scripted, so choosing nothing must open
    // nothing.
    rig.ctrl->SendMessage(platform::WM_RBUTTONUP, 0, 0);
    rig.loop.RunUntilIdle();
    rig.host.Verify();

    // The context-menu key works only while the strip has the focus.
    rig.main.SetFocus();
    UserInput::Key(rig.ui, CVardleCtrl::kVkApps);
    // Still three, from the right click, the double click and the dismissed menu: with the focus
    // on the container the key added none.
    EXPECT_EQ(rig.host.menuAt.size(), 3u);
    rig.ctrl->SetFocus();
    rig.host.ExpectPopupMenu(0);
    UserInput::Key(rig.ui, CVardleCtrl::kVkApps);
    rig.host.Verify();
    ASSERT_EQ(rig.host.menuAt.size(), 4u);
    // Opened by key there is no click to follow, so the menu appears 100 to the right of the
    // strip's top left corner: 100 + 8 + 100 = 208 and 50 + 400 = 450.
    EXPECT_EQ(rig.host.menuAt[3], (platform::Point{208, 450}));
}

TEST(StripInteraction, FocusKeysAndButtons) {
    VardleRig rig;
    CVardleCtrl& ctrl = *rig.ctrl;
    ctrl.SetFocus();  // passed on to "?"
    EXPECT_EQ(ctrl.GetFocusedButton(), CVardleCtrl::IDC_BATTERY_BUTTON);
    EXPECT_TRUE(ctrl.HasFocusFlag());
    UserInput::Key(rig.ui, platform::VK_LEFT);
    EXPECT_EQ(ctrl.GetFocusedButton(), CVardleCtrl::IDC_ERRORS_BUTTON);
    // With two buttons, Left and then Up each move to the other one. This also leaves the focus on
    // "?", which the first case below depends on.
    UserInput::Key(rig.ui, platform::VK_UP);
    EXPECT_EQ(ctrl.GetFocusedButton(), CVardleCtrl::IDC_BATTERY_BUTTON);

    struct Case {
        const char* name;
        std::function<void()> act;
        uint32_t dialog;
    };
    // The cases share one rig and run in order. The second moves the focus to "I" itself, and the
    // Alt and click cases name their button whichever one has the focus.
    const Case cases[] = {
        {"Enter on ?", [&] { UserInput::Key(rig.ui, platform::VK_RETURN); }, BatteryStatusDlg::IDD},
        {"Space on I",
         [&] {
             ctrl.GetButton(CVardleCtrl::IDC_ERRORS_BUTTON)->SetFocus();
             UserInput::Key(rig.ui, platform::VK_SPACE);
         },
         CLastErrorsDlg::IDD},
        {"Alt+I", [&] { UserInput::Key(rig.ui, 'I', platform::kModAlt); }, CLastErrorsDlg::IDD},
        {"Alt+?",
         [&] {
             // Sent as a character message because '?' is a character, not the code of a key.
             platform::Msg m{rig.ui.GetFocus(), platform::WM_SYSCHAR, '?', 0};
             EXPECT_TRUE(UserInput::PreTranslate(m));
         },
         BatteryStatusDlg::IDD},
        {"click on I", [&] { UserInput::Click(*ctrl.GetButton(CVardleCtrl::IDC_ERRORS_BUTTON)); },
         CLastErrorsDlg::IDD},
        {"click on ?", [&] { UserInput::Click(*ctrl.GetButton(CVardleCtrl::IDC_BATTERY_BUTTON)); },
         BatteryStatusDlg::IDD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Escape closes either dialog, so one script serves all the cases.
        rig.host.ExpectDialog(c.dialog, [](auto& s) { s.Key(platform::VK_ESCAPE); });
        c.act();
        // Needed for the errors dialog, which opens from the loop; the battery dialog has already
        // closed by now.
        rig.loop.RunUntilIdle();
        rig.host.Verify();
    }
    // Other keys pass; losing the focus clears the flag.
    platform::Msg other{rig.ui.GetFocus(), platform::WM_KEYDOWN, platform::VK_TAB, 0};
    // False means the strip did not consume the key, so Tab is left for others to handle.
    EXPECT_FALSE(ctrl.PreTranslateMessage(other));
    rig.main.SetFocus();
    EXPECT_FALSE(ctrl.HasFocusFlag());
    EXPECT_EQ(ctrl.GetFocusedButton(), 0);
}

TEST(StripInteraction, AboutBox) {
    VardleRig rig;
    // The dialog runs inside AboutBox, so the script has to be in place before the call.
    rig.host.ExpectDialog(1, [](auto& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "About Vardle Control");
             EXPECT_EQ(d.Children().front()->GetWindowText(), "Vardle Control, Version 1.0");
         }).Click(platform::IDOK);
    });
    rig.ctrl->AboutBox();
    rig.host.Verify();
}

TEST(LastErrorsDlg, StaysWithItsOwnerShowsTheNewestAndKeepsTheListOutOfFocus) {
    VardleRig rig;
    rig.host.ExpectMessageBox("ERROR - Divide By Zero (PELNO) [20]\r\n\r\nSwitch off.",
                              platform::IDOK);
    // Code 20 is fatal and shows its box at once. Code 92 shows no box but asks for the errors
    // dialog, which stays pending until the loop runs, so its script can still be added below.
    rig.ctrl->ErrorMode(20);
    rig.ctrl->ErrorMode(92);  // listed as a warning, opens the warnings tab
    // Both errors fire events. Clearing them lets the last check show that using the dialog fires
    // none.
    rig.events.fired.clear();
    const auto list = [](Dialog& d) {
        return d.GetDlgItemAs<platform::Edit>(CLastErrorsDlg::IDC_LIST);
    };
    // An empty selection at the very end of the text means the newest entry is the one in view.
    const auto caretAtEnd = [&](Dialog& d) {
        int start = 0;
        int end = 0;
        list(d)->GetSel(start, end);
        return start == end && end == list(d)->GetTextLength();
    };
    rig.host.ExpectDialog(CLastErrorsDlg::IDD, [&](auto& s) {
        s.Do([&](Dialog& d) {
             // The warnings list holds only code 92, hence the singular title. The errors list
             // holds both codes, hence "Last 2 Errors" further down.
             EXPECT_EQ(d.GetWindowText(), "Last Warning");
             EXPECT_TRUE(caretAtEnd(d));
             EXPECT_NE(d.GetFocus(), list(d));
         })
            .Focus(CLastErrorsDlg::IDC_LIST)
            .Do([&](Dialog& d) {
                EXPECT_NE(d.GetFocus(), list(d));  // passed on
                // Hidden directly: back at once.
                d.ShowWindow(platform::SW_HIDE);
                EXPECT_TRUE(d.IsWindowVisible());
                // With its owner minimised it hides; restored, it comes back with the
                // focus on "&OK" and the newest entries in view.
                d.SendMessage(platform::WM_SHOWWINDOW, 0, CLastErrorsDlg::SW_PARENTCLOSING);
                EXPECT_FALSE(d.IsWindowVisible());
                // Moves the caret to the start, so the check after restoring proves that the
                // dialog put it back at the end.
                list(d)->SetSel(0, 0);
                d.SendMessage(platform::WM_SHOWWINDOW, 1, CLastErrorsDlg::SW_PARENTOPENING);
                EXPECT_TRUE(d.IsWindowVisible());
                EXPECT_EQ(d.GetFocus(), d.GetDlgItem(CLastErrorsDlg::IDOK_BUTTON));
                EXPECT_TRUE(caretAtEnd(d));
            })
            .Select(CLastErrorsDlg::IDC_TAB, 0)
            .Do([&](Dialog& d) {
                // Both went into the errors list; the group box names the tab.
                EXPECT_EQ(d.GetWindowText(), "Last 2 Errors");
                EXPECT_EQ(d.GetDlgItemText(CLastErrorsDlg::IDC_GROUP), "Last Error");
                EXPECT_NE(d.GetDlgItemText(CLastErrorsDlg::IDC_LIST)
                              .find("ERROR - Divide By Zero (PELNO) [20]"),
                          std::string::npos);
            })
            .Key('E', platform::kModAlt)  // already there: nothing
            .Do([&](Dialog& d) { EXPECT_EQ(d.GetWindowText(), "Last 2 Errors"); })
            .Do([&](Dialog& d) {
                // Alt with a small letter, as the character it makes.
                platform::Msg m{d.GetFocus(), platform::WM_SYSCHAR, 'w', 0};
                // The lower-case letter must be recognised and consumed, and the tab, not just the
                // title, has to change to index 1.
                EXPECT_TRUE(UserInput::PreTranslate(m));
                EXPECT_EQ(d.GetWindowText(), "Last Warning");
                EXPECT_EQ(d.GetDlgItemAs<platform::TabCtrl>(CLastErrorsDlg::IDC_TAB)->GetCurSel(),
                          1);
            })
            .Key(platform::VK_RETURN);  // "&OK" has the focus
    });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    EXPECT_TRUE(rig.events.fired.empty());
}

TEST(StripInteraction, DestroyedWhileItsDialogsRun) {
    VardleRig rig;
    rig.ctrl->ShowErrWarnings(1);
    // The script destroys the control while its dialog is still running, so the dialog has to end
    // and the loop unwind without touching the freed control.
    rig.host.ExpectDialog(CLastErrorsDlg::IDD,
                          [&](auto& s) { s.Do([&](Dialog&) { rig.ctrl.reset(); }); });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    // No dialog may be left open once its owner is gone.
    EXPECT_EQ(rig.host.OpenCount(), 0u);

    VardleRig second;
    second.host.ExpectDialog(BatteryStatusDlg::IDD, [&](auto& s) {
        // Here only the window is destroyed. The object stays alive, so the control can still be
        // asked for its dialog pointer afterwards.
        s.Do([&](Dialog&) { second.ctrl->DestroyWindow(); });
    });
    second.ctrl->DoShowBatteryStatus();
    second.host.Verify();
    // The pointer must be cleared, or later calls would use a dialog that no longer exists.
    EXPECT_EQ(second.ctrl->GetBatteryStatusDlg(), nullptr);
}

}  // namespace
