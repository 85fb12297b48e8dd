// The graphing and recording options of a module definition, on their own
// and through the control's EditKFLOptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fluorescence/CKflGraphOptionsDlg.h"
#include "controls/fluorescence/CKflRecordingOptionsDlg.h"
#include "controls/fluorescence/CPnPlot.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "controls/fluorescence/tests/KflDialogChecks.h"
#include "lib/settings/CKflFile.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"
#include "resources/dialogs/KflEditorDialogs.h"

namespace glimmettest {
namespace {

using namespace res::dialogs;
using Script = platform::ScriptedHost::DialogScript;

// A negative index means nothing is selected. The empty string returned then makes a comparison
// with a name fail, and no text is read at index -1. The id must name a combo box, as the pointer
// is used unchecked.
std::string Selected(platform::Dialog& d, uint32_t id) {
    auto* list = d.GetDlgItemAs<platform::ComboBox>(id);
    const int sel = list->GetCurSel();
    return sel >= 0 ? list->GetLBText(sel) : std::string();
}

using Strings = std::vector<std::string>;

struct KflOptionsTest : GlimmetFixture {
    // The values are those a CKflFile holds straight after construction, with no file created or
    // loaded, so the tests that edit a bare dialog need nothing on disk.
    KflDefinition Defaults() {
        CKflFile file(host, clock);
        return file.current;
    }
};

// --- graphing options ---------------------------------------------------------------

TEST_F(KflOptionsTest, EachAxisLimitFollowsItsPartner) {
    // Most cases come in pairs on either side of a limit, with the partner set by setup. With
    // EtrMin at 995 a maximum of 990 is taken and 989 refused, so the limit stops at 990 and does
    // not climb past the partner. In the same way a Pn minimum of 10 is taken with PnMax at 5. The
    // ETR cases set DataPlotType to 1 because phiPSII and ETR share the same edits.
    const struct {
        const char* name;
        void (*setup)(KflDefinition&);
        uint32_t field;
        const char* text;
        const char* warning;  // nullptr: taken
    } cases[] = {
        {"Fl max 10", [](KflDefinition&) {}, IDC_KG_FL_MAX, "10", nullptr},
        {"Fl max 9", [](KflDefinition&) {}, IDC_KG_FL_MAX, "9",
         "Max Fl Error\r\nMax Fl must be between 10 and 5000."},
        {"Fl min 3990", [](KflDefinition&) {}, IDC_KG_FL_MIN, "3990", nullptr},
        {"Fl min 3991", [](KflDefinition&) {}, IDC_KG_FL_MIN, "3991",
         "Min Fl Error\r\nMin Fl must be between 0 and 3990."},
        {"phiPSII max 0.9", [](KflDefinition& d) { d.PhiPsiiMin = 0.85f; }, IDC_KG_DATA_MAX, "0.9",
         nullptr},
        {"phiPSII max 1.0", [](KflDefinition& d) { d.PhiPsiiMin = 0.85f; }, IDC_KG_DATA_MAX, "1.0",
         nullptr},
        {"phiPSII max 0.89", [](KflDefinition& d) { d.PhiPsiiMin = 0.85f; }, IDC_KG_DATA_MAX,
         "0.89", "Max phiPSII Error\r\nMax phiPSII must be between 0.9 and 1.0."},
        {"phiPSII min 0.1", [](KflDefinition& d) { d.PhiPsiiMax = 0.15f; }, IDC_KG_DATA_MIN, "0.1",
         nullptr},
        {"phiPSII min 0.11", [](KflDefinition& d) { d.PhiPsiiMax = 0.15f; }, IDC_KG_DATA_MIN,
         "0.11", "Min phiPSII Error\r\nMin phiPSII must be between 0.0 and 0.1."},
        {"Pn min -1000", [](KflDefinition& d) { d.PnMax = 5; }, IDC_KG_PN_MIN, "-1000", nullptr},
        {"Pn min 10", [](KflDefinition& d) { d.PnMax = 5; }, IDC_KG_PN_MIN, "10", nullptr},
        {"Pn min 11", [](KflDefinition& d) { d.PnMax = 5; }, IDC_KG_PN_MIN, "11",
         "Min Pn Error\r\nMin Pn must be between -1000 and 10."},
        {"ETR max 990", [](KflDefinition& d) { d.DataPlotType = 1, d.EtrMin = 995; },
         IDC_KG_DATA_MAX, "990", nullptr},
        {"ETR max 989", [](KflDefinition& d) { d.DataPlotType = 1, d.EtrMin = 995; },
         IDC_KG_DATA_MAX, "989", "Max ETR Error\r\nMax ETR must be between 990 and 1000."},
    };
    for (const auto& c : cases) {
        // A failure inside the loop names its case this way; the line number alone would be the
        // same for all of them.
        SCOPED_TRACE(c.name);
        CKflGraphOptionsDlg dlg(ctrl.get());
        dlg.m_fields = Defaults();
        c.setup(dlg.m_fields);
        // Copied after setup has run, so a refused entry is compared with what the dialog opened
        // with and not with the plain defaults.
        const KflDefinition before = dlg.m_fields;
        // The check runs when the focus leaves the field for another one.
        host.ExpectDialog(IDD_KFL_GRAPH_OPTIONS, [&c, &dlg](Script& s) {
            // Typing alone does not run the check. Moving the focus to the averaging field does,
            // and the step after it then sees the result while the dialog is still open.
            s.Type(c.field, c.text).Focus(IDC_KG_AVERAGE).Do([&c, &dlg](platform::Dialog& d) {
                // The flag follows the check and not the OK button: an accepted value has set it
                // before the dialog is left.
                EXPECT_EQ(dlg.m_bChanged, c.warning == nullptr ? 1 : 0);
                if (c.warning != nullptr) {
                    EXPECT_NE(d.GetDlgItemText(c.field), c.text) << "the stored value is back";
                }
            });
            // Leaving by Cancel keeps a refused case to one warning, and shows that Run reports
            // the button pressed even when m_bChanged is already 1.
            s.Click(IDC_KG_CANCEL);
        });
        if (c.warning != nullptr) {
            // Answering the warning with Cancel is what puts the stored value back. The answer OK
            // leaves the typed text standing, as the next test shows.
            host.ExpectMessageBox(c.warning, platform::IDCANCEL);
        }
        EXPECT_EQ(dlg.Run("/help"), platform::IDCANCEL);
        // Only refused entries are held to the starting values. For accepted ones the test makes
        // no claim about m_fields after Cancel.
        if (c.warning != nullptr) {
            EXPECT_EQ(dlg.m_fields, before);
        }
        // Checked once per case, so that a dialog or warning that did not appear is reported under
        // the trace of the case that expected it.
        host.Verify();
    }
}

TEST_F(KflOptionsTest, AWarningConfirmedWithOkKeepsTheFieldForCorrecting) {
    CKflGraphOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();
    host.ExpectDialog(IDD_KFL_GRAPH_OPTIONS, [](Script& s) {
        // No focus change is scripted here: the click on OK itself meets the limit check, which
        // holds the dialog open with the wrong text in place and the focus on it.
        s.Type(IDC_KG_FL_MAX, "9").Click(IDC_KG_OK).Do([](platform::Dialog& d) {
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_FL_MAX), "9");
            EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), IDC_KG_FL_MAX);
        });
        // The corrected value goes through the same OK button in the same run. Since only one
        // warning is expected, 3000 has to pass without a second one.
        s.Type(IDC_KG_FL_MAX, "3000").Click(IDC_KG_OK);
    });
    host.ExpectMessageBox("Max Fl Error\r\nMax Fl must be between 10 and 5000.", platform::IDOK);
    EXPECT_EQ(dlg.Run("/help"), platform::IDOK);
    EXPECT_EQ(dlg.m_fields.FlMax, 3000);
    EXPECT_EQ(dlg.m_bChanged, 1);
}

TEST_F(KflOptionsTest, SwitchingToEtrRetitlesTheBoxAndShowsTheEtrRange) {
    CKflGraphOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();
    // Values of the test's own choosing, so that 20 and 700 in the edits after the switch can only
    // come from the ETR fields of the definition.
    dlg.m_fields.EtrMin = 20;
    dlg.m_fields.EtrMax = 700;
    host.ExpectDialog(IDD_KFL_GRAPH_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_DATA_BOX), "phiPSII");
            // The phiPSII maximum is read before the switch because the same edit shows the ETR
            // maximum afterwards.
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_DATA_MAX), "0.85");
            EXPECT_EQ(Items(d, IDC_KG_SPAN), (Strings{"2 minutes", "3 minutes", "4 minutes"}));
        });
        s.Click(IDC_KG_ETR).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_DATA_BOX), "ETR");
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_DATA_MIN), "20");
            EXPECT_EQ(d.GetDlgItemText(IDC_KG_DATA_MAX), "700");
        });
        s.Click(IDC_KG_OK);
    });
    EXPECT_EQ(dlg.Run("/help"), platform::IDOK);
    // The axis choice is part of the definition, so switching it counts as a change even though no
    // limit was typed.
    EXPECT_EQ(dlg.m_fields.DataPlotType, 1);
    EXPECT_EQ(dlg.m_bChanged, 1);
}

// --- recording options ----------------------------------------------------------------

TEST_F(KflOptionsTest, FarRedAdaptationSpeaksOfLightAndOffersFoPrimeAlone) {
    CKflRecordingOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();
    // Set by hand so that the check after the switch can tell a kept prompt from one that was
    // cleared along with the rows that do not apply.
    dlg.m_fields.PromptWhenExpired = 1;
    host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_PERIOD), "30.0");
            // Run with edit type 50 the level-end row starts enabled. Its being disabled further
            // down is therefore the work of the adaptation change and not of the recording kind.
            EXPECT_TRUE(Enabled(d, IDC_KR_LEVEL_END_ON));
        });
        // The index in the list is also the stored type: entry 2 ends up as AdaptationType 2. The
        // choice also changes the labels, the period, the list of calculations and the level-end
        // row at once.
        s.Select(IDC_KR_ADAPTATION, 2).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_PERIOD_LABEL), "Light &Period (minutes)");
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_AFTER_LABEL), "After Light Adaptation, perform");
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_PERIOD), "1.0");
            // The list is rebuilt for the new adaptation. The calculation chosen for dark
            // adaptation is no longer in it, so the stored one has to move to Fo' as well.
            EXPECT_EQ(Items(d, IDC_KR_AFTER), Strings{"Fo'"});
            EXPECT_EQ(Selected(d, IDC_KR_ON_RECORD), "phiPSII");
            // The prompt keeps its stored state, and shows it.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_KR_PROMPT), 1);
            for (uint32_t id : {IDC_KR_LEVEL_END_ON, IDC_KR_LEVEL_END, IDC_KR_LEVEL_END_SETUP}) {
                EXPECT_FALSE(Enabled(d, id)) << id;
            }
        });
        s.Click(IDC_KR_OK);
    });
    EXPECT_EQ(dlg.Run(50, 1, "/help"), platform::IDOK);
    EXPECT_EQ(dlg.GetWindowText(), "KFL Recording Options") << "edit type 50 names no kind";
    EXPECT_EQ(dlg.m_fields.AdaptationType, 2);
    // The dialog shows minutes and the definition keeps seconds: 1.0 minute is stored as 60.
    EXPECT_EQ(dlg.m_fields.AdaptationPeriod, 60);
    // Calculations are stored by number and not by their place in the list. Fo' is the first and
    // only entry here, yet 4 is stored, and phiPSII on each record is 3.
    EXPECT_EQ(dlg.m_fields.AfterAdaptationCalc, 4);
    EXPECT_EQ(dlg.m_fields.OnRecordCalc, 3);
}

TEST_F(KflOptionsTest, PhiPsrAndFoPrimeFollowPhiPsiiOnEachRecord) {
    CKflRecordingOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();  // dark, Fv/Fm after it, phiPSII on each record
    host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(Items(d, IDC_KR_AFTER), (Strings{"Fv/Fm", "Fo"}));
            EXPECT_EQ(Items(d, IDC_KR_ON_RECORD), (Strings{"Fs", "phiPSII"}));
            EXPECT_EQ(Items(d, IDC_KR_LEVEL_END), (Strings{"phiPSR", "Fo'"}));
            EXPECT_EQ(Items(d, IDC_KR_COMPLETE_LIST), (Strings{"phiPSR", "Fo'"}));
        });
        // Ticking the box selects the first entry of its list, so there is a calculation to store
        // without a further choice.
        s.Click(IDC_KR_COMPLETE).Do([](platform::Dialog& d) {
            EXPECT_EQ(Selected(d, IDC_KR_COMPLETE_LIST), "phiPSR");
        });
        // Entry 0 is Fs. Without phiPSII on each record, Fo' leaves both lists and phiPSR alone
        // remains.
        s.Select(IDC_KR_ON_RECORD, 0).Do([](platform::Dialog& d) {
            EXPECT_EQ(Items(d, IDC_KR_LEVEL_END), Strings{"phiPSR"});
            EXPECT_EQ(Items(d, IDC_KR_COMPLETE_LIST), Strings{"phiPSR"});
        });
        s.Click(IDC_KR_OK);
    });
    // Type 53 is a response recording, one of the kinds for which the level-end row is enabled.
    EXPECT_EQ(dlg.Run(53, 1, "/help"), platform::IDOK);
    EXPECT_EQ(dlg.m_fields.OnRecordCalc, 1);
    // The value 5 stands for phiPSR here: the selection made before the lists were rebuilt is
    // still the one stored.
    EXPECT_EQ(dlg.m_fields.CompleteWithCalc, 5);
}

TEST_F(KflOptionsTest, TheRecordingKindNamesTheCaptionAndDisablesRowsItHasNoUseFor) {
    // The level-end row is enabled for both response kinds, 53 and 54, and the each-level row for
    // the batch kind 54 alone. Each case opens a new dialog on the defaults, so only the edit type
    // differs.
    const struct {
        int editType;
        const char* caption;
        bool batchRow;
        bool responseRow;
    } cases[] = {
        {51, "KFL Recording Options [Keypress Recording]", false, false},
        {52, "KFL Recording Options [Timed Recording]", false, false},
        {53, "KFL Recording Options [Response Recording]", false, true},
        {54, "KFL Recording Options [Batch Response Recording]", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CKflRecordingOptionsDlg dlg(ctrl.get());
        dlg.m_fields = Defaults();
        host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), c.caption);
                EXPECT_EQ(Enabled(d, IDC_KR_EACH_LEVEL), c.batchRow);
                EXPECT_EQ(Enabled(d, IDC_KR_LEVEL_END_ON), c.responseRow);
            });
            s.Click(IDC_KR_CANCEL);
        });
        EXPECT_EQ(dlg.Run(c.editType, 1, "/help"), platform::IDCANCEL);
        host.Verify();
    }
}

TEST_F(KflOptionsTest, TraceRecoveryAndPeriodEditsAreStoredAsTheFileKeepsThem) {
    CKflRecordingOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();
    // With no trace bits set the dialog puts in 6 on opening and marks the definition as changed
    // before anything is clicked.
    dlg.m_fields.TraceFlags = 0;
    host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [&dlg](Script& s) {
        s.Do([&dlg](platform::Dialog& d) {
            EXPECT_EQ(dlg.m_fields.TraceFlags, 6);
            EXPECT_EQ(dlg.m_bChanged, 1) << "no trace bits at all count as a change";
            // The lowest bit is clear in 6 and the box is ticked, so that bit means the trace is
            // not saved. Unticking the box sets it, which turns 6 into 7.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_KR_SAVE_TRACE), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_KR_PRE_POST), 1);
        });
        s.Click(IDC_KR_SAVE_TRACE).Do([&dlg](platform::Dialog& d) {
            EXPECT_EQ(dlg.m_fields.TraceFlags & 0x01, 0x01);
            EXPECT_FALSE(Enabled(d, IDC_KR_PRE_POST));
        });
        s.Click(IDC_KR_NO_RECOVERY).Do([&dlg](platform::Dialog& d) {
            // Recovery is switched off by negating the period, so the length is not lost: 30
            // becomes -30 with an empty, disabled edit, and the second click brings 30 back.
            EXPECT_EQ(dlg.m_fields.RecoveryPeriod, -30);
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_RECOVERY), "");
            EXPECT_FALSE(Enabled(d, IDC_KR_RECOVERY));
        });
        s.Click(IDC_KR_NO_RECOVERY).Do([&dlg](platform::Dialog& d) {
            EXPECT_EQ(dlg.m_fields.RecoveryPeriod, 30);
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_RECOVERY), "30");
        });
        // One minute above the upper limit. The warning keeps OK from ending the dialog, and its
        // Cancel answer restores the 30.0 shown before.
        s.Type(IDC_KR_PERIOD, "61").Click(IDC_KR_OK).Do([](platform::Dialog& d) {
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetDlgItemText(IDC_KR_PERIOD), "30.0");
        });
        s.Type(IDC_KR_PERIOD, "2.5").Click(IDC_KR_OK);
    });
    host.ExpectMessageBox(
        "Dark Adaptation Period Error\r\nDark Adaptation must be between 1.0 and 60.0 minutes.",
        platform::IDCANCEL);
    EXPECT_EQ(dlg.Run(54, 1, "/help"), platform::IDOK);
    // The accepted 2.5 minutes are stored as 2.5 * 60 = 150 seconds.
    EXPECT_EQ(dlg.m_fields.AdaptationPeriod, 150);
    EXPECT_EQ(dlg.m_fields.TraceFlags & 0x01, 0x01);
}

TEST_F(KflOptionsTest, ADefinitionWithoutAdaptationOpensUnchanged) {
    // Only Fs can be taken on a record; nothing else of the definition is
    // touched, so leaving with OK changes nothing.
    CKflFile file(host, clock);
    file.SetDefaultsForType(0);
    // Type 0 means no adaptation: the period is disabled, and so is the completion box, as its
    // calculations need more than Fs.
    file.current.AdaptationType = 0;
    CKflRecordingOptionsDlg dlg(ctrl.get());
    // The dialog works on a copy, which leaves file.current as the reference for the comparison at
    // the end.
    dlg.m_fields = file.current;
    host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(Items(d, IDC_KR_ON_RECORD), Strings{"Fs"});
            EXPECT_EQ(Selected(d, IDC_KR_ON_RECORD), "Fs");
            EXPECT_FALSE(Enabled(d, IDC_KR_PERIOD));
            EXPECT_FALSE(Enabled(d, IDC_KR_COMPLETE));
        });
        s.Click(IDC_KR_OK);
    });
    EXPECT_EQ(dlg.Run(51, 1, "/help"), platform::IDOK);
    // Opening the dialog must not adjust anything here. A field silently corrected on opening
    // would set this flag, as happens with empty trace flags.
    EXPECT_EQ(dlg.m_bChanged, 0);
    EXPECT_EQ(dlg.m_fields, file.current);
}

TEST_F(KflOptionsTest, AnUnknownAdaptationTypeEndsTheRecordingOptionsAtOnce) {
    CKflRecordingOptionsDlg dlg(ctrl.get());
    dlg.m_fields = Defaults();
    dlg.m_fields.AdaptationType = 3;
    // No dialog script supplies a click, so the IDCANCEL has to come from the dialog code itself.
    // The clear m_bChanged tells a caller that there is nothing to save.
    EXPECT_EQ(dlg.Run(51, 1, "/help"), platform::IDCANCEL);
    EXPECT_EQ(dlg.m_bChanged, 0);
}

// --- through the control ----------------------------------------------------------------

struct KflEditOptionsTest : KflOptionsTest {
    // Keeps the id of the new definition for Stored and for the calls of EditKFLOptions, so it has
    // to run before them. Tests with several cases call it in each pass: the second graph case
    // expects type 0 in the same m.kfl where the first one stored 1.
    std::string WriteDefinition() {
        CKflFile file(host, clock);
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns a string.
        EXPECT_EQ(file.CreateNewFile(folder.File("m.kfl")), 1);
        id = file.current.Id;
        return file.path;
    }
    KflDefinition Stored(const std::string& path) {
        // Reads through a CKflFile of its own, so the result is what was written to disk and not
        // what the control still holds in memory.
        CKflFile file(host, clock);
        file.path = path;
        EXPECT_EQ(file.Load(0, id, 0), 1);
        return file.current;
    }

    testfiles::ScratchFolder folder;
    int32_t id = 0;
};

TEST_F(KflEditOptionsTest, NewGraphOptionsApplyWhetherSavedOrNot) {
    // The answer decides only about the file: Yes stores type 1 and No leaves 0. The control and
    // the plot take the new axis in both cases.
    const struct {
        int answer;
        int32_t storedType;
    } cases[] = {{platform::IDYES, 1}, {platform::IDNO, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string file = WriteDefinition();
        int32_t index = 0;
        // The Pn plot is shown: its title button follows the new axis.
        if (ctrl->IsDataPlotShown() == 0) {
            platform::UserInput::Click(*ctrl->GetButton(CGlimmetCtrl::IDC_TRACE_PLOT));
            loop.RunUntilIdle();
        }
        // The pass before left the control and the plot on ETR. Without going back to the
        // defaults, the second case could pass on that leftover state.
        ctrl->SetDefinition(Defaults());
        ctrl->PnPlot().SetOptions(Defaults());
        host.ExpectDialog(IDD_KFL_GRAPH_OPTIONS,
                          [](Script& s) { s.Click(IDC_KG_ETR).Click(IDC_KG_OK); });
        host.ExpectMessageBox("Save changes to KFL Graph Options?", c.answer);
        // Edit type 1 opens the graph options. Refusing to save still gives kEditApplied, unlike
        // the recording options in the next test.
        EXPECT_EQ(ctrl->EditKFLOptions(1, id, index, file, folder.Path()),
                  CGlimmetCtrl::kEditApplied);
        EXPECT_EQ(Stored(file).DataPlotType, c.storedType);
        EXPECT_EQ(ctrl->GetDefinition().DataPlotType, 1);
        EXPECT_EQ(ctrl->PnPlot().GetAxisChoice(), CPnPlot::kAxisEtr);
        EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_PLOT)->GetWindowText(), "Pn/ETR");
        host.Verify();
    }
}

TEST_F(KflEditOptionsTest, RecordingOptionsAreSavedOnlyWhenAskedTo) {
    // Answering No to the save question drops the edit and gives the same result as Cancel. The
    // trace flags tell the cases apart on disk: 6 is the default, and unticking the save box adds
    // bit 1 to make 7.
    const struct {
        const char* name;
        bool change;
        int answer;
        int16_t result;
        int32_t storedTrace;
    } cases[] = {
        {"cancelled", false, 0, CGlimmetCtrl::kEditCancelled, 6},
        {"unchanged", false, 0, CGlimmetCtrl::kEditUnchanged, 6},
        {"not saved", true, platform::IDNO, CGlimmetCtrl::kEditCancelled, 6},
        {"saved", true, platform::IDYES, CGlimmetCtrl::kEditApplied, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = WriteDefinition();
        int32_t index = 0;
        host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS, [&c](Script& s) {
            s.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "KFL Recording Options [Timed Recording]");
            });
            if (c.change) {
                s.Click(IDC_KR_SAVE_TRACE);
            }
            // The result alone cannot pick the button, as two cases expect kEditCancelled. The one
            // with a change must leave by OK, or the save question would not be reached.
            s.Click(c.result == CGlimmetCtrl::kEditCancelled && !c.change ? IDC_KR_CANCEL
                                                                          : IDC_KR_OK);
        });
        // The question is expected only after a change. An OK on an untouched definition has to
        // return kEditUnchanged without asking.
        if (c.change) {
            host.ExpectMessageBox("Save changes to KFL Recording Options?", c.answer);
        }
        EXPECT_EQ(ctrl->EditKFLOptions(52, id, index, file, folder.Path()), c.result);
        EXPECT_EQ(Stored(file).TraceFlags, c.storedTrace);
        host.Verify();
    }
}

TEST_F(KflEditOptionsTest, SetupEditsTheRowsCalculationAndIsSavedWithTheOptions) {
    std::string file = WriteDefinition();
    const KflDefinition before = Stored(file);
    const int type = before.AfterAdaptationCalc;
    // The stored number is used as an index into CalcParams below, so a value outside the table
    // ends the test here.
    ASSERT_GE(type, 0);
    ASSERT_LT(type, KflDefinition::kCalcTypes);
    int32_t index = 0;
    // Two dialogs are nested: the setup button opens the calculation's dialog while this one is
    // still up, and OK is clicked here after the inner one has closed. The scripts are queued in
    // the order of opening.
    host.ExpectDialog(IDD_KFL_RECORDING_OPTIONS,
                      [](Script& s) { s.Click(IDC_KR_AFTER_SETUP).Click(IDC_KR_OK); });
    host.ExpectDialog(IDD_CALC_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            // Kept on the row's calculation.
            EXPECT_FALSE(d.GetDlgItem(IDC_CO_CALC_TYPE)->IsWindowEnabled());
        });
        s.Type(IDC_CO_RECOVERY, "90").Click(IDC_CO_OK);
    });
    // Nothing on the recording dialog itself was altered, so the question shows that an edit made
    // in the inner dialog counts as a change of the whole definition.
    host.ExpectMessageBox("Save changes to KFL Recording Options?", platform::IDYES);
    EXPECT_EQ(ctrl->EditKFLOptions(50, id, index, file, folder.Path()), CGlimmetCtrl::kEditApplied);
    EXPECT_EQ(Stored(file).CalcParams[type].RecoveryTime, 90);
    // Guards the check above it: had the default been 90 already, finding 90 in the file would
    // prove nothing.
    EXPECT_NE(before.CalcParams[type].RecoveryTime, 90);
    host.Verify();
}

}  // namespace
}  // namespace glimmettest
