/*
 * Checks, byte for byte in most tests, the text lines that the control appends to a data file.
 * LogIn() gives the control a user and a parameter set, Receive() the values an analyser reports,
 * and WriteFileHeaderInfo() then names the data file and writes its header. The later writers take
 * no path of their own or compare theirs with that file, so this call comes first. Reported
 * control values go in while a recording runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/records/CPluginTexts.h"
#include "platform/testing/TestFiles.h"

namespace {

using mendratest::CuvetteDefinition;
using mendratest::CuvetteSet;
using mendratest::MendraFixture;
using recordtest::Head;
using recordtest::Line;
using recordtest::ReadBytes;
using recordtest::SameBytes;
using recordtest::ScratchFolder;
using testfiles::FileSizeLimit;

// The received blocks a connected analyser reported.
void Receive(CMendraCtrl& ctrl) {
    // Called before the recording starts, these reports fill stored values that the header and
    // settings lines use later. While recording, the B4 and B2 reports also append a control line.
    ctrl.QInfoB8(123456, 29536, 100, 1.05f, 123, 20, 1);
    ctrl.QInfoB2(5, 1, 1, 0.15f, 0.3f, 0, 1, 0.5f);
    ctrl.QInfoB4(2.5f, 150.0f, 380.4f, 50.0f, 25.0f, 1200.0f, 2, 1);
}

// A user, a set and its probe definition with free text that needs escaping.
void LogIn(CMendraCtrl& ctrl) {
    // The tab in the name and the line break in the description would split a field or a line if
    // written raw. They reach the file as \t and \n, two characters each, and a backslash is
    // doubled: C:\new becomes C:\\new.
    ctrl.SetSzUserName("Anna\tB");
    ctrl.SetSzUserEmail("anna@example.org");
    ParamSet set = CuvetteSet();
    ProbeDefinition d = CuvetteDefinition();
    d.Name = "Broad\tLeaf";
    d.Description = "Line1\r\nLine2 C:\\new";
    d.Write(set.probeDefinition.data());
    ctrl.SetCurrentParams(set);
}

const std::string kSessionHead = Line(Head(1, 2, 1, 0)) + Line(";[SESSIONTIME]=3\t5\t2024\t14\t7");
// The header block is kept apart from the session head because a file that already has a head gets
// the block alone.
const std::string kHeaderLines =
    Line(";[HEADER]") + Line(";General=0\t20\t123\t1.05\t1\tAnna\\tB\tanna@example.org") +
    Line(
        ";ProbeInfoGeneral=1\t2\tBroad\\tLeaf\tLine1\\nLine2 C:\\\\new\t2\t77\t0.30\t15.00\t6.00") +
    Line(
        ";ProbeInfoVars=0.50\t1.02\t190.00\t20.00\t2000.00\t1.00\t1.00\t0.14\t0.85\t0.16\t0.95\t"
        "0.15");

TEST(MendraHeader, NewRecordingGivesTheGoldenDataFile) {
    ScratchFolder folder;
    const std::string path = folder.Write("new.dat", "");
    MendraFixture f;
    LogIn(f.ctrl);
    Receive(f.ctrl);

    ASSERT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 1);
    EXPECT_EQ(f.ctrl.GetDataFileName(), path);
    f.ctrl.Recording(1);
    EXPECT_EQ(f.ctrl.WriteSystemSettings(), 1);
    // While recording, reported blocks append their control values.
    f.ctrl.QInfoB4(2.5f, 150.0f, 399.9f, 60.0f, 50.0f, 800.0f, 3, 2);
    f.ctrl.QInfoB2(4, 1, 2, 0.16f, 1.5f, 700, 2, 0.25f);
    EXPECT_EQ(f.ctrl.DoPlaceHolderRecording(3), 1);
    f.ctrl.Recording(0);
    f.ctrl.QInfoB4(2.5f, 150.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1, 1);

    // ControlB4 leaves out the first two reported values and cuts 399.9 to 399 instead of rounding
    // it; ControlB2 carries its eight values in the order reported. The report made after
    // Recording(0) has no line.
    const std::string expected =
        kSessionHead + kHeaderLines + Line(";SystemSettings=0.15\t0.30\t0.50\t2\t0\t1") +
        Line(";ControlB4=399\t60\t50\t800\t3\t2") +
        Line(";ControlB2=4\t1\t2\t0.16\t1.50\t700\t2\t0.25") + Line(";RecordingReset=3");
    EXPECT_TRUE(SameBytes(expected, ReadBytes(path)));
    EXPECT_TRUE(f.events.errors.empty());
}

TEST(MendraHeader, LedAbSetsCarryTheirOwnFactors) {
    struct Case {
        int16_t lightType;
        const char* lastFields;
    };
    const Case cases[] = {
        {0, "0.95\t0.15"}, {1, "0.95\t0.15"}, {2, "0.95\t0.15"}, {3, "0.90\t0.17"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightType);
        ScratchFolder folder;
        const std::string path = folder.Write("light.dat", "");
        MendraFixture f;
        LogIn(f.ctrl);
        ParamSet set = f.ctrl.GetCurrentParams();
        set.iLightType = c.lightType;
        f.ctrl.SetCurrentParams(set);
        ASSERT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 1);
        const std::string text = ReadBytes(path);
        // The tab before and the line end after pin the pair to the last two fields of a line.
        // Light type 3 gives 0.90 and 0.17, the other three 0.95 and 0.15.
        EXPECT_NE(text.find(std::string("\t") + c.lastFields + "\r\n"), std::string::npos) << text;
    }
}

TEST(MendraHeader, FilesThatCannotTakeTheHeaderAreRefused) {
    ScratchFolder folder;
    MendraFixture f;
    LogIn(f.ctrl);

    // Missing: nothing changes.
    EXPECT_EQ(f.ctrl.WriteFileHeaderInfo(folder.File("missing.dat"), 0), 0);
    EXPECT_EQ(f.ctrl.GetDataFileName(), "");

    // Another head version: left alone, yet it is now the data file.
    const std::string other = Line(Head(1, 3, 1, 0)) + Line(";[SESSIONTIME]=1\t2\t2024\t3\t4");
    // The head differs from the accepted one in its second number, 3 instead of 2.
    const std::string path = folder.Write("other.dat", other);
    EXPECT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 0);
    EXPECT_EQ(ReadBytes(path), other);
    EXPECT_EQ(f.ctrl.GetDataFileName(), path);
}

TEST(MendraHeader, ExistingFileGetsAnotherSessionHeader) {
    ScratchFolder folder;
    const std::string path = folder.Write("old.dat", kSessionHead + kHeaderLines);
    MendraFixture f;
    LogIn(f.ctrl);
    Receive(f.ctrl);
    ASSERT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 1);
    EXPECT_TRUE(SameBytes(kSessionHead + kHeaderLines + kHeaderLines, ReadBytes(path)));
}

TEST(MendraHeader, LinesThatCannotBeWrittenAreReportedNotLost) {
    ScratchFolder folder;
    const std::string path = folder.Write("full.dat", kSessionHead);
    MendraFixture f;
    LogIn(f.ctrl);
    Receive(f.ctrl);
    // Recording and add-on type are set first. Otherwise some calls below would be refused for
    // those reasons and would not get as far as the full file.
    f.ctrl.Recording(1);
    f.ctrl.SetIPluginType(1);
    {
        // The limit equals the present size, so the first added byte already fails. The end of the
        // block lifts the limit before the results are read.
        FileSizeLimit full(kSessionHead.size());
        // The recording must not start on a data file without its header.
        EXPECT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 0);
        EXPECT_EQ(f.ctrl.WriteSystemSettings(), 0);
        EXPECT_EQ(f.ctrl.DoPlaceHolderRecording(1), 0);
        EXPECT_EQ(f.ctrl.WriteControlValues(), 0);
        EXPECT_EQ(f.ctrl.SavePluginData(";KFLAdapt=1\r\n", 1), 0);
        EXPECT_EQ(f.ctrl.WritePluginFileHeaderInfo(path, 1, "", 0), 0);
        f.ctrl.QInfoB4(2.5f, 150.0f, 380.0f, 50.0f, 25.0f, 1200.0f, 2, 1);
        f.ctrl.QInfoB2(5, 1, 1, 0.15f, 0.3f, 0, 1, 0.5f);
    }
    // Eight calls fail inside the block, yet two events are expected; six of the calls answer with
    // 0.
    EXPECT_EQ(f.events.errors, (std::vector<int16_t>{1100, 1100}));
    EXPECT_EQ(ReadBytes(path), kSessionHead) << "no half lines are left behind";
}

TEST(MendraHeader, ControlValuesOnlyWhileRecording) {
    ScratchFolder folder;
    const std::string path = folder.Write("rec.dat", "");
    MendraFixture f;
    LogIn(f.ctrl);
    ASSERT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 1);
    const std::string header = ReadBytes(path);
    EXPECT_EQ(f.ctrl.WriteControlValues(), 0);
    EXPECT_EQ(f.ctrl.WriteControlValuesB2(), 0);
    EXPECT_EQ(f.ctrl.SavePluginData(";KFLAdapt=1\r\n", 0), 0);
    EXPECT_EQ(ReadBytes(path), header);
}

TEST(MendraHeader, AddOnLines) {
    ScratchFolder folder;
    const std::string path = folder.Write("addon.dat", "");
    MendraFixture f;
    LogIn(f.ctrl);
    ASSERT_EQ(f.ctrl.WriteFileHeaderInfo(path, 0), 1);
    const std::string header = ReadBytes(path);
    f.ctrl.SetIPluginType(1);

    struct Case {
        const char* name;
        std::string file;
        int16_t type;
        int16_t mode;
        int16_t result;
    };
    // Upper case letters name the same data file for the control, but another one on a
    // case-sensitive file system. The line must still land in the file under its first name, where
    // the final comparison looks.
    std::string upper = path;
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const Case cases[] = {
        {"another add-on type", path, 0, 0, 0},
        {"another data file", folder.File("x.dat"), 1, 0, 0},
        {"the data file in other letters, mode 1", upper, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.ctrl.WritePluginFileHeaderInfo(c.file, c.type, ";KFLInfo=1\r\n", c.mode),
                  c.result);
    }
    EXPECT_EQ(f.ctrl.WritePluginFileHeaderInfo(path, 1, ";KFLInfo=2\r\n", 0), 1);
    EXPECT_EQ(f.ctrl.SavePluginData("", 1), 0);
    f.ctrl.Recording(1);
    EXPECT_EQ(f.ctrl.SavePluginData(";KFLAdapt=3\r\n", 0), 0);
    EXPECT_EQ(f.ctrl.SavePluginData(";KFLAdapt=3\r\n", 1), 1);

    // Mode 1 wrote its text alone, so ";KFLInfo=1" stands without a name line. Mode 0 puts the
    // ";AddOn" line with type and names ahead of its text. The refused calls leave nothing in the
    // file.
    const std::string addOn =
        CPluginTexts().GetPluginName(1, 0) + "\t" + CPluginTexts().GetPluginName(1, 1);
    EXPECT_TRUE(SameBytes(header + Line(";KFLInfo=1") + Line(";AddOn=1\t" + addOn) +
                              Line(";KFLInfo=2") + Line(";KFLAdapt=3"),
                          ReadBytes(path)));
}

}  // namespace
