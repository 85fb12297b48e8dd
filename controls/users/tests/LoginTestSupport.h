#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/settings/CUserFile.h"

namespace logintest {

// A fresh application folder per test, removed afterwards; the process id
// keeps parallel runs apart.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("mendra_") + std::to_string(::getpid()) + "_" +
                info->test_suite_name() + "_" + info->name());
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

#include "controls/users/UserListFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "platform/core/AtomicFile.h"

namespace logintest {

// A user's folder with user, parameters and settings files, as a new user
// gets them; returns the user file's path.
inline std::string MakeUser(const std::string& app, const std::string& name, platform::Host& host,
                            const platform::Clock& clock) {
    const std::string folder = app + "/Users/" + name;
    std::filesystem::create_directories(folder + "/Settings");
    std::filesystem::create_directories(folder + "/Tabrixs");
    const std::string usr = folder + "/" + name + ".usr";
    CUserFile user(host, clock);
    user.SetDefaultUserDetails();
    user.m_Block1.UserName = name;
    EXPECT_EQ(user.DoSave(usr), 1);
    CParamFile params(host, clock);
    params.path = user.m_ParamFile;
    EXPECT_EQ(params.DoSave(), 1);
    CSetFile set(host, clock);
    set.m_Path = user.m_SetFile;
    set.SetDefaultSet(0);
    set.SetDefaultNames();
    set.m_Set.Params = {params.current.index, params.current.id, params.path};
    EXPECT_EQ(set.DoSave(), 1);
    user.SetSetFile(set.m_Path, set.m_Set.Id, set.m_Set.Index);
    EXPECT_EQ(user.DoSave(usr), 1);
    return usr;
}

// Little-endian and UTF-16 builders for hand-made list files.
inline std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    }
    return s;
}
inline std::string utf16(const std::string& ascii, size_t chars) {
    std::string s(chars * 2, '\0');
    for (size_t i = 0; i < ascii.size() && i + 1 < chars; ++i) {
        s[2 * i] = ascii[i];
    }
    return s;
}
inline std::string ListHead(int32_t platformId, int32_t lastUser) {
    return le32(1) + le32(0) + le32(platformId) + le32(0) + le32(lastUser);
}
inline std::string ListEntry(int32_t id, const std::string& name, const std::string& usr,
                             int32_t selected) {
    return le32(id) + utf16(name, 40) + utf16(usr, 260) + le32(selected);
}

inline size_t FileSize(const std::string& path) {
    return static_cast<size_t>(std::filesystem::file_size(path));
}

}  // namespace logintest

namespace logintest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace logintest

namespace logintest {

// User "Al" as a new user gets him, in a fresh application folder, with the
// control holding his user file and folder; `Events` is the main window's
// side.
template <class Events>
struct NewUserFixture : ::testing::Test, mendratest::BasicMendraFixture<Events> {
    TempFolder app;
    std::string usr;
    std::string setFile;
    std::string prmFile;

    NewUserFixture() {
        this->ctrl.SetSzAppPath(app.str());
        usr = MakeUser(app.str(), "Al", this->host, this->clock);
        setFile = LoadUser(usr).m_SetFile;
        this->ctrl.SetSzUserFileName(usr);
        this->ctrl.SetSzUserDir(app / "Users/Al");
    }
    CSetFile LoadSet(int index, int id = 0) {
        CSetFile set(this->host, this->clock);
        EXPECT_EQ(set.GetDetails(setFile, index, id, 0, 1), 1) << index;
        return set;
    }
};

}  // namespace logintest
