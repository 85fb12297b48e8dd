/*
 * Keeps measurements as dump records on a schedule driven by the caller's clock, so the times
 * passed in should not run backwards.
 */
#include "tools/analyser-sim/SimMemory.h"

namespace sim {

void SimMemory::SetInterval(int tens, int64_t nowMs) {
    if (tens < 0) {
        tens = 0;
    }
    if (tens == interval_) {
        return;
    }
    interval_ = tens;
    nextDueMs_ = nowMs + interval_ * kIntervalUnitMs;
}

bool SimMemory::OnMeasurement(const Measurement& m, int64_t nowMs) {
    if (interval_ == 0 || nowMs < nextDueMs_) {
        return false;
    }
    const int64_t interval = interval_ * kIntervalUnitMs;
    // Counting from the due time avoids drift: due at 10000 but measured at 12000, the next is due
    // at 20000.
    nextDueMs_ += interval;
    if (nextDueMs_ <= nowMs) {
        nextDueMs_ = nowMs + interval;
    }
    return Store(m);
}

bool SimMemory::Store(const Measurement& m) {
    if (Stored() >= kSlots) {
        return false;  // full: it records no more until cleared
    }
    records_.push_back(MeasurementBody(m).substr(0, kDumpRecordLength));
    return true;
}

}  // namespace sim
