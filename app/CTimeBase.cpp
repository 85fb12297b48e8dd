#include "app/CTimeBase.h"

#include "platform/core/Dates.h"

double SecondsToDays(double seconds) {
    return seconds * 0.000011574074074;
}

double DaysToSeconds(double days) {
    return days * 86400.00000055296;
}

double GetNowOleDate(const platform::Clock& clock) {
    return platform::ToOleDate(platform::LocalNow(clock));
}
