// The light unit: its settings dialog and the "KFL" button, the tuning the
// host steps through KFLTune, and the module's test mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fluorescence/CKflTestModeDlg.h"
#include "controls/fluorescence/CLightUnitDlg.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/GlimmetDialogs.h"

namespace glimmettest {
namespace {

using namespace res::dialogs;
using Script = platform::ScriptedHost::DialogScript;

constexpr const char* kGainWarning = "LED Gain must be between 0 and 99";

struct LightUnitTest : GlimmetFixture {
    // Clicks the button as a user would. The dialog and its boxes come up within this call, so the
    // tests queue their expectations first.
    void ClickKfl() {
        // The analyser is free for the module.
        ctrl->EnableStatus(CGlimmetCtrl::kEnableReady, 0);
        platform::UserInput::Click(*ctrl->GetButton(CGlimmetCtrl::IDC_KFL));
        loop.RunUntilIdle();
    }
    // The module's last tuning measurement ends: the drive levels it was
    // started with, one per step.
    std::vector<std::string> TuneStarts() {
        std::vector<std::string> starts;
        for (const std::string& c : TakeCommands()) {
            if (c.rfind("j ", 0) == 0) {
                starts.push_back(c);
            }
        }
        return starts;
    }
};

// Gives -1 when no window has the focus, so a lost focus fails the comparison with a control id
// and is not read through a null pointer.
int Focus(platform::Dialog& d) {
    platform::Window* f = d.GetFocus();
    return f ? static_cast<int>(f->GetDlgCtrlID()) : -1;
}

TEST_F(LightUnitTest, AGainOutOfRangeOrLeftEmptyWarnsAndKeepsOrRestoresTheText) {
    // OK in the warning keeps the text and the focus in the edit; Cancel in
    // it restores the gain shown before. An empty gain is no gain: the same
    // warning, never an OK that does nothing without a word.
    CLightUnitDlg dlg(ctrl.get());
    // This is the gain the Cancel answer has to bring back after each of the three bad entries.
    dlg.m_iGain = 10;
    host.ExpectDialog(IDD_LIGHT_UNIT, [&](Script& s) {
        for (const char* typed : {"120", "", "abc"}) {
            // Both boxes are queued for the two OK clicks that follow: the first is answered with
            // OK, the second with Cancel. The typed text is captured by value, so the step does
            // not depend on the loop variable.
            s.Do([&, typed](platform::Dialog&) {
                SCOPED_TRACE(std::string("\"") + typed + "\"");
                host.ExpectMessageBox(kGainWarning, platform::IDOK);
                host.ExpectMessageBox(kGainWarning, platform::IDCANCEL);
            });
            s.Type(IDC_LU_GAIN, typed).Click(IDC_LU_OK).Do([typed](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(IDC_LU_GAIN), typed);
                EXPECT_EQ(Focus(d), static_cast<int>(IDC_LU_GAIN));
            });
            // The text is still the bad one, so a second OK warns again. This time the answer is
            // Cancel and the edit returns to 10.
            s.Click(IDC_LU_OK).Do([](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(IDC_LU_GAIN), "10");
            });
        }
        s.Type(IDC_LU_GAIN, "42").Click(IDC_LU_OK);
    });
    EXPECT_EQ(dlg.Run("/help", 1), platform::IDOK);
    // Only the last entry reaches the member; the refused ones leave no trace in the result.
    EXPECT_EQ(dlg.m_iGain, 42);
    EXPECT_EQ(dlg.m_bChanged, 1);
}

TEST_F(LightUnitTest, ArrowsStopAtTheGainLimits) {
    // Each gain starts one step from its limit, so a single click reaches it: 1 goes down to 0 and
    // 98 goes up to 99.
    const struct {
        int16_t gain;
        uint32_t arrow;
        int16_t after;
    } cases[] = {{1, IDC_LU_DOWN, 0}, {98, IDC_LU_UP, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        CLightUnitDlg dlg(ctrl.get());
        dlg.m_iGain = c.gain;
        host.ExpectDialog(IDD_LIGHT_UNIT, [&c](Script& s) {
            s.Click(c.arrow).Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_LU_GAIN), platform::Format("%d", c.after));
                // The arrow that would leave the range is disabled.
                EXPECT_FALSE(d.GetDlgItem(c.arrow)->IsWindowEnabled());
            });
            s.Click(IDC_LU_OK);
        });
        EXPECT_EQ(dlg.Run("/help", 1), platform::IDOK);
        EXPECT_EQ(dlg.m_iGain, c.after);
        host.Verify();
    }
}

TEST_F(LightUnitTest, AnUnknownLevelOpensAsFourAndCountsAsChanged) {
    CLightUnitDlg dlg(ctrl.get());
    // A level the dialog has no button for. It falls back to 4, and the flag is set although OK is
    // the only thing clicked, so that a caller can store the corrected level.
    dlg.m_iModulation = 7;
    host.ExpectDialog(IDD_LIGHT_UNIT, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_LU_LEVEL4), 1);
            EXPECT_FALSE(d.GetDlgItem(IDC_LU_TUNE)->IsWindowEnabled());
        });
        s.Click(IDC_LU_OK);
    });
    EXPECT_EQ(dlg.Run("/help", 0), platform::IDOK);
    EXPECT_EQ(dlg.m_iModulation, 4);
    EXPECT_EQ(dlg.m_bChanged, 1);
}

TEST_F(LightUnitTest, KflButtonSendsChangedSettingsAndDisablesTuningWhileRecording) {
    Online();
    // Recording is started before the dialog opens, and this is what has the Tune button disabled
    // in it. The gain and the level can still be edited.
    ctrl->RecordingMode(0);
    // Empties the list of what going online has sent, so that the commands taken at the end belong
    // to the dialog.
    TakeCommands();
    host.ExpectDialog(IDD_LIGHT_UNIT, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_LU_TUNE)->IsWindowEnabled());
        });
        s.Type(IDC_LU_GAIN, "33").Click(IDC_LU_LEVEL2).Click(IDC_LU_OK);
    });
    ClickKfl();
    // The new gain has to arrive in three places: the control's settings, the module's settings
    // and the command sent to the unit.
    EXPECT_EQ(ctrl->GetControlSettings().gain, 33);
    EXPECT_EQ(ctrl->GetControlSettings().modulation, 2);
    EXPECT_EQ(ctrl->Module().GetSettings().gain, 33);
    const std::vector<std::string> sent = TakeCommands();
    // Searched for anywhere in the list, as the changed level may bring commands of its own before
    // or after the gain.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "g 33"), sent.end())
        << ::testing::PrintToString(sent);
}

TEST_F(LightUnitTest, ARefusedTuningShowsTheHostsTextOrItsOwn) {
    // An empty text from the host makes the control show its own message; a text the host does
    // supply is shown as it is.
    const struct {
        const char* hostText;
        const char* box;
    } cases[] = {
        {"", "Unable to perform KFL Tune.\r\nPlease wait unti the PELNO is in Data Mode"},
        {"PELNO Busy", "PELNO Busy"},
    };
    Online();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Cleared in each pass because the calls are compared as a whole list: exactly one request
        // to the host is expected.
        events.Clear();
        // An answer of 0 is the host's refusal to enter the work mode.
        events.enterWorkModeAnswer = 0;
        events.enterWorkModeMessage = c.hostText;
        host.ExpectDialog(IDD_LIGHT_UNIT, [](Script& s) { s.Click(IDC_LU_TUNE); });
        host.ExpectMessageBox(c.box, platform::IDOK);
        ClickKfl();
        host.Verify();
        EXPECT_EQ(events.calls,
                  std::vector<std::string>{"RequestEnterWorkMode 6 1 50 100 (preset 0)"});
        // Nothing is left disabled by the refusal.
        EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_KFL)->IsWindowEnabled());
    }
}

TEST_F(LightUnitTest, KflTuneSteps) {
    // Offline nothing can be tuned.
    EXPECT_EQ(ctrl->KFLTune(3, 0, 0, 0, 0), 101);
    EXPECT_EQ(ctrl->KFLTune(0, 0, 0, 0, 0), 101);
    Online();
    EXPECT_EQ(ctrl->KFLTune(3, 0, 0, 0, 0), 101);
    // An action outside the known ones gives 101 as well and starts nothing.
    EXPECT_EQ(ctrl->KFLTune(9, 0, 0, 0, 0), 101);
    EXPECT_EQ(ctrl->KFLTune(0, 0, 0, 0, 0), 102);
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusTuning);
    // The count starts at zero and the text at one, so a count of 2 reads as step 3 of 4.
    EXPECT_EQ(ctrl->KFLTune(0, 2, 0, 0, 0), 102);
    EXPECT_EQ(ctrl->GetMessageText(), "KFL Tune : Settle 3 of 4");
    events.Clear();
    // A count of 4 is past the last settling step: the text is cleared, a record is requested from
    // the host and the module moves on to its tuning code.
    EXPECT_EQ(ctrl->KFLTune(0, 4, 0, 0, 0), 102);
    EXPECT_EQ(ctrl->GetMessageText(), "");
    EXPECT_EQ(events.calls, std::vector<std::string>{"FluorTakeRecord 50 100"});
    EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeTuning);
    // The measuring command goes out from the message loop and not from the call itself, so the
    // loop has to run before the last command is looked at.
    loop.RunUntilIdle();
    EXPECT_EQ(module->Commands().back().rfind("j ", 0), 0u);
    // An abort while tuning: the box, and the module back to idle.
    EXPECT_EQ(ctrl->KFLTune(2, 0, 0, 0, 0), 102);
    host.ExpectMessageBox("KFL Tuning Failed.", platform::IDOK);
    loop.RunUntilIdle();
    EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone);
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusIdle);
}

TEST_F(LightUnitTest, AWholeTuningEndsTunedOrFailed) {
    // In the tuned case the maximum follows from the highest reading, 1800, with the cast dropping
    // the fraction. In the failed case no reading goes beyond 900 and the default maximum stays.
    const struct {
        const char* name;
        std::vector<float> pars;  // the reading at each drive level
        int tuned;
        int maxPar;
        const char* message;
    } cases[] = {
        // The best unsaturated reading projected to the full drive.
        {"tuned",
         {600, 1200, 1800},
         1,
         static_cast<int>(1800 / (1500 * CKflModule::kParPerDrive)),
         ""},
        {"readings too low", {300, 600, 900}, 0, CKflModule::kDefaultMaxPar, "KFL Tune : Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run for each case so that the tuned state and the maximum of the first do not carry over
        // into the second, which expects the default.
        Make();
        events.Clear();
        Online();
        // All the settling counts from 0 to 4 have to be passed before measuring starts. A wrong
        // answer ends the test, as the readings after it would mean nothing.
        for (int16_t count = 0; count <= 4; ++count) {
            ASSERT_EQ(ctrl->KFLTune(0, count, 0, 0, 0), 102);
        }
        loop.RunUntilIdle();
        TakeCommands();
        int step = 0;
        int16_t result = 102;
        // The limit on the ticks turns a tuning that never ends into a failed check, with the
        // result still 102, and not into a test that hangs.
        for (int tick = 0; tick < 400 && result == 102; ++tick) {
            // Steps count from 1 and the readings from 0: at step 2 the reading is pars[1], 1200
            // in the first case. Before the first step and beyond the last one it is 0.
            const size_t s = static_cast<size_t>(ctrl->Module().GetTuneStep());
            const float par = s >= 1 && s <= c.pars.size() ? c.pars[s - 1] : 0.0f;
            result = ctrl->KFLTune(1, 5, 0, par, 21.5f);
            // Keeps the highest step seen, so the check after the loop does not depend on what the
            // module reports once tuning is over.
            step = std::max(step, ctrl->Module().GetTuneStep());
            Tick();
        }
        // Both cases end with 100, which says only that the tuning is finished. Whether it
        // succeeded is told by IsTuned and by the query with 3 below.
        EXPECT_EQ(result, 100);
        EXPECT_EQ(step, 3);
        EXPECT_EQ(ctrl->Module().IsTuned(), c.tuned);
        EXPECT_EQ(ctrl->Module().GetMaxPar(), c.maxPar);
        EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusIdle);
        EXPECT_EQ(ctrl->GetMessageText(), c.message);
        EXPECT_EQ(ctrl->KFLTune(3, 0, 0, 0, 0), c.tuned ? 100 : 101);
    }
}

struct TestModeTest : LightUnitTest {
    // The test mode up to its dialog, which checks the list and leaves by
    // the button.
    int Run(uint32_t leaveBy, std::function<void(platform::Dialog&)> check,
            const std::string& exitBox = {}) {
        // The boxes and the dialog are queued in the order they appear: the question, the result
        // dialog, then the box about leaving if one is expected.
        host.ExpectMessageBox(
            "Test Mode requires a restart of the KFL unit when completeted.\r\n\tContinue?",
            platform::IDOK);
        host.ExpectDialog(IDD_KFL_TEST_MODE,
                          [check, leaveBy](Script& s) { s.Do(check).Click(leaveBy); });
        // Without a text no box is expected, so an unexpected problem on leaving is not quietly
        // answered.
        if (!exitBox.empty()) {
            host.ExpectMessageBox(exitBox, platform::IDOK);
        }
        return ctrl->EnterTestMode();
    }
    static std::string Cell(platform::Dialog& d, int row, int column) {
        return d.GetDlgItemAs<platform::ListView>(IDC_TM_RESULTS)->GetItemText(row, column);
    }
};

TEST_F(TestModeTest, EveryValueMatching) {
    Online();
    events.Clear();
    const int result = Run(IDC_TM_SAVE, [](platform::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TM_SUMMARY), "Testmode OK");
        EXPECT_EQ(d.GetDlgItemText(IDC_TM_FIRMWARE), "KFL V1.5a [12/03/04]");
        // Fifteen rows, so the last one checked below has index 14.
        EXPECT_EQ(d.GetDlgItemAs<platform::ListView>(IDC_TM_RESULTS)->GetItemCount(), 15);
        EXPECT_EQ(Cell(d, 0, 0), "Battery");
        EXPECT_EQ(Cell(d, 0, 2), "11.60");
        EXPECT_EQ(Cell(d, 14, 0), "Fv'Fm'");
        EXPECT_EQ(Cell(d, 14, 2), "-0.20");
        EXPECT_EQ(Cell(d, 14, 3), "OK");
    });
    // Leaving by the save button gives 1 and one log event to the host. Leaving by the other
    // button gives 0, as the next test shows.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(events.calls, std::vector<std::string>{"FluorLogEvent 0"});
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusIdle);
    EXPECT_FALSE(module->InTestMode());
    // The poll stays stopped: the module must be restarted.
    EXPECT_FALSE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
}

TEST_F(TestModeTest, ASilentReadFailsAndAnUnansweredExitPowersDown) {
    Online();
    // Set after going online, so that the connection itself is made normally and only the later
    // reads go unanswered.
    module->SetFault(ReplyFault::Silent, 'k');
    const int result = Run(
        1,
        [this](platform::Dialog& d) {
            EXPECT_EQ(Cell(d, 0, 3), "OK");
            EXPECT_EQ(Cell(d, 1, 3), "OK");
            EXPECT_EQ(Cell(d, 2, 3), "FAIL");
            // The first two of the fifteen rows are read before the silence begins, which leaves
            // 15 - 2 = 13 errors.
            EXPECT_EQ(d.GetDlgItemText(IDC_TM_SUMMARY), "13 Errors [With Communication Errors]");
            // The module does not answer the exit.
            module->SetFault(ReplyFault::Silent, 't');
        },
        "Unable to exit Test Mode.");
    loop.RunUntilIdle();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ctrl->Connected(), 0);
    // Test mode was not left, so the status stays there even though the connection is gone. After
    // a normal exit it is idle.
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusTestMode);
}

TEST_F(TestModeTest, OfflineOrCancelledDoesNothing) {
    host.ExpectMessageBox("KFL not connected.\r\nPlease connect first.", platform::IDOK);
    EXPECT_EQ(ctrl->EnterTestMode(), 0);
    Online();
    // Emptied so that the check for no commands covers only the cancelled attempt. The poll timer
    // must still be running too, as cancelling changes nothing.
    TakeCommands();
    host.ExpectMessageBox(
        "Test Mode requires a restart of the KFL unit when completeted.\r\n\tContinue?",
        platform::IDCANCEL);
    EXPECT_EQ(ctrl->EnterTestMode(), 0);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
}

TEST_F(TestModeTest, ABatteryOfElevenFiveIsOneError) {
    CKflTestModeDlg dlg(ctrl.get());
    dlg.SetIdentification(1, 5, 'a', "12/03/04");
    // The value expected comes first and the value measured second: 11.5 against 11.6 is marked
    // BAD. The last argument affects the display, with 11.60 for 1 here and 291 without decimals
    // for 0 in the next row.
    dlg.AddRow("Battery", 0, 11.6f, 11.5f, 1);
    dlg.AddRow("Last Fluor", 0, 291, 291, 0);
    dlg.AddRow("Fv/Fm", 0, 0.1f, 0.1f, 1);
    host.ExpectDialog(IDD_KFL_TEST_MODE, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_TM_SUMMARY), "1 Errors");
            EXPECT_EQ(Cell(d, 0, 1), "11.60");
            EXPECT_EQ(Cell(d, 0, 2), "11.50");
            EXPECT_EQ(Cell(d, 0, 3), "BAD");
            EXPECT_EQ(Cell(d, 1, 2), "291");
        });
        s.Click(1);
    });
    dlg.Run("/help");
    EXPECT_EQ(dlg.IsSaved(), 0);
    // The log turns the order round, measured before expected, and writes four decimals for every
    // row. Its last number is 0 even for the BAD battery, so it does not carry the verdict.
    EXPECT_EQ(dlg.FormatLog(),
              "KFL=Ver\t1\t5\ta\t[12/03/04]\r\n"
              "KFL=Battery\t11.5000\t11.6000\t0\r\n"
              "KFL=Last Fluor\t291.0000\t291.0000\t0\r\n"
              "KFL=Fv/Fm\t0.1000\t0.1000\t0\r\n");
    // Sixteen rows at most.
    for (int i = 0; i < 20; ++i) {
        // Three rows are there already, so 13 of these 20 fit and the rest are dropped. The 6 in
        // place of the 0 used above is what makes the dialog report communication errors.
        dlg.AddRow("x", 6, 1, 1, 0);
    }
    EXPECT_EQ(dlg.GetRowCount(), CKflTestModeDlg::kMaxRows);
    EXPECT_EQ(dlg.HasCommunicationErrors(), 1);
}

}  // namespace
}  // namespace glimmettest
