#include "lib/records/CFileRepairer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace {

// One call as the library saw it.
struct Call {
    int ordinal = 0;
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
    std::vector<platform::Ui*> uis;

    SorvikRepairExports Exports() {
        SorvikRepairExports e;
        auto fix = [this](int ordinal) {
            return [this, ordinal](const char* f, char* buf, const char* dir, const char* name) {
                calls.push_back({ordinal, f, dir, name, std::string(buf, 260)});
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
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
};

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
    EXPECT_EQ(newPath, std::string(259, 'p'));
}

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

}  // namespace
