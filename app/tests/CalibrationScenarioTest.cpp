#include <algorithm>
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

    // The main window online on the analyser, in data mode, block 5 kept.
    void Online(const sim::CalibrationConfig& calibrationConfig = {}) {
        dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
        dlg->appFolder = folder.Path() + "/";
        // The login the person declined closed the window; here it stays.
        ASSERT_TRUE(dlg->Create());
        dlg->ShowWindow(platform::SW_SHOW);
        ASSERT_NE(calibration, nullptr);
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.lineIntervalMs = 20;
        config.calibration = calibrationConfig;
        OpenPortOnSim(config);
        MarkOnline();
        dlg->block5 = {0, 0, 2000, 75, 100, 10, 1500, 20.0f};
        vardle->Answer("GetBatteryStatus", 1);
    }
    ~CalibrationScenarioTest() override {
        if (dlg) {
            dlg->ClosePort();
        }
    }

    // Handles what the port's reader posts until pred holds (bounded).
    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, 10000, 20);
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

}  // namespace
