/*
 * Checks how power supply entries, laid out as folders of small text attributes, become one
 * PowerStatus, and how idle timeouts are read and written by action code. The two power tests are
 * table driven: a case's supplies are written to a scratch folder, a SystemPowerSource is pointed
 * at the result, and the whole status is compared with the expected one. The idle test runs a
 * short sequence of calls whose order matters, because later reads depend on earlier writes and
 * the fake's log is compared in order.
 */
#include "platform/device/PowerStatus.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

#include "platform/device/IdleTimeOuts.h"
#include "platform/testing/PowerSupplies.h"

namespace platform {
namespace {

using testfiles::PowerSupplies;
using Supplies = PowerSupplies;

// Covers supplies with at most one battery that counts. Batteries with scope Device or present 0
// are left out, so a mouse at 3 % gives the same result as no battery at all.
TEST(SystemPowerSource, MapsSupplyInformationToPowerStatus) {
    struct Case {
        const char* name;
        // Maps a supply's folder name to its attributes, with the values kept as text because that
        // is how they are read back.
        Supplies supplies;
        // In order: mains (1 on, 0 off), battery flags, percent, seconds left, and a last value
        // that stays -1 throughout. The flags are 1 high, 2 low, 4 critical, 8 charging, 128 no
        // battery and 255 unknown; a percent of 255 and seconds of -1 also mean unknown.
        PowerStatus expected;
    };
    // With no mains entry the battery's own status decides: Charging or Full means on mains,
    // Discharging means off. Charging is added to the level, so 20 % while charging is 2 | 8. Time
    // left is energy over power: 40000000 / 10000000 is 4 hours, or 14400 seconds. A current of 0
    // gives no time, so the 4 % case expects -1. Without a capacity both flags and percent are
    // unknown, yet Full still puts the machine on mains.
    const Case cases[] = {
        // No battery listed: a desktop or a virtual machine, said as such.
        {"nothing listed: no battery, on mains", {}, {1, 128, 255, -1, -1}},
        {"desktop on mains", {{"AC", {{"type", "Mains"}, {"online", "1"}}}}, {1, 128, 255, -1, -1}},
        {"mains only, offline",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}}},
         {0, 128, 255, -1, -1}},
        {"only a wireless mouse's battery",
         {{"hidpp_battery_0",
           {{"type", "Battery"},
            {"scope", "Device"},
            {"status", "Discharging"},
            {"capacity", "3"}}}},
         {1, 128, 255, -1, -1}},
        {"battery only, charging",
         {{"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "60"}}}},
         {1, 1 | 8, 60, -1, -1}},
        {"battery only, discharging",
         {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "25"}}}},
         {0, 2, 25, -1, -1}},
        {"battery only, full",
         {{"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}},
         {1, 1, 100, -1, -1}},
        {"mains and a mouse's battery beside the PC's",
         {{"AC", {{"type", "Mains"}, {"online", "1"}}},
          {"BAT0",
           {{"type", "Battery"}, {"scope", "System"}, {"status", "Full"}, {"capacity", "98"}}},
          {"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "10"}}}},
         {1, 1, 98, -1, -1}},
        {"laptop discharging, high",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}},
          {"BAT0",
           {{"type", "Battery"},
            {"status", "Discharging"},
            {"capacity", "80"},
            {"energy_now", "40000000"},
            {"power_now", "10000000"}}}},
         {0, 1, 80, 14400, -1}},
        {"charging and low",
         {{"ADP1", {{"type", "Mains"}, {"online", "1"}}},
          {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "20"}}}},
         {1, 2 | 8, 20, -1, -1}},
        {"critical without a mains entry",
         {{"BAT1",
           {{"type", "Battery"},
            {"status", "Discharging"},
            {"capacity", "4"},
            {"charge_now", "1000"},
            {"current_now", "0"}}}},
         {0, 4, 4, -1, -1}},
        {"absent battery is skipped",
         {{"AC", {{"type", "Mains"}, {"online", "1"}}},
          {"BAT0", {{"type", "Battery"}, {"present", "0"}, {"capacity", "50"}}}},
         {1, 128, 255, -1, -1}},
        {"absent battery, no mains entry",
         {{"BAT0", {{"type", "Battery"}, {"present", "0"}}}},
         {1, 128, 255, -1, -1}},
        {"battery without capacity",
         {{"BAT0", {{"type", "Battery"}, {"status", "Full"}}}},
         {1, 255, 255, -1, -1}},
    };
    // Shared by the cases and by the unreadable-folder check after the loop, so it has to be
    // declared outside the loop.
    testfiles::ScratchFolder scratch;
    int n = 0;
    for (const Case& c : cases) {
        // The expectations in the loop don't stop the test, so the case name is what tells which
        // row of the table failed.
        SCOPED_TRACE(c.name);
        // The counter gives every case a name of its own, so supplies left by one case can't show
        // up in the next.
        SystemPowerSource source(
            testfiles::WriteSupplies(scratch, std::to_string(++n), c.supplies));
        PowerStatus status;
        // No case expects 7, so a source that left this field alone would fail the comparison.
        status.acLineStatus = 7;  // overwritten
        EXPECT_TRUE(source.GetPowerStatus(status));
        EXPECT_EQ(status, c.expected);
    }
    // Where the folder cannot be read, nothing is known.
    SystemPowerSource missing("/nonexistent/power_supply");
    PowerStatus status;
    // An unreadable folder is still a successful call: the lack of knowledge shows in the default
    // values of the status, not in the return value. This differs from a readable but empty
    // folder, which means no battery and on mains.
    EXPECT_TRUE(missing.GetPowerStatus(status));
    EXPECT_EQ(status, PowerStatus{});
    // A path that exists but names a plain file must give the same result as a missing one.
    SystemPowerSource notAFolder(scratch.Write("not-a-folder", "x\n"));
    EXPECT_TRUE(notAFolder.GetPowerStatus(status));
    EXPECT_EQ(status, PowerStatus{});
}

// Two batteries are one to the program, as the window system reports them:
// the charge of the whole from their summed energy (or charge), critical
// only when the whole is; charging when either charges; the time left from
// the energy and the drain of both. An absent one does not count.
TEST(SystemPowerSource, TwoBatteriesAreReadTogether) {
    // Builds a battery with energy in microwatt-hours and power in microwatts. The capacity text
    // is given apart from the energies, so a case can show which of the two the result comes from.
    const auto battery = [](const char* state, const char* capacity, long long now, long long full,
                            long long power) {
        return std::map<std::string, std::string>{{"type", "Battery"},
                                                  {"status", state},
                                                  {"capacity", capacity},
                                                  {"energy_now", std::to_string(now)},
                                                  {"energy_full", std::to_string(full)},
                                                  {"power_now", std::to_string(power)}};
    };
    const std::map<std::string, std::string> acOff{{"type", "Mains"}, {"online", "0"}};
    const std::map<std::string, std::string> acOn{{"type", "Mains"}, {"online", "1"}};
    struct Case {
        const char* name;
        Supplies supplies;
        PowerStatus expected;
    };
    // Percentages are rounded down: 3.75 gives 3 and 46.5 gives 46. The case with different sizes
    // shows that the energies are summed and the capacities not averaged: 20.4 of 100 Wh is 20 %,
    // where the mean of 3 and 90 would be 46. Only when capacities are all there is does the mean
    // serve. In the last case, counting the absent battery's energy_full of 1 would pull the
    // result just under 3 %, and so down to 2.
    const Case cases[] = {
        // 3.0 Wh of 80 Wh: 3 %, and 3.0 Wh at 5 W last 36 min.
        {"both low: critical",
         {{"AC", acOff},
          {"BAT0", battery("Discharging", "5", 2'000'000, 40'000'000, 5'000'000)},
          {"BAT1", battery("Discharging", "2", 1'000'000, 40'000'000, 0)}},
         {0, 4, 3, 2160, -1}},
        // 37.2 Wh of 80 Wh: 46 %; at 10 W in all, 3 h 43 min 12 s.
        {"one low, the other high: high",
         {{"AC", acOff},
          {"BAT0", battery("Discharging", "3", 1'200'000, 40'000'000, 6'000'000)},
          {"BAT1", battery("Discharging", "90", 36'000'000, 40'000'000, 4'000'000)}},
         {0, 1, 46, 13392, -1}},
        {"one low, the other high, of different sizes: low",
         {{"AC", acOff},
          {"BAT0", battery("Discharging", "3", 2'400'000, 80'000'000, 0)},
          {"BAT1", battery("Discharging", "90", 18'000'000, 20'000'000, 0)}},
         {0, 2, 20, -1, -1}},
        {"one low, the other high, charge in uAh",
         {{"AC", acOff},
          {"BAT0",
           {{"type", "Battery"},
            {"status", "Discharging"},
            {"charge_now", "120000"},
            {"charge_full", "4000000"},
            {"current_now", "1000000"}}},
          {"BAT1",
           {{"type", "Battery"},
            {"status", "Discharging"},
            {"charge_now", "3600000"},
            {"charge_full", "4000000"},
            {"current_now", "0"}}}},
         {0, 1, 46, 13392, -1}},
        {"one low, the other high, capacities only",
         {{"AC", acOff},
          {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "3"}}},
          {"BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "90"}}}},
         {0, 1, 46, -1, -1}},
        {"one charging, the other low and idle: charging",
         {{"AC", acOn},
          {"BAT0", battery("Charging", "10", 4'000'000, 40'000'000, 0)},
          {"BAT1", battery("Not charging", "5", 2'000'000, 40'000'000, 0)}},
         {1, 2 | 8, 7, -1, -1}},
        {"one charging, no mains entry: on mains",
         {{"BAT0", battery("Charging", "50", 20'000'000, 40'000'000, 0)},
          {"BAT1", battery("Full", "100", 40'000'000, 40'000'000, 0)}},
         {1, 1 | 8, 75, -1, -1}},
        {"one not present, the one left low",
         {{"AC", acOff},
          {"BAT0",
           {{"type", "Battery"}, {"present", "0"}, {"energy_now", "0"}, {"energy_full", "1"}}},
          {"BAT1", battery("Discharging", "3", 1'200'000, 40'000'000, 0)}},
         {0, 4, 3, -1, -1}},
    };
    testfiles::ScratchFolder scratch;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemPowerSource source(
            testfiles::WriteSupplies(scratch, std::to_string(++n), c.supplies));
        // A fresh status for every case keeps values of the previous one from hiding a field that
        // was not set.
        PowerStatus status;
        EXPECT_TRUE(source.GetPowerStatus(status));
        EXPECT_EQ(status, c.expected);
    }
}

// Reading and writing use separate action codes for the same timeout, so a code is valid in one
// direction only.
TEST(SystemIdleTimeOuts, RecordsWritesAndRefusesUnknownActions) {
    SystemIdleTimeOuts idle(180, 300, 0);
    // Starts at a value that none of the timeouts has, so a match can only come from the read.
    int value = -1;
    // Asserted rather than expected, since comparing the value makes no sense if the read failed.
    ASSERT_TRUE(idle.Read(IDLE_GET_EXTERNAL_TIMEOUT, value));
    EXPECT_EQ(value, 300);
    EXPECT_TRUE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 140, 0));
    ASSERT_TRUE(idle.Read(IDLE_GET_EXTERNAL_TIMEOUT, value));
    EXPECT_EQ(value, 140);
    // A set code is refused by Read, a get code by Write, and a number that is no known action by
    // Write as well.
    EXPECT_FALSE(idle.Read(IDLE_SET_BATTERY_TIMEOUT, value));
    EXPECT_FALSE(idle.Write(IDLE_GET_THIRD_TIMEOUT, 1, 0));
    EXPECT_FALSE(idle.Write(100, 1, 0));

    FakeIdleTimeOuts fake(180, 300, 180);
    // Failure is set per action code: the write of this timeout is refused, while reading it
    // through its get code still works.
    fake.failing.insert(IDLE_SET_THIRD_TIMEOUT);
    EXPECT_TRUE(fake.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
    EXPECT_FALSE(fake.Write(IDLE_SET_THIRD_TIMEOUT, 200, 0));
    // The refused write of 200 must leave the starting 180 in place. The variable still holds 140
    // from before, so the match proves that the read filled it.
    EXPECT_TRUE(fake.Read(IDLE_GET_THIRD_TIMEOUT, value));
    EXPECT_EQ(value, 180);
    // The log keeps calls in order, refused ones included, with the outcome as the last member. A
    // read is logged with the value it returned and -1 in the place of a write's last argument.
    // Any further call on the fake before this point would need its own entry here.
    EXPECT_EQ(fake.calls,
              (std::vector<FakeIdleTimeOuts::Call>{{IDLE_SET_BATTERY_TIMEOUT, 140, 0, true},
                                                   {IDLE_SET_THIRD_TIMEOUT, 200, 0, false},
                                                   {IDLE_GET_THIRD_TIMEOUT, 180, -1, true}}));
}

}  // namespace
}  // namespace platform
