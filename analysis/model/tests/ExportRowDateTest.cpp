#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The row of a line with every column: its date from its first five fields
// as the layout writes it, then its fields from the sixth up to end.
std::string RowOf(const std::string& line, size_t end, int layout, int year) {
    std::vector<std::string> f;
    for (size_t from = 0;; ++from) {
        const size_t tab = line.find('\t', from);
        f.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) {
            break;
        }
        from = tab;
    }
    char yyyy[8];
    std::snprintf(yyyy, sizeof yyyy, "%04d", year);
    const std::string time = " " + f[2] + ":" + f[3] + ":" + f[4];
    std::string row = layout == 0   ? f[1] + "\t" + f[0] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4]
                      : layout == 1 ? f[1] + "/" + f[0] + "/" + yyyy + time
                                    : f[0] + "/" + f[1] + "/" + yyyy + time;
    for (size_t i = 5; i < std::min(end, f.size()); ++i) {
        row += "\t" + f[i];
    }
    return row;
}

// Rows written one after another by one line object, as a run's records
// are: a row whose date starts as the row before's takes that row's day
// text, and gives what a row made alone gives, whatever changed between the
// two (the seconds, the day's bytes, the year, the layout, the file type);
// rows of another kind are left to the long way, with nothing written.
TEST(ExportRowDateTest, RowsOfARunAsEachAlone) {
    const std::string values = kValues;
    const std::string addOns = "\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10";
    const std::string closed =
        "\t6\t400.00\t12.50\t0\t15.00\t1.20\t20.00\t0.85\t0.12\t120\t1010\t0";
    const std::string nonCuvette = "\t2" + values.substr(2);
    constexpr int kAll = CDataLine::kColAll;
    constexpr int kVpd = CDataLine::kColAll | CDataLine::kColVpdRh;
    struct Case {
        std::string line;
        int fileType;
        int layout;
        int flags;
        int year;
        // 0: not a common row; else the columns it ends before.
        size_t end;
    };
    const Case cases[] = {
        {"3\t14\t9\t0\t7" + values, 8000, 1, kAll, 2024, 22},
        {"3\t14\t9\t0\t8" + values, 8000, 1, kAll, 2024, 22},
        {"3\t14\t9\t1\t59" + values, 8000, 1, kAll, 2024, 22},
        {"3\t14\t10\t1\t0" + values, 8000, 1, kAll, 2024, 22},
        {"3\t15\t0\t0\t0" + values, 8000, 1, kAll, 2024, 22},
        {"3\t15\t0\t0\t1" + values, 8000, 1, kAll, 2025, 22},
        {"3\t15\t0\t0\t2" + values, 8000, 2, kAll, 2025, 22},
        {"3\t15\t0\t0\t3" + values, 8000, 0, kAll, 2025, 22},
        {"3\t15\t0\t0\t4" + values, 8000, 0, kAll, 12345, 22},
        {"3\t15\t0\t0\t5" + values, 8000, 1, kAll, 12345, 0},
        {"03\t15\t0\t0\t6" + values, 8000, 1, kAll, 2025, 22},
        {"3\t15\t0\t0\t7" + values, 8000, 1, kAll, 2025, 22},
        {"12\t31\t23\t59\t59" + values, 8000, 1, kAll, 2025, 22},
        {"12\t31\t23\t59\t59.5" + values + addOns, 10000, 2, kAll, 2025, 22},
        {"13\t31\t23\t59\t59" + values, 8000, 1, kAll, 2025, 0},
        {"12\t31\t23\t59\t59" + values, 8000, 1, kAll, 2025, 22},
        {"3x\t15\t0\t0\t5" + values, 8000, 1, kAll, 2025, 0},
        {"0\t15\t0\t0\t5" + values, 8000, 1, kAll, 2025, 0},
        {"\t15\t0\t0\t5" + values, 8000, 1, kAll, 2025, 0},
        {"1\t\t0\t0\t5" + values, 8000, 1, kAll, 2026, 22},
        {"1\t1400000000000000\t0\t0\t5" + values, 8000, 1, kAll, 2026, 22},
        {"1\t1400000000000000\t0\t0\t6" + values, 8000, 2, kAll, 2026, 22},
        {"1\t14\t0\t0\t6" + values, 8000, 1, kVpd, 2026, 0},
        {"1\t14\t0\t0\t7" + nonCuvette, 8000, 1, kVpd, 2026, 22},
        {"1\t14\t0\t0\t8" + values, 8000, 1, CDataLine::kColDate, 2026, 0},
        {"1\t14\t0\t0\t8" + values, 8000, 3, kAll, 2026, 0},
        {"1\t14\t0\t0\t9" + closed, 11000, 1, kVpd, 2026, 17},
        {"1\t14\t0\t0\t10" + closed, 11000, 0, kAll, 2026, 17},
        {"17\t1\t14\t0\t0\t10" + values.substr(0, values.rfind('\t', values.rfind('\t') - 1)), 9000,
         1, kAll, 2026, 0},
        {"1\t14\t0\t0\t11" + values, 8000, 1, kAll, 2026, 22},
        {"1\t14\t0\t0\t12\t4\t3" + std::string(1, '\0') + values.substr(4), 8000, 1, kAll, 2026, 0},
    };
    CDataLine walking;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " type " + std::to_string(c.fileType) + " layout " +
                     std::to_string(c.layout) + " year " + std::to_string(c.year));
        ASSERT_EQ(walking.TokenizeInPlace(c.line, c.fileType), 1);
        std::vector<char> room(walking.CutExportRowRoom(), '#');
        const char* const end = walking.PutCutExportRow(
            room.data(), CDataLine::CommonRowsOf(c.fileType, c.layout, c.flags), c.year);
        if (c.end == 0) {
            EXPECT_EQ(end, nullptr);
            EXPECT_EQ(std::string(room.data(), room.size()), std::string(room.size(), '#'));
            continue;
        }
        ASSERT_NE(end, nullptr);
        const std::string row(room.data(), static_cast<size_t>(end - room.data()));
        EXPECT_EQ(row, RowOf(c.line, c.end, c.layout, c.year));
        // As a line object of its own makes it.
        CDataLine alone;
        ASSERT_EQ(alone.TokenizeInPlace(c.line, c.fileType), 1);
        std::string appended;
        ASSERT_EQ(alone.AppendCutExportLine(appended, c.fileType, c.layout, c.flags, c.year), 1);
        EXPECT_EQ(row, appended);
    }
}

}  // namespace
