/*
 * Exercises CParamFile on real files in a scratch folder: creating, loading, saving, deleting and
 * picking a slot. FileWith supplies the starting bytes and Set the single records, and results are
 * compared with whole expected files, so a change to a neighbouring set or to the index block
 * shows up. Loads are judged by their return value together with status, since a load can return 0
 * and still have put a set in hand. A scripted host stands in for the message boxes.
 */
#include "lib/settings/CParamFile.h"

#include "lib/settings/ProbeDefinition.h"

#include <gtest/gtest.h>

#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/core/Clock.h"
#include "platform/testing/ScriptedHost.h"

using namespace s2test;

namespace {

std::string Set(int32_t index, int32_t id, std::string_view name) {
    return record(ParamSet::kSize, index, id, ParamSet::kOffName, name, 25);
}

struct ParamFileTest : ::testing::Test {
    ScratchFolder dir;
    platform::ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("user.prm");

    // Puts sets with id 100 + slot behind an index block that names slot 0 and id 100. The slots
    // are written in the order given, so callers pass them ascending; FileWith({0, 2}) yields 24 +
    // 2 * 1104 = 2232 bytes.
    std::string FileWith(std::initializer_list<int32_t> slots) {
        std::string bytes = header(1, 2) + indexBlock(0, 100);
        for (int32_t s : slots)
            bytes += Set(s, 100 + s, "Set " + std::to_string(s));
        return bytes;
    }
};

TEST_F(ParamFileTest, NewFileHoldsExactlyTheDefaultSet) {
    CParamFile prm(host, clock);
    prm.path = path;
    ASSERT_EQ(1, prm.DoSave());
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(24u + 1104u, bytes.size());
    EXPECT_EQ(header(1, 2) + indexBlock(0, prm.current.id), bytes.substr(0, 24));
    EXPECT_EQ(prm.current.ToBytes(), bytes.substr(24));
    // The default set's texts and a few defaults, read back from the bytes.
    const ParamSet set = ParamSet::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data() + 24));
    EXPECT_EQ("Default Prm Name 1", set.name.Get());
    EXPECT_EQ("Default Description\r\nFor Prm 1", set.description.Get());
    EXPECT_EQ(30, set.iAVBit);
    EXPECT_EQ(2000, set.fHighC);
    EXPECT_EQ(2000, set.sdbCO2Max);
    EXPECT_FLOAT_EQ(100.0f, set.sdbH2OMax);
    EXPECT_GE(set.id, 1);
    EXPECT_LE(set.id, 32767);
}

TEST_F(ParamFileTest, SaveMergesBySlotAndKeepsTheOtherSetsByteForByte) {
    struct Case {
        int32_t slot;
        std::vector<int32_t> order;
    };
    // The starting file holds slots 0, 2 and 5. Slot 3 is inserted between 2 and 5, slot 7 goes to
    // the end, and slots 2 and 0 are replaced where they stand, so the file grows in the first and
    // third rows only.
    const Case cases[] = {{3, {0, 2, 3, 5}}, {2, {0, 2, 5}}, {7, {0, 2, 5, 7}}, {0, {0, 2, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        WriteBytes(path, FileWith({0, 2, 5}));
        CParamFile prm(host, clock);
        prm.path = path;
        prm.currentIndex = c.slot;
        prm.current.index = c.slot;
        prm.current.name.Set("Mine");
        ASSERT_EQ(1, prm.DoSave());
        std::string expected = header(1, 2) + indexBlock(c.slot, prm.current.id);
        for (int32_t s : c.order) {
            expected +=
                s == c.slot ? prm.current.ToBytes() : Set(s, 100 + s, "Set " + std::to_string(s));
        }
        EXPECT_EQ(expected, ReadBytes(path));
    }
}

TEST_F(ParamFileTest, DeleteRemovesExactlyOneSet) {
    WriteBytes(path, FileWith({0, 2, 5}));
    CParamFile prm(host, clock);
    prm.path = path;
    ASSERT_EQ(1, prm.Load(2, 0, 0));
    ASSERT_EQ(1, prm.DeleteCurrentRecord());
    EXPECT_EQ(header(1, 2) + indexBlock(0, 100) + Set(0, 100, "Set 0") + Set(5, 105, "Set 5"),
              ReadBytes(path));
    EXPECT_EQ(CIndexedFile::kFreeIndex, prm.indexTable[2].index);
    // Slot 5 is expected even though slot 0 lies closer to the deleted slot 2, so the choice does
    // not go by distance alone.
    ASSERT_EQ(1, prm.SelectNearestUsedIndex());
    EXPECT_EQ(5, prm.currentIndex);
}

TEST_F(ParamFileTest, BrokenFilesAreRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::string bytes;
        int loadStatus;
        // A saveStatus of 1 marks rows where the save is not tried; the other rows must refuse the
        // save with the same status as the load and keep the file's bytes.
        int saveStatus;
    };
    const std::string good = FileWith({0, 1});
    const Case cases[] = {
        {"one byte short", good.substr(0, good.size() - 1), 14, 14},
        {"version 1.0", header(1, 0) + indexBlock(0, 100) + zeros(564), 3, 3},
        {"version 1.1", header(1, 1) + indexBlock(0, 100) + zeros(1096), 3, 3},
        {"major 2", header(2, 2) + indexBlock(0, 100) + Set(0, 100, "A"), 2, 2},
        {"index block -1", header(1, 2) + indexBlock(-1, 100) + Set(0, 100, "A"), 16, 1},
        {"set index 12", header(1, 2) + indexBlock(0, 100) + Set(12, 100, "A"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CParamFile prm(host, clock);
        prm.path = path;
        EXPECT_EQ(0, prm.Load(0, 0, 0));
        EXPECT_EQ(c.loadStatus, prm.status);
        EXPECT_EQ(c.bytes, ReadBytes(path));
        if (c.saveStatus != 1) {
            EXPECT_EQ(0, prm.DoSave());
            EXPECT_EQ(c.saveStatus, prm.status);
            EXPECT_EQ(c.bytes, ReadBytes(path));
        }
    }
}

TEST_F(ParamFileTest, LoadOrDefaultStatusesAndMessages) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        int32_t index;
        int32_t id;
        int useStored;
        int result;
        int status;
    };
    const std::string file = FileWith({0, 2});
    // A wanted id of 0 matches any set. The stored-index row asks for slot 7, which does not
    // exist, and succeeds because the index block sends it to slot 0.
    const Case cases[] = {
        {"found", file, 2, 102, 0, 1, 1},
        {"any id", file, 2, 0, 0, 1, 1},
        {"stored index", file, 7, 0, 1, 1, 1},
        {"missing slot", file, 4, 0, 0, 0, 90},
        {"other id", file, 2, 555, 0, 0, 91},
        {"header and index block only", header(1, 2) + indexBlock(0, 0), 0, 0, 0, 0, 90},
        {"no file", "", 0, 0, 0, 0, 15},
    };
    for (const Case& c : cases) {
        for (int quiet : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (quiet ? " quiet" : " loud"));
            // The rows share one path, so the file of the previous round has to go first or the
            // "no file" row would find it.
            std::remove(path.c_str());
            if (!c.bytes.empty())
                WriteBytes(path, c.bytes);
            CParamFile prm(host, clock);
            prm.path = path;
            if (!c.result && !quiet) {
                host.ExpectMessageBox("An error has occured loading " + path +
                                          "\nDefault Parameters have been created",
                                      platform::IDOK);
            }
            EXPECT_EQ(c.result, prm.LoadOrDefault(c.index, c.id, c.useStored, quiet));
            EXPECT_EQ(c.status, prm.status);
            host.Verify();
            if (!c.result && !quiet) {
                // The default set replaces what was loaded, and the path is forgotten.
                EXPECT_EQ("", prm.path);
                EXPECT_EQ("Default Prm Name 1", prm.current.name.Get());
                EXPECT_EQ(1, prm.count);
            }
        }
    }
}

TEST_F(ParamFileTest, StatusNinetyOneStillMakesTheSetCurrent) {
    WriteBytes(path, FileWith({0, 2}));
    CParamFile prm(host, clock);
    prm.path = path;
    // Slot 2 holds id 102, not the wanted 9, so the load returns 0, yet the set found there
    // becomes the current one with its own id.
    EXPECT_EQ(0, prm.Load(2, 9, 0));
    EXPECT_EQ(91, prm.status);
    EXPECT_EQ(2, prm.currentIndex);
    EXPECT_EQ(102, prm.currentId);
    EXPECT_EQ("Index not found\r\nDefault Parameter has been selected", prm.GetIndexErrorText(90));
    EXPECT_EQ("Unknown Error in Parameters file [7]", prm.GetIndexErrorText(7));
}

TEST_F(ParamFileTest, FailedWriteLeavesTheOriginal) {
    const std::string bytes = FileWith({0, 2});
    WriteBytes(path, bytes);
    CParamFile prm(host, clock);
    prm.path = path;
    prm.currentIndex = prm.current.index = 1;
    host.ExpectMessageBox("", platform::IDOK, platform::ScriptedHost::Match::Contains);
    {
        // A file with these sets needs far more than 100 bytes, so the write breaks off part way.
        // The inner block ends the limit before the file is read back.
        FileSizeLimit limit(100);
        EXPECT_EQ(0, prm.DoSave());
    }
    EXPECT_EQ(0, prm.status);
    EXPECT_EQ(bytes, ReadBytes(path));
    // The one entry left in the folder is user.prm, which shows that no partial file stays behind.
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()));
}

TEST_F(ParamFileTest, IndexTableHelpers) {
    CParamFile prm(host, clock);
    for (int k = 0; k < 10; ++k)
        prm.SetDefaultName(k);
    // All ten slots are taken, so the search fails; the 4 set beforehand shows that a failed
    // search leaves newIndex alone.
    prm.newIndex = 4;
    EXPECT_EQ(0, prm.FindFreeIndex());
    EXPECT_EQ(4, prm.newIndex);
    EXPECT_EQ("Default Prm Name 10", prm.indexTable[9].name);
    prm.ClearIndexTable();
    prm.SetDefaultName(2);
    prm.SetDefaultName(9);
    // With slot 9 about to be marked free, only slot 2 stays in use, so the selection has to move
    // down to it.
    prm.currentIndex = 9;
    prm.indexTable[9].index = CIndexedFile::kFreeIndex;
    ASSERT_EQ(1, prm.SelectNearestUsedIndex());
    EXPECT_EQ(2, prm.currentIndex);
    EXPECT_EQ(1, CParamFile::IsValidIndex(9));
    EXPECT_EQ(0, CParamFile::IsValidIndex(-1));
}

}  // namespace

namespace {

TEST_F(ParamFileTest, DefaultSetCarriesTheAnalyserOnlyDefinition) {
    CParamFile prm(host, clock);
    const ProbeDefinition def = ProbeDefinition::Read(prm.current.probeDefinition.data());
    EXPECT_EQ("Analyser Only", def.Name);
    EXPECT_EQ("IRGA Only", def.Description);
    EXPECT_EQ(0, def.ProbeBaseType);
    // A chamber type that does not suit the probe keeps the old definition.
    const auto before = prm.current.probeDefinition;
    EXPECT_EQ(0, prm.SetProbeDetails("", 1, 3, 0));
    EXPECT_EQ(before, prm.current.probeDefinition);
}

}  // namespace
