#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/tests/SessionOfYear.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"

namespace {

// A cuvette record of a data file, as written: MTH DAY HR MIN SEC PT CO2R
// CO2D PAR MBR MBD TC LAR FLOW EVAP GS LTC TL PN CI ATMP SC.
std::string DataLine(int month, int pt) {
    return std::to_string(month) + "\t14\t9\t30\t5\t" + std::to_string(pt) +
           "\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50\t1\t26.40\t9.80"
           "\t250.10\t1013\t0";
}
const std::string kAddOns = "\t1.5\t2.5\t3.5\t4.5\t5.5\t6.5\t7.5\t8.5\t9.5\t10.5";
const std::string kDataHeader =
    "MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tC"
    "I"
    "\tATMP\tSC";
// A dump record: RECORD first, no ATMP and SC; its differences are
// reference minus analysis.
const std::string kDumpLine =
    "17\t3\t14\t9\t30\t5\t4\t365.20\t12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
    "\t1\t26.40\t9.80\t250.10";
const std::string kDumpHeader =
    "RECORD\tMTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
    "\tTL\tPN\tCI";
// A closed-system record: MTH DAY HR MIN SEC PT CO2R DCO2 PAR MBR DMB TC SR
// EVAP ETIME ATMP SC.
const std::string kClosedLine =
    "3\t14\t9\t30\t5\t6\t400.00\t12.50\t0\t15.00\t1.20\t20.00\t0.85\t0.12\t120\t1010\t0";

std::string Fields(int first, int last) {
    std::string out;
    const std::string line = DataLine(3, 4);
    CDataLine d;
    d.Tokenize(line, 8000);
    for (int i = first; i <= last; ++i) {
        out += (out.empty() ? "" : "\t") + std::string(d.GetFieldText(i));
    }
    return out;
}

// The fields of a line as a plain cut at each TAB reads them; a NUL ends
// its field.
std::vector<std::string> CutAtTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& field : fields) {
        field.resize(std::min(field.find('\0'), field.size()));
    }
    return fields;
}

// Where the fields of a line without a NUL end: at their TABs, the last at
// the line's end.
std::vector<unsigned> EndsAtTabs(const std::string& line) {
    std::vector<unsigned> ends;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            ends.push_back(static_cast<unsigned>(i));
        }
    }
    ends.push_back(static_cast<unsigned>(line.size()));
    return ends;
}

// A record whose CO2R text runs to hundreds of digits.
const std::string kLongValue = "365.2" + std::string(400, '0');
std::string LongValueLine() {
    std::string line = DataLine(3, 4);
    return line.replace(line.find("365.20"), 6, kLongValue);
}

TEST(CDataLineTest, TokenizeChecksTheFieldCountOfEachFileType) {
    std::string tooMany = "1";
    for (int i = 0; i < 39; ++i) {
        tooMany += "\t1";
    }
    struct Case {
        const char* name;
        std::string line;
        int fileType;
        int result;
        int fieldCount;
        int storedType;
        int status;
        int lineType;
    };
    const Case cases[] = {
        {"data, 22 fields", DataLine(3, 4), 8000, 1, 22, 8000, 1, -100},
        {"data, 32 fields", DataLine(3, 4) + kAddOns, 8000, 1, 32, 8000, 1, -100},
        {"recalculated file kept as data", DataLine(3, 4) + kAddOns, 10000, 1, 32, 8000, 1, -100},
        {"data, 31 fields", DataLine(3, 4) + kAddOns.substr(0, kAddOns.rfind('\t')), 8000, 0, 31,
         -1000, 20, 100},
        {"data, no TAB", "no tabs at all", 8000, 0, 0, -1000, 20, 100},
        {"data, 40 fields", tooMany, 8000, 0, 0, -1000, 20, 100},
        {"dump, 21 fields", kDumpLine, 9000, 1, 21, 9000, 1, -100},
        {"dump, 22 fields", DataLine(3, 4), 9000, 0, 22, -1000, 20, 102},
        {"closed system, 17 fields", kClosedLine, 11000, 1, 17, 11000, 1, -100},
        {"closed system, 21 fields", kDumpLine, 11000, 0, 21, -1000, 20, 103},
        {"unknown file type", DataLine(3, 4), 7000, 0, 0, -1000, 31, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataLine d;
        EXPECT_EQ(d.Tokenize(c.line, c.fileType), c.result);
        EXPECT_EQ(d.GetFieldCount(), c.fieldCount);
        EXPECT_EQ(d.GetFileType(), c.storedType);
        EXPECT_EQ(d.GetStatusCode(), c.status);
        EXPECT_EQ(d.GetLineType(), c.lineType);
    }
}

TEST(CDataLineTest, FieldsAreNumbersOfTheLastLineOnly) {
    CDataLine d;
    ASSERT_EQ(d.Tokenize(DataLine(3, 4) + kAddOns, 8000), 1);
    EXPECT_FLOAT_EQ(d.GetField(22), 1.5f);
    // A shorter line: what lay beyond it belongs to the line before.
    ASSERT_EQ(d.Tokenize(DataLine(3, 4), 8000), 1);
    EXPECT_FLOAT_EQ(d.GetField(6), 365.2f);
    EXPECT_FLOAT_EQ(d.GetField(7), -12.4f);
    EXPECT_EQ(d.GetField(22), 0.0f);
    EXPECT_EQ(d.GetField(23), -32000.0f);
    EXPECT_EQ(d.GetField(-1), -32000.0f);
    EXPECT_EQ(d.GetFieldText(22), "");

    // A field is never cut: the value of a long one is kept whole.
    ASSERT_EQ(d.Tokenize("abc\t12345678.1234567890" + std::string(20, '\t'), 8000), 1);
    EXPECT_EQ(d.GetField(0), 0.0f);
    EXPECT_FLOAT_EQ(d.GetField(1), 12345678.1234567890f);
    EXPECT_EQ(d.GetFieldText(1), "12345678.1234567890");
    EXPECT_EQ(d.GetField(2), 0.0f);
}

// TABs in every place of a line, fields of every width (empty ones too),
// read as a plain cut at each TAB would read them; a NUL ends its field.
TEST(CDataLineTest, FieldsAreCutAtEachTabWhereverItStands) {
    const auto cutAtTabs = CutAtTabs;
    std::vector<std::string> lines;
    for (int width = 0; width < 10; ++width) {
        for (int count : {2, 17, 22, 39}) {
            std::string line;
            for (int f = 0; f < count; ++f) {
                line +=
                    (f == 0 ? "" : "\t") + std::string(static_cast<size_t>((f + width) % 10), '7');
            }
            lines.push_back(line);
        }
    }
    lines.push_back(
        std::string("12\0"
                    "34\t5\t\0"
                    "6",
                    10));
    lines.push_back("\t");
    // A TAB, and a NUL after it, at every place of the blocks the line is
    // searched in, in lines of every way of filling them.
    for (const size_t size : {17, 64, 65, 100, 128, 129, 141}) {
        for (size_t at = 0; at + 1 < size; ++at) {
            std::string line(size, 'x');
            line[at] = '\t';
            line[(at * 7 + 3) % size] = '\0';
            line[size - 1 - at / 2] = '\t';
            lines.push_back(line);
        }
    }
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::vector<std::string> expected = cutAtTabs(line);
        CDataLine copied;
        CDataLine inPlace;
        copied.Tokenize(line, 8000);
        inPlace.TokenizeInPlace(line, 8000);
        for (CDataLine* d : {&copied, &inPlace}) {
            ASSERT_EQ(d->GetFieldCount(), static_cast<int>(expected.size()));
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(d->GetFieldText(static_cast<int>(i)), expected[i]) << i;
            }
        }
    }
    // One line cut after another: a line with the TABs of the one before
    // (its other bytes changed, a NUL in it, a byte more) is cut as it is
    // on its own, its field ends too.
    std::vector<std::string> turns;
    for (const std::string& line : lines) {
        std::string same = line;
        for (char& c : same) {
            c = c == '\t' ? c : c == '7' ? '5' : '7';
        }
        std::string nul = same;
        nul[nul.size() / 2] = nul[nul.size() / 2] == '\t' ? '\t' : '\0';
        turns.insert(turns.end(), {line, line, same, nul, same, line + "9", line});
    }
    CDataLine walking;
    for (const std::string& line : turns) {
        SCOPED_TRACE(line);
        const std::vector<std::string> expected = cutAtTabs(line);
        walking.TokenizeInPlace(line, 8000);
        CDataLine alone;
        alone.TokenizeInPlace(line, 8000);
        ASSERT_EQ(walking.GetFieldCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(walking.GetFieldText(static_cast<int>(i)), expected[i]) << i;
        }
        EXPECT_TRUE(std::ranges::equal(walking.GetFieldEnds(), alone.GetFieldEnds()));
    }
    // A copy has fields of its own, also those not yet looked at.
    auto original = std::make_unique<CDataLine>();
    ASSERT_EQ(original->Tokenize(DataLine(3, 4), 8000), 1);
    const CDataLine copy = *original;
    original->Tokenize(kDumpLine, 9000);
    original.reset();
    EXPECT_EQ(copy.GetFieldText(6), "365.20");
    EXPECT_EQ(copy.GetFieldText(21), "0");

    std::string fortyFields(39, '\t');
    CDataLine d;
    d.TokenizeInPlace(fortyFields, 8000);
    EXPECT_EQ(d.GetFieldCount(), 0);
    d.TokenizeInPlace(fortyFields.substr(1), 8000);
    EXPECT_EQ(d.GetFieldCount(), 39);
    // TABs without end, a whole block of them and more.
    const std::string tabs(130, '\t');
    d.TokenizeInPlace(tabs, 8000);
    EXPECT_EQ(d.GetFieldCount(), 0);
    const std::string record = DataLine(3, 4);
    d.TokenizeInPlace(record, 8000);
    EXPECT_EQ(d.GetFieldText(21), "0");
}

// A cut places where its first fields end at once and the others when one
// of them is first read: whatever is read first, and whatever the lines cut
// before had where, a line reads as a plain cut reads it. Lines of 1 to 40
// fields, some longer than 128 bytes, some with a NUL; many keep the TABs of
// the line before with other bytes between them.
TEST(CDataLineTest, FieldsReadInAnyOrderAsAPlainCutReadsThem) {
    std::mt19937 random(67);
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const auto text = [&pick](size_t size) {
        std::string bytes(size, '0');
        for (char& c : bytes) {
            c = pick(20) == 0 ? '\0' : static_cast<char>("0123456789.-ex"[pick(14)]);
        }
        return bytes;
    };
    CDataLine walking;
    std::string line;
    std::vector<std::string> kept;
    for (int turn = 0; turn < 6000; ++turn) {
        if (!line.empty() && pick(2) == 0) {
            // The TABs of the line before, the bytes between them new.
            for (char& c : line) {
                c = c == '\t' ? c : text(1)[0];
            }
        } else {
            const unsigned fields = 1 + pick(40);
            const size_t widest = pick(4) == 0 ? 12 : 5;
            line.clear();
            for (unsigned f = 0; f < fields; ++f) {
                line += (f == 0 ? "" : "\t") + text(pick(static_cast<unsigned>(widest) + 1));
            }
        }
        SCOPED_TRACE(testing::Message() << "turn " << turn << ": " << line.size() << " bytes");
        const std::vector<std::string> expected = CutAtTabs(line);
        const bool nul = line.find('\0') != std::string::npos;
        // Now and then a copy of the line, else the line itself, kept while
        // it is read.
        kept.assign(1, line);
        if (pick(8) == 0) {
            walking.Tokenize(kept.front(), 8000);
        } else {
            walking.TokenizeInPlace(kept.front(), 8000);
        }
        if (expected.size() < 2 || expected.size() > 39) {
            EXPECT_EQ(walking.GetFieldCount(), 0);
            continue;
        }
        ASSERT_EQ(walking.GetFieldCount(), static_cast<int>(expected.size()));
        const auto count = static_cast<unsigned>(expected.size());
        const auto field = [&](unsigned i) {
            EXPECT_EQ(walking.GetFieldText(static_cast<int>(i)), expected[i]) << "field " << i;
        };
        const auto ends = [&]() {
            const std::span<const unsigned> got = walking.GetFieldEnds();
            if (nul) {
                EXPECT_TRUE(got.empty());
            } else {
                EXPECT_TRUE(std::ranges::equal(got, EndsAtTabs(line)));
            }
        };
        switch (pick(5)) {
            case 0:  // every end at once, then the fields
                ends();
                for (unsigned i = 0; i < count; ++i) {
                    field(i);
                }
                break;
            case 1:  // one field anywhere, then every field and end
                field(pick(count));
                for (unsigned i = 0; i < count; ++i) {
                    field(i);
                }
                ends();
                break;
            case 2:  // the last field to the first
                for (unsigned i = count; i-- > 0;) {
                    field(i);
                }
                ends();
                break;
            default:  // the first few only: the others stay where they are
                for (unsigned i = 0; i < std::min(count, 6U); ++i) {
                    field(i);
                }
                break;
        }
    }
}

// Cuts each line of run as a walk does (CutRunLine) and as one found by
// its CR and cut by itself: the same line, the same place after it, a line
// with a ';' not cut, the same result and field count. then(fast, alone,
// line, cut) checks more of a line that has no ';'.
template <typename Then>
void ExpectRunCutAsLinesAlone(std::string_view run, int fileType, Then then) {
    CDataLine fast;
    CDataLine alone;
    std::string_view rest = run;
    std::string_view restAlone = run;
    while (!restAlone.empty()) {
        const size_t cr = restAlone.find('\r');
        const std::string_view expected = restAlone.substr(0, cr);
        restAlone.remove_prefix(cr == std::string_view::npos ? restAlone.size()
                                                             : std::min(cr + 2, restAlone.size()));
        std::string_view got;
        const int cut = fast.CutRunLine(run.data(), rest, fileType, got);
        ASSERT_EQ(got.data(), expected.data());
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_EQ(rest.data(), restAlone.data());
        if (expected.find(';') != std::string_view::npos) {
            EXPECT_EQ(cut, CDataLine::kSemicolonLine);
            continue;
        }
        ASSERT_EQ(cut, alone.TokenizeInPlace(expected, fileType));
        ASSERT_EQ(fast.GetFieldCount(), alone.GetFieldCount());
        then(fast, alone, expected, cut);
    }
    EXPECT_TRUE(rest.empty());
}

// A run's lines cut one after the other, each found by its CR, are those
// found and cut one by one (up to the CR, past the CR and the byte after it,
// a line with a ';' not cut): every length around the 16s and the 128 bytes
// a line's TABs are kept for, a ';' or a NUL anywhere, a CR without its LF,
// a run whose last line has no CR or only the CR, runs shorter than 16
// bytes, many lines with the TABs of the line before, bytes at the edges of
// and outside the digits, '.' and '-' a record is mostly made of, records of
// the field counts of each file type.
TEST(CDataLineTest, RunLinesAreCutAsLinesFoundOneByOne) {
    std::mt19937 random(6701);
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const char others[] = {',', '-', '.',  '/',    '0',    '9',    ':',
                           'e', ' ', '\n', '\x7f', '\x80', '\xad', '\xff'};
    const auto line = [&pick, &others](size_t size) {
        std::string bytes(size, '0');
        for (char& c : bytes) {
            const unsigned kind = pick(60);
            c = kind < 12    ? '\t'
                : kind == 12 ? ';'
                : kind == 13 ? '\0'
                : kind == 14 ? others[pick(std::size(others))]
                             : '1';
        }
        return bytes;
    };
    // A record of each file type's field counts, its fields mostly digits.
    const int fieldCounts[] = {22, 32, 21, 17};
    const auto record = [&](size_t fields) {
        std::string bytes;
        for (size_t f = 0; f < fields; ++f) {
            bytes += f == 0 ? "" : "\t";
            for (unsigned n = pick(5); n > 0; --n) {
                bytes += pick(40) == 0 ? line(1)[0] : static_cast<char>('0' + pick(10));
            }
        }
        return bytes;
    };
    const size_t sizes[] = {0,  1,  2,  5,  15,  16,  17,  31,  32,  47,
                            63, 64, 65, 79, 100, 127, 128, 129, 141, 200};
    const int fileTypes[] = {gasexchange::kFileTypeData, gasexchange::kFileTypeRecalculated,
                             gasexchange::kFileTypeDump, gasexchange::kFileTypeClosedSystem};
    for (int turn = 0; turn < 3000; ++turn) {
        const int fileType = fileTypes[pick(std::size(fileTypes))];
        std::string run;
        const unsigned lines = 1 + pick(6);
        for (unsigned i = 0; i < lines; ++i) {
            std::string text = pick(2) == 0 ? record(static_cast<size_t>(fieldCounts[pick(4)]))
                                            : line(sizes[pick(std::size(sizes))]);
            if (i > 0 && pick(2) == 0) {
                // The TABs of a line before, its other bytes plain.
                const size_t start = run.rfind('\n', run.size() - 2) + 1;
                text = run.substr(start, run.size() - 2 - start);
                std::ranges::replace_if(
                    text, [](char c) { return c != '\t' && c != '\r'; }, '2');
            }
            run += text;
            switch (pick(12)) {
                case 0:
                    run += "\rx";  // a CR without its LF
                    break;
                case 1:
                    if (i + 1 == lines) {
                        break;  // no line end
                    }
                    [[fallthrough]];
                default:
                    run += "\r\n";
                    break;
            }
        }
        if (pick(16) == 0) {
            run += '\r';  // a last line with only its CR
        }
        SCOPED_TRACE(testing::Message() << "turn " << turn << ": " << run.size() << " bytes");
        ExpectRunCutAsLinesAlone(
            run, fileType,
            [](const CDataLine& fast, const CDataLine& alone, std::string_view, int cut) {
                EXPECT_EQ(fast.GetStatusCode(), alone.GetStatusCode());
                EXPECT_EQ(fast.GetFileType(), alone.GetFileType());
                if (cut == 1) {
                    EXPECT_TRUE(std::ranges::equal(fast.GetFieldEnds(), alone.GetFieldEnds()));
                    for (int f = 0; f < fast.GetFieldCount(); ++f) {
                        EXPECT_EQ(fast.GetFieldText(f), alone.GetFieldText(f)) << f;
                    }
                }
            });
    }
}

// The 16 bytes that hold a record's CR: its line is cut as one found by
// itself whatever comes before the CR there (nothing, a ';', a NUL, a byte
// next to the plain ones, a TAB), the CR first or last of the 16; and its
// first fields are found whether its first 64 bytes hold fewer TABs than
// those or as many or more. A record follows each, so that the line is
// looked at 128 bytes at a time.
TEST(CDataLineTest, RunLinesAreCutWhateverPrecedesTheirCr) {
    // A record's first 21 fields, with 7, 8 or 9 of their TABs in its first
    // 64 bytes.
    const auto fieldsWith = [](size_t head) {
        std::string text;
        for (size_t f = 0; f < head; ++f) {
            text += "12\t";
        }
        text += std::string(64 - text.size(), '5');
        for (size_t f = head; f < 20; ++f) {
            text += "\t-";
        }
        return text + "\t";
    };
    const std::string heads[] = {
        fieldsWith(7), fieldsWith(8), fieldsWith(9),
        "3\t14\t9\t0\t7\t5\t382.67\t-12.33\t7\t18.67\t3.67\t30.67\t4.49\t267.00\t6.67\t"
        "342.67\t1\t32.67\t22.67\t292.67\t997\t"};
    // The last field's bytes before the CR.
    const std::string lasts[] = {"",    "3",    "3;",  ";3",  std::string("3\0", 2),
                                 "3e",  "e;3",  "3:",  ",3",  "3\x80",
                                 "3\t", "e\t3", "-/.", "3\rx"};
    const std::string record = heads[3] + "2\r\n";
    for (const std::string& fields : heads) {
        for (const std::string& last : lasts) {
            // The CR at each place of its 16.
            for (size_t pad = 0; pad < 16; ++pad) {
                const std::string line = fields + std::string(pad, '1') + last;
                const std::string run = line + "\r\n" + record + record;
                SCOPED_TRACE(testing::Message() << testing::PrintToString(line));
                ExpectRunCutAsLinesAlone(
                    run, gasexchange::kFileTypeData,
                    [](const CDataLine& fast, const CDataLine&, std::string_view expected,
                       int cut) {
                        if (cut != 1 || expected.find('\0') != std::string_view::npos) {
                            return;
                        }
                        // The first fields, as the line's TABs part them
                        // (read without asking for every end, which the
                        // next cut would then place another way).
                        std::string_view text = expected;
                        for (int f = 0; f < 8; ++f) {
                            const size_t tab = text.find('\t');
                            EXPECT_EQ(fast.GetFieldText(f), text.substr(0, tab)) << f;
                            text.remove_prefix(tab + 1);
                        }
                    });
            }
        }
    }
}

// A run's lines tested without their fields pass and fail as they are cut,
// whatever line came before: the TABs of one that passed with other bytes
// or another length, one TAB more or fewer, the other count of fields, none,
// a NUL, a ';', more than 128 bytes, a line that failed in between; in a
// data file and in the files of other field counts.
TEST(CDataLineTest, RunLinesTestedPassAsTheyAreCut) {
    const std::string record =
        "3\t14\t9\t0\t7\t5\t382.67\t-12.33\t7\t18.67\t3.67\t30.67\t4.49\t267.00\t6.67\t"
        "342.67\t1\t32.67\t22.67\t292.67\t997\t3";
    const std::string other =
        "3\t14\t9\t0\t8\t5\t382.67\t-12.34\t7\t18.67\t3.60\t30.67\t4.49\t267.00\t6.67\t"
        "342.67\t1\t32.67\t22.67\t292.67\t997\t4";
    const std::string lines[] = {
        "12345",
        record,
        other,
        other + "5",
        record + "\t1",
        record.substr(0, record.rfind('\t')),
        record + "\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10",
        record + "\t1\t2\t3\t4\t5\t6\t7\t8\t9",
        other,
        "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17",
        "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21",
        record,
        other + std::string("\0", 1),
        other,
        record + ";",
        other,
        record + std::string(60, '7'),
        record + std::string(60, '7') + "\t1",
        other,
        "",
        other,
    };
    std::string run;
    for (const std::string& line : lines) {
        run += line + "\r\n";
    }
    for (int turn = 0; turn < 3; ++turn) {
        run += record + "\r\n";  // the last lines with fewer than 128 bytes after them too
    }
    const int fileTypes[] = {gasexchange::kFileTypeData, gasexchange::kFileTypeRecalculated,
                             gasexchange::kFileTypeDump, gasexchange::kFileTypeClosedSystem};
    for (const int fileType : fileTypes) {
        CDataLine tested;
        CDataLine cut;
        std::string_view rest = run;
        std::string_view restCut = run;
        for (int number = 0; !restCut.empty(); ++number) {
            SCOPED_TRACE(testing::Message() << "file type " << fileType << ", line " << number);
            std::string_view line;
            std::string_view lineCut;
            const int result = tested.TestRunLine(run.data(), rest, fileType, line);
            const int expected = cut.CutRunLine(run.data(), restCut, fileType, lineCut);
            ASSERT_EQ(line.data(), lineCut.data());
            ASSERT_EQ(line.size(), lineCut.size());
            ASSERT_EQ(rest.data(), restCut.data());
            ASSERT_EQ(result, expected);
            if (result != 1 && result != CDataLine::kSemicolonLine) {
                EXPECT_EQ(tested.GetStatusCode(), cut.GetStatusCode());
                EXPECT_EQ(tested.GetFieldCount(), cut.GetFieldCount());
            }
        }
        EXPECT_TRUE(rest.empty());
    }
}

// A record's row made from its cut, whatever of the line was read before, is
// the row of its fields: records of either field count, short and long, many
// with the TABs of the record before.
TEST(CDataLineTest, ExportRowsAsTheFieldsReadThem) {
    std::mt19937 random(3101);
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const auto digits = [&pick](size_t size) {
        std::string bytes(size, '0');
        for (char& c : bytes) {
            c = static_cast<char>('0' + pick(10));
        }
        return bytes;
    };
    CDataLine walking;
    std::vector<std::string> fields;
    for (int turn = 0; turn < 3000; ++turn) {
        const bool sameTabs = !fields.empty() && pick(2) == 0;
        if (!sameTabs) {
            fields.assign(pick(2) == 0 ? 22 : 32, "");
        }
        const size_t widest = pick(4) == 0 ? 9 : 4;
        for (size_t f = 0; f < fields.size(); ++f) {
            const size_t width = sameTabs ? fields[f].size()
                                 : f < 5  ? 1 + pick(2)
                                          : pick(static_cast<unsigned>(widest) + 1);
            fields[f] = digits(width);
        }
        fields[0] =
            fields[0].size() == 1 ? std::to_string(1 + pick(9)) : std::to_string(10 + pick(3));
        fields[5] = std::to_string(pick(10));
        std::string line;
        for (const std::string& f : fields) {
            line += (line.empty() ? "" : "\t") + f;
        }
        SCOPED_TRACE(testing::Message() << "turn " << turn << ": " << line);
        ASSERT_EQ(walking.TokenizeInPlace(line, 8000), 1);
        switch (pick(4)) {
            case 0:
                ASSERT_EQ(walking.GetFieldEnds().size(), fields.size());
                break;
            case 1: {
                const unsigned i = pick(static_cast<unsigned>(fields.size()));
                EXPECT_EQ(walking.GetFieldText(static_cast<int>(i)), fields[i]);
                break;
            }
            default:
                break;
        }
        EXPECT_EQ(walking.GetMonth(), std::stoi(fields[0]));
        const int pt = std::stoi(fields[5]);
        EXPECT_EQ(walking.IsCuvetteLine(), pt == 4 || pt == 5 ? 1 : 0);
        std::string columns;
        for (size_t f = 5; f < 22; ++f) {
            columns += "\t" + fields[f];
        }
        const std::string time = fields[2] + ":" + fields[3] + ":" + fields[4];
        const std::pair<int, std::string> layouts[] = {
            {0, fields[1] + "\t" + fields[0] + "\t" + fields[2] + "\t" + fields[3] + "\t" +
                    fields[4] + columns},
            {1, fields[1] + "/" + fields[0] + "/2024 " + time + columns},
            {2, fields[0] + "/" + fields[1] + "/2024 " + time + columns},
        };
        const auto& [layout, expected] = layouts[pick(3)];
        std::string row = "an earlier row";
        ASSERT_EQ(walking.FormatCutExportLine(row, 8000, layout, CDataLine::kColAll, 2024), 1);
        EXPECT_EQ(row, expected);
    }
}

// The probe type and the date are whole numbers however they are written.
TEST(CDataLineTest, WholeNumberFieldsAsTheValueTruncated) {
    struct Case {
        const char* pt;
        int cuvette;
    };
    const Case cases[] = {{"4", 1}, {"05", 1}, {"4.9", 1}, {"4e0", 1},      {" 5", 1}, {"+4", 1},
                          {"6", 0}, {"x4", 0}, {"", 0},    {"40000000", 0}, {"-4", 0}, {"3.99", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pt);
        std::string line = DataLine(3, 4);
        line.replace(line.find("\t4\t") + 1, 1, c.pt);
        CDataLine d;
        ASSERT_EQ(d.Tokenize(line, 8000), 1);
        EXPECT_EQ(d.IsCuvetteLine(), c.cuvette);
    }
    CDataLine d;
    d.SetStartYear(SessionOfYear(2024));
    ASSERT_EQ(d.Tokenize("03.0\t14.7\t9\t1e1\t5" + DataLine(3, 4).substr(11), 8000), 1);
    EXPECT_EQ(d.GetDateTime(), (FluorSystemTime{2024, 3, 4, 14, 9, 10, 5, 0}));
}

TEST(CDataLineTest, CuvetteLinesAndDateTime) {
    platform::ManualClock clock;
    CDataLine d(clock);
    EXPECT_EQ(d.GetYear(), platform::LocalNow(clock).year);
    EXPECT_EQ(d.GetDateTime(), FluorSystemTime{});  // no line yet
    d.SetStartYear(SessionOfYear(2024));
    struct Case {
        std::string line;
        int fileType;
        int cuvette;
        FluorSystemTime time;
    };
    const Case cases[] = {
        {DataLine(3, 4), 8000, 1, {2024, 3, 4, 14, 9, 30, 5, 0}},  // a Thursday
        {DataLine(3, 5), 10000, 1, {2024, 3, 4, 14, 9, 30, 5, 0}},
        {DataLine(3, 2), 8000, 0, {2024, 3, 4, 14, 9, 30, 5, 0}},
        {DataLine(2, 4).replace(2, 2, "30"), 8000, 1, {}},  // 30 February
        {kDumpLine, 9000, 0, {2024, 3, 4, 14, 9, 30, 5, 0}},
        {kClosedLine, 11000, 0, {2024, 3, 4, 14, 9, 30, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(d.Tokenize(c.line, c.fileType), 1);
        EXPECT_EQ(d.IsCuvetteLine(), c.cuvette);
        EXPECT_EQ(d.GetDateTime(), c.time);
    }
}

// Dates read one after another, where the text before the seconds is often
// the record before's, are those each line gives on its own: in the year of
// each, the seconds checked, any other text of the fields read as ever.
TEST(CDataLineTest, DatesInTurnAreThoseOfEachLineAlone) {
    const std::string rest = DataLine(3, 4).substr(11);
    struct Case {
        std::string date;
        int year;
        int fileType = 8000;
    };
    const Case cases[] = {
        {"3\t14\t9\t30\t5", 2024},
        {"3\t14\t9\t30\t6", 2024},
        {"3\t14\t9\t30\t60", 2024},  // no second
        {"3\t14\t9\t30\t59", 2024},
        {"3\t14\t9\t30\t-1", 2024},
        {"3\t14\t9\t30\t7.9", 2024},
        {"3\t14\t9\t30\t7", 2025},  // the same text in the next year
        {"2\t29\t9\t30\t7", 2024},
        {"2\t29\t9\t30\t8", 2023},  // no 29 February that year
        {"2\t29\t9\t30\t9", 2024},
        {"03.0\t14.7\t9\t1e1\t5", 2024},
        {"03.0\t14.7\t9\t1e1\t6", 2024},
        {"03.00000\t14.7000\t9\t1e1\t6", 2024},  // more than two words
        {std::string("3\t1\0", 4) + "4\t9\t30\t5", 2024},
        {std::string("3\t1\0", 4) + "4\t9\t30\t6", 2024},
        {"3\t14\t9\t30\t5", 2024},
        {"17\t3\t14\t9\t30\t", 2024, 9000},  // a dump's record number first
        {"3\t14\t9\t30\t6", 2024},
        {"12\t31\t23\t58\t5", 2024},
        {"12\t31\t23\t59\t5", 2024},  // the minute in the second word
        {"12\t31\t23\t5\t5", 2024},   // a byte shorter
        {"12\t31\t23\t5\t6", 2024},
    };
    CDataLine walked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const std::string line = c.fileType == 9000 ? c.date + kDumpLine.substr(13) : c.date + rest;
        CDataLine alone;
        alone.SetYearState(c.year, 0);
        ASSERT_EQ(alone.Tokenize(line, c.fileType), 1);
        walked.SetYearState(c.year, 0);
        ASSERT_EQ(walked.TokenizeInPlace(line, c.fileType), 1);
        EXPECT_EQ(walked.GetDateTime(), alone.GetDateTime());
    }
    walked.SetYearState(2024, 0);
    const std::string line = "3\t14\t9\t30\t6" + rest;
    ASSERT_EQ(walked.TokenizeInPlace(line, 8000), 1);
    EXPECT_EQ(walked.GetDateTime(), (FluorSystemTime{2024, 3, 4, 14, 9, 30, 6, 0}));
}

// A record's row made from the line as a check cut it in place (in a year
// of its own) is the row FormatExportLineWithDate makes.
void ExpectCutRow(const std::string& line, int fileType, int layout, int flags, int isValues,
                  int result, const std::string& expected) {
    CDataLine cut;
    cut.SetYear(1999);
    if (isValues != 1 || cut.TokenizeInPlace(line, fileType) != 1) {
        return;
    }
    SCOPED_TRACE("cut in place");
    std::string row = "an earlier row";
    EXPECT_EQ(cut.FormatCutExportLine(row, fileType, layout, flags, 2024), result);
    if (result == 1) {
        EXPECT_EQ(row, expected);
    }
}

TEST(CDataLineTest, ExportLinesOfADataFile) {
    const std::string vpdRh = "11.92\t70.60";  // es(TL) - ea and ea / es(TC) in percent
    struct Case {
        const char* name;
        std::string line;
        int layout;
        int flags;
        int isValues;
        int result;
        std::string expected;
    };
    const Case cases[] = {
        {"all, five date columns", DataLine(3, 4) + kAddOns, 0, 0x1, 1, 1,
         "14\t3\t9\t30\t5\t" + Fields(5, 21)},
        {"all, day first", DataLine(3, 4), 1, 0x1, 1, 1, "14/3/2024 9:30:5\t" + Fields(5, 21)},
        {"month first, PT and Ca", DataLine(3, 4), 2, 0x2 | 0x4 | 0x8 | 0x10 | 0x20, 1, 1,
         "3/14/2024 9:30:5\t4\t352.80"},
        {"Ha without a date", DataLine(3, 4), 0, 0x40 | 0x200, 1, 1, "1200\t22.50"},
        {"all with Ca and Ha: one by one", DataLine(3, 4), 1, 0x1 | 0x20 | 0x200, 1, 1,
         "14/3/2024 9:30:5\t" + Fields(5, 21)},
        {"single columns", DataLine(3, 4), 0, 0x8 | 0x10 | 0x2000 | 0x200000, 1, 1,
         "365.20\t-12.40\t300.00\t0"},
        {"all with VPD and RH", DataLine(3, 5), 1, 0x1 | 0x400000, 1, 1,
         "14/3/2024 9:30:5\t5\t" + Fields(6, 21) + "\t" + vpdRh},
        {"all, a value longer than a row usually is", LongValueLine(), 2, 0x1, 1, 1,
         "3/14/2024 9:30:5\t4\t" + kLongValue + "\t" + Fields(7, 21)},
        {"VPD and RH of a cuvette line", DataLine(3, 5), 0, 0x4 | 0x400000, 1, 1, "5\t" + vpdRh},
        {"VPD and RH alone", DataLine(3, 4), 0, 0x400000, 1, 1, vpdRh},
        {"no VPD and RH for probe type 2", DataLine(3, 2), 0, 0x4 | 0x400000, 1, 1, "2"},
        {"header, five date columns", kDataHeader, 0, 0x1, 0, 1,
         "DAY\tMTH\tHR\tMIN\tSEC\t" + kDataHeader.substr(kDataHeader.find("PT"))},
        {"header, day first, Ca, Ha, VPD", kDataHeader, 1, 0x2 | 0x20 | 0x200 | 0x400000, 0, 1,
         "DMY\tCA\tHA\tVPD\t%RH"},
        {"header, month first", kDataHeader, 2, 0x2 | 0x4, 0, 1, "MDY\tPT"},
        {"header, bad layout", kDataHeader, 3, 0x2, 0, 0, "DMY Error"},
        {"bad layout", DataLine(3, 4), 3, 0x2, 1, 0, DataLine(3, 4)},
        {"bad layout, no date asked", DataLine(3, 4), 3, 0x4, 1, 1, "4"},
        {"month 13", DataLine(13, 4), 0, 0x4, 1, 0, DataLine(13, 4)},
        {"wrong field count", DataLine(3, 4) + "\t1", 0, 0x1, 1, 0, DataLine(3, 4) + "\t1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataLine d;
        d.SetStartYear(SessionOfYear(2024));
        std::string line = c.line;
        EXPECT_EQ(d.FormatExportLineWithDate(line, 8000, c.layout, c.flags, c.isValues), c.result);
        EXPECT_EQ(line, c.expected);
        // A recalculated file exports as a data file.
        CDataLine r;
        r.SetStartYear(SessionOfYear(2024));
        std::string again = c.line;
        EXPECT_EQ(r.FormatExportLineWithDate(again, 10000, c.layout, c.flags, c.isValues),
                  c.result);
        EXPECT_EQ(again, c.expected);
        ExpectCutRow(c.line, 8000, c.layout, c.flags, c.isValues, c.result, c.expected);
        ExpectCutRow(c.line, 10000, c.layout, c.flags, c.isValues, c.result, c.expected);
    }
    CDataLine d;
    std::string header = kDataHeader;
    EXPECT_EQ(d.FormatExportLine(header, 8000, 1, 0x4), 1);
    EXPECT_EQ(header, "PT");
    std::string bad = kDataHeader;
    EXPECT_EQ(d.FormatExportLine(bad, 7000, 1, 0x4), 0);
    EXPECT_EQ(d.GetStatusCode(), 31);
    std::string layout = DataLine(3, 4);
    EXPECT_EQ(d.FormatExportLineWithDate(layout, 8000, 5, 0x2, 1), 0);
    EXPECT_EQ(d.GetStatusCode(), 32);
}

// The row is written over the caller's line; the object keeps the
// recorded fields, a field ends at a NUL, and the year has four digits.
TEST(CDataLineTest, ExportRowKeepsTheRecordedFields) {
    std::string withNul = DataLine(3, 4);
    withNul.replace(withNul.find("-12.40"), 6, std::string("-12\0junk", 8));
    std::string expected = "14/3/0099 9:30:5\t" + Fields(5, 21);
    expected.replace(expected.find("-12.40"), 6, "-12");
    CDataLine d;
    d.SetStartYear(SessionOfYear(99));
    std::string line = withNul;
    ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, 1, 0x1, 1), 1);
    EXPECT_EQ(line, expected);
    EXPECT_EQ(d.GetFieldText(7), "-12");
    EXPECT_EQ(d.GetFieldText(6), "365.20");
    EXPECT_EQ(d.GetField(8), 1200.0f);
    // The next row reuses the storage and still reads its own line.
    line = DataLine(4, 5);
    ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, 2, 0x2 | 0x4, 1), 1);
    EXPECT_EQ(line, "4/14/0099 9:30:5\t5");
    EXPECT_EQ(d.GetFieldText(0), "4");
}

TEST(CDataLineTest, ExportLinesOfDumpsAndClosedSystemFiles) {
    struct Case {
        const char* name;
        int fileType;
        std::string line;
        int layout;
        int flags;
        int isValues;
        std::string expected;
    };
    const Case cases[] = {
        {"dump, all", 9000, kDumpLine, 1, 0x1, 1,
         "17\t14/3/2024 9:30:5\t" + kDumpLine.substr(kDumpLine.find("\t4\t") + 1)},
        {"dump, Ca and Ha are differences", 9000, kDumpLine, 0, 0x20 | 0x200, 1, "352.80\t14.10"},
        {"dump, date columns and PT", 9000, kDumpLine, 0, 0x2 | 0x4, 1, "14\t3\t9\t30\t5\t4"},
        {"dump, no VPD and RH values", 9000, kDumpLine, 0, 0x4 | 0x400000, 1, "4"},
        {"dump header, all", 9000, kDumpHeader, 0, 0x1, 0,
         "RECORD\tDAY\tMTH\tHR\tMIN\tSEC\t" + kDumpHeader.substr(kDumpHeader.find("PT"))},
        {"dump header, VPD asked", 9000, kDumpHeader, 0, 0x4 | 0x400000, 0, "PT\tVPD\t%RH"},
        {"dump header, VPD not asked", 9000, kDumpHeader, 0, 0x4, 0, "PT"},
        {"closed, all", 11000, kClosedLine, 2, 0x1, 1,
         "3/14/2024 9:30:5\t" + kClosedLine.substr(kClosedLine.find("\t6\t") + 1)},
        {"closed, SR and ETIME; no computed columns", 11000, kClosedLine, 0,
         0x20 | 0x200 | 0x4000 | 0x40000 | 0x400000, 1, "0.85\t120"},
        {"closed, DCO2, DMB, ATMP", 11000, kClosedLine, 0, 0x10 | 0x100 | 0x100000, 1,
         "12.50\t1.20\t1010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataLine d;
        d.SetStartYear(SessionOfYear(2024));
        std::string line = c.line;
        EXPECT_EQ(d.FormatExportLineWithDate(line, c.fileType, c.layout, c.flags, c.isValues), 1);
        EXPECT_EQ(line, c.expected);
        ExpectCutRow(c.line, c.fileType, c.layout, c.flags, c.isValues, 1, c.expected);
    }
}

TEST(CDataLineTest, YearRollsOverWithTheMonths) {
    CDataLine d;
    d.SetStartYear(SessionOfYear(2003));
    const struct {
        int month;
        const char* date;
    } lines[] = {{11, "14/11/2003"}, {12, "14/12/2003"}, {1, "14/1/2004"}, {1, "14/1/2004"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.month);
        std::string line = DataLine(l.month, 4);
        ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, 1, 0x2, 1), 1);
        EXPECT_EQ(line, std::string(l.date) + " 9:30:5");
    }
    // A year past four digits is written whole, in both date orders.
    CDataLine late;
    late.SetStartYear(SessionOfYear(9999));
    for (const auto& [month, layout, date] :
         {std::tuple{12, 1, "14/12/9999"}, {1, 2, "1/14/10000"}, {2, 1, "14/2/10000"}}) {
        std::string line = DataLine(month, 4);
        ASSERT_EQ(late.FormatExportLineWithDate(line, 8000, layout, 0x2, 1), 1);
        EXPECT_EQ(line, std::string(date) + " 9:30:5");
    }
    // A new session starts from its own year.
    d.SetStartYear(SessionOfYear(2010));
    std::string line = DataLine(1, 4);
    ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, 1, 0x2, 1), 1);
    EXPECT_EQ(line, "14/1/2010 9:30:5");
    // A month out of range refuses the line with a status of its own.
    std::string bad = DataLine(13, 4);
    EXPECT_EQ(d.FormatExportLineWithDate(bad, 8000, 1, 0x4, 1), 0);
    EXPECT_EQ(d.GetStatusCode(), 19);
    EXPECT_EQ(d.GetLineType(), 100);
    std::string badDump = "1\t0" + kDumpLine.substr(kDumpLine.find('\t', 3));
    EXPECT_EQ(d.FormatExportLineWithDate(badDump, 9000, 1, 0x4, 1), 0);
    EXPECT_EQ(d.GetLineType(), 102);
    EXPECT_EQ(d.CheckMonth("0"), 0);
    EXPECT_EQ(d.CheckMonth("3x"), 0);
    EXPECT_EQ(d.GetLastMonth(), 1);
}

// The date part copies the date fields as the line holds them, whatever
// their lengths (none to longer than the part's room on the stack), in the
// three layouts, after the record number of a dump, and with the session's
// year in four digits; the year changes from row to row of one formatter.
TEST(CDataLineTest, DatePartsOfEveryFieldLength) {
    const std::string long70(70, '7');
    struct Case {
        const char* day;
        const char* hour;
        const char* minute;
        const char* second;
        int year;
    };
    const Case cases[] = {
        {"1", "2", "3", "4", 2024},
        {"14", "09", "30", "05", 7},
        {"014", "9", "", "5", 2024},
        {"0014", "12345", "123456", "1234567", 9999},
        {"00000014", "123456789", "12345678901234567", "1", 0},
        {long70.c_str(), "9", "30", "5", 2024},
        {long70.c_str(), "123", "12345", "1234567890", 2024},
        {"14", long70.c_str(), long70.c_str(), long70.c_str(), 1999},
        {"14", "9", "30", "5", 12345},
        {"14", "9", "30", "5", -1},
    };
    for (const int fileType : {8000, 9000}) {
        CDataLine cut;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(fileType) + " " + c.day + " " + c.hour + " " + c.minute +
                         " " + c.second + " in " + std::to_string(c.year));
            const std::string date = std::string("3\t") + c.day + "\t" + c.hour + "\t" + c.minute +
                                     "\t" + c.second + "\t";
            const std::string line =
                fileType == 8000 ? date + DataLine(3, 4).substr(DataLine(3, 4).find("\t4\t") + 1)
                                 : "17\t" + date + kDumpLine.substr(kDumpLine.find("\t4\t") + 1);
            const std::string year = platform::Format("%04d", c.year);
            const std::string time = std::string(c.hour) + ":" + c.minute + ":" + c.second;
            const std::string columns =
                std::string(c.day) + "\t3\t" + c.hour + "\t" + c.minute + "\t" + c.second;
            const std::string record = fileType == 9000 ? "17\t" : "";
            const std::pair<int, std::string> layouts[] = {
                {0, record + columns},
                {1, record + c.day + "/3/" + year + " " + time},
                {2, record + "3/" + c.day + "/" + year + " " + time},
            };
            for (const auto& [layout, expected] : layouts) {
                SCOPED_TRACE(layout);
                ASSERT_EQ(cut.TokenizeInPlace(line, fileType), 1);
                std::string row = "an earlier row";
                ASSERT_EQ(cut.FormatCutExportLine(row, fileType, layout, 0x2 | 0x8000, c.year), 1);
                EXPECT_EQ(row, expected);
                CDataLine whole;
                whole.SetYear(c.year);
                std::string again = line;
                ASSERT_EQ(whole.FormatExportLineWithDate(again, fileType, layout, 0x2 | 0x8000, 1),
                          1);
                EXPECT_EQ(again, expected);
            }
        }
    }
}

// A row of a line cut already takes the same months as a row cut anew,
// plain digits or not.
TEST(CDataLineTest, MonthTextsOfACutLineAsOfALineCutAnew) {
    const char* months[] = {"3",  "03", "12", "0000012", "00000003", " 3", "+3",         "3 ",
                            "13", "0",  "",   "3x",      "1e1",      "-3", "99999999999"};
    for (const char* month : months) {
        SCOPED_TRACE(month);
        const std::string line = month + DataLine(3, 4).substr(1);
        for (const int fileType : {8000, 11000}) {
            const std::string record = fileType == 8000 ? line : month + kClosedLine.substr(1);
            CDataLine whole;
            whole.SetYear(2024);
            std::string expected = record;
            const int result = whole.FormatExportLineWithDate(expected, fileType, 1, 0x1, 1);
            CDataLine cut;
            ASSERT_EQ(cut.TokenizeInPlace(record, fileType), 1);
            std::string row;
            EXPECT_EQ(cut.FormatCutExportLine(row, fileType, 1, 0x1, 2024), result);
            if (result == 1) {
                EXPECT_EQ(row, expected);
            } else {
                EXPECT_EQ(cut.GetStatusCode(), whole.GetStatusCode());
                EXPECT_EQ(cut.GetLineType(), whole.GetLineType());
            }
        }
    }
}

// Ca is written as printf's "%.2f" writes it, also at halves, signs and
// numbers longer than a short buffer.
TEST(CDataLineTest, ComputedColumnsAsPrintfWritesThem) {
    const char* values[] = {"0.125", "0.375", "-0.001", "-0",        "2.675",
                            "1e20",  "1e30",  "-3e38",  "123456.785"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        std::string line = DataLine(3, 4);
        line.replace(line.find("365.20\t-12.40"), 13, std::string(value) + "\t0");
        CDataLine fields;
        ASSERT_EQ(fields.Tokenize(line, 8000), 1);
        const double ca = static_cast<double>(fields.GetField(6) + fields.GetField(7));
        CDataLine d;
        ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, 1, 0x20, 1), 1);
        EXPECT_EQ(line, platform::Format("%.2f", ca));
    }
}

TEST(CDataLineTest, PlaceholdersHaveTheColumnsOfTheExportLine) {
    struct Case {
        int layout;
        int flags;
        const char* expected;  // nullptr: as many TABs as the export line
    };
    const Case cases[] = {
        {0, 0x1, nullptr},
        {1, 0x1, nullptr},
        {1, 0x1 | 0x400000, nullptr},
        {0, 0x2 | 0x4 | 0x8 | 0x10 | 0x20, "\t\t\t\t\t\t"},
        {2, 0x2 | 0x8 | 0x80 | 0x200, "\t\t"},
        {0, 0x8 | 0x10, "\t"},
        {0, 0x4, ""},
        {0, 0x20 | 0x200 | 0x400000, "\t\t\t"},
        {1, 0x40 | 0x800 | 0x1000 | 0x4000 | 0x10000 | 0x20000 | 0x40000 | 0x80000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layout " << c.layout << " flags " << std::hex << c.flags);
        CDataLine d;
        std::string placeholder = "old";
        ASSERT_EQ(d.FormatEmptyFields(placeholder, 8000, c.layout, c.flags), 1);
        std::string line = DataLine(3, 5) + kAddOns;
        ASSERT_EQ(d.FormatExportLineWithDate(line, 8000, c.layout, c.flags, 1), 1);
        EXPECT_EQ(std::count(placeholder.begin(), placeholder.end(), '\t'),
                  std::count(line.begin(), line.end(), '\t'))
            << line;
        EXPECT_EQ(placeholder.find_first_not_of('\t'), std::string::npos);
        if (c.expected != nullptr) {
            EXPECT_EQ(placeholder, c.expected);
        }
    }
    CDataLine d;
    std::string out;
    EXPECT_EQ(d.FormatEmptyFields(out, 9000, 0, 0x1), 0);
    EXPECT_EQ(d.FormatEmptyFields(out, 8000, 4, 0x2), 0);
    EXPECT_EQ(d.FormatEmptyFields(out, 10000, 4, 0x4), 1);
    EXPECT_EQ(out, "");
}

}  // namespace
