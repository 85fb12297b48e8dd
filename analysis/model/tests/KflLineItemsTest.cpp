/*
 * Feeds lines of the KFL module to their items and checks parsing, stored values and the export
 * text of the calculation results. A table runs the items through CFileLineItem and compares
 * result, status, presence and line number; the later tests read the values back from the concrete
 * classes. Lines come either with a leading ";KFL...=" key and type -1, or as bare values with a
 * known type. CKflModuleInfo at the end combines two parsed items and depends on the order in
 * which it gets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflDataItem.h"
#include "analysis/model/CKflInfoItem.h"
#include "analysis/model/CKflModuleInfo.h"
#include "analysis/model/CKflPostDataItem.h"
#include "analysis/model/CKflPreDataItem.h"
#include "analysis/model/CKflSettingsItem.h"
#include "analysis/model/CKflTraceItem.h"

namespace {

// The unnamed namespace matters here: HeadLineItemsTest.cpp has a ParseCase with other members,
// and two different global types of one name must not meet in one program.
struct ParseCase {
    const char* name;
    std::function<std::unique_ptr<CFileLineItem>()> make;
    std::string line;
    int lineType;
    int result;
    int status;
    int present;
};

// The item is created inside the loop, not with the table, so no row starts with the status left
// by another.
template <typename T>
std::function<std::unique_ptr<CFileLineItem>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// Thirteen fields: type, phase, ten values and the status byte. Tests add a key in front or pass
// the text alone with a known type.
const std::string kResults = "2\t100\t400\t2000\t1600\t0.8000\t0\t0\t0\t0\t250\t4.5000\t0x41";

TEST(KflLineItemsTest, ParseTable) {
    // The refused results rows have all thirteen fields, so they get past the count check (20) and
    // fail on a value (19): types 6 and 100, phase 5 with type 5, and a status byte written with
    // four hex digits. Bare values depend on the line type alone, so CKflDataItem refuses "2\t24"
    // under 3502 with status 8.
    const ParseCase cases[] = {
        // ;KFLInfo=
        {"info good", Make<CKflInfoItem>(), ";KFLInfo=1\t2\t5\tb12\t2024-03-01", -1, 1, 1, 1},
        {"info values only", Make<CKflInfoItem>(), "1\t2\t5\tb\td", 3100, 1, 1, 1},
        {"info field count", Make<CKflInfoItem>(), ";KFLInfo=1\t2\t5\tb", -1, 0, 20, 0},
        {"info other hardware", Make<CKflInfoItem>(), ";KFLInfo=2\t2\t5\tb\td", -1, 0, 35, 0},
        {"info missing key", Make<CKflInfoItem>(), ";KFLSettings=1\t2\t5\tb\td", -1, 0, 8, 0},
        {"info key only", Make<CKflInfoItem>(), ";KFLInfo=", -1, 0, 8, 0},
        // ;KFLSettings=
        {"settings good", Make<CKflSettingsItem>(), ";KFLSettings=60\t4\t1\t0\t1\t0\t3\t2\t1\t6",
         -1, 1, 1, 1},
        {"settings field count", Make<CKflSettingsItem>(), ";KFLSettings=60\t4\t1", -1, 0, 20, 0},
        {"settings missing key", Make<CKflSettingsItem>(), ";KFLInfo=60\t4", -1, 0, 8, 0},
        // ;KFLCalcResults= and ;KFLRecalcResults=
        {"results good", Make<CKflCalcResultsItem>(), ";KFLCalcResults=" + kResults, -1, 1, 1, 1},
        {"recalculated good", Make<CKflCalcResultsItem>(), ";KFLRecalcResults=" + kResults, -1, 1,
         1, 1},
        {"results values only", Make<CKflCalcResultsItem>(), kResults, 3508, 1, 1, 1},
        {"results field count", Make<CKflCalcResultsItem>(), ";KFLCalcResults=2\t100\t400", -1, 0,
         20, 0},
        {"results type out of range", Make<CKflCalcResultsItem>(),
         ";KFLCalcResults=6\t100\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x00", -1, 0, 19, 0},
        {"results type 100", Make<CKflCalcResultsItem>(),
         ";KFLCalcResults=100\t100\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x00", -1, 0, 19, 0},
        {"results phase 5", Make<CKflCalcResultsItem>(),
         ";KFLCalcResults=5\t5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x00", -1, 0, 19, 0},
        {"results status byte too long", Make<CKflCalcResultsItem>(),
         ";KFLCalcResults=0\t100\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x0041", -1, 0, 19, 0},
        // A missing key is no error of this item: another may take the line.
        {"results missing key", Make<CKflCalcResultsItem>(), ";KFLCalcParam=" + kResults, -1, 0, 1,
         0},
        // ;KFLCalcParam=
        {"param good", Make<CKflCalcParamItem>(),
         ";KFLCalcParam=2\t100\t10\t200\t8\t0\t3000\t1500\t60\t1\t4", -1, 1, 1, 1},
        {"param field count", Make<CKflCalcParamItem>(), ";KFLCalcParam=2\t100\t10", -1, 0, 20, 0},
        {"param missing key", Make<CKflCalcParamItem>(), ";KFLCalcResults=2\t100", -1, 0, 1, 0},
        // Trace items
        {"pre set line", Make<CKflPreDataItem>(), ";KFLPreDataSet=1\t3", -1, 1, 1, 1},
        {"pre set line field count", Make<CKflPreDataItem>(), ";KFLPreDataSet=1\t3\t4", -1, 0, 20,
         0},
        {"pre missing key", Make<CKflPreDataItem>(), ";KFLDataSet=1\t3", -1, 0, 8, 0},
        {"data set line", Make<CKflDataItem>(), ";KFLDataSet=2\t24", -1, 1, 1, 1},
        {"data wrong code", Make<CKflDataItem>(), "2\t24", 3502, 0, 8, 0},
        {"post set line", Make<CKflPostDataItem>(), "0\t0", 3506, 1, 1, 1},
        {"post missing key", Make<CKflPostDataItem>(), ";KFLPostDataSetX=0\t0", -1, 0, 8, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFileLineItem> item = c.make();
        const int lineNumber = 42;
        EXPECT_EQ(item->Parse(c.line, c.lineType, &lineNumber), c.result);
        EXPECT_EQ(item->GetStatusCode(), c.status);
        EXPECT_EQ(item->IsPresent(), c.present);
        EXPECT_EQ(item->GetLineNumber(), 42);
        // Index 0 is valid for the info and settings items only, even when their line was refused.
        // Adding 0 turns the bool into an int, so that both sides of the comparison have the same
        // type.
        EXPECT_EQ(item->IsIndexValid(0),
                  0 + (dynamic_cast<CKflInfoItem*>(item.get()) != nullptr ||
                       dynamic_cast<CKflSettingsItem*>(item.get()) != nullptr));
    }
}

TEST(KflLineItemsTest, InfoValues) {
    CKflInfoItem info;
    ASSERT_EQ(info.Parse(";KFLInfo=1\t2\t5\tb12\t2024-03-01", -1, nullptr), 1);
    // The revision is a single character, so the field "b12" gives 'b'.
    EXPECT_EQ(info.GetRevision(), 'b');
    EXPECT_EQ(info.GetLineType(), 3100);
    EXPECT_EQ(info.FormatVersionInfo("KFL"), "\"KFL : Version=2.05.b (2024-03-01)\"");
    info.Reset();
    // Reset() does not clear the revision to zero; it goes back to 'c'.
    EXPECT_EQ(info.GetRevision(), 'c');
}

// A new settings item is not all zero: two of the calculation settings start at 100 and the trace
// flags at 1. Parse() replaces the flags with 6, the last of the ten fields.
TEST(KflLineItemsTest, SettingsResetAndValues) {
    CKflSettingsItem settings;
    EXPECT_EQ(settings.Get(CKflSettingsItem::kAfterAdaptationCalc), 100);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kOnRecordCalc), 100);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kCompleteWithCalc), 0);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kTraceFlags), 1);
    ASSERT_EQ(settings.Parse(";KFLSettings=60\t4\t1\t0\t1\t0\t3\t2\t1\t6", -1, nullptr), 1);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kGain), 60);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kModulationLevel), 4);
    EXPECT_EQ(settings.Get(CKflSettingsItem::kTraceFlags), 6);
}

TEST(KflLineItemsTest, ResultsValuesAndStatusByte) {
    struct Case {
        const char* status;
        int value;
    };
    // The prefix selects the number base: 0x41 is 4*16+1 = 65, and 0101 is octal, 64+1 = 65. An
    // empty text gives 0 and is still counted as the thirteenth field, because the tab before it
    // is there.
    const Case cases[] = {{"0x41", 65}, {"0x00", 0}, {"65", 65}, {"0101", 65}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CKflCalcResultsItem r;
        ASSERT_EQ(r.Parse(std::string(";KFLCalcResults=2\t100\t400\t2000\t1600\t0.8\t0\t0\t0\t0"
                                      "\t250\t4.5\t") +
                              c.status,
                          -1, nullptr),
                  1);
        EXPECT_EQ(r.GetStatusByte(), c.value);
        EXPECT_EQ(r.GetLineType(), 3500);
        // The index runs two behind the field position: index 4 is the sixth field (0.8) and index
        // 10 the twelfth (4.5).
        EXPECT_FLOAT_EQ(r.GetValue(4), 0.8f);
        EXPECT_FLOAT_EQ(r.GetValue(10), 4.5f);
    }
    CKflCalcResultsItem recalc;
    // The key decides the line type: recalculated results report 3508, the others 3500.
    ASSERT_EQ(
        recalc.Parse(";KFLRecalcResults=5\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x00", -1, nullptr), 1);
    EXPECT_EQ(recalc.GetLineType(), 3508);
}

TEST(KflLineItemsTest, ExportColumnsAndHeader) {
    CKflCalcResultsItem r;
    ASSERT_EQ(
        r.Parse("2\t100\t400.6\t2000.2\t1599.9\t0.8\t0\t0\t0\t0\t250.7\t4.5\t0x01", 3500, nullptr),
        1);
    // Fluxes are cut, not rounded: 400.6 prints as 400 and 1599.9 as 1599, while ratios keep four
    // decimals. The row has 21 columns like the header below, and those that do not belong to the
    // type are 0.
    EXPECT_EQ(r.FormatExportColumns(0, 0),
              "Fv/Fm\t\t1\t250\t4.5000\t0\t0\t400\t2000\t1599\t0.8000\t0\t0\t0\t0\t0\t0\t0\t0\t0"
              "\t0");
    // The second argument puts a tab in front, for appending to a row; seven characters cover both
    // tabs and the name.
    EXPECT_EQ(r.FormatExportColumns(0, 1).substr(0, 7), "\tFv/Fm\t");

    CKflCalcResultsItem paired;
    ASSERT_EQ(paired.Parse("5\t4\t250\t0\t950\t0.79\t0\t0\t0\t0\t250\t4.5\t0x00", 3508, nullptr),
              1);
    // With type 5 and phase 4 the values 250, 950 and 0.79 move to the last three columns, Fo',
    // Fv' and Fv'Fm'. In the Fv/Fm row above, the same fields filled Fo, Fv and FvFm.
    EXPECT_EQ(paired.FormatExportColumns(1, 0),
              "phiPSR [R]\tFoPrime\t0\t250\t4.5000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t250\t950"
              "\t0.7900");

    const std::string header =
        "KFLCalcType\tPhase\tEC\tPAR\tPn\tFoFo\tFsFs\tFo\tFm\tFv\tFvFm\tFs\tFm'\tPS2\tqP\tqNP\tNPQ"
        "\tETR\tFo'\tFv'\tFv'Fm'";
    // The Trace0 column appears for flags 0x2, but not for 0x3, nor for 0x6 when the last argument
    // is 1.
    EXPECT_EQ(CKflCalcResultsItem::FormatExportHeader(0, 0x2, 0), header + "\tTrace0");
    EXPECT_EQ(CKflCalcResultsItem::FormatExportHeader(1, 0x3, 0), "\t" + header);
    EXPECT_EQ(CKflCalcResultsItem::FormatExportHeader(0, 0x6, 1), header);
    EXPECT_EQ(CKflCalcResultsItem::FormatExportHeader(0, 0, 0), header);
}

TEST(KflLineItemsTest, TypeNames) {
    struct Case {
        int type, phase, column, recalculated;
        const char* name;
    };
    // Column 0 names the calculation and column 1 its phase. For type 5 the phase number picks the
    // second name: 3 gives phiPS2, 4 gives FoPrime, and 0 gives a text with question marks. Type 2
    // has no phase name, so its column stays empty.
    const Case cases[] = {
        {0, 100, 0, 0, "Fo"},          {1, 100, 0, 0, "Fs"},      {2, 100, 0, 0, "Fv/Fm"},
        {3, 100, 0, 0, "phiPS2"},      {4, 100, 0, 0, "FoPrime"}, {30, 100, 0, 0, "phiPS2 LA"},
        {40, 100, 0, 0, "FoPrime LA"}, {5, 3, 0, 0, "phiPSR"},    {5, 3, 0, 1, "phiPSR [R]"},
        {7, 100, 0, 0, "???"},         {2, 100, 1, 0, ""},        {4, 100, 1, 0, "FoPrime"},
        {5, 3, 1, 0, "phiPS2"},        {5, 4, 1, 0, "FoPrime"},   {5, 0, 1, 0, "phiPSR@???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CKflCalcResultsItem::GetTypeName(c.type, c.phase, c.column, c.recalculated),
                  c.name);
    }
}

// The same settings item is refused before SetInfo() and accepted after it, so the order of the
// calls alone makes the difference. A caller has to check the result, or the settings are lost.
TEST(KflLineItemsTest, ModuleInfoTakesSettingsOnlyAfterInfo) {
    CKflModuleInfo module;
    CKflSettingsItem settings;
    ASSERT_EQ(settings.Parse(";KFLSettings=60\t4\t1\t0\t1\t0\t3\t2\t1\t6", -1, nullptr), 1);
    EXPECT_EQ(module.SetSettings(settings), 0);
    CKflInfoItem info;
    ASSERT_EQ(info.Parse(";KFLInfo=1\t2\t5\tb\td", -1, nullptr), 1);
    EXPECT_EQ(module.SetInfo(info), 1);
    EXPECT_EQ(module.SetSettings(settings), 1);
    EXPECT_EQ(module.GetSettings().Get(CKflSettingsItem::kGain), 60);
    EXPECT_EQ(module.GetInfo().GetMajor(), 2);
}

}  // namespace
