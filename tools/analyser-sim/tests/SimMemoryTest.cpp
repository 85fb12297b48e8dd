/*
 * Runs the simulated record memory through time without a clock: each call passes its own
 * milliseconds, so the schedule is exact. One test walks a single memory through a table of steps,
 * where each row depends on the state the rows before it left. The other fills the memory and
 * checks that a measurement is then refused.
 */
#include "tools/analyser-sim/SimMemory.h"

#include <gtest/gtest.h>

namespace {

using sim::Measurement;
using sim::SimMemory;

Measurement At(int minute, int second) {
    Measurement m;
    m.minute = minute;
    m.second = second;
    return m;
}

// The minute and second of a kept record (columns 6 to 9 of a P record).
std::string Time(const std::string& record) {
    return record.substr(6, 4);
}

// One scientist's morning on the manual clock: measurement lines every
// 1.6 s, internal recording at 20 s, a pause, the memory cleared.
TEST(SimMemory, KeepsAMeasurementEachIntervalCountsItsRecordsAndEmpties) {
    SimMemory memory;
    const struct Step {
        const char* what;
        int64_t ms;
        int interval;  // -1: unchanged
        bool clear;
        bool kept;
        int stored;
    } steps[] = {
        {"off: nothing kept", 30000, -1, false, false, 0},
        {"20 s from now on", 30000, 2, false, false, 0},
        {"not yet due", 49000, -1, false, false, 0},
        {"due", 50000, -1, false, true, 1},
        {"a line later", 51600, -1, false, false, 1},
        {"the next interval", 70000, -1, false, true, 2},
        {"the same interval again keeps the schedule", 75000, 2, false, false, 2},
        {"due as before", 90000, -1, false, true, 3},
        // A zero held the lines back past two intervals: one record, then
        // the interval from there.
        {"late", 135000, -1, false, true, 4},
        {"not at the old schedule", 150000, -1, false, false, 4},
        {"an interval after the late one", 155000, -1, false, true, 5},
        {"cleared", 156000, -1, true, false, 0},
        {"recording goes on", 175000, -1, false, true, 1},
        {"switched off", 176000, 0, false, false, 1},
        {"nothing more", 400000, -1, false, false, 1},
    };
    // Interval 2 set at 30000 makes the first record due at 50000. The record due at 110000 comes
    // only at 135000, so the next is due at 155000 and not at 150000, where the old schedule would
    // have put it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Zero must pass this check, since it is the value that switches recording off; only -1
        // skips the call.
        if (s.interval >= 0) {
            memory.SetInterval(s.interval, s.ms);
        }
        if (s.clear) {
            memory.Clear();
        }
        const int64_t seconds = s.ms / 1000;
        EXPECT_EQ(memory.OnMeasurement(
                      At(static_cast<int>(seconds / 60), static_cast<int>(seconds % 60)), s.ms),
                  s.kept);
        EXPECT_EQ(memory.Stored(), s.stored);
        EXPECT_EQ(memory.FreeRecords(), 1023 - s.stored);
        // The pointer moves 32 for each record, although a dumped record is 64 characters long.
        EXPECT_EQ(memory.RecordPointer(), s.stored * 32);
    }
    // Clear dropped the five earlier records, so only the one kept at 175000 ms, which is 2:55, is
    // left.
    ASSERT_EQ(memory.Records().size(), 1u);
    EXPECT_EQ(Time(memory.Records()[0]), "0255") << "the measurement of 2:55 kept";
    EXPECT_EQ(memory.Records()[0].size(), 64u) << "a dump record";
}

TEST(SimMemory, AFullMemoryKeepsNoMore) {
    SimMemory memory;
    for (int i = 0; i < SimMemory::kSlots; ++i) {
        // Store keeps a record without any interval set, so the memory fills without stepping
        // through time.
        ASSERT_TRUE(memory.Store(At(0, 0)));
    }
    memory.SetInterval(1, 0);
    // With interval 2 being 20 s, interval 1 makes this measurement due at 10000, so only the full
    // memory can be why it is refused.
    EXPECT_FALSE(memory.OnMeasurement(At(0, 10), 10000));
    EXPECT_EQ(memory.FreeRecords(), 0);
    EXPECT_EQ(memory.RecordPointer(), 1023 * 32);
}

}  // namespace
