#include <gtest/gtest.h>

#include "app/CRecordTimer.h"
#include "app/CWorkModeTimer.h"

namespace {

constexpr double kNow = 45000.5;  // an OLE date

TEST(CTimeBaseTest, SecondsAndDaysConvertBackExactly) {
    for (double seconds : {60.0, 1.0, 3600.0, 0.0}) {
        SCOPED_TRACE(seconds);
        EXPECT_DOUBLE_EQ(DaysToSeconds(SecondsToDays(seconds)), seconds);
    }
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
