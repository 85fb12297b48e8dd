/*
 * Checks the writer and the reader of diagnostics files against two fixtures and a table of short
 * inputs. FixtureRun plays a run into a CDiaFile with a manual clock, and the first test compares
 * the result with the fixtures byte for byte. The reader tests load the same fixtures, so the
 * counts, times and values they expect can be worked out from FixtureRun. Head, Analyser, Cuvette
 * and Voltages have to be called in that order, since the clock and the growing file carry over
 * from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/diagnostics/CDiaFile.h"
#include "controls/diagnostics/CDiaReader.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/TestFiles.h"

namespace {

using Strings = std::vector<std::string>;

constexpr std::time_t kStart = 1267606800;  // 3 March 2010 09:00:00 UTC

std::string Fixture(const std::string& name) {
    return platform::File::ReadAll(std::string(ORVANE_FIXTURES) + "/" + name);
}

// The run of the fixture, told to the writer: the same values as the file
// was written from by hand. Each reading comes 33 s after the one before;
// two readings make a block here, closed by its minute row.
class FixtureRun {
public:
    // Keeps a reference to the file, which must outlive the run and be created by the caller.
    explicit FixtureRun(CDiaFile& file) : m_file(file) {}

    void Head(const std::string& comment) {
        const std::string stamp = CDiaFile::GetUtcTimeStamp(m_clock);
        m_file.WriteLine(CDiaFile::Head(stamp, "007\t02\t1.72",
                                        "1.0012\t0.9987\t1.0034\t0.9976\t1.0000\t1.0000\t1.0000"
                                        "\t1.0000",
                                        comment));
    }

    // false when the run was cancelled during the stored zeros.
    bool Analyser(int iStoredZeros) {
        m_file.WriteLine(CDiaFile::TitleLine("Analyser Diagnostics"));
        m_file.WriteLine(CDiaFile::SectionLine("D1", "Analyser", "Stored Zeros"));
        m_file.WriteLine(CDiaFile::StoredZeroColumns());
        const int hours[] = {0, 6, 12, 13, 18, 23, 9};
        // Rows are numbered from 1 and the values climb with i: the third row gets 41040, 40940,
        // 48160 and 48110.
        for (int i = 0; i < iStoredZeros; ++i) {
            m_file.WriteLine(CDiaFile::StoredZeroRow(i + 1, 41000.f + i * 20, 40900.f + i * 20,
                                                     48100.f + i * 30, 48050.f + i * 30,
                                                     i < 3 ? 2 : 3, 3, hours[i]));
        }
        // Fewer than seven sets stand for a cancelled run: the method stops after the last zero
        // row, before the D1 column line and any reading.
        if (iStoredZeros < 7) {
            return false;
        }
        m_file.WriteLine(CDiaFile::ColumnLine(1));
        struct Phase {
            const char* label;
            int mode;
            int blocks;
        };
        // The label goes into the section line, the mode into each row, and blocks says how often
        // two readings and a minute row are written under that label.
        const Phase phases[] = {
            {"Zero Mode [Warmup]", 3, 1},          {"Zero Mode [No EXT Zero]", 3, 4},
            {"Zero Mode [REF EXT Zero]", 3, 1},    {"DB Mode [REF EXT Zero]", 2, 1},
            {"Measure Mode [REF EXT Zero]", 1, 1}, {"Measure Mode [AN EXT Zero]", 1, 1},
            {"Measure Mode [No EXT Zero]", 1, 1}};
        // Counts the readings over all phases, so the values go on rising instead of starting
        // again at each label: ten blocks take v from 0 to 19.
        int r = 0;
        for (const Phase& p : phases) {
            m_file.WriteLine(CDiaFile::SectionLine("D1", "Analyser", p.label));
            for (int b = 0; b < p.blocks; ++b) {
                Block([&](int id, const std::string& stamp, int i) {
                    const float v = static_cast<float>(r + i);
                    return CDiaFile::D1Row(id, stamp, p.mode, 41000 + v * 3, 40500 + v * 3,
                                           48000 + v * 5, 47500 + v * 5, 350, 348, 550, 1013, 2);
                });
                // Moved on after Block has returned, because the lambda reads r by reference for
                // all three rows of the block.
                r += 2;
            }
        }
        return true;
    }

    // Writes the D2, D3 and D4 sections in turn, each column line once before its rows. The
    // analyser part has to come first: the reader refuses an analyser title after the cuvette
    // title.
    void Cuvette() {
        m_file.WriteLine(CDiaFile::TitleLine("Cuvette Diagnostics"));
        m_file.WriteLine(CDiaFile::ColumnLine(2));
        m_file.WriteLine(CDiaFile::SectionLine("D2", "HQV Test", "Temperatures"));
        // Indexed by block and reading. The minute row repeats reading 1, so the two blocks end
        // with states 1 and 2.
        const int states[2][2] = {{0, 1}, {2, 2}};
        for (int b = 0; b < 2; ++b) {
            // The first value is 231 + i, so the last minute row carries 232, the ambient
            // temperature that the reader test expects.
            Block([&](int id, const std::string& stamp, int i) {
                return CDiaFile::D2Row(id, stamp, 231.f + i, 245.f + b, 238, 240,
                                       1200.f + 10 * b + i, states[b][i], 5);
            });
        }
        m_file.WriteLine(CDiaFile::ColumnLine(3));
        for (int flow : {450, 150, 300}) {
            m_file.WriteLine(
                CDiaFile::SectionLine("D3", "Flows", std::to_string(flow) + "mls/min"));
            const float f = static_cast<float>(flow);
            // For 150 the first reading holds 50, 49, 120, 140, 75, 150 and 150. The thirds and
            // halves are whole-number divisions, which come out even for all three flows.
            Block([&](int id, const std::string& stamp, int i) {
                return CDiaFile::D3Row(id, stamp, static_cast<float>(flow / 3 + i),
                                       static_cast<float>(flow / 3 - 1), 120, f - 10 + i,
                                       static_cast<float>(flow / 2), f + i, f, 180, 90, 45);
            });
        }
        m_file.WriteLine(CDiaFile::ColumnLine(4));
        struct Setting {
            const char* group;
            const char* label;
            float par, tcuv, l1, l2, tlcn;
            int tpol;
        };
        // For the light unit the label repeats l1 and l2. The temperature settings are told apart
        // by tpol: 1 for heating, 2 for cooling, 0 for none.
        const Setting settings[] = {{"Light Unit", "0,0", 0, 250, 0, 0, 128, 0},
                                    {"Light Unit", "255,0", 1510, 252, 255, 0, 128, 0},
                                    {"Light Unit", "0,255", 1490, 253, 0, 255, 128, 0},
                                    {"Temperature Control", "Heating", 0, 270, 0, 0, 255, 1},
                                    {"Temperature Control", "Cooling", 0, 230, 0, 0, 255, 2},
                                    {"Temperature Control", "None", 0, 251, 0, 0, 0, 0}};
        for (const Setting& s : settings) {
            m_file.WriteLine(CDiaFile::SectionLine("D4", s.group, s.label));
            Block([&](int id, const std::string& stamp, int i) {
                return CDiaFile::D4Row(id, stamp, s.par + i, s.tcuv + i, s.l1, s.l2, s.tlcn,
                                       s.tpol);
            });
        }
    }

    void Voltages() {
        m_file.WriteLine(CDiaFile::TitleLine("PELNO Diagnostics"));
        m_file.WriteLine(CDiaFile::ColumnLine(5));
        m_file.WriteLine(CDiaFile::SectionLine("D5", "PELNO", "Voltages"));
        const int sources[] = {1, 3};
        Block([&](int id, const std::string& stamp, int i) {
            return CDiaFile::D5Row(id, stamp, 121.f + i, 118, 124.f - i, 125, sources[i]);
        });
        m_file.WriteLine(CDiaFile::TitleLine("Extended Diagnostics Completed"));
    }

private:
    // Two readings, then the minute row: the last reading once more.
    template <typename Row>
    void Block(Row row) {
        std::string last;
        std::string stamp;
        for (int i = 0; i < 2; ++i) {
            // Moved before the stamp is taken and never set back between blocks, so reading n of
            // the run lies n * 33 s after kStart, the first at 09:00:33.
            m_clock.SetWallTime(m_clock.WallTime() + 33);
            stamp = CDiaFile::GetUtcTimeStamp(m_clock);
            m_file.WriteLine(row(0, stamp, i));
        }
        // Uses the stamp and the index of the second reading; the id is the one argument that
        // differs.
        m_file.WriteLine(row(CDiaFile::kMinuteId, stamp, 1));
    }

    CDiaFile& m_file;
    platform::ManualClock m_clock{0, kStart};
};

// Holds a line break, a typed backslash followed by n, and a tab, which the escaping must keep
// apart.
const char* const kComment = "Leaf A\r\nsecond line \\n typed\tTab end";

}  // namespace

TEST(DiaFile, TheWriterReproducesTheHandWrittenFilesByteForByte) {
    testfiles::ScratchFolder folder;
    {
        // The inner block ends the life of the file object before the file is read back for the
        // comparison.
        CDiaFile file;
        ASSERT_TRUE(file.Create(folder.File("run.dia")));
        FixtureRun run(file);
        run.Head(kComment);
        ASSERT_TRUE(run.Analyser(7));
        run.Cuvette();
        run.Voltages();
    }
    EXPECT_TRUE(testfiles::SameBytes(Fixture("2007_03032010_.dia"),
                                     platform::File::ReadAll(folder.File("run.dia"))));
    {
        CDiaFile file;
        ASSERT_TRUE(file.Create(folder.File("cancelled.dia")));
        FixtureRun run(file);
        run.Head("");
        EXPECT_FALSE(run.Analyser(5));
    }
    EXPECT_TRUE(testfiles::SameBytes(Fixture("2007_cancelled.dia"),
                                     platform::File::ReadAll(folder.File("cancelled.dia"))));
}

TEST(DiaFile, WritingWithoutAFileFailsAndAnEmptyLineIsNothing) {
    CDiaFile file;
    // No file was created, yet an empty line still returns 1, while a line with text returns 0.
    EXPECT_EQ(file.WriteLine(""), 1);
    EXPECT_EQ(file.WriteLine("D5\t0\n"), 0);
}

TEST(DiaFile, CommentsAreOneLineAndComeBackAsTyped) {
    const std::string escaped = CDiaFile::EscapeComment(kComment);
    // The line break becomes \n, the typed backslash is doubled and the tab becomes \t, so the
    // comment stays in one field of a tab-separated row.
    EXPECT_EQ(escaped, "Leaf A\\nsecond line \\\\n typed\\tTab end");
    // The doubled backslash keeps the typed \n from turning into a line break. The tab comes back
    // as four spaces.
    EXPECT_EQ(CDiaFile::UnescapeComment(escaped), "Leaf A\r\nsecond line \\n typed    Tab end");
    EXPECT_EQ(CDiaFile::CommentSection("t", ""),
              ";DV\tVersions\tComment\nDV\t100\tt\tNo comments made\n");
}

TEST(DiaFile, TheDefaultNameHoldsTheSerialNumberAndTheUtcDate) {
    // Late in the UTC day, already the next day in the local time zone.
    const testfiles::ScopedTimeZone zone("JST-9");
    // 14 h 59 min after 09:00 is 23:59 UTC, but 08:59 on 4 March in a zone nine hours ahead; a
    // local date would start with 04.
    const platform::ManualClock clock{0, kStart + 14 * 3600 + 59 * 60};
    EXPECT_EQ(CDiaFile::DefaultFileName(7, clock), "2007_03032010_");
    EXPECT_EQ(CDiaFile::GetUtcTimeStamp(clock), "03/03/2010 23:59:00");
}

// --- reader -----------------------------------------------------------------

namespace {

// The tree as "parent/child" paths, roots alone.
Strings Paths(const CDiaReader& reader) {
    Strings out;
    const auto& tree = reader.Tree();
    for (const auto& item : tree) {
        std::string path = item.text;
        // Climbs from parent index to parent index until a negative one marks the root, putting
        // each ancestor's text in front.
        for (int p = item.parent; p >= 0; p = tree[static_cast<size_t>(p)].parent) {
            path = tree[static_cast<size_t>(p)].text + "/" + path;
        }
        out.push_back(path);
    }
    return out;
}

}  // namespace

TEST(DiaReader, ReadsTheFixtureBackUnderItsSections) {
    CDiaReader reader;
    ASSERT_EQ(reader.Load(std::string(ORVANE_FIXTURES) + "/2007_03032010_.dia"),
              CDiaReader::kComplete);
    EXPECT_EQ(reader.GetBadLine(), 0);
    // "PELNO Diagnostics" is a root twice: at the front with nothing below it, and near the end,
    // where it holds the voltages.
    const Strings expected = {"PELNO Diagnostics",
                              "Extended Diagnostics",
                              "Extended Diagnostics/Versions",
                              "Extended Diagnostics/Versions/Software",
                              "Extended Diagnostics/Versions/Hardware",
                              "Extended Diagnostics/Versions/Calibration",
                              "Extended Diagnostics/Versions/Comment",
                              "Analyser Diagnostics",
                              "Analyser Diagnostics/Analyser",
                              "Analyser Diagnostics/Analyser/Stored Zeros",
                              "Analyser Diagnostics/Analyser/Zero Mode [Warmup]",
                              "Analyser Diagnostics/Analyser/Zero Mode [No EXT Zero]",
                              "Analyser Diagnostics/Analyser/Zero Mode [REF EXT Zero]",
                              "Analyser Diagnostics/Analyser/DB Mode [REF EXT Zero]",
                              "Analyser Diagnostics/Analyser/Measure Mode [REF EXT Zero]",
                              "Analyser Diagnostics/Analyser/Measure Mode [AN EXT Zero]",
                              "Analyser Diagnostics/Analyser/Measure Mode [No EXT Zero]",
                              "Cuvette Diagnostics",
                              "Cuvette Diagnostics/HQV Test",
                              "Cuvette Diagnostics/HQV Test/Temperatures",
                              "Cuvette Diagnostics/Flows",
                              "Cuvette Diagnostics/Flows/450mls/min",
                              "Cuvette Diagnostics/Flows/150mls/min",
                              "Cuvette Diagnostics/Flows/300mls/min",
                              "Cuvette Diagnostics/Light Unit",
                              "Cuvette Diagnostics/Light Unit/0,0",
                              "Cuvette Diagnostics/Light Unit/255,0",
                              "Cuvette Diagnostics/Light Unit/0,255",
                              "Cuvette Diagnostics/Temperature Control",
                              "Cuvette Diagnostics/Temperature Control/Heating",
                              "Cuvette Diagnostics/Temperature Control/Cooling",
                              "Cuvette Diagnostics/Temperature Control/None",
                              "PELNO Diagnostics",
                              "PELNO Diagnostics/PELNO",
                              "PELNO Diagnostics/PELNO/Voltages",
                              "Extended Diagnostics Completed"};
    EXPECT_EQ(Paths(reader), expected);
    EXPECT_EQ(reader.GetItemToShow(), 1);
    const auto& s = reader.Sections();
    EXPECT_EQ(s.at("Analyser\tStored Zeros").size(), 7u);
    // Four blocks of two readings and a minute row make 4 * 3 = 12 rows.
    EXPECT_EQ(s.at("Analyser\tZero Mode [No EXT Zero]").size(), 12u);
    // Ten analyser blocks, two HQV blocks and one flow block give 26 readings before this one. The
    // 27th lies 27 * 33 = 891 s after the start, at 09:14:51.
    EXPECT_EQ(s.at("Flows\t150mls/min").front(),
              "D3\t0\t03/03/2010 09:14:51\t50\t49\t120\t140\t75\t150\t150\t180\t90\t45");
    for (const auto& [key, rows] : s) {
        for (const std::string& row : rows) {
            EXPECT_EQ(row.substr(0, 2), key.starts_with("Versions") ? "DV" : row.substr(0, 2));
        }
    }
    // The row comes back as stored, with its comment still escaped.
    EXPECT_EQ(reader.FirstRow("Versions", "Comment"),
              "DV\t100\t03/03/2010 09:00:00\tLeaf A\\nsecond line \\\\n typed\\tTab end");
    // The last HQV row's ambient temperature, in tenths.
    EXPECT_FLOAT_EQ(reader.GetAmbient(), 232.0f);
}

TEST(DiaReader, ReadsACancelledRunToItsEnd) {
    CDiaReader reader;
    ASSERT_EQ(reader.Load(std::string(ORVANE_FIXTURES) + "/2007_cancelled.dia"),
              CDiaReader::kComplete);
    EXPECT_EQ(reader.Sections().at("Analyser\tStored Zeros").size(), 5u);
    // The run was cancelled before any D2 row, so this is the value the reader gives without a
    // measured temperature.
    EXPECT_FLOAT_EQ(reader.GetAmbient(), 25.0f);
}

TEST(DiaReader, ChecksEveryLine) {
    // badLine counts from 1, and 0 means that no line was blamed.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        int badLine;
    };
    const std::string head =
        ";Extended Diagnostics\r\n;DV\tVersions\tSoftware\r\nDV\t100\tt\t1.07.00\r\n";
    // Title order matters: voltages before cuvette and analyser after cuvette are refused, yet a
    // cuvette title may open the file. In the analyser block a DV row passes while D6 and D0 rows
    // do not. "D9 garbage" is let through as a last line without a line feed, whereas the short
    // "D1" line, which has its ending, is refused.
    const Case cases[] = {
        {"cuvette title first",
         ";Cuvette Diagnostics\r\n;D2\tHQV Test\tTemperatures\r\nD2\t0\tt\t1\r\n",
         CDiaReader::kComplete, 0},
        {"analyser after cuvette", head + ";Cuvette Diagnostics\r\n;Analyser Diagnostics\r\n",
         CDiaReader::kMalformed, 5},
        {"D6 row in the analyser block",
         head + ";Analyser Diagnostics\r\n;D1\tAnalyser\tStored Zeros\r\nD6\t1\tx\r\n",
         CDiaReader::kMalformed, 6},
        {"DV row in the analyser block",
         head + ";Analyser Diagnostics\r\n;D1\tAnalyser\tStored Zeros\r\nDV\t1\tx\r\n",
         CDiaReader::kComplete, 0},
        {"D0 row in the analyser block",
         head + ";Analyser Diagnostics\r\n;D1\tAnalyser\tX\r\nD0\t1\tx\r\n", CDiaReader::kMalformed,
         6},
        {"no final line feed", head + ";Analyser Diagnostics\r\n;D1\tAnalyser\tX\r\nD9 garbage",
         CDiaReader::kComplete, 0},
        {"short line", head + "D1\r\n", CDiaReader::kMalformed, 4},
        {"row before any section", ";Extended Diagnostics\r\nDV\t100\tt\r\n",
         CDiaReader::kMalformed, 2},
        {"unknown title", ";Something Else\r\n", CDiaReader::kMalformed, 1},
        {"voltages before cuvette", ";PELNO Diagnostics\r\n", CDiaReader::kMalformed, 1},
        {"bare line feeds", ";Extended Diagnostics\n;DV\tVersions\tSoftware\nDV\t1\tt\n",
         CDiaReader::kComplete, 0},
    };
    // Each case is read from memory and again from a file; both ways must give the same result and
    // the same sections, for refused input too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDiaReader reader;
        EXPECT_EQ(reader.LoadBytes(c.bytes), c.result);
        EXPECT_EQ(reader.GetBadLine(), c.badLine);
        testfiles::ScratchFolder folder;
        CDiaReader fromFile;
        EXPECT_EQ(fromFile.Load(folder.Write("case.dia", c.bytes)), c.result);
        EXPECT_EQ(fromFile.Sections(), reader.Sections());
    }
}

TEST(DiaReader, NoFileToOpen) {
    CDiaReader reader;
    EXPECT_EQ(reader.Load("/nonexistent/orvane/none.dia"), CDiaReader::kCannotOpen);
}
