/*
 * Plays scripted input into the dialog for the six CO2 and H2O output limits and checks its
 * warnings, focus, stored values and flags. The fixture hands a parameter set to the dialog
 * through SetBlock5 before it opens. A test then registers the script for dialog 217 and the
 * message boxes or help calls it expects, and DoModal plays them. The typed numbers are chosen
 * around bounds that depend on the partner field: the high value must lie a fixed gap above the
 * low one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/users/ParamDlgBLine5.h"
#include "controls/users/tests/BlockDialogFixture.h"
#include "platform/ui/Edit.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using namespace blocktest;

// The lower bound is the stored low CO2 plus 100, so the fixture's 500 gives 600. Callers pass the
// numbers so that a test states the bound it expects.
std::string HighCO2Error(int lo, int hi) {
    return "High CO2 Error\nHigh CO2 must be between " + std::to_string(lo) + " and " +
           std::to_string(hi) + ".\n[Must also be greater than Low CO2 by 100 ppm.]";
}
// The upper bound is the stored high H2O less 10: a high of 75 gives 65, a high of 40 gives 30.
std::string LowH2OError(int lo, int hi) {
    return "Low H2O Error\nLow H2O must be between " + std::to_string(lo) + " and " +
           std::to_string(hi) + ".\n[Must also be less than High H2O by 10 mb.]";
}
// The differential does not depend on another field, so its range is fixed and takes no arguments.
std::string CO2DiffError() {
    return "CO2 Differential Error\nCO2 Differential must be between 25 and 999.";
}
// The lower bound is the stored low H2O plus 10, so a low of 0 gives 10.
std::string HighH2OError(int lo, int hi) {
    return "High H2O Error\nHigh H2O must be between " + std::to_string(lo) + " and " +
           std::to_string(hi) + ".\n[Must also be greater than Low H2O by 10 mb.]";
}

// GoogleTest builds a new fixture for each test, so the set and the dialog start fresh and an edit
// in one test cannot reach another.
struct AnalogOutputs : BlockDialogFixture {
    ParamSet set;
    ParamDlgBLine5 dlg{&mendra};

    AnalogOutputs() {
        // The starting values keep both gaps: 1500 is more than 100 above 500, and 75 is more than
        // 10 above 0. An untouched field therefore passes its check on OK.
        set.fLowC = 500;
        set.fHighC = 1500;
        set.fCDiff = 100;
        set.fLowH = 0;
        set.fHighH = 75;
        set.fHDiff = 20;
        // These two are not among the fields the tests edit; they are here to be compared after a
        // round trip. 12.375 is exact in binary floating point, so a plain equality test works on
        // it.
        set.fCalCO2 = 1234;
        set.fCalH2O = 12.375f;
        dlg.SetBlock5(set);
        dlg.m_HelpFile = kHelpFile;
    }

    // Counts the warnings logged so far, so calling it in two steps of a script shows between
    // which of them a warning came up.
    size_t Boxes() const {
        return static_cast<size_t>(
            std::count_if(host.Log().begin(), host.Log().end(),
                          [](const auto& s) { return s.kind == "message"; }));
    }
    // Gives 0 when no control has the focus, so a comparison fails cleanly instead of using a null
    // pointer.
    static uint32_t FocusId(platform::Dialog& d) {
        return d.GetFocus() ? d.GetFocus()->GetDlgCtrlID() : 0;
    }
};

TEST_F(AnalogOutputs, ShowsTheValuesAndStartsUnmodified) {
    host.ExpectDialog(217, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Analog Outputs");
             const std::pair<uint32_t, const char*> shown[] = {
                 {250, "500"}, {251, "1500"}, {252, "100"}, {253, "0"}, {254, "75"}, {255, "20"}};
             for (auto [id, text] : shown) {
                 EXPECT_EQ(d.GetDlgItemText(id), text) << id;
                 // Filling the fields on opening must leave their modify flags clear, or untouched
                 // fields would look edited.
                 EXPECT_FALSE(d.GetDlgItemAs<platform::Edit>(id)->GetModify()) << id;
             }
         }).Click(ParamDlgBLine5::kIdOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The two flags are independent: OK was pressed, so m_bOK is 1, but no value differs from the
    // one given, so m_bModified stays 0.
    EXPECT_EQ(dlg.m_bModified, 0);
    EXPECT_EQ(dlg.m_bOK, 1);
}

// Leaving a field checks it after the focus change: the warning comes from
// the posted check, not from inside the change of focus.
TEST_F(AnalogOutputs, LeavingAFieldChecksItAfterTheFocusChange) {
    // Starts at a count the test cannot reach, so the 0 expected at the end also proves that the
    // step ran.
    size_t boxesInsideFocusChange = 99;
    host.ExpectDialog(217, [&](Script& s) {
        // 550 is refused because high CO2 must be at least 500 + 100 = 600.
        s.Type(ParamDlgBLine5::kIdHighC, "550")
            .Do([&](platform::Dialog& d) {
                d.GetDlgItem(ParamDlgBLine5::kIdCDiff)->SetFocus();
                // Counted within the same step as SetFocus, before the posted check has had its
                // turn.
                boxesInsideFocusChange = Boxes();
            })
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(Boxes(), 1u);
                EXPECT_EQ(FocusId(d), ParamDlgBLine5::kIdHighC) << "the field gets the focus back";
                EXPECT_EQ(d.GetDlgItemText(ParamDlgBLine5::kIdHighC), "550") << "the typing stays";
            })
            .Key(platform::VK_TAB)
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(ParamDlgBLine5::kIdHighC), "1500")
                    << "cancelled: shown again";
            })
            .Click(ParamDlgBLine5::kIdCancel);
    });
    // The same warning comes twice with different answers: OK keeps the typed text for correction,
    // Cancel puts the stored 1500 back.
    host.ExpectMessageBox(HighCO2Error(600, 2000), kWarning, IDOK)
        .ExpectMessageBox(HighCO2Error(600, 2000), kWarning, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(boxesInsideFocusChange, 0u);
    EXPECT_EQ(dlg.fHighC, 1500);
    EXPECT_EQ(dlg.m_bModified, 0);
}

// OK refuses an out-of-range value with the field's warning and stays open;
// the fields are checked in their fixed order and the first refusal stops.
TEST_F(AnalogOutputs, OkChecksInOrderAndStaysOpenOnARefusal) {
    host.ExpectDialog(217, [&](Script& s) {
        // 10 is below the minimum of 25. The refusals then come for CO2 differential, high H2O and
        // low H2O: 5 is judged against the stored low of 0, not the pending 70, and 70 against the
        // stored high of 75.
        s.Type(ParamDlgBLine5::kIdCDiff, "10")
            .Do([](platform::Dialog& d) {
                // Two more fields hold refused text (leaving them would have
                // warned already).
                for (auto [id, text] : {std::pair{ParamDlgBLine5::kIdLowH, "70"},
                                        std::pair{ParamDlgBLine5::kIdHighH, "5"}}) {
                    auto* edit = d.GetDlgItemAs<platform::Edit>(id);
                    // Setting the text from code does not count as typing, so the modify flag is
                    // set by hand to make the field look edited.
                    edit->SetWindowText(text);
                    edit->SetModify(true);
                }
            })
            .Key(platform::VK_RETURN)
            .Do([&](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(FocusId(d), ParamDlgBLine5::kIdCDiff);
                EXPECT_EQ(d.GetDlgItemText(ParamDlgBLine5::kIdCDiff), "10");
            })
            .Type(ParamDlgBLine5::kIdCDiff, "30")
            .Click(ParamDlgBLine5::kIdOK)
            .Type(ParamDlgBLine5::kIdHighH, "75")
            .Click(ParamDlgBLine5::kIdOK)
            .Type(ParamDlgBLine5::kIdLowH, "60")
            .Click(ParamDlgBLine5::kIdOK);
    });
    // Enter in the refused field warns once: the check that leaving the field
    // posted is covered by OK's own check.
    host.ExpectMessageBox(CO2DiffError(), kWarning, IDOK)
        .ExpectMessageBox(HighH2OError(10, 75), kWarning, IDOK)
        .ExpectMessageBox(LowH2OError(0, 65), kWarning, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.fCDiff, 30);
    EXPECT_EQ(dlg.fLowH, 60);
    EXPECT_EQ(dlg.fHighH, 75);
    // The differential went from 100 to 30 and low H2O from 0 to 60, which sets the flag although
    // high H2O ended at its old 75.
    EXPECT_EQ(dlg.m_bModified, 1);
    EXPECT_EQ(dlg.m_bOK, 1);
}

// Raising low H2O to 70 under a high H2O of 75 is refused (at most 65); the
// bound follows high H2O's stored value at the moment of the check.
TEST_F(AnalogOutputs, BoundsFollowTheOtherFieldsStoredValue) {
    host.ExpectDialog(217, [&](Script& s) {
        // 70 exceeds 75 - 10 = 65 and is cancelled back to 0. The 40 is then accepted and stored
        // on leaving its field, which lowers the bound to 30, so 35 is refused as well.
        s.Type(ParamDlgBLine5::kIdLowH, "70")
            .Key(platform::VK_TAB)
            .Type(ParamDlgBLine5::kIdHighH, "40")
            .Type(ParamDlgBLine5::kIdLowH, "35")
            .Key(platform::VK_TAB)
            .Click(ParamDlgBLine5::kIdCancel);
    });
    host.ExpectMessageBox(LowH2OError(0, 65), kWarning, IDCANCEL)
        .ExpectMessageBox(LowH2OError(0, 30), kWarning, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.fHighH, 40) << "the dialog's copy; the caller takes nothing after Cancel";
    EXPECT_EQ(dlg.fLowH, 0);
}

TEST_F(AnalogOutputs, EscapeRestoresAChangedFieldThenCancels) {
    host.ExpectDialog(217, [&](Script& s) {
        // 12 lies within 10 to 75, so it is Escape and not a refused check that brings 75 back.
        // With nothing left to restore, the second Escape closes the dialog.
        s.Type(ParamDlgBLine5::kIdHighH, "12")
            .Key(platform::VK_ESCAPE)
            .Do([&](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(ParamDlgBLine5::kIdHighH), "75");
            })
            .Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.fHighH, 75);
    EXPECT_EQ(dlg.m_bOK, 0);
}

TEST_F(AnalogOutputs, EnterOnHelpOpensHelpAndElsewhereRunsOk) {
    host.ExpectDialog(217, [&](Script& s) {
        // Enter on the Help button, F1 and a click each open the same help topic and leave the
        // dialog open. Enter in an edit field acts as OK.
        s.Focus(ParamDlgBLine5::kIdHelp)
            .Key(platform::VK_RETURN)
            .Key(platform::VK_F1)
            .Click(ParamDlgBLine5::kIdHelp)
            .Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); })
            .Focus(ParamDlgBLine5::kIdLowC)
            .Key(platform::VK_RETURN);
    });
    host.ExpectHelp(kHelpFile, 10114).ExpectHelp(kHelpFile, 10114).ExpectHelp(kHelpFile, 10114);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Index 1 is the first help call because one entry is logged before it; a further entry logged
    // earlier would shift the index.
    const auto& help = host.Log()[1];
    EXPECT_EQ(help.kind, "help");
    EXPECT_EQ(help.type, platform::HELP_CONTEXT);
}

TEST_F(AnalogOutputs, EnterOnCancelCancels) {
    host.ExpectDialog(217, [](Script& s) {
        // 9999 is far above the high CO2 of 1500. Moving to Cancel leaves the field, yet no
        // warning is expected and the value is not stored.
        s.Type(ParamDlgBLine5::kIdLowC, "9999")
            .Focus(ParamDlgBLine5::kIdCancel)
            .Key(platform::VK_RETURN);
    });
    // Cancel never checks: no warning for the value left behind.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.fLowC, 500);
}

// The modified flag is reported only when a stored value really changed; the
// calibration values come back exactly as they were given.
TEST_F(AnalogOutputs, ModifiedOnlyWhenAValueChanged) {
    struct Case {
        uint32_t field;
        const char* typed;
        int modified;
        // A member pointer lets each row name the stored value that its field must change.
        int32_t ParamSet::*member;
        int32_t expected;
    };
    // "0100" is edited text but still the number 100, so the flag stays 0. 600 is the lowest high
    // CO2 allowed above a low of 500.
    const Case cases[] = {
        {ParamDlgBLine5::kIdCDiff, "100", 0, &ParamSet::fCDiff, 100},
        {ParamDlgBLine5::kIdCDiff, "0100", 0, &ParamSet::fCDiff, 100},
        {ParamDlgBLine5::kIdCDiff, "101", 1, &ParamSet::fCDiff, 101},
        {ParamDlgBLine5::kIdLowC, "", 1, &ParamSet::fLowC, 0},  // empty counts as 0
        {ParamDlgBLine5::kIdHighC, "600", 1, &ParamSet::fHighC, 600},
        {ParamDlgBLine5::kIdHDiff, "75", 1, &ParamSet::fHDiff, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // A new dialog for each case, so that flags and values from the case before do not carry
        // over.
        ParamDlgBLine5 d(&mendra);
        d.SetBlock5(set);
        host.ExpectDialog(
            217, [&](Script& s) { s.Type(c.field, c.typed).Click(ParamDlgBLine5::kIdOK); });
        ASSERT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.m_bModified, c.modified);
        // Starts as a copy of the given set, as a caller would pass it, so the calibration values
        // must match whether GetBlock5 writes them or leaves them alone.
        ParamSet back = set;
        d.GetBlock5(back);
        EXPECT_EQ(back.*c.member, c.expected);
        EXPECT_EQ(back.fCalCO2, 1234);
        EXPECT_EQ(back.fCalH2O, 12.375f);
    }
}

}  // namespace
