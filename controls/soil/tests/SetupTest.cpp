/*
 * Drives the soil setup dialog with scripted typing, clicks and answers to message boxes, then
 * checks the places where a value can end up: the open dialog, the control and the settings file
 * on disk. SetupRig ties a control to a saved set, its Run announces a script and opens the
 * dialog, and ReadSet shows what reached the file. Dialogs must be announced to the scripted host
 * before the call that opens them. Some tests go further, into recording to a data file and into
 * treatment files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/soil/CClosedSystemSetupDlg.h"
#include "controls/soil/CMeasurementResultsDlg.h"
#include "controls/soil/tests/BrevikTestSupport.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/ui/ComboBox.h"

namespace {

using brevik_test::BrevikRig;
using brevik_test::SoilSet;
using Dlg = CClosedSystemSetupDlg;
using platform::Dialog;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

const char* const kTimeError = "Time Error\r\nMaximum Time must be between 25 and 300";

// A soil-chamber user whose set records into soil.csc of the scratch folder.
struct SetupRig {
    BrevikRig rig;
    SoilSet soil;
    std::string setPath;

    // The data file path has to be in the set before it is saved, and the set on disk before
    // SetFileInfo names it to the control. Only the path of soil.csc is set; the file does not
    // exist yet, so the first recording asks to create it.
    SetupRig() {
        rig.Activate();
        soil.dataFile = rig.folder.File("soil.csc");
        setPath = rig.SaveSoilSet(soil);
        rig.ctrl->SetFileInfo(setPath, 0, static_cast<int16_t>(rig.setId));
    }
    // Reads the file anew on each call, so the result is what was written to disk and not what the
    // control holds in memory.
    CSetFile ReadSet() {
        CSetFile set(rig.host, rig.clock);
        EXPECT_EQ(set.GetDetails(setPath, 0, rig.setId, 0, 1), 1);
        return set;
    }
    // The script is announced first because RunSetupDialog returns only when the dialog has ended.
    // The result is the button that ended it, or -1 when a setup is already running.
    int Run(const std::function<void(platform::ScriptedHost::DialogScript&)>& script) {
        rig.host.ExpectDialog(Dlg::IDD, script);
        return rig.ctrl->RunSetupDialog();
    }
};

// 24 is one below the lowest time allowed. The answer to the warning decides what follows: OK
// leaves the entry and the focus in the edit, Cancel puts back the 60.
TEST(BrevikSetup, AMaximumTimeOutOfRangeKeepsTheFocusOrIsTakenBack) {
    SetupRig t;
    // OK in the warning: back to the edit, the dialog stays.
    EXPECT_EQ(t.Run([&](auto& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MAX_TIME), "60");
             EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_VOLUME), "1171.0");
             EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_AREA), "78.5");
             EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_VOLUME)->IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_SYSTEM_TYPE)->IsWindowEnabled());
             EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_UNITS_GRAMS), 1);
         })
            .Type(Dlg::IDC_MAX_TIME, "24")
            .Click(Dlg::IDC_OK)
            .Do([](Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_MAX_TIME)->HasFocus());
            })
            // Leaving the edit for another: Cancel in the warning takes it back.
            .Key(platform::VK_TAB)
            .Do([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MAX_TIME), "60"); })
            .Click(Dlg::IDC_CANCEL);
        // The answers stand in the order the warnings come up: the first for the OK button, the
        // second for the Tab.
        t.rig.host.ExpectMessageBox(kTimeError, platform::IDOK);
        t.rig.host.ExpectMessageBox(kTimeError, platform::IDCANCEL);
    }),
              platform::IDCANCEL);
    t.rig.host.Verify();

    // Tabbing from a bad entry onto Cancel does not warn.
    EXPECT_EQ(t.Run([](auto& s) {
        s.Type(Dlg::IDC_MAX_TIME, "24").Focus(Dlg::IDC_CANCEL).Click(Dlg::IDC_CANCEL);
    }),
              platform::IDCANCEL);
    t.rig.host.Verify();
    // Neither of the two cancelled dialogs may have passed its 24 on to the control.
    EXPECT_EQ(t.rig.ctrl->GetMaxTime(), 60.0f);
}

// Each criterion typed and confirmed with OK, or left for another field
// with Tab: an empty field is refused with its range message as a wrong
// number is (never taken as 0), so is a value out of range; a value in range
// is kept and saved. Refused, OK in the warning keeps the edit for
// correcting, Cancel shows the value held; the control keeps its value.
TEST(BrevikSetup, EachCriterionIsRefusedEmptyOrOutOfRangeAndKeptInRange) {
    const char* const kCO2Error =
        "Change in CO2 Error\r\nChange in CO2 must be between -500 and 500";
    const char* const kTemperatureError =
        "System Temperature Error\r\nTemperature must be between 0 and 60";
    // Member pointers let one loop serve all three criteria: control reads the value the control
    // holds, set the same value in the settings record, and held is its text in the edit when the
    // dialog opens.
    struct Field {
        uint32_t id;
        const char* warning;
        const char* held;
        float (CBrevikCtrl::*control)() const;
        float SetRecord::*set;
    };
    const Field co2{Dlg::IDC_CO2_CHANGE, kCO2Error, "60", &CBrevikCtrl::GetCO2Change,
                    &SetRecord::SoilDeltaCO2};
    const Field time{Dlg::IDC_MAX_TIME, kTimeError, "60", &CBrevikCtrl::GetMaxTime,
                     &SetRecord::SoilMaxTime};
    const Field temperature{Dlg::IDC_TEMPERATURE, kTemperatureError, "25",
                            &CBrevikCtrl::GetSystemTemperature, &SetRecord::SoilTemperature};
    struct Case {
        const Field& field;
        const char* text;
        bool kept;
        bool tab;  // left with Tab, else OK
    };
    // Apart from the time of 0, the refused numbers lie one step outside their range, such as -501
    // and 501. CO2 change and temperature accept "0", so their empty cases are the ones that show
    // an empty field is not read as 0; for the time, 0 is itself out of range.
    const Case cases[] = {
        {co2, "", false, false},          {co2, "", false, true},
        {co2, "0", true, false},          {co2, "-501", false, false},
        {co2, "501", false, true},        {co2, "30", true, false},
        {time, "", false, false},         {time, "0", false, false},
        {time, "24", false, true},        {time, "301", false, false},
        {time, "120", true, false},       {temperature, "", false, false},
        {temperature, "", false, true},   {temperature, "0", true, false},
        {temperature, "-1", false, true}, {temperature, "61", false, false},
        {temperature, "30", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.warning) + " \"" + c.text + "\"" +
                     (c.tab ? " Tab" : " OK"));
        // A fresh rig for each case, so that a value saved by one cannot become the starting value
        // of the next.
        SetupRig t;
        const float before = (t.rig.ctrl.get()->*c.field.control)();
        const int result = t.Run([&](auto& s) {
            s.Type(c.field.id, c.text);
            if (c.tab) {
                s.Key(platform::VK_TAB);
            } else {
                s.Click(Dlg::IDC_OK);
            }
            if (c.kept) {
                // Tab only leaves the field; the dialog is still open and needs OK to pass the
                // value on.
                if (c.tab) {
                    s.Click(Dlg::IDC_OK);
                }
                t.rig.host.ExpectMessageBox("Save Changes to Recording Options", platform::IDYES);
                return;
            }
            // Leaving with Tab is paired with Cancel and the OK button with OK, so the refused
            // cases cover both answers to the warning.
            t.rig.host.ExpectMessageBox(c.field.warning,
                                        c.tab ? platform::IDCANCEL : platform::IDOK);
            s.Do([&](Dialog& d) {
                 EXPECT_FALSE(d.HasEnded());
                 if (c.tab) {
                     EXPECT_EQ(d.GetDlgItemText(c.field.id), c.field.held) << "taken back";
                 } else {
                     // The refused text stays as typed, empty or wrong, and the Cancel that
                     // follows closes the dialog without another warning.
                     EXPECT_TRUE(d.GetDlgItem(c.field.id)->HasFocus()) << "kept for correcting";
                     EXPECT_EQ(d.GetDlgItemText(c.field.id), c.text);
                 }
             }).Click(Dlg::IDC_CANCEL);
        });
        EXPECT_EQ(result, c.kept ? platform::IDOK : platform::IDCANCEL);
        t.rig.host.Verify();
        const float now = (t.rig.ctrl.get()->*c.field.control)();
        const float saved = t.ReadSet().m_Set.*c.field.set;
        if (c.kept) {
            // Comparing exactly works because the kept texts are whole numbers, which a float
            // holds without rounding.
            EXPECT_EQ(now, std::stof(c.text));
            EXPECT_EQ(saved, std::stof(c.text));
        } else {
            // The control and the set start from the same value, so one starting value serves both
            // checks.
            EXPECT_EQ(now, before);
            EXPECT_EQ(saved, before);
        }
    }
}

TEST(BrevikSetup, TheFileAndTreatmentTexts) {
    struct Case {
        const char* name;
        std::string dataFile;
        int fileMode;
        int useTreatments;
        std::string trtFile;
        const char* fileText;
        const char* trtText;
    };
    // The first case has a path, yet prompt mode shows the create text in its place. In the last
    // case neither file exists, but only the treatment text says so; the data file is still shown
    // by its bare name.
    const Case cases[] = {
        {"prompt mode", "/data/a.csc", 1, 0, "", "[Create New File]", "[Not Using Treatments]"},
        {"no file", "", 0, 1, "", "File not set", "File Not set"},
        {"missing files", "/data/gone.csc", 2, 1, "/data/gone.trt", "gone.csc", "File Not Found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrevikRig rig;
        rig.Activate();
        SoilSet soil;
        soil.dataFile = c.dataFile;
        soil.fileMode = c.fileMode;
        soil.useTreatments = c.useTreatments;
        soil.treatment.Path = c.trtFile;
        rig.UseSoilSet(soil);
        rig.host.ExpectDialog(Dlg::IDD, [&](auto& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_FILE_NAME), c.fileText);
                 EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TRT_NAME), c.trtText);
                 auto* modes = d.GetDlgItemAs<platform::ComboBox>(Dlg::IDC_FILE_MODE);
                 // A failing ASSERT leaves only this step of the script, not the whole test, and
                 // so keeps the lookups below from reaching into a shorter list.
                 ASSERT_EQ(modes->GetCount(), 3);
                 EXPECT_EQ(modes->GetLBText(2), "Always prompt for new  Data File");
                 // The mode is stored as the item's data and need not equal its position in the
                 // list, so it is read through the selected item.
                 EXPECT_EQ(modes->GetItemData(modes->GetCurSel()), c.fileMode);
                 EXPECT_EQ(d.GetDlgItem(Dlg::IDC_TREATMENT)->IsWindowEnabled(),
                           c.useTreatments != 0);
                 // This rig has recorded nothing, so there is no file session that a new
                 // measurement could end.
                 EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NEW_MEASUREMENT)->IsWindowEnabled());
             }).Click(Dlg::IDC_CANCEL);
        });
        EXPECT_EQ(rig.ctrl->RunSetupDialog(), platform::IDCANCEL);
        rig.host.Verify();
    }
}

TEST(BrevikSetup, SavedChangesReachTheControlAndTheSet) {
    SetupRig t;
    t.rig.ctrl->SetSzAppPath("/opt/orvane");
    // The copy must be taken before the dialog saves: it is the untouched starting point for the
    // byte comparison below.
    const std::string copy = t.rig.folder.File("copy.set");
    WriteBytes(copy, ReadBytes(t.setPath));
    EXPECT_EQ(t.Run([&](auto& s) {
        s.Do([&](Dialog&) {
             // A second Setup while this one runs is refused.
             EXPECT_EQ(t.rig.ctrl->RunSetupDialog(), -1);
             EXPECT_EQ(t.rig.ctrl->GkqRecordOptionsForSet(t.setPath, 0, 1), 0);
         })
            .Type(Dlg::IDC_CO2_CHANGE, "30")
            .Select(Dlg::IDC_FILE_MODE, 1)
            .Do([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_FILE_NAME), "soil.csc"); })
            .Click(Dlg::IDC_UNITS_MOLES)
            .Click(Dlg::IDC_OK);
        t.rig.host.ExpectMessageBox("Save Changes to Recording Options", platform::IDYES);
    }),
              platform::IDOK);
    t.rig.host.Verify();
    EXPECT_EQ(t.rig.ctrl->GetCO2Change(), 30.0f);
    EXPECT_EQ(t.rig.ctrl->GetResultsUnits(), 1);
    // The script selected position 1 and mode 2 arrives, so positions in the list and mode numbers
    // must not be mixed up.
    EXPECT_EQ(t.rig.ctrl->GetFileMode(), 2);

    // The saved set is the one read with the changes: the same bytes as its
    // copy read and saved with them.
    CSetFile expected(t.rig.host, t.rig.clock);
    ASSERT_EQ(expected.GetDetails(copy, 0, t.rig.setId, 0, 1), 1);
    expected.m_Set.SoilDeltaCO2 = 30;
    expected.m_Set.SoilResultsUnits = 1;
    expected.m_Set.SoilDataFileMode = 2;
    expected.DoSave();
    // Comparing whole files also shows that the save left alone the fields that the dialog did not
    // change.
    EXPECT_EQ(ReadBytes(t.setPath), ReadBytes(copy));
    EXPECT_EQ(t.ReadSet().m_Set.SoilDeltaCO2, 30.0f);

    // No: the control keeps the changes, the set file is untouched.
    const std::string saved = ReadBytes(t.setPath);
    // The dialog returns IDOK even though saving is declined: the question decides about the file,
    // not about whether the changes apply.
    EXPECT_EQ(t.Run([&](auto& s) {
        s.Type(Dlg::IDC_TEMPERATURE, "30").Click(Dlg::IDC_OK);
        t.rig.host.ExpectMessageBox("Save Changes to Recording Options", platform::IDNO);
    }),
              platform::IDOK);
    EXPECT_EQ(t.rig.ctrl->GetSystemTemperature(), 30.0f);
    EXPECT_EQ(ReadBytes(t.setPath), saved);
}

TEST(BrevikSetup, ASetThatCannotBeReadIsNotSavedAndThePersonIsTold) {
    SetupRig t;
    const std::string garbage = "not a settings file";
    // Overwritten only after the control was given the set, so the dialog still opens and the
    // unreadable file comes up when OK is clicked.
    WriteBytes(t.setPath, garbage);
    EXPECT_EQ(t.Run([&](auto& s) {
        s.Type(Dlg::IDC_CO2_CHANGE, "30").Click(Dlg::IDC_OK);
        // This message takes the place of the question about saving, since there is no readable
        // set to put the changes into.
        t.rig.host.ExpectMessageBox("The settings set '" + t.setPath +
                                        "' could not be read.\r\nThe changes apply until the "
                                        "program ends but are not saved.",
                                    platform::IDOK);
    }),
              platform::IDOK);
    t.rig.host.Verify();
    EXPECT_EQ(t.rig.ctrl->GetCO2Change(), 30.0f);
    // The unreadable file is left byte for byte as it was, not replaced by a new set.
    EXPECT_EQ(ReadBytes(t.setPath), garbage);
}

TEST(BrevikSetup, NewMeasurementStartsANewFileSessionWithFreshCounts) {
    SetupRig t;
    t.rig.RunWorkedExample();
    // The results dialog opens only while the loop runs, so the dialog and the question that
    // follows it are announced between RunWorkedExample and RunUntilIdle.
    t.rig.host.ExpectDialog(CMeasurementResultsDlg::IDD,
                            [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_RECORD); });
    t.rig.host.ExpectMessageBox("Create\r\n\"" + t.soil.dataFile + "\" ?", platform::IDYES);
    t.rig.loop.RunUntilIdle();
    t.rig.host.Verify();
    ASSERT_TRUE(t.rig.ctrl->IsFileReady());
    EXPECT_EQ(t.rig.ctrl->GetTreatments()[0].recordsTaken, 1);

    EXPECT_EQ(t.Run([&](auto& s) {
        s.Do([](Dialog& d) {
             // While a data file is open, the choices of file, file mode and treatments are
             // locked. New Measurement frees them, as the next step checks on the data file
             // button.
             for (uint32_t id : {Dlg::IDC_TREATMENT, Dlg::IDC_DATA_FILE, Dlg::IDC_USE_TREATMENTS,
                                 Dlg::IDC_FILE_MODE}) {
                 EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
             }
             EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_NEW_MEASUREMENT)->IsWindowEnabled());
         })
            .Click(Dlg::IDC_NEW_MEASUREMENT)
            .Do([](Dialog& d) {
                EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_DATA_FILE)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NEW_MEASUREMENT)->IsWindowEnabled());
            })
            .Click(Dlg::IDC_OK);
        // The first question ends the recording, the second concerns the settings. Answering No to
        // the second does not undo the first: the file is closed and the count is back at 0
        // afterwards.
        t.rig.host.ExpectMessageBox("Stop current recording", platform::IDYES);
        t.rig.host.ExpectMessageBox("Save Changes to Recording Options", platform::IDNO);
    }),
              platform::IDOK);
    t.rig.host.Verify();
    EXPECT_FALSE(t.rig.ctrl->IsFileReady());
    EXPECT_EQ(t.rig.ctrl->GetTreatments()[0].recordsTaken, 0);

    // The next record appends a new session with its header to the file.
    t.rig.RunWorkedExample();
    t.rig.host.ExpectDialog(CMeasurementResultsDlg::IDD,
                            [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_RECORD); });
    // The file exists since the first record, so the question is now about appending instead of
    // creating.
    t.rig.host.ExpectMessageBox("Append Data to\r\n\"" + t.soil.dataFile + "\" ?", platform::IDYES);
    t.rig.loop.RunUntilIdle();
    t.rig.host.Verify();
    const std::string bytes = ReadBytes(t.soil.dataFile);
    EXPECT_NE(bytes.find(";[NEWSESSION]="), std::string::npos);
    // Both searches run from the end of the file, so equal positions tie these values to the last
    // treatment line and not to an earlier one.
    EXPECT_EQ(bytes.rfind(";Treatment=0\t1\t0"), bytes.rfind(";Treatment="));
    // The first and the last position differ only when the header stands in the file more than
    // once, here once for each session.
    EXPECT_NE(bytes.find(";[HEADER]"), bytes.rfind(";[HEADER]"));
}

TEST(BrevikSetup, TreatmentsAtOk) {
    BrevikRig rig;
    rig.Activate();
    CTreatmentFile trt(rig.host, rig.clock);
    const std::string trtPath = rig.folder.File("plots.trt");
    trt.path = trtPath;
    ASSERT_EQ(trt.DoSave(1), 1);
    SoilSet soil;
    soil.useTreatments = 1;
    // A group index that the file does not hold.
    soil.treatment = SetFileLink{5, trt.current.Id, trtPath};
    rig.UseSoilSet(soil);
    // Empties the list of earlier events, so the check in the script sees only what the first OK
    // causes.
    rig.events.Take();
    // Only a path: no such file is written, which makes it the missing file that the second OK
    // warns about.
    const std::string other = rig.folder.File("other.trt");
    rig.host.ExpectDialog(Dlg::IDD, [&](auto& s) {
        // OK is clicked three times. The first finds the file but not group 5 and asks for the
        // editor, the second finds no file and warns, and the third has a valid link and closes
        // the dialog.
        s.Click(Dlg::IDC_OK)
            .Do([&](Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(rig.events.Take(),
                          (std::vector<std::string>{"RequestTreatmentEditor(" + trtPath + ",5," +
                                                    std::to_string(trt.current.Id) + ")"}));
                // The editor's answer reaches the open dialog.
                rig.ctrl->NewTrtInfo(trtPath, 0, static_cast<int16_t>(trt.current.Id));
                EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TRT_NAME), "plots.trt");
                rig.ctrl->NewTrtInfo(other, 0, 1);
                EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TRT_NAME), "File Not Found!");
            })
            .Click(Dlg::IDC_OK)
            .Do([&](Dialog&) {
                // Puts the valid link back; with the missing file still named, the next OK could
                // not close the dialog.
                rig.ctrl->NewTrtInfo(trtPath, 0, static_cast<int16_t>(trt.current.Id));
            })
            .Click(Dlg::IDC_OK);
        rig.host.ExpectMessageBox("Treatment file not found", platform::IDOK);
        rig.host.ExpectMessageBox("Save Changes to Recording Options", platform::IDNO);
    });
    EXPECT_EQ(rig.ctrl->RunSetupDialog(), platform::IDOK);
    rig.host.Verify();
    // The index is the 0 from the editor's last answer, no longer the 5 that came with the set.
    EXPECT_EQ(rig.ctrl->GetTreatmentIndex(), 0);
    EXPECT_EQ(rig.ctrl->GetTreatments()[0].name, trt.current.ItemName[0].Get());
}

TEST(BrevikSetup, RecordOptionsForASetSaveIntoThatSetAtOnce) {
    SetupRig t;
    BrevikRig& rig = t.rig;
    const std::string& otherPath = t.setPath;
    // No dialog is announced, because a set that does not exist gives 0 without opening one.
    EXPECT_EQ(rig.ctrl->GkqRecordOptionsForSet("/nowhere.set", 0, 1), 0);
    rig.host.Verify();
    // No question about saving is announced either: OK writes straight into the set, unlike in the
    // ordinary setup.
    rig.host.ExpectDialog(Dlg::IDD, [](auto& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MAX_TIME), "60");
             EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_NEW_MEASUREMENT)->IsWindowEnabled());
         })
            .Type(Dlg::IDC_MAX_TIME, "120")
            .Click(Dlg::IDC_OK);
    });
    EXPECT_EQ(rig.ctrl->GkqRecordOptionsForSet(otherPath, 0, static_cast<int16_t>(rig.setId)), 1);
    rig.host.Verify();
    EXPECT_EQ(t.ReadSet().m_Set.SoilMaxTime, 120.0f);
    // The control keeps its 60 although the set changed on disk is the very one it was given.
    EXPECT_EQ(rig.ctrl->GetMaxTime(), 60.0f);

    // An emptied field is refused here too: the set keeps its value.
    const std::string before = ReadBytes(otherPath);
    rig.host.ExpectDialog(Dlg::IDD, [&](auto& s) {
        // The first click is refused and the warning answered with OK, so the dialog is still open
        // and needs Cancel to end it.
        s.Type(Dlg::IDC_TEMPERATURE, "").Click(Dlg::IDC_OK).Click(Dlg::IDC_CANCEL);
        rig.host.ExpectMessageBox(
            "System Temperature Error\r\nTemperature must be between 0 and 60", platform::IDOK);
    });
    EXPECT_EQ(rig.ctrl->GkqRecordOptionsForSet(otherPath, 0, static_cast<int16_t>(rig.setId)), 0);
    rig.host.Verify();
    // Compared as a bool so that a failure prints the short text instead of the contents of both
    // files.
    EXPECT_TRUE(ReadBytes(otherPath) == before) << "the set as it was";

    // A parameters file that cannot be read: the library says so, no dialog.
    WriteBytes(rig.folder.File("soil.prm"), "garbage");
    rig.host.ExpectMessageBox(
        "Error reading Header information from file '" + rig.folder.File("soil.prm") + "'",
        platform::IDOK);
    EXPECT_EQ(rig.ctrl->GkqRecordOptionsForSet(otherPath, 0, static_cast<int16_t>(rig.setId)), 0);
    rig.host.Verify();
}

}  // namespace
