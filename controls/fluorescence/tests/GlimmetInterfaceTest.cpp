// The members the host calls, and the host's answer to a work mode that the
// control asks to enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fluorescence/CGlimmetPropPage.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "platform/ui/Dialog.h"

namespace glimmettest {
namespace {

using GlimmetInterface = GlimmetFixture;

// Picks out the commands that begin with "j ", in the order they were sent. Searching backwards
// from position 0 can match only at the very start, so "j o 20 0 0" is kept and a "j " further
// along in a command is not.
std::vector<std::string> Starts(const std::vector<std::string>& commands) {
    std::vector<std::string> out;
    for (const std::string& c : commands) {
        if (c.rfind("j ", 0) == 0) {
            out.push_back(c);
        }
    }
    return out;
}

TEST_F(GlimmetInterface, GraphingParamsDescribeOnlyTheAverageFluorescence) {
    // Seven different starting values, so that an output written for a refused index, or two
    // outputs swapped, shows up in the comparisons below.
    int16_t max = -1, min = -2, defaultMax = -3, defaultMin = -4;
    std::string shortName = "s", longName = "l", units = "u";
    // 12 and 14 sit on either side of 13, the one index tried here that is answered. The others
    // must return 0 and leave the outputs alone.
    for (int16_t index : {0, 12, 14, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ctrl->GetGraphingParams(index, max, min, defaultMax, defaultMin, shortName,
                                          longName, units),
                  0);
        EXPECT_EQ(std::vector<int>({max, min, defaultMax, defaultMin}),
                  std::vector<int>({-1, -2, -3, -4}));
        EXPECT_EQ(shortName + longName + units, "slu");
    }
    EXPECT_EQ(
        ctrl->GetGraphingParams(13, max, min, defaultMax, defaultMin, shortName, longName, units),
        1);
    EXPECT_EQ(std::vector<int>({max, min, defaultMax, defaultMin}),
              std::vector<int>({4000, 0, 300, 0}));
    EXPECT_EQ(shortName, "Fa");
    EXPECT_EQ(longName, "Fluorescence Ave.");
    EXPECT_EQ(units, "");
}

TEST_F(GlimmetInterface, HelpOpensTheControlsHelpFileWhateverTheContext) {
    ctrl->SetSzAppPath("/opt/orvane");
    EXPECT_EQ(ctrl->GetSzAppPath(), "/opt/orvane");
    for (int16_t context : {0, 7, 40400}) {
        host.ExpectHelp("/opt/orvane/Help/Glimmet.hlp", 40400);
        ctrl->GetHelp(context);
        host.Verify();
    }
}

TEST_F(GlimmetInterface, ConnectedIsOneAsSoonAsThePortIsOpen) {
    ModuleConfig config;
    config.wakeOnAttempt = 0;  // it never answers
    Make(config);
    EXPECT_EQ(ctrl->Connected(), 0);
    ASSERT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
    // Connected follows the port and IsOnline the identification, so with a module that never
    // answers the two disagree until Connect(0, 0) closes the port.
    EXPECT_EQ(ctrl->Connected(), 1);
    EXPECT_EQ(ctrl->Module().IsOnline(), 0);
    ctrl->Connect(0, 0);
    EXPECT_EQ(ctrl->Connected(), 0);
}

TEST_F(GlimmetInterface, AWorkModeTheHostDoesNotGrantStartsNothing) {
    // Not recording, no adaptation and no result yet: the work mode takes
    // Fo in the dark and Fs under light.
    const struct {
        const char* name;
        std::optional<int32_t> answer;
        int parSet;
        std::vector<std::string> starts;
    } cases[] = {
        {"host leaves the answer", std::nullopt, 0, {}},
        {"host refuses", 0, 0, {}},
        {"host agrees, dark", 1, 0, {"j o 20 0 0"}},
        {"host agrees, light", 1, 200, {"j s 20 0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new control, so its definition is set up again. The event log belongs
        // to the fixture and outlives Make; it is cleared separately because Online demands a
        // single connection report.
        Make();
        KflDefinition d = ctrl->GetDefinition();
        d.AdaptationType = 0;
        ctrl->SetDefinition(d);
        ctrl->Module().StartDefinitionAdaptation(0);
        events.Clear();
        events.enterWorkModeAnswer = c.answer;
        Online();
        int16_t fs = 0;
        // The first value is the same in all the cases; only the second, parSet, decides between
        // "j o" at 0 and "j s" at 200.
        ctrl->ExchangeGlmData(300, static_cast<int16_t>(c.parSet), 1.5f, fs);
        // Drops the commands sent while going online, so that Starts sees only what the work mode
        // sends.
        TakeCommands();
        ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart,
                          CKflModule::kCodeNone);
        loop.RunUntilIdle();
        // The answer is preset to 0, which is a refusal, so a host that writes nothing grants
        // nothing. The request is the last event whether or not the host agrees.
        EXPECT_EQ(events.calls.back(), "RequestEnterWorkMode 2 1 100 100 (preset 0)");
        EXPECT_EQ(Starts(TakeCommands()), c.starts);
    }
}

TEST_F(GlimmetInterface, ExchangeGlmDataGivesTheBlockAverageAndKeepsTheLiveValues) {
    // Seventeen samples, 100 to 1700. The first sixteen sum to 13600, and 13600 / 16 = 850; all
    // seventeen would give 900, so the last one is not part of the average.
    for (int i = 1; i <= 17; ++i) {
        ctrl->Trace().Append(static_cast<uint16_t>(100 * i), 100, 100);
    }
    int16_t fs = -1;
    EXPECT_EQ(ctrl->ExchangeGlmData(500, 600, 3.5f, fs), 1);
    EXPECT_EQ(fs, 850);
    // The pulse is worked out from the PAR handed over.
    EXPECT_EQ(ctrl->PulseDrive(5100), 3139);  // (5100 - 500) * 0.6825, untuned
}

TEST_F(GlimmetInterface, MenuItemsOfTheHost) {
    // An item that is carried out gives 1. 1001 and 4 give 7, and so does 1000 at the end of the
    // test, once the status mode is kStatusCalc.
    EXPECT_EQ(ctrl->DoGlmMenuItem(1000), 1);
    EXPECT_EQ(ctrl->DoGlmMenuItem(1001), 7);
    EXPECT_EQ(ctrl->DoGlmMenuItem(4), 7);
    ctrl->Trace().Append(100, 100, 100);
    EXPECT_EQ(ctrl->DoGlmMenuItem(1003), 1);
    EXPECT_EQ(ctrl->Trace().GetCount(), 0) << "the graphs start again";

    // The module's About box: none connected, then its firmware.
    auto aboutShows = [&](const std::string& expected) {
        host.ExpectDialog(215, [expected](platform::ScriptedHost::DialogScript& s) {
            s.Do([expected](platform::Dialog& dlg) {
                 EXPECT_EQ(dlg.GetWindowText(), "About KFL Module");
                 EXPECT_EQ(dlg.GetDlgItemText(249), expected);
             }).Click(platform::IDOK);
        });
        EXPECT_EQ(ctrl->DoGlmMenuItem(1002), 1);
        host.Verify();
    };
    aboutShows("No KFL Module connected");
    Online();
    aboutShows("KFL EPROM V1.05  [Production Version]\r\nDated: 12/03/04");
    ctrl->Module().SetStatusMode(CKflModule::kStatusCalc);
    EXPECT_EQ(ctrl->DoGlmMenuItem(1000), 7);
}

TEST_F(GlimmetInterface, TheControlsAboutBoxAndPropertyPage) {
    host.ExpectDialog(1, [](platform::ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& dlg) {
             EXPECT_EQ(dlg.GetWindowText(), "About Glimmet Control");
         }).Click(platform::IDOK);
    });
    ctrl->AboutBox();
    CGlimmetPropPage page(ctrl.get());
    ASSERT_TRUE(page.Create());
    ASSERT_EQ(page.Children().size(), 1u);
    EXPECT_EQ(page.Children()[0]->GetWindowText(), "No Properties Available");
}

TEST_F(GlimmetInterface, ADefaultDefinitionStartsTheControlAfresh) {
    Online();
    for (int i = 0; i < 6; ++i) {
        Tick();
    }
    // The reset proves something only if there is something to lose: samples in the trace, a
    // module online and a gain of 70 in place of 50.
    ASSERT_GT(ctrl->Trace().GetCount(), 0);
    KflDefinition changed = ctrl->GetDefinition();
    changed.Gain = 70;
    ctrl->SetDefinition(changed);
    ctrl->ResetToDefaultDefinition();
    EXPECT_EQ(ctrl->GetDefinition().Gain, 50);
    EXPECT_EQ(ctrl->GetControlSettings(), (KflSettings{50, 3, 1}));
    EXPECT_EQ(ctrl->Trace().GetCount(), 0);
    EXPECT_EQ(ctrl->History().GetCount(), 0);
    EXPECT_EQ(ctrl->Module().IsOnline(), 0) << "the module state starts afresh";
}

TEST_F(GlimmetInterface, OptionsOfAnUnloadableDefinitionFailAndOtherEditTypesAreRefused) {
    Online();
    std::string file = "a.kfl";
    int32_t id32 = 2, idx32 = 1;
    // A definition that cannot be loaded fails before any editor, quietly
    // but for the graph options.
    EXPECT_EQ(ctrl->EditKFLOptions(51, id32, idx32, file, "/u"), CGlimmetCtrl::kEditFailed);
    // The box is expected only from here on, so it belongs to the call with type 1 and not to the
    // one with 51 before it.
    host.ExpectMessageBox("Failed to load KFL file.", platform::IDOK);
    EXPECT_EQ(ctrl->EditKFLOptions(1, id32, idx32, file, "/u"), CGlimmetCtrl::kEditFailed);
    EXPECT_EQ(ctrl->EditKFLOptions(2, id32, idx32, file, "/u"), 0);
    EXPECT_EQ(ctrl->EditKFLOptions(49, id32, idx32, file, "/u"), 0);

    // What the control itself holds it answers.
    float pulse = 0;
    EXPECT_EQ(ctrl->GetMaxSaturatingPulse(pulse), 1);
    EXPECT_EQ(pulse, static_cast<float>(ctrl->GetDefinition().CalcParams[2].Intensity));
    // The text of FirmwareText(0) with a line end added; once the port is closed, OFFLINE takes
    // its place.
    EXPECT_EQ(ctrl->GenerateLogInfo("", 0, 0),
              "KFL EPROM V1.05  [Production Version]\r\nDated: 12/03/04\r\n");
    ctrl->Connect(0, 0);
    EXPECT_EQ(ctrl->GenerateLogInfo("", 0, 0), "OFFLINE\r\n");
}

}  // namespace
}  // namespace glimmettest
