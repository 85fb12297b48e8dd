#pragma once

#include "platform/core/Clock.h"

// Common base of the main dialog's timing classes. Due times are OLE dates
// (days since 30 December 1899) and durations seconds; the classes never read
// the clock themselves, the current time is always passed in.
class CTimeBase {
public:
    virtual ~CTimeBase() = default;
};

// This decimal factor, not the exact 1/86400, and its reciprocal, so that
// the two conversions invert each other.
double SecondsToDays(double seconds);
double DaysToSeconds(double days);
// The PC's local time, to the second, as an OLE date: for what is shown or
// written into files.
double GetNowOleDate(const platform::Clock& clock);
// The time that settle periods, record intervals and work phases are
// measured on: the monotonic clock in days, so that a daylight-saving change
// or a clock set by hand neither stalls a recording nor records at once. Only
// differences of these values mean anything; they lie well above 0.1 day,
// because 0 marks an unset time and the workflows arm due times in the past.
double GetTimingNow(const platform::Clock& clock);
