/*
 * Runs the cuvette environment dialog on parameter sets and checks which controls can be used,
 * which values are refused and what is handed back. The fixture supplies a set for an automatic
 * cuvette, which the tests use as it is or copy and alter; RunDialog plays a script on a new
 * dialog and returns the set as the dialog left it. Message boxes are announced to host before the
 * script raises them, and their answer matters: IDOK leaves a rejected text standing, while
 * IDCANCEL puts a valid value in its place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/users/ParamDlgBLine4.h"
#include "controls/users/tests/BlockDialogFixture.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "platform/ui/ComboBox.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using D = ParamDlgBLine4;
using namespace blocktest;

const char* const kFlowSetToMaximum = "Flow has been set to maximum for current PumpMode";
const char* const kPercentToMb =
    "Change in H2O Control from '% Ambient' to 'mb'.\r\nPlease Note that this affects the H2O "
    "control Setpoint";
const char* const kH2OMbError =
    "H2O Control Error\nH2O Control values must be between 0 and 75 if H2O Control Type is mb";
// The limits themselves are valid: the tests accept 49 and refuse 0 and 50.
const char* const kTempError =
    "Temperature Control Error\nEntered Temperature values must be between 1 and 49";

struct CuvetteEnvironment : BlockDialogFixture {
    using Run = SetRun;
    // Built anew for each test, because GoogleTest creates a new fixture object every time. Tests
    // that need another pump mode or definition change a copy, so set also serves as the expected
    // value after Cancel.
    ParamSet set = mendratest::CuvetteSet();

    // The given set is the input; the edited one comes back in the back member of the result, next
    // to the dialog's result and its modified and ok flags.
    Run RunDialog(const ParamSet& given, std::function<void(Script&)> script,
                  std::function<void()> answers = {}) {
        ParamDlgBLine4 dlg(&mendra);
        return RunSetDialog(dlg, given, std::move(script), answers);
    }

    static std::string Selected(platform::Dialog& d, uint32_t id) {
        auto* combo = d.GetDlgItemAs<platform::ComboBox>(id);
        const int sel = combo->GetCurSel();
        return sel < 0 ? std::string("<none>") : combo->GetLBText(sel);
    }
    static int Count(platform::Dialog& d, uint32_t id) {
        return d.GetDlgItemAs<platform::ComboBox>(id)->GetCount();
    }
};

TEST_F(CuvetteEnvironment, AnAutoCuvetteShowsEveryControlAndComesBackUnchanged) {
    const Run run = RunDialog(set, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Cuvette Environment");
             EXPECT_EQ(Text(d, D::kIdCO2), "380");
             EXPECT_EQ(Text(d, D::kIdH2O), "50");
             EXPECT_EQ(Text(d, D::kIdPAR), "1200");
             // 150 is also the lowest flow allowed for this set, so the OK below shows that the
             // limit itself is accepted.
             EXPECT_EQ(Text(d, D::kIdFlow), "150");
             EXPECT_EQ(Selected(d, D::kIdCO2Type), "Supply (Ref) Set ppm");
             EXPECT_EQ(Selected(d, D::kIdH2OType), "Supply (Ref) % Ambient");
             EXPECT_EQ(Selected(d, D::kIdTempType), "Entered Values");
             EXPECT_EQ(Text(d, D::kIdTemperature), "25");
             EXPECT_TRUE(Enabled(d, D::kIdTemperature));
             EXPECT_EQ(d.IsDlgButtonChecked(D::kIdAirSupply), 1);
         }).Click(D::kIdOK);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 0);
    EXPECT_EQ(run.ok, 1);
}

// The probe class and the pump decide which controls can be used; a
// disabled field shows nothing and is not checked at OK.
TEST_F(CuvetteEnvironment, TheProbeClassAndThePumpDecideWhatCanBeUsed) {
    // One row per kind of chamber. The gases flag stands for four controls at once, the CO2 and
    // H2O edits and their type lists; modified and pumpBack are what is expected after OK.
    struct Case {
        const char* name;
        ParamSet given;
        bool flow, gases, temperature, par;
        int airChecked;
        bool airEnabled;
        int modified;
        int16_t pumpBack;
    };
    ParamSet openChamber = WithDefinition(set, 4, 13);
    ParamSet manual = WithDefinition(set, 3, 5);
    ParamSet manualNoPump = manual;
    // Differs from the manual case in the pump alone, so the two rows show what the pump decides:
    // without it the flow stays usable, but the CO2 and H2O controls do not.
    manualNoPump.iPumpMode = 0;
    ParamSet analyser = WithDefinition(set, 0, 0);
    ParamSet closed = mendratest::ChamberSet(15);
    closed.iPumpMode = 0;
    // Keeps the pump mode that ChamberSet gives, in contrast to the set above. The dialog itself
    // must switch the pump off: mode 0 and a set modified flag are expected although the script
    // clicks nothing but OK.
    ParamSet closedPumpOn = mendratest::ChamberSet(15);
    const Case cases[] = {
        {"open system chamber: nothing", openChamber, false, false, false, false, 1, true, 0, 1},
        {"manual cuvette with pump", manual, true, true, false, false, 1, true, 0, 1},
        {"manual cuvette without pump", manualNoPump, true, false, false, false, 0, true, 0, 0},
        {"analyser only with pump", analyser, true, true, false, false, 1, true, 0, 1},
        {"closed chamber: no flow, no air supply", closed, false, false, false, false, 0, false, 0,
         0},
        {"closed chamber: the pump is switched off", closedPumpOn, false, true, false, false, 0,
         false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = RunDialog(c.given, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(Enabled(d, D::kIdFlow), c.flow);
                 EXPECT_EQ(Text(d, D::kIdFlow), c.flow ? "150" : "");
                 for (uint32_t id : {D::kIdCO2, D::kIdH2O, D::kIdCO2Type, D::kIdH2OType}) {
                     EXPECT_EQ(Enabled(d, id), c.gases) << id;
                 }
                 EXPECT_EQ(Text(d, D::kIdCO2), c.gases ? "380" : "");
                 // An unusable list is emptied as well as disabled, so its count drops from 3 or 5
                 // entries to 0.
                 EXPECT_EQ(Count(d, D::kIdCO2Type), c.gases ? 3 : 0);
                 EXPECT_EQ(Count(d, D::kIdH2OType), c.gases ? 5 : 0);
                 EXPECT_EQ(Enabled(d, D::kIdTempType), c.temperature);
                 EXPECT_EQ(Count(d, D::kIdTempType), c.temperature ? 3 : 0);
                 EXPECT_EQ(Enabled(d, D::kIdTemperature), c.temperature);
                 EXPECT_EQ(Text(d, D::kIdTemperature), c.temperature ? "25" : "");
                 EXPECT_EQ(Enabled(d, D::kIdPAR), c.par);
                 EXPECT_EQ(Text(d, D::kIdPAR), c.par ? "1200" : "");
                 EXPECT_EQ(d.IsDlgButtonChecked(D::kIdAirSupply), c.airChecked);
                 EXPECT_EQ(Enabled(d, D::kIdAirSupply), c.airEnabled);
             }).Click(D::kIdOK);
        });
        // No message box is expected in any row, so the emptied edits must not trigger the range
        // warnings at OK.
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.modified, c.modified);
        EXPECT_EQ(run.back.iPumpMode, c.pumpBack);
    }
}

TEST_F(CuvetteEnvironment, AirSupplyOnLowersTheFlowToItsMaximumOnce) {
    ParamSet given = set;
    // With the pump off a flow of 600 may stand. It lies above the 470 that applies once the pump
    // runs, so switching the air supply on has to correct it.
    given.iPumpMode = 0;
    given.fFlow = 600.0f;
    const Run run = RunDialog(
        given,
        [](Script& s) {
            // The first click switches the pump on, lowers the flow from 600 to 470 and reports it
            // in a box. The second switches it off again and brings no further box.
            s.Do([](platform::Dialog& d) { EXPECT_FALSE(Enabled(d, D::kIdCO2)); })
                .Click(D::kIdAirSupply)
                .Do([](platform::Dialog& d) {
                    EXPECT_EQ(Text(d, D::kIdFlow), "470");
                    EXPECT_TRUE(Enabled(d, D::kIdCO2)) << "the pump makes CO2 control available";
                })
                .Click(D::kIdAirSupply)
                .Click(D::kIdOK);
        },
        [&] { host.ExpectMessageBox(kFlowSetToMaximum, platform::MB_OK, IDOK); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    EXPECT_EQ(run.back.iPumpMode, 0);
    // Switching the pump off does not bring back the former 600; the lowered flow is what the
    // caller gets.
    EXPECT_EQ(run.back.fFlow, 470.0f);
}

// Each field's range and warning; the flow's lower bound is the analysis
// flow plus 50, the PAR's upper bound the definition's maximum PAR.
TEST_F(CuvetteEnvironment, FieldsAreRefusedOutsideTheirRanges) {
    struct Case {
        uint32_t field;
        const char* typed;
        std::string warning;
    };
    // Values one step outside: flow 149 misses the minimum of 150, which is an analysis flow of
    // 100 plus 50, and PAR 2001 exceeds the maximum of 2000. Temperature is tried on both sides of
    // its range.
    const Case cases[] = {
        {D::kIdCO2, "2501", "CO2 Control Error\nCO2 Control values must be between 0 and 2500"},
        {D::kIdH2O, "101",
         "H2O Control Error\nH2O Control values must be between 0 and 100 if H2O Control Type is "
         "a percentage."},
        {D::kIdFlow, "149", "Chamber Flow Error\nFlow must be between 150.00 and 470.00"},
        {D::kIdPAR, "2001", "PAR Control Error\nPAR Control values must be between 0 and 2000"},
        {D::kIdTemperature, "0", kTempError},
        {D::kIdTemperature, "50", kTempError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Run run = RunDialog(
            set,
            [&](Script& s) {
                s.Type(c.field, c.typed)
                    .Click(D::kIdOK)
                    .Do([&](platform::Dialog& d) {
                        EXPECT_FALSE(d.HasEnded());
                        EXPECT_EQ(Text(d, c.field), c.typed) << "the typing stays";
                    })
                    .Click(D::kIdCancel);
            },
            [&] { host.ExpectMessageBox(c.warning, kWarning, IDOK); });
        EXPECT_EQ(run.result, IDCANCEL);
        // Compares the whole set, so a refused value followed by Cancel must not leave a trace in
        // any field.
        EXPECT_EQ(run.back, set);
    }
}

// From a percentage to mb: the list warns, the focus goes to the H2O edit,
// and leaving it checks the set point against the mb range; cancelling that
// warning brings the stored value down to 75.
TEST_F(CuvetteEnvironment, H2OInPercentThenInMb) {
    const Run run = RunDialog(
        set,
        [](Script& s) {
            // 100 is the highest valid percentage but lies above the mb limit of 75, so changing
            // the type turns a good value into a bad one. Tab then leaves the edit, which is where
            // the check happens.
            s.Type(D::kIdH2O, "100")
                .Select(D::kIdH2OType, 1)
                .Do([](platform::Dialog& d) {
                    EXPECT_EQ(Selected(d, D::kIdH2OType), "Supply (Ref) Set mb (0 to Ambient)");
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), D::kIdH2O);
                })
                .Key(platform::VK_TAB)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdH2O), "75"); })
                .Click(D::kIdOK);
        },
        [&] {
            // The first box comes from the type list, the second from leaving the edit. Cancelling
            // the second does not restore the 100, which would be invalid in mb, but sets 75.
            host.ExpectMessageBox(kPercentToMb, platform::MB_OK | platform::MB_ICONWARNING, IDOK)
                .ExpectMessageBox(kH2OMbError, kWarning, IDCANCEL);
        });
    EXPECT_EQ(run.result, IDOK);
    // The stored type is one more than the list index here: the second entry, index 1, gives 2.
    EXPECT_EQ(run.back.iHType, 2);
    EXPECT_EQ(run.back.iControlH, 75);
}

TEST_F(CuvetteEnvironment, TheTemperatureIsEnteredOnlyWithEnteredValues) {
    const Run run = RunDialog(
        set,
        [](Script& s) {
            // Selecting another type only hides the temperature, and 25 reappears with index 1.
            // After that 49 is accepted on leaving the field, 50 is refused and falls back to 49,
            // and Escape drops the typed 12 without closing the dialog.
            s.Select(D::kIdTempType, 0)
                .Do([](platform::Dialog& d) {
                    EXPECT_FALSE(Enabled(d, D::kIdTemperature));
                    EXPECT_EQ(Text(d, D::kIdTemperature), "");
                })
                .Select(D::kIdTempType, 1)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdTemperature), "25"); })
                .Type(D::kIdTemperature, "49")
                .Focus(D::kIdPAR)
                .Type(D::kIdTemperature, "50")
                .Focus(D::kIdPAR)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdTemperature), "49"); })
                .Type(D::kIdTemperature, "12")
                .Key(platform::VK_ESCAPE)
                .Do([](platform::Dialog& d) {
                    EXPECT_FALSE(d.HasEnded());
                    EXPECT_EQ(Text(d, D::kIdTemperature), "49");
                })
                .Select(D::kIdCO2Type, 2)
                .Click(D::kIdOK);
        },
        [&] { host.ExpectMessageBox(kTempError, kWarning, IDCANCEL); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    // The last accepted value, neither the refused 50 nor the 12 that Escape took back.
    EXPECT_EQ(run.back.iControlT, 49);
    // Index 2 of the CO2 list is stored as 3, the same shift by one as for the H2O type.
    EXPECT_EQ(run.back.iCType, 3);
    EXPECT_EQ(run.back.fLAR, set.fLAR) << "the leaf area is carried";
}

}  // namespace
