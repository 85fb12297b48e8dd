/*
 * Tests the tree of the file details without a window, by building the model and looking at its
 * node texts. The Set functions take a file path and pointers to the caller's records, BuildModel
 * turns them into nodes, and helpers read the result as lists or as a dump for a golden file. A
 * second group of tests calls the Add functions directly to check how single values are worded,
 * without any file. Several cases deal with files that cannot be read: the tree then has to show a
 * status and must not present default or left-over data as if it came from the file.
 */
#include "filerepair/CFileDetailsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "filerepair/tests/DetailsTestFiles.h"
#include "lib/settings/CFileHelper.h"

namespace {

using namespace detailstest;

// No copy is made, so the string has to outlive the tree's use of the pointer, and the pointer is
// to be taken after the last change to the string.
const uint8_t* U8(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// Gives the size of the list when the text is not in it, so callers have to compare with the size
// before they use the result as a position.
size_t IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

// A user whose set names a parameter set with an add-on module.
struct UserSetup {
    ScratchFolder folder;
    std::string user;

    // The files are written from the inside out, because each one stores the path of the one
    // before: parameters first, then the settings that name them, then the user who names the
    // settings.
    explicit UserSetup(int32_t addOnType, bool namesSet = true) {
        ParamSet params = MakeParamSet(3, 31, "Leaf set");
        params.addOnType = addOnType;
        params.addOnIndex = 0;
        // The add-on file is named but not written, so its branch has to report that it cannot be
        // loaded.
        params.addOnFile.Set(folder.File("missing.kfl"));
        const std::string prm = folder.Write("p.prm", ParamFile(3, {params}));
        const std::string set =
            folder.Write("s.set", SetFile(0, {MakeSet(0, 12, "Default", prm, 3)}));
        // Without namesSet the user points to index 4, while the settings file holds only index 0.
        // The id 12 still matches, which shows that the index decides.
        user = folder.Write("anna.usr", UserFile("Anna Smith", 1, 2, set, namesSet ? 0 : 4, 12));
    }

    // The returned model belongs to the tree that was passed in and is valid only as long as that
    // tree lives.
    const CDetailsTreeModel& Build(CFileDetailsTree& tree) {
        tree.SetUser(user, folder.Path());
        return tree.BuildModel();
    }
};

TEST(FileDetailsTree, UserTreeShowsTheWholeSetupWithTheAddOnLine) {
    UserSetup setup(1);
    CFileDetailsTree tree;
    const CDetailsTreeModel& model = setup.Build(tree);
    std::string dump = model.Dump();
    // The scratch folder differs from run to run.
    for (size_t at; (at = dump.find(setup.folder.Path())) != std::string::npos;) {
        // The replacement does not contain the folder's path, so the search finds one place fewer
        // in each round and the loop comes to an end.
        dump.replace(at, setup.folder.Path().size(), "<folder>");
    }
    EXPECT_TRUE(MatchesGolden(dump, "user-kfl.txt"));
    const std::vector<std::string> user = ChildrenOf(model, "User Details for: Anna Smith");
    // The size is checked first because the next lines use fixed positions in the list.
    ASSERT_GE(user.size(), 5u);
    EXPECT_EQ(user[2], "Connect to PELNO on Com Port 1");
    EXPECT_EQ(user[3], "Connect to KFL on Com Port 2");
    EXPECT_EQ(ChildrenOf(model, "Add-In = KFL [Kelvane]").back(), "Unable to load file");
}

TEST(FileDetailsTree, TheAddOnTypeDecidesTheAddOnLineAndBranch) {
    struct Case {
        int32_t type;
        const char* line;    // the add-on line, or "" for none
        const char* branch;  // the add-on branch's head
    };
    // Type 0 means no add-on and therefore no second port line. Type 7 is not known: the line is
    // still shown, with a general name, and the branch gives the number so that the reader can see
    // what is stored.
    const Case cases[] = {
        {0, "", ""},
        {1, "Connect to KFL on Com Port 2", "Add-In = KFL [Kelvane]"},
        {7, "Connect to UnKnown on Com Port 2", "Unknown Add-In Type [7]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UserSetup setup(c.type);
        CFileDetailsTree tree;
        const CDetailsTreeModel& model = setup.Build(tree);
        const std::vector<std::string> user = ChildrenOf(model, "User Details for: Anna Smith");
        // Counts the port lines. The analyser has one in each case, so the expected number is 1
        // without an add-on and 2 with one.
        const size_t lines =
            static_cast<size_t>(std::count_if(user.begin(), user.end(), [](const std::string& t) {
                return t.rfind("Connect to ", 0) == 0;
            }));
        EXPECT_EQ(lines, c.line[0] == '\0' ? 1u : 2u);
        if (c.line[0] != '\0') {
            // The add-on line has to come directly after the analyser line. Were both absent, the
            // two sides would be size and size + 1, and the check would still fail.
            EXPECT_EQ(IndexOf(user, c.line), IndexOf(user, "Connect to PELNO on Com Port 1") + 1);
            EXPECT_TRUE(HasText(model, c.branch));
        }
    }
}

TEST(FileDetailsTree, AnUnreadableUserFileSaysSoAndNothingElse) {
    ScratchFolder folder;
    const std::string user = folder.Write("broken.usr", "not a user file");
    CFileDetailsTree tree;
    tree.SetUser(user, folder.Path());
    // The whole dump is compared, so any further node would break the test. The plus sign marks
    // the open root, and children are indented by four spaces.
    EXPECT_EQ(tree.BuildModel().Dump(),
              "+ Current User Settings\n    " + user + "\n    Failed to load user file\n");
}

TEST(FileDetailsTree, AUserWhoseSettingsCannotBeReadGetsTheStatusNotADefaultSet) {
    UserSetup setup(0, /*namesSet=*/false);
    CFileDetailsTree tree;
    const CDetailsTreeModel& model = setup.Build(tree);
    EXPECT_EQ(
        ChildrenOf(model, "Settings File"),
        std::vector<std::string>{CFileDetailsTree::SettingsFailureText(kStatusIndexNotFound)});
    // A tree that fell back to a default set would have this branch, and the reader would take
    // invented values for the user's own.
    EXPECT_FALSE(HasText(model, "Parameters"));
}

TEST(FileDetailsTree, ParametersFileListsItsSetsByCount) {
    ScratchFolder folder;
    const std::string prm = folder.Write(
        "p.prm", ParamFile(2, {MakeParamSet(2, 21, "Morning"), MakeParamSet(7, 71, "Evening")}));
    // The caller's record shares only index 7 with the stored set; id and name differ, as they
    // would after an edit. The file itself names set 2 as current, so the mark on the second entry
    // must come from the caller's index.
    const std::string current = MakeParamSet(7, 99, "Evening (edited)").ToBytes();
    CFileDetailsTree tree;
    tree.SetParameters(prm, U8(current), folder.Path());
    std::string dump = tree.BuildModel().Dump();
    dump.replace(dump.find(prm), prm.size(), "<file>");
    EXPECT_TRUE(MatchesGolden(dump, "parameters-two-sets.txt"));
    const std::vector<std::string> root = ChildrenOf(tree.Model(), prm);
    // The entries are numbered by their place in the file, so sets 2 and 7 appear as 1 and 2.
    EXPECT_EQ(root, (std::vector<std::string>{"Current Parameter", "Parameter 1",
                                              "Parameter 2 [Current]"}));
}

TEST(FileDetailsTree, OneRecordFilesStopAfterTheCurrentBranchButSettingsAreListed) {
    ScratchFolder folder;
    const std::string prm = folder.Write("p.prm", ParamFile(4, {MakeParamSet(4, 41, "Only")}));
    const std::string set = folder.Write("s.set", SetFile(0, {MakeSet(0, 5, "Only", prm, 4)}));
    const std::string rsp =
        folder.Write("r.rsp", IndexedFile(1, 1, 0, {MakeResponse(0, 5, "Curve").ToBytes()}));
    const std::string trt =
        folder.Write("t.trt", IndexedFile(1, 0, 0, {MakeGroup(0, 5, "Plots").ToBytes()}));

    const std::string param = MakeParamSet(4, 41, "Only").ToBytes();
    const std::string main = MainBlock(MakeSet(0, 5, "Only", prm, 4));
    const std::string response = MakeResponse(0, 5, "Curve").ToBytes();
    const std::string group = MakeGroup(0, 5, "Plots").ToBytes();
    struct Case {
        std::string file;
        std::vector<std::string> root;
        std::function<void(CFileDetailsTree&)> set;
    };
    // With a single record in the file, a list would repeat what the current branch already shows,
    // so three kinds leave it out; settings list it all the same. The lambdas refer to the strings
    // above and are run within this test, while those still exist. The treatment takes two
    // pointers, to the head and to the items that start kHeadSize bytes later.
    const Case cases[] = {
        {prm, {"Current Parameter"}, [&](auto& t) { t.SetParameters(prm, U8(param), ""); }},
        {rsp, {"Current Response"}, [&](auto& t) { t.SetResponse(rsp, U8(response)); }},
        {trt,
         {"Current Treatment"},
         [&](auto& t) { t.SetTreatment(trt, U8(group), U8(group) + TreatmentGroup::kHeadSize); }},
        {set,
         {"Current Setting", "Setting 1 [Current]"},
         [&](auto& t) { t.SetSettings(set, U8(main), nullptr, nullptr, folder.Path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CFileDetailsTree tree;
        c.set(tree);
        const CDetailsTreeModel& model = tree.BuildModel();
        EXPECT_EQ(ChildrenOf(model, c.file), c.root);
        EXPECT_TRUE(model.At(model.TopNodes().front()).expanded);
    }
}

TEST(FileDetailsTree, AMissingOrUnnamedFileShowsOnlyTheCurrentBranch) {
    const std::string response = MakeResponse(0, 5, "Curve").ToBytes();
    // An empty path and a path that leads nowhere differ only in the text of the top node. The
    // caller's record is shown in both cases, since it does not depend on the file.
    for (const std::string& file : {std::string(), std::string("/nowhere/r.rsp")}) {
        CFileDetailsTree tree;
        tree.SetResponse(file, U8(response));
        const CDetailsTreeModel& model = tree.BuildModel();
        // There must be exactly one top node, and the next line relies on it being there.
        ASSERT_EQ(model.TopNodes().size(), 1u);
        EXPECT_EQ(model.At(model.TopNodes()[0]).text, file.empty() ? "Unnamed File" : file);
        EXPECT_EQ(ChildrenOf(model, "Current Response"), std::vector<std::string>{"Curve"});
    }
}

// A file that cannot be read lists what its table names, each entry with
// the file's status instead of whatever set the file object then holds.
TEST(FileDetailsTree, ASettingsRecordThatFailsToLoadShowsItsStatusNotAnotherSet) {
    ScratchFolder folder;
    std::string bytes = SetFile(0, {MakeSet(0, 5, "Good", "", 0), MakeSet(1, 6, "Cut", "", 0)});
    // Only the last block of the second record is cut off, and the first record is still whole.
    // The length is judged for the entire file, though, so both entries have to show the status.
    bytes.resize(bytes.size() - CSetFile::kRangeSize);
    const std::string set = folder.Write("s.set", bytes);
    // The caller's set has index 0, which marks the first entry as current, and its own name keeps
    // it apart from the stored set.
    const std::string main = MainBlock(MakeSet(0, 5, "Edited", "", 0));
    CFileDetailsTree tree;
    tree.SetSettings(set, U8(main), nullptr, nullptr, folder.Path());
    const CDetailsTreeModel& model = tree.BuildModel();
    const std::vector<std::string> root = ChildrenOf(model, set);
    ASSERT_GE(root.size(), 2u);
    EXPECT_EQ(root[1], "Setting 1 [Current]");
    // Starts at 1 to leave out the branch of the caller's set, which is good and has real content.
    for (size_t k = 1; k < root.size(); ++k) {
        EXPECT_EQ(
            ChildrenOf(model, root[k]),
            std::vector<std::string>{CFileDetailsTree::RecordFailureText(kStatusUnexpectedSize)});
    }
    const std::vector<std::string> texts = Texts(model);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Parameters"), 1);  // the caller's set
}

TEST(FileDetailsTree, BatchTreeListsTheCallersTenLevels) {
    ScratchFolder folder;
    // The file need only be there: its content is not read.
    const std::string rsb = folder.Write("b.rsb", "unreadable");
    const std::string batch = BatchBlock(3);
    ASSERT_EQ(batch.size(), 16096u);
    CFileDetailsTree tree;
    // The third argument points at the level with index 3 inside the same block. Levels are
    // counted from 1 on the screen, so this is Level 4.
    tree.SetBatchResponse(rsb, U8(batch), U8(batch) + BatchHead::kSize + 3 * BatchLevel::kSize);
    std::string dump = tree.BuildModel().Dump();
    dump.replace(dump.find(rsb), rsb.size(), "<file>");
    EXPECT_TRUE(MatchesGolden(dump, "batch.txt"));
    const std::vector<std::string> head = ChildrenOf(tree.Model(), "Morning");
    // Description, id, the current level, then the ten levels.
    ASSERT_EQ(head.size(), 2u + 1u + 10u);
    EXPECT_EQ(head[3], "Level 1");
    // Three nodes come before the levels, so Level 4 is at 3 + 3 = 6.
    EXPECT_EQ(head[6], "Level 4 [Current]");
    EXPECT_EQ(head.back(), "Level 10");

    // Both pointers are needed: if either the block or the current level is null, the model stays
    // empty instead of showing half a tree, even though the file exists.
    CFileDetailsTree empty;
    empty.SetBatchResponse(rsb, nullptr, U8(batch));
    EXPECT_TRUE(empty.BuildModel().Empty());
    empty.SetBatchResponse(rsb, U8(batch), nullptr);
    EXPECT_TRUE(empty.BuildModel().Empty());
}

TEST(FileDetailsTree, ATextThatFillsItsFieldEndsWithTheField) {
    std::string bytes = MakeResponse(0, 1, "").ToBytes();
    // All 30 units are letters, so only the length of the field can stop the reader. One that
    // looked for a terminator would run on into the bytes that follow.
    const std::string name = units16(std::u16string(30, u'A'), 30);  // no terminator
    // The new bytes are as long as the ones they replace, so every later field keeps its offset.
    bytes.replace(Response::kOffName, name.size(), name);
    const std::string description = utf16("Description", 50);
    bytes.replace(Response::kOffDescription, description.size(), description);
    CFileDetailsTree tree;
    tree.SetResponse("", U8(bytes));
    EXPECT_EQ(ChildrenOf(tree.BuildModel(), "Current Response"),
              std::vector<std::string>{std::string(30, 'A')});
    EXPECT_EQ(ChildrenOf(tree.Model(), std::string(30, 'A')).front(), "Description");
}

// ---------------------------------------------------------------------------
// Node texts

std::vector<std::string> ResponseTexts(const Response& r) {
    // Adds the record directly at the top, with no file node and no current branch around it, so
    // the list holds the response's own texts only.
    CFileDetailsTree tree;
    tree.AddResponse(CFileDetailsTree::kTop, r);
    return Texts(tree.Model());
}

TEST(FileDetailsTreeTexts, ResponseLevelsAndRecords) {
    struct Case {
        float enabled;
        float co2;
        float h2o;
        int steady;
        const char* level;
        const char* gases;
        const char* records;
    };
    // A level counts as enabled at exactly 1.0; 2.0 and 0.999 are both disabled. Gas values are
    // rounded to whole numbers and padded to four digits, so 350.4 becomes 0350 and 99.6 becomes
    // 0100. The steady value appears only when its switch is on, although it is set to 0.5 in
    // every case.
    const Case cases[] = {
        {1.0f, 350.4f, 12, 0, "Level 1 [Settle= 30.0] [Enabled]", "CO2= 0350,H2O= 0012",
         "3 Records every 10.00 seconds"},
        {2.0f, 0, 0, 1, "Level 1 [Settle= 30.0] [Disabled]", "CO2= 0000,H2O= 0000",
         "3 Records every 10.00 seconds [Steady PN = 0.50]"},
        {0.999f, 2000, 99.6f, 0, "Level 1 [Settle= 30.0] [Disabled]", "CO2= 2000,H2O= 0100",
         "3 Records every 10.00 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Response r = MakeResponse(0, 1, "Curve");
        r.Levels[0].Enabled = c.enabled;
        r.Levels[0].CO2 = c.co2;
        r.Levels[0].H2O = c.h2o;
        r.UseSteadyPn = c.steady;
        r.SteadyPnValue = 0.5f;
        const std::vector<std::string> texts = ResponseTexts(r);
        const size_t level = IndexOf(texts, c.level);
        // Also catches a level text that was not found: its position is then the size of the list,
        // and size + 1 is not below it.
        ASSERT_LT(level + 1, texts.size());
        // The gases are the first child of the level and so directly follow it in depth-first
        // order.
        EXPECT_EQ(texts[level + 1], c.gases);
        EXPECT_NE(IndexOf(texts, c.records), texts.size());
    }
}

TEST(FileDetailsTreeTexts, TreatmentItemsAndBatchLevels) {
    TreatmentGroup g = MakeGroup(0, 1, "Plots");
    g.ItemEnabled[0] = 1;
    // Any value other than 1 has to be tried here, since a plain test for non-zero would call this
    // item enabled.
    g.ItemEnabled[1] = 2;
    CFileDetailsTree trt;
    trt.AddTreatmentGroup(CFileDetailsTree::kTop, g);
    const std::vector<std::string> items = ChildrenOf(trt.Model(), "Items");
    EXPECT_EQ(items[0], "Item 1 [Enabled]");
    EXPECT_EQ(items[1], "Item 2 [Disabled]");

    struct Case {
        int repeat;
        int prompt;
        int item;
        const char* repeatText;
        const char* promptText;
        const char* itemText;
    };
    // Repeat counts 0 and 1 both mean a single run, and only a prompt value of 1 shows the text.
    // Items are stored from 0 and shown from 1. The largest 32-bit index therefore has to appear
    // as 2147483648, which needs a wider type for the sum; in 32 bits it would overflow.
    const Case cases[] = {
        {0, 1, 0, "Level runs once", "Prompt = Add water", "Item 1 [Dry (No water)]"},
        {1, 2, 4, "Level runs once", "No Prompt", "Item 5 [Dry (No water)]"},
        {2, 0, std::numeric_limits<int32_t>::max(), "Level Repeat = 2", "No Prompt",
         "Item 2147483648 [Dry (No water)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        BatchLevel level = MakeLevel(1);
        level.RepeatCount = c.repeat;
        level.ShowPrompt = c.prompt;
        // The prompt text is set in each case, so its absence from the tree is due to the switch
        // and not to an empty text.
        level.Prompt.Set("Add water");
        level.TrtItemIndex = c.item;
        CFileDetailsTree tree;
        tree.AddBatchLevel(CFileDetailsTree::kTop, level);
        EXPECT_EQ(ChildrenOf(tree.Model(), "Level Options"),
                  (std::vector<std::string>{"No Auto Zero", c.repeatText, c.promptText}));
        EXPECT_EQ(ChildrenOf(tree.Model(), "Referenced Treatment Item"),
                  std::vector<std::string>{c.itemText});
    }
}

// The texts under a branch head of a parameter set's tree.
std::vector<std::string> Under(const ParamSet& set, const std::string& head) {
    // Builds a new tree from this set alone, so the search for the head cannot meet an equal text
    // from another record.
    CFileDetailsTree tree;
    tree.AddParameterSet(CFileDetailsTree::kTop, set);
    return ChildrenOf(tree.Model(), head);
}

TEST(FileDetailsTreeTexts, ParameterSetControls) {
    struct Case {
        const char* name;
        std::function<void(ParamSet&)> change;
        const char* head;
        std::vector<std::string> texts;
    };
    // The inner lambda copies its three values, because it runs long after the outer call has
    // returned. It changes the definition by reading it from the set's bytes and writing it back.
    auto probe = [](int probeType, int chamberType, int base = 0) {
        return [=](ParamSet& s) {
            ProbeDefinition def = ProbeDefinition::Read(s.probeDefinition.data());
            def.ProbeBaseType = probeType;
            def.ChamberType = chamberType;
            def.ChamberBaseType = base;
            def.Write(s.probeDefinition.data());
        };
    };
    auto temperature = [](int v) { return [=](ParamSet& s) { s.iControlT = v; }; };
    // Each case changes one thing in the standard set. Temperatures 0 and 50 are codes for no
    // control and for tracking, 25 is a real value and 60 an error. Probe type 3 has neither
    // temperature nor light control. A light control of 0 falls back to the set's own 1500, while
    // 1200 is used as it stands. The averaging limit is a tenth of the stored number, so 25 gives
    // 2.50, and 1 switches it off. The recording step is ten seconds, so 6 gives 60 s. Chamber
    // type 5 is custom and names its base types; 4 is standard.
    const Case cases[] = {
        {"temperature 25", temperature(25), "Temperature Control", {"Entered Values = 25 °C"}},
        {"temperature 50", temperature(50), "Temperature Control", {"Track Ambient"}},
        {"temperature 0", temperature(0), "Temperature Control", {"None"}},
        {"temperature 60", temperature(60), "Temperature Control", {"TType Error [60.00] = 60 °C"}},
        {"not an auto cuvette",
         probe(3, 1),
         "Temperature Control",
         {"Temperature Control Unavailable"}},
        {"PAR not available", probe(3, 1), "Light Control", {"PAR Control Unavailable"}},
        {"PAR available", [](ParamSet&) {}, "Light Control", {"PAR Control = 1500 µmol/m²/s"}},
        {"light control 0", [](ParamSet&) {}, "PAR Control Value", {"1500 µmol/m²/s"}},
        {"light control 1200",
         [](ParamSet& s) { s.iPARType = 1200; },
         "PAR Control Value",
         {"1200 µmol/m²/s"}},
        {"pump off, CO2",
         [](ParamSet& s) { s.iPumpMode = 0; },
         "CO2 Control",
         {"CO2 Control Unavailable"}},
        {"pump off, H2O",
         [](ParamSet& s) { s.iPumpMode = 0; },
         "H2O Control",
         {"H2O Control Unavailable"}},
        {"pump on",
         [](ParamSet&) {},
         "H2O Control",
         {"Supply (Ref) % Ambient", "H2O Control Value = 80 %"}},
        {"averaging 25",
         [](ParamSet& s) { s.iAVBit = 25; },
         "Averaging Limit",
         {"2.50 ppm [Set to 25]"}},
        {"averaging 7",
         [](ParamSet& s) { s.iAVBit = 7; },
         "Averaging Limit",
         {"0.70 ppm [Set to 7]"}},
        {"averaging off", [](ParamSet& s) { s.iAVBit = 1; }, "Averaging Limit", {"Disabled"}},
        {"internal recording 6",
         [](ParamSet& s) { s.iRecTimeStore = 6; },
         "Internal Recording",
         {"Internal Recording every 60 s [Set To 6]"}},
        {"internal recording off",
         [](ParamSet&) {},
         "Internal Recording",
         {"Internal Recording Disabled"}},
        {"chamber 4",
         probe(1, 4),
         "Cuvette \\ Probe Information",
         {"Name = Broad", "Description = Broad leaf", "Standard Probe Type"}},
        {"chamber 5",
         probe(1, 5, 2),
         "Custom Probe Type",
         {"Probe Base Type = Auto HQV (Temp. and Light)", "Chamber Base Type = HQV6 (U) Narrow"}},
        {"stomatal ratio", [](ParamSet&) {}, "Stomatal Ratio (Upper Surface)", {"50 %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh set, so changes do not add up from one case to the next.
        ParamSet set = MakeParamSet(0, 1, "Set");
        c.change(set);
        EXPECT_EQ(Under(set, c.head), c.texts);
    }
}

TEST(FileDetailsTreeTexts, RecordingTextsAndTreatments) {
    ScratchFolder folder;
    SetRecord set = MakeSet(0, 1, "Timed", "", 0);
    set.RecordingType = 2;
    set.RecordInterval = 5;
    set.UseSteadyPn = 1;
    set.SteadyPnValue = 0.25f;
    set.RecordsPerBlock = 2;
    set.BlockFrequency = 1.5f;
    // The two treatment switches are set against each other, so the result shows which of them was
    // used.
    set.UseTreatments = 0;
    set.SoilUseTreatments = 1;
    set.Treatment.Path = folder.File("missing.trt");
    struct Case {
        bool closed;
        const char* text;
        const char* treatment;
    };
    // The open case uses the interval, steady value and block numbers set above, and
    // UseTreatments, which is off. The closed case shows the limits for CO2 and time instead and
    // goes by SoilUseTreatments. That switch is on, so the treatment file is looked for, and its
    // absence is reported.
    const Case cases[] = {
        {false,
         "Timed Recording - : - Interval = 5.00 - : - Steady PN = 0.25 - : - 2 Records @ 1.50",
         "Treatments Disabled"},
        {true, "Delta CO2 = 60.00 - : - Max Time = 60.00", "Errors Loading File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFileDetailsTree tree;
        tree.AddRecording(CFileDetailsTree::kTop, set, c.closed);
        EXPECT_EQ(ChildrenOf(tree.Model(), "Recording"), std::vector<std::string>{c.text});
        EXPECT_EQ(ChildrenOf(tree.Model(), "Treatment"), std::vector<std::string>{c.treatment});
    }
}

// Records of every kind made of damaged bytes: the tree is built in full and
// no text is read past its field.
TEST(FileDetailsTree, DamagedRecordsStillBuildATree) {
    ScratchFolder folder;
    // The file exists but holds a single byte, so none of the five kinds can read it and the tree
    // has to cope with a damaged file as well as damaged records.
    const std::string rsp = folder.Write("r.rsp", "x");
    // Zeros give empty texts. 0xFF makes each 32-bit integer -1 and each float not a number. 0x41
    // fills the text fields with units that have no terminator, and 0x7F gives very large positive
    // numbers, which would be far out of range as an index or a count.
    const uint8_t fills[] = {0x00, 0xFF, 0x41, 0x7F};
    for (uint8_t fill : fills) {
        // The cast makes the trace print a number; as a byte it would be printed as a character.
        SCOPED_TRACE(static_cast<int>(fill));
        const std::string bytes(CFileDetailsTree::BatchImage::kSize, static_cast<char>(fill));
        const uint8_t* p = U8(bytes);
        // One tree takes all five kinds in turn, so each Set call also has to replace what the one
        // before had left.
        CFileDetailsTree tree;
        tree.SetResponse(rsp, p);
        EXPECT_FALSE(tree.BuildModel().Empty());
        tree.SetParameters(rsp, p, folder.Path());
        EXPECT_FALSE(tree.BuildModel().Empty());
        tree.SetTreatment(rsp, p, p);
        EXPECT_FALSE(tree.BuildModel().Empty());
        tree.SetBatchResponse(rsp, p, p);
        EXPECT_FALSE(tree.BuildModel().Empty());
        tree.SetSettings(rsp, p, p, p, folder.Path());
        EXPECT_FALSE(tree.BuildModel().Empty());
    }
}

}  // namespace
