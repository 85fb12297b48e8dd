/*
 * Plays a person at the dialogs around a response recording and checks what the dialogs accept,
 * refuse and hand back. A test queues a script under the dialog's number and then opens the real
 * dialog; the script's steps run in order while it is open, so a Do step sees what the clicks and
 * keys before it have done. A message box has to be expected before the step that raises it, which
 * is why some expectations are set inside a Do step. After the dialog has closed, the test reads
 * the result from its members, its return value or the events in the sink.
 */
#include <gtest/gtest.h>

#include "controls/recording/CKeypressOptionsDlg.h"
#include "controls/recording/CRecordingDialogs.h"
#include "controls/recording/InputEditor.h"
#include "controls/recording/ResponseRecordDlg.h"
#include "controls/recording/ResponseSelectDlg.h"
#include "controls/recording/tests/ResponseEditorFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListView.h"

namespace {

using platform::ScriptedHost;
using rsptest::ResponseEditorTest;
using rsptest::RspFile;
using rsptest::RspRecord;
using rsptest::Slot;
using E = ResponseEditor;

constexpr const char* kKflRule =
    "Response Recording Options.\r\nLight Type must be LED and 'Use Sensor' must be enabled when "
    "using a KFL.\r\n[Settings have been changed.]";

using ResponseDialogsTest = ResponseEditorTest;

// With no selection GetCurSel returns a negative index. That gives an empty text here, so a
// comparison fails plainly and no entry is asked for under that index.
std::string SelectedText(platform::Dialog& d, uint32_t id) {
    auto* list = d.GetDlgItemAs<platform::ComboBox>(id);
    const int sel = list->GetCurSel();
    return sel < 0 ? std::string() : list->GetLBText(sel);
}

// Only PAREntered breaks the rule at the start, as LightType 1 is already the automatic light
// unit. The dialog corrects it to 0, locks the sensor box and the light list, and sets bModified
// although the person changed neither. Button 371 reports to the sink, and 314 closes with OK.
TEST_F(ResponseDialogsTest, TheKflModuleNeedsTheLightUnitWithPARFromItsSensor) {
    ResponseRecordDlg dialog(&control);
    dialog.iPluginType = 1;
    dialog.bPluginEditable = 1;
    dialog.PAREntered = 1;
    dialog.LightType = 1;
    dialog.pControl = &control;
    dialog.iEditorPluginType = 1;
    host.ExpectMessageBox(kKflRule, platform::IDOK);
    host.ExpectDialog(213, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(261), platform::BST_CHECKED);
            EXPECT_FALSE(d.GetDlgItem(261)->IsWindowEnabled());
            EXPECT_EQ(SelectedText(d, 262), "Auto. Light Unit");
            EXPECT_FALSE(d.GetDlgItem(262)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(371), "KFL Options");
            EXPECT_TRUE(d.GetDlgItem(371)->IsWindowEnabled());
        });
        // While the rule holds, the box does not move.
        s.Do([](platform::Dialog& d) {
            // Sent straight to the dialog because the box is disabled. This checks that the
            // command handler itself keeps the rule, beyond the box being greyed out.
            d.SendMessage(platform::WM_COMMAND, 261, 0);
            EXPECT_EQ(d.IsDlgButtonChecked(261), platform::BST_CHECKED);
        });
        s.Click(371);
        s.Click(314);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.bModified, 1);
    EXPECT_EQ(dialog.PAREntered, 0);
    EXPECT_EQ(dialog.LightType, 1);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"EditPluginRecordingOpts"});
}

// The same rule applied to a response read from a file. The stored record has parEntered 1; the
// editor must show 0 and count as modified by the time its own script runs, so the message and the
// options dialog are queued before Run.
TEST_F(ResponseDialogsTest, AResponseLoadedForTheKflModuleIsChangedAndShown) {
    RspRecord r = Slot(0);
    r.parEntered = 1;
    r.levels[0].par = 1200;
    const std::string file = Write("curve.rsp", RspFile(0, 101, {r}));
    host.ExpectMessageBox(
        "Light Type and/or 'Use Sensor' were incompatible with KFL.\r\nSettings have been "
        "changed.\r\nPlease review Recording Options.",
        platform::IDOK);
    // The settings to review, already right; the module's options cannot
    // be edited from here.
    host.ExpectDialog(213, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(261), platform::BST_CHECKED);
            EXPECT_EQ(SelectedText(d, 262), "Auto. Light Unit");
        });
        // The options are left by 315 here and not by 314. The correction was made before they
        // opened and stays in the editor's response.
        s.Click(315);
    });
    ResponseEditor editor(&control);
    Run(
        editor, file, 0, 101,
        [](ScriptedHost::DialogScript& s) {
            s.Do([](platform::Dialog& d) {
                EXPECT_EQ(Editor(d).GetResponse().PAREntered, 0);
                EXPECT_EQ(Editor(d).IsModified(), 1);
                EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "CO2\tLevel 1");
            });
            s.Click(E::kIdCancel);
        },
        1);
}

// Two ways of refusing a number are checked. Steady Pn is tested on the click on 314, and
// answering with Cancel brings the old 0.50 back. The record interval is tested on leaving the
// field, and answering with OK keeps the wrong text and returns the focus to it.
TEST_F(ResponseDialogsTest, ControlSettingsCheckTheirNumbersAndFollowTheResponseMode) {
    ResponseRecordDlg dialog(&control);
    dialog.RepeatsPerLevel = 3;
    dialog.SteadyPnValue = 0.5f;
    dialog.UseSteadyPn = 0;
    host.ExpectDialog(213, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(252), "3");
            EXPECT_EQ(d.GetDlgItemText(254), "10.00");
            EXPECT_EQ(d.GetDlgItemText(256), "120.00");
            EXPECT_EQ(d.GetDlgItemText(279), "0.50");
            EXPECT_FALSE(d.GetDlgItem(279)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(371)->IsWindowVisible());  // no add-on
            EXPECT_EQ(SelectedText(d, 288), "Entered Values");
            // A value the edit cannot take is refused even while it is disabled.
            d.SetDlgItemText(279, "2.5");
            host.ExpectMessageBox("Steady Pn Error\nSteady Pn must be between 0.20 and 2.00",
                                  platform::IDCANCEL);
        });
        s.Click(314);
        s.Do([](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(279), "0.50"); });
        // 212 is manual and 211 automatic. Manual disables the steady Pn box 278 as well as its
        // value 279; back in automatic, the value opens only once 278 is checked.
        s.Click(212);
        s.Do([](platform::Dialog& d) {
            EXPECT_FALSE(d.GetDlgItem(278)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(279)->IsWindowEnabled());
        });
        s.Click(211);
        s.Click(278);
        s.Do([](platform::Dialog& d) { EXPECT_TRUE(d.GetDlgItem(279)->IsWindowEnabled()); });
        // Queued ahead of the typing, because Tab raises the box as it leaves the field: 1 lies
        // below the lower limit of 1.60.
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox(
                "Record Interval Error\nRecord Interval must be between 1.60 "
                "and 3600.00.",
                platform::IDOK);
        });
        s.Type(254, "1");
        s.Key(platform::VK_TAB);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(254), "1");
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(254));
        });
        s.Type(254, "2.5");
        s.Click(212);  // manual: steady Pn goes with it
        s.Click(314);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.bModified, 1);
    // Manual mode only disables the steady Pn controls. The check set through 278 survives the
    // switch, so UseSteadyPn is still 1 while Automatic is 0.
    EXPECT_EQ(dialog.Automatic, 0);
    EXPECT_EQ(dialog.UseSteadyPn, 1);
    EXPECT_FLOAT_EQ(dialog.RecordInterval, 2.5f);
}

// The limits 10 to 3600 apply to the value in 303, not to the step in 234: a step of 1 passes
// while a value of 5 raises the box. After that refusal the 5 stays in the field and keeps the
// focus.
TEST_F(ResponseDialogsTest, EnterValueChecksItsFieldsAndKeepsEnterAndEscapeToItsButtons) {
    InputEditor dialog(&control, InputEditor::kSettle, InputEditor::kIncrement, 45, 45, 10, 3600,
                       330);
    host.ExpectDialog(209, [&](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Enter Value");
            EXPECT_EQ(d.GetDlgItemText(320), "Level Settle &Value (Increment)");
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(234));
        });
        // A step below the smallest settle time is fine.
        s.Type(234, "1");
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox("Integer value between 10 and 3600 expected for Level Settle. ",
                                  platform::IDOK);
        });
        s.Type(303, "5");
        s.Key(platform::VK_TAB);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(303), "5");
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(303));
        });
        // Neither key may close the dialog. After both, the field shows the starting 45 again and
        // the window still exists.
        s.Key(platform::VK_ESCAPE);
        s.Key(platform::VK_RETURN);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(303), "45");
            EXPECT_TRUE(d.IsWindow());
        });
        // Changes from increment to set equal: the labels change and the step field is disabled.
        // The typed step is kept all the same, so iStep is 1 at the end.
        s.Click(237);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(327), "&Set Equal to:");
            EXPECT_EQ(d.GetDlgItemText(320), "Level Settle &Value");
            EXPECT_FALSE(d.GetDlgItem(234)->IsWindowEnabled());
        });
        s.Click(314);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.iStart, 45);
    EXPECT_EQ(dialog.iStep, 1);
    EXPECT_EQ(dialog.iMode, InputEditor::kSetEqual);
}

// The person counts levels from 1, the dialog's members from 0: typing 4 selects row 3 and ends
// with iLevel 3. The starting iLevel of 45 lies beyond the 30 levels, and the dialog opens on the
// first one.
TEST_F(ResponseDialogsTest, TheLevelSelectorOnlyClosesOnAnEnabledLevel) {
    Response response;
    for (ResponseLevel& l : response.Levels) {
        l = ResponseLevel{388, 50, 25, 1000, 45, 1.0f};
    }
    response.Name.Set("Curve 1");
    response.Automatic = 0;
    ResponseSelectDlg dialog(&control);
    dialog.szFileName = "curve.rsp";
    dialog.response = response;
    dialog.iLevel = 45;
    host.ExpectDialog(203, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            auto* list = d.GetDlgItemAs<platform::ListView>(284);
            EXPECT_EQ(list->GetNextItem(-1, platform::LVNI_SELECTED), 0);
            EXPECT_EQ(d.GetDlgItemText(215), "1");
            EXPECT_EQ(d.GetDlgItemText(240), "curve.rsp");
            EXPECT_EQ(d.GetDlgItemText(250), "Curve 1");
            EXPECT_EQ(d.GetDlgItemText(310), "Manual");
            EXPECT_EQ(d.IsDlgButtonChecked(280), platform::BST_CHECKED);
            // Expected before the text is set, since SetDlgItemText raises the box at once. Cancel
            // puts the 1 back in place of the 31.
            host.ExpectMessageBox("Response Level must be between 1 and 30",
                                  platform::MB_OKCANCEL | platform::MB_ICONWARNING,
                                  platform::IDCANCEL);
            d.SetDlgItemText(215, "31");
            EXPECT_EQ(d.GetDlgItemText(215), "1");
            d.SetDlgItemText(215, "4");
            EXPECT_EQ(list->GetNextItem(-1, platform::LVNI_SELECTED), 3);
        });
        // Checked, then the third state (no change), then unchecked.
        s.Click(280);
        s.Click(280);
        s.Do([&](platform::Dialog& d) {
            auto* list = d.GetDlgItemAs<platform::ListView>(284);
            EXPECT_EQ(list->GetItemText(3, 6), "NO");
            host.ExpectMessageBox("Current Level is NOT Enabled",
                                  platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
        });
        // The first OK meets level 4 switched off and is refused with the warning, so the dialog
        // stays open. One more click on 280 enables the level, and the second OK closes.
        s.Click(1);
        s.Click(280);
        s.Click(1);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.iLevel, 3);
    EXPECT_EQ(dialog.response.Levels[3].Enabled, 1.0f);
}

// For the first request no window may open: the return is 3, which is neither IDOK nor IDCANCEL,
// and the host's log stays empty. For the second, 370 asks for the module's options through the
// sink, 369 opens the help topic and 1 closes with OK.
TEST_F(ResponseDialogsTest, KeypressOptionsOnlyForTheKflModule) {
    CRecordingDialogs dialogs(control);
    EditorRequest none{"", 0, 0, 0, 0, 0, "", "", ""};
    EXPECT_EQ(dialogs.RunKeypressOptions(none), 3);
    EXPECT_TRUE(host.Log().empty());

    EditorRequest kfl{"", 0, 0, 1, 7, 2, "kfl.kfl", "", ""};
    host.ExpectDialog(232, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(370), "&Edit KFL options"); });
        s.Click(370);
        s.Click(369);
        s.Click(1);
    });
    host.ExpectHelp(control.GetHelpFilePath(), 20101);
    EXPECT_EQ(dialogs.RunKeypressOptions(kfl), platform::IDOK);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"EditPluginRecordingOpts"});
}

// OK returns the number passed as the second argument, here 2. Closing from outside and cancelling
// with button 2 both return -1000, so a caller cannot tell these two apart.
TEST_F(ResponseDialogsTest, TheAddOnQuestionOpensWhereItWasLeftAndCanBeClosedFromOutside) {
    CRecordingDialogs dialogs(control);
    // Left, top, right and bottom: a window 300 wide and 120 high at 40, 30. The second question,
    // from the same dialogs object, must open with exactly this rectangle.
    const platform::Rect moved{40, 30, 40 + 300, 30 + 120};
    host.ExpectDialog(233, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(372), "Sample Dark Adapted.\r\nContinue?");
            EXPECT_TRUE(dialogs.IsAddOnPromptOpen());
            d.MoveWindow(moved);
        });
        s.Click(1);
    });
    EXPECT_EQ(dialogs.ShowAddOnPrompt("Sample Dark Adapted.\r\nContinue?", 2), 2);
    EXPECT_FALSE(dialogs.IsAddOnPromptOpen());

    // The module moved on: the question goes, unanswered.
    host.ExpectDialog(233, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowRect(), moved);
            // Called while ShowAddOnPrompt is still waiting. The script then clicks nothing and
            // only waits for the window to go, so the close must come from this call.
            dialogs.CloseAddOnPrompt();
        });
        s.WaitUntilClosed();
    });
    EXPECT_EQ(dialogs.ShowAddOnPrompt("End Far Red Adaptation?", 3), -1000);
    host.ExpectDialog(233, [](ScriptedHost::DialogScript& s) { s.Click(2); });
    EXPECT_EQ(dialogs.ShowAddOnPrompt("End Dark Adaptation?", 2), -1000);
}

TEST_F(ResponseDialogsTest, ManualParNamesTheValueToSet) {
    CRecordingDialogs dialogs(control);
    host.ExpectDialog(219, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            // The escaped bytes are UTF-8 for the micro sign and the superscript two, which keeps
            // the source itself plain ASCII.
            EXPECT_EQ(d.GetDlgItemText(285), "Set Light Unit to 1200 \xc2\xb5mol/m\xc2\xb2/s");
        });
        s.Key(platform::VK_ESCAPE);
    });
    // The text comes from the control's own string 295, with 1200.0 passed as a double. The string
    // returned by Get lives until the end of the whole statement, so its c_str stays valid during
    // Format.
    dialogs.ShowManualPar(platform::Format(control.Strings().Get(295).c_str(), 1200.0));
}

}  // namespace
