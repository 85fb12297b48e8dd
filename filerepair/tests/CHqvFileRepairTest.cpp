/*
 * Drives the upgrade of a cuvette file from version 1.0 to 1.1 on real files in a scratch folder,
 * while a scripted host answers the message boxes. A test writes the bytes, queues the boxes it
 * expects and only then calls FixHqvFile, because the boxes are answered from that script during
 * the call. The outcome is judged by raw bytes, by the folder listing and, after a success, by
 * loading the file through CHqvFile. A return of 1 covers an upgraded or absent file, 0 one that
 * was left as it was.
 */
#include "filerepair/CHqvFileRepair.h"

#include <gtest/gtest.h>

#include <string>

#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CHqvFile.h"

namespace {

using namespace repairtest;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

const unsigned kWarning = platform::MB_OK | platform::MB_ICONWARNING;

// The given text must end with its own line break, since the closing row of dashes is joined
// directly to it.
std::string Warning(const std::string& text) {
    return "Custom Cuvette File\r\nIt is not possible to upgrade the Custom Cuvette File.\r\n"
           "--------------\r\n" +
           text +
           "--------------\r\nPlease report this error to Dravik.\r\n\r\nTo avoid seening this "
           "message, please rename 'PELNO.hqv'";
}

// The entries follow the 16-byte header at once; no index block stands between them.
std::string HqvV10(int entries, int32_t platformId = 1) {
    std::string bytes = header(1, 0, platformId);
    for (int k = 0; k < entries; ++k) {
        bytes += OldDefinition(k + 1, "Custom " + std::to_string(k), "My own cuvette");
    }
    return bytes;
}

// ui comes from the CallerUi base, so it exists before repair takes it. path is just a name inside
// the folder until a test writes to it.
struct HqvRepair : ::testing::Test, CallerUi {
    ScratchFolder folder;
    CHqvFileRepair repair{ui};
    std::string path = folder.File("Pelno.hqv");
};

TEST_F(HqvRepair, AFileThatIsNotThereHasNothingToFix) {
    EXPECT_EQ(repair.FixHqvFile(path, folder.Path()), 1);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(HqvRepair, AVersion10FileIsUpgradedAfterYesWithItsBackupBeside) {
    const std::string old = HqvV10(3, 7);
    WriteBytes(path, old);
    host.ExpectMessageBox("Upgrade HQV File?", platform::MB_YESNO | platform::MB_ICONQUESTION,
                          IDYES);
    host.ExpectMessageBox("Successfully Upgraded HQV File.",
                          platform::MB_OK | platform::MB_ICONINFORMATION, IDOK);
    EXPECT_EQ(repair.FixHqvFile(path, folder.Path()), 1);
    host.Verify();

    const std::string upgraded = ReadBytes(path);
    // A header of 16 bytes and 3 entries of 272 bytes make 832.
    ASSERT_EQ(upgraded.size(), 832u);
    // The old header carried platform id 7, so this also shows that the id is rewritten to 1 and
    // not copied.
    EXPECT_EQ(upgraded.substr(0, 16), header(1, 1, 1));
    CHqvFile hqv(folder.Path());
    ASSERT_EQ(hqv.Load(), 1);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Entry 2, for example, starts at 16 + 272 * 2 = 560, which puts its two floats at 784 and
        // 804.
        EXPECT_EQ(upgraded.substr(16 + 272 * k + 224, 4), f32(1.0f));
        EXPECT_EQ(upgraded.substr(16 + 272 * k + 244, 4), f32(1.0f));
        ASSERT_EQ(hqv.ReadNextEntry(), k + 1);
        EXPECT_EQ(hqv.m_Definition.Name, "Custom " + std::to_string(k));
        EXPECT_EQ(hqv.m_Definition.Description, "My own cuvette");
        EXPECT_EQ(hqv.m_Definition.ChamberType, 1001 + k);
        EXPECT_EQ(hqv.m_Definition.Transmission, 0.9f);
    }
    EXPECT_EQ(ReadBytes(path + ".bak"), old);
}

TEST_F(HqvRepair, WhatCannotBeFixedIsExplainedAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string p = path;
    // Three refusals are told apart. A file already at 1.1, with a reserved value set or too short
    // for a header cannot be fixed; another major or minor version cannot be upgraded; a 1.0 file
    // with stray bytes or 101 entries has errors. The 101 entries are whole, so their number alone
    // is the reason.
    const Case cases[] = {
        {"the current version", header(1, 1) + std::string(272, '\0'),
         "Cannot 'fix' HQV File [" + p + "]\r\n"},
        {"a reserved value", header(1, 0, 1, 9), "Cannot 'fix' HQV File [" + p + "]\r\n"},
        {"shorter than a header", "0123", "Cannot 'fix' HQV File [" + p + "]\r\n"},
        {"major version 2", header(2, 0) + std::string(264, '\0'),
         "Cannot Upgrade HQV File [" + p + "]\r\n"},
        {"version 1.3", header(1, 3), "Cannot Upgrade HQV File [" + p + "]\r\n"},
        {"100 entries and 10 bytes", HqvV10(100) + std::string(10, 'x'),
         "Errors in HQV File [" + p + "]\r\n"},
        {"101 entries", HqvV10(101), "Errors in HQV File [" + p + "]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        host.ExpectMessageBox(Warning(c.text), kWarning, IDOK);
        EXPECT_EQ(repair.FixHqvFile(path, folder.Path()), 0);
        host.Verify();
        EXPECT_EQ(ReadBytes(path), c.bytes);
        // The listing would also show a backup or temporary file left behind by a refusal.
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Pelno.hqv"});
    }
}

TEST_F(HqvRepair, AFileElsewhereNamesBothPlaces) {
    ScratchFolder other;
    // This is a sound 1.0 file, so its place is the sole reason for the refusal.
    const std::string elsewhere = other.Write("Pelno.hqv", HqvV10(1));
    host.ExpectMessageBox(
        Warning("Existing HQV file not in same location as expected.\r\nCurrent[" + elsewhere +
                "]\r\nExpected[" + path + "]\r\n"),
        kWarning, IDOK);
    EXPECT_EQ(repair.FixHqvFile(elsewhere, folder.Path()), 0);
    const std::string missing = folder.File("no such folder");
    host.ExpectMessageBox(
        Warning("Unable to find expected default directory.\r\n[" + missing + "]\r\n"), kWarning,
        IDOK);
    EXPECT_EQ(repair.FixHqvFile(elsewhere, missing), 0);
    host.Verify();
    EXPECT_EQ(ReadBytes(elsewhere), HqvV10(1));
}

TEST_F(HqvRepair, NoOrAFailedWriteLeavesTheFileAsItWas) {
    const std::string old = HqvV10(2);
    WriteBytes(path, old);
    host.ExpectMessageBox("Upgrade HQV File?", IDNO);
    EXPECT_EQ(repair.FixHqvFile(path, folder.Path()), 0);

    CUpgradeFiles::Ops ops;
    // Just the last step fails, after the answer was Yes; whatever was written up to then has to
    // be gone from the listing below.
    ops.rename = [](const std::string& from, const std::string&) {
        throw platform::FileException(platform::FileException::hardIO, from);
    };
    CHqvFileRepair failing(ui, CUpgradeFiles(ops));
    host.ExpectMessageBox("Upgrade HQV File?", IDYES);
    host.ExpectMessageBox("A hardware error occurred", IDOK,
                          platform::ScriptedHost::Match::Contains);
    EXPECT_EQ(failing.FixHqvFile(path, folder.Path()), 0);
    host.Verify();
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Pelno.hqv"});
}

}  // namespace
