/*
 * Opens the system setup dialog on prepared parameter sets and checks what it shows, which
 * controls it enables, which entries it refuses and what the caller gets back. A test passes a set
 * and a script to RunDialog, and the returned Run holds the dialog result, the modified and ok
 * flags and the set as handed back. Entries are checked when the focus leaves an edit and at OK,
 * and the tests reach the checks both ways. The answer given to a warning decides whether the
 * refused text stays or the old value returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/users/ParamDlgBLine2.h"
#include "controls/users/tests/BlockDialogFixture.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "platform/ui/Edit.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;

using namespace blocktest;

// The limits are passed as finished text because the message prints them with two decimals, as in
// 150.00 and 470.00.
std::string FlowError(const char* lo, const char* hi) {
    return std::string("Chamber Flow Error\nFlow must be between ") + lo + " and " + hi;
}
const char* const kPARError = "PAR Type Error\nPAR Must be an integer between 1 and 9999";
const char* const kEnergyError = "Par to Energy factor Error\nFactor must be between 0.10 and 0.40";

struct SystemSetup : BlockDialogFixture {
    using Run = SetRun;
    // The common starting point, an auto cuvette with its air supply on and its PAR sensor in use.
    // Tests copy it and change the fields they are about.
    ParamSet set = mendratest::CuvetteSet();

    // `answers` queues what the person answers after the dialog opened.
    Run RunDialog(const ParamSet& given, std::function<void(Script&)> script,
                  std::function<void()> answers = {}) {
        // A new dialog for each run, so that nothing typed in one case is still there in the next.
        ParamDlgBLine2 dlg(&mendra);
        dlg.m_AppPath = "/app";
        return RunSetDialog(dlg, given, std::move(script), answers);
    }
};

TEST_F(SystemSetup, ShowsTheSetOfAnAutoCuvetteAndGivesItBackUnchanged) {
    const Run run = RunDialog(
        set,
        [](Script& s) {
            s.Do([](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), "System Setup");
                 EXPECT_EQ(Text(d, 380), "Probe Type [ Auto HQV (Temp. and Light) ]");
                 EXPECT_EQ(Text(d, 379), "Light Type [ LED ]");
                 EXPECT_EQ(d.IsDlgButtonChecked(328), 1);
                 EXPECT_TRUE(Enabled(d, 328));
                 EXPECT_EQ(Text(d, 236), "150");
                 EXPECT_EQ(d.IsDlgButtonChecked(230), 1);
                 EXPECT_TRUE(Enabled(d, 230));
                 EXPECT_FALSE(Enabled(d, 231));
                 // Empty as well as disabled: while the sensor is in use there is no entered PAR
                 // value to show.
                 EXPECT_EQ(Text(d, 231), "");
                 EXPECT_EQ(Text(d, 227), "0.15");
                 EXPECT_TRUE(Enabled(d, 227));
             })
                .Key(platform::VK_F1)
                .Click(ParamDlgBLine2::kIdOK);
        },
        [&] { host.ExpectHelp(kHelpFile, 10111); });
    EXPECT_EQ(run.result, IDOK);
    // Looking, asking for help and pressing OK must not count as a change.
    EXPECT_EQ(run.modified, 0);
    EXPECT_EQ(run.ok, 1);
}

// What the probe and chamber make of the dialog when it opens, and what the
// caller gets back after OK.
TEST_F(SystemSetup, TheProbeDecidesWhatCanBeEdited) {
    // The fields from lightCaption to energyEnabled describe the dialog as it opens; the last
    // three describe what the caller gets after OK.
    struct Case {
        const char* name;
        ParamSet given;
        const char* lightCaption;
        bool airEnabled;
        int airChecked;
        bool flowEnabled;
        int sensorChecked;
        bool sensorEnabled;
        bool parEnabled;
        const char* parText;
        bool energyEnabled;
        int modified;
        int16_t pumpBack;
        int16_t parTypeBack;
    };
    ParamSet open = WithDefinition(set, 4, 13);
    // Given the same number as the first argument of WithDefinition, so that the set and its probe
    // definition agree.
    open.iProbeType = 4;
    ParamSet closed = mendratest::ChamberSet(15);
    ParamSet manualAuto = WithDefinition(set, 3, 3);
    manualAuto.iProbeType = 3;
    // An entered value that this probe cannot keep: with LED light the dialog goes over to the
    // sensor, so 500 comes back as 0 and the set counts as modified.
    manualAuto.iPARType = 500;
    ParamSet manualHalogen = WithDefinition(set, 3, 5);
    manualHalogen.iProbeType = 3;
    // The opposite case: the set arrives with the sensor in use, which halogen light does not
    // offer, so the dialog enters 10 by itself and reports a change.
    manualHalogen.iLightType = 2;
    ParamSet manualAmbient = manualHalogen;
    manualAmbient.iLightType = 0;
    // Ambient light allows both the sensor and an entered value, so 700 is kept and the set comes
    // back unmodified.
    manualAmbient.iPARType = 700;
    const Case cases[] = {
        {"open chamber: no air supply", open, "Light Type [ None ]", false, 0, false, 1, false,
         false, "", false, 1, 0, 0},
        {"closed chamber: no flow either", closed, "Light Type [ None ]", false, 0, false, 1, false,
         false, "", false, 1, 0, 0},
        {"manual cuvette, LED on an auto head: the sensor", manualAuto, "Light Type [ LED ]", true,
         1, true, 1, true, false, "", true, 1, 1, 0},
        {"manual cuvette, halogen: an entered PAR", manualHalogen,
         "Light Type [ Tungsten Halogen ]", true, 1, true, 0, false, true, "10", true, 1, 1, 10},
        {"manual cuvette, ambient light: as given", manualAmbient, "Light Type [ Ambient ]", true,
         1, true, 0, true, true, "700", true, 0, 1, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = RunDialog(c.given, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(Text(d, 379), c.lightCaption);
                 EXPECT_EQ(Enabled(d, 328), c.airEnabled);
                 EXPECT_EQ(d.IsDlgButtonChecked(328), c.airChecked);
                 EXPECT_EQ(Enabled(d, 236), c.flowEnabled);
                 // An edit that does not apply is emptied, so a disabled box never shows a flow
                 // that is not in use.
                 EXPECT_EQ(Text(d, 236), c.flowEnabled ? "150" : "");
                 EXPECT_EQ(d.IsDlgButtonChecked(230), c.sensorChecked);
                 EXPECT_EQ(Enabled(d, 230), c.sensorEnabled);
                 EXPECT_EQ(Enabled(d, 231), c.parEnabled);
                 EXPECT_EQ(Text(d, 231), c.parText);
                 EXPECT_EQ(Enabled(d, 227), c.energyEnabled);
                 EXPECT_EQ(Text(d, 227), c.energyEnabled ? "0.15" : "");
             }).Click(ParamDlgBLine2::kIdOK);
        });
        EXPECT_EQ(run.result, IDOK);
        // Nobody types in this script, so a 1 means that the dialog itself adjusted the set to
        // suit the probe.
        EXPECT_EQ(run.modified, c.modified);
        EXPECT_EQ(run.back.iPumpMode, c.pumpBack);
        EXPECT_EQ(run.back.iPARType, c.parTypeBack);
        // The adjustments stop at the settings: the definition of the probe comes back as it was
        // given.
        EXPECT_EQ(run.back.probeDefinition, c.given.probeDefinition);
    }
}

TEST_F(SystemSetup, UncheckingTheSensorAsksForAPARValueOfOneOrMore) {
    const Run run = RunDialog(
        set,
        [](Script& s) {
            s.Click(ParamDlgBLine2::kIdUseSensor)
                .Do([](platform::Dialog& d) {
                    EXPECT_TRUE(Enabled(d, 231));
                    // The dialog puts in 10 when the sensor is switched off, so the edit starts
                    // with a value inside the range of 1 to 9999.
                    EXPECT_EQ(Text(d, 231), "10");
                })
                .Type(ParamDlgBLine2::kIdPARValue, "0")
                .Key(platform::VK_TAB)
                .Do([](platform::Dialog& d) {
                    // The Tab is refused: the focus stays in the edit and, as the warning was
                    // answered with OK, the 0 stays there to be corrected.
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), ParamDlgBLine2::kIdPARValue);
                    EXPECT_EQ(Text(d, 231), "0");
                })
                .Type(ParamDlgBLine2::kIdPARValue, "1500")
                .Click(ParamDlgBLine2::kIdOK);
        },
        [&] { host.ExpectMessageBox(kPARError, kWarning, IDOK); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    EXPECT_EQ(run.back.iPARType, 1500);
    // Built from the original set with a single field changed, so a side effect on another field
    // would show up here.
    ParamSet expected = set;
    expected.iPARType = 1500;
    EXPECT_EQ(run.back, expected) << "nothing else changes";
}

// The air supply switched on keeps a flow above its maximum in the edit;
// OK then refuses it against the new range.
TEST_F(SystemSetup, AirSupplyOnChecksTheFlowAgainstItsMaximumAtOk) {
    ParamSet given = set;
    given.iPumpMode = 0;
    // Above the maximum of 470 that applies once the air supply is on, and accepted as given while
    // it is off.
    given.fFlow = 600.0f;
    const Run run = RunDialog(
        given,
        [](Script& s) {
            s.Click(ParamDlgBLine2::kIdAirSupply)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, 236), "600"); })
                .Click(ParamDlgBLine2::kIdOK)
                .Do([](platform::Dialog& d) {
                    // OK was refused, so the dialog must still be open, with the focus moved to
                    // the edit that needs correcting.
                    EXPECT_FALSE(d.HasEnded());
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), ParamDlgBLine2::kIdFlow);
                })
                .Type(ParamDlgBLine2::kIdFlow, "470")
                .Click(ParamDlgBLine2::kIdOK);
        },
        [&] { host.ExpectMessageBox(FlowError("150.00", "470.00"), kWarning, IDOK); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    EXPECT_EQ(run.back.iPumpMode, 1);
    // 470 is the upper limit itself, so the range includes its ends.
    EXPECT_EQ(run.back.fFlow, 470.0f);
}

TEST_F(SystemSetup, RefusedValuesNeverReachTheCaller) {
    // Both refusals are played through. The energy factor 0.5 is over 0.40, and Cancel in its
    // warning brings back 0.15. The flow 149 is under 150, and OK in its warning leaves it in the
    // edit. The first Escape then restores 150, and the second closes the dialog.
    const Run run = RunDialog(
        set,
        [](Script& s) {
            // Tabbing on from the energy factor would reach OK, which
            // leaves the check to OK itself.
            s.Type(ParamDlgBLine2::kIdEnergyFactor, "0.5")
                .Focus(ParamDlgBLine2::kIdFlow)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, 227), "0.15") << "shown again"; })
                .Type(ParamDlgBLine2::kIdFlow, "149")
                .Key(platform::VK_RETURN)
                .Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); })
                .Key(platform::VK_ESCAPE)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, 236), "150"); })
                .Key(platform::VK_ESCAPE);
        },
        [&] {
            // Queued in the order in which the script runs into them, since the two answers differ
            // and decide what stays in each edit.
            host.ExpectMessageBox(kEnergyError, kWarning, IDCANCEL)
                .ExpectMessageBox(FlowError("150.00", "470.00"), kWarning, IDOK);
        });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.ok, 0);
    // Neither 0.5 nor 149 may show up here: after Cancel the caller holds exactly the set it
    // passed in.
    EXPECT_EQ(run.back, set);
}

}  // namespace
