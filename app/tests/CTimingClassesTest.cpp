#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/CRecordTimer.h"
#include "app/CWorkModeTimer.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/testing/ScopedTimeZone.h"

namespace {

constexpr double kNow = 45000.5;  // an OLE date

TEST(CTimeBaseTest, SecondsAndDaysConvertBackExactly) {
    for (double seconds : {60.0, 1.0, 3600.0, 0.0}) {
        SCOPED_TRACE(seconds);
        EXPECT_DOUBLE_EQ(DaysToSeconds(SecondsToDays(seconds)), seconds);
    }
}

TEST(CTimeBaseTest, ConversionsUseTheDecimalFactorAndInvertExactly) {
    struct Case {
        double seconds;
        double days;
    };
    const Case cases[] = {
        {0.0, 0.0},
        {1.0, 0.000011574074074},
        {1.6, 1.6 * 0.000011574074074},
        {5.0, 5 * 0.000011574074074},
        {60.0, 60 * 0.000011574074074},
        {3600.0, 3600 * 0.000011574074074},
        {86400.0, 86400 * 0.000011574074074},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SecondsToDays(c.seconds), c.days);
        EXPECT_EQ(DaysToSeconds(SecondsToDays(c.seconds)), c.seconds);
    }
    // The factor is a little short of 1/86400: a day of seconds falls short
    // of a whole day, so a due time is reached on the line that ends it.
    EXPECT_LT(SecondsToDays(86400.0), 1.0);
    EXPECT_EQ(DaysToSeconds(1.0), 86400.00000055296);
}

TEST(CTimeBaseTest, TimingNowRunsOnThroughTheEndOfSummerTime) {
    testfiles::ScopedTimeZone zone(testfiles::kCentralEuropeanTime);
    // 02:59:30 summer time, 30 s before the clocks go back an hour.
    platform::ManualClock clock(5000, 1729990770);
    ASSERT_EQ(platform::LocalNow(clock).hour, 2);
    ASSERT_EQ(platform::LocalNow(clock).minute, 59);
    const double local = GetNowOleDate(clock);
    const double timing = GetTimingNow(clock);

    clock.Advance(60000);
    // The wall clock shows 02:00:30 again: local time went back 59 minutes,
    // the timing went on by the minute that passed.
    EXPECT_NEAR(DaysToSeconds(GetNowOleDate(clock) - local), -3540.0, 1e-3);
    EXPECT_NEAR(DaysToSeconds(GetTimingNow(clock) - timing), 60.0, 1e-3);

    // A record due 60 s after the first reading is due now; on local time it
    // would wait another hour.
    CRecordTimer t;
    t.ScheduleRecord(timing, 60);
    EXPECT_TRUE(t.RecordDuePassed(GetTimingNow(clock)));
    CRecordTimer onLocal;
    onLocal.ScheduleRecord(local, 60);
    EXPECT_FALSE(onLocal.RecordDuePassed(GetNowOleDate(clock)));
}

TEST(CTimeBaseTest, TimingNowLeavesRoomForDueTimesInThePast) {
    // A manual clock starts at 0 ms; a due time a tenth of a day back must
    // still be set (above 0).
    platform::ManualClock clock;
    EXPECT_GT(GetTimingNow(clock) - 0.1, 0.0);
}

TEST(CRecordTimerTest, TypesOutsideTheRecordingTypesResetAndFail) {
    struct Case {
        int type;
        int result;
        bool active;
    };
    const Case cases[] = {{-1, 1, false}, {0, 1, true},  {1, 0, false}, {2, 1, true},
                          {3, 1, true},   {10, 1, true}, {11, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRecordTimer t;
        t.interval = 5;
        EXPECT_EQ(t.SetType(c.type, 0), c.result);
        EXPECT_EQ(t.IsActive(), c.active);
        // A refused type starts over; an accepted one keeps the rest.
        EXPECT_EQ(t.interval, c.result ? 5.0f : 0.0f);
    }
}

TEST(CRecordTimerTest, NonPositiveDurationsLeaveNoSettleAndNoRecordDue) {
    CRecordTimer t;
    t.StartSettle(kNow, 0);
    EXPECT_FALSE(t.IsSettling());
    t.StartSettle(kNow, 30);
    const double settleEnd = t.settleEnd;
    t.StartSettle(kNow, -5);
    EXPECT_EQ(t.settleEnd, settleEnd);

    t.ScheduleRecord(kNow, 10);
    EXPECT_TRUE(t.RecordDueLater(kNow));
    t.ScheduleRecord(kNow, 0);
    EXPECT_EQ(t.GetRecordDue(), 0.0);
    EXPECT_FALSE(t.RecordDuePassed(kNow));
}

TEST(CRecordTimerTest, NegativeIntervalsScheduleNoRecord) {
    CRecordTimer t;
    t.ScheduleRecord(kNow, 10);
    EXPECT_EQ(t.ScheduleRecord(kNow, -5), 0.0);
    EXPECT_FALSE(t.RecordDuePassed(kNow + 1));
}

TEST(CRecordTimerTest, PauseAndResumeTable) {
    struct Case {
        const char* name;
        double settle;      // s from kNow, 0 none
        double record;      // s from kNow, 0 none
        double pausedAt;    // s after kNow
        double resumedAt;   // s after the pause
        double settleLeft;  // s after the resume, 0 none
        double recordLeft;
    };
    const Case cases[] = {
        {"both running", 30, 60, 10, 3600, 20, 50},
        {"settle only", 30, 0, 5, 1, 25, 0},
        {"record only", 0, 60, 59, 7200, 0, 1},
        {"neither", 0, 0, 3, 3, 0, 0},
        // A due time already passed when paused is not carried over.
        {"record already passed", 0, 5, 10, 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordTimer t;
        t.StartSettle(kNow, c.settle);
        t.ScheduleRecord(kNow, c.record);
        const double pause = kNow + SecondsToDays(c.pausedAt);
        t.Pause(pause);
        EXPECT_FALSE(t.IsSettling());
        const double resume = pause + SecondsToDays(c.resumedAt);
        t.Resume(resume);
        if (c.settleLeft > 0) {
            EXPECT_NEAR(DaysToSeconds(t.settleEnd - resume), c.settleLeft, 1e-3);
        } else {
            EXPECT_EQ(t.settleEnd, 0.0);
        }
        if (c.recordLeft > 0) {
            EXPECT_NEAR(DaysToSeconds(t.recordDue - resume), c.recordLeft, 1e-3);
        } else {
            EXPECT_EQ(t.recordDue, 0.0);
        }
        EXPECT_LE(t.settleLeftAtPause, 0.0);
        EXPECT_LE(t.recordLeftAtPause, 0.0);
    }
}

TEST(CRecordTimerTest, PauseAndResumeKeepTheTimesLeft) {
    CRecordTimer t;
    t.StartSettle(kNow, 30);
    t.ScheduleRecord(kNow, 60);
    t.Pause(kNow + SecondsToDays(10));
    EXPECT_FALSE(t.IsSettling());

    const double later = kNow + SecondsToDays(3600);
    t.Resume(later);
    EXPECT_NEAR(DaysToSeconds(t.settleEnd - later), 20.0, 1e-3);
    EXPECT_NEAR(DaysToSeconds(t.recordDue - later), 50.0, 1e-3);
    EXPECT_EQ(t.settleLeftAtPause, 0.0);
    EXPECT_EQ(t.recordLeftAtPause, 0.0);
}

TEST(CRecordTimerTest, SettleIsDoneWhenItsEndIsReached) {
    CRecordTimer t;
    EXPECT_EQ(t.SettleDone(kNow, 1), 1);  // none running
    t.StartSettle(kNow, 30);
    t.firstSettle = 1;
    EXPECT_EQ(t.SettleDone(kNow + SecondsToDays(29), 1), 0);
    EXPECT_EQ(t.SettleDone(t.settleEnd, 1), 1);
    EXPECT_FALSE(t.IsSettling());
    EXPECT_EQ(t.firstSettle, 0);
}

TEST(CWorkModeTimerTest, DueAndPhase) {
    CWorkModeTimer w;
    w.Reset(1);
    EXPECT_EQ(w.DuePassed(kNow), 1);  // none set
    EXPECT_EQ(w.StartDue(kNow), 0.0);
    w.SetDueLength(5);
    const double due = w.StartDue(kNow);
    EXPECT_GT(due, kNow);
    EXPECT_EQ(w.DuePassed(kNow), 0);
    EXPECT_EQ(w.DuePassed(due), 1);

    EXPECT_EQ(w.PhaseOver(kNow, 0), 1);  // no phase
    w.SetPhaseLength(60, 1);
    EXPECT_EQ(w.StartPhase(kNow), 1);
    EXPECT_EQ(w.PhaseOver(kNow, 0), 0);
    EXPECT_EQ(w.PhaseOver(kNow, 1), 1);
    EXPECT_EQ(w.ExtendPhase(30), 1);
    EXPECT_NEAR(DaysToSeconds(w.PhaseLeft(kNow)), 90.0, 1e-3);

    w.SetStates(1001, 1003);
    EXPECT_TRUE(w.InWorkMode());
    EXPECT_EQ(w.EndState(1003), 0);
    EXPECT_EQ(w.EndState(1001), 1);
    w.SetNextState(1003, 1);
    EXPECT_EQ(w.GetState(), 1003);

    w.SetCounting(1);
    EXPECT_EQ(w.CountTo(2), 0);
    EXPECT_EQ(w.CountTo(2), 0);
    EXPECT_EQ(w.CountTo(2), 1);
}

}  // namespace
