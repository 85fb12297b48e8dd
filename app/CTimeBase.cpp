/*
 * Converts between seconds and days and supplies the current time on two scales, wall clock and
 * monotonic.
 */
#include "app/CTimeBase.h"

#include "platform/core/Dates.h"

namespace {

// 1 January 2000 as an OLE date: any origin well above 0 serves.
constexpr double kTimingOrigin = 36526.0;
constexpr double kMsPerDay = 86400000.0;

}  // namespace

double SecondsToDays(double seconds) {
    return seconds * 0.000011574074074;
}

double DaysToSeconds(double days) {
    return days * 86400.00000055296;
}

double GetNowOleDate(const platform::Clock& clock) {
    return platform::ToOleDate(platform::LocalNow(clock));
}

// Twelve hours on the clock, 43200000 ms, give 36526 + 0.5 = 36526.5.
double GetTimingNow(const platform::Clock& clock) {
    return kTimingOrigin + static_cast<double>(clock.NowMs()) / kMsPerDay;
}
