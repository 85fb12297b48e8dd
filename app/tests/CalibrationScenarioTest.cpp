#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "controls/calibration/CZerovaCtrl.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace {

using Script = platform::ScriptedHost::DialogScript;

constexpr const char* kBlock5Line = "5,0,0,2000,75,100,10,1500,20.00\r";

// A calibration from the menu to its end, on the simulated analyser, with
// the real calibration control and the other controls as doubles.
class CalibrationScenarioTest : public MainDlgFixture {
protected:
    CalibrationScenarioTest() {
        RegisterBuiltInControls(builtIns, BuiltInControlOptions{true});
        registry.Register<_DZerova>([this](_DZerovaEvents& sink, const ControlContext& context) {
            std::unique_ptr<_DZerova> control = builtIns.Create<_DZerova>(sink, context);
            calibration = dynamic_cast<CZerovaCtrl*>(control.get());
            return control;
        });
    }

    // The main window online on the analyser, in data mode, blocks 4, 5 and
    // 8 kept; the analyser sends no measurements unless asked.
    void Online(const sim::CalibrationConfig& calibrationConfig = {}, bool measurements = false) {
        dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
        dlg->appFolder = folder.Path() + "/";
        // The login the person declined closed the window; here it stays.
        ASSERT_TRUE(dlg->Create());
        dlg->ShowWindow(platform::SW_SHOW);
        ASSERT_NE(calibration, nullptr);
        AnalyserConfig config;
        config.sendMeasurements = measurements;
        config.lineIntervalMs = 20;
        config.calibration = calibrationConfig;
        OpenPortOnSim(config);
        MarkOnline();
        dlg->block4 = {2.5f, 300, 380, 10, 25, 1500, 1, 0};
        dlg->block5 = {0, 0, 2000, 75, 100, 10, 1500, 20.0f};
        dlg->block8.firmwareVersion = 1.81f;
        vardle->Answer("GetBatteryStatus", 1);
        // Long enough since the last zero for the functions that wait.
        recording->Answer("GetCountSinceZDB", 14);
    }
    ~CalibrationScenarioTest() override {
        if (vardle) {
            vardle->OnEachCall(nullptr);
        }
        if (dlg) {
            dlg->ClosePort();
        }
    }

    // Handles what the port's reader posts until pred holds (bounded).
    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 20);
    }
    bool Received(const std::string& command) {
        const std::vector<std::string> all = sim->Commands();
        return std::find(all.begin(), all.end(), command) != all.end();
    }
    // The CO2 calibration from the menu, until its gases have come and
    // Steady can be pressed.
    void CalibrateUntilSteady() {
        scripted.ExpectDialog(203, [](Script& s) { s.Click(platform::IDOK); });
        dlg->OnCommand(res::menus::ID_CALIBRATION_START);
        ASSERT_EQ(dlg->setupOperation, 11);
        ASSERT_TRUE(PumpUntil([this] {
            const platform::Window* steady = calibration->GetButton(CZerovaCtrl::IDC_STEADY);
            return calibration->GetPelnoMode() == 10 && steady->IsWindowEnabled();
        })) << "the analyser's gases never came";
    }
    // Starts the stored diff bal from the menu with the ranges the dialog
    // offers (no parameters set: the fallback ones, 0 to 2000 ppm and 0 to
    // 25 %); then what the person meets later, as `later` expects it.
    void StartStoredDiffBal(const std::function<void()>& later) {
        scripted.ExpectDialog(201, [](Script& s) { s.Click(platform::IDOK); });
        later();
        dlg->OnCommand(res::menus::ID_STORED_DIFFBAL_START);
    }
    // Presses Steady once each point has been measured, until the analyser
    // stops asking; the number of points pressed.
    int PressSteadyForEachPoint() {
        int pressed = 0;
        for (int n = 1; n <= 6; ++n) {
            // The point's records: its time (day\month) in the status line.
            const std::string measured = "[Diff Bal Set " + std::to_string(n) + " of 6] ";
            const bool ready = PumpUntil([this, &measured] {
                const std::string& status = calibration->GetStatusText();
                return dlg->setupOperation != 51 ||
                       (status.rfind(measured, 0) == 0 && status.find('\\') != std::string::npos &&
                        calibration->GetButton(CZerovaCtrl::IDC_STEADY)->IsWindowEnabled());
            });
            if (!ready || dlg->setupOperation != 51) {
                break;
            }
            PressSteady();
            ++pressed;
        }
        return pressed;
    }
    // The program's line for stored point n (0 to 5) of those ranges.
    static std::string PointLine(int n) {
        return "4,2.50,300.00," + std::to_string(400 * n) + "," + std::to_string(5 * n) +
               ".00,25.00,1500.00,1,0\r";
    }
    // Back in data mode after a function: a few measurement lines.
    void MeasuringAgain() {
        sim->SetSendMeasurements(true);
        ASSERT_TRUE(PumpUntil([this] { return dlg->instrumentMode == 40; }));
        sim->SetSendMeasurements(false);
    }
    void PressSteady() {
        ASSERT_TRUE(platform::UserInput::Click(*calibration->GetButton(CZerovaCtrl::IDC_STEADY)));
    }

    CControlRegistry builtIns;
    CZerovaCtrl* calibration = nullptr;
    testfiles::ScratchFolder folder;
};

std::vector<std::string> Row(platform::Dialog& d, int item) {
    auto* list = d.GetDlgItemAs<platform::ListView>(220);
    std::vector<std::string> row;
    for (int c = 0; c < 5; ++c) {
        row.push_back(list->GetItemText(item, c));
    }
    return row;
}

TEST_F(CalibrationScenarioTest, CO2CalibrationToUseNew) {
    Online();
    CalibrateUntilSteady();
    scripted.ExpectDialog(204, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(217), "CO2 Calibration OK");
            EXPECT_EQ(Row(d, 0), (std::vector<std::string>{"New Values", "1.0336", "1.0238",
                                                           "0.9870", "0.9920"}));
            // The analyser's current and factory factors, as it reported them.
            EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"Current Values", "1.0210", "1.0150",
                                                           "0.9870", "0.9920"}));
            EXPECT_EQ(Row(d, 2), (std::vector<std::string>{"Factory Defaults", "1.0000", "1.0000",
                                                           "1.0000", "1.0000"}));
        });
        s.Click(209);  // "Use &New"
    });
    PressSteady();
    ASSERT_TRUE(PumpUntil([this] { return Received("4"); }));
    const std::vector<std::string> expected = {"S", kBlock5Line, "B", "5", "C", "1", "4"};
    EXPECT_EQ(sim->Commands(), expected);
    EXPECT_EQ(dlg->setupActive, 0);
    EXPECT_EQ(dlg->setupOperation, -1);
    // The analyser reports the factors now in use.
    EXPECT_TRUE(PumpUntil([this] { return dlg->calibrationFactors.values[0] > 1.03f; }));
    scripted.Verify();
}

// After "Use New" or a reset the analyser reports the factors now in use;
// the "?" window and the diagnostics show those, not the ones read at
// connect.
TEST_F(CalibrationScenarioTest, TheFactorsInUseFollowAUseNewOrAReset) {
    const struct {
        const char* name;
        std::vector<std::string> current;  // CO2 ref, CO2 an, H2O ref, H2O an
        const char* diagnostics;           // the last BLine7 there
    } cases[] = {
        {"use new",
         {"Current Values", "1.0336", "1.0238", "0.9870", "0.9920"},
         "BLine7(1.0336,0.987,1.0238,0.992,1,1,1,1)"},
        {"reset",
         {"Current Values", "1.0000", "1.0000", "1.0000", "1.0000"},
         "BLine7(1,1,1,1,1,1,1,1)"},
    };
    Online();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MeasuringAgain());
        sim->ClearReceived();
        diagnostics->ClearCalls();
        if (c.current[1] == "1.0336") {
            CalibrateUntilSteady();
            scripted.ExpectDialog(204, [](Script& s) { s.Click(209); });  // "Use &New"
            PressSteady();
            ASSERT_TRUE(PumpUntil([this] { return Received("4"); }));
        } else {
            scripted.ExpectDialog(207, [](Script& s) { s.Click(platform::IDOK); });
            dlg->OnCommand(res::menus::ID_CALIBRATION_RESET_START);
            ASSERT_EQ(dlg->setupOperation, 12);
            ASSERT_TRUE(PumpUntil([this] {
                return calibration->GetButton(CZerovaCtrl::IDC_STEADY)->IsWindowEnabled();
            }));
            scripted.ExpectMessageBox("Reset PELNO Calibration to Factory Default?",
                                      platform::IDYES);
            PressSteady();
            ASSERT_TRUE(PumpUntil([this] { return Received("0"); }));
        }
        EXPECT_EQ(dlg->setupOperation, -1);
        ASSERT_TRUE(PumpUntil([this, &c] { return diagnostics->Called(c.diagnostics); }))
            << ::testing::PrintToString(diagnostics->Calls());
        // The calibration check that follows: its "?" shows them.
        ASSERT_NO_FATAL_FAILURE(MeasuringAgain());
        scripted.ExpectDialog(206, [](Script& s) { s.Click(platform::IDOK); });
        dlg->OnCommand(res::menus::ID_CALIBRATION_CHECK_START);
        ASSERT_EQ(dlg->setupOperation, 27);
        ASSERT_TRUE(PumpUntil([this] { return calibration->GetPelnoMode() == 27; }));
        scripted.ExpectDialog(204, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(217), "Stored Calibration Factors");
                EXPECT_EQ(Row(d, 0), c.current);
            });
            s.Click(209);  // "&Close"
        });
        ASSERT_TRUE(platform::UserInput::Click(*calibration->GetButton(CZerovaCtrl::IDC_INFO)));
        loop.RunUntilIdle();
        scripted.ExpectMessageBox("Quit Calibration Checking?", platform::IDOK);
        dlg->OnCommand(res::menus::ID_CALIBRATION_CHECK_STOP);
        ASSERT_TRUE(PumpUntil([this] { return Received("Q"); }));
        EXPECT_EQ(dlg->setupOperation, -1);
        scripted.Verify();
    }
}

// When a calibration ends (Use New, or Quit and OK), the control that had
// the focus on its Steady or Quit is hidden: no key reaches it. Space, Enter,
// Alt+S and Alt+Q then send the analyser nothing (Space on Steady sent "1")
// and ask nothing about a calibration that is not running.
class HiddenCalibrationKeysTest : public CalibrationScenarioTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(HiddenCalibrationKeysTest, NoKeyReachesTheControlAfterTheEnd) {
    const bool useNew = GetParam();
    Online();
    CalibrateUntilSteady();
    if (useNew) {
        scripted.ExpectDialog(204, [](Script& s) { s.Click(209); });
        PressSteady();
        ASSERT_TRUE(PumpUntil([this] { return Received("4"); }));
    } else {
        scripted.ExpectMessageBox("Quit CO2 Calibration?", platform::IDOK);
        ASSERT_TRUE(platform::UserInput::Click(*calibration->GetButton(CZerovaCtrl::IDC_QUIT)));
        ASSERT_TRUE(PumpUntil([this] { return Received("Q"); }));
    }
    ASSERT_EQ(dlg->setupOperation, -1);
    ASSERT_FALSE(calibration->IsWindowVisible());
    platform::Ui& ui = *dlg->GetUi();
    const platform::Window* focus = ui.GetFocus();
    EXPECT_TRUE(focus == nullptr || focus->IsWindowVisible()) << "the focus left the control";
    const std::vector<std::string> before = sim->Commands();
    platform::UserInput::Key(ui, platform::VK_SPACE);
    platform::UserInput::Key(ui, platform::VK_RETURN);
    platform::UserInput::Key(ui, 'S', platform::kModAlt);
    platform::UserInput::Key(ui, 'Q', platform::kModAlt);
    loop.RunUntilIdle();
    EXPECT_EQ(sim->Commands(), before);
    scripted.Verify();
}

INSTANTIATE_TEST_SUITE_P(UseNewOrQuit, HiddenCalibrationKeysTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UseNew" : "QuitAndOk");
                         });

TEST_F(CalibrationScenarioTest, AFailedCalibrationEndsWithQ) {
    sim::CalibrationConfig failing;
    failing.resultStatus = 3;
    Online(failing);
    CalibrateUntilSteady();
    scripted.ExpectDialog(204, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(217), "Calibration Failed");
            EXPECT_EQ(d.GetDlgItemText(209), "&Close");
        });
        s.Click(209);
    });
    PressSteady();
    ASSERT_TRUE(PumpUntil([this] { return Received("Q"); }));
    const std::vector<std::string> expected = {"S", kBlock5Line, "B", "5", "C", "1", "Q"};
    EXPECT_EQ(sim->Commands(), expected);
    EXPECT_EQ(dlg->setupOperation, -1);
    scripted.Verify();
}

// An analyser that has not warmed up refuses with error 77: its message is
// shown and the function ends without a "Q".
TEST_F(CalibrationScenarioTest, ErrorSeventySevenEndsTheFunction) {
    sim::CalibrationConfig cold;
    cold.notWarmedUp = true;
    Online(cold);
    scripted.ExpectDialog(203, [](Script& s) { s.Click(platform::IDOK); });
    dlg->OnCommand(res::menus::ID_CALIBRATION_START);
    ASSERT_TRUE(PumpUntil([this] { return vardle->Called("DoMessageBox(77)"); }));
    loop.RunUntilIdle();
    EXPECT_EQ(dlg->setupOperation, -1);
    EXPECT_EQ(dlg->setupActive, 0);
    EXPECT_FALSE(dlg->zerovaCtrl.IsWindowVisible());
    const std::vector<std::string> expected = {"S", kBlock5Line, "B", "5", "C"};
    EXPECT_EQ(sim->Commands(), expected);
}

// The stored differential balance from the menu: the analyser asks for six
// points, takes each one's block 4 and reports its coefficients, which the
// confirmation shows; its end sends "Q". The analyser's block 4 is its own
// again afterwards.
TEST_F(CalibrationScenarioTest, StoredDiffBalSixPointsToTheConfirmation) {
    Online();
    const std::string block4 = sim->BlockBody(4);
    StartStoredDiffBal([this] {
        scripted.ExpectDialog(202, [](Script& s) {
            s.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Stored Diff Bal Confirmation");
                auto* list = d.GetDlgItemAs<platform::ListView>(202);
                ASSERT_EQ(list->GetItemCount(), 6);
                EXPECT_NEAR(std::atof(list->GetItemText(5, 0).c_str()), 2000, 2);
            });
            s.Click(platform::IDOK);
        });
    });
    EXPECT_EQ(dlg->setupOperation, 51);
    EXPECT_EQ(PressSteadyForEachPoint(), 6);
    ASSERT_TRUE(PumpUntil([this] { return Received("Q"); }));
    std::vector<std::string> expected = {"X"};
    for (int n = 0; n < 6; ++n) {
        expected.insert(expected.end(), {"S", PointLine(n), "0"});
    }
    expected.push_back("Q");
    EXPECT_EQ(sim->Commands(), expected);
    EXPECT_EQ(dlg->setupOperation, -1);
    EXPECT_EQ(dlg->setupActive, 0);
    EXPECT_EQ(sim->BlockBody(4), block4);
    scripted.Verify();
}

// The analyser's errors end the stored diff bal with their message and
// without a "Q" (the analyser has ended it): not warmed up (77), offsets it
// cannot calculate (82), a balance that timed out (88).
class StoredDiffBalErrorTest : public CalibrationScenarioTest {
protected:
    // The stored diff bal on an analyser that fails as configured, after
    // `points` steadies; the message and status line it ends with.
    void EndsWith(const sim::CalibrationConfig& config, int points, const std::string& message,
                  const std::string& status) {
        Online(config);
        StartStoredDiffBal(
            [this, &message] { scripted.ExpectMessageBox(message, platform::IDOK); });
        EXPECT_EQ(PressSteadyForEachPoint(), points);
        ASSERT_TRUE(PumpUntil([this] { return dlg->setupActive == 0; }));
        loop.RunUntilIdle();
        EXPECT_EQ(calibration->GetStatusText(), status);
        EXPECT_EQ(dlg->setupOperation, -1);
        // The point that failed was asked for and set, but not taken.
        std::vector<std::string> expected = {"X"};
        for (int n = 0; n < points; ++n) {
            expected.insert(expected.end(), {"S", PointLine(n), "0"});
        }
        if (points > 0 && points < 6) {
            expected.insert(expected.end(), {"S", PointLine(points)});
        }
        EXPECT_EQ(sim->Commands(), expected);
        scripted.Verify();
    }

    const std::string unable =
        "Unable to Calculate Stored Diff Bal.\r\n\tDid Pelno settle properly between "
        "points?\r\n\tIs CO2 cartrige full?\r\n\tIs a Y-Piece/cuvette connected acrsoss ref and "
        "air supply?\r\n\tAre the chemicals fresh?";
};

TEST_F(StoredDiffBalErrorTest, NotWarmedUp) {
    sim::CalibrationConfig config;
    config.notWarmedUp = true;
    EndsWith(config, 0, "Cannot do a Stored Diff Bal until Pelno has warmed up for 20 minutes.",
             "Cannot enter Stored Diff Bal Mode");
}

TEST_F(StoredDiffBalErrorTest, OffsetsThatCannotBeCalculated) {
    sim::CalibrationConfig config;
    config.sdbUnable = true;
    EndsWith(config, 6, unable, "Unable to Calculate Diff Bal");
}

TEST_F(StoredDiffBalErrorTest, ABalanceThatTimesOut) {
    sim::CalibrationConfig config;
    config.sdbTimeout = true;
    EndsWith(config, 1, unable, "Timeout on Differential Balance.");
}

// The CO2 midpoint from the menu: its own block 5 (the analyser's with 9999
// as the CO2 gas), block 5 read back, "C", Steady's "1" and the choice. A
// failed midpoint only closes, with "Q". The analyser's block 5 stays.
class MidpointScenarioTest : public CalibrationScenarioTest {
protected:
    void RunsTo(int status, const std::string& verdict, const std::string& last) {
        sim::CalibrationConfig config;
        config.midpointStatus = status;
        Online(config);
        scripted.ExpectDialog(209, [](Script& s) { s.Click(platform::IDOK); });
        dlg->OnCommand(res::menus::ID_MIDPOINT_START);
        ASSERT_EQ(dlg->setupOperation, 13);
        ASSERT_TRUE(PumpUntil([this] {
            return calibration->GetPelnoMode() == 10 &&
                   calibration->GetButton(CZerovaCtrl::IDC_STEADY)->IsWindowEnabled();
        }));
        EXPECT_EQ(calibration->GetStatusText(), "CO2 Midpoint");
        scripted.ExpectDialog(210, [&verdict](Script& s) {
            s.Do([&verdict](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(227),
                          "CO2 Midpoint Values\r\nNew\t= 1500\r\nOld\t= 1480\r\nDefault\t= "
                          "1500\r\n" +
                              verdict);
            });
            s.Click(229);  // "Use &New", or "&Close"
        });
        PressSteady();
        ASSERT_TRUE(PumpUntil([this, &last] { return Received(last); }));
        const std::vector<std::string> expected = {
            "S", "5,0,0,2000,75,100,10,9999,0\r", "B", "5", "C", "1", last};
        EXPECT_EQ(sim->Commands(), expected);
        EXPECT_EQ(dlg->setupOperation, -1);
        EXPECT_EQ(sim->BlockBody(5), "5,0,0,2000,75,100,10,1500,20.00");
        EXPECT_EQ(dlg->block5.calibrationCo2, 1500);
        scripted.Verify();
    }
};

TEST_F(MidpointScenarioTest, UseNew) {
    RunsTo(0, "CO2 Midpoint OK.", "4");
}

TEST_F(MidpointScenarioTest, AFailedMidpointOnlyCloses) {
    RunsTo(3, "CO2 Midpoint Failed.", "Q");
}

// The MaxC determination from the menu: "@" starts it, its debug lines feed
// the display; the valves are switched ("@") and a zero forced ("3"), after
// which the debug lines go on; Stop ends it with "Q", and the setup operation
// stays "ending" until the next measurement line.
TEST_F(CalibrationScenarioTest, MaxCToItsEnd) {
    Online();
    scripted.ExpectDialog(209, [](Script& s) { s.Click(platform::IDOK); });
    dlg->OnCommand(res::menus::ID_MAXC_START);
    ASSERT_EQ(dlg->setupOperation, 105);
    ASSERT_TRUE(PumpUntil([this] {
        return calibration->GetPelnoMode() == 105 &&
               calibration->GetButton(CZerovaCtrl::IDC_STEADY)->IsWindowEnabled();
    }));
    EXPECT_EQ(dlg->instrumentMode, 105);
    scripted.ExpectDialog(215, [](Script& s) { s.Click(240); });
    PressSteady();
    EXPECT_EQ(calibration->GetValveState(), CZerovaCtrl::kValvesHalf);
    // The zero shows in the display only until the debug lines return, and
    // lines that came while the loop was busy are handled in one go: the
    // display's mode is taken as each count comes (the status strip hears of
    // it last), and the test waits for what lasts.
    const auto modesAtZero = std::make_shared<std::vector<int>>();
    vardle->OnEachCall([this, modesAtZero](const std::string& call) {
        if (call == "Mode(5)") {
            modesAtZero->push_back(calibration->GetPelnoMode());
        }
    });
    scripted.ExpectDialog(215, [](Script& s) { s.Click(237); });
    PressSteady();
    ASSERT_TRUE(PumpUntil([this] { return vardle->Called("ZeroDiffBal(5,2)"); }))
        << "the forced zero's counts";
    ASSERT_TRUE(PumpUntil([this] {
        return calibration->GetPelnoMode() == 105 &&
               calibration->GetButton(CZerovaCtrl::IDC_STEADY)->IsWindowEnabled();
    })) << "the debug lines after the zero";
    vardle->OnEachCall(nullptr);
    EXPECT_EQ(*modesAtZero, (std::vector<int>{5, 5}));
    scripted.ExpectMessageBox("Quit MaxC determination?", platform::IDOK);
    dlg->OnCommand(res::menus::ID_MAXC_STOP);
    EXPECT_EQ(dlg->setupOperation, 106);
    EXPECT_EQ(dlg->setupActive, 0);
    ASSERT_TRUE(PumpUntil([this] { return Received("Q"); }));
    const std::vector<std::string> expected = {"@", "@", "3", "Q"};
    EXPECT_EQ(sim->Commands(), expected);
    sim->SetSendMeasurements(true);
    ASSERT_TRUE(PumpUntil([this] { return dlg->instrumentMode == 40; }));
    EXPECT_EQ(dlg->setupOperation, -1);
    scripted.Verify();
}

}  // namespace
