/*
 * Drives the Response Editor dialog through scripted input and checks its table, its edits and the
 * response it holds. Each test writes a one-record curve.rsp, opens it with Run and ends its
 * script with Cancel. The steps queued on the script run in order, and the Do steps carry both the
 * checks and the boxes or dialogs to expect. An expectation has to be registered on host before
 * the action that raises it, so it often sits in the Do step just ahead of a key or click. Grid
 * column k shows level k, which is Levels[k - 1] in the response, and column 0 is the row label.
 */
#include <gtest/gtest.h>

#include "controls/recording/tests/ResponseEditorFixture.h"
#include "platform/ui/ComboBox.h"

namespace {

using platform::ScriptedHost;
using rsptest::ResponseEditorTest;
using rsptest::RspFile;
using rsptest::RspRecord;
using rsptest::Slot;
using E = ResponseEditor;

// Passed where a test pins the style of a box as well as its text; the shorter ExpectMessageBox
// calls give just the text and the answer.
constexpr unsigned kWarning = platform::MB_OKCANCEL | platform::MB_ICONWARNING;

using ResponseTableTest = ResponseEditorTest;

// A refused value falls back to the last accepted one whichever button closes the box: 2001 for
// CO2 is answered with OK and returns to 388, 76 for H2O is answered with Cancel and returns to
// 75.
TEST_F(ResponseTableTest, TypedValuesOutsideTheRowsLimitsAreRefused) {
    RspRecord r = Slot(0);
    r.h2oType = 3;  // millibar: at most 75
    const std::string file = Write("curve.rsp", RspFile(0, 101, {r}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox("Integer Value between 0 and 2000 expected for CO2", kWarning,
                                  platform::IDOK);
        });
        s.Type(E::kIdValue, "2001");
        // Leaving the edit is what submits the typed value; the box comes up from this key.
        s.Key(platform::VK_TAB);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(E::kIdValue), "388");
            // Number cells end in a blank, so "388" alone would not match; texts such as YES or TA
            // have none.
            EXPECT_EQ(Grid(d).GetTextMatrix(1, 1), "388 ");
            EXPECT_EQ(Editor(d).GetResponse().Levels[0].CO2, 388);
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(E::kIdValue));
            // A refusal must not count as a change, or closing an untouched response would look
            // like losing edits.
            EXPECT_EQ(Editor(d).IsModified(), 0);
            // The H2O cell of level 2.
            Grid(d).ClickCell(2, 2);
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "H2O\tLevel 2");
        });
        // The upper limit itself is accepted: 75 goes in, and 76 further down is the first value
        // refused.
        s.Type(E::kIdValue, "75");
        s.Key(platform::VK_TAB);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Grid(d).GetTextMatrix(2, 2), "75 ");
            EXPECT_EQ(d.GetWindowText(), "Response Editor - curve.rsp [Modified]");
            // Selects the same cell again so that 76 is tried against the 75 just stored.
            Grid(d).ClickCell(2, 2);
            host.ExpectMessageBox(
                "Integer Value between 0 and 75 expected for H2O when entering mB values", kWarning,
                platform::IDCANCEL);
        });
        s.Type(E::kIdValue, "76");
        s.Key(platform::VK_TAB);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Levels[1].H2O, 75);
            EXPECT_EQ(d.GetDlgItemText(E::kIdValue), "75");
        });
        s.Click(E::kIdCancel);
    });
}

// Changing the selection submits the value still in the edit first. When that value is refused the
// new selection must be undone, or the restored 388 would be shown against a cell it does not
// belong to.
TEST_F(ResponseTableTest, AValueRefusedWhileSelectingPutsTheSelectionBack) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdValue, "5000");
        s.Do([&](platform::Dialog& d) {
            host.ExpectMessageBox("Integer Value between 0 and 2000 expected for CO2",
                                  platform::IDOK);
            // A drag over the settle row while the CO2 value is still typed.
            Grid(d).DragSelect(5, 3, 5, 8);
            // The drag asked for row 5, columns 3 to 8; the grid is back on row 1, column 1, the
            // cell that 5000 was typed for.
            EXPECT_EQ(Grid(d).GetRow(), 1);
            EXPECT_EQ(Grid(d).GetCol(), 1);
            EXPECT_EQ(Grid(d).GetColSel(), 1);
            EXPECT_EQ(d.GetDlgItemText(E::kIdValue), "388");
            EXPECT_EQ(Editor(d).GetResponse().Levels[0].CO2, 388);
        });
        s.Click(E::kIdCancel);
    });
}

// Dragging over several levels of a row opens dialog 209, which fills the run with start + step *
// position. Values past the row's limit are cut to it: 1500 with step 100 reaches 2000 at level 6,
// and levels 7 to 10 stay at 2000. Levels outside the run keep their 388.
TEST_F(ResponseTableTest, EnterValueFillsARunOfLevelsWithinTheLimits) {
    struct Case {
        // Counted from 1 and used directly as the grid column where the drag ends; the run starts
        // at level 1.
        int lastLevel;
        // Start and step are texts because they are typed into the dialog's edits.
        const char* start;
        const char* step;
        std::vector<float> levels;  // CO2 of levels 1-10
    };
    const Case cases[] = {
        {5, "100", "50", {100, 150, 200, 250, 300, 388, 388, 388, 388, 388}},
        {10, "1500", "100", {1500, 1600, 1700, 1800, 1900, 2000, 2000, 2000, 2000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        RspRecord r = Slot(0);
        // Level 3 lies inside the run of both cases, so each of them also shows a disabled level
        // being enabled by its new value.
        r.levels[2].enabled = 0;
        const std::string file = Write("curve.rsp", RspFile(0, 101, {r}));
        ResponseEditor editor(&control);
        Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                host.ExpectDialog(209, [&](ScriptedHost::DialogScript& v) {
                    v.Do([](platform::Dialog& in) {
                        EXPECT_EQ(in.GetWindowText(), "Enter CO2 Value");
                        EXPECT_EQ(in.GetDlgItemText(320), "CO2 &Value (Increment)");
                        EXPECT_EQ(in.GetDlgItemText(327), "&Start Value");
                        // Both edits, the increment too, open with the value the run holds now, so
                        // a script that left the step alone would add 388 per level.
                        EXPECT_EQ(in.GetDlgItemText(303), "388");
                        EXPECT_EQ(in.GetDlgItemText(234), "388");
                        // The first of the three choices is preset and the script leaves it, so
                        // the expected levels are those of this choice.
                        EXPECT_EQ(in.GetCheckedRadioButton(235, 237), 235u);
                    });
                    v.Type(303, c.start);
                    v.Type(234, c.step);
                    v.Click(314);
                });
                Grid(d).DragSelect(1, 1, 1, c.lastLevel);
            });
            s.Do([&](platform::Dialog& d) {
                for (int k = 0; k < 10; ++k) {
                    // Exact comparison of floats is fine here because the values are whole
                    // numbers; the number printed on failure is the level, not the index.
                    EXPECT_EQ(Editor(d).GetResponse().Levels[k].CO2, c.levels[k]) << k + 1;
                }
                // A value set in a disabled level enables it.
                EXPECT_EQ(Editor(d).GetResponse().Levels[2].Enabled, 1.0f);
                EXPECT_EQ(Grid(d).GetTextMatrix(6, 3), "YES");
                EXPECT_EQ(d.GetDlgItemText(E::kIdFirstLevel), "1");
                EXPECT_EQ(d.GetDlgItemText(E::kIdLastLevel), std::to_string(c.lastLevel));
                // The single value edit is disabled while a run is selected; a run gets its values
                // through the dialog.
                EXPECT_FALSE(Enabled(d, E::kIdValue));
                EXPECT_EQ(d.GetWindowText(), "Response Editor - curve.rsp [Modified]");
            });
            s.Click(E::kIdCancel);
        });
        // Settles the expectations of this case before the next one registers its own, while the
        // trace still names the case.
        host.Verify();
    }
}

// A click in column 0 acts like a drag over levels 1 to 30 and opens the same value dialog. With
// start 20 and step 5, level 1 gets 20 and level 30 gets 20 + 5 * 29 = 165.
TEST_F(ResponseTableTest, TheRowLabelSelectsAllThirtyLevels) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            host.ExpectDialog(209, [](ScriptedHost::DialogScript& v) {
                v.Do([](platform::Dialog& in) {
                    EXPECT_EQ(in.GetDlgItemText(320), "Level Settle &Value (Increment)");
                });
                v.Type(303, "20");
                v.Type(234, "5");
                v.Click(314);
            });
            Grid(d).ClickCell(5, 0);
        });
        s.Do([&](platform::Dialog& d) {
            for (int k = 0; k < 30; ++k) {
                EXPECT_EQ(Editor(d).GetResponse().Levels[k].Settle, 20 + 5 * k) << k + 1;
            }
            EXPECT_EQ(Grid(d).GetCol(), 1);
            EXPECT_EQ(Grid(d).GetColSel(), 30);
            // The click ends as a plain run of columns 1 to 30 and not in the grid's row selection
            // mode, which a change of the humidity unit does use.
            EXPECT_FALSE(Grid(d).GetRowSelection());
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "Settle\tLevel 1 to 30");
        });
        s.Click(E::kIdCancel);
    });
}

// A light type of 0 and a temperature control of 50 turn the PAR and Temp. rows into the texts AMB
// and TA. Such rows can be selected, but the value edit and the buttons checked here stay
// disabled.
TEST_F(ResponseTableTest, RowsTheResponseDoesNotControlCannotBeSet) {
    RspRecord r = Slot(0);
    r.lightType = 0;
    r.tempControl = 50;
    const std::string file = Write("curve.rsp", RspFile(0, 101, {r}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(RowTexts(d, 4), std::vector<std::string>(30, "AMB"));
            EXPECT_EQ(RowTexts(d, 3), std::vector<std::string>(30, "TA"));
            Grid(d).ClickCell(3, 4);
            // For such a row the selection text gives the reason in place of a level.
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "Temp. [Track Ambient]");
            EXPECT_FALSE(Enabled(d, E::kIdValue));
            EXPECT_FALSE(Enabled(d, E::kIdPlus));
            // A run of the PAR row opens no "Enter Value".
            Grid(d).DragSelect(4, 2, 4, 6);
            EXPECT_FALSE(Enabled(d, E::kIdValue));
            EXPECT_FALSE(Enabled(d, E::kIdEqual));
            // Sends the command straight to the dialog, past the disabled button. No box or dialog
            // is registered, so the handler has to ignore it.
            d.SendMessage(platform::WM_COMMAND, E::kIdPlus, 0);
        });
        s.Click(E::kIdCancel);
    });
}

// The enable row opens dialog 210, whose preset depends on the selection: a single enabled level
// offers disabling, a run offers toggling. Level 4 is switched off first, so toggling levels 3 to
// 5 gives NO, YES, NO.
TEST_F(ResponseTableTest, TheEnableRowTogglesLevels) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            // One level: preset to disable it.
            host.ExpectDialog(210, [](ScriptedHost::DialogScript& v) {
                v.Do([](platform::Dialog& in) {
                    EXPECT_EQ(in.GetCheckedRadioButton(238, 240), 239u);
                });
                v.Click(1);
            });
            Grid(d).ClickCell(6, 4);
            EXPECT_EQ(Grid(d).GetTextMatrix(6, 4), "NO");
            // A run: preset to toggle.
            host.ExpectDialog(210, [](ScriptedHost::DialogScript& v) {
                v.Do([](platform::Dialog& in) {
                    EXPECT_EQ(in.GetCheckedRadioButton(238, 240), 240u);
                });
                v.Click(1);
            });
            Grid(d).DragSelect(6, 3, 6, 5);
        });
        s.Do([&](platform::Dialog& d) {
            // RowTexts leaves out the label column, so index 2 is level 3, whereas GetTextMatrix
            // counts the label and has level 4 in column 4.
            EXPECT_EQ(RowTexts(d, 6)[2], "NO");
            EXPECT_EQ(RowTexts(d, 6)[3], "YES");
            EXPECT_EQ(RowTexts(d, 6)[4], "NO");
            EXPECT_EQ(Editor(d).GetResponse().Levels[3].Enabled, 1.0f);
            // In this row the on/off button takes the place of the value buttons.
            EXPECT_TRUE(Enabled(d, E::kIdOnOff));
            EXPECT_FALSE(Enabled(d, E::kIdPlus));
        });
        s.Click(E::kIdCancel);
    });
}

TEST_F(ResponseTableTest, LevelEditsAndMoveButtonsSetTheRun) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        // No Tab follows: the level edits act on each change of their text, unlike the value edit.
        s.Type(E::kIdLastLevel, "4");
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Grid(d).GetColSel(), 4);
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "CO2\tLevel 1 to 4");
            // The run already starts at level 1, so its first end cannot move left.
            EXPECT_FALSE(Enabled(d, E::kIdFirstLeft));
            host.ExpectMessageBox("Selection can only be between 1 and 30", platform::IDOK);
            // The box is raised inside this call. Afterwards the edit is back at 4, the last valid
            // end, and has the focus.
            d.SetDlgItemText(E::kIdLastLevel, "31");
            EXPECT_EQ(d.GetDlgItemText(E::kIdLastLevel), "4");
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(E::kIdLastLevel));
        });
        // Each click moves one end by one level, which turns the run 1 to 4 into 2 to 5.
        s.Click(E::kIdFirstRight);
        s.Click(E::kIdLastRight);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Grid(d).GetCol(), 2);
            EXPECT_EQ(Grid(d).GetColSel(), 5);
            EXPECT_EQ(d.GetDlgItemText(E::kIdFirstLevel), "2");
            EXPECT_EQ(d.GetDlgItemText(E::kIdLastLevel), "5");
        });
        s.Click(E::kIdLastToEnd);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Grid(d).GetColSel(), 30);
            EXPECT_FALSE(Enabled(d, E::kIdLastRight));
            // The table is drawn once however many cells it refills.
            const int before = Grid(d).GetRedrawCount();
            Editor(d).FillGrid();
            EXPECT_EQ(Grid(d).GetRedrawCount(), before + 1);
        });
        s.Click(E::kIdCancel);
    });
}

// Confirming the recording options cuts all levels to the ranges now in force and names the
// affected rows in one box. The H2O of 90 becomes 75 because type 3 is in millibar, and the
// temperature of 50 becomes 49.
TEST_F(ResponseTableTest, ControlSettingsThatChangeTheRangesLimitTheLevels) {
    RspRecord r = Slot(0);
    r.h2oType = 3;
    // No box is expected while the file opens: the value is loaded as it stands and limited when
    // the options are confirmed.
    r.levels[0].h2o = 90;  // a percentage left from before
    r.levels[1].temp = 50;
    const std::string file = Write("curve.rsp", RspFile(0, 101, {r}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectDialog(213, [](ScriptedHost::DialogScript& v) {
                v.SelectText(288, "Track Ambient");
                v.Click(314);
            });
            // The list puts a comma before each name, the first one included.
            host.ExpectMessageBox("The following values have been limited\r\n,H2O,Temp.",
                                  platform::IDOK);
        });
        s.Click(E::kIdRecordingOptions);
        s.Do([&](platform::Dialog& d) {
            const Response& now = Editor(d).GetResponse();
            // This 50 is the code for Track Ambient, not a temperature; the limited temperature is
            // checked two lines down.
            EXPECT_EQ(now.TempControl, 50);
            EXPECT_EQ(now.Levels[0].H2O, 75);
            // The stored value is limited even though its row now shows TA and no number.
            EXPECT_EQ(now.Levels[1].Temp, 49);
            EXPECT_EQ(Grid(d).GetTextMatrix(2, 1), "75 ");
            EXPECT_EQ(RowTexts(d, 3), std::vector<std::string>(30, "TA"));
            EXPECT_EQ(Editor(d).IsModified(), 1);
        });
        s.Click(E::kIdCancel);
    });
}

// Cancel at the question refuses the new humidity unit alone; the repeats changed in the same
// visit are kept. The Cancel round comes first and leaves the unit at 1, so the OK round starts
// from the same unit and raises the same two boxes.
TEST_F(ResponseTableTest, ChangingTheHumidityUnitAsksFirst) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string question =
        "Changing Humidity Control  from\nmb to % or % to mb\nmay result in H2O control values "
        "going out of range or lead to unexpected results.\nPress Cancel to keep Current Control "
        "Value.";
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        for (int answer : {platform::IDCANCEL, platform::IDOK}) {
            // The answer is captured by value because the step runs later, when the loop variable
            // of this round is gone.
            s.Do([&, answer](platform::Dialog&) {
                host.ExpectDialog(213, [&](ScriptedHost::DialogScript& v) {
                    v.SelectText(259, "Cuvette (An) Set mb (0 to Dewpoint)");
                    v.Type(252, "4");
                    v.Click(314);
                });
                // The list's own note, then the editor's question.
                host.ExpectMessageBox(
                    "Change in H2O Control from '% Ambient' to "
                    "'mb'.\r\nPlease Note that this affects the H2O "
                    "control Setpoint",
                    platform::IDOK);
                host.ExpectMessageBox(question, kWarning, answer);
            });
            s.Click(E::kIdRecordingOptions);
            s.Do([&, answer](platform::Dialog& d) {
                const Response& now = Editor(d).GetResponse();
                EXPECT_EQ(now.H2OControlType, answer == platform::IDOK ? 3 : 1);
                EXPECT_EQ(now.RepeatsPerLevel, 4);
                EXPECT_EQ(Editor(d).IsModified(), 1);
                if (answer == platform::IDOK) {
                    // After the unit has changed, the whole H2O row is left selected, since each
                    // of its values now needs another look.
                    EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "All H2O selected");
                    EXPECT_TRUE(Grid(d).GetRowSelection());
                }
            });
        }
        s.Click(E::kIdCancel);
    });
}

}  // namespace
