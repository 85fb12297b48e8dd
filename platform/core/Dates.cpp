/*
 * Converts between the calendar fields of DateTime, the C library's local time_t, OLE date numbers
 * and second counts. The day count from 1970-01-01 is the common ground: DaysFromCivil and its
 * inverse CivilFromDays do the calendar arithmetic, and the OLE conversions and DiffSeconds build
 * on them. The time_t conversions go through localtime_r and mktime instead and so follow the
 * system's time zone. Nothing here keeps state, and the arithmetic does not check its fields; that
 * is what IsValidDateTime is for.
 */
#include "platform/core/Dates.h"

#include <cmath>

namespace platform {

namespace {

constexpr int64_t kOleEpochDays = -25569;  // 1899-12-30 relative to 1970-01-01

// Counts in years that start on 1 March, so the leap day falls at the end of a year and needs no
// special case. For z = 0 the shifted count is 719468: era 4, day of era 135080, year of era 369,
// day of year 306, mp 10, which gives 1 January 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Division truncates towards zero, so a negative count is shifted first to round down: -1
    // gives era -1 and day of era 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

int64_t SecondsOf(const DateTime& dt) {
    // In 64 bits: the fields of a date that was never checked can be far out of range.
    return DaysFromCivil(dt.year, dt.month, dt.day) * 86400 + int64_t{dt.hour} * 3600 +
           int64_t{dt.minute} * 60 + dt.second;
}

}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = month > 2 ? month - 3 : month + 9;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime ToLocalDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    return dt;
}

std::time_t FromLocalDateTime(const DateTime& dt) {
    std::tm tm{};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    // Lets mktime find out whether summer time applies on that date; 0 would shift summer times by
    // the clock change.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

DateTime LocalNow(const Clock& clock) {
    return ToLocalDateTime(clock.WallTime());
}

bool IsValidDateTime(const DateTime& dt) {
    if (dt.year < 100 || dt.year > 9999 || dt.month < 1 || dt.month > 12 || dt.day < 1 ||
        dt.hour < 0 || dt.hour > 23 || dt.minute < 0 || dt.minute > 59 || dt.second < 0 ||
        dt.second > 59) {
        return false;
    }
    // Read for every record of a data file: the month's length, not a round
    // trip through the day count.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = dt.year % 4 == 0 && (dt.year % 100 != 0 || dt.year % 400 == 0);
    return dt.day <= kDays[dt.month - 1] + (dt.month == 2 && leap ? 1 : 0);
}

double ToOleDate(const DateTime& dt) {
    const int64_t days = DaysFromCivil(dt.year, dt.month, dt.day) - kOleEpochDays;
    const double fraction = (dt.hour * 3600 + dt.minute * 60 + dt.second) / 86400.0;
    // Negative dates keep a positive time of day: -1.25 is 29 Dec 1899 06:00.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

bool FromOleDate(double ole, DateTime& out) {
    // NaN compares false with both limits, so it has to be refused on its own before the casts
    // below. On failure out is left as it was.
    if (!std::isfinite(ole) || ole < -657434.0 || ole >= 2958466.0) {
        return false;
    }
    double whole = std::trunc(ole);
    double fraction = std::fabs(ole - whole);
    // Rounds, because most times of day have no exact binary fraction and truncation could lose a
    // second.
    int64_t seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += ole >= 0 ? 1 : -1;
    }
    int y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(static_cast<int64_t>(whole) + kOleEpochDays, y, m, d);
    out.year = y;
    out.month = m;
    out.day = d;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>((seconds / 60) % 60);
    out.second = static_cast<int>(seconds % 60);
    return true;
}

// Counts 86400 seconds for each calendar day, so a summer time change between the two dates does
// not show in the result.
int64_t DiffSeconds(const DateTime& later, const DateTime& earlier) {
    return SecondsOf(later) - SecondsOf(earlier);
}

}  // namespace platform
