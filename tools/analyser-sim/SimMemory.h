#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/analyser-sim/SimLines.h"

namespace sim {

// The analyser's record memory: 1023 records of 32 bytes. With internal
// recording on (block 1's fifth value, in tens of seconds) it keeps one of
// its measurements each interval until it is full; block 8 reports the free
// records and the record pointer, a dump sends the records oldest first, "M"
// and an initialise empty it. Times are the caller's clock in ms, so that
// tests run it on a manual clock.
class SimMemory {
public:
    static constexpr int kSlots = 1023;
    static constexpr int kRecordBytes = 32;
    static constexpr int64_t kIntervalUnitMs = 10000;

    // Block 1's interval (0: off), taken at nowMs. The same interval again
    // (a parameter transfer sends block 1 anew) keeps the schedule; another
    // one starts it from nowMs.
    void SetInterval(int tens, int64_t nowMs);
    int Interval() const { return interval_; }
    // A measurement at nowMs: kept when a record is due and there is room.
    // A record that fell due while the analyser did not measure (a zero, a
    // screen) is taken with the next measurement, and the ones after it
    // keep the interval from then. True when kept.
    bool OnMeasurement(const Measurement& m, int64_t nowMs);
    // Keeps a measurement at once (what an earlier user left in it).
    bool Store(const Measurement& m);
    void Clear() { records_.clear(); }

    int Stored() const { return static_cast<int>(records_.size()); }
    int FreeRecords() const { return kSlots - Stored(); }
    int RecordPointer() const { return Stored() * kRecordBytes; }
    // The records as a dump sends them (P record bodies), oldest first.
    const std::vector<std::string>& Records() const { return records_; }

private:
    int interval_ = 0;
    int64_t nextDueMs_ = 0;
    std::vector<std::string> records_;
};

}  // namespace sim
