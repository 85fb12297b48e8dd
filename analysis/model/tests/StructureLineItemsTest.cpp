/*
 * Checks how tab-separated lines become treatment, block and response items, and how CTrtBlockItem
 * and CResponseBlock collect such items. With line type -1 the tests pass a line that brings its
 * own ";Key=" prefix; with a type number such as 50 or 2100 they pass the bare fields. Parse
 * returns 1 on success, or 0 with the reason left in the item's status code. The block tests
 * depend on call order, because adding, selecting and stepping move the current entry, and
 * CountRecord counts on that entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CResponseBlock.h"
#include "analysis/model/CResponseControlItem.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CResponseLevelItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "analysis/model/CTrtBlockItem.h"

namespace {

using Factory = std::function<std::unique_ptr<CFileLineItem>()>;

// The returned factory builds a new T on each call, so a table row starts from an untouched item
// and no status or line type carries over from another row. T must be default-constructible and
// derive from CFileLineItem.
template <typename T>
Factory Make() {
    return [] { return std::make_unique<T>(); };
}

// Status 1 goes with success, 8 with a key that belongs to another item, 19 with a number that is
// out of range or malformed, and 20 with too few fields. The line type is set even when the fields
// are refused. After a wrong key it is -100, except for the two TRTBLOCK items, which still report
// 2100 and 2101.
TEST(StructureLineItemsTest, ParseTable) {
    struct Case {
        const char* name;
        Factory make;
        std::string line;
        int result;
        int status;
        int lineType;
    };
    // Twelve fields, the full count for a response details line. The last one holds a backslash
    // followed by the letter n, not a real line break.
    const std::string details = "1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tA\\nB";
    // The rows pin the limits from both sides: treatment 10 passes while 0 and 11 fail, and block
    // numbers 32001 and -32001 both fail. "3x" shows that the whole field has to be a number, not
    // just its start.
    const Case cases[] = {
        {"treatment", Make<CTreatmentItem>(), ";Treatment=0\t10\t0", 1, 1, 50},
        {"treatment 11", Make<CTreatmentItem>(), ";Treatment=0\t11\t0", 0, 19, 50},
        {"treatment 0", Make<CTreatmentItem>(), ";Treatment=0\t0\t0", 0, 19, 50},
        {"treatment count", Make<CTreatmentItem>(), ";Treatment=0\t1", 0, 20, 50},
        {"treatment key", Make<CTreatmentItem>(), ";[TRTBLOCK]=0\t1\t0", 0, 8, -100},

        {"block", Make<CTrtBlockItem>(), ";[TRTBLOCK]=3\tPlots\tNorth field", 1, 1, 2100},
        {"block number too big", Make<CTrtBlockItem>(), ";[TRTBLOCK]=32001\tP\tD", 0, 19, 2100},
        {"block number not a number", Make<CTrtBlockItem>(), ";[TRTBLOCK]=3x\tP\tD", 0, 19, 2100},
        {"block count", Make<CTrtBlockItem>(), ";[TRTBLOCK]=3\tP", 0, 20, 2100},
        {"block key", Make<CTrtBlockItem>(), ";[TRTBLOCKINFO]=3\tP\tD", 0, 8, 2100},

        {"block info", Make<CTrtBlockInfoItem>(), ";[TRTBLOCKINFO]=3\t10\tPlot\tDesc", 1, 1, 2101},
        {"block info treatment 0", Make<CTrtBlockInfoItem>(), ";[TRTBLOCKINFO]=3\t0\tPlot\tD", 0,
         19, 2101},
        {"block info block -32001", Make<CTrtBlockInfoItem>(), ";[TRTBLOCKINFO]=-32001\t1\tPlot\tD",
         0, 19, 2101},
        {"block info count", Make<CTrtBlockInfoItem>(), ";[TRTBLOCKINFO]=3\t1\tPlot", 0, 20, 2101},
        {"block info key", Make<CTrtBlockInfoItem>(), ";[TRTBLOCK]=3\t1\tPlot\tD", 0, 8, 2101},

        {"response details", Make<CResponseDetailsItem>(), ";ResponseDetails=" + details, 1, 1, 8},
        {"response details count", Make<CResponseDetailsItem>(), ";ResponseDetails=1\t0", 0, 20, 8},
        {"response details key", Make<CResponseDetailsItem>(), ";ResponseLevel=" + details, 0, 8,
         -100},
        {"response level", Make<CResponseLevelItem>(), ";ResponseLevel=0\t400\t10.5\t25\t1000\t0",
         1, 1, 10},
        {"response level count", Make<CResponseLevelItem>(), ";ResponseLevel=0\t400", 0, 20, 10},
        {"response level key", Make<CResponseLevelItem>(), ";ResponseControl=0\t400", 0, 8, -100},
        {"response control", Make<CResponseControlItem>(), ";ResponseControl=1\t2", 1, 1, 9},
        {"response control count", Make<CResponseControlItem>(), ";ResponseControl=1", 0, 20, 9},
        {"response control key", Make<CResponseControlItem>(), ";ResponseLevel=1\t2", 0, 8, -100},
        {"batch details", Make<CBatchResponseDetailsItem>(), ";BatchResponseDetails=Run\tTwo", 1, 1,
         2200},
        {"batch details count", Make<CBatchResponseDetailsItem>(), ";BatchResponseDetails=Run", 0,
         20, 2200},
        {"batch details key", Make<CBatchResponseDetailsItem>(), ";BatchResponseLevel=Run\tTwo", 0,
         8, -100},
        {"batch level", Make<CBatchResponseLevelItem>(), ";BatchResponseLevel=1\t0\t0", 1, 1, 2210},
        {"batch level count", Make<CBatchResponseLevelItem>(), ";BatchResponseLevel=1", 0, 20,
         2210},
        {"batch level key", Make<CBatchResponseLevelItem>(), ";BatchResponseDetails=1\t0\t0", 0, 8,
         -100},
    };
    // EXPECT is used rather than ASSERT, so one bad row does not hide the rows after it; the trace
    // puts the row's name into each failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFileLineItem> item = c.make();
        EXPECT_EQ(item->Parse(c.line, -1, nullptr), c.result);
        EXPECT_EQ(item->GetStatusCode(), c.status);
        EXPECT_EQ(item->GetLineType(), c.lineType);
        // IsPresent follows the result of Parse, so an item whose line was refused counts as
        // absent even though its line type may be set.
        EXPECT_EQ(item->IsPresent(), c.result);
    }
}

// The file counts treatments from 1 and the item from 0, so "10" in the line reads back as 9. The
// block number 2 and the third value 5 come back unchanged.
TEST(StructureLineItemsTest, TreatmentNumbersAreKeptFromZero) {
    CTreatmentItem t;
    ASSERT_EQ(t.Parse("2\t10\t5", 50, nullptr), 1);
    EXPECT_EQ(t.GetBlockNumber(), 2);
    EXPECT_EQ(t.GetTreatmentNumber(), 9);
    EXPECT_EQ(t.GetValue3(), 5);
}

// Builds a parsed info item for the block tests. The treatment is given as in the file, 1 to 10.
// EXPECT is needed here because a failing ASSERT returns without a value, which does not compile
// in a function that returns an item.
CTrtBlockInfoItem Info(int block, int treatment, const char* name) {
    CTrtBlockInfoItem info;
    EXPECT_EQ(info.Parse(
                  std::to_string(block) + "\t" + std::to_string(treatment) + "\t" + name + "\tdesc",
                  2101, nullptr),
              1);
    return info;
}

// AddInfo takes an entry only if its block number matches, its treatment is not there yet and,
// from the second entry on, the owner passed with it matches too. Each accepted entry becomes the
// current one, so the index is 1 after "One" and "Two".
TEST(StructureLineItemsTest, TreatmentBlockTakesItsTreatments) {
    CTrtBlockItem block;
    ASSERT_EQ(block.Parse("3\tPlots\tNorth", 2100, nullptr), 1);
    EXPECT_EQ(block.AddInfo(Info(4, 1, "Other block"), 0), 0);
    EXPECT_EQ(block.AddInfo(Info(3, 1, "One"), 7), 1);  // the first: owner not compared
    EXPECT_EQ(block.AddInfo(Info(3, 1, "Again"), 0), 0);
    EXPECT_EQ(block.AddInfo(Info(3, 2, "Two"), 1), 0);  // another owner
    EXPECT_EQ(block.AddInfo(Info(3, 2, "Two"), 0), 1);
    EXPECT_EQ(block.GetCurrentIndex(), 1);
    for (int t = 3; t <= 10; ++t) {
        ASSERT_EQ(block.AddInfo(Info(3, t, "More"), 0), 1);
    }
    EXPECT_EQ(block.GetTreatmentCount(), 10);
    // The copy is taken while the block holds ten entries, before the refused addition, and has to
    // carry all ten.
    CTrtBlockItem copy;
    copy.CopyFrom(block);
    // Parse accepts no treatment above 10, so the extra entry has to reuse number 10. It is
    // refused, and the valid indexes stay 0 to 9.
    CTrtBlockInfoItem eleventh = Info(3, 10, "Eleventh");
    EXPECT_EQ(block.AddInfo(eleventh, 0), 0);
    EXPECT_EQ(block.IsIndexValid(9), 1);
    EXPECT_EQ(block.IsIndexValid(10), 0);
    EXPECT_EQ(copy.GetTreatmentCount(), 10);

    // After the additions the tenth entry is current. Selecting by block 3 and treatment 2 moves
    // back to "Two", so the counts below land there and not on the last entry.
    CTreatmentItem second;
    ASSERT_EQ(second.Parse("3\t2\t0", 50, nullptr), 1);
    ASSERT_EQ(block.SelectTreatment(second), 1);
    // A record of type 2305 counts as a key press. Of the three records of type 1000, the two with
    // flag 0 go to the record count and the one with flag 1 goes only to the flagged count, hence
    // 1, 2 and 1 below.
    block.CountRecord(2305, 0);
    block.CountRecord(1000, 0);
    block.CountRecord(1000, 0);
    block.CountRecord(1000, 1);
    // This is a copy of the entry, so it must be taken after the counting to show the new numbers.
    const CTrtBlockInfoItem current = block.GetCurrentInfo();
    EXPECT_EQ(current.GetName(), "Two");
    EXPECT_EQ(current.GetKeyPressCount(), 1);
    EXPECT_EQ(current.GetRecordCount(), 2);
    EXPECT_EQ(current.GetFlaggedCount(), 1);
    EXPECT_EQ(block.GetCurrentTreatment().GetTreatmentNumber(), 1);

    std::string text;
    EXPECT_EQ(block.FindTreatmentText(second, text), 1);
    EXPECT_EQ(text, "\"Treatment : Two [desc]\"");
    // Block 4 does not match block 3, so the search fails. The reason, 26, is left on the
    // treatment passed in, not on the block that was searched.
    CTreatmentItem missing;
    ASSERT_EQ(missing.Parse("4\t2\t0", 50, nullptr), 1);
    EXPECT_EQ(block.FindTreatmentText(missing, text), 0);
    EXPECT_EQ(missing.GetStatusCode(), 26);
    EXPECT_EQ(block.FormatInfoLine(""), "Plots [North]");
    EXPECT_EQ(block.FormatInfoLine("Block"), "\"Block : Plots [North]\"");

    // Building from an owner number and an existing block takes over the block's ten treatments
    // but uses the new owner, 5.
    CTrtBlockItem owned(5, block);
    EXPECT_EQ(owned.GetOwnerNumber(), 5);
    EXPECT_EQ(owned.GetTreatmentCount(), 10);
}

// The whole numbers run from 1 to 7 in line order, so two swapped fields would show up. Index and
// TempControl have no field in the line and stay 0.
TEST(StructureLineItemsTest, ResponseDetailsFillTheResponseRecord) {
    CResponseDetailsItem d;
    ASSERT_EQ(d.Parse("1\t2\t3\t4\t5\t6\t2.50\t30.00\t10.00\t7\tCurve\tFirst\\nSecond", 8, nullptr),
              1);
    const Response& r = d.GetRecord();
    EXPECT_EQ(r.Automatic, 1);
    EXPECT_EQ(r.CO2ControlType, 2);
    EXPECT_EQ(r.H2OControlType, 3);
    EXPECT_EQ(r.LightType, 4);
    EXPECT_EQ(r.PAREntered, 5);
    EXPECT_EQ(r.UseSteadyPn, 6);
    EXPECT_FLOAT_EQ(r.SteadyPnValue, 2.5f);
    EXPECT_FLOAT_EQ(r.ZeroSettleTime, 30.0f);
    EXPECT_FLOAT_EQ(r.RecordInterval, 10.0f);
    EXPECT_EQ(r.RepeatsPerLevel, 7);
    EXPECT_EQ(r.Name.Get(), "Curve");
    EXPECT_EQ(r.Description.Get(), "First\nSecond");
    EXPECT_EQ(r.Index, 0);
    EXPECT_EQ(r.TempControl, 0);
    // Compares the whole record with a default one that has just the twelve parsed fields set, so
    // a stray change to another compared member fails as well.
    EXPECT_EQ(r, [] {
        Response expected;
        expected.Automatic = 1;
        expected.CO2ControlType = 2;
        expected.H2OControlType = 3;
        expected.LightType = 4;
        expected.PAREntered = 5;
        expected.UseSteadyPn = 6;
        expected.SteadyPnValue = 2.5f;
        expected.ZeroSettleTime = 30.0f;
        expected.RecordInterval = 10.0f;
        expected.RepeatsPerLevel = 7;
        expected.Name.Set("Curve");
        expected.Description.Set("First\nSecond");
        return expected;
    }());
}

// Lengths count UTF-16 units, and one unit is kept for the terminator: 29 of 30 for the name, 49
// of 50 for the description. An emoji takes two units and is never split, so 14 fit in the name
// (28 units) and 24 in the description (48 units).
TEST(StructureLineItemsTest, LongTextsAreCutInsideTheirFields) {
    // A name longer than the record's field is cut so that the terminator fits;
    // nothing spills into the next field.
    const std::string longName(200, 'n');
    const std::string longDescription(300, 'd');
    std::string emoji;
    for (int i = 0; i < 40; ++i) {
        emoji += "\xF0\x9F\x98\x80";  // a surrogate pair each
    }
    struct TextCase {
        std::string name;
        std::string description;
        std::string nameBack;
        std::string descriptionBack;
    };
    const TextCase texts[] = {
        {longName, longDescription, std::string(29, 'n'), std::string(49, 'd')},
        {emoji, emoji,
         [&] {
             std::string s;
             for (int i = 0; i < 14; ++i) {
                 s += "\xF0\x9F\x98\x80";
             }
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 24; ++i) {
                 s += "\xF0\x9F\x98\x80";
             }
             return s;
         }()},
    };
    for (const TextCase& t : texts) {
        CResponseDetailsItem d;
        ASSERT_EQ(d.Parse("1\t2\t3\t4\t5\t6\t2.5\t30\t10\t7\t" + t.name + "\t" + t.description, 8,
                          nullptr),
                  1);
        EXPECT_EQ(d.GetRecord().Name.Get(), t.nameBack);
        EXPECT_EQ(d.GetRecord().Description.Get(), t.descriptionBack);
        EXPECT_TRUE(d.GetRecord().Name.IsTerminated());
        EXPECT_TRUE(d.GetRecord().Description.IsTerminated());
        std::vector<uint8_t> bytes(Response::kSize);
        // The description directly follows the name in the written record, so the two bytes before
        // its offset are the last unit of the name field and must be zero.
        d.GetRecord().Write(bytes.data());
        EXPECT_EQ(bytes[Response::kOffDescription - 1], 0);  // the name's terminator
        EXPECT_EQ(bytes[Response::kOffDescription - 2], 0);
    }

    CBatchResponseDetailsItem b;
    ASSERT_EQ(b.Parse(longName + "\t" + longDescription, 2200, nullptr), 1);
    EXPECT_EQ(b.GetHead().Name.Get(), std::string(39, 'n'));
    EXPECT_EQ(b.GetHead().Description.Get(), std::string(99, 'd'));
    // The buffer starts as 0xEE, so a zero found later was really written by Write and was not
    // there before.
    std::vector<uint8_t> head(BatchHead::kSize, 0xEE);
    b.GetHead().Write(head.data());
    // Only name and description come from the line; every other byte is 0.
    for (size_t i = 0; i < BatchHead::kOffName; ++i) {
        EXPECT_EQ(head[i], 0) << i;
    }
    EXPECT_EQ(head[BatchHead::kOffDescription - 1], 0);
    EXPECT_EQ(head[BatchHead::kSize - 1], 0);
}

// The line is split at real tabs before escapes are resolved. The escaped tab therefore stays
// inside the description and becomes a tab there instead of starting another field.
TEST(StructureLineItemsTest, BatchDescriptionIsUnescaped) {
    CBatchResponseDetailsItem b;
    ASSERT_EQ(b.Parse(";BatchResponseDetails=Run\\n1\tLine\\none\\tTab", -1, nullptr), 1);
    EXPECT_EQ(b.GetHead().Name.Get(), "Run\\n1");  // the name is taken as it stands
    EXPECT_EQ(b.GetHead().Description.Get(), "Line\none\tTab");
}

// Only the level number varies, since it is what NextLevel compares; the other fields are fixed
// values that parse.
CResponseLevelItem Level(int number) {
    CResponseLevelItem level;
    EXPECT_EQ(level.Parse(std::to_string(number) + "\t400\t10\t25\t1000\t0", 10, nullptr), 1);
    return level;
}

// Adding makes the newest level current, index 2 after three additions. After Rewind, NextLevel
// steps through the stored levels and compares each with the number passed in.
TEST(StructureLineItemsTest, ResponseBlockWalksItsLevels) {
    CResponseBlock block(2, CResponseDetailsItem());
    EXPECT_EQ(block.GetCurrentLevel().GetLevel(), -1);  // empty
    EXPECT_EQ(block.AddLevel(Level(0)), 1);
    EXPECT_EQ(block.AddLevel(Level(1)), 1);
    EXPECT_EQ(block.AddLevel(Level(2)), 1);
    EXPECT_EQ(block.GetCurrentLevelIndex(), 2);
    block.CountRecord(2305, 0);
    EXPECT_EQ(block.GetCurrentLevel().GetKeyPressCount(), 1);

    block.Rewind();
    EXPECT_EQ(block.NextLevel(Level(0)), 1);  // the first step stays on level 0
    EXPECT_EQ(block.GetCurrentLevelIndex(), 0);
    block.CountRecord(1000, 1);
    EXPECT_EQ(block.GetCurrentLevel().GetFlaggedCount(), 1);
    EXPECT_EQ(block.NextLevel(Level(1)), 1);
    EXPECT_EQ(block.GetCurrentLevelIndex(), 1);
    // A refused step can still move the index: the last accepted level was at index 1, yet after
    // these two refusals the index is 2.
    EXPECT_EQ(block.NextLevel(Level(7)), 0);  // the stored level has another number
    EXPECT_EQ(block.GetStatusCode(), 33);
    EXPECT_EQ(block.NextLevel(Level(3)), 0);  // no level beyond the last
    EXPECT_EQ(block.GetCurrentLevelIndex(), 2);

    // The copy starts as a default block, so the owner 2 and the three levels can only have come
    // from CopyFrom.
    CResponseBlock copy;
    copy.CopyFrom(block);
    std::vector<CResponseLevelItem> levels;
    copy.GetLevels(levels);
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(copy.GetOwnerNumber(), 2);
}

}  // namespace
