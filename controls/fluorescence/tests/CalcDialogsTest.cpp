// The calculation dialogs: the choice of "Recd." with its explanation, the
// calculation options and the results dialog.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/fluorescence/CCalcOptionsDlg.h"
#include "controls/fluorescence/CCalcResultsDlg.h"
#include "controls/fluorescence/CCalcTypeDlg.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListView.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace glimmettest {
namespace {

using namespace res::dialogs;
using Script = platform::ScriptedHost::DialogScript;
using Flags = CalcStateFlags;

constexpr uint32_t kCalcButtons[] = {IDC_CT_FO,   IDC_CT_FS,      IDC_CT_FVFM,
                                     IDC_CT_PSII, IDC_CT_FOPRIME, IDC_CT_PSR};

// The entries are indexed by calculation type, such as 2 for Fv/Fm, 3 for phiPSII and 4 for Fo'.
// phiPSR, type 5, has no entry of its own and works on 3 and 4. Duration and pulse width are in
// tenths of a second, recovery in whole seconds: {25, 5100, 7, 5} means 2.5 s, a pulse of 0.7 s at
// 5100, and 5 s of recovery.
CalcChoiceValues DefaultValues(int16_t adaptationType) {
    CalcChoiceValues v;
    v.adaptationType = adaptationType;
    v.calcParams = {KflCalcParams{20, 0, 0, 5}, KflCalcParams{20, 0, 0, 5},
                    KflCalcParams{25, 5100, 7, 5}, KflCalcParams{25, 5100, 7, 5},
                    KflCalcParams{100, 0, 0, 7}};
    return v;
}

// Collecting the ids in a set lets one comparison catch a button that is wrongly enabled as well
// as one that is wrongly disabled.
std::set<uint32_t> EnabledCalcButtons(platform::Dialog& d) {
    std::set<uint32_t> on;
    for (uint32_t id : kCalcButtons) {
        if (d.GetDlgItem(id)->IsWindowEnabled()) {
            on.insert(id);
        }
    }
    return on;
}

// GetCurSel is negative when nothing is selected. The text is not asked for with such an index; an
// empty string stands for no selection.
std::string ComboText(platform::Dialog& d, uint32_t id) {
    auto* combo = d.GetDlgItemAs<platform::ComboBox>(id);
    return combo->GetCurSel() < 0 ? "" : combo->GetLBText(combo->GetCurSel());
}

using CalcTypeTest = GlimmetFixture;

TEST_F(CalcTypeTest, TheButtonsFollowTheAdaptation) {
    // While an adaptation runs, the choices are a plain calculation and the one that ends it,
    // Fv/Fm in the dark and Fo' under far red, and the adaptation button is locked. Once the dark
    // adaptation is satisfied, Fs, phiPSII and phiPSR open, but Fo' waits for a phiPSII. Without
    // adaptation, nothing can be started at PAR 0, while at PAR 200 with the state satisfied Fs
    // can.
    const struct {
        const char* name;
        int16_t type;
        bool running;
        bool satisfied;
        int32_t parSetPoint;
        std::set<uint32_t> enabled;
        std::vector<std::pair<uint32_t, std::string>> texts;
        bool adaptationEnabled;
        std::string caption;
        uint32_t defaultId;
    } cases[] = {
        {"dark adaptation running",
         1,
         true,
         false,
         0,
         {IDC_CT_FO, IDC_CT_FVFM},
         {{IDC_CT_FO_TEXT, "Calc"}, {IDC_CT_FVFM_TEXT, "End Adapt"}, {IDC_CT_FOPRIME_TEXT, ""}},
         false,
         "Start Dark Adaptation",
         IDC_CT_FVFM},
        {"dark adaptation satisfied without phiPSII",
         1,
         false,
         true,
         0,
         {IDC_CT_FS, IDC_CT_PSII, IDC_CT_PSR},
         {{IDC_CT_FOPRIME_TEXT, "Needs phiPSII"}, {IDC_CT_FO_TEXT, ""}},
         true,
         "Start Dark Adaptation",
         IDC_CT_FVFM},
        {"no adaptation in the dark",
         0,
         false,
         false,
         0,
         {},
         {{IDC_CT_FS_TEXT, "PAR = 0"}, {IDC_CT_FO_TEXT, ""}},
         true,
         "OK",
         IDC_CT_ADAPTATION},
        {"no adaptation satisfied in the light",
         0,
         false,
         true,
         200,
         {IDC_CT_FS},
         {{IDC_CT_FO_TEXT, "PAR > 0"}},
         false,
         "OK",
         IDC_CT_FVFM},
        {"far red adaptation running",
         2,
         true,
         false,
         0,
         {IDC_CT_FS, IDC_CT_FOPRIME},
         {{IDC_CT_FS_TEXT, "Calc"}, {IDC_CT_FOPRIME_TEXT, "End Adapt"}},
         false,
         "Start Far Red Adaptation",
         IDC_CT_FVFM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcStateFlags state;
        state.flags[Flags::kRunning] = c.running;
        state.flags[Flags::kSatisfied] = c.satisfied;
        CCalcTypeDlg dlg(ctrl.get());
        // Run does not return until the dialog is closed, so the script is queued first and plays
        // during Run. Holding c by reference works because Run returns within the same pass of the
        // loop.
        host.ExpectDialog(IDD_CALC_TYPE, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(EnabledCalcButtons(d), c.enabled);
                for (const auto& [id, text] : c.texts) {
                    EXPECT_EQ(d.GetDlgItemText(id), text) << id;
                }
                EXPECT_EQ(d.GetDlgItem(IDC_CT_ADAPTATION)->IsWindowEnabled(), c.adaptationEnabled);
                EXPECT_EQ(d.GetDlgItemText(IDC_CT_ADAPTATION), c.caption);
                EXPECT_EQ(d.GetDefID(), c.defaultId);
            });
            s.Click(IDC_CT_CANCEL);
        });
        EXPECT_EQ(dlg.Run(nullptr, DefaultValues(c.type), 2, state, 1, c.parSetPoint, "/help"),
                  platform::IDCANCEL);
        // Checking inside the loop ties an unmet expectation to the row named in the trace,
        // instead of leaving it for the end of the test.
        host.Verify();
    }
}

TEST_F(CalcTypeTest, ASaturatingCalculationChecksTheLightThenTheTuning) {
    // The saturating pulse is 5100 and the limit lies somewhat above it: 5200 goes through, 5300
    // is refused. A refusal leaves the dialog open, so a row with a message also has to cancel; in
    // the accepted row the calculation button itself closes the dialog.
    const struct {
        int32_t parSetPoint;
        int tuned;
        const char* box;
        int result;
    } cases[] = {
        {5300, 1,
         "Current PELNO Actinic Light Setting [5300]\r\nexceeds Saturating Pulse [5100].\r\n\r\n"
         "Unable to perform Calculation",
         platform::IDCANCEL},
        {5200, 0, "KFL has not been LED Tuned.\r\n\r\nUnable to perform Calculation",
         platform::IDCANCEL},
        {5200, 1, nullptr, platform::IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parSetPoint);
        CalcStateFlags state;
        state.flags[Flags::kRunning] = 1;
        CCalcTypeDlg dlg(ctrl.get());
        host.ExpectDialog(IDD_CALC_TYPE, [&c](Script& s) {
            s.Click(IDC_CT_FVFM);
            if (c.box) {
                s.Click(IDC_CT_CANCEL);
            }
        });
        if (c.box) {
            host.ExpectMessageBox(c.box, platform::IDOK);
        }
        EXPECT_EQ(dlg.Run(nullptr, DefaultValues(1), 0, state, c.tuned, c.parSetPoint, "/help"),
                  c.result);
        if (c.result == platform::IDOK) {
            EXPECT_EQ(dlg.m_iCalcType, 2);
            EXPECT_EQ(dlg.m_bRepeatAdaptation, 0);
        }
        host.Verify();
    }
}

TEST_F(CalcTypeTest, TheCurrentKindChoosesTheCalculationShown) {
    // The kind passed in is not the type: 40 and 30 map to 4 and 3, 5 stays 5, and 100 ends up at
    // Fv/Fm. The type is already set when the dialog opens, which is why m_iCalcType can be
    // checked after a Cancel.
    const struct {
        int kind;
        int type;
        const char* text;
    } cases[] = {{40, 4, "Fo'"}, {30, 3, "phiPSII"}, {5, 5, "phiPSR"}, {100, 2, "Fv/Fm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CCalcTypeDlg dlg(ctrl.get());
        host.ExpectDialog(IDD_CALC_TYPE, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) { EXPECT_EQ(ComboText(d, IDC_CT_CALC_TYPE), c.text); });
            s.Click(IDC_CT_CANCEL);
        });
        dlg.Run(nullptr, DefaultValues(1), c.kind, {}, 1, 0, "/help");
        EXPECT_EQ(dlg.m_iCalcType, c.type);
        host.Verify();
    }
}

TEST_F(CalcTypeTest, ComboFillReportsAnUnknownCode) {
    CCalcTypeCombo calc;
    ASSERT_TRUE(calc.Create(*ctrl, 9001, {0, 0, 100, 200}, platform::WS_CHILD));
    // An unknown code still fills the list with all six entries, but leaves it without a selection
    // and reports 0.
    EXPECT_EQ(calc.Fill(7), 0);
    EXPECT_EQ(calc.GetCount(), 6);
    EXPECT_EQ(calc.GetCurSel(), -1);
    EXPECT_EQ(calc.Fill(4), 1);
    EXPECT_EQ(calc.GetLBText(calc.GetCurSel()), "Fo'");
    // Select keeps the selection for an unknown code.
    EXPECT_EQ(calc.Select(30), 0);
    EXPECT_EQ(calc.GetSelectedCode(), 4);

    CAdaptationCombo adaptation;
    ASSERT_TRUE(adaptation.Create(*ctrl, 9002, {0, 0, 100, 200}, platform::WS_CHILD));
    // The list starts with Dark Adaptation although code 0 stands for No Adaptation, so a row
    // index must not be used as an adaptation code.
    EXPECT_EQ(adaptation.Fill(0), 1);
    EXPECT_EQ(adaptation.GetLBText(0), "Dark Adaptation");
    EXPECT_EQ(adaptation.GetLBText(adaptation.GetCurSel()), "No Adaptation");
}

TEST_F(CalcTypeTest, TheExplanationOfAnUnknownTypeIsTheDarkAdaptation) {
    CCalcExplainDlg dlg(ctrl.get());
    host.ExpectDialog(IDD_CALC_EXPLAIN, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(ComboText(d, IDC_CE_TYPE), "Dark Adaptation");
            EXPECT_EQ(ComboText(d, IDC_CE_END_KIND), "Fv/Fm");
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_GIVES), "Gives: Fo,Fm,Fv,Fv/Fm");
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_PSII_TEXT), "Gives : Fs,Fm',phiPS2,qP,qNP,NPQ,ETR");
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_FO_TEXT), "Gives : Fo [If PAR = 0]");
            EXPECT_TRUE(d.GetDlgItem(IDC_CE_PSR)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(IDC_CE_FOPRIME)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_FOPRIME_TEXT), "Requires phiPSII");
        });
        // Fo' builds on a phiPSII, so its button stays disabled until phiPSII has been chosen, and
        // its text changes from the requirement to the results it gives.
        s.Click(IDC_CE_PSII).Do([](platform::Dialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_CE_FOPRIME)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_FOPRIME_TEXT), "Gives : Fo',Fv',Fv'/Fm'");
        });
        // Ending with Fo leaves only Fs.
        s.Select(IDC_CE_END_KIND, 0).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_GIVES), "Gives: Fo [If PAR = 0]");
            EXPECT_TRUE(d.GetDlgItem(IDC_CE_FS)->IsWindowVisible());
            for (uint32_t id : {IDC_CE_FO, IDC_CE_PSII, IDC_CE_FOPRIME, IDC_CE_PSR}) {
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
            }
        });
        // Far red: phiPSII of its own kind, ended by Fo' only.
        s.Select(IDC_CE_TYPE, 1).Do([](platform::Dialog& d) {
            EXPECT_EQ(ComboText(d, IDC_CE_END_KIND), "Fo'");
            EXPECT_FALSE(d.GetDlgItem(IDC_CE_END_KIND)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_GIVES), "Gives: Fo'");
            // qNP and NPQ are gone from the list: both are worked out from the Fm of a
            // dark-adapted sample, which a far red adaptation does not provide.
            EXPECT_EQ(d.GetDlgItemText(IDC_CE_PSII_TEXT), "Gives : Fs,Fm',phiPS2,qP,ETR");
            EXPECT_FALSE(d.GetDlgItem(IDC_CE_FO)->IsWindowVisible());
        });
        s.Click(1);
    });
    dlg.Run(5);
    // Run was given the unknown type 5, shown as the dark adaptation. The 2 comes from the
    // script's later choice of list entry 1, far red, so here too index and code differ.
    EXPECT_EQ(dlg.m_iAdaptationType, 2);
}

// --- calculation options ----------------------------------------------------------------

struct CalcOptionsTest : GlimmetFixture {
    // A new dialog with its own copy of the defaults keeps an edit accepted in one pass of a loop
    // from reaching the next. The adaptation type passed in has no effect, since only the
    // calculation parameters are taken.
    std::unique_ptr<CCalcOptionsDlg> Make() {
        auto dlg = std::make_unique<CCalcOptionsDlg>(ctrl.get());
        dlg->m_params = DefaultValues(1).calcParams;
        return dlg;
    }
};

TEST_F(CalcOptionsTest, ThePairedTypeEditsEitherPhase) {
    auto dlg = Make();
    host.ExpectDialog(IDD_CALC_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(ComboText(d, IDC_CO_CALC_TYPE), "phiPSR");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CO_PHASE_PSII), 1);
            for (uint32_t id :
                 {IDC_CO_DURATION, IDC_CO_INTENSITY, IDC_CO_PULSE_WIDTH, IDC_CO_RECOVERY}) {
                EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            }
            // 3.2 is the duration of 2.5 plus the pulse of 0.7. The recovery times are left out
            // for both phases, although they count in the totals of Fv/Fm and Fo' on their own.
            EXPECT_EQ(d.GetDlgItemText(IDC_CO_TOTAL),
                      "phiPSR\r\n\tphiPSII = 3.2 seconds [0.7s @ 5100 µmol/m²/s]\r\n\tFo Prime = "
                      "10.0 seconds");
        });
        s.Click(IDC_CO_PHASE_FOPRIME).Do([](platform::Dialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_CO_DURATION)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(IDC_CO_DURATION), "10.0");
            // Fields that do not apply to the phase are emptied as well as disabled, so the values
            // of the phiPSII phase cannot be taken for those of Fo'.
            for (uint32_t id : {IDC_CO_INTENSITY, IDC_CO_PULSE_WIDTH, IDC_CO_RECOVERY}) {
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
                EXPECT_EQ(d.GetDlgItemText(id), "") << id;
            }
        });
        // 150 is above and 1.5 below the limits of the Fo' phase; both are refused and the dialog
        // stays open for the next try. 120 is the upper limit itself and is accepted, stored in
        // tenths as 1200.
        s.Type(IDC_CO_DURATION, "150").Click(IDC_CO_OK);
        s.Type(IDC_CO_DURATION, "1.5").Click(IDC_CO_OK);
        s.Type(IDC_CO_DURATION, "120").Click(IDC_CO_OK);
    });
    host.ExpectMessageBox("Duration Error\t\nDuration must be between 2.0 and 120.0 seconds.",
                          platform::IDCANCEL);
    host.ExpectMessageBox("Duration Error\t\nDuration must be between 2.0 and 120.0 seconds.",
                          platform::IDCANCEL);
    EXPECT_EQ(dlg->Run("/help", 0, 5), platform::IDOK);
    EXPECT_EQ(dlg->m_params[4].Duration, 1200);
    EXPECT_EQ(dlg->m_bChanged, 1);
}

TEST_F(CalcOptionsTest, FvFmAndPhiPsiiShareTheirValues) {
    auto dlg = Make();
    host.ExpectDialog(IDD_CALC_OPTIONS,
                      [](Script& s) { s.Type(IDC_CO_PULSE_WIDTH, "1.0").Click(IDC_CO_OK); });
    EXPECT_EQ(dlg->Run("/help", 0, 2), platform::IDOK);
    // An edit made under type 2 is written to entry 3 as well. The pulse width 1.0 becomes 10
    // tenths, while the duration, which was not touched, stays at 25.
    EXPECT_EQ(dlg->m_params[2].PulseWidth, 10);
    EXPECT_EQ(dlg->m_params[3].PulseWidth, 10);
    EXPECT_EQ(dlg->m_params[3].Duration, 25);
}

TEST_F(CalcOptionsTest, TotalDurationByType) {
    // Type 2 adds duration, pulse and recovery: 2.5 + 0.7 + 5 = 8.2. Type 4 has no pulse: 10 + 7 =
    // 17. Type 0 carries a recovery of 5 in its parameters but shows the 2.0 of its duration
    // alone. 100 is not a type here and gives the same text as type 0.
    const struct {
        int type;
        const char* total;
    } cases[] = {
        {0, "Total Duration = 2.0 seconds"},
        {2, "Total Duration = 8.2 seconds\r\n0.7s @ 5100 µmol/m²/s "},
        {4, "Total Duration = 17.0 seconds"},
        {100, "Total Duration = 2.0 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto dlg = Make();
        host.ExpectDialog(IDD_CALC_OPTIONS, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_CO_TOTAL), c.total); });
            s.Click(IDC_CO_CANCEL);
        });
        EXPECT_EQ(dlg->Run("/help", 0, c.type), platform::IDCANCEL);
        host.Verify();
    }
}

TEST_F(CalcOptionsTest, ADurationIsStoredInTenthsWithinItsLimits) {
    auto dlg = Make();
    host.ExpectDialog(IDD_CALC_OPTIONS, [](Script& s) {
        // Typing updates the total at once, clamped, without storing.
        s.Type(IDC_CO_DURATION, "9").Do([](platform::Dialog& d) {
            // The 9 counts as the upper limit of 7: 7.0 + 0.7 + 5 = 12.7, where the typed value
            // would give 14.7. The field itself keeps the 9.
            EXPECT_EQ(d.GetDlgItemText(IDC_CO_TOTAL),
                      "Total Duration = 12.7 seconds\r\n0.7s @ 5100 µmol/m²/s ");
        });
        s.Click(IDC_CO_OK).Do([](platform::Dialog& d) {
            // OK in the warning: back to the field to correct it.
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetDlgItemText(IDC_CO_DURATION), "9");
        });
        s.Type(IDC_CO_DURATION, "7.5").Click(IDC_CO_OK);
        s.Type(IDC_CO_DURATION, "3.0").Click(IDC_CO_OK);
    });
    host.ExpectMessageBox("Duration Error\t\nDuration must be between 1.0 and 7.0 seconds.",
                          platform::IDOK);
    host.ExpectMessageBox("Duration Error\t\nDuration must be between 1.0 and 7.0 seconds.",
                          platform::IDOK);
    EXPECT_EQ(dlg->Run("/help", 0, 2), platform::IDOK);
    EXPECT_EQ(dlg->m_params[2].Duration, 30);
    EXPECT_EQ(dlg->m_params[3].Duration, 30);
}

TEST_F(CalcOptionsTest, ALockKeepsTheType) {
    auto dlg = Make();
    host.ExpectDialog(IDD_CALC_OPTIONS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(ComboText(d, IDC_CO_CALC_TYPE), "phiPSII");
            EXPECT_FALSE(d.GetDlgItem(IDC_CO_CALC_TYPE)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_CO_PHASE_PSII)->IsWindowVisible());
        });
        s.Click(IDC_CO_OK);
    });
    // The second argument is the lock and the third the type it holds. Pressing OK without an edit
    // does not count as a change.
    EXPECT_EQ(dlg->Run("/help", 1, 3), platform::IDOK);
    EXPECT_EQ(dlg->m_bChanged, 0);
}

// --- results ----------------------------------------------------------------------------

struct CalcResultsTest : GlimmetFixture {
    CFluorHistory history;
    // The incoming set is reused, so it is cleared before it is filled; otherwise values of the
    // previous result could carry over. The second tells the rows apart: 2 is shown as 10:00:02.
    // What Add hands back in text and paired is not looked at.
    void File(int16_t type, uint16_t second) {
        CFluorTraceSet& set = history.m_incoming;
        set.Clear();
        set.m_params.type = type;
        set.m_params.phase = 100;
        set.m_params.time.wHour = 10;
        set.m_params.time.wSecond = second;
        const int16_t samples[] = {100, 200, 300};
        set.SetTrace(CFluorTraceSet::kData, samples);
        std::string text;
        int paired = 0;
        history.Add(text, paired, 0);
    }
    static platform::ListView& List(platform::Dialog& d) {
        return *d.GetDlgItemAs<platform::ListView>(IDC_CR_LIST);
    }
};

TEST_F(CalcResultsTest, AnEmptyHistoryLeavesTheListEmpty) {
    CCalcResultsDlg dlg(ctrl.get());
    host.ExpectDialog(IDD_CALC_RESULTS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(List(d).GetItemCount(), 0);
            EXPECT_EQ(List(d).GetColumnText(0), "Time");
            EXPECT_EQ(List(d).GetColumnText(1), "Type");
        });
        s.Click(platform::IDOK);
    });
    EXPECT_EQ(dlg.Run(&history, "/help"), platform::IDOK);
}

TEST_F(CalcResultsTest, TrackingFollowsNewResultsUntilAnOlderRowIsChosen) {
    File(kFluorTypeFo, 1);
    File(kFluorTypeFs, 2);
    CCalcResultsDlg dlg(ctrl.get());
    host.ExpectDialog(IDD_CALC_RESULTS, [this, &dlg](Script& s) {
        s.Do([this, &dlg](platform::Dialog& d) {
            EXPECT_EQ(List(d).GetItemCount(), 2);
            EXPECT_EQ(List(d).GetItemText(1, 0), "10:00:02");
            EXPECT_EQ(List(d).GetItemText(1, 1), "Fs");
            // The newest result is selected on opening. List rows run in the order of the history,
            // so row 1 belongs to GetAt(1).
            EXPECT_EQ(dlg.GetSelectedRow(), 1);
            EXPECT_EQ(dlg.ResultsWindow().GetMeasurement(), &history.GetAt(1));
            // A result arrives while the dialog is open. Refresh adds its row and, as tracking is
            // on, moves the selection and the results window to it.
            File(kFluorTypeFvFm, 3);
            dlg.Refresh();
            EXPECT_EQ(dlg.GetSelectedRow(), 2);
            EXPECT_EQ(List(d).GetItemText(2, 1), "Fv/Fm");
            EXPECT_EQ(dlg.ResultsWindow().GetMeasurement(), &history.GetAt(2));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CR_TRACK), 1);
        });
        // Picking an older row switches tracking off and clears its check box. The next refresh
        // then lengthens the list to 4 rows but leaves row 0 selected, so the result being read is
        // not replaced.
        s.ListItem(IDC_CR_LIST, 0).Do([this, &dlg](platform::Dialog& d) {
            EXPECT_EQ(dlg.IsTracking(), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CR_TRACK), 0);
            EXPECT_EQ(dlg.ResultsWindow().GetMeasurement(), &history.GetAt(0));
            File(kFluorTypeFo, 4);
            dlg.Refresh();
            EXPECT_EQ(dlg.GetSelectedRow(), 0);
            EXPECT_EQ(List(d).GetItemCount(), 4);
        });
        s.Click(platform::IDOK);
    });
    EXPECT_EQ(dlg.Run(&history, "/help"), platform::IDOK);
    // Without its window, a refresh does nothing.
    dlg.Refresh();
}

TEST_F(CalcResultsTest, OkKeepsTheRectangleForTheNextOpeningEscapeDoesNot) {
    CCalcResultsDlg dlg(ctrl.get());
    // The script fills this during Run and the test reads it afterwards, so it is captured by
    // reference and has to outlive both openings.
    platform::Rect moved;
    host.ExpectDialog(IDD_CALC_RESULTS, [&moved](Script& s) {
        s.Do([&moved](platform::Dialog& d) {
            const platform::Rect r = d.GetWindowRect();
            // The window is shifted by 20 and 10 and also made 100 wider and 50 taller, so both
            // position and size have to be kept.
            moved = {r.left + 20, r.top + 10, r.right + 120, r.bottom + 60};
            d.MoveWindow(moved);
        });
        s.Click(platform::IDOK);
    });
    dlg.Run(&history, "/help");
    EXPECT_EQ(dlg.GetKeptRect(), moved);
    // The same dialog object is opened again, since the rectangle is kept there. A second move
    // followed by Escape must leave the kept one as it was.
    host.ExpectDialog(IDD_CALC_RESULTS, [&moved](Script& s) {
        s.Do([&moved](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowRect(), moved);
            d.MoveWindow(platform::Rect{0, 0, 500, 400});
        });
        s.Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(dlg.Run(&history, "/help"), platform::IDCANCEL);
    EXPECT_EQ(dlg.GetKeptRect(), moved);
}

}  // namespace
}  // namespace glimmettest
