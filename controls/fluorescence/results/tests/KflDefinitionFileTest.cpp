/*
 * Checks CKflFile against real files in a temporary directory. The helpers build the expected
 * bytes by hand: a 24-byte head, then one 296-byte record per definition. The tests create, load,
 * list and delete definitions through the class and compare the file or the recorded list with
 * those bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/settings/CKflFile.h"
#include "lib/settings/INameList.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/testing/ScriptedHost.h"

namespace {

namespace fs = std::filesystem;

// Lowest byte first, whatever the machine's own order: 202 becomes CA 00 00 00. The unsigned cast
// keeps the shift well defined for negative values.
std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    return s;
}

// ASCII text as a zero-padded UTF-16LE field of `chars` code units.
std::string utf16(const std::string& text, size_t chars) {
    std::string s(2 * chars, '\0');
    // The bound leaves the last code unit zero as terminator, so a field of 25 holds at most 24
    // characters.
    for (size_t i = 0; i < text.size() && i + 1 < chars; ++i) {
        s[2 * i] = text[i];
    }
    return s;
}

// A definition record: index, id, name; the rest of its 296 bytes zero.
std::string Definition(int32_t index, int32_t id, const std::string& name) {
    // Index, id and name take 4 + 4 + 50 = 58 bytes; the resize pads the rest.
    std::string r = le32(index) + le32(id) + utf16(name, 25);
    r.resize(296, '\0');
    return r;
}

// Six 32-bit values, 24 bytes; the last two name the current definition by index and id.
std::string KflHead(int32_t index, int32_t id) {
    return le32(1) + le32(1) + le32(1) + le32(0) + le32(index) + le32(id);
}

class RecordingList : public INameList {
public:
    void ResetContent() override {
        names.clear();
        data.clear();
        selected = -1;
    }
    int AddString(const std::string& text) override {
        names.push_back(text);
        // Stays -1 until SetItemData is called, so a row left without its slot number shows in the
        // comparison.
        data.push_back(-1);
        return static_cast<int>(names.size()) - 1;
    }
    void SetItemData(int item, int32_t value) override { data[static_cast<size_t>(item)] = value; }
    void SetCurSel(int item) override { selected = item; }

    std::vector<std::string> names;
    std::vector<int32_t> data;
    int selected = -1;
};

class KflDefinitionFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs in parallel out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("d1-kfl-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "module.kfl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteFile(const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test loads them; opening it also empties the file of an earlier case.
        std::ofstream(path_, std::ios::binary) << bytes;
    }

    fs::path dir_;
    std::string path_;
    platform::ScriptedHost host_;
    platform::ManualClock clock_;
};

TEST_F(KflDefinitionFileTest, NewFileHasTheExactLength) {
    CKflFile kfl(host_, clock_);
    ASSERT_EQ(kfl.CreateNewFile(path_), 1);
    const std::string bytes = platform::File::ReadAll(path_);
    ASSERT_EQ(bytes.size(), 24u + 296u);
    // The id is not fixed, so the expected bytes take it from the object, and the range is checked
    // separately below.
    EXPECT_EQ(bytes.substr(0, 24), KflHead(0, kfl.current.Id));
    EXPECT_EQ(bytes.substr(24, 8), le32(0) + le32(kfl.current.Id));
    EXPECT_EQ(bytes.substr(32, 50), utf16("Default KFL Name 1", 25));
    EXPECT_GE(kfl.current.Id, 1);
    EXPECT_LE(kfl.current.Id, 32767);
}

TEST_F(KflDefinitionFileTest, DefinitionsListInSlotOrder) {
    WriteFile(KflHead(2, 202) + Definition(0, 200, "Zero") + Definition(2, 202, "Two") +
              Definition(5, 205, "Five %d"));
    CKflFile kfl(host_, clock_);
    kfl.path = path_;
    ASSERT_EQ(kfl.Load(2, 202, 0), 1);
    RecordingList list;
    struct Case {
        int32_t select;
        int result;
        int selected;
    };
    // Slots 0, 2 and 5 become rows 0, 1 and 2, so selecting slot 5 marks row 2. Slot 1 is empty:
    // the list is still filled, but nothing is selected and the result is 0.
    const Case cases[] = {{0, 1, 0}, {2, 1, 1}, {5, 1, 2}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        // The same list serves each case, so names would pile up if filling did not reset it
        // first.
        EXPECT_EQ(kfl.FillNameList(list, c.select), c.result);
        EXPECT_EQ(list.names, (std::vector<std::string>{"Zero", "Two", "Five %d"}));
        EXPECT_EQ(list.data, (std::vector<int32_t>{0, 2, 5}));
        EXPECT_EQ(list.selected, c.selected);
    }
}

TEST_F(KflDefinitionFileTest, DeletingTheCurrentDefinitionSelectsTheNearest) {
    const std::string zero = Definition(0, 200, "Zero");
    const std::string two = Definition(2, 202, "Two");
    const std::string five = Definition(5, 205, "Five");
    struct Case {
        const char* name;
        int32_t deleteIndex;
        int32_t deleteId;
        std::string remaining;
        int32_t nearest;
    };
    // A higher slot wins even when a lower one is closer: after deleting 2, slot 5 is chosen over
    // slot 0. The lower one is taken when nothing higher remains.
    const Case cases[] = {
        {"middle: the next higher wins", 2, 202, zero + five, 5},
        {"last: the next lower", 5, 205, zero + two, 2},
        {"first: the next higher", 0, 200, two + five, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the full three records again, since the one before removed one from the
        // file.
        WriteFile(KflHead(2, 202) + zero + two + five);
        CKflFile kfl(host_, clock_);
        kfl.path = path_;
        ASSERT_EQ(kfl.Load(c.deleteIndex, c.deleteId, 0), 1);
        ASSERT_EQ(kfl.DeleteCurrentDefinition(), 1);
        // The index block is left as it was; the other records byte for byte.
        EXPECT_EQ(platform::File::ReadAll(path_), KflHead(2, 202) + c.remaining);
        // Deleting does not choose a successor in the file's head, so the selection is a separate
        // call made afterwards.
        ASSERT_EQ(kfl.SelectNearestDefinition(), 1);
        EXPECT_EQ(kfl.currentIndex, c.nearest);
    }
}

}  // namespace
