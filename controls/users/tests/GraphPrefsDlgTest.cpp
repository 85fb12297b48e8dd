/*
 * Runs the graph preferences dialog with scripted input and checks what it shows, what it refuses
 * and what it leaves in its graph block. A test fills m_Graph, queues the dialog script and the
 * expected message boxes on the host, and then calls RunModal, which returns when the script has
 * closed the dialog. Afterwards m_bModified and m_Graph tell what was taken over. Time plots hold
 * up to four variables and data plots two, one for each axis, and the add-on can supply further
 * variables through SetPlotDefinition, which has to be called before the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/users/CGraphPrefsDlg.h"
#include "controls/users/tests/DialogItems.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/settings/CSetFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using Script = platform::ScriptedHost::DialogScript;
using G = CGraphPrefsDlg;
using dlgtest::ListTexts;

// Range warnings also offer Cancel, because the person may either correct the number or get the
// accepted one back; the other warnings can just be acknowledged.
constexpr unsigned kRangeWarning = platform::MB_OKCANCEL | platform::MB_ICONWARNING;
constexpr unsigned kWarning = platform::MB_OK | platform::MB_ICONWARNING;

// The graphs of a new set: time plot CO2 Ref., CO2 Diff., H2O Ref., H2O Diff.;
// data plot Assimilation against Internal CO2.
SetGraphBlock DefaultGraphs() {
    // Built anew on each call, so a test can change its own block and still compare with untouched
    // defaults.
    CSetFile set;
    set.SetDefaultGraphs();
    return set.m_Graph;
}

bool Checked(platform::Dialog& d, uint32_t box) {
    return d.IsDlgButtonChecked(box) == 1;
}

// The fixture is a base class and therefore constructed before dlg, which needs its ui.
struct GraphPrefs : ::testing::Test, mendratest::MendraFixture {
    G dlg{ui};

    GraphPrefs() {
        dlg.m_Graph = DefaultGraphs();
        dlg.m_HelpFile = "/app/Help/Pelno2.hlp";
    }
    // The defaults open a time plot without an add-on; 1000 as the preselected variable means
    // none. The values 2, 77 and the file name are handed on to the add-on's options and matter
    // only when its button is pressed. Host expectations must be queued before this is called.
    int Run(int plotType = 0, int preselected = 1000, int addOnType = 0) {
        const int result = dlg.RunModal(ctrl, addOnType, 2, 77, "/u/x.kfl", plotType, preselected);
        host.Verify();
        return result;
    }
};

TEST_F(GraphPrefs, TimePlotOpensWithItsFourVariablesAndTheFirstOnesRange) {
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Graphing Preferences");
             EXPECT_EQ(ListTexts(d, G::kIdVarList),
                       (std::vector<std::string>{"Cr [CO2 Ref.]", "Cd [CO2 Diff.]", "Hr [H2O Ref.]",
                                                 "Hd [H2O Diff.]"}));
             // The boxes of the four default variables; 206, Assimilation, is not among them.
             for (uint32_t box : {202u, 203u, 204u, 205u}) {
                 EXPECT_TRUE(Checked(d, box)) << box;
             }
             EXPECT_FALSE(Checked(d, 206));
             EXPECT_EQ(ListTexts(d, G::kIdPlotType),
                       (std::vector<std::string>{"Time Plot", "Data Plot"}));
             EXPECT_EQ(ListTexts(d, G::kIdTimeSpan),
                       (std::vector<std::string>{"10 mins", "20 mins", "30 mins"}));
             EXPECT_EQ(ListTexts(d, G::kIdFontSize),
                       (std::vector<std::string>{"8", "10", "12", "14"}));
             // With nothing preselected the first slot is open for editing, so the Y range is that
             // of CO2 Ref., 0 to 2000.
             EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "2000");
             EXPECT_EQ(d.GetDlgItemText(G::kIdMinY), "0");
             EXPECT_EQ(d.GetDlgItemText(G::kIdYGroup), "Cr [µmol/mol] ( Y Axis )");
             EXPECT_EQ(d.GetDlgItemText(G::kIdDetailsGroup), "Time Plot Details");
             EXPECT_EQ(d.GetDlgItemText(G::kIdDetailsText), "Select Variable to Edit");
             // A time plot has no X variable: the time span takes the place of the X range.
             EXPECT_FALSE(d.GetDlgItem(G::kIdMaxX)->IsWindowVisible());
             EXPECT_TRUE(d.GetDlgItem(G::kIdTimeSpan)->IsWindowVisible());
             // Without an add-on neither its button nor its boxes show.
             EXPECT_FALSE(d.GetDlgItem(G::kIdPluginOptions)->IsWindowVisible());
             EXPECT_FALSE(d.GetDlgItem(G::kIdFirstAddOnBox)->IsWindowVisible());
         }).Click(G::kIdOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // OK without a change must not set the modified flag, and the block has to come back equal to
    // the one put in.
    EXPECT_EQ(dlg.m_bModified, 0);
    EXPECT_EQ(dlg.m_Graph, DefaultGraphs());
}

TEST_F(GraphPrefs, APreselectedVariableOpensItsSlotAndAnOutOfRangeOneIsNone) {
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             // Variable 2 is H2O Ref., which sits in slot 2 of the default set, so the list opens
             // on its third entry with that variable's range and units.
             EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(G::kIdVarList)->GetCurSel(), 2);
             EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "50");
             EXPECT_EQ(d.GetDlgItemText(G::kIdYGroup), "Hr [mb] ( Y Axis )");
         }).Click(G::kIdCancel);
    });
    EXPECT_EQ(Run(0, 2), IDCANCEL);
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(G::kIdVarList)->GetCurSel(), 0);
         }).Click(G::kIdCancel);
    });
    // Neither number exists: plot type 7 falls back to the time plot and variable 16 to no
    // preselection, which leaves the first slot selected.
    EXPECT_EQ(Run(7, 16), IDCANCEL);
    EXPECT_EQ(dlg.GetPlotType(), G::kTimePlot);
}

TEST_F(GraphPrefs, AFifthTimePlotVariableIsRefusedAndAFreedSlotTakesTheNextWithItsDefaults) {
    // The script fills, frees and refills a slot. With four variables on, box 206 is refused and
    // stays clear; taking 203 off closes the gap, which leaves the fourth slot for Assimilation
    // with its default range of -10 to 50.
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Click(206)  // Assimilation: a fifth
            .Do([](platform::Dialog& d) { EXPECT_FALSE(Checked(d, 206)); })
            .Click(203)  // CO2 Diff. off: the others move up
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(
                    ListTexts(d, G::kIdVarList),
                    (std::vector<std::string>{"Cr [CO2 Ref.]", "Hr [H2O Ref.]", "Hd [H2O Diff.]"}));
            })
            .Click(206)  // Assimilation takes the fourth plot
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(G::kIdVarList)->GetCurSel(), 3);
                EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "50");
                EXPECT_EQ(d.GetDlgItemText(G::kIdMinY), "-10");
            })
            .Click(G::kIdOK);
    });
    // Queued after the dialog but answered during its run, at the first click on 206. The second
    // click on 206 finds a free slot and brings no warning.
    host.ExpectMessageBox("Only 4  Variables allowed.\r\nPlease deselect a variable.", kWarning,
                          IDOK);
    EXPECT_EQ(dlg.RunModal(ctrl, 0, 0, 0, "", 0, 1000), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_bModified, 1);
    const SetGraphBlock& g = dlg.m_Graph;
    // Variables 0,1,2,3 become 0,2,3 when 1 is removed, and 6 is added at the end. The variable
    // number is not the box id minus 202: box 206 stands for variable 6.
    EXPECT_EQ(g.TimePlotVar, (std::array<int32_t, 4>{0, 2, 3, 6}));
    // The ranges move together with their variables: H2O Diff. brings its -50 to 50 from the
    // fourth slot into the third.
    EXPECT_EQ(g.TimePlotMax, (std::array<int16_t, 4>{2000, 50, 50, 50}));
    EXPECT_EQ(g.TimePlotMin, (std::array<int16_t, 4>{0, 0, -50, -10}));
}

TEST_F(GraphPrefs, RangesAreCheckedAgainstTheVariablesLimitsAndTheOtherEnd) {
    struct Case {
        const char* name;
        uint32_t edit;
        const char* typed;
        std::string warning;  // empty: accepted
    };
    // The two ends must stay at least 10 apart and within the variable's own limits. With CO2 Ref.
    // at 0 to 2000 the maximum may be 0 + 10 = 10 up to 10000, and the minimum 0 up to 2000 - 10 =
    // 1990, so 1995 is refused although it is below the maximum. Text that is not a number gets
    // the same warning as a number out of range.
    const Case cases[] = {
        {"max above the limit", G::kIdMaxY, "20000",
         "Maximum Y Error.\r\nValue must be between 10 and 10000"},
        {"max too near the minimum", G::kIdMaxY, "5",
         "Maximum Y Error.\r\nValue must be between 10 and 10000"},
        {"min not 10 below the maximum", G::kIdMinY, "1995",
         "Minimum Y Error.\r\nValue must be between 0 and 1990"},
        {"min below the limit", G::kIdMinY, "-1",
         "Minimum Y Error.\r\nValue must be between 0 and 1990"},
        {"no number", G::kIdMaxY, "12a", "Maximum Y Error.\r\nValue must be between 10 and 10000"},
        {"a good maximum", G::kIdMaxY, "1500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row, because an accepted value stays in m_Graph and would shift
        // the allowed range of the next row.
        G d{ui};
        d.m_Graph = DefaultGraphs();
        const std::string warning = c.warning;
        host.ExpectDialog(G::IDD, [&](Script& s) {
            // OK is clicked straight after typing, so the check has to happen before the dialog
            // may close. A refusal keeps it open, which is why a refused row types a good value
            // and clicks OK again.
            s.Type(c.edit, c.typed).Click(G::kIdOK);
            if (!warning.empty()) {
                // Refused: the edit has the focus back for a better value.
                s.Do([&](platform::Dialog& dd) {
                     EXPECT_EQ(dd.GetFocus()->GetDlgCtrlID(), c.edit);
                 })
                    .Type(c.edit, c.edit == G::kIdMaxY ? "1500" : "100")
                    .Click(G::kIdOK);
            }
        });
        if (!warning.empty()) {
            host.ExpectMessageBox(warning, kRangeWarning, IDOK);
        }
        EXPECT_EQ(d.RunModal(ctrl, 0, 0, 0, "", 0, 1000), IDOK);
        host.Verify();
        // The end that was not edited keeps its default, 2000 or 0; the edited one holds the
        // accepted number, not the refused one.
        EXPECT_EQ(d.m_Graph.TimePlotMax[0], c.edit == G::kIdMaxY ? 1500 : 2000);
        EXPECT_EQ(d.m_Graph.TimePlotMin[0], c.edit == G::kIdMinY ? 100 : 0);
        EXPECT_EQ(d.m_bModified, 1);
    }
}

TEST_F(GraphPrefs, CancelInTheRangeWarningShowsTheAcceptedValueAgain) {
    host.ExpectDialog(G::IDD, [](Script& s) {
        // 3000 is above the 1990 allowed. Cancel in the warning puts the 0 back but does not close
        // the dialog, so the script needs its own click on Cancel.
        s.Type(G::kIdMinY, "3000")
            .Click(G::kIdOK)
            .Do([](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(G::kIdMinY), "0"); })
            .Click(G::kIdCancel);
    });
    host.ExpectMessageBox("Minimum Y Error.\r\nValue must be between 0 and 1990", kRangeWarning,
                          IDCANCEL);
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(GraphPrefs, DataPlotSwapsItsAxesAndTakesAtMostTwoVariables) {
    // The variable list holds the Y variable first and the X variable second. Choosing the second
    // entry makes it the Y variable and sends the former one to X, ranges included: Y goes from Ci
    // with 2000 to Pn with 50, and X the other way round.
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(G::kIdDetailsGroup), "Data Plot Details");
             EXPECT_EQ(d.GetDlgItemText(G::kIdDetailsText), "Shown Variable on Y Axis");
             EXPECT_TRUE(d.GetDlgItem(G::kIdMaxX)->IsWindowVisible());
             EXPECT_FALSE(d.GetDlgItem(G::kIdTimeSpan)->IsWindowVisible());
             EXPECT_EQ(ListTexts(d, G::kIdVarList),
                       (std::vector<std::string>{"Ci [Internal CO2]", "Pn [Assimilation]"}));
             EXPECT_EQ(d.GetDlgItemText(G::kIdYGroup), "Ci [µmol/mol] ( Y Axis )");
             EXPECT_EQ(d.GetDlgItemText(G::kIdXGroup), "Pn [µmol/m²/s] ( X Axis )");
             EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "2000");
             EXPECT_EQ(d.GetDlgItemText(G::kIdMaxX), "50");
         })
            .Select(G::kIdVarList, 1)  // Assimilation goes to the Y axis
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(ListTexts(d, G::kIdVarList),
                          (std::vector<std::string>{"Pn [Assimilation]", "Ci [Internal CO2]"}));
                EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "50");
                EXPECT_EQ(d.GetDlgItemText(G::kIdMinX), "0");
                EXPECT_EQ(d.GetDlgItemText(G::kIdMaxX), "2000");
            })
            .Click(206)  // Assimilation off: the Y axis is empty
            .Do([](platform::Dialog& d) {
                // Switching off the Y variable does not move the X variable over: its place in the
                // list reads "Not Set" and the Y range is disabled, while X stays editable.
                EXPECT_EQ(ListTexts(d, G::kIdVarList),
                          (std::vector<std::string>{"Not Set", "Ci [Internal CO2]"}));
                EXPECT_FALSE(d.GetDlgItem(G::kIdMaxY)->IsWindowEnabled());
                EXPECT_TRUE(d.GetDlgItem(G::kIdMaxX)->IsWindowEnabled());
            })
            .Click(202)  // CO2 Ref. fills the free Y axis
            .Click(207)  // a third is refused
            .Click(G::kIdOK);
    });
    host.ExpectMessageBox("Only 2  Variables allowed.\r\nPlease deselect a variable.", kWarning,
                          IDOK);
    EXPECT_EQ(Run(1), IDOK);
    // 0 is the number of CO2 Ref., which took the free axis, and does not mean an empty one. Ci,
    // variable 5, has stayed on X since the swap, and the refused box 207 left no trace.
    EXPECT_EQ(dlg.m_Graph.DataPlotY, 0);
    EXPECT_EQ(dlg.m_Graph.DataPlotYMax, 2000);
    EXPECT_EQ(dlg.m_Graph.DataPlotX, 5);
    EXPECT_EQ(dlg.m_Graph.DataPlotXMax, 2000);
    EXPECT_EQ(dlg.m_bModified, 1);
}

TEST_F(GraphPrefs, OkRefusesADataPlotWithOneVariableAndATimePlotWithNone) {
    // The refused OK leaves the dialog open, so Cancel has to end the run. Taking off 206 leaves
    // Ci as the single variable of the data plot.
    host.ExpectDialog(G::IDD, [](Script& s) { s.Click(206).Click(G::kIdOK).Click(G::kIdCancel); });
    host.ExpectMessageBox("Two variables must be selected for Data Plots.", kWarning, IDOK);
    EXPECT_EQ(Run(1), IDCANCEL);

    // The second run uses the same dialog object. The first one was cancelled and had touched the
    // data plot, so the time plot still starts with its four variables and four clicks empty it.
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Click(202)
            .Click(203)
            .Click(204)
            .Click(205)
            .Do([](platform::Dialog& d) {
                // Without a variable there is nothing to pick or to give a range, so the list and
                // the maximum are disabled.
                EXPECT_FALSE(d.GetDlgItem(G::kIdVarList)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(G::kIdMaxY)->IsWindowEnabled());
            })
            .Click(G::kIdOK)
            .Click(G::kIdCancel);
    });
    host.ExpectMessageBox("At least 1 variable must be selected for Time Plots.", kWarning, IDOK);
    EXPECT_EQ(Run(0), IDCANCEL);
}

TEST_F(GraphPrefs, PlotTypeTitleSpanAndFontSizeGoIntoTheBlock) {
    // Both plot types are edited in one run. Changing the type loads the other plot's title into
    // the same edit, and the title typed before must survive that change.
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Type(G::kIdTitle, "A very long title text")
            .Select(G::kIdTimeSpan, 2)
            .Select(G::kIdFontSize, 3)
            .Select(G::kIdPlotType, 1)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(G::kIdDetailsGroup), "Data Plot Details");
                EXPECT_EQ(d.GetDlgItemText(G::kIdTitle), DefaultGraphs().DataPlotTitle);
            })
            .Type(G::kIdTitle, "Pn-Ci")
            .Click(G::kIdOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(dlg.m_bModified, 1);
    // The title is cut to its first 14 characters.
    EXPECT_EQ(dlg.m_Graph.TimePlotTitle, "A very long ti");
    EXPECT_EQ(dlg.m_Graph.DataPlotTitle, "Pn-Ci");
    // The block stores positions in the lists, not the values shown: 2 is "30 mins" and 3 is font
    // size 14.
    EXPECT_EQ(dlg.m_Graph.TimeSpan, 2);
    EXPECT_EQ(dlg.m_Graph.FontSize, 3);
}

TEST_F(GraphPrefs, AddOnVariablesShowWithTheirShortNamesAndItsOptionsGoToTheControl) {
    // Variable 13 gets the limits 0 to 4000 and the default range 0 to 3000. It must be defined
    // before the run, since slot 3 refers to it below and the first add-on box takes its name.
    dlg.SetPlotDefinition(1, 13, 13, 4000, 0, 3000, 0, "Fs", "Fluor. Signal", "mV");
    dlg.SetPlotDefinition(1, 14, 14, 1, 0, 1, 0, "PS", "phiPSII", "");
    dlg.m_Graph.TimePlotVar[3] = 13;
    dlg.m_Graph.TimePlotMax[3] = 3000;
    host.ExpectDialog(G::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItem(G::kIdPluginOptions)->GetWindowText(), "KFL &Graphing Options");
             EXPECT_TRUE(d.GetDlgItem(G::kIdPluginOptions)->IsWindowVisible());
             EXPECT_TRUE(d.GetDlgItem(G::kIdFirstAddOnBox)->IsWindowVisible());
             EXPECT_EQ(d.GetDlgItem(G::kIdFirstAddOnBox)->GetWindowText(), "Fs");
             EXPECT_EQ(d.GetDlgItem(G::kIdSecondAddOnBox)->GetWindowText(), "PS");
             EXPECT_TRUE(Checked(d, G::kIdFirstAddOnBox));
             EXPECT_EQ(ListTexts(d, G::kIdVarList)[3], "Fs [Fluor. Signal]");
         })
            .Click(G::kIdPluginOptions)
            .Click(G::kIdCancel);
    });
    // Logs what the dialog passes on when the options button is pressed. The entry is written
    // before file is overwritten, so it holds the name that came in.
    struct Options : mendratest::RecordingEvents {
        std::vector<std::string> calls;
        void DoEditPluginOptions(int16_t type, int16_t option, std::string& file, int32_t& id,
                                 int32_t& idx, int32_t&, const std::string& userDir) override {
            calls.push_back(std::to_string(type) + "," + std::to_string(option) + "," + file + "," +
                            std::to_string(id) + "," + std::to_string(idx) + "," + userDir);
            file = "/other.kfl";
        }
    } options;
    // The button's call goes to the events object of the control given to RunModal. The fixture's
    // own control has a different one, so a second control is built here on the same ui and clock.
    CMendraCtrl withAddOn{options, ui, clock};
    withAddOn.SetUserDir("/u");
    EXPECT_EQ(dlg.RunModal(withAddOn, 1, 2, 77, "/u/x.kfl", 0, 1000), IDCANCEL);
    host.Verify();
    // The order is add-on type, option, file, id, index and user folder; RunModal was given the
    // index 2 before the id 77.
    EXPECT_EQ(options.calls, (std::vector<std::string>{"1,1,/u/x.kfl,77,2,/u"}));
}

TEST_F(GraphPrefs, KeysHelpUndoTypingAndConfirmFromALists) {
    host.ExpectDialog(G::IDD, [](Script& s) {
        // Escape has two meanings. While an edit holds typing that has not been accepted, it
        // restores the old text and the dialog stays; otherwise it cancels the dialog, as the
        // second run shows.
        s.Key(platform::VK_F1)
            .Type(G::kIdMaxY, "30")
            .Key(platform::VK_ESCAPE)  // the typing is undone, the dialog stays
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(G::kIdMaxY), "2000");
                EXPECT_TRUE(d.IsModalRunning());
            })
            .Focus(G::kIdFontSize)
            .Key(platform::VK_RETURN);  // Enter in a closed list is OK
    });
    host.ExpectHelp("/app/Help/Pelno2.hlp", G::kHelpContext);
    EXPECT_EQ(Run(), IDOK);
    // The 30 was undone before it was accepted, so OK stores the old maximum.
    EXPECT_EQ(dlg.m_Graph.TimePlotMax[0], 2000);

    host.ExpectDialog(G::IDD, [](Script& s) { s.Key(platform::VK_ESCAPE); });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(GraphPrefs, PlotDefinitionsAreTakenOnlyWhenSound) {
    struct Case {
        const char* name;
        int addOnType, requested, returned, maxA, minA, dMax, dMin;
        const char* shortName;
        const char* longName;
        const char* units;
        int32_t first, second;  // types kept afterwards
    };
    // 1000 marks an empty definition. Variable 13 belongs to the first place and 14 to the second,
    // which is filled before the row is tried. An answer for another variable than the one
    // requested changes nothing, so 14 survives; an unsound definition, or one from another add-on
    // type, empties both places.
    const Case cases[] = {
        {"sound", 1, 13, 13, 100, 0, 80, 10, "Fs", "Signal", "mV", 13, 14},
        {"not answered", 1, 13, 12, 100, 0, 80, 10, "Fs", "Signal", "mV", 1000, 14},
        {"not 13 or 14", 1, 12, 12, 100, 0, 80, 10, "Fs", "Signal", "mV", 1000, 1000},
        {"empty range", 1, 13, 13, 0, 0, 0, 0, "Fs", "Signal", "mV", 1000, 1000},
        {"default max outside", 1, 13, 13, 100, 0, 101, 10, "Fs", "Signal", "mV", 1000, 1000},
        {"default min not below max", 1, 13, 13, 100, 0, 50, 50, "Fs", "Signal", "mV", 1000, 1000},
        {"short name of 3", 1, 13, 13, 100, 0, 80, 10, "Fsx", "Signal", "mV", 1000, 1000},
        {"long name of 20", 1, 13, 13, 100, 0, 80, 10, "Fs", "12345678901234567890", "mV", 1000,
         1000},
        {"units of 15", 1, 13, 13, 100, 0, 80, 10, "Fs", "Signal", "123456789012345", 1000, 1000},
        {"another add-on", 2, 13, 13, 100, 0, 80, 10, "Fs", "Signal", "mV", 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G d{ui};
        // A sound definition of 14 goes in first, so that a row shows whether a refusal also
        // removes what was there before.
        d.SetPlotDefinition(1, 14, 14, 1, 0, 1, 0, "PS", "phiPSII", "");
        d.SetPlotDefinition(c.addOnType, c.requested, c.returned, c.maxA, c.minA, c.dMax, c.dMin,
                            c.shortName, c.longName, c.units);
        EXPECT_EQ(d.GetPlotDefinitions()[0].Type, c.first);
        EXPECT_EQ(d.GetPlotDefinitions()[1].Type, c.second);
    }
    G d{ui};
    // A lower limit below zero is accepted, and the default range of 0 to 3000 lies inside -5 to
    // 4000. The checks below pin which argument ends up in which field.
    d.SetPlotDefinition(1, 13, 13, 4000, -5, 3000, 0, "Fs", "Fluor. Signal", "mV");
    const PlotDefinition& def = d.GetPlotDefinitions()[0];
    EXPECT_EQ(def.ShortName, "Fs");
    EXPECT_EQ(def.LongName, "Fluor. Signal");
    EXPECT_EQ(def.Units, "mV");
    EXPECT_EQ(def.MaxLimit, 4000);
    EXPECT_EQ(def.MinLimit, -5);
    EXPECT_EQ(def.DefaultMax, 3000);
    EXPECT_EQ(def.DefaultMin, 0);
}

}  // namespace
