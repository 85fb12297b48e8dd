/*
 * Checks how CRecordingInfo turns the recording and response lines of a data file into rows of a
 * two-column list. Small helpers parse hand-written lines into items, the way they would come from
 * a file. LoadFromItem takes the recording line; the fill and add methods then write label and
 * value rows, which the tests read back from a real list view. The expected rows are spelled out
 * per case, so both their order and their number count.
 */
#include "analysis/dialogs/CRecordingInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Each member is built from those above it: the loop needs the clock, the user interface the loop
// and host, the window the user interface. Reordering them would use objects that are not yet
// constructed.
struct ListRig {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window parent{ui, "Recording"};
    platform::ListView list;

    // Starts with three columns and a row, so a fill that did not clear the list would show in the
    // contents and the column count.
    ListRig() {
        list.Create(parent, 1080, {0, 0, 300, 200});
        // What a previous session left.
        list.InsertColumn(0, "old", platform::LVCFMT_LEFT, 80);
        list.InsertColumn(1, "older");
        list.InsertColumn(2, "oldest");
        list.InsertItem(0, "stale");
    }

    // Reads the label and value columns only; the number of columns is checked separately.
    Rows Contents() const {
        Rows rows;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
        }
        return rows;
    }
};

// The values are type, interval, steady Pn, records per block and block interval, parted by tabs.
// The parse is checked here, so a mistyped line fails with its own text instead of as a wrong row
// later.
CRecordingItem Recording(const std::string& values) {
    CRecordingItem item;
    EXPECT_EQ(item.Parse(";Recording=" + values, -100, nullptr), 1) << values;
    return item;
}

// records per level, interval, zero settle, automatic, CO2 and H2O control,
// light source, light control, steady-Pn flag and value, name, description.
CResponseDetailsItem Response(int automatic, int steadyFlag, float steadyPn,
                              const std::string& description, int lightType = 1,
                              int parEntered = 0) {
    CResponseDetailsItem item;
    // In the line the fields run: automatic, CO2 control 2, H2O control 1, light type, PAR
    // entered, steady-Pn flag and value, zero settle 30.5, interval 45, records per level 3, name,
    // description. The expected rows below rest on these constants.
    const std::string line = ";ResponseDetails=" + std::to_string(automatic) + "\t2\t1\t" +
                             std::to_string(lightType) + "\t" + std::to_string(parEntered) + "\t" +
                             std::to_string(steadyFlag) + "\t" + std::to_string(steadyPn) +
                             "\t30.5\t45\t3\tA-Ci curve\t" + description;
    EXPECT_EQ(item.Parse(line, -100, nullptr), 1) << line;
    return item;
}

CBatchResponseDetailsItem Batch() {
    CBatchResponseDetailsItem item;
    EXPECT_EQ(item.Parse(";BatchResponseDetails=Morning\tthree curves", -100, nullptr), 1);
    return item;
}

TEST(CRecordingInfo, TextsOfTypesModesAndResponses) {
    EXPECT_EQ(CRecordingInfo::GetTypeText(0), "Keypress");
    EXPECT_EQ(CRecordingInfo::GetTypeText(2), "Timed");
    EXPECT_EQ(CRecordingInfo::GetTypeText(3), "Response");
    EXPECT_EQ(CRecordingInfo::GetTypeText(10), "Batch Response");
    EXPECT_EQ(CRecordingInfo::GetTypeText(1), "Recording Type not understood");
    EXPECT_EQ(CRecordingInfo::GetRecordingModeText(100), "Not Recording");
    EXPECT_EQ(CRecordingInfo::GetRecordingModeText(200), "Real Time Data");
    EXPECT_EQ(CRecordingInfo::GetRecordingModeText(201), "Current Data");
    EXPECT_EQ(CRecordingInfo::GetRecordingModeText(202), "Data Dump");
    EXPECT_EQ(CRecordingInfo::GetRecordingModeText(7), "Unknown Recording Mode [7]");
    EXPECT_EQ(CRecordingInfo::GetResponseModeText(1), "Automatic");
    EXPECT_EQ(CRecordingInfo::GetResponseModeText(2), "Manual");
    // Valid is wider than having a text: type 1 passes here, yet GetTypeText above does not
    // understand it.
    for (int type : {0, 1, 2, 3, 4, 10}) {
        EXPECT_EQ(CRecordingInfo::IsValidType(type), 1) << type;
    }
    for (int type : {-1, 5, 9, 11}) {
        EXPECT_EQ(CRecordingInfo::IsValidType(type), 0) << type;
    }
}

TEST(CRecordingInfo, LoadsOnlyARecordingLineThatWasReadWithAKnownType) {
    CRecordingInfo info;
    EXPECT_EQ(info.GetRecordingType(), -1);
    ASSERT_EQ(info.LoadFromItem(Recording("2\t60.00\t0.50\t5\t2.00")), 1);
    EXPECT_EQ(info.GetRecordingType(), 2);
    EXPECT_FLOAT_EQ(info.GetInterval(), 60.0f);
    EXPECT_FLOAT_EQ(info.GetSteadyPn(), 0.5f);
    EXPECT_EQ(info.GetRecordsPerBlock(), 5);
    EXPECT_FLOAT_EQ(info.GetBlockInterval(), 2.0f);

    // Type 7 parses but is not a known type. The failed load also clears what the earlier one
    // left, so old values cannot be taken for those of this line.
    EXPECT_EQ(info.LoadFromItem(Recording("7\t60.00\t0.50\t5\t2.00")), 0);
    EXPECT_EQ(info.GetRecordingType(), -1) << "reset";
    EXPECT_FLOAT_EQ(info.GetInterval(), 0.0f);
    EXPECT_EQ(info.LoadFromItem(CRecordingItem()), 0) << "not read from the file";
}

TEST(CRecordingInfo, RecordingRowsByType) {
    struct Case {
        const char* name;
        std::string recording;  // empty: never loaded
        int mode;
        Rows rows;
    };
    // With blocks the labels shift: "Interval" is the block interval of 2.00 s, and the recording
    // interval of 60.00 s becomes "Block Repeat". A steady Pn of 0 gets no row. Types 1 and 4 load
    // but show only the mode; an object that was not loaded shows one row and no mode. A batch
    // puts its own name and description before the rows of its response.
    const Case cases[] = {
        {"never loaded", "", 201, {{"Unknown Recording Type", ""}}},
        {"key press", "0\t0.00\t0.00\t0\t0.00", 201, {{"Current Data", ""}, {"Keypress", ""}}},
        {"timed without blocks",
         "2\t30.00\t0.00\t0\t0.00",
         200,
         {{"Real Time Data", ""}, {"Timed", ""}, {"Interval", "30.00 s"}}},
        {"timed with blocks",
         "2\t60.00\t0.50\t5\t2.00",
         202,
         {{"Data Dump", ""},
          {"Timed", ""},
          {"Records per Block", "5"},
          {"Interval", "2.00 s"},
          {"Block Repeat", "60.00 s"},
          {"Steady PN", "0.50"}}},
        {"type 1", "1\t30.00\t0.00\t0\t0.00", 100, {{"Not Recording", ""}}},
        {"type 4", "4\t30.00\t0.00\t0\t0.00", 5, {{"Unknown Recording Mode [5]", ""}}},
        {"response",
         "3\t0.00\t0.00\t0\t0.00",
         201,
         {{"Current Data", ""},
          {"Response", ""},
          {"Name", "A-Ci curve"},
          {"Desc", "a"},
          {"", "b"},
          {"Automatic Response", ""},
          {"Records per level", "3"},
          {"Interval", "45.00 s"},
          {"Zero Settle", "30.50 s"}}},
        {"batch response",
         "10\t0.00\t0.00\t0\t0.00",
         201,
         {{"Current Data", ""},
          {"Batch Response", ""},
          {"Name", "Morning"},
          {"Desc", "three curves"},
          {"Response", ""},
          {"Name", "A-Ci curve"},
          {"Desc", "a"},
          {"", "b"},
          {"Automatic Response", ""},
          {"Records per level", "3"},
          {"Interval", "45.00 s"},
          {"Zero Settle", "30.50 s"}}},
    };
    // The steady-Pn value is set, but its flag is 0: no row.
    const CResponseDetailsItem response = Response(1, 0, 4.5f, "a\\nb\\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig per case, so each fill meets the stale columns and row again.
        ListRig rig;
        CRecordingInfo info;
        if (!c.recording.empty()) {
            info.LoadFromItem(Recording(c.recording));
        }
        info.FillRecordingList(&rig.list, c.mode, response, Batch());
        EXPECT_EQ(rig.Contents(), c.rows);
        // The three old columns must have given way to two.
        ASSERT_EQ(rig.list.GetColumnCount(), 2);
        EXPECT_EQ(rig.list.GetColumnText(0), "");
        EXPECT_EQ(rig.list.GetColumnWidth(1), 50);
    }
    CRecordingInfo().FillRecordingList(nullptr, 201, response, Batch());  // no list: nothing
}

TEST(CRecordingInfo, DescriptionsAreCutAtLineFeeds) {
    struct Case {
        const char* escaped;
        Rows rows;
    };
    // A line feed at the end adds no row, and two in a row give an empty one. One at the very
    // start does not cut: it stays in the text of the first row. Only the first row of a
    // description carries the label.
    const Case cases[] = {
        {"one line", {{"Name", "n"}, {"Desc", "one line"}}},
        {"a\\nb\\n", {{"Name", "n"}, {"Desc", "a"}, {"", "b"}}},
        {"a\\n\\nc", {{"Name", "n"}, {"Desc", "a"}, {"", ""}, {"", "c"}}},
        {"\\nstarts with a break", {{"Name", "n"}, {"Desc", "\nstarts with a break"}}},
        {"", {{"Name", "n"}, {"Desc", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        ListRig rig;
        // AddNameAndDescription writes rows without emptying the list, so the stale one has to go
        // first.
        rig.list.DeleteAllItems();
        int row = 0;
        // The row counter goes in by reference and comes back as the next free row, which lets
        // several of these calls follow one another on one list.
        CRecordingInfo::AddNameAndDescription(&rig.list, row, "n",
                                              CFileLineItem::UnescapeText(c.escaped));
        EXPECT_EQ(rig.Contents(), c.rows);
        EXPECT_EQ(row, static_cast<int>(c.rows.size())) << "the counter after the last row";
    }
}

TEST(CRecordingInfo, ResponseRowsShowSteadyPnOnlyWhenUsed) {
    ListRig rig;
    rig.list.DeleteAllItems();
    int row = 0;
    // Manual, with the steady-Pn flag set: the value appears between the interval and the zero
    // settle, making five rows.
    CRecordingInfo::AddResponseRows(&rig.list, row, Response(0, 1, 0.25f, "d"));
    EXPECT_EQ(rig.Contents(), (Rows{{"Manual Response", ""},
                                    {"Records per level", "3"},
                                    {"Interval", "45.00 s"},
                                    {"Steady PN", "0.25"},
                                    {"Zero Settle", "30.50 s"}}));
    EXPECT_EQ(row, 5);
}

TEST(CRecordingInfo, ControlRowsFromTheirFirstRow) {
    // The expected control texts come from these tables, so the test checks which codes are looked
    // up, not the wording.
    const CBLine4Texts b4;
    const CBLine2Texts b2;
    struct Case {
        const char* name;
        int lightType;
        int parEntered;
        const char* light;
    };
    // For the light unit, the PAR flag decides between automatic (0) and manual (1); light type 0
    // reads as ambient even with the flag set.
    const Case cases[] = {
        {"ambient", 0, 1, "Ambient"},
        {"light unit, automatic", 1, 0, "Auto. Light Unit"},
        {"light unit, set", 1, 1, "Manual Light Unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig rig;
        rig.list.DeleteAllItems();
        // Starting at row 4 of an empty list, the four rows before it are filled with a single
        // blank as label, since a list cannot hold a row 4 without them.
        CRecordingInfo::FillControlRows(&rig.list, Response(1, 0, 0, "", c.lightType, c.parEntered),
                                        4);
        EXPECT_EQ(rig.Contents(), (Rows{{" ", ""},
                                        {" ", ""},
                                        {" ", ""},
                                        {" ", ""},
                                        {"CO2 Control", b4.GetCO2ControlText(2, 1)},
                                        {"H2O Control", b4.GetH2OControlText(1, 1)},
                                        {"Light Type", c.light},
                                        {"PAR Type", b2.GetLightControlText(c.parEntered)}}));
    }

    // Rows that are there already keep their place; only the values change.
    ListRig rig;
    rig.list.DeleteAllItems();
    // A negative start leaves no extra rows: after this call and the next one, which starts at 0,
    // the list holds just the four control rows.
    CRecordingInfo::FillControlRows(&rig.list, Response(1, 0, 0, ""), -3);
    CRecordingInfo::FillControlRows(&rig.list, Response(1, 0, 0, "", 0), 0);
    ASSERT_EQ(rig.list.GetItemCount(), 4);
    // The second response has light type 0, so the value in row 2 is now the ambient one.
    EXPECT_EQ(rig.Contents()[2], (std::pair<std::string, std::string>{"Light Type", "Ambient"}));
    // Without a list the call has nothing to fill and must simply return.
    CRecordingInfo::FillControlRows(nullptr, Response(1, 0, 0, ""), 0);
}

}  // namespace
