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
// The PC's local time, to the second, as an OLE date.
double GetNowOleDate(const platform::Clock& clock);
