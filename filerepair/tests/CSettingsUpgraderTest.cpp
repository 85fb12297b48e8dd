/*
 * Checks the upgrade of user files from 1.0 to 1.1 and of parameters files from 1.0 or 1.1 to 1.2.
 * Old files are built byte by byte, written to a scratch folder and passed to the upgrader, whose
 * question and result boxes are answered by a script queued beforehand. A success is read back
 * both as bytes at fixed offsets and through the current file classes, and the backup must equal
 * the old file. A refusal or failure must return kNotUsable and leave the folder with the old
 * bytes and nothing new. One group of tests replaces the write and rename operations to make them
 * fail halfway.
 */
#include "filerepair/CSettingsUpgrader.h"

#include <gtest/gtest.h>

#include <string>

#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CUserFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Text.h"

namespace {

using namespace repairtest;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using platform::MB_OK;
using platform::MB_YESNO;

// The base class supplies host and ui, so they are ready when upgrader is constructed from ui.
struct Upgrade : ::testing::Test, CallerUi {
    ScratchFolder folder;
    CSettingsUpgrader upgrader{ui};

    // Queues the question with the answer Yes. It has to come before the box that reports the
    // result, as the upgrader asks first.
    void ExpectYes(const char* kind) {
        host.ExpectMessageBox(std::string("Attempt to upgrade ") + kind + " File?", MB_YESNO,
                              IDYES);
    }
};

TEST_F(Upgrade, AUserFile10GetsTheAddOnPortTheAnalyserDoesNotUse) {
    struct Case {
        int analyserPort;
        int addOnPort;
    };
    // An analyser on port 0 or 1 leaves port 2 to the add-on; an analyser on port 3 leaves port 1.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.analyserPort);
        const std::string old = UserFileV10(c.analyserPort);
        // The port is part of the file name, so each round finds its plain .bak name free in the
        // shared folder.
        const std::string path =
            folder.Write("Anna" + std::to_string(c.analyserPort) + ".usr", old);
        ExpectYes("User");
        host.ExpectMessageBox("Successfully converted User File V1.0 to V1.1", MB_OK, IDOK);
        EXPECT_EQ(upgrader.CheckAndUpgradeUserFile(path), CSettingsUpgrader::kUsable);
        host.Verify();

        const std::string upgraded = ReadBytes(path);
        // The parts are 16 bytes of header, 168 of identity and ports up to 184, 16 more up to
        // 200, 1048 for the set reference and its two paths up to 1248, and 532 at the end.
        ASSERT_EQ(upgraded.size(), 1780u);
        EXPECT_EQ(upgraded.substr(0, 16), header(1, 1));
        EXPECT_EQ(upgraded.substr(184, 16), le32(1) + le32(7) + le32(0) + le32(0));
        EXPECT_EQ(upgraded.substr(1248), zeros(532)) << "block D as every user record has it";
        CUserFile user;
        // The bytes alone could match and still be refused, so the current reader has to accept
        // the file as well.
        ASSERT_EQ(user.Load(path, 1), 1);
        EXPECT_EQ(user.m_Block1.UserId, 4242);
        EXPECT_EQ(user.m_Block1.UserName, "Anna");
        EXPECT_EQ(user.m_Block1.Email, "anna@example.org");
        EXPECT_EQ(user.m_Block1.AnalyserPort, c.analyserPort);
        EXPECT_EQ(user.m_Block1.AddOnPort, c.addOnPort);
        EXPECT_EQ(user.m_Block3.SetIndex, 3);
        EXPECT_EQ(user.m_Block3.SetId, 99);
        EXPECT_EQ(user.m_Block3.SetFilePath, "/u/Anna/Settings/Anna.set");
        EXPECT_EQ(user.m_Block3.ExportFilePath, "/u/Anna/Tabrixs/Options.opt");
        EXPECT_EQ(ReadBytes(path + ".bak"), old) << "the backup is the old file";
    }
}

// The parameter set as the current version loads it, compared field by
// field with the set it came from.
void ExpectConvertedSet(const ParamSet& s, int index, const std::string& name, bool withAddOn) {
    SCOPED_TRACE(name);
    // The expected values follow from the set's index: set 2 must have id 102 and chamber type
    // 1003. Callers therefore have to build their sets with id 100 + index.
    EXPECT_EQ(s.index, index);
    EXPECT_EQ(s.id, 100 + index);
    EXPECT_EQ(s.name.Get(), name);
    EXPECT_EQ(s.description.Get(), "Set " + name);
    EXPECT_EQ(s.iZType, 1);
    EXPECT_EQ(s.iRecTimeStore, 2);
    EXPECT_EQ(s.reserved170, 0);
    EXPECT_EQ(s.iProbeType, 2);
    EXPECT_EQ(s.fTrans, 0.95f);
    EXPECT_EQ(s.fRSFract, 0.5f);
    const ProbeDefinition d = ProbeDefinition::Read(s.probeDefinition.data());
    EXPECT_EQ(d.Name, "Cuvette " + name);
    EXPECT_EQ(d.ChamberType, 1001 + index);
    // The last of the four factors must be 1.0 in both lists, so that it leaves a product
    // unchanged; a factor of zero would wipe it out.
    EXPECT_EQ(d.PARFactors[3], 1.0f);
    EXPECT_EQ(d.TransmissionFactors[3], 1.0f);
    EXPECT_EQ(d.Area, 2.5f);
    EXPECT_EQ(s.fLAR, 6.25f);
    EXPECT_EQ(s.iControlP, 500);
    EXPECT_EQ(s.iHType, 1);
    EXPECT_EQ(s.fCalCO2, 1006);
    EXPECT_EQ(s.fCalH2O, 12.5f);
    EXPECT_EQ(s.sdbCO2Min, -20);
    EXPECT_EQ(s.sdbH2OMin, -3.0f);
    // A set from version 1.0 has no add-on data, so type, id and path must come out as zero and
    // empty instead of holding stray bytes.
    EXPECT_EQ(s.addOnType, withAddOn ? 1 : 0);
    EXPECT_EQ(s.addOnId, withAddOn ? 77 : 0);
    EXPECT_EQ(s.addOnFile.Get(), withAddOn ? "/u/Anna/Settings/Anna.kfl" : "");
}

TEST_F(Upgrade, AParametersFile11WithThreeSetsKeepsItsIndexBlockAndEverySet) {
    // The index block names set 1 with id 101, neither the first nor the last, so a block that was
    // reset during the upgrade would be noticed.
    const std::string index = le32(1) + le32(101);
    const std::string old = header(1, 1) + index + ParamSetV11(0, 100, "A") +
                            ParamSetV11(1, 101, "B") + ParamSetV11(2, 102, "C");
    const std::string path = folder.Write("Anna.prm", old);
    ExpectYes("Parameters");
    host.ExpectMessageBox("Successfully converted Parameters File V1.1 to V1.2", MB_OK, IDOK);
    EXPECT_EQ(upgrader.CheckAndUpgradeParamFile(path), CSettingsUpgrader::kUsable);
    host.Verify();

    const std::string upgraded = ReadBytes(path);
    // With 16 + 8 + 3 * 1104 this is 3336 bytes.
    EXPECT_EQ(upgraded.size(), 16u + 8u + 3u * 1104u);
    EXPECT_EQ(upgraded.substr(0, 16), header(1, 2));
    EXPECT_EQ(upgraded.substr(16, 8), index);
    for (int k = 0; k < 3; ++k) {
        // A new object for each set makes sure that no field is left over from the set loaded
        // before.
        CParamFile params(host, clock);
        params.path = path;
        ASSERT_EQ(params.LoadOrDefault(k, 100 + k, 0, 1), 1) << k;
        ExpectConvertedSet(params.current, k, std::string(1, static_cast<char>('A' + k)), true);
    }
    EXPECT_EQ(ReadBytes(path + ".bak"), old);
}

TEST_F(Upgrade, AParametersFile10SetEndsWithAnEmptyAddOnBlock) {
    const std::string old = header(1, 0) + le32(0) + le32(100) + ParamSetV10(0, 100, "A");
    const std::string path = folder.Write("Anna.prm", old);
    ExpectYes("Parameters");
    // The step from 1.0 goes straight to 1.2 with one question and one report, not by way of 1.1.
    host.ExpectMessageBox("Successfully converted Parameters File V1.0 to V1.2", MB_OK, IDOK);
    EXPECT_EQ(upgrader.CheckAndUpgradeParamFile(path), CSettingsUpgrader::kUsable);

    const std::string upgraded = ReadBytes(path);
    ASSERT_EQ(upgraded.size(), 16u + 8u + 1104u);
    // The add-on block is the last 532 bytes of the 1104-byte set, and with a single set also the
    // end of the file.
    EXPECT_EQ(upgraded.substr(upgraded.size() - 532), zeros(532));
    const std::string one = f32(1.0f);
    // The set starts at 24, after the header and index block, and its probe definition 192 bytes
    // further on. The two floats are therefore at 440 and 460 of the file.
    EXPECT_EQ(upgraded.substr(24 + 192 + 224, 4), one);
    EXPECT_EQ(upgraded.substr(24 + 192 + 244, 4), one);
    CParamFile params(host, clock);
    params.path = path;
    ASSERT_EQ(params.LoadOrDefault(0, 100, 0, 1), 1);
    ExpectConvertedSet(params.current, 0, "A", false);
    EXPECT_EQ(ReadBytes(path + ".bak"), old);
}

TEST_F(Upgrade, AFileOfTheOlderVersionThatIsDamagedIsLeftAsItWas) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        bool user;
        const char* message;
    };
    // The question is still asked in these cases, since the version in the header is a known older
    // one; the damage shows up only during conversion. One or two extra bytes count as damage just
    // like a set cut to 1000 bytes. In the last case the bytes are good and the extension alone is
    // wrong.
    const Case cases[] = {
        {"user 1.0", "Anna.usr", UserFileV10(1) + "x", true,
         "Unable to convert User File V1.0 to V1.1"},
        {"parameters 1.0", "Anna.prm",
         header(1, 0) + le32(0) + le32(1) + ParamSetV10(0, 1, "A") + "xx", false,
         "Unable to convert Parameters File V1.0 to V1.2"},
        {"parameters 1.1", "Anna.prm",
         header(1, 1) + le32(0) + le32(1) + ParamSetV11(0, 1, "A").substr(0, 1000), false,
         "Unable to convert Parameters File V1.1 to V1.2"},
        {"user 1.0 without the user file's extension", "Anna.dat", UserFileV10(1), true,
         "Unable to convert User File V1.0 to V1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share file names, so each has its own folder and the listing below shows the
        // traces of that case alone.
        ScratchFolder own;
        const std::string path = own.Write(c.file, c.bytes);
        ExpectYes(c.user ? "User" : "Parameters");
        host.ExpectMessageBox(c.message, MB_OK, IDOK);
        const int result = c.user ? upgrader.CheckAndUpgradeUserFile(path)
                                  : upgrader.CheckAndUpgradeParamFile(path);
        EXPECT_EQ(result, CSettingsUpgrader::kNotUsable);
        host.Verify();
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(Names(own.Path()), std::vector<std::string>{c.file}) << "no backup";
    }
}

TEST_F(Upgrade, OnlyTheMinorVersionIsUpgradedAndOnlyAfterYes) {
    const std::string path = folder.Write("Anna.usr", UserFileV10(1));
    host.ExpectMessageBox("Attempt to upgrade User File?", MB_YESNO, IDNO);
    EXPECT_EQ(upgrader.CheckAndUpgradeUserFile(path), CSettingsUpgrader::kNotUsable);
    EXPECT_EQ(ReadBytes(path), UserFileV10(1));

    // The length is 16 + 1764 = 1780, that of a current user file, which leaves the major version
    // as the reason for the refusal.
    const std::string major = folder.Write("Bob.usr", header(2, 1) + std::string(1764, '\0'));
    host.ExpectMessageBox("Cannot recover User File V2 to V1", MB_OK, IDOK);
    EXPECT_EQ(upgrader.CheckAndUpgradeUserFile(major), CSettingsUpgrader::kNotUsable);
    const std::string params = folder.Write("Bob.prm", header(3, 2) + le32(0) + le32(0));
    host.ExpectMessageBox("Cannot recover Parameters File V3 to V1", MB_OK, IDOK);
    EXPECT_EQ(upgrader.CheckAndUpgradeParamFile(params), CSettingsUpgrader::kNotUsable);
    // A file that is missing or of another damage is not for an upgrade.
    EXPECT_EQ(upgrader.CheckAndUpgradeUserFile(folder.File("none.usr")),
              CSettingsUpgrader::kNotUsable);
    // Only the three boxes queued above belong to this test; the absent file is turned down
    // without one.
    host.Verify();
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Anna.usr", "Bob.prm", "Bob.usr"}));
}

TEST_F(Upgrade, AnOlderBackupIsKeptAndTheNewOneTakesTheNextFreeName) {
    const std::string old = UserFileV10(1);
    const std::string path = folder.Write("Anna.usr", old);
    folder.Write("Anna.usr.bak", "an older backup");
    folder.Write("Anna.usr.bak.1", "and another");
    ExpectYes("User");
    host.ExpectMessageBox("Successfully converted User File V1.0 to V1.1", MB_OK, IDOK);
    EXPECT_EQ(upgrader.CheckAndUpgradeUserFile(path), CSettingsUpgrader::kUsable);
    EXPECT_EQ(ReadBytes(path + ".bak"), "an older backup");
    EXPECT_EQ(ReadBytes(path + ".bak.1"), "and another");
    // The names .bak and .bak.1 are taken, so the search ends at .bak.2 and neither older backup
    // is overwritten.
    EXPECT_EQ(ReadBytes(path + ".bak.2"), old);
}

TEST_F(Upgrade, AFailureWhileWritingLeavesTheOldFileAndNothingElse) {
    struct Case {
        const char* name;
        int failingWrite;  // 1 the backup, 2 the new file; 0 none
        bool failingRename;
    };
    const Case cases[] = {
        {"backup", 1, false},
        {"new file", 2, false},
        {"rename", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        const std::string old = header(1, 1) + le32(0) + le32(1) + ParamSetV11(0, 1, "A");
        const std::string path = own.Write("Anna.prm", old);
        int writes = 0;
        CUpgradeFiles::Ops ops;
        // The lambda refers to writes and c, which live in this round of the loop and so outlast
        // the upgrader that calls it.
        ops.write = [&](platform::File& file, std::string_view bytes) {
            // The count goes up before the comparison, so the backup is write 1 and the new file
            // write 2. A failingWrite of 0 never matches, and both writes then succeed before the
            // rename fails.
            if (++writes == c.failingWrite) {
                // Half of it reaches the disk before the disk is full.
                file.Write(bytes.data(), bytes.size() / 2);
                throw platform::FileException(platform::FileException::diskFull,
                                              file.GetFilePath());
            }
            file.Write(bytes.data(), bytes.size());
        };
        if (c.failingRename) {
            ops.rename = [](const std::string& from, const std::string&) {
                throw platform::FileException(platform::FileException::accessDenied, from);
            };
        }
        CSettingsUpgrader failing(ui, CUpgradeFiles(ops));
        ExpectYes("Parameters");
        // Two boxes come in this order: the cause of the failed operation, then the general report
        // that the conversion did not work.
        host.ExpectMessageBox(c.failingRename ? "Access to " : "The disk is full", IDOK,
                              platform::ScriptedHost::Match::Contains);
        host.ExpectMessageBox("Unable to convert Parameters File V1.1 to V1.2", MB_OK, IDOK);
        EXPECT_EQ(failing.CheckAndUpgradeParamFile(path), CSettingsUpgrader::kNotUsable);
        host.Verify();
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(Names(own.Path()), std::vector<std::string>{"Anna.prm"})
            << "no temporary file and no backup left";
    }
}

}  // namespace
