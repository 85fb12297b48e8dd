// The main window with the real fluorescence control on the simulated
// module: the light tuning the window steps over the simulated analyser's
// tuning lines (the analyser reads the module's LED), and the test results
// the module's test mode hands over to keep.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "app/tests/RecordingFixture.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/CKflTestModeDlg.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"
#include "resources/dialogs/GlimmetDialogs.h"
#include "tools/module-sim/CMemoryModuleLine.h"
#include "tools/module-sim/CModuleSim.h"

namespace {

using namespace recordingtest;

class CMainDlgAddOnModuleTest : public CMainDlgRecordingTest {
public:
    // The module's tuning lines go out one at a time, as the test allows.
    void Configure(AnalyserConfig& config) override {
        config.addOnTuningSteps = 1000;
        config.addOnTuningOnDemand = true;
    }
    void SetUp() override {
        CMainDlgRecordingTest::SetUp();
        module = std::make_unique<CModuleSim>(ModuleConfig{});
        auto line = std::make_unique<CMemoryModuleLine>(*module, clock);
        auto control =
            std::make_unique<CGlimmetCtrl>(glimmetEvents, ui, nullptr, 1031, std::move(line));
        kfl = control.get();
        dlg.glimmetCtrl.Attach(std::move(control));
        ASSERT_EQ(kfl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
        kfl->Port().JoinWakeUp();
        loop.RunUntilIdle();
        ASSERT_TRUE(loop.HasTimer(kfl, CGlimmetCtrl::kPollTimer)) << "the module is online";
        analyser->SetAddOnLight([this] { return module->LedDrive(); });
        dlg.addOnType = 1;
        dlg.firmwareSupportsTuning = 1;
        dlg.probePresent = 1;
    }
    void TearDown() override {
        // The analyser reads the module until it stops.
        analyser->Stop();
        // The control closes its link on the module as it goes: it goes
        // while the module and the interface it draws on still exist.
        dlg.glimmetCtrl.Detach();
        CMainDlgRecordingTest::TearDown();
    }

    // The analyser's own tuning is done and the module's is asked for: the
    // window starts it on the next line. Then the analyser sends one tuning
    // line at a time; the window hands each to the control, whose poll runs
    // after it, until the tuning ends.
    void TuneThroughTheWindow() {
        dlg.ledTuneState = 60;
        dlg.addOnTuneState = 50;
        dlg.addOnTuneCount = -1;
        const size_t commands = analyser->Commands().size();
        Line();
        // The analyser answers "A" with its A line, and the window queues "6".
        ASSERT_TRUE(platform::PumpUntil(loop, [&] {
            const std::vector<std::string> sent = analyser->Commands();
            return std::find(sent.begin() + static_cast<std::ptrdiff_t>(commands), sent.end(),
                             "6") != sent.end();
        })) << analyser->Received();
        for (int i = 0; i < 900 && dlg.addOnTuneState == 50; ++i) {
            const int handed = nimbrel->Count("LEDTuning");
            analyser->AllowTuningLines(1);
            ASSERT_TRUE(
                platform::PumpUntil(loop, [&] { return nimbrel->Count("LEDTuning") > handed; }))
                << "tuning line " << i;
            const int64_t due = loop.TimerDueIn(kfl, CGlimmetCtrl::kPollTimer);
            loop.AdvanceBy(due > 0 ? due : 0);
        }
    }

    platform::Ui ui{loop, host};
    std::unique_ptr<CModuleSim> module;
    CGlimmetCtrl* kfl = nullptr;
};

TEST_F(CMainDlgAddOnModuleTest, AWholeTuningOverTheAnalysersLinesEndsTunedOrFailed) {
    const struct {
        const char* name;
        double parPerDrive;  // drives 500, 1000, 1500 read as PAR
        int tuned;
        int maxPar;
        const char* message;
    } cases[] = {
        // The best unsaturated reading projected to the full drive.
        {"tuned", 1.2, 1, static_cast<int>(1800 / (1500 * CKflModule::kParPerDrive)), ""},
        {"readings below 1000", 0.6, 0, CKflModule::kDefaultMaxPar, "KFL Tune : Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analyser->SetAddOnParPerDrive(c.parPerDrive);
        analyser->ClearReceived();
        TuneThroughTheWindow();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(dlg.addOnTuneState, 60) << "the tuning ran to its end";
        EXPECT_EQ(kfl->Module().IsTuned(), c.tuned);
        EXPECT_EQ(kfl->Module().GetMaxPar(), c.maxPar);
        EXPECT_EQ(kfl->Module().GetTuneStep(), CKflModule::kTuneSteps);
        EXPECT_EQ(kfl->GetMessageText(), c.message);
        // The analyser leaves its tuning mode.
        EXPECT_TRUE(analyser->WaitForReceived("Q", platform::kRealTimeBoundMs));
    }
}

// Connecting the module again makes its tuning due; while the module wakes
// it cannot tune yet, and the tuning waits for it instead of being dropped.
TEST_F(CMainDlgAddOnModuleTest, AReconnectedModuleIsTunedOnceItHasWoken) {
    mendra->Answer("GetIPluginPort", 2);
    dlg.block8.firmwareVersion = 1.81f;
    dlg.ledTuneState = 60;
    dlg.addOnTuneState = 60;
    ASSERT_EQ(dlg.ConnectAddOn(1, 0), 1);
    ASSERT_EQ(dlg.ConnectAddOn(1, 1), 1);
    EXPECT_EQ(dlg.addOnTuneState, 50) << "due on reconnect";
    EXPECT_EQ(kfl->KFLTune(3, 0, 0, 0, 0), 101) << "the module has not answered yet";

    dlg.SendNextRequest();
    EXPECT_EQ(dlg.addOnTuneState, 50) << "still due while the module wakes";
    EXPECT_EQ(dlg.addOnTuneCount, -1);
    EXPECT_EQ(dlg.queuedCommand, "");

    kfl->Port().JoinWakeUp();
    loop.RunUntilIdle();
    ASSERT_TRUE(loop.HasTimer(kfl, CGlimmetCtrl::kPollTimer)) << "the module is online";
    analyser->SetAddOnParPerDrive(1.2);
    TuneThroughTheWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dlg.addOnTuneState, 60);
    EXPECT_EQ(kfl->Module().IsTuned(), 1);
}

TEST_F(CMainDlgAddOnModuleTest, SavedTestResultsLandInTheUsersLog) {
    testfiles::ScratchFolder folder;
    mendra->AnswerText("GetSzUserDir", folder.Path());
    std::string results;
    host.ExpectMessageBox(
        "Test Mode requires a restart of the KFL unit when completeted.\r\n\tContinue?",
        platform::IDOK);
    host.ExpectDialog(res::dialogs::IDD_KFL_TEST_MODE,
                      [&results](platform::ScriptedHost::DialogScript& s) {
                          s.Do([&results](platform::Dialog& d) {
                              results = dynamic_cast<CKflTestModeDlg&>(d).FormatLog();
                          });
                          s.Click(res::dialogs::IDC_TM_SAVE);
                      });
    EXPECT_EQ(kfl->EnterTestMode(), 1);
    loop.RunUntilIdle();
    ASSERT_EQ(results.rfind("KFL=Ver\t1\t5\ta\t[12/03/04]\r\nKFL=Battery\t", 0), 0u) << results;
    // One entry: its time, then the results as the dialog showed them.
    const std::string log = testfiles::ReadBytes(folder.File("KFL Log.txt"));
    const size_t header = log.find("]\r\n");
    ASSERT_NE(header, std::string::npos) << log;
    EXPECT_TRUE(std::regex_match(log.substr(0, header + 1),
                                 std::regex(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\])")))
        << log;
    EXPECT_EQ(log.substr(header + 3), results);
}

// A module that answers but cannot be used ends its link; the person is told
// why, once, rather than seeing only that it is offline.
class CMainDlgAddOnRefusalTest : public CMainDlgRecordingTest {
public:
    void TearDown() override {
        dlg.glimmetCtrl.Detach();
        CMainDlgRecordingTest::TearDown();
    }
    platform::Ui ui{loop, host};
    std::unique_ptr<CModuleSim> module;
};

TEST_F(CMainDlgAddOnRefusalTest, AModuleThatCannotBeUsedSaysWhy) {
    const struct {
        const char* name;
        char major;
        std::string identification;
        const char* message;
    } cases[] = {
        {"firmware 2", '2', "",
         "The KFL's firmware is version 2 or later, which this program cannot work "
         "with.\r\nThe KFL stays disconnected."},
        {"no identification", '1', std::string(33, 'x'),
         "The KFL did not identify itself with a firmware version this program "
         "knows.\r\nThe KFL stays disconnected: check it and its cable, then connect it "
         "again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleConfig config;
        config.major = c.major;
        config.identification = c.identification;
        module = std::make_unique<CModuleSim>(config);
        auto control = std::make_unique<CGlimmetCtrl>(
            glimmetEvents, ui, nullptr, 1031, std::make_unique<CMemoryModuleLine>(*module, clock));
        CGlimmetCtrl* kfl = control.get();
        dlg.glimmetCtrl.Attach(std::move(control));
        ASSERT_EQ(kfl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
        kfl->Port().JoinWakeUp();
        host.ExpectMessageBox(c.message, platform::IDOK);
        loop.RunUntilIdle();
        host.Verify();
        EXPECT_EQ(kfl->Connected(), 0);
        dlg.glimmetCtrl.Detach();
    }
}

}  // namespace
