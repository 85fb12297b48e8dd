/*
 * Checks how a user file is saved, loaded and refused, comparing the class with bytes assembled
 * independently of it. The fixture supplies a scratch folder, a scripted host that answers message
 * boxes and a clock set by hand, so results repeat. Saves are compared byte for byte, and loads by
 * field, status and the box shown. A refused load or a failed save must leave the file on disk
 * unchanged.
 */
#include "lib/settings/CUserFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/core/RuntimeRandom.h"
#include "platform/testing/ScriptedHost.h"

using namespace s1test;
using platform::ScriptedHost;

namespace {

// The person's name and email are UTF-16 because the tests put accented letters in them. The two
// paths are plain strings, widened byte by byte, so they must stay ASCII.
struct UserBytes {
    int32_t id = 0;
    std::u16string name;
    std::u16string email;
    int16_t analyserPort = 0;
    int16_t addOnPort = 0;
    int32_t setIndex = 0;
    int32_t setId = 0;
    std::string setFile;
    std::string exportFile;
};

// A user file, block by block.
std::string UserFileBytes(const UserBytes& u) {
    // The sizes are 16 for the header, then 168, 16, 1048 and 532 for the four blocks, 1780 bytes
    // in all. Tests below rely on that total.
    std::string f = header(1, 1);
    f += le32(u.id) + units16(u.name, 40) + units16(u.email, 40) + le16(u.analyserPort) +
         le16(u.addOnPort);                      // block 1
    f += le32(1) + le32(7) + le32(0) + le32(0);  // block 2
    f += le32(u.setIndex) + le32(u.setId) + utf16(u.setFile, 260) + utf16(u.exportFile, 260);
    f += zeros(532);  // block 4
    return f;
}

class CUserFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("jo.usr");
    // The paths the class derives are compared with the resolved folder, so a symbolic link on the
    // way to the scratch folder makes no difference. It is declared after dir because its
    // initializer uses it.
    std::string folder = std::filesystem::canonical(dir.Path()).string();
};

TEST_F(CUserFileTest, SavingANewUserWritesTheDefaults) {
    CUserFile user(host, clock);
    // Only the id and name are set here. The other expected values come from the object's own
    // defaults, and the settings path from the file's place and stem: jo.usr gives Settings/jo.set
    // beside it.
    user.m_Block1.UserId = 42;
    user.m_Block1.UserName = "Jo";
    ASSERT_EQ(1, user.DoSave(path));
    const std::string expected = UserFileBytes(
        {42, u"Jo", u"name@example.com", 1, 2, 0, 0, folder + "/Settings/jo.set", ""});
    const std::string written = ReadBytes(path);
    EXPECT_EQ(1780u, written.size());
    EXPECT_EQ(-1, FirstDifference(expected, written));
    EXPECT_EQ(folder + "/Settings/jo.set", user.m_SetFile);
    EXPECT_EQ(folder + "/Settings/jo.prm", user.m_ParamFile);
    // No parameter file exists in the scratch folder, so its path is filled in and it is flagged
    // as missing.
    EXPECT_EQ(1, user.m_ParamFileMissing);
    EXPECT_EQ(folder + "/", user.m_UserFolder);
}

TEST_F(CUserFileTest, LoadsEveryFieldWithNamesOfTheLongestLength) {
    // 39 units each, the most that fits with the terminator; "é" and "ü" are
    // one unit, so the texts stay whole.
    const std::u16string name = u"é" + std::u16string(38, u'n');
    const std::u16string email = std::u16string(38, u'm') + u"ü";
    // The stored paths point outside the scratch folder, so the checks below show that Load keeps
    // them as written instead of deriving them from the file's own location.
    WriteBytes(path, UserFileBytes({1234, name, email, 3, 4, 6, 5151, "/u/Settings/jo.set",
                                    "/u/Export/out.csv"}));
    CUserFile user(host, clock);
    ASSERT_EQ(1, user.Load(path, 0));
    EXPECT_EQ(1, user.m_Status);
    EXPECT_EQ(1234, user.m_Block1.UserId);
    EXPECT_EQ("é" + std::string(38, 'n'), user.m_Block1.UserName);
    EXPECT_EQ(std::string(38, 'm') + "ü", user.m_Block1.Email);
    EXPECT_EQ(3, user.m_Block1.AnalyserPort);
    EXPECT_EQ(4, user.m_Block1.AddOnPort);
    EXPECT_EQ((std::array<int32_t, 4>{1, 7, 0, 0}), user.m_Block2);
    EXPECT_EQ(6, user.m_Block3.SetIndex);
    EXPECT_EQ(5151, user.m_Block3.SetId);
    EXPECT_EQ("/u/Settings/jo.set", user.m_SetFile);
    EXPECT_EQ("/u/Export/out.csv", user.m_ExportFile);
    EXPECT_EQ((FileHead{1, 1, 1, 0}), user.m_FileHead);

    // Saved again, the file comes back byte for byte.
    const std::string before = ReadBytes(path);
    ASSERT_EQ(1, user.DoSave(path));
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
}

TEST_F(CUserFileTest, LoadFailures) {
    const std::string good = UserFileBytes({1, u"Jo", u"", 1, 2, 0, 0, "", ""});
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        const char* box;  // shown when not quiet
    };
    // Dropping the first 16 bytes of the good file lets a case supply its own header. Both version
    // numbers must match, with 2 for a wrong major and 3 for a wrong minor, while platform 5 still
    // loads. Of these failures only the wrong size shows a box.
    const Case cases[] = {
        {"header only", header(1, 1), 1000, nullptr},
        {"one byte short", good.substr(0, 1779), 14,
         "File size invalid [14]\r\nFile Error [Unexpected Size]"},
        {"other major version", header(2, 1) + good.substr(16), 2, nullptr},
        {"other minor version", header(1, 0) + good.substr(16), 3, nullptr},
        {"platform not checked", header(1, 1, 5) + good.substr(16), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        for (int quiet : {1, 0}) {
            if (c.box != nullptr && quiet == 0) {
                host.ExpectMessageBox("User File Error\r\n'" + path + "'\r\n" + c.box,
                                      platform::MB_OK, platform::IDOK);
            }
            CUserFile user(host, clock);
            // Load returns 1 only with status 1; every other status comes back as 0.
            EXPECT_EQ(c.status == 1 ? 1 : 0, user.Load(path, quiet));
            EXPECT_EQ(c.status, user.m_Status);
        }
        // Loading must not rewrite the file, even when it is refused.
        EXPECT_EQ(c.bytes, ReadBytes(path));
    }
    CUserFile user(host, clock);
    EXPECT_EQ(0, user.Load("", 0));
    EXPECT_EQ(11, user.m_Status);
    EXPECT_EQ(0, user.Load(dir.File("missing.usr"), 1));
    EXPECT_EQ(13, user.m_Status);
}

TEST_F(CUserFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string before = UserFileBytes({9, u"Jo", u"jo@x", 1, 2, 3, 4, "/s.set", ""});
    WriteBytes(path, before);
    CUserFile user(host, clock);
    ASSERT_EQ(1, user.Load(path, 1));
    user.m_Block1.UserName = "Changed";
    host.ExpectMessageBox("disk is full", platform::IDOK, ScriptedHost::Match::Contains);
    {
        // The full file needs 1780 bytes, so a limit of 1000 makes the save fail. The inner scope
        // lifts the limit before the file is read back.
        FileSizeLimit limit(1000);
        EXPECT_EQ(0, user.DoSave(path));
    }
    EXPECT_EQ(22, user.m_Status);
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
}

TEST_F(CUserFileTest, Defaults) {
    CUserFile user(host, clock);
    user.SetDefaultUserDetails();
    // The id is drawn from a generator seeded with the clock's time. The manual clock stands
    // still, so seeding a second generator the same way gives the same id.
    EXPECT_EQ(platform::RuntimeRandom::SeededWithTime(clock.WallTime()).NextId(),
              user.m_Block1.UserId);
    EXPECT_EQ(1, user.m_Block1.AnalyserPort);
    EXPECT_EQ(0, user.m_Block1.AddOnPort);
    EXPECT_EQ(CUserFile::kPlaceholderEmail, user.m_Block1.Email);
    int analyser = 0;
    int addOn = 0;
    CUserFile::GetDefaultComPorts(analyser, addOn);
    EXPECT_EQ(1, analyser);
    EXPECT_EQ(2, addOn);
    // The arguments run path, id, index, whereas the block stores the index first: 77 and 3 become
    // 3, 77.
    user.SetSetFile("/u/Settings/a.set", 77, 3);
    user.SetExportFile("/u/e.csv");
    EXPECT_EQ((UserFilesBlock{3, 77, "/u/Settings/a.set", "/u/e.csv"}), user.m_Block3);
}

}  // namespace
