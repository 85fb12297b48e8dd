/*
 * Checks CKflFile against byte strings built by hand, so the layout on disk is pinned as well as
 * the behaviour. Each test gets a fresh fixture with a scratch folder, a scripted host and a
 * manual clock, runs CKflFile objects on it and, where a file is involved, reads module.kfl back
 * as raw bytes. A file starts with 24 bytes, the header and the index block, and continues with
 * definitions of 296 bytes in slot order.
 */
#include "lib/settings/CKflFile.h"

#include <gtest/gtest.h>

#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s2test;

namespace {

std::string Def(int32_t index, int32_t id, std::string_view name) {
    return record(KflDefinition::kSize, index, id, KflDefinition::kOffName, name, 25);
}

struct KflFileTest : ::testing::Test {
    ScratchFolder dir;
    platform::ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("module.kfl");
};

TEST_F(KflFileTest, NewFileHoldsOneDefaultDefinition) {
    CKflFile kfl(host, clock);
    ASSERT_EQ(1, kfl.CreateNewFile(path));
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(24u + 296u, bytes.size());
    EXPECT_EQ(header(1, 1) + indexBlock(0, kfl.current.Id), bytes.substr(0, 24));
    const KflDefinition d =
        KflDefinition::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data() + 24));
    EXPECT_EQ("Default KFL Name 1", d.Name.Get());
    EXPECT_EQ("Default Description\r\nFor KFL 1", d.Description.Get());
    EXPECT_EQ((KflCalcParams{25, 5100, 7, 5}), d.CalcParams[2]);
    EXPECT_EQ(2, d.AfterAdaptationCalc);
    EXPECT_EQ(3, d.Reserved292);
    EXPECT_EQ(6, d.TraceFlags);
}

TEST_F(KflFileTest, TypeDefaults) {
    CKflFile kfl(host, clock);
    EXPECT_EQ(1, kfl.SetDefaultsForType(2));
    EXPECT_EQ(60, kfl.current.AdaptationPeriod);
    EXPECT_EQ(4, kfl.current.AfterAdaptationCalc);
    // The value 42 is a marker: type 3 is refused, and a refusal has to leave the definition in
    // hand as it was.
    kfl.current.OnRecordCalc = 42;
    EXPECT_EQ(0, kfl.SetDefaultsForType(3));
    EXPECT_EQ(42, kfl.current.OnRecordCalc);
}

TEST_F(KflFileTest, LoadStatuses) {
    // The index block points at slot 2 with id 12, so a row that asks for the stored index gets
    // slot 2 whatever index it passes. In the second row the wanted id 13 is then compared with
    // the stored 12 and gives 91.
    const std::string file = header(1, 1) + indexBlock(2, 12) + Def(0, 10, "A") + Def(2, 12, "B");
    struct Case {
        const char* what;
        std::string bytes;
        int32_t index, id;
        int stored;
        int status;
    };
    const Case cases[] = {
        {"found", file, 2, 0, 0, 1},
        {"stored index compares the id", file, 0, 13, 1, 91},
        {"missing slot", file, 1, 0, 0, 90},
        {"header and index block only", header(1, 1) + indexBlock(0, 0), 0, 0, 0, 90},
        {"negative record index", header(1, 1) + indexBlock(0, 0) + Def(-1, 5, "X"), 0, 0, 0, 0},
        {"version 1.0 keeps the header code", header(1, 0) + indexBlock(0, 0), 0, 0, 0, 3},
        {"one byte short", file.substr(0, file.size() - 1), 0, 0, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CKflFile kfl(host, clock);
        kfl.path = path;
        EXPECT_EQ(c.status == 1 ? 1 : 0, kfl.LoadOrDefault(c.index, c.id, c.stored, 1));
        EXPECT_EQ(c.status, kfl.status);
        EXPECT_EQ(c.bytes, ReadBytes(path));
    }
    // A name without a terminator is read within its field.
    WriteBytes(path, header(1, 1) + indexBlock(0, 0) + Def(0, 5, std::string(25, 'N')));
    CKflFile kfl(host, clock);
    kfl.path = path;
    EXPECT_EQ(1, kfl.Load(0, 0, 0));
    EXPECT_EQ(std::string(25, 'N'), kfl.indexTable[0].name);
    EXPECT_EQ(1, kfl.count);
}

TEST_F(KflFileTest, SaveDeleteAndSelectNearest) {
    WriteBytes(path, header(1, 1) + indexBlock(4, 14) + Def(4, 14, "Four") + Def(9, 19, "Nine"));
    CKflFile kfl(host, clock);
    kfl.path = path;
    ASSERT_EQ(1, kfl.Load(9, 0, 0));
    // The index block already names slot 4, and the delete must leave it that way.
    ASSERT_EQ(1, kfl.DeleteCurrentDefinition());
    EXPECT_EQ(header(1, 1) + indexBlock(4, 14) + Def(4, 14, "Four"), ReadBytes(path));
    ASSERT_EQ(1, kfl.SelectNearestDefinition());
    EXPECT_EQ(4, kfl.currentIndex);
    // Slot 2 lies before the remaining slot 4, so the save has to place the new definition in
    // front of it and point the index block at slot 2.
    kfl.currentIndex = kfl.current.Index = 2;
    ASSERT_EQ(1, kfl.DoSave());
    EXPECT_EQ(
        header(1, 1) + indexBlock(2, kfl.current.Id) + kfl.current.ToBytes() + Def(4, 14, "Four"),
        ReadBytes(path));
    CKflFile none(host, clock);
    EXPECT_EQ(0, none.StoreCurrentSelection());
    EXPECT_EQ("Unknown Error in Glimmet file [3]", CKflFile::GetStatusText(3));
}

}  // namespace
