/*
 * Checks a dialog that edits date and time in two-digit fields and, on OK, builds a text line from
 * them. The fixture pins the clock to 5 March 2031, 09:07, so the opening values and the line are
 * predictable. RunDialog creates the dialog, plays a script with the expected boxes or help calls,
 * and returns the result, the ready flag and the line for the test to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/users/ParamDlgBLine6.h"
#include "controls/users/tests/BlockDialogFixture.h"
#include "lib/records/tests/RecordTestFiles.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using D = ParamDlgBLine6;
using namespace blocktest;

// The last day depends on the stored month and year: 30 for June, 28 for February 2023.
std::string DayError(int last) {
    return "Day Error\nDay must be between 1 and " + std::to_string(last);
}

// The two blanks in "Year  must" belong to the expected text and have to stay.
const char* const kYearError =
    "Year Error\nYear is entered in a 2 digit format, ie 01 == 2001\nYear  must be between 0 and "
    "99";

struct PelnoTime : BlockDialogFixture {
    // Day, month, hour and minute are single digits here, so the tests also see the leading zeros
    // the dialog adds.
    PelnoTime() { recordtest::SetLocalTime(clock, 2031, 3, 5, 9, 7); }

    // Holds copies of the outcome, because the dialog itself is gone when RunDialog returns.
    struct Run {
        int result = 0;
        int ready = 0;
        std::string line;
    };
    // The answers callback registers the message boxes and help calls a run expects; it is left
    // out when there are none. The flag and the line are read after the dialog has closed.
    Run RunDialog(std::function<void(Script&)> script, std::function<void()> answers = {}) {
        ParamDlgBLine6 dlg(&mendra);
        dlg.m_HelpFile = kHelpFile;
        Run run;
        run.result = RunModal(dlg, std::move(script), answers);
        run.ready = dlg.m_bLineReady;
        run.line = dlg.m_Line;
        return run;
    }
};

TEST_F(PelnoTime, OpensOnThePcTimeAndOkGivesTheBlock6Line) {
    const Run run = RunDialog([](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Pelno Time");
             EXPECT_EQ(Text(d, D::kIdYear), "31");
             EXPECT_EQ(Text(d, D::kIdDay), "05");
             EXPECT_EQ(Text(d, D::kIdMonth), "03");
             EXPECT_EQ(Text(d, D::kIdHour), "09");
             EXPECT_EQ(Text(d, D::kIdMinute), "07");
         }).Click(D::kIdOK);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.ready, 1);
    // After the leading 6 come day, month, year, hour and minute, closed by a carriage return. The
    // five values all differ, so two swapped fields would show.
    EXPECT_EQ(run.line, "6,05,03,31,09,07\r");
}

TEST_F(PelnoTime, TheDayIsCheckedAgainstTheStoredMonthAndYear) {
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        int refusedLast;  // 0: accepted
        const char* line;
    };
    // Two-digit years count from 2000: 2024 is a leap year and takes 29 February, while 2023 stops
    // at 28. Hour and minute keep the clock's 09 and 07.
    const Case cases[] = {
        {"24", "02", "29", 0, "6,29,02,24,09,07\r"}, {"23", "02", "29", 28, nullptr},
        {"31", "07", "31", 0, "6,31,07,31,09,07\r"}, {"31", "06", "31", 30, nullptr},
        {"99", "12", "31", 0, "6,31,12,99,09,07\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "-" + c.month + "-" + c.day);
        const Run run = RunDialog(
            [&](Script& s) {
                // Year and month are typed before the day, so they are already stored when the day
                // is checked against them.
                s.Type(D::kIdYear, c.year)
                    .Type(D::kIdMonth, c.month)
                    .Type(D::kIdDay, c.day)
                    .Click(D::kIdOK);
                // A refused OK leaves the dialog open, so the script has to cancel it to end the
                // run.
                if (c.refusedLast) {
                    s.Do([](platform::Dialog& d) {
                         EXPECT_FALSE(d.HasEnded());
                         EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), D::kIdDay);
                     }).Click(D::kIdCancel);
                }
            },
            [&] {
                if (c.refusedLast) {
                    host.ExpectMessageBox(DayError(c.refusedLast), kWarning, IDOK);
                }
            });
        EXPECT_EQ(run.result, c.refusedLast ? IDCANCEL : IDOK);
        // A refused case ends in Cancel and has no line; its null pointer is turned into empty
        // text before the comparison.
        EXPECT_EQ(run.line, c.line ? c.line : "");
    }
}

// A day valid in the old month is checked again at OK against the new one,
// since the month is checked first.
TEST_F(PelnoTime, ADayIsCheckedAgainAfterTheMonthChanged) {
    // Replaces the fixture's date before the dialog opens: 31 March is valid, but becomes
    // impossible once the month is April.
    recordtest::SetLocalTime(clock, 2031, 3, 31, 9, 7);
    const Run run = RunDialog(
        [](Script& s) {
            // One digit is enough for the month. It is accepted and stored first, so the day of 31
            // then fails against April's 30 and gets the focus.
            s.Type(D::kIdMonth, "4")
                .Key(platform::VK_RETURN)
                .Do([](platform::Dialog& d) {
                    EXPECT_EQ(Text(d, D::kIdMonth), "04") << "shown again with two digits";
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), D::kIdDay);
                })
                .Type(D::kIdDay, "30")
                .Key(platform::VK_RETURN);
        },
        [&] { host.ExpectMessageBox(DayError(30), kWarning, IDOK); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.line, "6,30,04,31,09,07\r");
}

TEST_F(PelnoTime, FieldsTakeTwoDigitsWithinTheirRanges) {
    struct Case {
        uint32_t field;
        const char* typed;
        // A string rather than a pointer, because DayError builds its text at run time.
        std::string warning;
        const char* stored;  // shown again when the warning is cancelled
    };
    // The blank day is refused with a last day of 31, since the clock stands in March.
    const Case cases[] = {
        {D::kIdMonth, "13", "Month Error\nValues for Month must be between 1 and 12", "03"},
        {D::kIdMonth, "0", "Month Error\nValues for Month must be between 1 and 12", "03"},
        {D::kIdHour, "24", "Hour Error\nHour must be between 0 and 23", "09"},
        {D::kIdMinute, "60", "Minute Error\nMinute must be between 0 and 59", "07"},
        {D::kIdYear, "-1", kYearError, "31"},
        // Left empty or half typed: refused as a wrong value, never read as 0
        // (the year 2000, the minute 00).
        {D::kIdYear, "", kYearError, "31"},
        {D::kIdYear, "5", kYearError, "31"},
        {D::kIdMinute, "", "Minute Error\nMinute must be between 0 and 59", "07"},
        {D::kIdDay, " ", DayError(31), "05"},
        {D::kIdHour, "-", "Hour Error\nHour must be between 0 and 23", "09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Run run = RunDialog(
            [&](Script& s) {
                // Focusing the System Time button just leaves the field and so triggers its check;
                // the button is not pressed and does not reload the time itself.
                s.Type(c.field, c.typed)
                    .Focus(D::kIdSystemTime)
                    .Do([&](platform::Dialog& d) { EXPECT_EQ(Text(d, c.field), c.stored); })
                    .Click(D::kIdCancel);
            },
            [&] { host.ExpectMessageBox(c.warning, kWarning, IDCANCEL); });
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_EQ(run.line, "");
    }
    // A third digit does not go in.
    RunDialog([](Script& s) {
        s.Type(D::kIdYear, "100")
            .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdYear), "10"); })
            .Click(D::kIdCancel);
    });
}

TEST_F(PelnoTime, TheSystemTimeButtonReloadsThePcTime) {
    const Run run = RunDialog(
        [&](Script& s) {
            // The clock moves on 60'000 ms, so the button must read it anew: the typed 30 becomes
            // 08, not the opening 07. Enter on that button reloads too instead of running OK,
            // which puts the typed hour 10 back to 09. Later the first Escape restores the day and
            // the second cancels.
            s.Type(D::kIdMinute, "30")
                .Do([&](platform::Dialog&) { clock.Advance(60'000); })
                .Click(D::kIdSystemTime)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdMinute), "08"); })
                .Type(D::kIdHour, "10")
                .Focus(D::kIdSystemTime)
                .Key(platform::VK_RETURN)
                .Do([](platform::Dialog& d) {
                    EXPECT_FALSE(d.HasEnded());
                    EXPECT_EQ(Text(d, D::kIdHour), "09");
                })
                .Focus(D::kIdTimeHelp)
                .Key(platform::VK_RETURN)
                .Key(platform::VK_F1)
                .Type(D::kIdDay, "7")
                .Key(platform::VK_ESCAPE)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdDay), "05"); })
                .Key(platform::VK_ESCAPE);
        },
        [&] { host.ExpectHelp(kHelpFile, 10115).ExpectHelp(kHelpFile, 10115); });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.line, "") << "only OK makes the line";
    // Changes were accepted and the PC time reloaded, but the dialog was
    // cancelled: the caller must not send an empty line.
    EXPECT_EQ(run.ready, 0);
}

}  // namespace
