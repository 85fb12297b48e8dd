/*
 * Drives CBatchResponseFile through saving, loading, checking and editing, and compares the
 * outcome with exact file bytes, status codes and message box texts. The fixture gives each test a
 * fresh scratch folder and a scripted host, which is told of a box before the call that shows it.
 * Levels count from 0 in the code but from 1 in the texts shown to the user.
 */
#include "lib/settings/CBatchResponseFile.h"

#include <gtest/gtest.h>

#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s2test;

namespace {

struct BatchFileTest : ::testing::Test {
    ScratchFolder dir;
    platform::ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("batch.rsb");
};

TEST_F(BatchFileTest, NewFileIsExactlyOneBatch) {
    CBatchResponseFile rsb(host, clock);
    rsb.path = path;
    ASSERT_EQ(1, rsb.DoSave(1));
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(16108u, bytes.size());
    // The head takes 12 bytes of numbers, 80 for the name and 200 for the description, 292 in all.
    // The id comes from the object; the other expected values are literals.
    const std::string head = le32(rsb.head.Id) + le32(0) + le32(1) + utf16("Default Rsb Name", 40) +
                             utf16("Default Description For Rsb", 100);
    // A level is 12 numbers of 4 bytes plus 1532 zero bytes, so 1580. Ten levels after the 16-byte
    // header and the 292-byte head give 16108.
    auto level = [](int enabled) {
        return le32(enabled) + le32(100) + le32(0) + zeros(620) + le32(100) + le32(0) + zeros(620) +
               le32(0) + le32(0) + zeros(80) + le32(0) + le32(1) + le32(0) + le32(0) + le32(1) +
               zeros(212);
    };
    std::string expected = header(1, 0) + head + level(1);
    for (int k = 1; k < 10; ++k)
        expected += level(0);
    EXPECT_EQ(expected, bytes);

    CBatchResponseFile back(host, clock);
    back.path = path;
    EXPECT_EQ(1, back.Load(1));
    EXPECT_EQ(rsb.levels, back.levels);
}

TEST_F(BatchFileTest, ShortAndEmptyFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        int result, status;
        size_t lengthAfter;
    };
    // With 292 bytes after the header just the head is there, which gives 6; 16091 bytes miss the
    // full length by one and give 14. An empty file fails too, yet is left with a 16-byte header.
    const Case cases[] = {
        {"head only", header(1, 0) + zeros(292), 0, 6, 308},
        {"one byte short", header(1, 0) + zeros(16091), 0, 14, 16107},
        {"empty", "", 0, 14, 16},
        {"version 1.1", header(1, 1) + zeros(16092), 0, 3, 16108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CBatchResponseFile rsb(host, clock);
        rsb.path = path;
        EXPECT_EQ(c.result, rsb.ReadFile(1));
        EXPECT_EQ(c.status, rsb.status);
        EXPECT_EQ(c.lengthAfter, ReadBytes(path).size());
    }
    CBatchResponseFile rsb(host, clock);
    rsb.path = dir.File("none.rsb");
    host.ExpectMessageBox("Response batch file\r\n'" + rsb.path + "'\r\nNot found.",
                          platform::IDOK);
    EXPECT_EQ(15, rsb.ReadFile(0));
}

TEST_F(BatchFileTest, LevelChecksAndReports) {
    CBatchResponseFile rsb(host, clock);
    // Repeat counts.
    for (int repeat : {0, 2, 10}) {
        rsb.levels[3].RepeatCount = repeat;
        EXPECT_EQ(1, rsb.CheckLevelRepeat(3, rsb.levels[3], 1)) << repeat;
    }
    // Level 3 is not enabled, but a bad repeat count fails it all the same. Note that 0 passes
    // while 1 does not.
    for (int repeat : {1, 11, -1}) {
        rsb.levels[3].RepeatCount = repeat;
        EXPECT_EQ(0, rsb.CheckLevel(3, rsb.levels[3], 0, 1)) << repeat;
    }
    // An enabled level without a response file.
    rsb.levels[2].Enabled = 1;
    EXPECT_EQ(0, rsb.CheckLevelAt(2, 0));
    EXPECT_EQ(11, rsb.iRspCheckStatus);
    host.ExpectMessageBox(
        "Batch Resonse File\r\nError in Response Section [Level 3] Section\r\nFile Error [No File "
        "Name]",
        platform::IDOK);
    rsb.ReportErrors();
    host.Verify();
    // First level disabled.
    rsb.levels[0].Enabled = 0;
    host.ExpectMessageBox(
        "Batch Resonse File\r\nError in Batch Level Section\r\nFirst Level must be enabled.",
        platform::IDOK);
    // One box is scripted for these two calls: argument 0 shows it, argument 1 gives the same
    // result quietly.
    EXPECT_EQ(0, rsb.CheckAllLevels(0));
    EXPECT_EQ(0, rsb.CheckAllLevels(1));
}

TEST_F(BatchFileTest, TreatmentItemChecks) {
    const std::string trtPath = dir.File("t.trt");
    CTreatmentFile trt(host, clock);
    trt.path = trtPath;
    trt.current.ItemEnabled[4] = 0;
    ASSERT_EQ(1, trt.DoSave(1));
    const std::string rspPath = dir.File("r.rsp");
    CResponseFile rsp(host, clock);
    rsp.path = rspPath;
    rsp.current.PAREntered = 1;
    ASSERT_EQ(1, rsp.DoSave());

    CBatchResponseFile rsb(host, clock);
    // Path, index and id match the two files just saved, so that only the treatment item varies
    // between the cases.
    BatchLevel& level = rsb.levels[0];
    level.RspPath.Set(rspPath);
    level.RspIndex = 0;
    level.RspId = rsp.current.Id;
    level.UseTreatment = 1;
    level.TrtPath.Set(trtPath);
    level.TrtIndex = 0;
    level.TrtId = trt.current.Id;
    struct Case {
        int item;
        int result, trtStatus;
    };
    // An item index outside the group counts as a disabled item.
    const Case cases[] = {{0, 1, 1}, {4, 0, 92}, {-1, 0, 92}, {10, 0, 92}, {1000, 0, 92}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        level.TrtItemIndex = c.item;
        EXPECT_EQ(c.result, rsb.CheckAllLevels(1));
        EXPECT_EQ(c.trtStatus, rsb.iTrtCheckStatus);
        // The manual light unit never fails the level, it only marks it.
        EXPECT_EQ(0, rsb.bPluginCompatible);
    }
}

TEST_F(BatchFileTest, ReplaceResponseReference) {
    CBatchResponseFile rsb(host, clock);
    for (int k : {0, 1, 3, 6}) {
        rsb.levels[k].RspPath.Set("/a.rsp");
        rsb.levels[k].RspIndex = 2;
        rsb.levels[k].RspId = 7;
    }
    host.ExpectMessageBox("4 occurences replaced", platform::IDOK);
    // The four levels sharing the reference are changed, including level 0, which lies before the
    // level passed in. Level 2 held no such reference and keeps its default index 100.
    rsb.ReplaceResponseReference(1, "/b.rsp", 3, 8, "New");
    EXPECT_EQ("/b.rsp", rsb.levels[6].RspPath.Get());
    EXPECT_EQ("New", rsb.levels[0].RspName.Get());
    EXPECT_EQ(100, rsb.levels[2].RspIndex);
    EXPECT_EQ(5, [&] {
        // The two checks below rely on this line: level 5 becomes the last enabled one, so 6 lies
        // past it and -1 does not.
        rsb.levels[5].Enabled = 1;
        return rsb.FindEnabledLevelFrom(3);
    }());
    EXPECT_EQ(0, rsb.IsPastLastEnabledLevel(-1));
    EXPECT_EQ(1, rsb.IsPastLastEnabledLevel(6));
}

}  // namespace
