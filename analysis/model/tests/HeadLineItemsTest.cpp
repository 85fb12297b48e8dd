/*
 * Feeds single header lines of a measurement file to their line items and checks what each item
 * accepts, how it reports a refusal and what text it makes from the values. A shared table drives
 * the item types through the CFileLineItem interface: a factory builds an item, Parse() takes one
 * line, and the getters are compared with the row. The later tests use the concrete classes for
 * what that interface does not show, such as formatted text, equality, message boxes, list
 * contents and the module held by an add-on. A line type of -1 makes Parse() look for the leading
 * ";Key=", while a known type goes with bare tab-separated values. Every test builds its own
 * items, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "analysis/model/CAddOnItem.h"
#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CClosedSystemInfoItem.h"
#include "analysis/model/CClosedSystemSettingsItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CKeyPressItem.h"
#include "analysis/model/CProbeInfoGeneralItem.h"
#include "analysis/model/CProbeInfoVarsItem.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/CReceivedItem.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CSteadyPnItem.h"
#include "analysis/model/CSystemSettingsItem.h"
#include "platform/testing/ScriptedHost.h"

namespace {

using Factory = std::function<std::unique_ptr<CFileLineItem>()>;

// Returns a function instead of an item, so that a table row can be copied and still yields a new
// item on each call. The unique_ptr<T> from the lambda is converted to unique_ptr<CFileLineItem>,
// so T has to derive from CFileLineItem.
template <typename T>
Factory Make() {
    return [] { return std::make_unique<T>(); };
}

// One row of the table: the input of Parse() and the state expected afterwards. The result also
// serves as the expected IsPresent(), because in these rows an item counts as present exactly when
// its line was accepted.
struct ParseCase {
    const char* name;
    Factory make;
    std::string line;
    int lineType;
    int result;
    // A refusal normally explains itself here: the rows give 20 for a wrong number of fields, 8
    // for a missing key and 19 for month 13. The "quiet" row is different, as Parse() returns 0
    // and the status stays 1.
    int status;
    // Usually -100 when the key did not match, but CReceivedItem reports 2310 even then. After a
    // matched key the type stays set although the fields are refused: ";General=0\t21" fails with
    // status 20 and type 5.
    int lineTypeAfter;
};

// Takes pointer and length because the array loses its size when passed on; count must not exceed
// the number of rows.
void RunParseTable(const ParseCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ParseCase& c = cases[i];
        // All rows share the same EXPECT lines, so a failure can be told apart only by this name.
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFileLineItem> item = c.make();
        // Parse() takes the line number by pointer, and it is optional: other tests pass nullptr.
        // The number must be stored for refused lines too, since the check on 9 below runs for
        // every row.
        const int lineNumber = 9;
        EXPECT_EQ(item->Parse(c.line, c.lineType, &lineNumber), c.result);
        EXPECT_EQ(item->GetStatusCode(), c.status);
        EXPECT_EQ(item->IsPresent(), c.result);
        EXPECT_EQ(item->GetLineType(), c.lineTypeAfter);
        EXPECT_EQ(item->GetLineNumber(), 9);
    }
}

TEST(HeadLineItemsTest, ParseTable) {
    const std::string general = "0\t21\t1234\t1.80\t2\tAnna\tanna@example.org";
    // The probe and vars values are used behind the item's own key and behind the other item's
    // key. The refused row therefore differs from the accepted one in the key alone, which ties
    // status 8 to the key.
    const std::string probe = "1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00";
    const std::string vars = "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12";
    // Rows with a known line type show how that type steers the parser. CSystemSettingsItem reads
    // plain values for 60 and "name::value" pairs for 61, yet reports 60 after both; any single
    // colon, as in "SN:007", breaks the pair and gives 20. Type 5 is refused with 24 and is left
    // as it was. CRecordingItem accepts three or five fields but not four, and CCommentItem
    // accepts an empty text where CGeneralItem and CAddOnItem treat a bare key as missing.
    const ParseCase cases[] = {
        {"session time", Make<CSessionTimeItem>(), ";[SESSIONTIME]=3\t14\t2024\t9\t30", -1, 1, 1,
         2},
        {"new session", Make<CSessionTimeItem>(), ";[NEWSESSION]=12\t31\t2003\t23\t59", -1, 1, 1,
         3},
        {"session values only", Make<CSessionTimeItem>(), "12\t31\t2003\t23\t59", 3, 1, 1, 3},
        {"session count", Make<CSessionTimeItem>(), ";[NEWSESSION]=12\t31\t2003\t23", -1, 0, 20, 3},
        {"session month 13", Make<CSessionTimeItem>(), ";[NEWSESSION]=13\t31\t2003\t23\t59", -1, 0,
         19, 3},
        {"session key", Make<CSessionTimeItem>(), ";[FILEHEAD]=1\t2\t1\t0\t0", -1, 0, 8, -100},

        {"general", Make<CGeneralItem>(), ";General=" + general, -1, 1, 1, 5},
        {"general count", Make<CGeneralItem>(), ";General=0\t21", -1, 0, 20, 5},
        {"general key only", Make<CGeneralItem>(), ";General=", -1, 0, 8, -100},

        {"probe", Make<CProbeInfoGeneralItem>(), ";ProbeInfoGeneral=" + probe, -1, 1, 1, 70},
        {"probe count", Make<CProbeInfoGeneralItem>(), ";ProbeInfoGeneral=1\t4", -1, 0, 20, 70},
        {"probe key", Make<CProbeInfoGeneralItem>(), ";ProbeInfoVars=" + probe, -1, 0, 8, -100},

        {"vars", Make<CProbeInfoVarsItem>(), ";ProbeInfoVars=" + vars, -1, 1, 1, 71},
        {"vars count", Make<CProbeInfoVarsItem>(), ";ProbeInfoVars=1\t2", -1, 0, 20, 71},
        {"vars key", Make<CProbeInfoVarsItem>(), ";ProbeInfoGeneral=" + vars, -1, 0, 8, -100},

        {"recording five", Make<CRecordingItem>(), ";Recording=2\t1.00\t0.00\t5\t10.00", -1, 1, 1,
         7},
        {"recording three", Make<CRecordingItem>(), ";Recording=3\t1.00\t0.00", -1, 1, 1, 7},
        {"recording four", Make<CRecordingItem>(), ";Recording=3\t1.00\t0.00\t1", -1, 0, 20, 7},
        {"recording key", Make<CRecordingItem>(), ";RecordingReset=3\t1\t0", -1, 0, 8, -100},

        {"settings recording form", Make<CSystemSettingsItem>(), "0.90\t1.42\t0.50\t1\t2\t3", 60, 1,
         1, 60},
        {"settings dump form", Make<CSystemSettingsItem>(),
         "SN::007\tType::PELNO-2\tEprom Ver::1.80", 61, 1, 1, 60},
        {"settings recording count", Make<CSystemSettingsItem>(), "0.90\t1.42", 60, 0, 20, 60},
        {"settings dump pair", Make<CSystemSettingsItem>(), "SN:007\tType::X\tEprom Ver::1.80", 61,
         0, 20, 60},
        {"settings other type", Make<CSystemSettingsItem>(), "0.90\t1.42\t0.50\t1\t2\t3", 5, 0, 24,
         5},

        {"control b2", Make<CControlB2Item>(), ";ControlB2=4\t1\t0\t0.90\t1.42\t1\t2\t0.50", -1, 1,
         1, 152},
        {"control b2 count", Make<CControlB2Item>(), ";ControlB2=4\t1", -1, 0, 20, 152},
        {"control b2 key (quiet)", Make<CControlB2Item>(), ";ControlB4=4\t1", -1, 0, 1, -100},
        {"control b4", Make<CControlB4Item>(), ";ControlB4=350\t10\t25\t1000\t1\t0", -1, 1, 1, 154},
        {"control b4 count", Make<CControlB4Item>(), ";ControlB4=350", -1, 0, 20, 154},

        {"add-on", Make<CAddOnItem>(), ";AddOn=1\tKFL\tKelvane module", -1, 1, 1, 3000},
        {"add-on other type", Make<CAddOnItem>(), ";AddOn=2\tX\tY", -1, 0, 35, 3000},
        {"add-on count", Make<CAddOnItem>(), ";AddOn=1\tKFL", -1, 0, 20, 3000},
        {"add-on key only", Make<CAddOnItem>(), ";AddOn=", -1, 0, 8, -100},

        {"closed info", Make<CClosedSystemInfoItem>(),
         ";ClosedSystemInfo=1.00\t2.00\tGKQ\tSoil chamber\t1\t2\t3", -1, 1, 1, 2300},
        {"closed info count", Make<CClosedSystemInfoItem>(), ";ClosedSystemInfo=1.00", -1, 0, 20,
         2300},
        {"closed info key", Make<CClosedSystemInfoItem>(), ";ClosedSystemSettings=1", -1, 0, 8,
         -100},
        {"closed settings", Make<CClosedSystemSettingsItem>(),
         ";ClosedSystemSettings=60.00\t60.00\t25.00\t1", -1, 1, 1, 2301},
        {"closed settings count", Make<CClosedSystemSettingsItem>(), ";ClosedSystemSettings=60.00",
         -1, 0, 20, 2301},

        {"comment", Make<CCommentItem>(), ";Comment=a\tb\tc", -1, 1, 1, 6},
        {"comment empty", Make<CCommentItem>(), ";Comment=", -1, 1, 1, 6},
        {"comment key", Make<CCommentItem>(), "Comment=a", -1, 0, 8, -100},
        {"key press", Make<CKeyPressItem>(), ";KeyPress=0", -1, 1, 1, 2305},
        {"key press count", Make<CKeyPressItem>(), ";KeyPress=0\t1", -1, 0, 20, 2305},
        {"key press key", Make<CKeyPressItem>(), ";KeyPressed=0", -1, 0, 8, -100},
        {"steady pn", Make<CSteadyPnItem>(), ";SteadyPN=3.25", -1, 1, 1, 11},
        {"steady pn not a number", Make<CSteadyPnItem>(), ";SteadyPN=x", -1, 1, 1, 11},

        {"add-on phase", Make<CAddOnPhaseItem>(), ";AddOnPhase=1\t40\t3\t14\t9\t30\t0\t3\t2\t3", -1,
         1, 1, 3102},
        {"add-on phase type 2", Make<CAddOnPhaseItem>(),
         ";AddOnPhase=2\t40\t3\t14\t9\t30\t0\t3\t2\t3", -1, 0, 26, 3102},
        {"add-on phase count", Make<CAddOnPhaseItem>(), ";AddOnPhase=1\t40", -1, 0, 20, 3102},
        {"add-on phase key", Make<CAddOnPhaseItem>(), ";AddOn=1\t40", -1, 0, 8, -100},

        {"recal vars", Make<CRecalVarsItem>(), ";RecalVars=0.90\t1.42\t0.50", -1, 1, 1, 2350},
        {"recal vars count", Make<CRecalVarsItem>(), ";RecalVars=0.90", -1, 0, 20, 2350},

        {"received", Make<CReceivedItem>(), ";Received=250 of 256", -1, 1, 1, 2310},
        {"recieved", Make<CReceivedItem>(), ";Recieved=250 of 256", -1, 1, 1, 2310},
        {"received count", Make<CReceivedItem>(), ";Received=250", -1, 0, 20, 2310},
        {"received key", Make<CReceivedItem>(), ";Expected=250 of 256", -1, 0, 8, 2310},
    };
    // std::size works here because cases is still an array; inside RunParseTable() it is only a
    // pointer.
    RunParseTable(cases, std::size(cases));
}

// The line holds month, day, year, hour and minute, so the seconds are printed as 00. The first
// argument of FormatTime() puts the day before the month, and the second asks for the session
// number.
TEST(HeadLineItemsTest, SessionTime) {
    CSessionTimeItem t;
    ASSERT_EQ(t.Parse(";[NEWSESSION]=12\t31\t2003\t23\t59", -1, nullptr), 1);
    EXPECT_EQ(t.FormatTime(1, 0), "31/12/2003 23:59:00");
    EXPECT_EQ(t.FormatTime(0, 1), "12/31/2003 23:59:00");  // no session number yet
    // Session numbers count from 0 but are shown from 1, so 0 prints as "[Session 1]".
    t.SetSessionNumber(0);
    EXPECT_EQ(t.FormatTime(1, 1), "31/12/2003 23:59:00 [Session 1]");

    // Fields before the failing one keep their values; it and later ones are 0.
    CSessionTimeItem bad;
    // Hour 24 is the field that fails. The year 2003 was read before it and stays, while the
    // minute 59 is valid in itself but comes later and is not taken.
    EXPECT_EQ(bad.Parse("12\t31\t2003\t24\t59", 2, nullptr), 0);
    EXPECT_EQ(bad.GetYear(), 2003);
    EXPECT_EQ(bad.GetHour(), 0);
    EXPECT_EQ(bad.GetMinute(), 0);

    // This item is read from bare values as type 2 and t from a ";[NEWSESSION]=" line. They still
    // compare equal once the session numbers match, so IsEqual() does not depend on how the line
    // was introduced.
    CSessionTimeItem same;
    ASSERT_EQ(same.Parse("12\t31\t2003\t23\t59", 2, nullptr), 1);
    EXPECT_FALSE(same.IsEqual(t));  // the session numbers differ
    same.SetSessionNumber(0);
    EXPECT_TRUE(same.IsEqual(t));
}

// An empty label returns the bare text; any other label, here "User", gives a quoted "label :
// text".
TEST(HeadLineItemsTest, GeneralInformationLines) {
    struct Case {
        const char* line;
        const char* instrument;
        const char* user;
    };
    // Serial numbers are padded to three digits, so 7 becomes 007 and 1234 stays. An instrument
    // type without a name, here 30, is printed as a number instead of being refused. An empty mail
    // address drops the brackets as well.
    const Case cases[] = {
        {"0\t21\t7\t1.80\t2\tAnna\tanna@example.org", "PELNO-2 DC [SN=007 V=1.80]",
         "Anna [anna@example.org]"},
        {"0\t30\t1234\t2.00\t2\tBo\t", "Unknown Pelno Type [30] [SN=1234 V=2.00]", "Bo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CGeneralItem g;
        ASSERT_EQ(g.Parse(c.line, 5, nullptr), 1);
        EXPECT_EQ(g.FormatInstrumentInfo(""), c.instrument);
        EXPECT_EQ(g.FormatUserInfo(""), c.user);
        EXPECT_EQ(g.FormatUserInfo("User"), std::string("\"User : ") + c.user + "\"");
    }
    // Only the leading key goes: the same text inside a value stays.
    CGeneralItem g;
    // The tab after the second ";General=" keeps the line at seven fields: the sixth is
    // "Anna;General=" and the seventh is "x".
    ASSERT_EQ(g.Parse(";General=0\t21\t7\t1.80\t2\tAnna;General=\tx", -1, nullptr), 1);
    EXPECT_EQ(g.GetUserName(), "Anna;General=");
}

TEST(HeadLineItemsTest, OtherInformationLines) {
    CSystemSettingsItem dump;
    // "007" is stored as the number 7, and the three digits in the info line come from the
    // formatter, not from the input.
    ASSERT_EQ(dump.Parse("SN::007\tType::PELNO-2\tEprom Ver::1.80", 61, nullptr), 1);
    EXPECT_EQ(dump.GetSerialNumber(), 7);
    EXPECT_FLOAT_EQ(dump.GetFirmwareVersion(), 1.8f);
    EXPECT_EQ(dump.FormatInfoLine(""), "PELNO-2 [SN 007 V1.80]");

    struct ProbeCase {
        const char* line;
        const char* text;
    };
    // Both rows carry serial number 55. Only the one with probe type 1001 shows it; type 4 leaves
    // it out.
    const ProbeCase probes[] = {
        {"1\t4\tLeaf\tBroad\t0\t55\t1\t2\t3", "Leaf [Broad]"},
        {"1\t1001\tCustom\tMine\t0\t55\t1\t2\t3", "Custom [Mine] SN=55"},
    };
    for (const ProbeCase& c : probes) {
        CProbeInfoGeneralItem p;
        ASSERT_EQ(p.Parse(c.line, 70, nullptr), 1);
        EXPECT_EQ(p.FormatInfoLine(""), c.text);
    }

    CClosedSystemInfoItem info;
    ASSERT_EQ(info.Parse("1\t2\tGKQ\tSoil chamber\t1\t2\t3", 2300, nullptr), 1);
    EXPECT_EQ(info.FormatInfoLine("Chamber"), "\"Chamber : GKQ [Soil chamber]\"");

    CCommentItem comment;
    // A comment is one value, so its tab does not split it. The input holds a backslash followed
    // by an n, not a line break: GetText(0) returns these two characters unchanged and GetText(1)
    // turns them into a real line break. FormatInfoLine() also replaces the tab by spaces.
    ASSERT_EQ(comment.Parse(";Comment=one\ttwo\\nthree", -1, nullptr), 1);
    EXPECT_EQ(comment.GetText(0), "one\ttwo\\nthree");
    EXPECT_EQ(comment.GetText(1), "one\ttwo\nthree");
    EXPECT_EQ(comment.FormatInfoLine(), "\"Comment : one      two\nthree\"");
}

// With argument 1 FormatExportColumns() returns the values, with 0 the column names. Both begin
// with a tab, so they can be appended to a row that already has columns.
TEST(HeadLineItemsTest, ClosedSystemSettingsExportColumns) {
    struct Case {
        const char* line;
        const char* values;
    };
    // The fourth field selects the unit text: 0 gives one unit, 1 gives a pair. The escapes are
    // the UTF-8 bytes of the superscript two and the micro sign, so the comparison does not depend
    // on the encoding of the source.
    const Case cases[] = {
        {"60\t90\t25\t0", "\t60.00\t90.00\t25.00\tg/m\xC2\xB2/h"},
        {"60\t90\t25\t1",
         "\t60.00\t90.00\t25.00\tSR=\xC2\xB5mol/m\xC2\xB2/s EVAP=mmol/m\xC2\xB2/s"},
        {"60\t90\t25\t7", "\t60.00\t90.00\t25.00\tUnknown Reult Type"},
    };
    for (const Case& c : cases) {
        CClosedSystemSettingsItem s;
        ASSERT_EQ(s.Parse(c.line, 2301, nullptr), 1);
        EXPECT_EQ(s.FormatExportColumns(1), c.values);
    }
    // An item that has read nothing still fills four columns, which keeps it in line with the four
    // names below.
    CClosedSystemSettingsItem unread;
    EXPECT_EQ(unread.FormatExportColumns(1), "\t0.00\t0.00\t0.00\tUnknown Result Type");
    EXPECT_EQ(unread.FormatExportColumns(0), "\tDeltaC\tMaxTime\tTemp\tResultType");
}

// A complete count passes without a question. With an incomplete one the answer decides, but only
// if the caller allows asking; otherwise the result is 0 with no box shown.
TEST(HeadLineItemsTest, ReceivedCheckComplete) {
    struct Case {
        const char* name;
        const char* line;  // nullptr: never read
        int ask;
        const char* box;  // nullptr: none shown
        int answer;
        int result;
    };
    // An expected count of -9999 stands for unknown, so the box leaves out the "Only 250 of ..."
    // line. For an item that was never read the box merely informs: the result is 0 even after
    // IDOK.
    const Case cases[] = {
        {"complete", "256 of 256", 1, nullptr, 0, 1},
        {"incomplete, not asked", "250 of 256", 0, nullptr, 0, 0},
        {"incomplete, yes", "250 of 256", 1,
         "Data Dump file not complete\r\nOnly 250 of 256 records present\r\nProcess anyway?",
         platform::IDYES, 1},
        {"incomplete, no", "250 of 256", 1,
         "Data Dump file not complete\r\nOnly 250 of 256 records present\r\nProcess anyway?",
         platform::IDNO, 0},
        {"expected unknown", "250 of -9999", 1, "Data Dump file not complete\r\nProcess anyway?",
         platform::IDYES, 1},
        {"never read, asked", nullptr, 1, "Invalid DMP file", platform::IDOK, 0},
        {"never read, not asked", nullptr, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row keeps one row's expected box out of the next. The box has to be
        // announced before CheckComplete() runs, and Verify() has to come after it.
        platform::ScriptedHost host;
        if (c.box != nullptr) {
            host.ExpectMessageBox(c.box, c.answer);
        }
        CReceivedItem r;
        if (c.line != nullptr) {
            ASSERT_EQ(r.Parse(c.line, 2310, nullptr), 1);
        }
        EXPECT_EQ(r.CheckComplete(c.ask, host), c.result);
        host.Verify();
    }
}

// The add-on line must be read first, then the module's info and last its settings. Each step
// depends on the one before it.
TEST(HeadLineItemsTest, AddOnOwnsTheModuleDescription) {
    CAddOnItem addOn;
    ASSERT_EQ(addOn.Parse(";AddOn=1\tKFL\tKelvane", -1, nullptr), 1);
    CKflInfoItem info;
    ASSERT_EQ(info.Parse("1\t2\t5\tb\td", 3100, nullptr), 1);
    CKflSettingsItem settings;
    ASSERT_EQ(settings.Parse("60\t4\t1\t0\t1\t0\t3\t2\t1\t6", 3101, nullptr), 1);
    EXPECT_EQ(addOn.SetKflSettings(settings), 0);  // no module yet
    EXPECT_EQ(addOn.SetKflInfo(info), 1);
    EXPECT_EQ(addOn.SetKflInfo(info), 0);  // one module per session
    EXPECT_EQ(addOn.SetKflSettings(settings), 1);

    // The copy is taken before Reset(). Reading gain 60 from it afterwards shows that it does not
    // share the module with its source.
    CAddOnItem copy(addOn);
    addOn.Reset();
    EXPECT_FALSE(addOn.HasKflModule());
    EXPECT_EQ(copy.GetKflAddOn().GetSettings().Get(CKflSettingsItem::kGain), 60);
    // GetKflAddOn() can still be called without a module and then returns one whose info is not
    // present.
    EXPECT_EQ(addOn.GetKflAddOn().GetInfo().IsPresent(), 0);

    CAddOnItem unread;
    EXPECT_EQ(unread.SetKflInfo(info), 0);  // the add-on type (0) is not the module's
    // The refusal is recorded in the add-on item: status 35, as for an add-on line of another
    // type, and line type 3100, under which the refused info was read.
    EXPECT_EQ(unread.GetStatusCode(), 35);
    EXPECT_EQ(unread.GetLineType(), 3100);
}

// Being complete is separate from being readable: all three lines parse, but a 100 in the eighth
// or the tenth field makes IsComplete() return 0.
TEST(HeadLineItemsTest, AddOnPhaseCompleteness) {
    struct Case {
        const char* line;
        int complete;
    };
    const Case cases[] = {
        {"1\t40\t3\t14\t9\t30\t0\t3\t2\t3", 1},
        {"1\t40\t3\t14\t9\t30\t0\t100\t2\t3", 0},
        {"1\t40\t3\t14\t9\t30\t0\t3\t2\t100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CAddOnPhaseItem p;
        ASSERT_EQ(p.Parse(c.line, 3102, nullptr), 1);
        EXPECT_EQ(p.IsComplete(), c.complete);
    }
    EXPECT_EQ(CAddOnPhaseItem().IsComplete(), 0);
}

// The value for "not set" differs by field: -1, -100, 100 or 0. Code that tests for it has to know
// the field.
TEST(HeadLineItemsTest, ResetValues) {
    EXPECT_EQ(CRecordingItem().GetRecordingType(), -1);
    const CControlB4Item b4;
    EXPECT_EQ(b4.GetValue(3), -100);
    EXPECT_EQ(b4.GetValue(5), -1);
    EXPECT_EQ(b4.GetValue(6), -1);
    EXPECT_EQ(CSessionTimeItem().GetSessionNumber(), -1);
    CAddOnPhaseItem phase;
    EXPECT_EQ(phase.Get(CAddOnPhaseItem::kPhaseType), 100);
    EXPECT_EQ(phase.Get(CAddOnPhaseItem::kMonth), 0);
}

}  // namespace

namespace {

// ShowKflInfo() fills two lists, one for the hardware and one for the settings. Without a module
// it returns 0 and adds no columns.
TEST(HeadLineItemsTest, ModuleListsOfTheAddOn) {
    CAddOnItem addOn;
    ASSERT_EQ(addOn.Parse(";AddOn=1\tKFL\tKelvane", -1, nullptr), 1);
    platform::ListView info;
    platform::ListView settings;
    EXPECT_EQ(addOn.ShowKflInfo(&info, &settings), 0);  // no module described yet
    EXPECT_EQ(info.GetColumnCount(), 0);

    CKflInfoItem kflInfo;
    ASSERT_EQ(kflInfo.Parse("1\t2\t5\tb\t2024-03-01", 3100, nullptr), 1);
    ASSERT_EQ(addOn.SetKflInfo(kflInfo), 1);
    CKflSettingsItem kflSettings;
    ASSERT_EQ(kflSettings.Parse("60\t4\t2\t0\t1\t0\t3\t2\t1\t6", 3101, nullptr), 1);
    ASSERT_EQ(addOn.SetKflSettings(kflSettings), 1);
    EXPECT_EQ(addOn.ShowKflInfo(&info, &settings), 1);

    EXPECT_EQ(info.GetColumnText(1), "KFL Hardware");
    ASSERT_EQ(info.GetItemCount(), 2);
    EXPECT_EQ(info.GetItemText(0, 0), "Version");
    // Major 2, minor 5 and revision b: the minor number is padded to two digits.
    EXPECT_EQ(info.GetItemText(0, 1), "2:05 b");
    EXPECT_EQ(info.GetItemText(1, 1), "2024-03-01");

    struct Row {
        const char* name;
        const char* value;
    };
    // Three of the ten settings are listed, and not in the order of the line: gain 60 is its first
    // field and level 4 its second.
    const Row rows[] = {{"Mod Level", "4"}, {"Gain", "60"}, {"Adaptation", "Light"}};
    EXPECT_EQ(settings.GetColumnText(1), "KFL Settings");
    ASSERT_EQ(settings.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.GetItemText(i, 0), rows[i].name);
        EXPECT_EQ(settings.GetItemText(i, 1), rows[i].value);
    }
    // A null list is answered with 0, so a caller may pass one.
    EXPECT_EQ(kflInfo.ShowInList(nullptr), 0);
}

}  // namespace
