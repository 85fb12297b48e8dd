/*
 * Checks that the repair classes open the right dialog for each kind of settings file and hand its
 * outcome back to the caller. Each test first queues on the scripted host the dialog it expects
 * and the clicks to make there, then calls the repair method, and lastly has the host verify that
 * the script was used. The details tests go through ExpectDetails, which looks up texts in the
 * dialog's tree with TreeHas. The fixture shares one host, user interface and scratch folder among
 * the steps of a test.
 */
#include "app/CRecordingSettingsRepair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/users/CMendraFileRepair.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Ui.h"

namespace {

using Script = platform::ScriptedHost::DialogScript;

// The recording control's repairs reach the repair library beside the
// program, and its dialogs run on the control's user interface.
struct RecordingRepair : ::testing::Test {
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The loop needs the clock, the user interface needs the loop and the host, and the
    // repair needs the user interface.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    testfiles::ScratchFolder folder;
    CRecordingSettingsRepair repair{ui};
};

TEST_F(RecordingRepair, ResponseAndTreatmentFilesReachTheirOwnDialogs) {
    // Stops the test here if the library can't be loaded, as the dialogs below would then fail for
    // a less obvious reason.
    ASSERT_TRUE(SorvikRepairExports::Load().IsLoaded());
    struct Case {
        const char* file;
        uint32_t dialog;
        bool response;
    };
    for (const Case& c : {Case{"Anna.rsp", 2004, true}, Case{"Anna.trt", 2005, false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.File(c.file);
        // Has to be queued before the repair call, which opens the dialog and returns only with
        // its result.
        host.ExpectDialog(c.dialog, [](Script& s) { s.Click(2002); });  // Recreate
        std::string newPath;
        const int result = c.response ? repair.FixRspFile(path, newPath, folder.Path(), "Anna")
                                      : repair.FixTrtFile(path, newPath, folder.Path(), "Anna");
        // Verified on each pass, so that a dialog that never opened is reported under the file
        // name being traced.
        host.Verify();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(newPath, path);
        // The test never writes the file itself, so its presence shows that the repair created it.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST_F(RecordingRepair, AMinorErrorOpensTheHelpOfTheFolderGiven) {
    host.ExpectDialog(2006, [](Script& s) { s.Click(2022).Click(platform::IDOK); });
    // The expected path is the folder argument "/app/Help/" followed by the help file's name, so
    // the folder is passed with its closing slash.
    host.ExpectHelp("/app/Help/Pelno2.hlp", 50000);
    std::string text;
    EXPECT_EQ(repair.MinorFileError(5000, 90, text, "/app/Help/"), 1);
    host.Verify();
    EXPECT_EQ(text, "Response File\r\nFile Error [Requested Index Not Found]");
}

// Whether the details tree holds a node with the text.
bool TreeHas(const platform::TreeView& tree, platform::HTREEITEM item, const std::string& text) {
    // Walks the siblings and, for each, its children by recursion. Item 0 ends a level, so an
    // empty tree or a leaf's missing child simply gives false. The text must match in full, not in
    // part.
    for (; item != 0; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text || TreeHas(tree, tree.GetChildItem(item), text)) {
            return true;
        }
    }
    return false;
}

// Expects the details view with its caption and the texts it must show.
void ExpectDetails(platform::ScriptedHost& host, const std::string& caption,
                   std::vector<std::string> texts) {
    // The caption and texts are captured by copy because the script runs later, when ExpectDetails
    // has returned and its parameters are gone.
    host.ExpectDialog(2007, [caption, texts](Script& s) {
        s.Do([caption, texts](platform::Dialog& view) {
             EXPECT_EQ(view.GetWindowText(), caption);
             const auto* tree = view.GetDlgItemAs<platform::TreeView>(2024);
             // A failed ASSERT leaves only this inner function, which keeps the loop below from
             // using a null tree.
             ASSERT_NE(tree, nullptr);
             for (const std::string& text : texts) {
                 EXPECT_TRUE(TreeHas(*tree, tree->GetRootItem(), text)) << text;
             }
         }).Key(platform::VK_ESCAPE);
    });
}

TEST_F(RecordingRepair, TheEditorsDetailsViewsShowTheCallersRecords) {
    Response response;
    response.Name.Set("Morning curve");
    ExpectDetails(host, "Response File", {"Current Response", "Morning curve"});
    repair.ShowRspDetails(folder.File("a.rsp"), response);

    TreatmentGroup group;
    group.Name.Set("Plots");
    // Index 9 is the tenth item, so finding its name shows that the listing goes that far.
    group.ItemName[9].Set("Last item");
    ExpectDetails(host, "Treament File", {"Current Treatment", "Plots", "Last item"});
    repair.ShowTrtDetails(folder.File("a.trt"), group);

    // The editor's batch: its head and ten levels; the file need only exist
    // for the levels to be listed.
    const std::string rsb = folder.Write("a.rsb", "");
    BatchHead head;
    head.Name.Set("Ten steps");
    // Sized before writing, because Write fills raw bytes in place. The finished block is the head
    // followed directly by ten levels, so level n starts at BatchHead::kSize + n *
    // BatchLevel::kSize.
    std::string block(BatchHead::kSize, '\0');
    head.Write(reinterpret_cast<uint8_t*>(block.data()));
    for (int n = 0; n < 10; ++n) {
        BatchLevel level;
        level.RspName.Set("Curve " + std::to_string(n + 1));
        std::string bytes(BatchLevel::kSize, '\0');
        level.Write(reinterpret_cast<uint8_t*>(bytes.data()));
        block += bytes;
    }
    ExpectDetails(host, "Batch Response File",
                  {"Ten steps", "Current Batch Response", "Level 4 [Current]", "Curve 10"});
    // The current level is passed counting from 0 but shown counting from 1: 3 appears as "Level 4
    // [Current]".
    repair.ShowRsbDetails(rsb, block, 3);
    host.Verify();
}

TEST_F(RecordingRepair, TheUsersControlsDetailsViewsReachTheLibrary) {
    CMendraFileRepair mendra(ui, [] { return std::string("/app"); });
    ParamSet set;
    set.name.Set("Leaf set");
    ExpectDetails(host, "Parameters File", {"Current Parameter", "Leaf set"});
    mendra.ShowPrmDetails(folder.File("a.prm"), set, "/app");

    CSetFile file;
    file.m_Set.Name = "Field set";
    CSetFile::MainBytes main;
    // The record is made after the name is set, since only what the set holds at this point
    // reaches the bytes. The graph and range blocks stay all zero.
    file.ToRecord(main);
    const std::array<uint8_t, CSetFile::kGraphSize> graph{};
    const std::array<uint8_t, CSetFile::kRangeSize> ranges{};
    ExpectDetails(host, "Settings File", {"Current Setting", "Field set"});
    mendra.ShowSetDetails(folder.File("a.set"), main, graph, ranges, "/app");

    ExpectDetails(host, "User Details", {"Current User Settings", "Failed to load user file"});
    // No user file is written first, so the view is expected to open all the same and show the
    // load failure in its tree.
    mendra.ShowUsrDetails(folder.File("anna.usr"), "/app");
    host.Verify();
}

}  // namespace
