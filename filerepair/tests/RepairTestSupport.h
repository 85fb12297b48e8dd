#pragma once

// What the tests of the repair library share: the caller's user interface,
// hand-made files of the older versions, and a look at a folder's files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "filerepair/SorvikExports.h"
#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace repairtest {

using namespace s1test;
using Script = platform::ScriptedHost::DialogScript;

// The caller's thread: its loop on a manual clock, its person, its Ui.
struct CallerUi {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
};

// The library runs on the caller's Ui for the test's duration.
struct UiScope {
    explicit UiScope(platform::Ui& ui) { SorvikDll_UseUi(&ui); }
    ~UiScope() { SorvikDll_UseUi(nullptr); }
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;
};

inline std::string le16u(uint16_t v) {
    return le16(static_cast<int16_t>(v));
}

// A 264-byte probe and chamber definition of the older layout; `seed` makes
// its values its own.
inline std::string OldDefinition(int seed, const std::string& name,
                                 const std::string& description) {
    std::string d;
    for (int k = 0; k < 12; ++k) {
        d += k == 6 ? le32(1000 + seed) : le32(100 * seed + k);  // 24: the chamber type
    }
    d += utf16(description, 50);
    d += utf16(name, 26);
    d += le32(4000 + seed);                                 // 200: serial number
    d += le32(1);                                           // 204: light type
    d += f32(1.5f) + f32(0.25f) + f32(0.5f) + f32(0.75f);   // 208: PAR factors
    d += f32(0.9f) + f32(0.91f) + f32(0.92f) + f32(0.93f);  // 224: transmission factors
    d += f32(6.25f) + f32(0.3f) + f32(300.0f) + le32(5) + f32(0.1f) + f32(2.5f);
    return d;
}

// A parameter set of version 1.1 (1096 bytes); its first 564 bytes are the
// version 1.0 set.
inline std::string ParamSetV11(int index, int id, const std::string& name) {
    std::string s = le32(index) + le32(id) + utf16(name, 25) + utf16("Set " + name, 51);
    s += le16(1) + le16(0) + le16(3) + le16(1) + le16(2);  // 160: block 1
    s += std::string("\xEE\xEE", 2);                       // 170: becomes zero
    s += le16(2) + le16(1) + f32(0.95f) + f32(1.42f) + le16(0) + le16(1) + f32(0.5f);
    s += OldDefinition(index + 1, "Cuvette " + name, "Leaf cuvette of set " + name);
    s += f32(6.25f) + f32(300.0f) + le32(400) + le32(10) + le32(25) + le32(500);  // 456
    s += le16(2) + le16(1);
    for (int k = 0; k < 7; ++k) {
        s += le32(1000 + k);  // block 5
    }
    s += f32(12.5f);
    s += std::string(32, '\x07');                           // reserved
    s += le32(2000) + le32(-20) + f32(30.0f) + f32(-3.0f);  // 548: stored differential balance
    s += le32(1) + le32(3) + le32(77) + utf16("/u/Anna/Settings/Anna.kfl", 260);  // 564
    return s;
}

inline std::string ParamSetV10(int index, int id, const std::string& name) {
    return ParamSetV11(index, id, name).substr(0, 564);
}

// A user file of version 1.0: block A and block C.
inline std::string UserFileV10(int analyserPort, int32_t id = 4242,
                               const std::string& name = "Anna") {
    std::string a = le32(id) + utf16(name, 40) + utf16("anna@example.org", 40) +
                    le16u(static_cast<uint16_t>(analyserPort)) + le16u(0x5555);
    std::string c = le32(3) + le32(99) + utf16("/u/Anna/Settings/Anna.set", 260) +
                    utf16("/u/Anna/Tabrixs/Options.opt", 260);
    return header(1, 0) + a + c;
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace repairtest
