/*
 * Checks a treatment file class against expected bytes built by hand: a 16-byte header, an 8-byte
 * block with the current slot's index and id, then the group records. Each test gives a fresh
 * object its path directly, acts through a save, delete or load, and compares the file's bytes or
 * the status left behind. The last test needs no file, because it fills the slot table itself.
 */
#include "lib/settings/CTreatmentFile.h"

#include <gtest/gtest.h>

#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s2test;

namespace {

// The name takes 25 UTF-16 units, so 50 bytes. All other bytes past the index and id are zero,
// which lets a record be told apart by its index, id and name.
std::string Group(int32_t index, int32_t id, std::string_view name) {
    return record(TreatmentGroup::kSize, index, id, TreatmentGroup::kOffName, name, 25);
}

struct TreatmentFileTest : ::testing::Test {
    ScratchFolder dir;
    platform::ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("user.trt");
};

TEST_F(TreatmentFileTest, DefaultGroupAndNewFile) {
    CTreatmentFile trt(host, clock);
    EXPECT_EQ("Default Trt Name 1", trt.current.Name.Get());
    EXPECT_EQ("Default Trt Description\r\nFor Trt 1", trt.current.Description.Get());
    // Default names count from 1 while the arrays count from 0, so element 9 is called 10.
    EXPECT_EQ("Default Item 10", trt.current.ItemName[9].Get());
    EXPECT_EQ("Default Item Description 3", trt.current.ItemDescription[2].Get());
    EXPECT_EQ(1, trt.current.ItemEnabled[0]);
    EXPECT_EQ(0, trt.current.ItemEnabled[1]);
    EXPECT_EQ("Plot 10", trt.plots[9].name);
    trt.path = path;
    ASSERT_EQ(1, trt.DoSave(1));
    EXPECT_EQ(header(1, 0) + indexBlock(0, trt.current.Id) + trt.current.ToBytes(),
              ReadBytes(path));
    EXPECT_EQ("Default Plot [Unknown Index 5]-Programming Error",
              CTreatmentFile::GetDefaultPlotSetName(5));
}

TEST_F(TreatmentFileTest, SaveMergesAndDeleteRemovesOne) {
    // The object never loads this file before saving, so A, B and C can only survive if DoSave
    // reads them from disk and merges. Slot 3 must land between 2 and 5, keeping the records in
    // ascending index order.
    WriteBytes(path, header(1, 0) + indexBlock(0, 10) + Group(0, 10, "A") + Group(2, 12, "B") +
                         Group(5, 15, "C"));
    CTreatmentFile trt(host, clock);
    trt.path = path;
    trt.currentIndex = 3;
    trt.SetDefaultGroup(0);
    ASSERT_EQ(1, trt.DoSave(1));
    EXPECT_EQ(header(1, 0) + indexBlock(3, trt.current.Id) + Group(0, 10, "A") + Group(2, 12, "B") +
                  trt.current.ToBytes() + Group(5, 15, "C"),
              ReadBytes(path));
    // currentIndex picks the group to delete, here B. The index block still names slot 3, and
    // trt.current still holds that slot's group.
    trt.currentIndex = 2;
    ASSERT_EQ(1, trt.DeleteCurrentGroup(1));
    EXPECT_EQ(header(1, 0) + indexBlock(3, trt.current.Id) + Group(0, 10, "A") +
                  trt.current.ToBytes() + Group(5, 15, "C"),
              ReadBytes(path));
}

TEST_F(TreatmentFileTest, LoadOrReportStatuses) {
    const std::string file =
        header(1, 0) + indexBlock(2, 12) + Group(0, 10, "A") + Group(2, 12, "B");
    struct Case {
        const char* what;
        std::string bytes;
        int32_t index, id;
        int result, status;
    };
    // Slot 4 is absent, giving 90, while slot 0 exists with id 10, so asking for 99 gives 91. An
    // index of 12 fails the whole load with 19, although the slot asked for is 0.
    const Case cases[] = {
        {"found", file, 2, 12, 1, 1},
        {"missing slot", file, 4, 0, 0, 90},
        {"other id", file, 0, 99, 0, 91},
        {"second group index 12",
         header(1, 0) + indexBlock(0, 0) + Group(0, 1, "A") + Group(12, 2, "B"), 0, 0, 0, 19},
        {"one byte short", file.substr(0, file.size() - 1), 0, 0, 0, 14},
    };
    for (const Case& c : cases) {
        for (int quiet : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (quiet ? " quiet" : ""));
            WriteBytes(path, c.bytes);
            CTreatmentFile trt(host, clock);
            trt.path = path;
            // A box is expected only for a failure that is not quiet; the status must be the same
            // either way.
            if (!c.result && !quiet) {
                host.ExpectMessageBox("Treatment File\r\n" + CFileHelper::GetStatusText(c.status),
                                      platform::IDOK);
            }
            EXPECT_EQ(c.result, trt.LoadOrReport(c.index, c.id, 0, quiet));
            EXPECT_EQ(c.status, trt.status);
            host.Verify();
            // A group with a bad index refuses the save and leaves the file as it was.
            if (c.status == 19) {
                EXPECT_EQ(0, trt.DoSave(1));
                EXPECT_EQ(19, trt.status);
                EXPECT_EQ(c.bytes, ReadBytes(path));
            }
        }
    }
}

TEST_F(TreatmentFileTest, NeighbourAndFreeSlots) {
    CTreatmentFile trt(host, clock);
    trt.ClearIndexTable();
    trt.indexTable[2].index = 2;
    trt.indexTable[7].index = 7;
    trt.currentIndex = 5;
    // From slot 5 the lower slot 2 is chosen, although 7 is nearer.
    ASSERT_EQ(1, trt.SelectNeighbourIndex());
    EXPECT_EQ(2, trt.newIndex);
    trt.currentIndex = 0;
    // Nothing lies below slot 0, so the search goes upward and stops at 2, before 7.
    ASSERT_EQ(1, trt.SelectNeighbourGroup());
    EXPECT_EQ(2, trt.newIndex);
    ASSERT_EQ(1, trt.SelectFreeIndex());
    EXPECT_EQ(0, trt.newIndex);
}

}  // namespace
