/*
 * Runs CFileRepairer against fake library functions and checks what it passes to them and what it
 * makes of their answers. FakeLibrary hands out repair functions that record their arguments, copy
 * a prepared text into the caller's buffer and return a prepared answer; DetailsExports does the
 * same for the details views, copying the record bytes they are given. The tests then compare the
 * return value, the output string and the recorded calls. Tests that loop over cases build a new
 * caller, fake and repairer for each one, so calls counted in one case cannot come from another.
 */
#include "lib/records/CFileRepairer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/settings/ByteFields.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace {

// One call as the library saw it.
struct Call {
    // The number the fake gives each function: 1 to 5 and 13 for repairs that fill a path buffer,
    // 14 for the one without a buffer, 6 for the minor error text.
    int ordinal = 0;
    // For a minor error this holds type and code joined by a colon, such as "2000:90", as that
    // call has no file name.
    std::string file;
    std::string second;  // user folder, expected folder or help folder
    std::string userName;
    std::string preset;  // what the buffer held on entry
};

// A library whose functions record their calls and answer as told.
struct FakeLibrary {
    std::vector<Call> calls;
    int answer = 1;
    std::string written;  // copied into the buffer
    // Each pointer passed to UseUi in order, a null included, so a test can see both the start and
    // the end of the library's use of it.
    std::vector<platform::Ui*> uis;

    // The returned functions capture this object's address, so it must stay in place and outlive
    // any repairer that holds them.
    SorvikRepairExports Exports() {
        SorvikRepairExports e;
        // Builds one recording function per ordinal, so a file type sent to the wrong function
        // shows up as a wrong number in calls.
        auto fix = [this](int ordinal) {
            return [this, ordinal](const char* f, char* buf, const char* dir, const char* name) {
                // All 260 bytes are saved before the copy below overwrites them; the explicit
                // length keeps the zeros that a C string would stop at.
                calls.push_back({ordinal, f, dir, name, std::string(buf, 260)});
                // No terminator is added: a shorter text ends only because the caller zeroed the
                // buffer, and one of 260 bytes has no end at all.
                std::memcpy(buf, written.data(), std::min<size_t>(written.size(), 260));
                return answer;
            };
        };
        e.FixUsrFile = fix(1);
        e.FixSetFile = fix(2);
        e.FixPrmFile = fix(3);
        e.FixRspFile = fix(4);
        e.FixTrtFile = fix(5);
        e.FixKflFile = fix(13);
        // This function has no path buffer and no user name, so it can answer with a number only.
        e.FixHqvFile = [this](const char* f, const char* dir) {
            calls.push_back({14, f, dir, "", ""});
            return answer;
        };
        e.MinorFileError = [this](int type, int code, char* buf, const char* help) {
            calls.push_back({6, std::to_string(type) + ":" + std::to_string(code), help, "",
                             std::string(buf, 260)});
            std::memcpy(buf, written.data(), std::min<size_t>(written.size(), 260));
            return answer;
        };
        e.UseUi = [this](platform::Ui* u) { uis.push_back(u); };
        return e;
    }
};

const std::string kZeroes(260, '\0');

// The caller's user interface.
struct CallerUi {
    // Members are initialised in the order they are declared: the loop is built from the clock and
    // the Ui from loop and host, so the order must stay.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
};

// The third argument decides: 0 appends "/Help" to the path, 1 takes the path as the help folder
// itself.
TEST(CFileRepairer, HelpFolderIsThePathOrItsHelpFolder) {
    CallerUi caller;
    EXPECT_EQ(CFileRepairer(caller.ui, "/app", 0, {}).GetHelpFolder(), "/app/Help");
    EXPECT_EQ(CFileRepairer(caller.ui, "/app/Help", 1, {}).GetHelpFolder(), "/app/Help");
}

TEST(CFileRepairer, EachFileTypeReachesItsRepairFunction) {
    struct Case {
        int type;
        int ordinal;
    };
    // Treatment and response cross over: 4000 to ordinal 5, 5000 to 4.
    const Case cases[] = {{1000, 1}, {2000, 2}, {3000, 3}, {4000, 5}, {5000, 4}, {13000, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CallerUi caller;
        FakeLibrary lib;
        lib.written = "/u/Anna/Settings/Fixed.x";
        CFileRepairer repairer(caller.ui, "/app", 0, lib.Exports());
        // A value left from before shows whether the call really replaces the output.
        std::string newPath = "stale";
        EXPECT_EQ(repairer.FixFile(c.type, "/u/Anna/bad.x", newPath, "/u", "Anna"), 1);
        EXPECT_EQ(newPath, "/u/Anna/Settings/Fixed.x");
        ASSERT_EQ(lib.calls.size(), 1u);
        EXPECT_EQ(lib.calls[0].ordinal, c.ordinal);
        EXPECT_EQ(lib.calls[0].file, "/u/Anna/bad.x");
        EXPECT_EQ(lib.calls[0].second, "/u");
        EXPECT_EQ(lib.calls[0].userName, "Anna");
        EXPECT_EQ(lib.calls[0].preset, kZeroes) << "a zero-filled buffer of 260";
        // The library runs on the caller's user interface during the call only.
        EXPECT_EQ(lib.uis, (std::vector<platform::Ui*>{&caller.ui, nullptr}));
    }
}

// Three rules meet here. Types 6000, 7000 and 42 answer 0 without a library call. An answer of 1
// counts only together with a path, so 1 with an empty buffer becomes 0, which for type 14000 is
// the case even when the file was fixed. Answers other than 0 and 1 are handed on, such as 3 or 7,
// but the path stays empty even if the library wrote one.
TEST(CFileRepairer, NoPathWithoutAUsableAnswer) {
    struct Case {
        const char* name;
        int type;
        int answer;
        std::string written;
        int result;
        size_t calls;
    };
    const std::string longPath(300, 'x');
    const Case cases[] = {
        {"user list", 6000, 1, "/x", 0, 0},
        {"batch response", 7000, 1, "/x", 0, 0},
        {"unknown", 42, 1, "/x", 0, 0},
        {"user gave up", 2000, 0, "", 0, 1},
        {"1 without a path", 3000, 1, "", 0, 1},
        {"probe file fixed", 14000, 1, "", 0, 1},
        {"probe file not fixed", 14000, 0, "", 0, 1},
        {"probe file other", 14000, 7, "", 7, 1},
        {"other answer", 2000, 3, "/x", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallerUi caller;
        FakeLibrary lib;
        lib.answer = c.answer;
        lib.written = c.written;
        CFileRepairer repairer(caller.ui, "/app", 0, lib.Exports());
        std::string newPath = "stale";
        EXPECT_EQ(repairer.FixFile(c.type, "/u/f", newPath, "/u/Settings", "Anna"), c.result);
        EXPECT_EQ(newPath, "");
        EXPECT_EQ(lib.calls.size(), c.calls);
        if (c.type == 14000) {
            EXPECT_EQ(lib.calls[0].second, "/u/Settings") << "the expected folder";
        }
    }
}

TEST(CFileRepairer, APathThatFillsTheBufferIsCutInsideIt) {
    CallerUi caller;
    FakeLibrary lib;
    lib.written = std::string(260, 'p');  // no terminator
    CFileRepairer repairer(caller.ui, "/app", 0, lib.Exports());
    std::string newPath;
    EXPECT_EQ(repairer.FixFile(1000, "/u/a.usr", newPath, "/u", "a"), 1);
    // The last of the 260 bytes is given up for the terminator, which leaves 259 characters and
    // keeps the read inside the buffer.
    EXPECT_EQ(newPath, std::string(259, 'p'));
}

// Types that are not forwarded must still clear the text and return 0, so a caller never shows the
// message of an earlier error.
TEST(CFileRepairer, MinorFileErrorOnlyForTheFileTypesThatHaveOne) {
    struct Case {
        int type;
        bool forwarded;
    };
    const Case cases[] = {{2000, true},  {3000, true},  {4000, true},  {5000, true},
                          {13000, true}, {1000, false}, {6000, false}, {14000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CallerUi caller;
        FakeLibrary lib;
        lib.written = "Settings File\r\nIndex not found";
        CFileRepairer repairer(caller.ui, "/app/Help", 1, lib.Exports());
        std::string text = "stale";
        EXPECT_EQ(repairer.MinorFileError(c.type, 90, text), c.forwarded ? 1 : 0);
        if (c.forwarded) {
            EXPECT_EQ(text, "Settings File\r\nIndex not found");
            ASSERT_EQ(lib.calls.size(), 1u);
            EXPECT_EQ(lib.calls[0].file, std::to_string(c.type) + ":90");
            EXPECT_EQ(lib.calls[0].second, "/app/Help");
            EXPECT_EQ(lib.calls[0].preset, kZeroes);
        } else {
            EXPECT_EQ(text, "");
            EXPECT_TRUE(lib.calls.empty());
        }
    }
}

// With default exports there is no function to call; the results are 0 and both outputs are
// cleared, the same as for a repair that failed.
TEST(CFileRepairer, WithoutTheLibraryNothingIsRepaired) {
    CallerUi caller;
    CFileRepairer repairer(caller.ui, "/app", 0, SorvikRepairExports{});
    std::string newPath = "stale";
    std::string text = "stale";
    EXPECT_EQ(repairer.FixFile(2000, "/u/a.set", newPath, "/u", "a"), 0);
    EXPECT_EQ(repairer.FixFile(14000, "/u/a.hqv", newPath, "/u", "a"), 0);
    EXPECT_EQ(repairer.MinorFileError(2000, 90, text), 0);
    EXPECT_EQ(newPath, "");
    EXPECT_EQ(text, "");
}

// One details call as the library saw it: the texts and each record's bytes
// (the sizes the view reads).
struct DetailsCall {
    int ordinal = 0;
    std::string file;
    // Stays empty for ordinals 7 to 9, whose views take no folder.
    std::string folder;
    std::vector<std::string> records;
};

// The functions keep a reference to calls, so the vector must outlive the repairer that uses them.
SorvikRepairExports DetailsExports(std::vector<DetailsCall>& calls) {
    SorvikRepairExports e;
    // The views get bare pointers without a length, so each caller below names the size to copy. A
    // null pointer is recorded as the text "null", which lets a test tell a record that was not
    // given from one with bytes.
    auto bytes = [](const uint8_t* p, size_t n) {
        return p == nullptr ? std::string("null")
                            : std::string(reinterpret_cast<const char*>(p), n);
    };
    e.ShowTrtDetails = [&calls, bytes](const char* f, const uint8_t* head, const uint8_t* items) {
        calls.push_back({7, f, "", {bytes(head, 220), bytes(items, 2140)}});
    };
    e.ShowRspDetails = [&calls, bytes](const char* f, const uint8_t* r) {
        calls.push_back({8, f, "", {bytes(r, 932)}});
    };
    // The block's 16096 bytes end with the four-byte level index at offset 16092.
    e.ShowRsbDetails = [&calls, bytes](const char* f, const uint8_t* batch, const uint8_t* level) {
        calls.push_back({9, f, "", {bytes(batch, 16096), bytes(level, 1580)}});
    };
    e.ShowPrmDetails = [&calls, bytes](const char* f, const uint8_t* set, const char* dir) {
        calls.push_back({10, f, dir, {bytes(set, 1104)}});
    };
    e.ShowSetDetails = [&calls, bytes](const char* f, const uint8_t* main, const uint8_t* graph,
                                       const uint8_t* ranges, const char* dir) {
        calls.push_back({11, f, dir, {bytes(main, 2848), bytes(graph, 116), bytes(ranges, 24)}});
    };
    e.ShowUsrDetails = [&calls](const char* f, const char* dir) {
        calls.push_back({12, f, dir, {}});
    };
    return e;
}

// Fills n bytes that repeat every 97, so a record read from a wrong offset compares unequal unless
// it is off by a multiple of 97. Levels of 1580 bytes each start 28 steps further in the pattern
// (1580 = 16 * 97 + 28), which makes the ten levels of a batch differ from one another.
std::string Pattern(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t k = 0; k < n; ++k) {
        s[k] = static_cast<char>(seed + static_cast<char>(k % 97));
    }
    return s;
}

// Each record gets its own seed, so records passed in the wrong order would not compare equal.
TEST(CFileRepairer, EachDetailsViewGetsItsFileAndRecords) {
    CallerUi caller;
    std::vector<DetailsCall> calls;
    CFileRepairer repairer(caller.ui, "/app", 0, DetailsExports(calls));
    const std::string group = Pattern(TreatmentGroup::kSize, 'a');
    const std::string response = Pattern(Response::kSize, 'b');
    const std::string set = Pattern(ParamSet::kSize, 'c');
    const std::string main = Pattern(CSetFile::kMainSize, 'd');
    const std::string graph = Pattern(CSetFile::kGraphSize, 'e');
    const std::string ranges = Pattern(CSetFile::kRangeSize, 'f');
    constexpr size_t kLevels = BatchHead::kSize + 10 * BatchLevel::kSize;
    const std::string batch = Pattern(kLevels, 'g');

    // One treatment group is passed as two records, its first 220 bytes and the rest; the view
    // reads 2140 bytes from the second.
    EXPECT_TRUE(repairer.ShowTrtDetails("/u/t.trt", CFileRepairer::AsRecord(group).first(220),
                                        CFileRepairer::AsRecord(group).subspan(220)));
    EXPECT_TRUE(repairer.ShowRspDetails("/u/r.rsp", CFileRepairer::AsRecord(response)));
    EXPECT_TRUE(repairer.ShowRsbDetails("/u/b.rsb", CFileRepairer::AsRecord(batch), 3));
    EXPECT_TRUE(repairer.ShowPrmDetails("/u/p.prm", CFileRepairer::AsRecord(set), "/app"));
    EXPECT_TRUE(repairer.ShowSetDetails("/u/s.set", CFileRepairer::AsRecord(main),
                                        CFileRepairer::AsRecord(graph),
                                        CFileRepairer::AsRecord(ranges), "/app"));
    EXPECT_TRUE(repairer.ShowUsrDetails("/u/anna.usr", "/app"));

    // The views were called in the order of their ordinals, so calls[0] to calls[5] belong to
    // ordinals 7 to 12.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].ordinal, 7);
    EXPECT_EQ(calls[0].records,
              (std::vector<std::string>{group.substr(0, 220), group.substr(220)}));
    EXPECT_EQ(calls[1].records, std::vector<std::string>{response});
    EXPECT_EQ(calls[2].file, "/u/b.rsb");
    // The block is the batch with the current level index after its levels;
    // the level given beside it is that level.
    ASSERT_EQ(calls[2].records[0].size(), CFileRepairer::kBatchBlock);
    EXPECT_EQ(calls[2].records[0].substr(0, kLevels), batch);
    EXPECT_EQ(le::GetI32(reinterpret_cast<const uint8_t*>(calls[2].records[0].data()) + 16092), 3);
    // Level 3 is the fourth, as levels count from 0: it starts three level sizes after the head.
    EXPECT_EQ(calls[2].records[1],
              batch.substr(BatchHead::kSize + 3 * BatchLevel::kSize, BatchLevel::kSize));
    EXPECT_EQ(calls[3].records, std::vector<std::string>{set});
    EXPECT_EQ(calls[3].folder, "/app");
    EXPECT_EQ(calls[4].records, (std::vector<std::string>{main, graph, ranges}));
    EXPECT_EQ(calls[5].file, "/u/anna.usr");
    EXPECT_EQ(calls[5].folder, "/app");
}

TEST(CFileRepairer, ADetailsViewIsNotCalledWithoutItOrWithARecordOfAnotherSize) {
    CallerUi caller;
    std::vector<DetailsCall> calls;
    CFileRepairer repairer(caller.ui, "/app", 0, DetailsExports(calls));
    const std::string shortRecord(100, 'x');
    const std::string batch(BatchHead::kSize + 10 * BatchLevel::kSize, 'x');
    // 100 bytes match none of these records. The size has to be refused before the call, because
    // the view would read its full size, 932 bytes here, from the pointer.
    EXPECT_FALSE(repairer.ShowRspDetails("/u/r.rsp", CFileRepairer::AsRecord(shortRecord)));
    EXPECT_FALSE(repairer.ShowPrmDetails("/u/p.prm", CFileRepairer::AsRecord(shortRecord), "/a"));
    EXPECT_FALSE(repairer.ShowRsbDetails("/u/b.rsb", CFileRepairer::AsRecord(shortRecord), 0));
    EXPECT_TRUE(calls.empty());
    // A current level outside the ten names no level.
    EXPECT_TRUE(repairer.ShowRsbDetails("/u/b.rsb", CFileRepairer::AsRecord(batch), 10));
    ASSERT_EQ(calls.size(), 1u);
    // The batch itself is still shown; only the pointer to the current level is null.
    EXPECT_EQ(calls[0].records[1], "null");
    // This view takes no record whose size could be wrong, so false here comes from the absent
    // function alone.
    EXPECT_FALSE(CFileRepairer(caller.ui, "/app", 0, {}).ShowUsrDetails("/u/anna.usr", "/app"));
}

}  // namespace
