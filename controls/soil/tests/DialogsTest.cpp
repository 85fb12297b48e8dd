/*
 * Runs the soil control's dialogs for graph ranges, results, treatment and file information
 * without a person at the screen. A test fills the dialog's public members, queues a script of
 * keystrokes and clicks along with the message boxes or help calls it should cause, and calls
 * DoModal, which plays the script. Verify then checks that what was queued took place, and the
 * members show what the dialog handed back. The result and information texts are built directly,
 * without opening a dialog.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/soil/CClosedSystemInfoDlg.h"
#include "controls/soil/CGraphOptionsDlg.h"
#include "controls/soil/CMeasurementResultsDlg.h"
#include "controls/soil/CSelectTreatmentDlg.h"
#include "controls/soil/tests/BrevikTestSupport.h"
#include "platform/ui/ComboBox.h"

namespace {

using brevik_test::BrevikRig;
using platform::ScriptedHost;
using Ranges = std::array<int32_t, 6>;

// The first number is the minimum, the second the maximum; CrError fills them in that order.
constexpr const char* kCrError = "Reference CO2 Error\r\nValue must be between %d and %d";

std::string CrError(int minimum, int maximum) {
    return platform::Format(kCrError, minimum, maximum);
}

// The graphing options on a new set's ranges: Cr 0..2000, dC -100..100, Sr 0..10.
struct GraphOptions {
    // The rig has to be declared before the dialog: members are initialised in declaration order,
    // and the dialog's initialiser uses the rig's window and control.
    BrevikRig rig;
    CGraphOptionsDlg dlg{&rig.main, rig.ctrl->Strings()};
    GraphOptions() {
        // The three maxima come first, then the three minima, both in the order Cr, dC, Sr.
        dlg.m_ranges = {2000, 100, 10, 0, -100, 0};
        dlg.m_szHelpFile = "/opt/orvane/Help/ClosedSys.hlp";
    }
};

// A refused value keeps the dialog open with the focus on the edit at fault, so that it can be
// typed again.
TEST(BrevikGraphOptions, TheCrMaximumAbove2000IsRefusedWithTheRangeItMayHave) {
    GraphOptions g;
    g.rig.host.ExpectDialog(CGraphOptionsDlg::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(CGraphOptionsDlg::IDC_CR_MAX), "2000");
             EXPECT_EQ(d.GetDlgItemText(CGraphOptionsDlg::IDC_DC_MIN), "-100");
         })
            .Type(CGraphOptionsDlg::IDC_CR_MAX, "2001")
            .Click(CGraphOptionsDlg::IDC_OK)
            .Do([](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_TRUE(d.GetDlgItem(CGraphOptionsDlg::IDC_CR_MAX)->HasFocus());
            })
            .Type(CGraphOptionsDlg::IDC_CR_MAX, "1500")
            .Click(CGraphOptionsDlg::IDC_OK);
    });
    // The lower bound is the current minimum plus the gap, 0 + 100; the upper one is fixed at
    // 2000, so 2001 just misses it.
    g.rig.host.ExpectMessageBox(CrError(100, 2000), platform::IDOK);
    EXPECT_EQ(g.dlg.DoModal(), platform::IDOK);
    g.rig.host.Verify();
    EXPECT_EQ(g.dlg.m_bChanged, 1);
    EXPECT_EQ(g.dlg.m_ranges, (Ranges{1500, 100, 10, 0, -100, 0}));
}

TEST(BrevikGraphOptions, TheCrMinimumMustStayAHundredBelowTheMaximum) {
    GraphOptions g;
    // Leaving the edit checks it; Cancel in the warning brings the value back.
    g.rig.host.ExpectDialog(CGraphOptionsDlg::IDD, [](ScriptedHost::DialogScript& s) {
        // The limit is the maximum less the gap, 2000 - 100 = 1900. So 1950 is refused when Tab
        // leaves the edit, while 1900, the limit itself, is accepted.
        s.Type(CGraphOptionsDlg::IDC_CR_MIN, "1950")
            .Key(platform::VK_TAB)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CGraphOptionsDlg::IDC_CR_MIN), "0");
            })
            .Type(CGraphOptionsDlg::IDC_CR_MIN, "1900")
            .Click(CGraphOptionsDlg::IDC_OK);
    });
    g.rig.host.ExpectMessageBox(CrError(0, 1900), platform::IDCANCEL);
    EXPECT_EQ(g.dlg.DoModal(), platform::IDOK);
    g.rig.host.Verify();
    EXPECT_EQ(g.dlg.m_ranges, (Ranges{2000, 100, 10, 1900, -100, 0}));
}

// The gap is 10 for both dC and Sr. Each value is checked against the other end of its own range,
// and text that is no number is refused like one out of range.
TEST(BrevikGraphOptions, EachRangeKeepsItsGapAndItsOwnWarning) {
    struct Case {
        uint32_t edit;
        const char* text;
        std::string warning;
    };
    // With dC at -100..100 the maximum may go down to -100 + 10 = -90 and the minimum up to 100 -
    // 10 = 90. With Sr at 0..10 the maximum starts at 0 + 10 = 10, which refuses 5, and the
    // minimum ends at 10 - 10 = 0.
    const Case cases[] = {
        {CGraphOptionsDlg::IDC_DC_MAX, "501",
         "Delta CO2 Error\r\nValue must be between -90 and 500"},
        {CGraphOptionsDlg::IDC_DC_MIN, "abc",
         "Delta CO2 Error\r\nValue must be between -500 and 90"},
        {CGraphOptionsDlg::IDC_SR_MAX, "5",
         "Soil Respiration Error\r\nValue must be between 10 and 100"},
        {CGraphOptionsDlg::IDC_SR_MIN, "-101",
         "Soil Respiration Error\r\nValue must be between -100 and 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GraphOptions g;
        g.rig.host.ExpectDialog(CGraphOptionsDlg::IDD, [&](ScriptedHost::DialogScript& s) {
            // The bad value is still in the edit when Cancel is clicked; just one warning is
            // queued, so leaving that way must not warn again.
            s.Type(c.edit, c.text)
                .Click(CGraphOptionsDlg::IDC_OK)
                .Click(CGraphOptionsDlg::IDC_CANCEL);
        });
        g.rig.host.ExpectMessageBox(c.warning, platform::IDOK);
        EXPECT_EQ(g.dlg.DoModal(), platform::IDCANCEL);
        g.rig.host.Verify();
        EXPECT_EQ(g.dlg.m_bChanged, 0);
    }
}

TEST(BrevikGraphOptions, LeavingForCancelDoesNotWarnAndEscapeUndoesAnEdit) {
    GraphOptions g;
    g.rig.host.ExpectDialog(CGraphOptionsDlg::IDD, [](ScriptedHost::DialogScript& s) {
        // Escape on a changed edit restores 10 and leaves the dialog open. The 9999 typed
        // afterwards is out of range, but no message box is queued, so moving to Cancel has to
        // pass without a warning.
        s.Type(CGraphOptionsDlg::IDC_SR_MAX, "12")
            .Key(platform::VK_ESCAPE)
            .Do([](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(CGraphOptionsDlg::IDC_SR_MAX), "10");
            })
            .Type(CGraphOptionsDlg::IDC_CR_MAX, "9999")
            .Focus(CGraphOptionsDlg::IDC_CANCEL)
            .Click(CGraphOptionsDlg::IDC_CANCEL);
    });
    EXPECT_EQ(g.dlg.DoModal(), platform::IDCANCEL);
    g.rig.host.Verify();

    g.rig.host.ExpectDialog(CGraphOptionsDlg::IDD, [](ScriptedHost::DialogScript& s) {
        // The Help button and F1 both open the same topic, hence two equal expectations below.
        // With no edit changed, Escape now closes the dialog as Cancel does.
        s.Click(CGraphOptionsDlg::IDC_HELP).Key(platform::VK_F1).Key(platform::VK_ESCAPE);
    });
    g.rig.host.ExpectHelp("/opt/orvane/Help/ClosedSys.hlp", 25002);
    g.rig.host.ExpectHelp("/opt/orvane/Help/ClosedSys.hlp", 25002);
    EXPECT_EQ(g.dlg.DoModal(), platform::IDCANCEL);
    g.rig.host.Verify();
}

TEST(BrevikResultsDialog, TheTextNamesTheUnitsOfEachResult) {
    ClosedSystemResult r;
    r.sr = 6.0804f;
    r.evap = 0.12377f;
    r.dC = 64.87f;
    r.dW = 0.896f;
    r.elapsed = 44.8f;
    // The 1 selects molar units. Results are rounded to two decimals and times to one, so 0.896
    // becomes 0.90.
    EXPECT_EQ(CMeasurementResultsDlg::BuildText(r, 1, 60, 60),
              "Soil Respiration\t= 6.08 \xc2\xb5mol/m\xc2\xb2/s\r\n"
              "Evaporation\t= 0.12 mmol/m\xc2\xb2/s\r\n"
              "Delta CO2\t= 64.87 ppm\t[Max = 60.00]\r\n"
              "Delta Mb\t= 0.90 Mb\r\n"
              "Elapsed Time\t= 44.8 sec\t[Max = 60.0]\r\n");
    // Different limits tell the last two arguments apart: 90 goes to the elapsed time, 45 to Delta
    // CO2. With 0 the unit names change to grams while the numbers stay the same, so BuildText
    // does not convert.
    const std::string grams = CMeasurementResultsDlg::BuildText(r, 0, 90, 45);
    EXPECT_NE(grams.find("= 6.08 g/m\xc2\xb2/h\r\n"), std::string::npos);
    EXPECT_NE(grams.find("= 0.12 g/m\xc2\xb2/h\r\n"), std::string::npos);
    EXPECT_NE(grams.find("[Max = 45.00]"), std::string::npos);
    EXPECT_NE(grams.find("[Max = 90.0]"), std::string::npos);
}

TEST(BrevikTreatmentDialog, ListsTheEnabledEntriesWithTheirIndexes) {
    BrevikRig rig;
    CSelectTreatmentDlg dlg(&rig.main);
    for (size_t k = 0; k < dlg.m_treatments.size(); ++k) {
        // Enables indexes 0, 3, 6 and 9, that is Plots 1, 4, 7 and 10, so that list rows and
        // treatment indexes differ.
        dlg.m_treatments[k] = TreatmentSlot{0, "Plot " + std::to_string(k + 1), k % 3 == 0 ? 1 : 0};
    }
    // This is an index into the treatments, not a list row: 6 appears as row 2.
    dlg.m_iSelected = 6;
    dlg.m_szComment = "first";
    rig.host.ExpectDialog(CSelectTreatmentDlg::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             auto* list = d.GetDlgItemAs<platform::ComboBox>(CSelectTreatmentDlg::IDC_TREATMENT);
             // A failed ASSERT returns from this lambda alone; the rest of the script still runs.
             ASSERT_EQ(list->GetCount(), 4);
             EXPECT_EQ(list->GetLBText(0), "Plot 1");
             EXPECT_EQ(list->GetLBText(3), "Plot 10");
             EXPECT_EQ(list->GetItemData(2), 6);
             EXPECT_EQ(list->GetCurSel(), 2);
         })
            .Select(CSelectTreatmentDlg::IDC_TREATMENT, 3)
            // Escape on a changed comment brings the first one back.
            .Type(CSelectTreatmentDlg::IDC_COMMENT, "second")
            .Key(platform::VK_ESCAPE)
            .Do([](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(CSelectTreatmentDlg::IDC_COMMENT), "first");
            })
            .Click(CSelectTreatmentDlg::IDC_OK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    rig.host.Verify();
    // Row 3 was chosen, and its item data gives back index 9.
    EXPECT_EQ(dlg.m_iSelected, 9);
    EXPECT_EQ(dlg.m_szComment, "first");

    // No enabled entry: an empty list, and the treatment stays.
    for (TreatmentSlot& slot : dlg.m_treatments) {
        slot.enabled = 0;
    }
    rig.host.ExpectDialog(CSelectTreatmentDlg::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(
                 d.GetDlgItemAs<platform::ComboBox>(CSelectTreatmentDlg::IDC_TREATMENT)->GetCount(),
                 0);
         }).Click(CSelectTreatmentDlg::IDC_OK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    // OK with nothing to select must not overwrite the index from the first run.
    EXPECT_EQ(dlg.m_iSelected, 9);
}

TEST(BrevikInfoDialog, SaysNoRecordsTakenUntilTheFileIsReady) {
    BrevikRig rig;
    CClosedSystemInfoDlg dlg(&rig.main);
    dlg.m_iTotalRecords = 7;
    dlg.m_iTreatmentRecords = 3;
    dlg.m_szTreatmentName = "Plot 2";
    // The flag decides, not the counts: 7 records are set, yet the text denies them until the file
    // is ready.
    EXPECT_EQ(dlg.BuildText(), "No Records Taken");
    dlg.m_bFileReady = 1;
    // The first number is the total for the file, the one in brackets the share of the current
    // treatment.
    EXPECT_EQ(dlg.BuildText(), "7 Records taken\r\nCurrent Treatment\r\n\tPlot 2 [3 Records]\r\n");
}

}  // namespace
