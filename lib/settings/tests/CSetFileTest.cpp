/*
 * Tests CSetFile from its byte layout up to its texts and list filling. SetRecordBytes spells out
 * a 2988-byte record by hand, and SetFileBytes puts such records behind a 16-byte header and an
 * 8-byte index block, so the expected files do not depend on the class's own writing code. Tests
 * in CSetFileTest use a scratch folder, a scripted host and a manual clock; the other groups work
 * on a CSetFile in memory. One rule runs through the file tests: a refused or failed call leaves
 * the old bytes in place.
 */
#include "lib/settings/CSetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lib/settings/ByteFields.h"
#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/core/RuntimeRandom.h"
#include "platform/testing/ScriptedHost.h"

using namespace s1test;
using platform::ScriptedHost;

namespace {

constexpr size_t kRecord = 2988;

struct SetBytes {
    int32_t index = 0;
    int32_t id = 0;
    std::string name;
    std::string description;
    int32_t recordingType = 0;
    std::string dataFile;
};

// One set record of the settings file, field by field, with the default
// recording, soil-chamber, graph and range values.
std::string SetRecordBytes(const SetBytes& s) {
    std::string r = le32(s.index) + le32(s.id) + utf16(s.name, 25) + utf16(s.description, 51);
    // Each link takes 4 + 4 + 2 * 260 = 528 bytes, because utf16 pads a text to a fixed number of
    // two-byte units.
    for (int link = 0; link < 3; ++link) {
        r += le32(0) + le32(0) + utf16("", 260);  // parameters, response, treatment
    }
    r += le32(0) + le32(201) + le32(s.recordingType);  // use treatments, data mode, type
    r += f32(1.6f) + f32(1.6f) + le32(1) + le32(45);   // interval, frequency, records, settle
    r += f32(0.2f) + le32(0);                          // steady Pn
    r += utf16(s.dataFile, 260) + le32(1);             // data file and its mode
    r += utf16("", 260) + le32(0) + le32(0);           // soil chamber: file, mode, treatments
    r += f32(60) + f32(60) + f32(25) + le32(0);
    // A check in the middle narrows down a wrong field width: 160 bytes of ids, name and
    // description, 1584 of links and 1104 up to the last soil-chamber value make 2848.
    EXPECT_EQ(2848u, r.size());
    // Graph block.
    r += le32(0) + le32(1) + le32(2) + le32(3);
    r += le16(2000) + le16(100) + le16(50) + le16(50);
    r += le16(0) + le16(-100) + le16(0) + le16(-50);
    r += le16(0) + le16(0) + le32(0);  // time span, padding, font size
    r += le32(6) + le32(5);            // data plot X and Y
    r += le16(2000) + le16(0) + le16(50) + le16(-10);
    r += utf16("Timed Title", 15) + utf16("Data Title", 15);
    // Range block.
    r += le32(2000) + le32(100) + le32(10) + le32(0) + le32(-100) + le32(0);
    EXPECT_EQ(kRecord, r.size());
    return r;
}

std::string NamedSet(int32_t index, int32_t id) {
    return SetRecordBytes({index, id, "Set " + std::to_string(index), "", 0, ""});
}

// A settings file with sets of these indexes, ids 10 + index.
std::string SetFileBytes(const std::vector<int>& indexes, int32_t current = 0,
                         int32_t currentId = 0) {
    std::string f = header(1, 0) + le32(current) + le32(currentId);
    for (int index : indexes) {
        f += NamedSet(index, 10 + index);
    }
    return f;
}

// The index is the first field of a record, and n counts records by position, not by index: for n
// = 2 the read starts at 24 + 2 * 2988 = 6000.
int32_t RecordIndexAt(const std::string& file, size_t n) {
    return le::GetI32(reinterpret_cast<const uint8_t*>(file.data()) + 24 + n * kRecord);
}

class CSetFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    ScriptedHost host;
    platform::ManualClock clock;
    std::string path = dir.File("user.set");
    // Draws the first id from a fresh generator seeded with the fixture's clock, which matches the
    // id of a new set as long as the clock stands still. No test here moves it.
    int32_t ExpectedId() {
        return platform::RuntimeRandom::SeededWithTime(clock.WallTime()).NextId();
    }
};

TEST_F(CSetFileTest, NewFileHoldsHeaderIndexBlockAndTheDefaultSet) {
    CSetFile set(host, clock);
    ASSERT_EQ(1, set.CreateDefaultFile(path));
    const int32_t id = ExpectedId();
    const std::string expected = header(1, 0) + le32(0) + le32(id) +
                                 SetRecordBytes({0, id, "Default Set Name 1",
                                                 "Default Set Description\r\nFor Set 1", 0, ""});
    const std::string written = ReadBytes(path);
    EXPECT_EQ(16u + 8u + 2988u, written.size());
    EXPECT_EQ(-1, FirstDifference(expected, written));
    EXPECT_EQ(1, set.m_Status);
}

// Fills the set, graph and range blocks with values other than the defaults, so a field that is
// not saved or not loaded shows up when a second, fresh object reads the file.
TEST_F(CSetFileTest, EveryFieldLoadsBackAndLongNamesAreCutAtWholeCharacters) {
    CSetFile set(host, clock);
    set.m_Path = path;
    set.SetIndex(4);
    set.m_Set.Id = 777;
    // The field has 25 two-byte units, one of them for the terminator. Ä takes two bytes in UTF-8
    // but one unit here, so 24 characters fit, and counting bytes would cut the name too early.
    set.m_Set.Name = "Ä" + std::string(23, 'n');  // 24 characters: the most that fits
    // The 49 letters and a character outside the basic plane make 51 units, and the terminator
    // would be the 52nd in a field of 51. That character needs a pair of units, so it is dropped
    // as a whole and not split.
    set.m_Set.Description = std::string(49, 'd') + "\xF0\x9F\x98\x80";  // needs 51 units
    set.m_Set.Params = {3, 33, "/u/Settings/p.prm"};
    set.m_Set.Response = {4, 44, "/u/Settings/r.rsb"};
    set.m_Set.Treatment = {5, 55, "/u/Settings/t.trt"};
    set.m_Set.UseTreatments = 1;
    set.m_Set.DataMode = 200;
    set.m_Set.RecordingType = 10;
    set.m_Set.RecordInterval = 2.5f;
    set.m_Set.BlockFrequency = 0.5f;
    set.m_Set.RecordsPerBlock = 7;
    set.m_Set.SettleTime = 90;
    set.m_Set.SteadyPnValue = 0.7f;
    set.m_Set.UseSteadyPn = 1;
    set.m_Set.DataFile = "/u/Data/" + std::string(251, 'x');  // 259 characters
    set.m_Set.DataFileMode = 2;
    set.m_Set.SoilDataFile = "/u/Data/soil.dat";
    set.m_Set.SoilDataFileMode = 1;
    set.m_Set.SoilUseTreatments = 1;
    set.m_Set.SoilDeltaCO2 = 30;
    set.m_Set.SoilMaxTime = 120;
    set.m_Set.SoilTemperature = 20;
    set.m_Set.SoilResultsUnits = 1;
    set.m_Graph.TimePlotVar = {5, 1000, 13, 2};
    set.m_Graph.TimePlotMax = {1, 2, 3, 4};
    set.m_Graph.TimePlotMin = {-1, -2, -3, -4};
    set.m_Graph.TimeSpan = 2;
    set.m_Graph.FontSize = 3;
    set.m_Graph.DataPlotX = 7;
    set.m_Graph.DataPlotY = 8;
    set.m_Graph.DataPlotXMax = 11;
    set.m_Graph.DataPlotXMin = -11;
    set.m_Graph.DataPlotYMax = 12;
    set.m_Graph.DataPlotYMin = -12;
    set.m_Graph.TimePlotTitle = "Fourteen chars";
    // The title field holds 15 units, so 14 characters stay: the title above just fits and this
    // one loses its last two.
    set.m_Graph.DataPlotTitle = "A title too long";
    set.m_Ranges = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(1, set.DoSave());

    CSetFile loaded(host, clock);
    ASSERT_EQ(1, loaded.GetDetails(path, 4, 777, 0, 0));
    SetRecord expected = set.m_Set;
    expected.Description = std::string(49, 'd');  // the 2-unit character does not fit
    SetGraphBlock expectedGraph = set.m_Graph;
    expectedGraph.DataPlotTitle = "A title too lo";
    EXPECT_EQ(expected, loaded.m_Set);
    EXPECT_EQ(expectedGraph, loaded.m_Graph);
    EXPECT_EQ(set.m_Ranges, loaded.m_Ranges);
    EXPECT_EQ(set.m_Set.Name, loaded.m_IndexTable[4].Name);
    EXPECT_EQ(4, loaded.m_IndexTable[4].Index);
    EXPECT_EQ(110, loaded.m_IndexTable[0].Index);
}

TEST_F(CSetFileTest, SavingInsertsInIndexOrderAndReplacesInPlace) {
    WriteBytes(path, SetFileBytes({0, 1, 5}));
    const std::string before = ReadBytes(path);
    CSetFile set(host, clock);
    set.m_Path = path;
    // Index 3 falls between 1 and 5, so the new record has to be written third, and the old third
    // record moves back by 2988 bytes.
    set.SetIndex(3);
    set.m_Set.Id = 13;
    ASSERT_EQ(1, set.DoSave());
    std::string after = ReadBytes(path);
    ASSERT_EQ(24 + 4 * kRecord, after.size());
    EXPECT_EQ(le32(3) + le32(13), after.substr(16, 8)) << "the index block names the saved set";
    const int order[] = {0, 1, 3, 5};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(order[n], RecordIndexAt(after, n));
    }
    EXPECT_EQ(before.substr(24, 2 * kRecord), after.substr(24, 2 * kRecord));
    EXPECT_EQ(before.substr(24 + 2 * kRecord), after.substr(24 + 3 * kRecord));

    set.SetIndex(1);
    set.m_Set.Id = 21;
    set.m_Set.Name = "Replaced";
    ASSERT_EQ(1, set.DoSave());
    after = ReadBytes(path);
    ASSERT_EQ(24 + 4 * kRecord, after.size());
    CSetFile loaded(host, clock);
    ASSERT_EQ(1, loaded.GetDetails(path, 1, 21, 0, 1));
    EXPECT_EQ("Replaced", loaded.m_Set.Name);
    EXPECT_EQ(4, loaded.m_SetCount);
}

TEST_F(CSetFileTest, GetDetailsResultsLeaveTheFileAsItWas) {
    struct Case {
        const char* what;
        std::string bytes;
        int index;
        int id;
        int useStored;
        int result;
        int status;
        const char* name;  // of the set in hand afterwards, or nullptr
    };
    const std::string good = SetFileBytes({0, 1, 5}, 5, 15);
    // The byte positions pick single fields: offset 8 lies in the 16-byte header, and 24 + 2988 =
    // 3012 is the index of the second record, which becomes 12 and so falls outside the ten-entry
    // table.
    std::string foreignPlatform = good;
    foreignPlatform.replace(8, 4, le32(2));
    std::string foreignIndex = SetFileBytes({0, 1, 5});
    foreignIndex.replace(24 + kRecord, 4, le32(12));
    // Return value and status are separate results. A differing id returns 0 with status 91 but
    // leaves the set loaded, while a file with a set outside the table returns 1 with status 33. A
    // stored index of 12 fails with 16 even though the row does not ask for the stored index.
    const Case cases[] = {
        {"found", good, 5, 15, 0, 1, 1, "Set 5"},
        {"any id", good, 1, 0, 0, 1, 1, "Set 1"},
        {"stored index", good, 0, 0, 1, 1, 1, "Set 5"},
        {"id differs: loaded all the same", good, 1, 99, 0, 0, 91, "Set 1"},
        {"index missing", good, 2, 0, 0, 0, 90, nullptr},
        {"one byte short", good.substr(0, good.size() - 1), 0, 0, 0, 0, 14, nullptr},
        {"other minor version", header(1, 1) + good.substr(16), 0, 0, 0, 0, 3, nullptr},
        {"other major version", header(2, 0) + good.substr(16), 0, 0, 0, 0, 2, nullptr},
        {"platform not checked here", foreignPlatform, 0, 0, 0, 1, 1, "Set 0"},
        {"stored index out of range", header(1, 0) + le32(12) + le32(0) + good.substr(24), 0, 0, 0,
         0, 16, nullptr},
        {"header and index block only", header(1, 0) + le32(0) + le32(0), 0, 0, 0, 0, 90, nullptr},
        {"set outside the table skipped", foreignIndex, 5, 0, 0, 1, 33, "Set 5"},
        {"set outside the table never loaded", foreignIndex, 12, 0, 0, 0, 90, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CSetFile set(host, clock);
        EXPECT_EQ(c.result, set.GetDetails(path, c.index, c.id, c.useStored, 1));
        EXPECT_EQ(c.status, set.m_Status);
        if (c.name != nullptr) {
            EXPECT_EQ(c.name, set.m_Set.Name);
        }
        EXPECT_EQ(-1, FirstDifference(c.bytes, ReadBytes(path)));
    }
}

TEST_F(CSetFileTest, GetDetailsFillsTheTableAndCountsSets) {
    std::string bytes = SetFileBytes({0, 1, 5});
    bytes.replace(24 + kRecord, 4, le32(12));  // the second set lies outside the table
    WriteBytes(path, bytes);
    CSetFile set(host, clock);
    EXPECT_EQ(1, set.GetDetails(path, 0, 0, 0, 1));
    // The count includes the record with index 12, although the table has no entry for it: three
    // sets are counted and two entries are in use.
    EXPECT_EQ(3, set.m_SetCount);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const bool used = i == 0 || i == 5;
        EXPECT_EQ(used ? i : 110, set.m_IndexTable[i].Index);
        EXPECT_EQ(used ? "Set " + std::to_string(i) : "", set.m_IndexTable[i].Name);
    }

    WriteBytes(path, header(1, 0) + le32(0) + le32(0));
    EXPECT_EQ(0, set.GetDetails(path, 0, 0, 0, 1));
    EXPECT_EQ(90, set.m_Status);
    EXPECT_EQ(1, set.m_SetCount) << "a file without sets counts one";

    EXPECT_EQ(0, set.GetDetails("", 0, 0, 0, 0));
    EXPECT_EQ(11, set.m_Status);
    EXPECT_EQ(0, set.GetDetails(dir.File("missing.set"), 0, 0, 0, 0));
    EXPECT_EQ(15, set.m_Status);
}

TEST_F(CSetFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
    WriteBytes(path, SetFileBytes({0, 1, 5}, 1, 11));
    const std::string before = ReadBytes(path);
    CSetFile set(host, clock);
    set.m_Path = path;
    set.SetIndex(3);
    host.ExpectMessageBox("disk is full", platform::IDOK, ScriptedHost::Match::Contains);
    {
        FileSizeLimit limit(100);  // the new content is cut off after 100 bytes
        EXPECT_EQ(0, set.DoSave());
    }
    EXPECT_EQ(22, set.m_Status);
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()),
                               std::filesystem::directory_iterator()))
        << "no temporary file is left behind";

    host.ExpectMessageBox("disk is full", platform::IDOK, ScriptedHost::Match::Contains);
    set.SetIndex(1);
    {
        FileSizeLimit limit(100);
        // Deleting set 1 still leaves 24 + 2 * 2988 = 6000 bytes to write, so the limit stops the
        // delete as well.
        EXPECT_EQ(0, set.DoDelete());
    }
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
}

TEST_F(CSetFileTest, ADamagedBodyIsNeverRewritten) {
    // Three stray bytes mean that the body is no whole number of 2988-byte records. The insert
    // stops with 6 and keeps the file, stray bytes included.
    const std::string bytes = SetFileBytes({0, 1}) + "xyz";
    WriteBytes(path, bytes);
    CSetFile set(host, clock);
    set.m_Path = path;
    EXPECT_EQ(0, set.DoInsertNewSet());
    EXPECT_EQ(6, set.m_Status);
    EXPECT_EQ(bytes, ReadBytes(path));
}

TEST_F(CSetFileTest, DeleteFindFreeIndexAndIndexBlock) {
    const std::string bytes = SetFileBytes({0, 1, 5}, 5, 15);
    WriteBytes(path, bytes);
    CSetFile set(host, clock);
    set.m_Path = path;
    EXPECT_EQ(1, set.FindFreeIndex());
    EXPECT_EQ(2, set.m_NextFreeIndex);
    EXPECT_EQ(2, set.m_SetCount);

    // Choosing the index is enough for the delete; the set itself is not loaded first. The index
    // block, which names set 5, stays as it was.
    set.SetIndex(1);
    EXPECT_EQ(1, set.DoDelete());
    EXPECT_EQ(bytes.substr(0, 24 + kRecord) + bytes.substr(24 + 2 * kRecord), ReadBytes(path));
    EXPECT_EQ(1, set.FindFreeIndex());
    EXPECT_EQ(1, set.m_NextFreeIndex);

    set.SetIndex(0);
    set.m_Set.Id = 10;
    // SaveIndexBlock takes index and id from the set in hand and stores them at offset 16, right
    // after the header.
    EXPECT_EQ(1, set.SaveIndexBlock());
    EXPECT_EQ(le32(0) + le32(10), ReadBytes(path).substr(16, 8));

    WriteBytes(path, SetFileBytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(0, set.FindFreeIndex()) << "full";
    set.m_Path = dir.File("missing.set");
    EXPECT_EQ(0, set.FindFreeIndex());
}

TEST_F(CSetFileTest, SetIndexKeepsToTheTable) {
    CSetFile set(host, clock);
    EXPECT_EQ(9, set.SetIndex(9));
    // Outside 0 to 9 the call answers 11 and keeps the last accepted index, which the final check
    // reads as 9.
    EXPECT_EQ(11, set.SetIndex(10));
    EXPECT_EQ(11, set.SetIndex(-1));
    EXPECT_EQ(9, set.m_Set.Index);
}

struct Plots {
    std::array<int32_t, 4> vars;
    std::array<int16_t, 4> max;
    std::array<int16_t, 4> min;
    int32_t x, y;
    int16_t xMax, xMin, yMax, yMin;
};

TEST(CSetFileGraphs, ValidateGraphsCorrectsWhatIsOutOfRange) {
    struct Case {
        const char* what;
        int addOnAllowed;
        Plots in;
        Plots out;
        int result;
    };
    const Plots defaults{
        {0, 1, 2, 3}, {2000, 100, 50, 50}, {0, -100, 0, -50}, 6, 5, 50, -10, 2000, 0};
    // A result of 1 means nothing had to change. A disallowed add-on variable resets all plots, so
    // the maxima of 1 become the defaults too. With 6 on both data axes, X moves to 5 and its
    // minimum rises from -10 to 0. An unknown variable becomes 0 in the first time plot and 1000
    // in the second; a maximum of 1001 on plot 2 falls back to 100.
    const Case cases[] = {
        {"defaults", 0, defaults, defaults, 1},
        {"add-on plot not allowed resets",
         0,
         {{0, 13, 2, 3}, {1, 1, 1, 1}, {0, 0, 0, 0}, 6, 5, 50, -10, 2000, 0},
         defaults,
         0},
        {"data plot both 6",
         1,
         {{0, 1, 2, 3}, {2000, 100, 50, 50}, {0, -100, 0, -50}, 6, 6, 50, -10, 50, -10},
         {{0, 1, 2, 3}, {2000, 100, 50, 50}, {0, -100, 0, -50}, 5, 6, 50, 0, 50, -10},
         0},
        {"time plots: unknown variables",
         1,
         {{20, 17, 1000, 3}, {5, 5, 5, 50}, {0, 0, 0, -50}, 6, 5, 50, -10, 2000, 0},
         {{0, 1000, 1000, 3}, {2000, 5, 5, 50}, {0, 0, 0, -50}, 6, 5, 50, -10, 2000, 0},
         0},
        {"time plot ranges",
         1,
         {{0, 1, 2, 3}, {2000, 1001, 50, 40}, {0, -100, -1, 40}, 6, 5, 50, -10, 2000, 0},
         // Plot 4: max not above min gets the default max, the min then stands.
         {{0, 1, 2, 3}, {2000, 100, 50, 50}, {0, -100, 0, 40}, 6, 5, 50, -10, 2000, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSetFile set;
        SetGraphBlock& g = set.m_Graph;
        g.TimePlotVar = c.in.vars;
        g.TimePlotMax = c.in.max;
        g.TimePlotMin = c.in.min;
        g.DataPlotX = c.in.x;
        g.DataPlotY = c.in.y;
        g.DataPlotXMax = c.in.xMax;
        g.DataPlotXMin = c.in.xMin;
        g.DataPlotYMax = c.in.yMax;
        g.DataPlotYMin = c.in.yMin;
        EXPECT_EQ(c.result, set.ValidateGraphs(c.addOnAllowed, PlotDefinitions{}));
        EXPECT_EQ(c.out.vars, g.TimePlotVar);
        EXPECT_EQ(c.out.max, g.TimePlotMax);
        EXPECT_EQ(c.out.min, g.TimePlotMin);
        EXPECT_EQ(c.out.x, g.DataPlotX);
        EXPECT_EQ(c.out.y, g.DataPlotY);
        EXPECT_EQ(c.out.xMax, g.DataPlotXMax);
        EXPECT_EQ(c.out.xMin, g.DataPlotXMin);
        EXPECT_EQ(c.out.yMax, g.DataPlotYMax);
        EXPECT_EQ(c.out.yMin, g.DataPlotYMin);
    }
}

TEST(CSetFileGraphs, ValidateGraphsUsesTheAddOnDefinitions) {
    PlotDefinitions defs;
    // Defines add-on variable 13 with a largest value of 1. With add-ons allowed, the plot keeps
    // the variable and just has its maximum of 5 brought down to 1, which still makes the result
    // 0.
    defs[0] = {13, "Fv", "Fv/Fm", "", 0, 1, 1, 0};
    CSetFile set;
    set.m_Graph.TimePlotVar = {0, 13, 1000, 1000};
    set.m_Graph.TimePlotMax[1] = 5;  // above the definition's limit of 1
    set.m_Graph.TimePlotMin[1] = 0;
    EXPECT_EQ(0, set.ValidateGraphs(1, defs));
    EXPECT_EQ(13, set.m_Graph.TimePlotVar[1]);
    EXPECT_EQ(1, set.m_Graph.TimePlotMax[1]);
    EXPECT_EQ(0, set.m_Graph.TimePlotMin[1]);
}

TEST(CSetFileGraphs, RemovePluginPlots) {
    struct Case {
        std::array<int32_t, 4> vars;
        int32_t x, y;
        int result;
        std::array<int32_t, 4> after;
    };
    const std::array<int32_t, 4> reset = {0, 1, 2, 3};
    // The default plots return when the plots left do not outnumber those removed. {6, 7, 14}
    // leaves two and removes one, so 14 just becomes 1000; {13, 14} leaves none and removes two,
    // so it is reset. Without any add-on variable the plots stay and the result is 0.
    const Case cases[] = {
        {{6, 13, 1000, 1000}, 6, 5, 1, reset},  // 1 remaining - 1 removed = 0
        {{6, 7, 14, 1000}, 6, 5, 1, {6, 7, 1000, 1000}},
        {{6, 7, 8, 1000}, 6, 5, 0, {6, 7, 8, 1000}},
        {{6, 7, 8, 1000}, 13, 5, 1, reset},  // the data plot shows an add-on variable
        {{13, 14, 1000, 1000}, 6, 5, 1, reset},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CSetFile set;
        set.m_Graph.TimePlotVar = cases[i].vars;
        set.m_Graph.DataPlotX = cases[i].x;
        set.m_Graph.DataPlotY = cases[i].y;
        EXPECT_EQ(cases[i].result, set.RemovePluginPlots());
        EXPECT_EQ(cases[i].after, set.m_Graph.TimePlotVar);
    }
}

TEST(CSetFileTexts, RecordingAndErrorTexts) {
    struct Case {
        int type;
        int steady;
        float frequency;
        const char* text;
    };
    // The extra lines of a timed recording depend on the settings: the third row turns steady Pn
    // off and sets the frequency to 0, and both lines go. The steady value of 0.20 is the default,
    // as the test does not set it. Type 1 has no text of its own and gets the error text.
    const Case cases[] = {
        {0, 0, 1.6f, "Keypress Recording"},
        {2, 1, 1.6f, "Timed Recording\r\nInterval = 2.50\r\nSteady PN = 0.20\r\n3 Records @ 1.60"},
        {2, 0, 0.0f, "Timed Recording\r\nInterval = 2.50"},
        {3, 0, 1.6f, "Response Recording"},
        {10, 0, 1.6f, "Batch Response Recording"},
        {1, 0, 1.6f, "Error in Set file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CSetFile set;
        set.m_Set.RecordingType = c.type;
        set.m_Set.UseSteadyPn = c.steady;
        set.m_Set.RecordInterval = 2.5f;
        set.m_Set.RecordsPerBlock = 3;
        set.m_Set.BlockFrequency = c.frequency;
        EXPECT_EQ(c.text, set.GetRecordingText());
    }
    CSetFile set;
    EXPECT_EQ("Delta CO2 = 60.00\r\nMax Time = 60.00", set.GetDeltaCO2Text());
    EXPECT_EQ("Index not found\r\nDefault Setting has been selected", CSetFile::GetErrorText(90));
    EXPECT_EQ(
        "The ID of the definition differs from when last used\r\nDefault Setting has been "
        "selected",
        CSetFile::GetErrorText(91));
    EXPECT_EQ("Unknown Error in Settings file [14]", CSetFile::GetErrorText(14));
}

// Stands in for a list control and records what FillSetCombo does to it. New items carry -1 until
// SetItemData is called, and ResetContent leaves the selection alone, so a test has to clear that
// itself.
class RecordingList : public INameList {
public:
    void ResetContent() override { items.clear(); }
    int AddString(const std::string& text) override {
        items.push_back({text, -1});
        return static_cast<int>(items.size()) - 1;
    }
    void SetItemData(int item, int32_t data) override { items[item].second = data; }
    void SetCurSel(int item) override { selected = item; }
    std::vector<std::pair<std::string, int32_t>> items;
    int selected = -1;
};

TEST(CSetFileCombo, ListsUsedEntriesInIndexOrder) {
    CSetFile set;
    set.ClearIndexTable();
    set.m_IndexTable[2] = {"Two", 2};
    set.m_IndexTable[7] = {"Seven", 7};
    RecordingList list;
    EXPECT_EQ(1, set.FillSetCombo(list, 7));
    ASSERT_EQ(2u, list.items.size());
    EXPECT_EQ((std::pair<std::string, int32_t>{"Two", 2}), list.items[0]);
    EXPECT_EQ((std::pair<std::string, int32_t>{"Seven", 7}), list.items[1]);
    // The selection is a position in the list, not a set index: index 7 is the second item, so
    // position 1.
    EXPECT_EQ(1, list.selected);
    list.selected = -1;
    EXPECT_EQ(0, set.FillSetCombo(list, 3));
    EXPECT_EQ(-1, list.selected);
}

TEST(CSetFileCopy, CopiesTheSetButNotTheFileState) {
    CSetFile a;
    a.m_Set.Name = "Mine";
    a.m_Ranges[0] = 5;
    a.m_Graph.FontSize = 2;
    // The target gets a path and status of its own first, to show that a copied set does not bring
    // along the state of the file it came from.
    CSetFile b;
    b.m_Path = "/u/other.set";
    b.m_Status = 90;
    a.CopyTo(b);
    EXPECT_EQ(a.m_Set, b.m_Set);
    EXPECT_EQ(a.m_Graph, b.m_Graph);
    EXPECT_EQ(a.m_Ranges, b.m_Ranges);
    EXPECT_EQ("/u/other.set", b.m_Path);
    EXPECT_EQ(90, b.m_Status);
}

}  // namespace
