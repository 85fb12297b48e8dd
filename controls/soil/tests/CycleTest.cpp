/*
 * Walks the soil control through its closed measurement cycle: flush in air, wait for Ready,
 * equilibration, sampling, results. The rig feeds samples, modes and button commands to the
 * control and logs the events it fires; taking the log empties it, so each comparison covers what
 * happened since the last take. Dialogs and message boxes are answered from scripts that must be
 * queued before the step that opens them, and Verify follows that step. The results dialog opens
 * from the message loop, not from the sample that completes the measurement. The later tests
 * interrupt the cycle with Quit, zeros, a lost connection and deactivation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/soil/CMeasurementResultsDlg.h"
#include "controls/soil/tests/BrevikTestSupport.h"
#include "platform/ui/Dialog.h"

namespace {

using brevik_test::BrevikRig;
using brevik_test::Sample;
using brevik_test::SoilSet;
using Events = std::vector<std::string>;

constexpr const char* kEndQuestion = "End current Closed System measurement?";
constexpr const char* kPlaceOnSoil = "Place on soil. \"Ready\" to continue...";
constexpr const char* kRemoveFromSoil = "Remove from soil. Press \"Start\" to begin.";

// Five samples of a steep rise after the start of sampling: the third fit
// point completes the measurement.
void CompleteQuickly(BrevikRig& rig) {
    // CO2 runs 400, 420, 440, 460, 480. The cast is needed because brace initialisation refuses to
    // narrow an int variable to a float.
    for (int k = 0; k < 5; ++k) {
        rig.Send(Sample{static_cast<float>(400 + 20 * k), 20});
    }
}

// One measurement from Start to the results, which the person cancels.
void OneMeasurement(BrevikRig& rig) {
    rig.RunToSampling();
    CompleteQuickly(rig);
    // Queued after the last sample but still in time, since the dialog opens inside RunUntilIdle.
    rig.host.ExpectDialog(CMeasurementResultsDlg::IDD,
                          [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_CANCEL); });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
}

// Follows one undisturbed cycle sample by sample, checking status, buttons, focus and events at
// every change of phase.
TEST(BrevikCycle, FlushReadyEquilibrationAndSamplingToTheResults) {
    BrevikRig rig;
    rig.Activate();
    CBrevikCtrl& c = *rig.ctrl;
    EXPECT_EQ(c.GetStatusText(), kRemoveFromSoil);

    c.DoCommand(CBrevikCtrl::IDC_START);
    // The cycle event comes before the alarm event, and the comparison holds that order.
    EXPECT_EQ(rig.events.Take(), (Events{"GkqCycle(1)", "AlarmLine(1)"}));
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_SETUP));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_QUIT));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    // Start has just been disabled, so the focus has to move to a button that can still be
    // pressed.
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_QUIT)->HasFocus());

    rig.Send(Sample{});
    EXPECT_EQ(c.GetStatusText(), "Hold Chamber in air to flush [1 of 15]");
    // 1 + 14 = 15 samples fill the count, yet the flush is still on: no event has fired and Ready
    // stays disabled until one more sample arrives.
    rig.Send(14);
    EXPECT_EQ(c.GetStatusText(), "Hold Chamber in air to flush [15 of 15]");
    EXPECT_TRUE(rig.events.Take().empty());
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_READY));

    rig.Send(Sample{});  // the 16th ends the flush
    EXPECT_EQ(rig.events.Take(), (Events{"AlarmLine(2)"}));
    EXPECT_EQ(c.GetStatusText(), kPlaceOnSoil);
    EXPECT_TRUE(c.IsWaitingForReady());
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_READY));

    c.DoCommand(CBrevikCtrl::IDC_READY);
    EXPECT_EQ(c.GetStatusText(), "Starting Equilibration...");
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_READY));
    // The count goes up to 8 of 8 without sampling; as with the flush, it takes one sample beyond
    // the full count to change phase.
    for (int n = 1; n <= 8; ++n) {
        rig.Send(Sample{});
        EXPECT_EQ(c.GetStatusText(), "Equilibrating [" + std::to_string(n) + " of 8]");
        EXPECT_FALSE(c.IsSampling());
    }
    rig.Send(Sample{});  // the 9th samples
    EXPECT_TRUE(c.IsSampling());
    EXPECT_EQ(c.GetSampleCount(), 1);
    // The sample that opens the sampling is itself the first point, at time zero; the second one
    // stands 1.6 s after it.
    EXPECT_EQ(c.GetStatusText(), "0.0 of 60.0 s [Calculating]");
    rig.Send(Sample{401, 20});
    EXPECT_EQ(c.GetStatusText(), "1.6 of 60.0 s [Calculating]");

    // Five more samples, 440 to 520, bring the points to seven, enough here to complete the
    // measurement well before the 60 s limit.
    for (int k = 2; k < 7; ++k) {
        rig.Send(Sample{static_cast<float>(400 + 20 * k), 20});
    }
    ASSERT_TRUE(c.IsResultPending());
    EXPECT_EQ(c.GetStatusText(), "Measurement Completed.");
    // The end of the cycle is not reported yet: GkqCycle(0) appears in the log after the results
    // have been closed.
    EXPECT_TRUE(rig.events.Take().empty());

    // The results come once the sample that completed them has returned.
    rig.host.ExpectDialog(CMeasurementResultsDlg::IDD, [&](auto& s) {
        // These checks run while the dialog is open, which is the one time the pending result can
        // be seen together with its text.
        s.Do([&](platform::Dialog& d) {
             // rfind with position 0 can match only at the very start, so a result of 0 means the
             // text begins with this prefix.
             EXPECT_EQ(d.GetDlgItemText(CMeasurementResultsDlg::IDC_TEXT)
                           .rfind("Soil Respiration\t= ", 0),
                       0u);
             // (The dialog disables its owner: the buttons' own states.)
             EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_START)->IsStoredEnabled());
             EXPECT_FALSE(c.GetButton(CBrevikCtrl::IDC_QUIT)->IsStoredEnabled());
             // Samples while the results are open are shown, not measured.
             rig.Send(Sample{900, 30});
             EXPECT_TRUE(c.IsResultPending());
             EXPECT_EQ(c.GetStatusText(), "Measurement Completed.");
         }).Click(CMeasurementResultsDlg::IDC_CANCEL);
    });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    EXPECT_EQ(rig.events.Take(), (Events{"GkqCycle(0)"}));
    EXPECT_EQ(c.GetStatusText(), kRemoveFromSoil);
    EXPECT_FALSE(c.IsCycleRunning());
    EXPECT_FALSE(c.IsResultPending());
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_SETUP));
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_QUIT));
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_READY));
    // T stays enabled between measurements, for the next record's treatment.
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_START)->HasFocus());
}

// The same cycle, closed with the record button instead of Cancel.
TEST(BrevikCycle, RecordDataWritesTheRecordAndEndsTheCycle) {
    BrevikRig rig;
    rig.Activate();
    SoilSet soil;
    soil.dataFile = rig.folder.File("cycle.csc");
    rig.UseSoilSet(soil);
    rig.RunToSampling();
    CompleteQuickly(rig);
    rig.host.ExpectDialog(CMeasurementResultsDlg::IDD,
                          [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_RECORD); });
    // The file does not exist yet in the rig's folder, so recording asks before creating it. The
    // box follows the click in the results dialog.
    rig.host.ExpectMessageBox("Create\r\n\"" + soil.dataFile + "\" ?", platform::IDYES);
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    // Nothing was taken from the log earlier, so this is the event sequence of the whole cycle.
    EXPECT_EQ(rig.events.Take(),
              (Events{"GkqCycle(1)", "AlarmLine(1)", "AlarmLine(2)", "GkqCycle(0)"}));
    EXPECT_FALSE(rig.ctrl->IsCycleRunning());
    EXPECT_TRUE(rig.ctrl->IsFileReady());
    EXPECT_NE(testfiles::ReadBytes(soil.dataFile).find(";ClosedSystemSettings="),
              std::string::npos);
}

// Quit asks first. Yes ends the cycle, and lowers the alarm as well if the flush is still on;
// after the flush the alarm is already down, so AlarmLine(2) must not come a second time.
TEST(BrevikCycle, QuitAsksAndLowersTheAlarmOnlyDuringTheFlush) {
    struct Case {
        const char* name;
        // 3 samples leave the flush running; 16 are the 15 counted ones plus the one that ends it,
        // which is what makes Ready available.
        int flushSamples;  // before Quit
        bool ready;        // Ready pressed after the flush
        int answer;
        Events events;
    };
    const Case cases[] = {
        {"in the flush", 3, false, platform::IDYES, {"AlarmLine(2)", "GkqCycle(0)"}},
        {"in the equilibration", 16, true, platform::IDYES, {"GkqCycle(0)"}},
        {"answered No", 3, false, platform::IDNO, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrevikRig rig;
        rig.Activate();
        rig.ctrl->DoCommand(CBrevikCtrl::IDC_START);
        rig.Send(c.flushSamples);
        if (c.ready) {
            rig.ctrl->DoCommand(CBrevikCtrl::IDC_READY);
        }
        // Drops the events of Start and of the flush, so that the comparison below sees just what
        // Quit fires.
        rig.events.Take();
        rig.host.ExpectMessageBox(kEndQuestion, platform::MB_YESNO | platform::MB_ICONQUESTION,
                                  c.answer);
        rig.ctrl->DoCommand(CBrevikCtrl::IDC_QUIT);
        rig.host.Verify();
        EXPECT_EQ(rig.events.Take(), c.events);
        EXPECT_EQ(rig.ctrl->IsCycleRunning(), c.answer != platform::IDYES);
        // Later samples: nothing more from a quit cycle.
        rig.Send(20);
        if (c.answer == platform::IDYES) {
            EXPECT_TRUE(rig.events.Take().empty());
            EXPECT_EQ(rig.ctrl->GetStatusText(), kRemoveFromSoil);
            EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_START));
        }
    }
}

// A zero cuts the sampling off; back in data mode the status asks for Ready,
// and Ready is there to press: the measurement starts again from the
// equilibration, with none of the points taken before the zero.
TEST(BrevikCycle, AZeroWhileSamplingStopsItAndReadyStartsItAgain) {
    BrevikRig rig;
    rig.Activate();
    CBrevikCtrl& c = *rig.ctrl;
    rig.RunToSampling();
    // Takes further points, so that the restart below has something to discard.
    rig.Send(3);
    ASSERT_TRUE(c.IsSampling());

    // Mode 5 is the analyser's zero and mode 40 its data mode, as the header and status checks
    // show.
    c.PelnoMode(5);
    EXPECT_EQ(c.GetStatusText(), "Please Wait...");
    EXPECT_EQ(c.GetHeaderText(), "Zero");
    for (int id : {CBrevikCtrl::IDC_START, CBrevikCtrl::IDC_READY, CBrevikCtrl::IDC_QUIT,
                   CBrevikCtrl::IDC_TREATMENT}) {
        EXPECT_FALSE(rig.Enabled(id)) << id;
    }
    // The four cycle buttons are disabled, so the focus goes to one that is not part of the cycle.
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_VAR)->HasFocus());
    EXPECT_FALSE(c.IsSampling());
    // Stopping leaves the count as it was; it is compared with itself because the points are
    // cleared later, on the restart.
    const int points = c.GetSampleCount();
    rig.Send(4);  // zero lines do not advance the cycle
    EXPECT_EQ(c.GetSampleCount(), points);

    c.PelnoMode(40);
    EXPECT_EQ(c.GetStatusText(), kPlaceOnSoil);
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_QUIT));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    // Start stays disabled because the interrupted cycle is still running; it goes on from Ready,
    // without another flush.
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_READY));
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_READY)->HasFocus());
    EXPECT_TRUE(c.IsCycleRunning());
    EXPECT_TRUE(c.IsWaitingForReady());
    rig.Send(4);
    EXPECT_EQ(c.GetStatusText(), kPlaceOnSoil) << "waits for Ready";
    EXPECT_FALSE(c.IsSampling());

    c.DoCommand(CBrevikCtrl::IDC_READY);
    EXPECT_EQ(c.GetStatusText(), "Starting Equilibration...");
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_READY));
    rig.Send(9);  // eight to equilibrate, the ninth samples
    EXPECT_TRUE(c.IsSampling());
    EXPECT_EQ(c.GetSampleCount(), 1) << "the points before the zero are gone";
    EXPECT_EQ(c.GetStatusText(), "0.0 of 60.0 s [Calculating]");
}

TEST(BrevikCycle, OtherModesDisableTheCycleButtonsAndWarmUpForgetsTheCount) {
    BrevikRig rig;
    rig.Activate();
    OneMeasurement(rig);
    // The measurement counts although its results were cancelled.
    ASSERT_EQ(rig.ctrl->GetMeasurementsSinceZero(), 1);
    rig.ctrl->PelnoMode(1);
    EXPECT_EQ(rig.ctrl->GetHeaderText(), "Warm Up");
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Please Wait...");
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    EXPECT_EQ(rig.ctrl->GetMeasurementsSinceZero(), 0);
    rig.ctrl->PelnoMode(40);
    // No cycle was under way, so data mode offers Start again, unlike the return from a zero in
    // mid-cycle.
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
}

TEST(BrevikCycle, TheAnalyserIsZeroedAtTheNextIdleSampleAfterTheEighthMeasurement) {
    BrevikRig rig;
    rig.Activate();
    for (int m = 1; m <= 8; ++m) {
        SCOPED_TRACE(m);
        OneMeasurement(rig);
        // Drops the events of the measurement itself, leaving those of the single idle sample that
        // follows.
        rig.events.Take();
        rig.Send(Sample{});
        const Events fired = rig.events.Take();
        EXPECT_EQ(fired, m < 8 ? Events{} : Events{"ForceZero"});
    }
    // The count starts over once the zero has been asked for, so the next samples do not ask
    // again.
    EXPECT_EQ(rig.ctrl->GetMeasurementsSinceZero(), 0);
    rig.Send(3);
    EXPECT_TRUE(rig.events.Take().empty());
}

// Covers the timed zero in three situations: idle, during a measurement, and after a zero the
// analyser made by itself.
TEST(BrevikCycle, EveryThirtyMinutesAZeroIsDueAndWaitsForTheCycle) {
    BrevikRig rig;
    rig.Activate();
    // Idle in data mode: the tick zeroes at once.
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs);
    EXPECT_EQ(rig.events.Take(), (Events{"ForceZero"}));

    // While sampling the zero waits; it comes with the first idle sample.
    rig.RunToSampling();
    rig.events.Take();
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs);
    // The tick is remembered rather than lost, and no event may disturb the sampling.
    EXPECT_TRUE(rig.ctrl->IsZeroDue());
    EXPECT_TRUE(rig.events.Take().empty());
    CompleteQuickly(rig);
    rig.host.ExpectDialog(CMeasurementResultsDlg::IDD,
                          [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_CANCEL); });
    rig.loop.RunUntilIdle();
    rig.events.Take();
    rig.Send(Sample{});
    EXPECT_EQ(rig.events.Take(), (Events{"ForceZero"}));

    // An analyser zero of its own clears what is due and starts the period again.
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs - 1000);
    rig.ctrl->PelnoMode(5);
    rig.ctrl->PelnoMode(40);
    rig.loop.AdvanceBy(1000);
    EXPECT_TRUE(rig.events.Take().empty());
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs);
    EXPECT_EQ(rig.events.Take(), (Events{"ForceZero"}));
}

TEST(BrevikCycle, ALostConnectionKeepsTheCycleAndAnActivationResetsIt) {
    BrevikRig rig;
    rig.Activate();
    CBrevikCtrl& c = *rig.ctrl;
    rig.RunToSampling();
    c.SetPelnoConnected(0);
    EXPECT_EQ(c.GetStatusText(), "OFFLINE");
    for (int id : {CBrevikCtrl::IDC_START, CBrevikCtrl::IDC_READY, CBrevikCtrl::IDC_QUIT,
                   CBrevikCtrl::IDC_TREATMENT}) {
        EXPECT_FALSE(rig.Enabled(id)) << id;
    }
    // Setup does not depend on the connection, so it stays available offline.
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_SETUP));
    EXPECT_TRUE(c.IsCycleRunning());

    c.SetPelnoConnected(1);
    c.PelnoMode(40);
    // The kept cycle holds Start disabled even after data mode returns; it takes the new
    // activation below to clear it.
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_START));
    EXPECT_TRUE(c.IsCycleRunning());

    c.ProbeMode(CBrevikCtrl::kSoilChamber);
    EXPECT_FALSE(c.IsCycleRunning());
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_START));
    // Treatment is off after an activation, whereas it stays on after a finished measurement.
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
}

TEST(BrevikCycle, DeactivationDuringTheFlushLowersTheAlarm) {
    BrevikRig rig;
    rig.Activate();
    rig.ctrl->DoCommand(CBrevikCtrl::IDC_START);
    rig.Send(2);
    rig.events.Take();
    rig.ctrl->ProbeMode(-1);
    // The alarm is lowered, but no GkqCycle(0) is fired for the abandoned cycle.
    EXPECT_EQ(rig.events.Take(), (Events{"AlarmLine(2)"}));
    // Deactivation removes the buttons, so the lookup gives null from here on.
    EXPECT_EQ(rig.ctrl->GetButton(CBrevikCtrl::IDC_START), nullptr);
    EXPECT_FALSE(rig.ctrl->IsCycleRunning());
    // No timer either: half an hour later nothing is asked for.
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs);
    EXPECT_TRUE(rig.events.Take().empty());
}

}  // namespace
