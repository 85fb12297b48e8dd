#include "platform/device/PowerStatus.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/device/IdleTimeOuts.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A power-supply folder as the kernel lays it out: one folder per supply,
// one attribute per file.
using Supplies = std::map<std::string, std::map<std::string, std::string>>;

std::string MakeSupplies(const Supplies& supplies) {
    char tmpl[] = "/tmp/orvane-power-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    for (const auto& [name, attributes] : supplies) {
        fs::create_directories(fs::path(root) / name);
        for (const auto& [attribute, value] : attributes) {
            std::ofstream(fs::path(root) / name / attribute) << value << "\n";
        }
    }
    return root;
}

TEST(SystemPowerSource, MapsSupplyInformationToPowerStatus) {
    struct Case {
        const char* name;
        Supplies supplies;
        PowerStatus expected;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = MakeSupplies(c.supplies);
        SystemPowerSource source(root);
        PowerStatus status;
        status.acLineStatus = 7;  // overwritten
        EXPECT_TRUE(source.GetPowerStatus(status));
        EXPECT_EQ(status, c.expected);
        fs::remove_all(root);
    }
    // Where the folder cannot be read, nothing is known.
    SystemPowerSource missing("/nonexistent/power_supply");
    PowerStatus status;
    EXPECT_TRUE(missing.GetPowerStatus(status));
    EXPECT_EQ(status, PowerStatus{});
    const std::string file = MakeSupplies({});
    std::ofstream(fs::path(file) / "not-a-folder") << "x\n";
    SystemPowerSource notAFolder((fs::path(file) / "not-a-folder").string());
    EXPECT_TRUE(notAFolder.GetPowerStatus(status));
    EXPECT_EQ(status, PowerStatus{});
    fs::remove_all(file);
}

TEST(SystemIdleTimeOuts, RecordsWritesAndRefusesUnknownActions) {
    SystemIdleTimeOuts idle(180, 300, 0);
    int value = -1;
    ASSERT_TRUE(idle.Read(IDLE_GET_EXTERNAL_TIMEOUT, value));
    EXPECT_EQ(value, 300);
    EXPECT_TRUE(idle.Write(IDLE_SET_EXTERNAL_TIMEOUT, 140, 0));
    ASSERT_TRUE(idle.Read(IDLE_GET_EXTERNAL_TIMEOUT, value));
    EXPECT_EQ(value, 140);
    EXPECT_FALSE(idle.Read(IDLE_SET_BATTERY_TIMEOUT, value));
    EXPECT_FALSE(idle.Write(IDLE_GET_THIRD_TIMEOUT, 1, 0));
    EXPECT_FALSE(idle.Write(100, 1, 0));

    FakeIdleTimeOuts fake(180, 300, 180);
    fake.failing.insert(IDLE_SET_THIRD_TIMEOUT);
    EXPECT_TRUE(fake.Write(IDLE_SET_BATTERY_TIMEOUT, 140, 0));
    EXPECT_FALSE(fake.Write(IDLE_SET_THIRD_TIMEOUT, 200, 0));
    EXPECT_TRUE(fake.Read(IDLE_GET_THIRD_TIMEOUT, value));
    EXPECT_EQ(value, 180);
    EXPECT_EQ(fake.calls,
              (std::vector<FakeIdleTimeOuts::Call>{{IDLE_SET_BATTERY_TIMEOUT, 140, 0, true},
                                                   {IDLE_SET_THIRD_TIMEOUT, 200, 0, false},
                                                   {IDLE_GET_THIRD_TIMEOUT, 180, -1, true}}));
}

}  // namespace
}  // namespace platform
