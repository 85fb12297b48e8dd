#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/tests/SessionOfYear.h"

namespace {

const std::string kValues =
    "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50\t1\t26.40\t9.80"
    "\t250.10\t1013\t0";

// A row's date is the record's own date texts, whatever their widths (one
// byte to more than the row's date is usually given), in each layout, with
// the year in four digits; in a dump's row after its record number.
TEST(ExportRowDateTest, DateTextsOfEveryWidthAsTheyStand) {
    struct Date {
        const char* mth;
        const char* day;
        const char* hr;
        const char* min;
        const char* sec;
    };
    const Date dates[] = {
        {"3", "14", "9", "30", "5"},
        {"12", "1", "23", "59", "59"},
        {"03", "014", "09", "030", "05"},
        {"3", "14.75", "9.0", "30.00", "5.000"},
        {"0000003", "14", "9", "30", "5.0000000000000000000000000000000000000000000000000000000"},
        {"3", "1400000000000000", "9", "30", "5"},
        {"11", "30", "0", "0", "0"},
    };
    struct Layout {
        int layout;
        int year;
    };
    const Layout layouts[] = {{0, 2024}, {1, 2024}, {2, 2024}, {1, 12}, {2, 9999}, {0, 1999}};
    for (const Date& d : dates) {
        const std::string line =
            std::string(d.mth) + "\t" + d.day + "\t" + d.hr + "\t" + d.min + "\t" + d.sec + kValues;
        for (const Layout& l : layouts) {
            SCOPED_TRACE(line + " layout " + std::to_string(l.layout) + " year " +
                         std::to_string(l.year));
            char year[8];
            std::snprintf(year, sizeof year, "%04d", l.year);
            const std::string time = std::string(" ") + d.hr + ":" + d.min + ":" + d.sec;
            std::string date;
            switch (l.layout) {
                case 0:
                    date = std::string(d.day) + "\t" + d.mth + "\t" + d.hr + "\t" + d.min + "\t" +
                           d.sec;
                    break;
                case 1:
                    date = std::string(d.day) + "/" + d.mth + "/" + year + time;
                    break;
                default:
                    date = std::string(d.mth) + "/" + d.day + "/" + year + time;
                    break;
            }
            const std::string expected = date + kValues;
            CDataLine whole;
            whole.SetStartYear(SessionOfYear(l.year));
            std::string row = line;
            ASSERT_EQ(whole.FormatExportLineWithDate(row, 8000, l.layout, 0x1, 1), 1);
            EXPECT_EQ(row, expected);
            CDataLine cut;
            ASSERT_EQ(cut.TokenizeInPlace(line, 8000), 1);
            std::string appended = "before";
            ASSERT_EQ(cut.AppendCutExportLine(appended, 8000, l.layout, 0x1, l.year), 1);
            EXPECT_EQ(appended, "before" + expected);
            // A dump's record number, then the date after a TAB; it has no
            // ATMP and SC.
            const auto withoutLastTwo = [](const std::string& text) {
                return text.substr(0, text.rfind('\t', text.rfind('\t') - 1));
            };
            const std::string dumpLine = "17\t" + withoutLastTwo(line);
            CDataLine dump;
            ASSERT_EQ(dump.TokenizeInPlace(dumpLine, 9000), 1);
            std::string dumpRow;
            ASSERT_EQ(dump.FormatCutExportLine(dumpRow, 9000, l.layout, 0x1, l.year), 1);
            EXPECT_EQ(dumpRow, "17\t" + withoutLastTwo(expected));
        }
    }
}

}  // namespace
