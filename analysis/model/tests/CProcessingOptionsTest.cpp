/*
 * Checks that the options record and its 1312-byte file agree byte for byte. Helpers build the
 * expected file from little-endian pieces without using the options class, so an error shared by
 * its writer and its reader still shows. The tests create, load, change and save files in a folder
 * of their own and check the status that a refusal leaves. A save needs a file that already
 * exists, so the tests create the default file before they save.
 */
#include "analysis/model/CProcessingOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/File.h"
#include "platform/testing/ScriptedHost.h"

namespace {

namespace fs = std::filesystem;

// Builds the four bytes by shifting, lowest first, so the result does not depend on the byte order
// of the machine. For example -999999 is 0xFFF0BDC1 and gives C1 BD F0 FF.
std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    return s;
}

std::string zeros(size_t n) {
    return std::string(n, '\0');
}

// One limit row takes 16 bytes, so a group of 11 rows takes 176.
std::string row(int32_t low, int32_t high, int32_t flag, int32_t value) {
    return le32(low) + le32(high) + le32(flag) + le32(value);
}

// The default options file, written from the layout.
std::string DefaultFileBytes() {
    // The parts start at fixed offsets: header 0, column selections 16, content flags 28, date
    // layout and data format 40, view records 48 and 412, recalculation flags 776, output program
    // 784. A change of size in one part moves those after it and breaks the offsets used in the
    // tests below.
    std::string b = le32(1) + le32(0) + le32(1) + le32(0);  // header
    b += le32(1) + le32(1) + le32(1);                       // column selections
    b += le32(0x0A00) + le32(0x0102) + le32(0x0A00);        // content flags
    b += le32(1) + le32(0);                                 // date layout, data format
    // A view record is 364 bytes: two groups of 11 rows, 176 bytes each, then three integers. In
    // the first record both groups are alike, with the flag set in rows 9 and 10.
    for (int pass = 0; pass < 2; ++pass) {                  // first view record
        for (int i = 0; i < 11; ++i) {
            b += row(-999999, 999999, (i == 9 || i == 10) ? 1 : 0, 0);
        }
    }
    // The x variable 10 comes first, then the y variable 9; they are the indexes of the two
    // flagged rows above.
    b += le32(10) + le32(9) + le32(0);
    for (int i = 0; i < 11; ++i) {  // second view record
        b += row(-999999, 999999, 1, 0);
    }
    // The second group of this record is plain zeros, not the wide limits used elsewhere.
    b += zeros(11 * 16);
    b += le32(10) + le32(9) + le32(0);
    b += le32(1) + le32(3);               // recalculation flags
    // The path field has 520 bytes, room for 260 two-byte code units including the terminator.
    b += le32(0) + le32(0) + zeros(520);  // output program
    return b;
}

// Gives a test its own folder under the temporary directory. The name holds the process id and the
// test name, so tests running at the same time do not share files.
class CProcessingOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("d1-options-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left; the tests on missing
        // files rely on an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next call opens it. Opening also empties the file, so a short case keeps no
        // tail of a longer one.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) { return platform::File::ReadAll(path); }

    fs::path dir_;
};

TEST_F(CProcessingOptionsTest, DefaultFileIsExactAndLoadsBack) {
    const std::string path = Path("Options.opt");
    CProcessingOptions options;
    options.m_dateLayout = 2;  // the record's own values are not what is written
    ASSERT_EQ(options.CreateDefaultFile(path), 1);
    EXPECT_EQ(options.m_dateLayout, 2);
    const std::string bytes = Read(path);
    ASSERT_EQ(bytes.size(), 1312u);
    EXPECT_EQ(bytes, DefaultFileBytes());

    CProcessingOptions loaded;
    // These values differ from the defaults, so the comparisons below hold only if the load really
    // replaces them.
    loaded.m_columnSelections = {7, 7, 7};
    loaded.m_outputProgram.programPath = "x";
    ASSERT_EQ(loaded.LoadFromFile(path, 1), 1);
    const CProcessingOptions defaults;
    EXPECT_EQ(loaded.m_columnSelections, defaults.m_columnSelections);
    EXPECT_EQ(loaded.m_contentFlags, defaults.m_contentFlags);
    EXPECT_EQ(loaded.m_viewSettings, defaults.m_viewSettings);
    EXPECT_EQ(loaded.m_outputProgram, defaults.m_outputProgram);
    EXPECT_EQ(loaded.GetStatus(), 1);
    EXPECT_EQ(CProcessingOptions::GetDefaultOptionsFileName(), "Options.opt");
}

TEST_F(CProcessingOptionsTest, LoadResultTable) {
    // The altered copies change one header field each: major version at 0, minor version at 4,
    // platform at 8, reserved value at 12.
    const std::string good = DefaultFileBytes();
    std::string minor1 = good;
    minor1.replace(4, 4, le32(1));
    std::string major2 = good;
    major2.replace(0, 4, le32(2));
    std::string reserved = good;
    reserved.replace(12, 4, le32(9));
    std::string otherPlatform = good;  // the platform is not checked
    otherPlatform.replace(8, 4, le32(2));
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        int status;
    };
    // A good header with a total other than 1312 bytes gives 14, whether the file is too long or
    // too short. A file of 16 bytes or less gives 6 instead, even when those 16 bytes are a
    // complete header.
    const Case cases[] = {
        {"default", good, 1, 1},
        {"other platform", otherPlatform, 1, 1},
        {"one byte more", good + '\0', 0, 14},
        {"1000 bytes", good.substr(0, 1000), 0, 14},
        {"one byte short", good.substr(0, 1311), 0, 14},
        {"header only", good.substr(0, 16), 0, 6},
        {"short header", good.substr(0, 10), 0, 6},
        {"empty", "", 0, 6},
        {"minor version 1", minor1, 0, 3},
        {"major version 2", major2, 0, 2},
        {"reserved value", reserved, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("case.opt");
        Write(path, c.bytes);
        // A new record for each case, so a status cannot carry over from the one before.
        CProcessingOptions options;
        EXPECT_EQ(options.LoadFromFile(path, 1), c.result);
        EXPECT_EQ(options.GetStatus(), c.status);
    }
}

TEST_F(CProcessingOptionsTest, EmptyFileReceivesItsHeaderOnLoad) {
    const std::string path = Path("empty.opt");
    Write(path, "");
    CProcessingOptions options;
    EXPECT_EQ(options.LoadFromFile(path, 1), 0);
    EXPECT_EQ(options.GetStatus(), 6);
    // The load fails and still writes: the empty file now holds the 16-byte header. Loading it
    // again would give 6 as well, as the header-only case above shows.
    EXPECT_EQ(Read(path), le32(1) + le32(0) + le32(1) + le32(0));
}

TEST_F(CProcessingOptionsTest, MissingNamesAndFiles) {
    CProcessingOptions options;
    // An empty name gives 11 on load but 15 on save, where it counts as a file that does not
    // exist.
    EXPECT_EQ(options.LoadFromFile("", 1), 0);
    EXPECT_EQ(options.GetStatus(), 11);
    EXPECT_EQ(options.LoadFromFile(Path("none.opt"), 1), 0);
    EXPECT_EQ(options.GetStatus(), 15);
    // Saving does not create the file; it reports 15 and leaves the folder as it was.
    EXPECT_EQ(options.SaveToFile(Path("none.opt")), 0);
    EXPECT_EQ(options.GetStatus(), 15);
    EXPECT_FALSE(fs::exists(Path("none.opt")));
    EXPECT_EQ(options.SaveToFile(""), 0);
    EXPECT_EQ(options.GetStatus(), 15);
    EXPECT_EQ(options.CreateDefaultFile(Path("no-folder/Options.opt")), 0);
    EXPECT_EQ(options.GetStatus(), 12);
}

TEST_F(CProcessingOptionsTest, OpenFailureIsShownOnlyWhenNotQuiet) {
    // A folder of that name exists but is no file: refused before any open.
    const std::string path = Path("folder.opt");
    fs::create_directories(path);
    {
        platform::ScriptedHost host;
        CProcessingOptions options(host);
        // The second argument 1 means quiet: the status is set, but the host is not asked for
        // anything. With 0, as below, the status is the same and a box naming the file appears.
        EXPECT_EQ(options.LoadFromFile(path, 1), 0);
        EXPECT_EQ(options.GetStatus(), kStatusNotRegularFile);
        EXPECT_TRUE(host.Log().empty());
    }
    {
        platform::ScriptedHost host;
        host.ExpectMessageBox("folder.opt", platform::IDOK,
                              platform::ScriptedHost::Match::Contains);
        CProcessingOptions options(host);
        EXPECT_EQ(options.LoadFromFile(path, 0), 0);
        EXPECT_EQ(options.GetStatus(), kStatusNotRegularFile);
        host.Verify();
    }
}

TEST_F(CProcessingOptionsTest, SaveWritesTheRecordInFileOrder) {
    const std::string path = Path("Options.opt");
    CProcessingOptions options;
    ASSERT_EQ(options.CreateDefaultFile(path), 1);
    // The values differ from one another, so two fields written in swapped order would show.
    // Content flags are set first here but follow the column selections in the file.
    options.m_contentFlags = {0x11, 0x22, 0x33};
    options.m_columnSelections = {0x44, 0x55, 0x66};
    options.m_dateLayout = 2;
    options.m_dataFormat = 1;
    options.m_viewSettings[1].rows2[10] = {-5, 5, 1, 7};
    options.m_recalcFlags = {0x71, 0x72};
    options.m_outputProgram = {1, 1, "/opt/sheet/bin/calc"};
    ASSERT_EQ(options.SaveToFile(path), 1);

    const std::string bytes = Read(path);
    ASSERT_EQ(bytes.size(), 1312u);
    EXPECT_EQ(bytes.substr(16, 12), le32(0x44) + le32(0x55) + le32(0x66));
    EXPECT_EQ(bytes.substr(28, 12), le32(0x11) + le32(0x22) + le32(0x33));
    EXPECT_EQ(bytes.substr(40, 8), le32(2) + le32(1));
    // The offset skips the first view record (364), the first group of the second (176) and ten
    // rows of 16 bytes, which gives 748.
    EXPECT_EQ(bytes.substr(48 + 364 + 176 + 160, 16), row(-5, 5, 1, 7));
    EXPECT_EQ(bytes.substr(776, 16), le32(0x71) + le32(0x72) + le32(1) + le32(1));
    // The path is stored as two-byte code units, low byte first. The length 4 is given because the
    // literal would otherwise end at its first zero byte.
    EXPECT_EQ(bytes.substr(792, 4), std::string("/\0o\0", 4));

    CProcessingOptions loaded;
    ASSERT_EQ(loaded.LoadFromFile(path, 1), 1);
    EXPECT_EQ(loaded.m_contentFlags, options.m_contentFlags);
    EXPECT_EQ(loaded.m_columnSelections, options.m_columnSelections);
    EXPECT_EQ(loaded.m_viewSettings, options.m_viewSettings);
    EXPECT_EQ(loaded.m_recalcFlags, options.m_recalcFlags);
    EXPECT_EQ(loaded.m_outputProgram, options.m_outputProgram);
}

TEST_F(CProcessingOptionsTest, ProgramPathKeepsItsTerminator) {
    const std::string path = Path("Options.opt");
    struct Case {
        const char* name;
        std::string written;
        std::string readBack;
    };
    const std::string p259(259, 'p');
    // The limit counts UTF-16 code units, not UTF-8 bytes: the last character takes three bytes
    // here but one unit in the file, so 258 + 1 = 259 still fits.
    const std::string euro258 = std::string(258, 'e') + "\xE2\x82\xAC";  // 259 code units
    // In the surrogate case the last character needs two units and one is left after 258. It is
    // dropped whole, since half a pair would not be a valid character.
    const Case cases[] = {
        {"259 characters whole", p259, p259},
        {"260 characters cut to 259", p259 + "q", p259},
        {"a long text", std::string(600, 'z'), std::string(259, 'z')},
        {"non-ASCII at the limit", euro258, euro258},
        {"surrogate pair not split", std::string(258, 'e') + "\xF0\x9F\x98\x80",
         std::string(258, 'e')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessingOptions options;
        ASSERT_EQ(options.CreateDefaultFile(path), 1);
        options.m_outputProgram.programPath = c.written;
        ASSERT_EQ(options.SaveToFile(path), 1);
        const std::string bytes = Read(path);
        ASSERT_EQ(bytes.size(), 1312u);
        // The path starts at 792, and 259 units of two bytes end at 1310, where the terminator
        // stands.
        EXPECT_EQ(bytes.substr(1310, 2), zeros(2));  // the terminator always fits
        CProcessingOptions loaded;
        ASSERT_EQ(loaded.LoadFromFile(path, 1), 1);
        EXPECT_EQ(loaded.m_outputProgram.programPath, c.readBack);
    }
}

TEST_F(CProcessingOptionsTest, FailedCheckLeavesTheFileAsItWas) {
    const std::string path = Path("Options.opt");
    std::string minor1 = DefaultFileBytes();
    minor1.replace(4, 4, le32(1));
    Write(path, minor1);
    CProcessingOptions options;
    // Makes the record differ from the file, so a write despite the failed version check would
    // change the bytes compared below.
    options.m_dateLayout = 2;
    EXPECT_EQ(options.SaveToFile(path), 0);
    EXPECT_EQ(options.GetStatus(), 3);
    EXPECT_EQ(Read(path), minor1);
}

TEST_F(CProcessingOptionsTest, DefaultsForTheDialogs) {
    int32_t selections[3] = {};
    int32_t flags[3] = {};
    // Starts at -1 because one of the defaults is 0; a value left unset would otherwise look
    // right.
    int32_t format[2] = {-1, -1};
    CProcessingOptions::SetDefaultSelections(selections);
    CProcessingOptions::SetDefaultExportFlags(flags);
    CProcessingOptions::SetDefaultFormat(format);
    EXPECT_EQ(selections[2], 1);
    EXPECT_EQ(flags[0], 0x0A00);
    EXPECT_EQ(flags[1], 0x0102);
    EXPECT_EQ(format[0], 1);
    EXPECT_EQ(format[1], 0);
    ViewSettings limits;
    CProcessingOptions::SetDefaultLimits(limits);
    // In the first view the flag is set in rows 9 and 10 and clear in row 8. In the second view
    // the first group has it from row 0 on, while the second group stays zero.
    EXPECT_EQ(limits[0].rows[9], (ViewLimitRow{-999999, 999999, 1, 0}));
    EXPECT_EQ(limits[0].rows2[8], (ViewLimitRow{-999999, 999999, 0, 0}));
    EXPECT_EQ(limits[1].rows[0], (ViewLimitRow{-999999, 999999, 1, 0}));
    EXPECT_EQ(limits[1].rows2[0], (ViewLimitRow{}));
    EXPECT_EQ(limits[1].xVariable, 10);
    EXPECT_EQ(limits[1].yVariable, 9);
}

}  // namespace
