#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/GasExchange.h"
#include "analysis/model/ItemFields.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

// A recalculation with the settings the tests below read records under.
CRecalLine Settled(int flags) {
    CRecalLine line;
    line.SetValues(0, flags, 6.5f, 1500.0f, 0.3f, 0.17f, 0.5f, 250.0f);
    return line;
}

// The TABs of a line as a walk finds them with the line ends, 64 bytes a
// word, the line starting `into` bytes into the first word.
bytebits::LineTabs TabsOf(std::string_view line, size_t into) {
    const std::string words = std::string(into, '\t') + std::string(line);
    bytebits::LineTabs tabs;
    tabs.Clear();
    for (size_t at = 0; at < words.size(); at += 64) {
        uint64_t bits =
            bytebits::MatchBits(words.data() + at, std::min<size_t>(64, words.size() - at), '\t');
        if (at == 0) {
            bits &= ~uint64_t{0} << into;  // not the line's
        }
        tabs.Add(bits, at - into);
    }
    return tabs;
}

// IsRunRecord decides a line the same whether it finds its TABs or is given
// them, wherever the line starts in the words they were found in.
void ExpectSameWithTabs(CRecalLine& walking, std::string_view line, const float* lar,
                        bool expected) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);  // a walk's line has none
    }
    for (const size_t into : {0, 1, 37, 63}) {
        EXPECT_EQ(walking.IsRunRecord(line, TabsOf(line, into), lar), expected)
            << "starting " << into << " bytes into a word";
    }
}

// ReadRunRecord reads a line as IsRunRecord decides it, for every leaf
// area: given no field ends, the ends at the line's TABs, or ends that are
// not this line's.
void ExpectReadAsDecided(CRecalLine& walking, std::string_view line, const float* lar) {
    std::string_view text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    std::vector<uint32_t> ends;
    for (size_t at = text.find('\t'); at != std::string_view::npos; at = text.find('\t', at + 1)) {
        ends.push_back(static_cast<uint32_t>(at));
    }
    ends.push_back(static_cast<uint32_t>(text.size()));
    std::vector<uint32_t> others = ends;
    others.back() += 1;
    for (const std::vector<uint32_t>& given : {std::vector<uint32_t>{}, ends, others}) {
        CRecalLine reading;
        float read = -1.0f;
        const bool record = reading.ReadRunRecord(line, read, given);
        EXPECT_EQ(record, walking.IsRunRecord(line, nullptr)) << given.size() << " ends";
        if (lar != nullptr) {
            EXPECT_EQ(record && read == *lar, walking.IsRunRecord(line, lar))
                << given.size() << " ends";
        }
    }
}

// Add-on columns of a record line: ten values, or ten empty fields.
const std::string kAddOns = "\t1.5\t2.5\t3.5\t4.5\t5.5\t6.5\t7.5\t8.5\t9.5\t10.5";
const std::string kNoAddOns = "\t\t\t\t\t\t\t\t\t\t";

std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, '\t')) {
        out.push_back(field);
    }
    if (!text.empty() && text.back() == '\t') {
        out.emplace_back();
    }
    return out;
}

using Record = std::array<double, 22>;

Record Numbers(const std::string& line) {
    Record r{};
    const std::vector<std::string> f = SplitTabs(line);
    for (size_t i = 0; i < r.size() && i < f.size(); ++i) {
        r[i] = std::strtod(f[i].c_str(), nullptr);
    }
    return r;
}

struct Applied {
    int flags = 0;
    double lar = 5.0;
    double par = 1222.0;
    double flow = 300.0;
    double rb = 0.3;
    double trans = 0.17;
    double rsFract = 0.5;
};

// The same equations worked out in double precision, apart from the code.
Record Expected(const Record& in, const Applied& a) {
    enum { PAR = 8, MBR, MBD, TC, LAR, FLOW, EVAP, GS, LTC, TL, PN, CI, ATMP };
    Record out = in;
    const double lar = (a.flags & 1) != 0 ? a.lar : in[LAR];
    const double par = (a.flags & 16) != 0 ? a.par : in[PAR];
    const double flow = (a.flags & 64) != 0 ? a.flow : in[FLOW];
    const double k = a.rsFract * (1.0 - a.rsFract);
    const double w = flow * 0.006844 / lar;
    const double ea = in[MBR] + in[MBD];
    const double e = w * in[MBD] / (in[ATMP] - ea) + 1e-7;
    double tl = in[TL];
    if ((a.flags & 32) != 0 || in[LTC] == 0.0) {
        const double tc = in[TC];
        tl = tc + (a.trans * par - (45064.3 - 42.9 * tc) * e) /
                      (27.2654 / a.rb + 2.0 * (4.639 + 0.058304 * tc));
    }
    const double es = 6.1121 * std::exp(tl * (18.564 - tl / 254.4) / (tl + 255.57));
    const double rt = (es - ea) / (e * in[ATMP]);
    double rs = (k - 0.25) / (0.25 / a.rb - k / rt) + (rt - a.rb);
    if (!(rs >= 0.10001)) {
        rs = 0.10001;
    }
    const double ca = in[6] + in[7];
    const double pn = -(w * in[7] + ca * e);
    const double gc = 1.0 / (1.37 * a.rb + 1.585 * rs);
    out[LAR] = lar;
    out[FLOW] = flow;
    out[PAR] = std::trunc(par);
    out[PN] = pn;
    out[EVAP] = e * 1000.0;
    out[GS] = 1000.0 / rs;
    out[TL] = tl;
    out[CI] = ((gc - e / 2.0) * ca - pn) / (gc + e / 2.0);
    out[LTC] = (a.flags & 32) != 0 ? 0.0 : std::trunc(in[LTC]);
    return out;
}

// Every written field within 0.01 of the double computation; the add-on
// columns empty and the line ended.
void ExpectRecalculated(const std::string& result, const Record& expected) {
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(result.substr(result.size() - 2), "\r\n");
    const std::vector<std::string> f = SplitTabs(result.substr(0, result.size() - 2));
    ASSERT_EQ(f.size(), 32u) << result;
    static const char* const kNames[] = {"MTH", "DAY", "HR",  "MIN", "SEC",  "PT",   "CO2R", "CO2D",
                                         "PAR", "MBR", "MBD", "TC",  "LAR",  "FLOW", "EVAP", "GS",
                                         "LTC", "TL",  "PN",  "CI",  "ATMP", "SC"};
    for (size_t i = 0; i < 22; ++i) {
        // A column holds a 32-bit value: no finer than its spacing there.
        const float column = static_cast<float>(expected[i]);
        const double spacing = std::nextafter(column, INFINITY) - column;
        EXPECT_NEAR(std::strtod(f[i].c_str(), nullptr), expected[i], 0.01 + spacing)
            << kNames[i] << " written as " << f[i];
    }
    for (size_t i = 22; i < 32; ++i) {
        EXPECT_EQ(f[i], "") << "add-on column " << i;
    }
}

TEST(CRecalLineTest, RecalculationMatchesTheEquations) {
    struct Case {
        const char* name;
        std::string line;
        Applied applied;
        const char* gs;  // the GS column as written, where it matters
    };
    Applied balance;
    balance.flags = 32;
    Applied leafArea;
    leafArea.flags = 1;
    leafArea.lar = 2.5;
    Applied lightAndFlow;
    lightAndFlow.flags = 16 | 64;
    lightAndFlow.par = 800;
    lightAndFlow.flow = 200;
    Applied ratio;
    ratio.rsFract = 0.3;
    ratio.rb = 0.5;
    ratio.trans = 0.2;
    const Case cases[] = {
        {"automatic cuvette, thermistor",
         "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
         "\t1\t26.40\t9.80\t250.10\t1013\t0" +
             kAddOns,
         {},
         nullptr},
        {"manual cuvette, energy balance recorded",
         "7\t2\t14\t5\t59\t4\t410.00\t-8.25\t650\t12.10\t3.40\t22.00\t6.25\t250.00\t1.00\t100.00"
         "\t0\t23.00\t5.00\t300.00\t998\t3" +
             kNoAddOns,
         {},
         nullptr},
        {"energy balance asked for",
         "1\t1\t0\t0\t0\t5\t380.00\t-15.00\t1500\t15.00\t5.00\t28.00\t5"
         ".00\t300.00\t0\t0\t2\t30.00\t0\t0\t1000\t0" +
             kNoAddOns,
         balance, nullptr},
        {"leaf-area override",
         "12\t31\t23\t59\t59\t4\t355.50\t-6.00\t900\t10.00\t2.50\t20.00\t8"
         ".00\t300.00\t0\t0\t1\t21.00\t0\t0\t1010\t0" +
             kNoAddOns,
         leafArea, nullptr},
        {"PAR and flow override",
         "5\t5\t12\t0\t0\t5\t400.00\t-20.00\t1100\t14.00\t6.00\t26.00\t5"
         ".00\t350.00\t0\t0\t1\t27.50\t0\t0\t1005\t0" +
             kNoAddOns,
         lightAndFlow, nullptr},
        {"stomatal ratio, RB and TRANS",
         "5\t5\t12\t0\t0\t5\t400.00\t-20.00\t1100\t14.00\t6.00\t26"
         ".00\t5.00\t350.00\t0\t0\t0\t27.50\t0\t0\t1005\t0" +
             kNoAddOns,
         ratio, nullptr},
        {"MBD 0: EVAP 0.00",
         "6\t1\t8\t0\t0\t4\t370.00\t-10.00\t1000\t16.00\t0.00\t24.00\t5.00"
         "\t300.00\t1.00\t50.00\t1\t25.00\t1.00\t200.00\t1000\t0" +
             kNoAddOns,
         {},
         nullptr},
        {"rs clamped: GS 9999.00",
         "6\t1\t8\t0\t0\t4\t370.00\t-10.00\t1000\t15.00\t2.00\t15.00"
         "\t5.00\t300.00\t1.00\t50.00\t1\t15.00\t1.00\t200.00\t1000\t0" +
             kNoAddOns,
         {},
         "9999.00"},
        {"older line without add-on columns",
         "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
         "\t1\t26.40\t9.80\t250.10\t1013\t0",
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecalLine line;
        line.SetValues(0, c.applied.flags, static_cast<float>(c.applied.lar),
                       static_cast<float>(c.applied.par), static_cast<float>(c.applied.rb),
                       static_cast<float>(c.applied.trans), static_cast<float>(c.applied.rsFract),
                       static_cast<float>(c.applied.flow));
        ASSERT_EQ(line.Parse(c.line, 1000, nullptr), 1);
        ASSERT_EQ(line.IsRecalculable(), 1);
        ASSERT_EQ(line.Recalculate(), 1);
        const Record expected = Expected(Numbers(c.line), c.applied);
        ExpectRecalculated(line.GetResultText(), expected);
        if (c.gs != nullptr) {
            EXPECT_EQ(SplitTabs(line.GetResultText())[15], c.gs);
        }
        // The recorded values stay; the working ones are the written ones.
        EXPECT_FLOAT_EQ(line.GetFieldValue(18, 1), static_cast<float>(Numbers(c.line)[18]));
        EXPECT_NEAR(line.GetFieldValue(18, 0), expected[18], 0.005);
        EXPECT_EQ(line.GetUnrecalculatedCount(), 0);
    }
}

TEST(CRecalLineTest, MbdZeroGivesEvapZero) {
    CRecalLine line;
    ASSERT_EQ(line.Parse("6\t1\t8\t0\t0\t4\t370.00\t-10.00\t1000\t16.00\t0.00\t24.00\t5.00\t300.00"
                         "\t1.00\t50.00\t1\t25.00\t1.00\t200.00\t1000\t0" +
                             kNoAddOns,
                         1000, nullptr),
              1);
    ASSERT_EQ(line.Recalculate(), 1);
    EXPECT_EQ(SplitTabs(line.GetResultText())[14], "0.00");
}

TEST(CRecalLineTest, OtherProbeTypesPassThroughByteForByte) {
    for (int pt : {0, 1, 2, 3, 6}) {
        SCOPED_TRACE(pt);
        const std::string recorded = "3\t14\t9\t30\t5\t" + std::to_string(pt) +
                                     "\t365.2\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00"
                                     "\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0" +
                                     kAddOns;
        CRecalLine line;
        line.SetValues(0, 1 | 16 | 32 | 64, 2.0f, 500.0f, 0.2f, 0.1f, 0.3f, 100.0f);
        ASSERT_EQ(line.Parse(recorded, 1000, nullptr), 1);
        EXPECT_EQ(line.IsRecalculable(), 0);
        ASSERT_EQ(line.Recalculate(), 1);
        EXPECT_EQ(line.GetResultText(), recorded);
    }
}

// The probe type is the column's value truncated: 4 and 5 are recalculated
// however they are written, every other one is not.
TEST(CRecalLineTest, ProbeTypeIsTheValueTruncated) {
    const struct {
        const char* pt;
        int recalculable;
    } cases[] = {{"4", 1},    {"5", 1},    {"4.0", 1},  {"4.5", 1}, {"5.99", 1}, {"004", 1},
                 {"3.99", 0}, {"6", 0},    {"6.00", 0}, {"-4", 0},  {"-5.5", 0}, {"0", 0},
                 {"-0", 0},   {"1e10", 0}, {"inf", 0},  {"nan", 0}, {"x", 0},    {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pt);
        const std::string line = std::string("3\t14\t9\t30\t5\t") + c.pt +
                                 "\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00"
                                 "\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0";
        CRecalLine recal;
        ASSERT_EQ(recal.Parse(line, 1000, nullptr), 1);
        EXPECT_EQ(recal.IsRecalculable(), c.recalculable);
    }
}

TEST(CRecalLineTest, LinesThatCannotBeWorkedOutPassThroughAndAreCounted) {
    struct Case {
        const char* name;
        std::string line;
        int flags;
        float lar;
    };
    const std::string base =
        "\t1\t26.40\t9.80\t250.10\t1013\t0";  // LTC TL PN CI ATMP SC, with ATMP 1013
    const Case cases[] = {
        {"leaf area 0 in the line",
         "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t0.00\t300.00\t2.10\t180."
         "50" +
             base + kNoAddOns,
         0, 5.0f},
        {"leaf area 0 applied",
         "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180."
         "50" +
             base + kNoAddOns,
         1, 0.0f},
        {"pressure equal to the vapour pressure",
         "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.00\t4.00\t25.10\t5.00\t300.00\t2.10\t180.50"
         "\t1\t26.40\t9.80\t250.10\t22\t0" +
             kNoAddOns,
         0, 5.0f},
        {"pressure 0",
         "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
         "\t1\t26.40\t9.80\t250.10\t0\t0" +
             kNoAddOns,
         0, 5.0f},
    };
    CRecalLine line;
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.SetValues(0, c.flags, c.lar, 1222.0f, 0.3f, 0.17f, 0.5f, 300.0f);
        ASSERT_EQ(line.Parse(c.line, 1000, nullptr), 1);
        ASSERT_EQ(line.Recalculate(), 1);
        EXPECT_EQ(line.GetResultText(), c.line);
        EXPECT_EQ(line.GetUnrecalculatedCount(), ++count);
        EXPECT_EQ(line.GetResultText().find("inf"), std::string::npos);
        EXPECT_EQ(line.GetResultText().find("nan"), std::string::npos);
        EXPECT_EQ(line.GetFieldValue(18, 0), line.GetFieldValue(18, 1));
    }
    line.ClearUnrecalculatedCount();
    EXPECT_EQ(line.GetUnrecalculatedCount(), 0);
}

TEST(CRecalLineTest, FieldCountsAndStatus) {
    const std::string good =
        "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
        "\t1\t26.40\t9.80\t250.10\t1013\t0";
    struct Case {
        const char* name;
        std::string line;
        int result;
    };
    const Case cases[] = {
        {"22 fields", good, 1},
        {"32 fields", good + kAddOns, 1},
        {"32 fields, empty add-ons, line end", good + kNoAddOns + "\r\n", 1},
        {"21 fields", good.substr(0, good.rfind('\t')), 0},
        {"31 fields", good + kAddOns.substr(0, kAddOns.rfind('\t')), 0},
        {"33 fields", good + kAddOns + "\t1", 0},
        {"22 fields and 256 more", good + std::string(256, '\t'), 0},
        {"no TAB", "garbage", 0},
        // A backspace is one more than a TAB: no field boundary for all that.
        {"a backspace after a TAB",
         "3\t14\t9\t30\t5\t5\t365.20\t\b-12.40\t1200\t18.30\t4.20\t25.10"
         "\t5.00\t300.00\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
         1},
        {"fields that are no plain numbers",
         "3\t14\t9\t30\t5\t 5x\t365.20\t-12.40\t0x4B0\t18.30"
         "\t4.20\t25.10\t5e0\t+300\t2.10\t180.50\t1\t26.40"
         "\t9.80\t250.10\t1013\t\r\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A peek at some columns refuses what the parse refuses and reads
        // the columns as it does.
        CRecalLine peeking;
        std::array<float, CRecalLine::kValueCount> peeked{};
        const uint32_t columns = 1U << CRecalLine::kColPt | 1U << CRecalLine::kColPar |
                                 1U << CRecalLine::kColLar | 1U << CRecalLine::kColFlow |
                                 1U << CRecalLine::kColSc;
        EXPECT_EQ(peeking.PeekColumns(c.line, columns, peeked), c.result);
        CRecalLine line;
        EXPECT_EQ(line.Parse(c.line, 1000, nullptr), c.result);
        for (int column = 0; c.result == 1 && column <= CRecalLine::kColSc; ++column) {
            if (((columns >> column) & 1U) != 0) {
                EXPECT_EQ(peeked[static_cast<size_t>(column)], line.GetFieldValue(column, 1))
                    << "column " << column;
            }
        }
        EXPECT_EQ(line.GetStatusCode(), c.result == 1 ? 1 : 20);
        EXPECT_EQ(line.GetRecordedText().empty(), c.result == 0);
        EXPECT_EQ(line.Recalculate(), c.result);
        // The one-step form for the walks' workers: the same row (with a
        // line end) after what out held, or nothing and the same status.
        CRecalLine oneStep;
        std::string out = "before\r\n";
        EXPECT_EQ(oneStep.RecalculateInto(c.line, out), c.result);
        EXPECT_EQ(oneStep.GetStatusCode(), line.GetStatusCode());
        std::string row = line.GetResultText();
        if (c.result == 1 && !row.ends_with("\r\n")) {
            row += "\r\n";
        }
        EXPECT_EQ(out, "before\r\n" + row);
        EXPECT_EQ(oneStep.GetFieldValue(CRecalLine::kColPn, 0),
                  line.GetFieldValue(CRecalLine::kColPn, 0));
    }

    // A good line after a bad one reports success again.
    CRecalLine line;
    const int lineNumber = 17;
    EXPECT_EQ(line.Parse("1\t2", 1000, &lineNumber), 0);
    EXPECT_EQ(line.GetStatusCode(), 20);
    EXPECT_EQ(line.Parse(good, 1000, &lineNumber), 1);
    EXPECT_EQ(line.GetStatusCode(), 1);
    EXPECT_EQ(line.GetLineNumber(), 17);
    EXPECT_EQ(line.IsPresent(), 1);

    // A bad line after a good one worked out keeps nothing of it, by
    // either form of the parse.
    for (const bool withEnds : {false, true}) {
        SCOPED_TRACE(withEnds);
        ASSERT_EQ(line.Parse(good, 1000, nullptr), 1);
        ASSERT_EQ(line.Recalculate(), 1);
        EXPECT_EQ(withEnds ? line.ParseRecord("1\t2", {}) : line.Parse("1\t2", 1000, nullptr), 0);
        EXPECT_EQ(line.GetStatusCode(), 20);
        EXPECT_TRUE(line.GetRecordedText().empty());
        EXPECT_TRUE(line.GetResultText().empty());
        for (int column = 0; column <= CRecalLine::kColSc; ++column) {
            EXPECT_EQ(line.GetFieldValue(column, 0), 0.0f) << "column " << column;
            EXPECT_EQ(line.GetFieldValue(column, 1), 0.0f) << "column " << column;
        }
        EXPECT_EQ(line.Recalculate(), 0);
    }
}

// The TABs are looked for many bytes at a time: wherever they fall, the
// fields are counted and cut as one by one.
TEST(CRecalLineTest, FieldsCountedWhereverTheTabsFall) {
    using L = CRecalLine;
    const std::string rest =
        "\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t7";
    const std::string ends[] = {"",        "\t1",  kAddOns,         kAddOns + "\t1",
                                kNoAddOns, "\r\n", kAddOns + "\r\n"};
    for (size_t width = 1; width <= 48; ++width) {
        // The month written with leading zeros moves every TAB after it.
        const std::string month = std::string(width - 1, '0') + "3";
        for (const std::string& end : ends) {
            for (const bool lastDropped : {false, true}) {
                std::string line = month + rest + end;
                if (lastDropped) {
                    line.erase(line.rfind('\t'));
                }
                const auto tabs = std::count(line.begin(), line.end(), '\t');
                const int taken = tabs == 21 || tabs == 31 ? 1 : 0;
                SCOPED_TRACE(line);
                CRecalLine parsed;
                ASSERT_EQ(parsed.Parse(line, 1000, nullptr), taken);
                CRecalLine walking;
                EXPECT_EQ(walking.IsRunRecord(line, nullptr), taken == 1);
                const float lar = 5.0f;
                EXPECT_EQ(walking.IsRunRecord(line, &lar), taken == 1);
                ExpectSameWithTabs(walking, line, nullptr, taken == 1);
                ExpectSameWithTabs(walking, line, &lar, taken == 1);
                std::array<float, L::kValueCount> peeked{};
                EXPECT_EQ(walking.PeekColumns(line, 1U << L::kColPt | 1U << L::kColLar, peeked),
                          taken);
                if (taken == 0) {
                    continue;
                }
                EXPECT_EQ(peeked[L::kColPt], 4.0f);
                EXPECT_EQ(peeked[L::kColLar], 5.0f);
                EXPECT_EQ(parsed.GetFieldValue(L::kColMth, 1), 3.0f);
                EXPECT_EQ(parsed.GetFieldValue(L::kColDay, 1), 14.0f);
                EXPECT_EQ(parsed.GetFieldValue(L::kColAtmp, 1), 1013.0f);
                EXPECT_EQ(parsed.GetFieldValue(L::kColSc, 1), 7.0f);
            }
        }
    }
}

// A walk's line reads record after record, each mostly repeating the texts
// of the one before, and may be handed the fields' ends its check found:
// every record reads, and is written, as it does on its own, whatever came
// before it.
TEST(CRecalLineTest, RecordsAfterOthersReadAsOnTheirOwn) {
    using L = CRecalLine;
    const std::vector<std::string> base = SplitTabs(
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0");
    // Each step changes one column of the record before ("" for none).
    struct Step {
        int column;
        std::string text;
    };
    const Step steps[] = {
        {-1, ""},
        {-1, ""},
        // The last fields stand in the line's last eight bytes.
        {L::kColSc, "1"},
        {L::kColSc, std::string("1\0", 2)},
        {L::kColSc, "1"},
        {L::kColSc, "10"},
        {L::kColAtmp, "1013.00"},
        {L::kColAtmp, "1013"},
        {L::kColLar, "5.0"},
        {L::kColLar, "5.00"},
        {L::kColLar, "05.00"},
        {L::kColLar, "0"},
        {L::kColLar, "5.00"},
        {L::kColPar, "12000000"},
        {L::kColPar, "120000000"},
        {L::kColPar, "1200"},
        {L::kColPt, "3"},
        {L::kColPt, "4"},
        {L::kColMth, "-3"},
        {L::kColMth, "3"},
        {L::kColCo2r, "365.20000"},
        {L::kColCo2r, "365.2"},
        {L::kColCo2r, "365.20"},
        {L::kColCo2d, ""},
        {L::kColCo2d, "-12.40"},
        {L::kColTc, "25.10\n"},
        {L::kColTc, "25.10"},
    };
    const auto join = [](const std::vector<std::string>& fields) {
        std::string text;
        for (const std::string& f : fields) {
            text += (text.empty() ? "" : "\t") + f;
        }
        return text;
    };
    std::vector<std::string> lines;
    std::vector<std::string> fields = base;
    for (const Step& step : steps) {
        if (step.column >= 0) {
            fields[static_cast<size_t>(step.column)] = step.text;
        }
        lines.push_back(join(fields));
        // Lines that are refused, or have the add-on columns, or a line end,
        // between the others.
        if (lines.size() % 5 == 0) {
            const std::string plain = join(fields);
            lines.push_back(plain + kAddOns);
            lines.push_back(plain.substr(0, plain.rfind('\t')));
            lines.push_back(plain + "\n");
        }
    }
    const int settings[] = {0, L::kLar | L::kPar | L::kFlow | L::kLeafTempByBalance};
    for (const int flags : settings) {
        CRecalLine walking = Settled(flags);
        CRecalLine checked = Settled(flags);
        CRecalLine parsing = Settled(flags);
        CDataLine check;
        for (const std::string& text : lines) {
            SCOPED_TRACE(platform::Format("flags %d: ", flags) + text);
            CRecalLine alone = Settled(flags);
            std::string expected;
            const int result = alone.RecalculateInto(text, expected);
            std::string out;
            EXPECT_EQ(walking.RecalculateInto(text, out), result);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(walking.GetStatusCode(), alone.GetStatusCode());
            // With the ends of the fields a data-line check cut.
            check.TokenizeInPlace(text, gasexchange::kFileTypeData);
            out.clear();
            EXPECT_EQ(checked.RecalculateInto(text, out, check.GetFieldEnds()), result);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(checked.GetStatusCode(), alone.GetStatusCode());
            for (int column = 0; column <= L::kColSc; ++column) {
                for (const int set : {0, 1}) {
                    EXPECT_EQ(walking.GetFieldValue(column, set), alone.GetFieldValue(column, set))
                        << "column " << column << " set " << set;
                    EXPECT_EQ(checked.GetFieldValue(column, set), alone.GetFieldValue(column, set))
                        << "column " << column << " set " << set;
                }
            }
            // The line kept, as a pause reads it.
            CRecalLine parsedAlone = Settled(flags);
            EXPECT_EQ(parsing.Parse(text, 1000, nullptr), parsedAlone.Parse(text, 1000, nullptr));
            EXPECT_EQ(parsing.Recalculate(), parsedAlone.Recalculate());
            EXPECT_EQ(parsing.GetResultText(), parsedAlone.GetResultText());
            // The same with the ends the check cut, as the walk reads a
            // record the reader has cut: kept, and peeked at.
            EXPECT_EQ(parsing.ParseRecord(text, check.GetFieldEnds()), result);
            EXPECT_EQ(parsing.Recalculate(), parsedAlone.Recalculate());
            EXPECT_EQ(parsing.GetResultText(), parsedAlone.GetResultText());
            EXPECT_EQ(parsing.GetStatusCode(), parsedAlone.GetStatusCode());
            const uint32_t columns = 1U << L::kColPt | 1U << L::kColPar | 1U << L::kColLar |
                                     1U << L::kColFlow | 1U << L::kColSc;
            std::array<float, L::kValueCount> peeked{};
            std::array<float, L::kValueCount> peekedCut{};
            EXPECT_EQ(walking.PeekColumns(text, columns, peekedCut, check.GetFieldEnds()),
                      alone.PeekColumns(text, columns, peeked));
            EXPECT_EQ(peekedCut, peeked);
        }
    }
}

// Records that mostly have their TABs where the record before had them,
// some of their bytes changed in place (digits, points, signs and bytes no
// number has), now and then a field longer or shorter, lines from short to
// beyond a hundred and fifty bytes: each reads, and is written, as it does
// on its own, whether or not it is given its fields' ends; its leaf area
// reads as on its own too.
TEST(CRecalLineTest, RecordsWithTheTabsOfTheOneBeforeReadAsOnTheirOwn) {
    static constexpr char kBytes[] = "0123456789012345678901234567890123456789.-.-+e \x89";
    std::mt19937 random(11);
    const auto byte = [&] { return kBytes[random() % (sizeof kBytes - 1)]; };
    const auto digits = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    // A field as records hold them: a whole number or two decimals, a sign
    // now and then.
    const auto field = [&](size_t column) {
        std::string text = random() % 8 == 0 ? "-" : "";
        text += digits(1 + random() % (column < 6 ? 2 : 3));
        if (column >= 6 && random() % 3 != 0) {
            text += "." + digits(2);
        }
        return text;
    };
    const int flags = CRecalLine::kLar | CRecalLine::kPar | CRecalLine::kLeafTempByBalance;
    CRecalLine walking = Settled(flags);
    CRecalLine checked = Settled(flags);
    CDataLine check;
    std::vector<std::string> fields;
    for (size_t column = 0; column < 22; ++column) {
        fields.push_back(field(column));
    }
    fields[CRecalLine::kColPt] = "4";
    for (int n = 0; n < 6000; ++n) {
        const auto column = static_cast<size_t>(random() % 22);
        std::string& text = fields[column];
        switch (random() % 8) {
            case 0:  // another length
                text = random() % 6 == 0 ? std::string(9 + random() % 6, '7') : field(column);
                break;
            case 1:  // the add-on columns
                break;
            default:  // bytes changed in place
                for (int k = 0, changes = 1 + static_cast<int>(random() % 3); k < changes; ++k) {
                    if (!text.empty()) {
                        text[random() % text.size()] = random() % 4 == 0 ? byte() : digits(1)[0];
                    }
                }
                break;
        }
        std::string line;
        for (const std::string& f : fields) {
            line += (line.empty() ? "" : "\t") + f;
        }
        if (n % 97 == 0) {
            line += kAddOns;
        }
        SCOPED_TRACE(line);
        CRecalLine alone = Settled(flags);
        // A load's look at the record's probe type and leaf area.
        float area = -1.0f;
        float areaAlone = -1.0f;
        ASSERT_EQ(walking.ReadRunRecord(line, area), CRecalLine().ReadRunRecord(line, areaAlone));
        ASSERT_TRUE(area == areaAlone && std::signbit(area) == std::signbit(areaAlone))
            << area << " for " << areaAlone;
        std::string expected;
        const int result = alone.RecalculateInto(line, expected);
        std::string out;
        ASSERT_EQ(walking.RecalculateInto(line, out), result);
        ASSERT_EQ(out, expected);
        check.TokenizeInPlace(line, gasexchange::kFileTypeData);
        out.clear();
        ASSERT_EQ(checked.RecalculateInto(line, out, check.GetFieldEnds()), result);
        ASSERT_EQ(out, expected);
        for (int c = 0; c <= CRecalLine::kColSc; ++c) {
            for (const int set : {0, 1}) {
                const float want = alone.GetFieldValue(c, set);
                for (const CRecalLine* line : {&walking, &checked}) {
                    const float read = line->GetFieldValue(c, set);
                    ASSERT_TRUE(read == want && std::signbit(read) == std::signbit(want))
                        << "column " << c << " set " << set << ": " << read << " for " << want;
                }
            }
        }
    }
}

// A record of the length and field count of the one before whose TABs
// moved (a field's bytes taken by its neighbour) is read whole, not as the
// one before with some bytes changed: each reads, and is written, as it
// does on its own, whether or not it is given its fields' ends, read by a
// walk or kept as a pause keeps it.
TEST(CRecalLineTest, RecordsWhoseTabsMovedReadAsOnTheirOwn) {
    using L = CRecalLine;
    // Each line has the length and field count of the first.
    const std::string base =
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0";
    const std::string lines[] = {
        base,
        base,
        // The minute's first digit taken by the hour.
        "3\t14\t93\t0\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
        base,
        // The first field longer, the second shorter.
        "31\t4\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
        // Then the leaf area and the flow: a digit moved across their TAB
        // both ways.
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.003\t00.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.0\t0300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
        base,
        // The last two fields; then two TABs moved at once, their digits
        // changed too.
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t101\t30",
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.1\t05.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1017\t0",
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.16"
        "\t180.5\t01\t26.40\t9.80\t250.10\t1013\t0",
        base,
    };
    const int flags = L::kLar | L::kPar | L::kLeafTempByBalance;
    CRecalLine walking = Settled(flags);
    CRecalLine checked = Settled(flags);
    CRecalLine parsing = Settled(flags);
    CDataLine check;
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), base.size());
        CRecalLine alone = Settled(flags);
        std::string expected;
        ASSERT_EQ(alone.RecalculateInto(text, expected), 1);
        std::string out;
        EXPECT_EQ(walking.RecalculateInto(text, out), 1);
        EXPECT_EQ(out, expected);
        check.TokenizeInPlace(text, gasexchange::kFileTypeData);
        out.clear();
        EXPECT_EQ(checked.RecalculateInto(text, out, check.GetFieldEnds()), 1);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(parsing.ParseRecord(text, check.GetFieldEnds()), 1);
        EXPECT_EQ(parsing.Recalculate(), 1);
        EXPECT_EQ(parsing.GetResultText(), expected);
        for (int column = 0; column <= L::kColSc; ++column) {
            for (const int set : {0, 1}) {
                const float want = alone.GetFieldValue(column, set);
                for (const CRecalLine* line : {&walking, &checked, &parsing}) {
                    EXPECT_EQ(line->GetFieldValue(column, set), want)
                        << "column " << column << " set " << set;
                }
            }
        }
    }
}

// A record whose bytes changed in place from the one before, only digits
// into digits, has its numbers moved by the digits' difference rather than
// read again; a change of a minus, a point, a first digit or of a field no
// plain number is read again. Each text below follows the one before it in
// its column (all of one length), every record read as on its own, its
// values with their signs and its row alike.
TEST(CRecalLineTest, DigitsChangedInPlaceReadAsOnTheirOwn) {
    using L = CRecalLine;
    const std::vector<std::string> base = SplitTabs(
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0");
    struct Case {
        int column;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // Last, middle and first digits; a first digit to and from 0.
        {L::kColCo2r, {"365.20", "365.21", "369.21", "469.21", "069.21", "169.21", "109.99"}},
        {L::kColSec, {"30", "31", "41", "01", "00", "10", "99"}},
        {L::kColLar, {"5.00", "0.00", "0.01", "9.01", "9.91"}},
        // Minus zero, and a minus to a digit and back.
        {L::kColCo2d, {"-12.40", "-10.40", "-00.00", "-00.01", "-00.00", "100.00", "-99.99"}},
        {L::kColMth, {"3", "4", "0", "9"}},
        {L::kColMth, {"-3", "-4", "-0", "10", "-9"}},
        // Seven digits, eight bytes of two decimals (another text form),
        // eight digits (read the long way).
        {L::kColPar, {"1234567", "1234568", "1299999", "9999999", "0999999"}},
        {L::kColAtmp, {"12345.67", "12345.68", "-1234.56", "-1234.57", "99999.99"}},
        {L::kColPar, {"12000000", "12000001", "99999999", "10000000"}},
        // A point moved, bytes that are no digit, and digits after them.
        {L::kColMbr,
         {"18.30", "183.0", "183.1", "18.31", "18.3x", "18.34", "1e+03", "1e+04", "12345", "12346",
          "1.234", "1.235"}},
        {L::kColTc, {"25.10", "25 10", "25.10", "25.11", "+5.11", "+5.12", "45.12"}},
    };
    const auto join = [](const std::vector<std::string>& fields) {
        std::string text;
        for (const std::string& f : fields) {
            text += (text.empty() ? "" : "\t") + f;
        }
        return text;
    };
    for (const Case& c : cases) {
        for (const bool addOns : {false, true}) {
            CRecalLine walking = Settled(0);
            CRecalLine parsing = Settled(0);
            std::vector<std::string> fields = base;
            // Each text twice: the second reads what the first left.
            for (const std::string& text : c.texts) {
                for (int twice = 0; twice < 2; ++twice) {
                    fields[static_cast<size_t>(c.column)] = text;
                    // Another column changes too, now and then.
                    fields[L::kColMin] = twice == 0 ? "30" : "31";
                    const std::string line = join(fields) + (addOns ? kAddOns : "");
                    SCOPED_TRACE(line);
                    CRecalLine alone = Settled(0);
                    std::string expected;
                    const int result = alone.RecalculateInto(line, expected);
                    std::string out;
                    ASSERT_EQ(walking.RecalculateInto(line, out), result);
                    EXPECT_EQ(out, expected);
                    CRecalLine parsedAlone = Settled(0);
                    EXPECT_EQ(parsing.Parse(line, 1000, nullptr), result);
                    EXPECT_EQ(parsedAlone.Parse(line, 1000, nullptr), result);
                    EXPECT_EQ(parsing.Recalculate(), parsedAlone.Recalculate());
                    EXPECT_EQ(parsing.GetResultText(), parsedAlone.GetResultText());
                    for (int column = 0; column <= L::kColSc; ++column) {
                        for (const int set : {0, 1}) {
                            const float want = alone.GetFieldValue(column, set);
                            for (const CRecalLine* read : {&walking, &parsing}) {
                                const float value = read->GetFieldValue(column, set);
                                EXPECT_TRUE(value == want &&
                                            std::signbit(value) == std::signbit(want))
                                    << "column " << column << " set " << set << ": " << value
                                    << " for " << want;
                            }
                        }
                    }
                }
            }
        }
    }
}

// A record read whole takes its date and time down to the minute from the
// record read whole before it where their texts are the same: whatever
// came between (a record with its TABs where the one before had them, a
// line refused, a copy of another line), each reads as on its own.
TEST(CRecalLineTest, RepeatedDateFieldsReadAsOnTheirOwn) {
    using L = CRecalLine;
    const std::vector<std::string> base = SplitTabs(
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0");
    const auto line = [&](const std::string& month, const std::string& minute,
                          const std::string& co2r) {
        std::vector<std::string> fields = base;
        fields[L::kColMth] = month;
        fields[L::kColMin] = minute;
        fields[L::kColCo2r] = co2r;
        std::string text;
        for (const std::string& f : fields) {
            text += (text.empty() ? "" : "\t") + f;
        }
        return text;
    };
    const std::string refused = line("9", "59", "1").substr(0, 40);
    // Each with the TABs of the one before or not, as the leaf area's
    // text's length has them.
    const std::vector<std::string> lines = {
        line("3", "30", "365.20"),
        line("4", "30", "365.20"),  // in place
        line("3", "30", "365.2"),   // the text read whole before, another value since
        line("3", "31", "365.20"),
        line(std::string("3\0", 2), "31", "365.2"),
        line("3", "31", "365.200"),
        line("3", "-0", "365.2"),
        line("3", "0", "365.20"),
        line("12345678901", "0", "365.2"),
        line("12345678901", "0", "365.20"),
        line("3", "1e1", "365.2"),
        line("3", "1e1", "365.20"),
        refused,
        line("3", "1e1", "365.2"),
        line("9", "59", "1"),
        refused,
        line("9", "59", "1.5"),
    };
    CRecalLine walking;
    CRecalLine parsing;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& text = lines[n];
        SCOPED_TRACE(text);
        CRecalLine alone;
        std::string expected;
        const int result = alone.RecalculateInto(text, expected);
        std::string out;
        ASSERT_EQ(walking.RecalculateInto(text, out), result);
        EXPECT_EQ(out, expected);
        CRecalLine parsedAlone;
        EXPECT_EQ(parsing.Parse(text, 1000, nullptr), parsedAlone.Parse(text, 1000, nullptr));
        EXPECT_EQ(parsing.Recalculate(), parsedAlone.Recalculate());
        EXPECT_EQ(parsing.GetResultText(), parsedAlone.GetResultText());
        // A line that read this record, then took a copy of a line that
        // read another, reads it again as on its own.
        CRecalLine prior;
        prior.RecalculateInto(lines[(n + 1) % lines.size()], out);
        CRecalLine other;
        other.RecalculateInto(text, out);
        other = prior;
        out.clear();
        ASSERT_EQ(other.RecalculateInto(text, out), result);
        EXPECT_EQ(out, expected);
        for (int column = 0; column <= L::kColSc; ++column) {
            for (const int set : {0, 1}) {
                const float want = alone.GetFieldValue(column, set);
                for (const CRecalLine* read : {&walking, &parsing, &other}) {
                    const float value = read->GetFieldValue(column, set);
                    EXPECT_TRUE(value == want && std::signbit(value) == std::signbit(want))
                        << "column " << column << " set " << set << ": " << value << " for "
                        << want;
                }
            }
        }
    }
}

// A copy of a line (as a walk's batch takes one of the settings' line)
// reads its next record as the line copied would.
TEST(CRecalLineTest, CopiesReadTheNextRecordAsTheLineCopied) {
    const std::string first =
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0";
    std::string second = first;
    second[second.find("365.20")] = '4';  // 465.20, in place
    CRecalLine walking;
    std::string out;
    ASSERT_EQ(walking.RecalculateInto(first, out), 1);
    ASSERT_EQ(walking.RecalculateInto(first, out), 1);
    CRecalLine copy = walking;
    CRecalLine assigned;
    ASSERT_EQ(assigned.RecalculateInto(second, out), 1);
    assigned = walking;
    std::string expected;
    ASSERT_EQ(walking.RecalculateInto(second, expected), 1);
    for (CRecalLine* line : {&copy, &assigned}) {
        std::string row;
        ASSERT_EQ(line->RecalculateInto(second, row), 1);
        EXPECT_EQ(row, expected);
        EXPECT_EQ(line->GetFieldValue(CRecalLine::kColCo2r, 1), 465.2f);
        // The line a copy was taken of stays its own too.
        row.clear();
        ASSERT_EQ(line->RecalculateInto(first, row), 1);
        EXPECT_EQ(line->GetFieldValue(CRecalLine::kColCo2r, 1), 365.2f);
    }
    // Parsed lines keep their own row across a copy.
    CRecalLine parsed;
    ASSERT_EQ(parsed.Parse(first, 1000, nullptr), 1);
    ASSERT_EQ(parsed.Parse(second, 1000, nullptr), 1);
    CRecalLine parsedCopy = parsed;
    ASSERT_EQ(parsed.Recalculate(), 1);
    ASSERT_EQ(parsedCopy.Recalculate(), 1);
    EXPECT_EQ(parsedCopy.GetResultText(), parsed.GetResultText());
}

TEST(CRecalLineTest, RepeatedRecalculationStartsFromTheRecordedValues) {
    CRecalLine line;
    ASSERT_EQ(line.Parse("3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300."
                         "00\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
                         1000, nullptr),
              1);
    line.SetValues(0, 1, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    ASSERT_EQ(line.Recalculate(), 1);
    const std::string first = line.GetResultText();
    EXPECT_EQ(SplitTabs(first)[12], "2.50");
    line.SetValues(0, 0, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    ASSERT_EQ(line.Recalculate(), 1);
    EXPECT_EQ(SplitTabs(line.GetResultText())[12], "5.00");  // the line's own again
    line.SetValues(0, 1, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    ASSERT_EQ(line.Recalculate(), 1);
    EXPECT_EQ(line.GetResultText(), first);

    // A copy is a whole line of its own: texts, values and settings.
    CRecalLine copy = line;
    line.Reset(1);
    EXPECT_EQ(copy.GetResultText(), first);
    EXPECT_EQ(copy.GetFlags(), 1);
    ASSERT_EQ(copy.Recalculate(), 1);
    EXPECT_EQ(copy.GetResultText(), first);
}

TEST(CRecalLineTest, ValuesAppliedAndRecorded) {
    CRecalLine line;
    // Defaults.
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kLar, 0, -9999.9f), 5.0f);
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kPar, 0, -9999.9f), 1222.0f);
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kFlow, 0, -9999.9f), 300.0f);
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kRb, 1, -9999.9f), 0.3f);
    EXPECT_EQ(line.FormatRecalVarsLine(), ";RecalVars=0.17\t0.30\t0.50\r\n");

    line.SetValues(1, 0, 1, 2, 0.4f, 0.2f, 0.6f, 3);  // as recorded
    line.SetValues(0, 32 | 1, 6, 700, 0.25f, 0.15f, 0.45f, 280);
    ASSERT_EQ(line.Parse("3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300."
                         "00\t2.10\t180.50\t2\t26.40\t9.80\t250.10\t1013\t0",
                         1000, nullptr),
              1);
    struct Case {
        int code;
        float applied;
        float recorded;
    };
    const Case cases[] = {
        {CRecalLine::kLar, 6, 5},
        {CRecalLine::kRb, 0.25f, 0.4f},
        {CRecalLine::kRsFract, 0.45f, 0.6f},
        {CRecalLine::kTrans, 0.15f, 0.2f},
        {CRecalLine::kPar, 700, 1200},
        {CRecalLine::kFlow, 280, 300},
        {CRecalLine::kLeafTempByBalance, -9999.9f, -9999.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_FLOAT_EQ(line.GetValue(c.code, 0, -9999.9f), c.applied);
        EXPECT_FLOAT_EQ(line.GetValue(c.code, 1, -9999.9f), c.recorded);
    }
    EXPECT_EQ(line.FormatRecalVarsLine(), ";RecalVars=0.15\t0.25\t0.45\r\n");
    // The reader takes the line back as the values in force.
    CRecalVarsItem vars;
    const std::string varsLine = line.FormatRecalVarsLine();
    ASSERT_EQ(vars.Parse(varsLine.substr(0, varsLine.size() - 2), -1, nullptr), 1);
    EXPECT_FLOAT_EQ(vars.GetTrans(), 0.15f);
    EXPECT_FLOAT_EQ(vars.GetRb(), 0.25f);
    EXPECT_FLOAT_EQ(vars.GetRsFract(), 0.45f);
    EXPECT_EQ(line.FormatDateTime(), "14/03 09:30:05");
    EXPECT_EQ(line.GetLeafTempMethod(), 0);  // flag 32
    line.SetValues(0, 0, 6, 700, 0.25f, 0.15f, 0.45f, 280);
    EXPECT_EQ(line.GetLeafTempMethod(), 2);
    for (int index : {-1, 22, 31}) {
        EXPECT_FLOAT_EQ(line.GetFieldValue(index, 0), -9999.9f);
        EXPECT_FLOAT_EQ(line.GetFieldValue(index, 1), -9999.9f);
    }
    // Parse keeps the applied values; a reset with defaults restores them.
    ASSERT_EQ(line.Parse("1\t1\t0\t0\t0\t3" + std::string(16, '\t'), 1000, nullptr), 1);
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kLar, 0, 0), 6.0f);
    line.Reset(1);
    EXPECT_FLOAT_EQ(line.GetValue(CRecalLine::kLar, 0, 0), 5.0f);
    EXPECT_EQ(line.GetFlags(), 0);
    EXPECT_EQ(line.Recalculate(), 0);  // nothing parsed
}

TEST(CRecalLineTest, FormatsAreTheSharedStrings) {
    const res::StringTable& t = res::SharedStringTable();
    CRecalLine line;
    EXPECT_EQ(t.Get(30885), ";RecalVars=%.2f\t%.2f\t%.2f\r\n");
    EXPECT_EQ(line.FormatRecalVarsLine().substr(0, 11), t.Get(30885).substr(0, 11));
    ASSERT_EQ(
        line.Parse("1\t2\t3\t4\t5\t4\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t1000\t16",
                   1000, nullptr),
        1);
    ASSERT_EQ(line.Recalculate(), 1);
    const std::string& result = line.GetResultText();
    EXPECT_EQ(result.substr(result.size() - t.Get(30823).size()), t.Get(30823));
    // One written field for each conversion of the record format.
    size_t conversions = 0;
    for (char c : t.Get(30821)) {
        conversions += c == '%' ? 1 : 0;
    }
    EXPECT_EQ(conversions, 22u);
}

}  // namespace

namespace {

TEST(CRecalLineTest, FieldsReadAsTheNumberParserReadsThem) {
    const char* const texts[] = {"1e5",  "1e",   "0x10", " 5",      "5 ",     "+.5",
                                 ".",    "-",    "inf",  "nan",     "1e7",    "10000001",
                                 "-1e7", "1e39", "abc",  "",        "12.5.3", "-0.004",
                                 "1.E2", "+-1",  "3e-2", "99999.99"};
    std::string line;
    for (const char* t : texts) {
        line += (line.empty() ? "" : "\t") + std::string(t);
    }
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(line, 1000, nullptr), 1);
    std::array<float, 32> expected{};
    ASSERT_EQ(CValueParser().ParseTabFields(line, 32, expected), 22);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(recal.GetFieldValue(i, 1), expected[static_cast<size_t>(i)])
            << "field \"" << texts[i] << "\"";
    }
    EXPECT_EQ(recal.GetFieldValue(0, 1), 100000.0f);
    EXPECT_EQ(recal.GetFieldValue(1, 1), 0.0f);
}

// Decimals as recorded, read digit by digit, give the number parser's float
// to the last bit: long and short fractions, leading zeros, signs, values
// that round to a float boundary, and the forms the short reading leaves to
// the full one.
TEST(CRecalLineTest, DecimalsReadAsTheNumberParserReadsThem) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.00",
                                      ".5",
                                      "-.5",
                                      "5.",
                                      "007.50",
                                      "0.1",
                                      "0.3",
                                      "16777217",
                                      "9999999.99",
                                      "123456789012345",
                                      "1234567.8901234",
                                      "1234567.89012345",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "-9999999.5",
                                      "10000000.4",
                                      "2.675",
                                      "1.005",
                                      "0.45",
                                      "8388608.5",
                                      "4.35",
                                      "-.0"};
    // A sweep of the two- and three-decimal values the analyser writes.
    for (int i = -40000; i <= 40000; i += 7) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", i * 0.37);
        texts.emplace_back(text);
        std::snprintf(text, sizeof text, "%.3f", i * 12.3457);
        texts.emplace_back(text);
    }
    while (texts.size() % 22 != 0) {
        texts.emplace_back("1.25");
    }
    CRecalLine recal;
    for (size_t first = 0; first < texts.size(); first += 22) {
        std::string line;
        for (size_t i = first; i < first + 22; ++i) {
            line += (i == first ? "" : "\t") + texts[i];
        }
        ASSERT_EQ(recal.Parse(line, 1000, nullptr), 1);
        std::array<float, 32> expected{};
        ASSERT_EQ(CValueParser().ParseTabFields(line, 32, expected), 22);
        for (int i = 0; i < 22; ++i) {
            ASSERT_EQ(recal.GetFieldValue(i, 1), expected[static_cast<size_t>(i)])
                << "field \"" << texts[first + static_cast<size_t>(i)] << "\"";
            ASSERT_EQ(std::signbit(recal.GetFieldValue(i, 1)),
                      std::signbit(expected[static_cast<size_t>(i)]))
                << "field \"" << texts[first + static_cast<size_t>(i)] << "\"";
        }
    }
}

// Fields of up to eight bytes, as a record mostly holds them, read to the
// last bit and sign as the number parser reads them: every text of up to
// four bytes over digits, point, signs, exponent and blank, longer ones
// drawn from the same bytes, and whole numbers around 2^24 and 10^7 with
// the point in every place; read with the record and peeked at on their
// own. Each field has others after it, so the bytes after its tab are no
// part of it.
TEST(CRecalLineTest, ShortFieldsOfEveryShapeReadAsTheNumberParserReadsThem) {
    static constexpr char kBytes[] = {'0', '1', '5', '9', '.', '-', '+', 'e', ' ', '\x89'};
    std::vector<std::string> texts = {
        // The longest, and the most decimals.
        "12345678", "-1234567", "1234.567", "-.123456", "0.000001", "0.0000001", "-.0000001",
        ".9999999", "999999.9", "9999999", "-9999999", "99999999", "10000000", "10000001",
        // Just below 2^24 and at it, with and without a point.
        "16777215", "16777216", "1677721.5", "167772.15", "-1677721", ".1677721", "8388607",
        "838860.7",
        // Decimals that lie close to halfway between two floats.
        "0.1", "0.2", "0.3", "2.675", "1.005", "4.35", "0.45", "-0.45", "100.005", "0.015",
        // Zeros and forms the short reading leaves to the full one.
        "-0000000", "-0", "-0.00", "123456789", "1.", "-.", "..5", "5..", "-5.0.", ""};
    for (size_t length = 1; length <= 4; ++length) {
        std::vector<size_t> at(length, 0);
        for (;;) {
            std::string text;
            for (size_t i : at) {
                text += kBytes[i];
            }
            texts.push_back(text);
            size_t i = 0;
            while (i < length && ++at[i] == sizeof kBytes) {
                at[i++] = 0;
            }
            if (i == length) {
                break;
            }
        }
    }
    std::mt19937 random(29);
    for (int n = 0; n < 20000; ++n) {
        std::string text(5 + random() % 4, '0');
        for (char& c : text) {
            const auto pick = random() % 16;
            c = pick < sizeof kBytes ? kBytes[pick] : static_cast<char>('0' + pick % 10);
        }
        texts.push_back(text);
    }
    for (const long whole : {0L, 1L, 9999999L, 10000000L, 10000001L, 16777215L, 16777216L,
                             16777217L, 83886085L, 99999999L}) {
        for (long step = -2; step <= 2; ++step) {
            const std::string digits = std::to_string(std::max(0L, whole + step));
            for (size_t point = 0; point < digits.size(); ++point) {
                const std::string text =
                    digits.substr(0, point) + (point == 0 ? "" : ".") + digits.substr(point);
                texts.push_back(text);
                texts.push_back("-" + text);
            }
        }
    }
    while (texts.size() % 21 != 0) {
        texts.emplace_back("1.25");
    }
    CRecalLine recal;
    for (size_t first = 0; first < texts.size(); first += 21) {
        // The last field stays a plain one: the fields before it are the
        // ones read from the bytes at their start.
        std::string line;
        for (size_t i = first; i < first + 21; ++i) {
            line += texts[i] + "\t";
        }
        line += "7";
        ASSERT_EQ(recal.Parse(line, 1000, nullptr), 1);
        std::array<float, 32> expected{};
        ASSERT_EQ(CValueParser().ParseTabFields(line, 32, expected), 22);
        // Peeked at, the fields are read one by one from their texts.
        std::array<float, 32> peeked{};
        ASSERT_EQ(recal.PeekColumns(line, (1U << 21) - 1, peeked), 1);
        for (int i = 0; i < 21; ++i) {
            const float want = expected[static_cast<size_t>(i)];
            for (const float read : {recal.GetFieldValue(i, 1), peeked[static_cast<size_t>(i)]}) {
                ASSERT_TRUE(read == want && std::signbit(read) == std::signbit(want))
                    << "field \"" << texts[first + static_cast<size_t>(i)] << "\": " << read
                    << " for " << want;
            }
        }
    }
}

}  // namespace

namespace {

// The result line is the record format of the shared strings filled with
// the working values, whatever their size or sign.
TEST(CRecalLineTest, ResultIsTheRecordFormat) {
    std::vector<std::string> lines = {
        "3\t14\t9\t30\t5\t5\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
        "\t1\t26.40\t9.80\t250.10\t1013\t0",
        "12\t31\t23\t59\t59\t4\t-0.001\t9999999.99\t-1200.7\t0.005\t0.015\t-0.125\t0.125\t1e-"
        "3\t0\t0"
        "\t2\t-40.00\t0\t0\t1013.9\t-7",
        "6\t1\t8\t0\t0\t4\t370.00\t-10.00\t1000\t16.00\t0.00\t24.00\t5.00\t300.00\t1.00\t50.00\t1"
        "\t25.00\t1.00\t200.00\t1000\t0",
    };
    // Carbon dioxide values of every size, many of them halfway between two
    // hundredths, kept as read and worked into Pn and Ci.
    std::mt19937 random(50);
    for (int i = 0; i < 2000; ++i) {
        const int digits = static_cast<int>(random() % 8);
        const double value = static_cast<double>(random() % 100000000) / 1000.0 /
                             std::pow(10.0, digits) * (random() % 2 == 0 ? 1 : -1);
        lines.push_back(platform::Format(
            "3\t14\t9\t30\t5\t4\t%.*f\t%.3f\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
            "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
            3 + digits, value, value / 7.0));
    }
    const std::string& format = res::SharedStringTable().Get(30821);
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        CRecalLine line;
        ASSERT_EQ(line.Parse(text, 1000, nullptr), 1);
        ASSERT_EQ(line.Recalculate(), 1);
        auto w = [&](int i) { return static_cast<double>(line.GetFieldValue(i, 0)); };
        auto d = [&](int i) { return static_cast<int>(line.GetFieldValue(i, 0)); };
        const std::string expected =
            platform::Format(format.c_str(), d(0), d(1), d(2), d(3), d(4), d(5), w(6), w(7), d(8),
                             w(9), w(10), w(11), w(12), w(13), w(14), w(15), d(16), w(17), w(18),
                             w(19), d(20), d(21)) +
            res::SharedStringTable().Get(30823);
        EXPECT_EQ(line.GetResultText(), expected);
    }
}

// Every column holding texts that the row's format writes as they stand
// and texts it writes otherwise (needless zeros and signs, other decimals,
// too many digits, a negative zero, numbers of every short shape drawn at
// random), worked out with the record's own leaf
// area, light and flow and with overriding ones: the row is always the
// format of the working values, by both forms of the recalculation.
TEST(CRecalLineTest, RowIsTheFormatWhateverTheTextsRead) {
    const std::vector<std::string> base = SplitTabs(
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0");
    std::vector<std::string> texts = {"0",       "-0",       "7",        "-7",   "007",   "+7",
                                      "1234567", "9999999",  "12345678", "0.00", "-0.00", "0.50",
                                      ".50",     "00.50",    "5.5",      "5.50", "-5.50", "5.500",
                                      "9999.99", "-9999.99", "10000.00", "1e2",  "5.",    "12.345"};
    // And numbers of every short shape: a sign or none, up to six digits
    // before the point (a needless zero among them), none to three after
    // it, or none at all.
    std::mt19937 random(5);
    for (int n = 0; n < 60; ++n) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const auto before = static_cast<int>(random() % 7);
        for (int i = 0; i < before; ++i) {
            text += static_cast<char>('0' + random() % (i == 0 ? 3 : 10));
        }
        if (random() % 3 != 0) {
            text += '.';
            for (int i = 0, after = static_cast<int>(random() % 4); i < after; ++i) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        if (text.empty() || text == "-") {
            text += '7';  // a field of its own
        }
        texts.push_back(text);
    }
    struct Override {
        int flags;
        float lar, par, flow;
    };
    const Override overrides[] = {
        {0, 5.0f, 1222.0f, 300.0f},
        {CRecalLine::kLar | CRecalLine::kPar | CRecalLine::kFlow, 5.0f, 1200.0f, 300.0f},
        {CRecalLine::kLar | CRecalLine::kPar | CRecalLine::kFlow | CRecalLine::kLeafTempByBalance,
         6.5f, 1500.0f, 250.0f},
        // A flow of minus zero is written "-0.00", a flow read as "0.00" not.
        {CRecalLine::kFlow, 5.0f, 1222.0f, -0.0f},
    };
    const std::string& format = res::SharedStringTable().Get(30821);
    for (size_t column = 0; column < base.size(); ++column) {
        for (const std::string& t : texts) {
            std::vector<std::string> fields = base;
            fields[column] = t;
            std::string text;
            for (const std::string& f : fields) {
                text += (text.empty() ? "" : "\t") + f;
            }
            for (const Override& o : overrides) {
                SCOPED_TRACE(text + " flags " + std::to_string(o.flags));
                CRecalLine line;
                line.SetValues(0, o.flags, o.lar, o.par, 0.3f, 0.17f, 0.5f, o.flow);
                ASSERT_EQ(line.Parse(text, 1000, nullptr), 1);
                ASSERT_EQ(line.Recalculate(), 1);
                std::string expected = text;
                if (line.IsRecalculable() == 1 && line.GetUnrecalculatedCount() == 0) {
                    auto w = [&](int i) { return static_cast<double>(line.GetFieldValue(i, 0)); };
                    auto d = [&](int i) { return static_cast<int>(line.GetFieldValue(i, 0)); };
                    expected =
                        platform::Format(format.c_str(), d(0), d(1), d(2), d(3), d(4), d(5), w(6),
                                         w(7), d(8), w(9), w(10), w(11), w(12), w(13), w(14), w(15),
                                         d(16), w(17), w(18), w(19), d(20), d(21)) +
                        res::SharedStringTable().Get(30823);
                }
                EXPECT_EQ(line.GetResultText(), expected);
                CRecalLine oneStep;
                oneStep.SetValues(0, o.flags, o.lar, o.par, 0.3f, 0.17f, 0.5f, o.flow);
                std::string out;
                ASSERT_EQ(oneStep.RecalculateInto(text + "\r\n", out), 1);
                EXPECT_EQ(out, expected.ends_with("\r\n") ? expected : expected + "\r\n");
            }
        }
    }
}

}  // namespace

// A whole-number column holding a value beyond what an int holds, infinite
// or no number (a light given to override the record's) is written as the
// item fields truncate it: 0, not whatever the conversion leaves.
TEST(CRecalLineTest, WholeColumnsBeyondTheIntRangeWrittenAsTruncated) {
    const std::string record =
        "3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
        "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0";
    const float lights[] = {2147483520.0f, -2147483520.0f, 2147483648.0f, -2147483648.0f,
                            1e10f,         -1e10f,         INFINITY,      -INFINITY,
                            NAN,           1234.9f,        -0.5f};
    for (const float par : lights) {
        SCOPED_TRACE(par);
        CRecalLine line;
        // The leaf temperature as recorded: the light is written, not used.
        line.SetValues(0, CRecalLine::kPar, 5.0f, par, 0.3f, 0.17f, 0.5f, 300.0f);
        std::string out;
        ASSERT_EQ(line.RecalculateInto(record, out), 1);
        ASSERT_EQ(line.GetUnrecalculatedCount(), 0);
        EXPECT_EQ(SplitTabs(out)[CRecalLine::kColPar],
                  std::to_string(itemfields::TruncToInt32(par)));
    }
}

TEST(CRecalLineTest, RunRecordsDecidedAsPeekColumnsReadsThem) {
    using L = CRecalLine;
    // A record with its month, probe type and leaf area written as given.
    const auto record = [](const std::string& month, const std::string& pt,
                           const std::string& lar) {
        return month + "\t14\t9\t30\t5\t" + pt + "\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t" +
               lar + "\t300.00\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0";
    };
    CRecalLine peeking;
    // What the walk decided before: the line read in full.
    const auto expected = [&](const std::string& line, const float* lar) {
        std::array<float, L::kValueCount> peeked{};
        if (peeking.PeekColumns(line, 1U << L::kColPt | 1U << L::kColLar, peeked) != 1) {
            return false;
        }
        const int pt = itemfields::TruncToInt32(peeked[L::kColPt]);
        return (pt == 4 || pt == 5) && (lar == nullptr || peeked[L::kColLar] == *lar);
    };
    const std::vector<std::string> probeTypes = {
        "4",   "5",    "3",    "6",   "0",   "9",  "4.0", "5.00", " 4",   "4 ", "04", "+4",  "-4",
        "4.9", "5.99", "3.99", "4e0", "0x4", "4x", "",    "x",    "1e10", "4.", "-0", "nan", "inf"};
    const std::vector<std::string> areas = {
        "5",  "5.00", "5.0",   "05",   "5.",  "+5",  " 5",
        "5 ", "5e0",  "5.001", "4.99", "0",   "-0",  "",
        "x",  "nan",  "2.5",   "2.50", "1e8", "0.0", "5.0000000000000001",
        "0x5"};
    // The month's width moves the fields across the eight-byte words the
    // tabs are looked for in.
    const std::vector<std::string> months = {"3",     "03",     "003",     "0003",
                                             "00003", "000003", "0000003", "00000003"};
    for (const float lar : {5.0f, 2.5f, 0.0f}) {
        SCOPED_TRACE(lar);
        CRecalLine walking;
        for (const std::string& month : months) {
            for (const std::string& pt : probeTypes) {
                const std::string line = record(month, pt, "5.00");
                SCOPED_TRACE("probe type '" + pt + "' month '" + month + "'");
                EXPECT_EQ(walking.IsRunRecord(line, nullptr), expected(line, nullptr));
                EXPECT_EQ(walking.IsRunRecord(line, &lar), expected(line, &lar));
                ExpectSameWithTabs(walking, line, nullptr, expected(line, nullptr));
                ExpectSameWithTabs(walking, line, &lar, expected(line, &lar));
                ExpectReadAsDecided(walking, line, &lar);
            }
        }
        // Every leaf area after every other: one read before decides only
        // where it is the same text.
        for (const std::string& before : areas) {
            for (const std::string& area : areas) {
                for (const std::string& text : {before, area}) {
                    const std::string line = record("3", "4", text);
                    EXPECT_EQ(walking.IsRunRecord(line, &lar), expected(line, &lar))
                        << "leaf area '" << text << "' after '" << before << "'";
                    ExpectSameWithTabs(walking, line, &lar, expected(line, &lar));
                    ExpectReadAsDecided(walking, line, &lar);
                }
            }
        }
    }
    // Lines Parse refuses, and the line end left on.
    const float lar = 5.0f;
    const std::string good = record("3", "4", "5.00");
    const struct {
        const char* name;
        std::string line;
        bool taken;
    } cases[] = {
        {"22 fields", good, true},
        {"22 fields, line end", good + "\r\n", true},
        {"32 fields", good + kAddOns, true},
        {"32 fields, empty add-ons", good + kNoAddOns, true},
        {"21 fields", good.substr(0, good.rfind('\t')), false},
        {"31 fields", good + kAddOns.substr(0, kAddOns.rfind('\t')), false},
        {"33 fields", good + kAddOns + "\t1", false},
        // Tabs counted past what a byte holds.
        {"22 fields and 256 more", good + std::string(256, '\t'), false},
        {"22 fields and 4096 more", good + std::string(4096, '\t'), false},
        // Bytes next to a TAB's: no field boundary for all that.
        {"a TAB with its high bit set", record("3\x89", "4", "5.00"), true},
        {"a NUL", record(std::string("3\0", 2), "4", "5.00"), true},
        {"the leaf area last of 13 fields", "3\t14\t9\t30\t5\t4\t1\t2\t3\t4\t5\t6\t5.00", false},
        {"no TAB", "garbage", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecalLine walking;
        EXPECT_EQ(expected(c.line, &lar), c.taken);
        EXPECT_EQ(walking.IsRunRecord(c.line, &lar), c.taken);
        EXPECT_EQ(walking.IsRunRecord(c.line, nullptr), c.taken);
        ExpectSameWithTabs(walking, c.line, &lar, c.taken);
        ExpectSameWithTabs(walking, c.line, nullptr, c.taken);
        ExpectReadAsDecided(walking, c.line, &lar);
    }
}
