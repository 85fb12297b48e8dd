/*
 * Drives the file chooser of CWebHost the way a page does, by reading its JSON state and sending
 * actions. A test queues callbacks in rig.person and then calls FileDialog or ChooseFile, which
 * waits; the callbacks run in order during that wait and play the person. FileRig lays out real
 * files, a sub-folder and links that lead elsewhere, so results can be compared with paths below
 * home. Pattern matching is tested apart from this, by direct calls without a rig.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/CWebHost.h"
#include "frontend/tests/WebTestSupport.h"

using nlohmann::json;
using namespace platform;
namespace fs = std::filesystem;

namespace {

void Touch(const std::string& path) {
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed when the function returns.
    std::ofstream(path) << "x";
}

// The application folder: data files, a sub-folder, and a link that points
// out of it.
struct FileRig : WebRig {
    // A second temporary folder, so that the links made below lead out of home.path.
    TempFolder outside;
    FileRig() {
        Touch(home.path + "/a.dat");
        // The upper-case extension shows that a listing by *.dat ignores case.
        Touch(home.path + "/B.DAT");
        Touch(home.path + "/notes.txt");
        fs::create_directory(home.path + "/Data");
        Touch(home.path + "/Data/c.dat");
        Touch(outside.path + "/secret.dat");
        fs::create_symlink(outside.path + "/secret.dat", home.path + "/link.dat");
        fs::create_directory_symlink(outside.path, home.path + "/away");
    }
    // Reads the state anew on each call and takes the first chooser, so one has to be open. Do
    // looks for an empty list before it calls this a second time.
    json Chooser() { return State()["files"][0]; }
    // Adds the type and the open chooser's id to the action, sends it, and returns the chooser as
    // it is afterwards, or null JSON when the action closed it. The result of Act is dropped, so a
    // refused action shows only in the chooser that comes back.
    json Do(const char* type, json extra = json::object()) {
        extra["type"] = type;
        extra["id"] = Chooser()["id"];
        Act(extra);
        return State()["files"].empty() ? json() : Chooser();
    }
};

// Keeps the order of the entries, so a comparison with the result checks the sorting as well.
std::vector<std::string> Names(const json& chooser) {
    std::vector<std::string> names;
    for (const auto& e : chooser["entries"]) {
        names.push_back(e["name"]);
    }
    return names;
}

TEST(CWebHostFileDialog, ListsTheFolderByFilterAndMovesBetweenFolders) {
    FileRig rig;
    FileDialogRequest request;
    request.filter = "Data Files (*.dat)|*.dat|Text (*.txt;*.log)|*.txt;*.log||";
    // The callback is only queued here. It runs inside the FileDialog call that ends the test,
    // while the locals it refers to are still alive.
    rig.person.push_back([&] {
        json chooser = rig.Chooser();
        EXPECT_EQ(chooser["title"], "Open");
        EXPECT_EQ(chooser["filters"], json::array({"Data Files (*.dat)", "Text (*.txt;*.log)"}));
        // Folders come first, then files, each group with capitals before small letters: "Data"
        // before "away", "B.DAT" before "a.dat". The link is listed although opening it is refused
        // in another test.
        EXPECT_EQ(Names(chooser),
                  (std::vector<std::string>{"Data", "away", "B.DAT", "a.dat", "link.dat"}));
        // The index counts filters, not the pieces between the bars: 1 is the Text filter with its
        // two patterns. Folders stay listed under it.
        chooser = rig.Do("filefilter", {{"index", 1}});
        EXPECT_EQ(Names(chooser), (std::vector<std::string>{"Data", "away", "notes.txt"}));
        rig.Do("filefilter", {{"index", 0}});
        chooser = rig.Do("filedir", {{"name", "Data"}});
        EXPECT_EQ(chooser["folder"], "Data");
        EXPECT_EQ(Names(chooser), (std::vector<std::string>{"c.dat"}));
        chooser = rig.Do("filedir", {{"name", ".."}});
        EXPECT_EQ(chooser["folder"], "");
        chooser = rig.Do("filedir", {{"name", ".."}});
        EXPECT_EQ(chooser["folder"], "") << "the top of the chooser is the application folder";
        EXPECT_EQ(rig.Do("filedir", {{"name", "away"}})["folder"], "")
            << "a linked folder outside is not entered";
        // Entering Data again makes the bare name "c.dat" mean Data/c.dat, which is the path
        // FileDialog returns.
        rig.Do("filedir", {{"name", "Data"}});
        rig.Do("file", {{"name", "c.dat"}});
    });
    EXPECT_EQ(rig.host.FileDialog(request), rig.home.path + "/Data/c.dat");
}

TEST(CWebHostFileDialog, ReturnsOnlyFilesOfTheApplicationFolder) {
    struct Case {
        const char* what;
        bool open;
        unsigned flags;
        const char* defaultExt;
        std::vector<json> answers;  // the person's tries, in order
        std::string result;         // relative to home; "" cancelled
        std::string lastError;      // part of the chooser's message before the last try
    } cases[] = {
        {"an existing file", true, OFN_FILEMUSTEXIST, "", {{{"name", "a.dat"}}}, "a.dat", ""},
        {"a path is no name",
         true,
         0,
         "",
         {{{"name", "../x.dat"}}, {{"name", "Data/c.dat"}}, {{"name", "a.dat"}}},
         "a.dat",
         "is not a valid file name"},
        {"a link out of the folder",
         true,
         0,
         "",
         {{{"name", "link.dat"}}, {{"name", "a.dat"}}},
         "a.dat",
         "outside the application folder"},
        {"a missing file",
         true,
         OFN_FILEMUSTEXIST,
         "",
         {{{"name", "none.dat"}}, {{"name", "a.dat"}}},
         "a.dat",
         "File not found"},
        {"a folder's name opens the folder",
         true,
         OFN_FILEMUSTEXIST,
         "",
         {{{"name", "Data"}}, {{"name", "c.dat"}}},
         "Data/c.dat",
         ""},
        {"\"..\" goes up a folder",
         true,
         OFN_FILEMUSTEXIST,
         "",
         {{{"name", "Data"}}, {{"name", ".."}}, {{"name", "a.dat"}}},
         "a.dat",
         ""},
        {"a linked folder outside is not opened",
         true,
         0,
         "",
         {{{"name", "away"}}, {{"name", "a.dat"}}},
         "a.dat",
         "outside the application folder"},
        {"save adds the extension", false, 0, "dat", {{{"name", "new"}}}, "new.dat", ""},
        {"save asks before replacing",
         false,
         OFN_OVERWRITEPROMPT,
         "dat",
         {{{"name", "a"}}, {{"name", "a"}, {"overwrite", true}}},
         "a.dat",
         "already exists"},
        {"cancel", true, 0, "", {}, "", ""},
    };
    // Each case has its own folder and chooser. In the replacing case "a" becomes a.dat, which
    // FileRig has made, so the first try leaves the chooser open and the second, with "overwrite"
    // set, ends it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileRig rig;
        FileDialogRequest request;
        request.open = c.open;
        request.flags = c.flags;
        request.defaultExt = c.defaultExt;
        // This filter admits all names, so filtering plays no part in the outcome.
        request.filter = "All (*.*)|*.*||";
        for (const json& answer : c.answers) {
            rig.person.push_back([&rig, answer] { rig.Do("file", answer); });
        }
        rig.person.push_back([&rig, &c] {
            if (!c.lastError.empty()) {
                EXPECT_NE(rig.Chooser()["error"].get<std::string>().find(c.lastError),
                          std::string::npos)
                    << rig.Chooser()["error"];
            }
        });
        // The cancel case has no answers, so without this callback nothing would end the wait.
        if (c.result.empty()) {
            rig.person.push_back([&rig] { rig.Do("filecancel"); });
        }
        const auto result = rig.host.FileDialog(request);
        if (c.result.empty()) {
            EXPECT_FALSE(result.has_value());
        } else {
            // The stand-by text equals no path, so a dialog that returned nothing fails the
            // comparison instead of being dereferenced.
            EXPECT_EQ(result.value_or("(none)"), rig.home.path + "/" + c.result);
        }
    }
}

// The chooser shows the filter the program asks for first (the first for
// one it does not have) and hands back the one the person picked last.
TEST(CWebHostFileDialog, HandsBackTheFilterPicked) {
    // Filter numbers start at 0. In "picked twice" the chooser opens on 2, the person picks 0 and
    // then 1, and 1 is handed back. With three filters, 7 does not exist and 0 is shown.
    struct Case {
        const char* what;
        int shownFirst;
        std::vector<int> picks;
        int expectShown;
        int expectChosen;
    } cases[] = {
        {"left as shown", 1, {}, 1, 1},
        {"picked", 0, {2}, 0, 2},
        {"picked twice", 2, {0, 1}, 2, 1},
        {"no such filter shown", 7, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileRig rig;
        FileDialogRequest request;
        request.filter = "Data Files (*.dat)|*.dat|Text (*.txt)|*.txt|All (*.*)|*.*||";
        request.filterIndex = c.shownFirst;
        rig.person.push_back([&rig, &c] {
            // Read before the picks, so this is the filter that the request led to.
            EXPECT_EQ(rig.Chooser()["filter"], c.expectShown);
            for (const int pick : c.picks) {
                rig.Do("filefilter", {{"index", pick}});
            }
            rig.Do("file", {{"name", "a.dat"}});
        });
        const auto chosen = rig.host.ChooseFile(request);
        ASSERT_TRUE(chosen.has_value());
        // a.dat is accepted even in the case that ends on the Text filter: the filter limits what
        // is listed, not what may be named.
        EXPECT_EQ(chosen->path, rig.home.path + "/a.dat");
        EXPECT_EQ(chosen->filterIndex, c.expectChosen);
    }
}

TEST(CWebHostFileDialog, StartsInTheRequestedFolderOnlyInsideTheApplicationFolder) {
    FileRig rig;
    FileDialogRequest inside;
    inside.initialFolder = rig.home.path + "/Data";
    FileDialogRequest outside;
    outside.initialFolder = rig.outside.path;
    std::string seen;
    for (const FileDialogRequest* request : {&inside, &outside}) {
        rig.person.push_back([&] {
            seen += rig.Chooser()["folder"].get<std::string>() + ";";
            rig.Do("filecancel");
        });
        rig.host.FileDialog(*request);
    }
    // Each dialog adds its folder and a semicolon: "Data;" for the first, and ";" for the second,
    // which starts in the application folder, whose name is empty.
    EXPECT_EQ(seen, "Data;;");
}

TEST(CWebHostFileDialog, PatternsMatchWithoutRegardToCase) {
    // Patterns are parted by semicolons, and a space after one is ignored. "?" stands for exactly
    // one character, so x12.log fails "x?.log"; "*.*" also takes a name without a dot; an empty
    // list matches nothing.
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    } cases[] = {
        {"a.DAT", "*.dat", true}, {"a.dat", "*.txt; *.dat", true}, {"a.dat", "*.da", false},
        {"README", "*.*", true},  {"x1.log", "x?.log", true},      {"x12.log", "x?.log", false},
        {"a.dat", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.patterns);
        EXPECT_EQ(CWebHost::MatchesPatterns(c.name, c.patterns), c.match);
    }
}

}  // namespace
