#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/calibration/SDBConfirmation.h"
#include "controls/calibration/StoredDBEditor.h"
#include "controls/calibration/tests/ZerovaTestRig.h"
#include "lib/settings/CParamFile.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ListView.h"

namespace zerovatest {
namespace {

using platform::Dialog;
using Script = platform::ScriptedHost::DialogScript;

constexpr const char* kSaveQuestion = "Save Stored Diff Bal values to current Parameters File?";
constexpr size_t kRangesAt = 24 + 556;  // the first set's CO2 maximum in the file

std::string Le32(int32_t v) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)));
    }
    return bytes;
}

std::string F32(float f) {
    int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Le32(bits);
}

// The control with a parameters file of one set whose stored diff bal ranges
// are given; the main window has told the control where it lies.
struct SdbRig : Rig {
    testfiles::ScratchFolder folder;
    std::string path = folder.File("Carla.prm");
    int32_t setId = 0;

    explicit SdbRig(SdbRanges ranges = {}) {
        CParamFile params(host, clock);
        params.path = path;
        params.current.sdbCO2Max = ranges.co2Max;
        params.current.sdbCO2Min = ranges.co2Min;
        params.current.sdbH2OMax = ranges.h2oMax;
        params.current.sdbH2OMin = ranges.h2oMin;
        EXPECT_EQ(params.DoSave(), 1);
        setId = params.current.id;
        ctrl->ParameterFileInfo(path, 0, static_cast<int16_t>(setId));
    }

    // The ranges dialog closed with OK after its script; then what the
    // person meets after it.
    void Start(
        std::function<void(Script&)> script = [](Script& s) { s.Click(platform::IDOK); },
        std::function<void()> after = [] {}) {
        host.ExpectDialog(201, std::move(script));
        after();
        ctrl->StartStoredDiffBal();
    }
    std::string Point(int16_t index) {
        return ctrl->GetNextStoredDiffBal(index, 2.5f, 300, 25, 1500, 1, 1);
    }
    // Point count-1 taken as steady with the gases given.
    void Steady(float co2Ref, float h2oRef) {
        ctrl->SDBGases(co2Ref, 1.5f, h2oRef, 0.25f);
        ctrl->PelnoMode(50);
        Click(Steady());
        ctrl->PelnoMode(6);
    }
    using Rig::Steady;
};

// Each point's block-4 line carries its set points, spread over the ranges
// in whole fifths of the CO2 range; a point asked for out of turn or outside
// the six gets nothing.
TEST(StoredDiffBal, EachPointLineCarriesItsSetPoints) {
    SdbRig rig;
    rig.Start();
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartStoredDiffBal()"});
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Starting Stored Diff Bal");
    EXPECT_EQ(rig.Point(0), "4,2.50,300.00,0,0.00,25.00,1500.00,1,1\r");
    EXPECT_EQ(rig.Point(1), "4,2.50,300.00,400,20.00,25.00,1500.00,1,1\r");
    ASSERT_EQ(rig.ctrl->GetPointCount(), 2);
    EXPECT_EQ(rig.Point(2), "4,2.50,300.00,800,40.00,25.00,1500.00,1,1\r");
    EXPECT_EQ(rig.ctrl->GetPointCount(), 3);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Setting Stored DiffBal 3");
    EXPECT_EQ(rig.ctrl->GetCO2Set(), 800);
    EXPECT_EQ(rig.Point(2), "");
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Unexpected Stored DiffBal index");
    EXPECT_EQ(rig.Point(-1), "");
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Invalid Stored DiffBal index");
    EXPECT_EQ(rig.ctrl->GetPointCount(), 3);
    EXPECT_TRUE(rig.TakeEvents().empty());

    // A range whose span does not divide by five: steps of 380 from 100.
    const SdbRanges odd{2003, 100, 100.0f, 0.0f};
    EXPECT_EQ(odd.CO2SetPoint(1), 480);
    EXPECT_EQ(odd.CO2SetPoint(5), 2000);
}

// Steady before any point has been asked for has nothing to store.
TEST(StoredDiffBal, SteadyBeforeThePointIsRefused) {
    SdbRig rig;
    rig.Start();
    rig.TakeEvents();
    rig.ctrl->PelnoMode(50);
    ASSERT_TRUE(Rig::Enabled(rig.Steady()));
    rig.Click(rig.Steady());
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Invalid SDB Value. Unable to store values.");
    EXPECT_TRUE(rig.TakeEvents().empty());
    EXPECT_FALSE(Rig::Enabled(rig.Steady()));
}

// The ranges dialog checks each edit against the other of its pair; a
// warning's Cancel puts the kept value back, Cancel of the dialog starts
// nothing and keeps the function that ran.
TEST(StoredDiffBal, RangesAreCheckedAgainstEachOther) {
    SdbRig rig(SdbRanges{2000, 500, 100.0f, 0.0f});
    rig.StartCO2();
    rig.TakeEvents();
    rig.host.ExpectDialog(201, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdCO2Max), "2000");
            EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdCO2Min), "500");
            EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdH2OMax), "100.00");
            EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdH2OMin), "0.00");
        });
        s.Type(StoredDBEditor::kIdCO2Max, "600").Key(platform::VK_TAB);
        s.Do([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdCO2Max), "2000"); });
        s.Click(StoredDBEditor::kIdHelp);
        // Leaving for OK leaves the check to OK, which checks every value:
        // the H2O minimum fails, and OK in the warning goes back to it.
        s.Type(StoredDBEditor::kIdH2OMin, "97").Click(platform::IDOK);
        s.Do([](Dialog& d) { EXPECT_EQ(d.GetFocus(), d.GetDlgItem(StoredDBEditor::kIdH2OMin)); });
        // Cancel with an invalid value closes without a word.
        s.Click(platform::IDCANCEL);
    });
    rig.host.ExpectMessageBox("Maximum CO2 Error\r\nValue Must be between 620 and 2000",
                              platform::MB_OKCANCEL | platform::MB_ICONWARNING, platform::IDCANCEL);
    rig.host.ExpectHelp(Rig::kHelpFile, 37500);
    rig.host.ExpectMessageBox("Minimum H2O Error\r\nValue Must be between 0.00 and 95.50",
                              platform::IDOK);
    rig.ctrl->StartStoredDiffBal();
    EXPECT_TRUE(rig.TakeEvents().empty());
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kCO2Calibration);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Starting CO2 Calibration");
}

// Only a set that was read and then changed is offered for saving; Yes
// writes the four ranges into the set, and the display's CO2 axis covers
// them in whole hundreds.
TEST(StoredDiffBal, ChangedRangesAreSavedIntoTheSet) {
    struct Case {
        const char* name;
        bool missingFile;
        std::function<void(Script&)> script;
        bool asked;
        int answer;
        SdbRanges ranges;
        int axisMin, axisMax;
    };
    const auto typed = [](Script& s) {
        s.Type(StoredDBEditor::kIdCO2Min, "250")
            .Type(StoredDBEditor::kIdCO2Max, "1999")
            .Type(StoredDBEditor::kIdH2OMax, "80")
            .Type(StoredDBEditor::kIdH2OMin, "12.5")
            .Click(platform::IDOK);
    };
    const auto unchanged = [](Script& s) {
        s.Type(StoredDBEditor::kIdCO2Max, "2000").Click(platform::IDOK);
    };
    const Case cases[] = {
        {"changed, Yes", false, typed, true, platform::IDYES, {1999, 250, 80.0f, 12.5f}, 200, 2000},
        {"changed, No", false, typed, true, platform::IDNO, {1999, 250, 80.0f, 12.5f}, 200, 2000},
        {"unchanged", false, unchanged, false, 0, {2000, 0, 100.0f, 0.0f}, 0, 2100},
        {"the set could not be read", true, typed, false, 0, {1999, 250, 80.0f, 12.5f}, 200, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdbRig rig;
        const std::string before = testfiles::ReadBytes(rig.path);
        if (c.missingFile) {
            const std::string elsewhere = rig.folder.File("gone.prm");
            rig.ctrl->ParameterFileInfo(elsewhere, 0, 0);
            // The parameters file says so, and the fallback ranges are shown.
            rig.host.ExpectMessageBox("An error has occured loading " + elsewhere +
                                          "\nDefault Parameters have been created",
                                      platform::IDOK);
            rig.host.ExpectDialog(201, [&c](Script& s) {
                s.Do([](Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(StoredDBEditor::kIdH2OMax), "25.00");
                });
                c.script(s);
            });
            rig.ctrl->StartStoredDiffBal();
        } else {
            rig.Start(c.script, [&rig, &c] {
                if (c.asked) {
                    rig.host.ExpectMessageBox(
                        kSaveQuestion, platform::MB_YESNO | platform::MB_ICONQUESTION, c.answer);
                }
            });
        }
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartStoredDiffBal()"});
        EXPECT_EQ(rig.ctrl->GetRanges(), c.ranges);
        EXPECT_EQ(rig.ctrl->GetCO2AxisMin(), c.axisMin);
        EXPECT_EQ(rig.ctrl->GetCO2AxisMax(), c.axisMax);
        std::string expected = before;
        if (c.answer == platform::IDYES) {
            expected.replace(kRangesAt, 16, Le32(1999) + Le32(250) + F32(80.0f) + F32(12.5f));
        }
        EXPECT_EQ(testfiles::FirstDifference(expected, testfiles::ReadBytes(rig.path)), -1);
        EXPECT_FALSE(std::filesystem::exists(rig.folder.File("gone.prm")));
    }
}

// A save that fails is reported; the stored diff bal still runs with the
// ranges chosen.
TEST(StoredDiffBal, AFailedSaveIsReported) {
    SdbRig rig;
    const std::string path = rig.path;
    rig.Start(
        [&path](Script& s) {
            // Meanwhile another program made the file one of a later version.
            s.Do([&path](Dialog&) {
                std::string bytes = testfiles::ReadBytes(path);
                bytes.replace(0, 4, Le32(7));
                testfiles::WriteBytes(path, bytes);
            });
            s.Type(StoredDBEditor::kIdCO2Max, "1500").Click(platform::IDOK);
        },
        [&rig, &path] {
            rig.host.ExpectMessageBox(kSaveQuestion, platform::IDYES);
            rig.host.ExpectMessageBox("Unable to save the Stored Diff Bal values to\r\n'" + path +
                                          "'\r\nFile Head Error [Ver MAJ]",
                                      platform::MB_OK | platform::MB_ICONEXCLAMATION,
                                      platform::IDOK);
        });
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartStoredDiffBal()"});
    EXPECT_EQ(rig.ctrl->GetRanges().co2Max, 1500);
    EXPECT_EQ(testfiles::ReadBytes(path).substr(kRangesAt, 4), Le32(2000));
}

// "?" while the function runs shows each point's set points, the references
// taken so far, and "Not Set" for the point being measured.
TEST(StoredDiffBal, InformationShowsThePointsSoFar) {
    SdbRig rig;
    rig.Start();
    rig.Point(0);
    rig.Steady(1.25f, 0.5f);
    rig.Point(1);
    rig.Steady(401.5f, 4.25f);
    rig.Point(2);
    EXPECT_EQ(rig.TakeEvents(),
              (std::vector<std::string>{"StartStoredDiffBal()", "SteadyDB()", "SteadyDB()"}));
    rig.host.ExpectDialog(202, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Stored Diff Bal Information");
            EXPECT_EQ(d.GetDlgItemText(SDBConfirmation::kIdText), "Current Diff Bal Set 3 of 6");
            const std::vector<std::vector<std::string>> rows = {
                {"1", "0", "1.25", "0", "0.50"},
                {"2", "400", "401.50", "20", "4.25"},
                {"3", "800", "Not Set", "40", "Not Set"},
                {"4", "1200", "", "60", ""},
                {"5", "1600", "", "80", ""},
                {"6", "2000", "", "100", ""}};
            EXPECT_EQ(ListRows(d, SDBConfirmation::kIdList), rows);
            auto* list = d.GetDlgItemAs<platform::ListView>(SDBConfirmation::kIdList);
            EXPECT_EQ(list->GetColumnText(3), "H2O Set %");
        });
        s.Click(SDBConfirmation::kIdHelp).Click(platform::IDOK);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 37500);
    rig.Click(rig.Info());
    EXPECT_TRUE(rig.TakeEvents().empty());
}

// The analyser's coefficients give each point's offsets in the confirmation;
// the function then ends.
TEST(StoredDiffBal, ConfirmationShowsTheOffsets) {
    SdbRig rig;
    rig.Start();
    const float refs[6][2] = {{0.5f, 0},  {1000, 10}, {800, 40},
                              {1200, 60}, {1600, 80}, {2000, 100}};
    for (int16_t i = 0; i < 6; ++i) {
        rig.Point(i);
        rig.Steady(refs[i][0], refs[i][1]);
    }
    rig.TakeEvents();
    rig.ctrl->StoredDBConfirmation(1, 2, 3, 0.5f, 0.25f, 0.125f);
    rig.host.ExpectDialog(202, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Stored Diff Bal Confirmation");
            EXPECT_FALSE(Rig::Shown(*d.GetDlgItem(SDBConfirmation::kIdText)));
            const std::vector<std::vector<std::string>> rows =
                ListRows(d, SDBConfirmation::kIdList);
            ASSERT_EQ(rows.size(), 6u);
            // CO2 1000: 1 + 2 x 1 + 3 x 1; H2O 10 mb: 0.5 + 0.25 + 0.125.
            EXPECT_EQ(rows[1],
                      (std::vector<std::string>{"1000", "2", "6.00", "10.00", "0.25", "0.88"}));
            EXPECT_EQ(rows[0][2], "1.00");
        });
        s.Click(platform::IDOK);
    });
    EXPECT_TRUE(rig.events.fired.empty()) << "the dialog waits for the call to return";
    rig.Settle();
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"Quit(0)"});
}

// Errors of the analyser end the function with their message: not warmed
// up, offsets it cannot calculate, a balance that times out.
TEST(StoredDiffBal, AnalyserErrorsEndTheFunction) {
    struct Case {
        int16_t error;
        const char* status;
        const char* message;
    };
    const std::string unable =
        "Unable to Calculate Stored Diff Bal.\r\n\tDid Pelno settle properly between "
        "points?\r\n\tIs CO2 cartrige full?\r\n\tIs a Y-Piece/cuvette connected acrsoss ref and "
        "air supply?\r\n\tAre the chemicals fresh?";
    const Case cases[] = {
        {'M', "Cannot enter Stored Diff Bal Mode",
         "Cannot do a Stored Diff Bal until Pelno has warmed up for 20 minutes."},
        {'R', "Unable to Calculate Diff Bal", unable.c_str()},
        {'X', "Timeout on Differential Balance.", unable.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SdbRig rig;
        rig.Start();
        rig.Point(0);
        rig.TakeEvents();
        rig.host.ExpectMessageBox(c.message, platform::MB_OK, platform::IDOK);
        rig.ctrl->StoredDBError(c.error);
        EXPECT_EQ(rig.ctrl->GetStatusText(), c.status);
        rig.Settle();
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"Quit(0)"});
    }
}

}  // namespace
}  // namespace zerovatest
