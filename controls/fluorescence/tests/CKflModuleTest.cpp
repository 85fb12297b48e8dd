/*
 * Drives the fluorescence module through its setters and checks the state, flags and texts it
 * gives back. A test gets its own clock and module from the fixture, but the table-driven tests
 * reuse one module for all their rows, so a row has to work whatever the previous one left behind.
 * Adaptation advances by counted samples; tuning is a loop of asking for a drive, recording
 * readings and evaluating at the end. The last test lets the module draw and compares the recorded
 * texts.
 */
#include "controls/fluorescence/CKflModule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/EventLoop.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

struct KflModuleTest : ::testing::Test {
    platform::ManualClock clock{0};
    CKflModule module{clock};
};

// 600 samples make a minute: 54300 / 600 = 90.5, cut down to 90 and shown as 1:30. The hour part
// appears from 60 minutes on, so 35400 samples give 59m and 36000 give 1:00m. With no adaptation,
// or none required, the text is Error.
TEST_F(KflModuleTest, AdaptationTextCountsTheSamplesReceived) {
    const struct {
        int state;
        int samples;
        const char* text;
    } cases[] = {
        {CKflModule::kAdaptDark, 54300, "DA [1:30m]"},  // 90.5 minutes
        {CKflModule::kAdaptDark, 35400, "DA [59m]"},
        {CKflModule::kAdaptDark, 300, "DA [<1m]"},
        {CKflModule::kAdaptDark, 600, "DA [1m]"},
        {CKflModule::kAdaptLight, 36000, "LA [1:00m]"},
        {CKflModule::kAdaptNotRequired, 0, "Error"},
        {CKflModule::kAdaptNone, 0, "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // This call has to start the count at zero again, since the rows share the module: without
        // that, the second row would read 54300 + 35400 samples, or 149 minutes, instead of 59.
        module.SetAdaptation(c.state, 1, 0, 0);
        // Time alone does not move the adaptation clock; samples do.
        clock.Advance(3600000);
        module.ShiftAdaptationClock(c.samples);
        EXPECT_EQ(module.AdaptationText(), c.text);
    }
}

TEST_F(KflModuleTest, AdaptationStates) {
    module.SetAdaptation(CKflModule::kAdaptDark, 1, 0, 0);
    EXPECT_EQ(module.IsAdaptationRunning(), 1);
    EXPECT_EQ(module.IsAdaptationSatisfied(), 0);
    // An adaptation reported as satisfied and no longer running falls back to the state none,
    // while the satisfied flag stays set and a completion is left waiting to be taken.
    module.SetAdaptation(CKflModule::kAdaptDark, 0, 1, 1);
    EXPECT_EQ(module.GetAdaptationState(), CKflModule::kAdaptNone);
    EXPECT_EQ(module.IsAdaptationSatisfied(), 1);
    // Argument 0 looks at the completion without using it up; argument 1 takes it, so the second
    // taking call finds nothing.
    EXPECT_EQ(module.TakeAdaptationCompleted(0), 1);
    EXPECT_EQ(module.TakeAdaptationCompleted(1), 1);
    EXPECT_EQ(module.TakeAdaptationCompleted(1), 0);
    // An unknown state is reported by a return value of 100 plus the state: 9 gives 109.
    EXPECT_EQ(module.SetAdaptation(9, 0, 0, 0), 109);
    module.StartDefinitionAdaptation(0);
    EXPECT_EQ(module.GetAdaptationState(), CKflModule::kAdaptNotRequired);
    EXPECT_EQ(module.IsAdaptationSatisfied(), 1);
    EXPECT_EQ(module.ShiftAdaptationClock(10), 0);
    module.StartDefinitionAdaptation(2);
    EXPECT_EQ(module.GetAdaptationState(), CKflModule::kAdaptLight);
    // A reset leaves the adaptation alone.
    module.Reset();
    EXPECT_EQ(module.GetAdaptationState(), CKflModule::kAdaptLight);
}

TEST_F(KflModuleTest, StatusModeTakesOnlyItsFourValues) {
    const struct {
        int mode;
        int stored;
    } cases[] = {{2, 2}, {5, 5}, {6, 6}, {-100, -100}, {3, -100}, {0, -100}};
    for (const auto& c : cases) {
        module.SetStatusMode(c.mode);
        EXPECT_EQ(module.GetStatusMode(), c.stored) << c.mode;
    }
}

TEST_F(KflModuleTest, TuningProjectsTheMaximumPar) {
    // The readings belong to the drives 500, 1000 and 1500 in turn. 8189 / (3000 / 1500) and 9827
    // / (1200 / 500) both come to about 4094.5, so the best reading is scaled up in proportion to
    // its drive. In the last row 1200 occurs twice and the lower drive wins; drive 1000 would give
    // about 4900. In the middle row no reading reaches 1000, which leaves 6000 and an untuned
    // unit.
    const struct {
        int readings[3];
        int maxPar;
        int tuned;
    } cases[] = {
        // 4000 saturates; 3000 at drive 1500 is the best usable reading.
        {{4000, 2500, 3000}, 8189, 1},
        {{999, 800, 500}, 6000, 0},
        {{1200, 1200, 900}, 9827, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxPar);
        module.ResetTuning();
        EXPECT_EQ(module.EvaluateTuning(1), 0);
        for (int reading : c.readings) {
            const int drive = module.NextTuneDrive();
            EXPECT_GT(drive, 0);
            module.RecordTuneReading(reading, 21.0);
            // The weaker second reading at the same drive must not replace the first: the expected
            // values follow from 3000 and 1200, not from 2900 and 1100. The temperatures 21 and 23
            // average to the 22 checked below.
            module.RecordTuneReading(reading - 100, 23.0);
        }
        EXPECT_EQ(module.NextTuneDrive(), 0);
        EXPECT_EQ(module.EvaluateTuning(1), 1);
        EXPECT_EQ(module.GetMaxPar(), c.maxPar);
        EXPECT_EQ(module.IsTuned(), c.tuned);
        EXPECT_EQ(module.TuneText(), "Tune[3:3]");
    }
    EXPECT_DOUBLE_EQ(module.GetAmbientTemperature(), 22.0);
    // While a tuning measurement runs the light unit does not count as tuned.
    module.SetMeasurement(CKflModule::kCodeTuning, CKflModule::kCodeTuning, 1);
    EXPECT_EQ(module.IsTuned(), 0);
    EXPECT_EQ(module.EvaluateTuning(0), 0);
}

TEST_F(KflModuleTest, SettingsTextShowsWhatTheModuleConfirmed) {
    EXPECT_EQ(module.SettingsText(), "");
    module.SetOnline(1);
    EXPECT_EQ(module.SettingsText(), "?:?:?");
    module.SetLed(1, 1);
    module.SetModulation(1, 3);
    module.SetGain(1, 5);
    EXPECT_EQ(module.SettingsText(), "On:3:05");
    module.SetLed(1, 0);
    EXPECT_EQ(module.SettingsText(), "Off:3:05");
    EXPECT_EQ(module.IsLedOnConfirmed(0), 0);
    EXPECT_EQ(module.IsLedOnConfirmed(1), 1);
}

TEST_F(KflModuleTest, ResultFlagsDelayAndMeasurement) {
    module.MarkResult(30, 1);
    // The kind is a tenth of the code, 30 / 10 = 3, but the received flag is looked up by the full
    // code, so 3 finds nothing.
    EXPECT_EQ(module.GetLastResultKind(), 3);
    EXPECT_EQ(module.IsResultReceived(30), 1);
    EXPECT_EQ(module.IsResultReceived(3), 0);
    module.MarkResult(40, 1);
    EXPECT_EQ(module.GetLastResultKind(), 4);
    module.MarkResult(1, 0);
    EXPECT_EQ(module.GetLastResultKind(), 4);

    EXPECT_EQ(module.DelayElapsed(1), 0);
    module.SetDelay(2);
    // Argument 0 asks without counting. With a delay of 2, the second counted call reports the
    // end, and it does so once. Had the asking call counted, the first counted call would already
    // give 1.
    EXPECT_EQ(module.DelayElapsed(0), 0);
    EXPECT_EQ(module.DelayElapsed(1), 0);
    EXPECT_EQ(module.DelayElapsed(1), 1);
    EXPECT_EQ(module.DelayElapsed(1), 0);

    module.SetMeasurement(2, 2, 1);
    EXPECT_EQ(module.IsMeasuring(), 1);
    EXPECT_EQ(module.IsUnderWay(), 0);
    module.CountMarked();
    EXPECT_EQ(module.IsUnderWay(), 1);
    module.SetMeasurement(2, 2, 0);
    EXPECT_EQ(module.GetPostCount(), 0);
    EXPECT_EQ(module.IsUnderWay(), 0);
    module.Reset();
    EXPECT_EQ(module.GetCode(), CKflModule::kCodeNone);
    EXPECT_EQ(module.GetPostCount(), -1);
}

TEST_F(KflModuleTest, FirmwareTextOfARevision) {
    module.SetIdentification(1, 7, 'c', "01/02/03", 1);
    EXPECT_EQ(module.IdentificationNeeded(), 0);
    EXPECT_EQ(module.FirmwareText(2), "KFL EPROM V1.07  [Rev 'c']\r\nDated: 01/02/03");
    module.Reset();
    EXPECT_EQ(module.IdentificationNeeded(), 1);
}

TEST_F(KflModuleTest, PanelAndTuningBoxOnTheRecordingCanvas) {
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Rect rect{-1, -1, -1, -1};
    // No window, no panel.
    module.DrawPanel(nullptr, rect);
    EXPECT_EQ(rect.left, -1);

    platform::Window window(ui, "Glimmet");
    module.SetPanelValues(1234, 1210);
    module.SetLed(1, 1);
    module.SetModulation(1, 3);
    module.DrawPanel(&window, rect);
    const platform::Font font{"Arial", 16, 200};
    // The width is taken from a five-digit sample rather than from the present values, so it stays
    // the same as the readings change.
    EXPECT_EQ(rect, (platform::Rect{0, 0, font.Width("Gain ") + font.Width("99999") + 12,
                                    5 * font.Extent("Gain ").cy + 21}));
    const std::vector<std::string> texts = module.PanelImage().Texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Fl", "Fa", "LED", "Mod", "Gain", "1234", "1210",
                                               "On", "3", "?"}));
    // Values are redrawn each time; the labels only with the layout.
    module.SetGain(1, 7);
    module.DrawPanel(&window, rect);
    const std::vector<std::string> again = module.PanelImage().Texts();
    EXPECT_EQ(std::count(again.begin(), again.end(), "Gain"), 1);
    EXPECT_EQ(again.back(), "07");

    platform::RecordingCanvas dc;
    module.DrawTuneBox(dc, {0, 0, 300, 100});
    EXPECT_TRUE(dc.Primitives().empty());
    module.ResetTuning();
    module.SetMeasurement(CKflModule::kCodeTuning, CKflModule::kCodeTuning, 1);
    module.NextTuneDrive();
    module.RecordTuneReading(4000, 20.0);
    module.NextTuneDrive();
    module.RecordTuneReading(1100, 20.0);
    module.DrawTuneBox(dc, {0, 0, 300, 100});
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{
                              "KFL Tune [2 of 3]",
                              "AD = 0500 [Max PAR = 004000] [Max. PAR Reached]",
                              "AD = 1000 [Max PAR = 001100]",
                              "AD = 1500 [Max PAR = 000000]",
                          }));
}

}  // namespace
