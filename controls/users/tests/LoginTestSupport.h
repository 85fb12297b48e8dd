#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/settings/CUserFile.h"

namespace logintest {

// A fresh application folder per test, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("mn2_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::string str() const { return path.string(); }
};

// A user file with the given ports, written the way the program writes it.
inline std::string MakeUserFile(const std::string& path, const std::string& name, int analyserPort,
                                int addOnPort, platform::Host& host, const platform::Clock& clock) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CUserFile user(host, clock);
    user.SetDefaultUserDetails();
    user.m_Block1.UserName = name;
    EXPECT_EQ(user.DoSave(path), 1);
    user.m_Block1.AnalyserPort = static_cast<int16_t>(analyserPort);
    user.m_Block1.AddOnPort = static_cast<int16_t>(addOnPort);
    EXPECT_EQ(user.DoSave(path), 1);
    return path;
}

inline CUserFile LoadUser(const std::string& path) {
    CUserFile user;
    EXPECT_EQ(user.Load(path, 1), 1);
    return user;
}

}  // namespace logintest
