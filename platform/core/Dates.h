#pragma once

#include <cstdint>
#include <ctime>

#include "platform/core/Clock.h"

namespace platform {

// A calendar date and time of day in local time.
struct DateTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

DateTime ToLocalDateTime(std::time_t t);
std::time_t FromLocalDateTime(const DateTime& dt);
// The local date and time of the clock's wall time.
DateTime LocalNow(const Clock& clock);

// Days since 1 January 1970 of a proleptic Gregorian date (may be negative).
int64_t DaysFromCivil(int year, int month, int day);

// OLE automation dates: days since 30 December 1899 00:00, the time of day as
// the fraction. Before that day the fraction still counts forward in time.
double ToOleDate(const DateTime& dt);
// False when the value lies outside the years 100..9999.
bool FromOleDate(double ole, DateTime& out);

// later - earlier, in seconds.
int64_t DiffSeconds(const DateTime& later, const DateTime& earlier);

bool IsValidDateTime(const DateTime& dt);

}  // namespace platform
