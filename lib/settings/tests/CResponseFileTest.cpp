/*
 * Runs CResponseFile through creating, checking, repairing, loading, saving and deleting
 * responses, mostly comparing raw file bytes and status codes. Beyond finding a record,
 * LoadAndCheck also judges its values, so the test records start from a default response, which
 * passes CheckRecordValues, and are spoiled on purpose where a failure is wanted. Repair works on
 * the response in hand and not on a file. The last test covers the helpers that need no file.
 */
#include "lib/settings/CResponseFile.h"

#include <gtest/gtest.h>

#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s2test;

namespace {

struct ResponseFileTest : ::testing::Test {
    ScratchFolder dir;
    platform::ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("user.rsp");
};

TEST_F(ResponseFileTest, DefaultsAndNewFile) {
    CResponseFile rsp(host, clock);
    rsp.path = path;
    ASSERT_EQ(1, rsp.RecreateFile(0));
    const std::string bytes = ReadBytes(path);
    // The 24 bytes are header and index block; a single 932-byte response follows.
    ASSERT_EQ(24u + 932u, bytes.size());
    EXPECT_EQ(header(1, 1) + indexBlock(0, rsp.current.Id), bytes.substr(0, 24));
    const Response r = Response::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data() + 24));
    EXPECT_EQ("Default Rsp Name 1", r.Name.Get());
    EXPECT_EQ("Default Description For Rsp 1", r.Description.Get());
    EXPECT_EQ((ResponseLevel{388, 50, 25, 1000, 45, 1}), r.Levels[29]);
    EXPECT_FLOAT_EQ(120.0f, r.ZeroSettleTime);
    EXPECT_EQ(1, rsp.CheckRecordValues(0));
}

TEST_F(ResponseFileTest, ValueCheckAndOnePassFix) {
    struct Case {
        const char* what;
        std::function<void(Response&)> spoil;
        std::function<bool(const Response&)> fixed;
    };
    // Each row damages a response in a way that CheckRecordValues reports as 19, then names the
    // value the repair must leave. Rows that spoil two fields show that a single FixRecordValues
    // call mends both: a ZeroSettleTime of 20 becomes 45 and a CO2ControlType of 0 becomes 1.
    const Case cases[] = {
        {"records per level 201", [](Response& r) { r.RepeatsPerLevel = 201; },
         [](const Response& r) { return r.RepeatsPerLevel == 1; }},
        {"settle 20 and CO2 type 0",
         [](Response& r) {
             r.ZeroSettleTime = 20;
             r.CO2ControlType = 0;
         },
         [](const Response& r) { return r.ZeroSettleTime == 45 && r.CO2ControlType == 1; }},
        {"response type 3 and level 30 CO2 2500",
         [](Response& r) {
             r.Automatic = 3;
             r.Levels[29].CO2 = 2500;
         },
         [](const Response& r) { return r.Automatic == 1 && r.Levels[29].CO2 == 0; }},
        {"level temperature 60", [](Response& r) { r.Levels[4].Temp = 60; },
         [](const Response& r) { return r.Levels[4].Temp == 25; }},
        {"PAR 0 with manual light unit",
         [](Response& r) {
             // A PAR of 0 is an error only while PAREntered is set, so the flag is needed for this
             // row to fail the check.
             r.PAREntered = 1;
             r.Levels[0].PAR = 0;
         },
         [](const Response& r) { return r.Levels[0].PAR == 500; }},
        {"enabled 0.5", [](Response& r) { r.Levels[2].Enabled = 0.5f; },
         [](const Response& r) { return r.Levels[2].Enabled == 0.0f; }},
        {"empty name", [](Response& r) { r.Name.Set(""); },
         [](const Response& r) { return r.Name.Get() == "...Fixed..."; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CResponseFile rsp(host, clock);
        c.spoil(rsp.current);
        EXPECT_EQ(0, rsp.CheckRecordValues(0));
        EXPECT_EQ(19, rsp.status);
        host.ExpectMessageBox("Fixed 'fixable' value errors in Response File.", platform::IDOK);
        EXPECT_EQ(1, rsp.FixRecordValues());
        EXPECT_EQ(1, rsp.status);
        EXPECT_TRUE(c.fixed(rsp.current));
        host.Verify();
    }
    // A bad id is never repaired.
    CResponseFile rsp(host, clock);
    // The repair then returns 0 and status stays at 19, the same code the plain check gives.
    rsp.current.Id = 0;
    EXPECT_EQ(0, rsp.FixRecordValues());
    EXPECT_EQ(19, rsp.status);
    // With the manual light unit off, a PAR of 0 is valid.
    CResponseFile ambient(host, clock);
    ambient.current.Levels[0].PAR = 0;
    EXPECT_EQ(1, ambient.CheckRecordValues(0));
}

TEST_F(ResponseFileTest, LoadAndCheckStatuses) {
    auto resp = [&](int32_t index, int32_t id, bool bad) {
        CResponseFile r(host, clock);
        r.current.Index = index;
        r.current.Id = id;
        // Zero repeats lies outside the valid range, so the record has the right size but fails
        // the value check.
        if (bad)
            r.current.RepeatsPerLevel = 0;
        return r.current.ToBytes();
    };
    // The index block names slot 5 with id 7. Asking for the stored index therefore loads slot 5
    // although 3 was passed, and the id 999 is not compared in that mode. A stored index of 10
    // fails with 16 even for a request that names slot 1 itself.
    const std::string file =
        header(1, 1) + indexBlock(5, 7) + resp(1, 11, false) + resp(5, 7, false) + resp(6, 8, true);
    struct Case {
        const char* what;
        std::string bytes;
        int32_t index, id;
        int stored;
        int result, status;
    };
    const Case cases[] = {
        {"found", file, 1, 11, 0, 1, 1},
        {"stored index, id ignored", file, 3, 999, 1, 1, 1},
        {"missing slot", file, 2, 0, 0, 0, 90},
        {"other id", file, 1, 12, 0, 0, 91},
        {"bad values", file, 6, 0, 0, 0, 19},
        {"one byte short", file.substr(0, file.size() - 1), 1, 0, 0, 0, 14},
        {"version 1.0", header(1, 0) + indexBlock(0, 0), 1, 0, 0, 0, 3},
        {"index block 10", header(1, 1) + indexBlock(10, 0) + resp(1, 11, false), 1, 0, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CResponseFile rsp(host, clock);
        rsp.path = path;
        EXPECT_EQ(c.result, rsp.LoadAndCheck(c.index, c.id, c.stored, 1));
        EXPECT_EQ(c.status, rsp.status);
        EXPECT_EQ(c.bytes, ReadBytes(path));
    }
    // The open failure is told unless quiet.
    CResponseFile rsp(host, clock);
    rsp.path = dir.File("none.rsp");
    EXPECT_EQ(0, rsp.LoadAndCheck(0, 0, 0, 1));
    EXPECT_EQ(13, rsp.status);
    host.ExpectMessageBox("Unknown Error Type [15]", platform::IDOK);
    EXPECT_EQ(0, rsp.LoadAndCheck(0, 0, 0, 0));
}

TEST_F(ResponseFileTest, SaveInsertsInSlotOrderAndDeleteRemovesOne) {
    auto resp = [&](int32_t index) {
        CResponseFile r(host, clock);
        r.current.Index = index;
        r.current.Id = 50 + index;
        r.current.Name.Set("R" + std::to_string(index));
        return r.current.ToBytes();
    };
    WriteBytes(path, header(1, 1) + indexBlock(0, 50) + resp(0) + resp(2) + resp(5));
    CResponseFile rsp(host, clock);
    rsp.path = path;
    // The saved record carries its own Index, so it is set along with currentIndex.
    rsp.current.Index = rsp.currentIndex = 3;
    ASSERT_EQ(1, rsp.DoSave());
    EXPECT_EQ(header(1, 1) + indexBlock(3, rsp.current.Id) + resp(0) + resp(2) +
                  rsp.current.ToBytes() + resp(5),
              ReadBytes(path));
    EXPECT_EQ(4, rsp.count);
    // Only currentIndex moves to 2 while current.Index stays 3, so the delete has to go by
    // currentIndex. The response in hand and the index block keep naming slot 3.
    rsp.currentIndex = 2;
    ASSERT_EQ(1, rsp.DeleteCurrentRecord());
    EXPECT_EQ(
        header(1, 1) + indexBlock(3, rsp.current.Id) + resp(0) + rsp.current.ToBytes() + resp(5),
        ReadBytes(path));
}

TEST_F(ResponseFileTest, RangesTextsAndLightUnit) {
    CResponseFile rsp(host, clock);
    for (ResponseLevel& l : rsp.current.Levels)
        l.Enabled = 0;
    float out[12];
    // With no level enabled the outputs hold a very low maximum and a very high minimum, so any
    // real value from an enabled level would replace both.
    EXPECT_EQ(0, rsp.GetLevelRanges(out));
    EXPECT_FLOAT_EQ(-9999.9f, out[0]);
    EXPECT_FLOAT_EQ(9999.9f, out[1]);
    rsp.current.Levels[0].Enabled = rsp.current.Levels[1].Enabled = 1;
    rsp.current.Levels[1].CO2 = 500;
    // Two levels are enabled, with CO2 500 and the default 388, which gives 500 as the maximum and
    // 388 as the minimum.
    EXPECT_EQ(2, rsp.GetLevelRanges(out));
    EXPECT_FLOAT_EQ(500, out[0]);
    EXPECT_FLOAT_EQ(388, out[1]);
    EXPECT_EQ(1, rsp.IsAddOnCompatible(1));
    rsp.current.PAREntered = 1;
    EXPECT_EQ(0, rsp.IsAddOnCompatible(1));
    EXPECT_EQ(1, rsp.IsAddOnCompatible(0));
    EXPECT_EQ("Unknown Error in Response File [4]", CResponseFile::GetStatusText(4));
    EXPECT_EQ("Manual Response", CResponseFile::GetResponseTypeText(0));
    EXPECT_EQ(1, CResponseFile::IsFixableStatus(91));
    EXPECT_EQ(0, CResponseFile::IsFixableStatus(14));
}

}  // namespace
