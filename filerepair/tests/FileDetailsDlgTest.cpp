/*
 * Opens the details dialog through the exported functions and checks what appears on the screen:
 * title, show state, layout and the behaviour of the tree. The dialog is modal, so its checks are
 * queued as a script that runs inside the call and ends with Escape, which lets the call return.
 * The exports take no user interface as an argument; a UiScope has to be alive around the call to
 * provide it.
 */
#include "filerepair/CFileDetailsDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "filerepair/tests/DetailsTestFiles.h"
#include "filerepair/tests/RepairTestSupport.h"
#include "platform/ui/TreeView.h"

namespace {

using namespace repairtest;
using namespace detailstest;
using platform::HTREEITEM;

// The pointer is borrowed from the string, which must stay alive and unchanged while it is used.
const uint8_t* U8(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// A fatal ASSERT is not possible in a function that returns a value, hence the EXPECT.
platform::TreeView& TreeOf(platform::Dialog& dlg) {
    auto* tree = dynamic_cast<platform::TreeView*>(dlg.GetDlgItem(CFileDetailsDlg::kIdTree));
    EXPECT_NE(tree, nullptr);
    return *tree;
}

bool IsExpanded(const platform::TreeView& tree, HTREEITEM item) {
    return tree.GetItemState(item, platform::TVIS_EXPANDED) != 0;
}

TEST(FileDetailsDlg, AnUnreadableUserFileOpensAndEscapeClosesIt) {
    CallerUi caller;
    UiScope scope(caller.ui);
    // The two widths lie on both sides of the limit: at 640 the dialog opens maximised, at 641 in
    // normal size.
    for (const int width : {640, 641}) {
        SCOPED_TRACE(width);
        caller.host.SetWorkAreaWidth(width);
        caller.host.ExpectDialog(CFileDetailsDlg::IDD, [width](Script& s) {
            s.Do([width](platform::Dialog& dlg) {
                 EXPECT_EQ(dlg.GetWindowText(), "User Details");
                 EXPECT_EQ(dlg.GetShowState(),
                           width > 640 ? platform::SW_SHOWNORMAL : platform::SW_SHOWMAXIMIZED);
                 platform::TreeView& tree = TreeOf(dlg);
                 EXPECT_EQ(tree.GetWindowRect().Width(), dlg.GetClientRect().Width());
                 EXPECT_EQ(tree.GetWindowRect().Height(), dlg.GetClientRect().Height());
                 EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Current User Settings");
             }).Key(platform::VK_ESCAPE);
        });
        SorvikDll_ShowUsrDetails("/nowhere/anna.usr", "/app");
    }
    caller.host.Verify();
}

// A double click opens and closes a branch; on a value node it does nothing.
TEST(FileDetailsDlg, ADoubleClickTogglesBranchesOnly) {
    CallerUi caller;
    UiScope scope(caller.ui);
    const std::string response = MakeResponse(0, 5, "Curve").ToBytes();
    caller.host.ExpectDialog(CFileDetailsDlg::IDD, [](Script& s) {
        s.Do([](platform::Dialog& dlg) {
             EXPECT_EQ(dlg.GetWindowText(), "Response File");
             platform::TreeView& tree = TreeOf(dlg);
             const HTREEITEM root = tree.GetRootItem();
             EXPECT_EQ(tree.GetItemText(root), "Unnamed File");
             // The path goes from the file node to the current response, to its name and on to the
             // description, by the first child each time.
             const HTREEITEM current = tree.GetChildItem(root);
             const HTREEITEM name = tree.GetChildItem(current);
             const HTREEITEM description = tree.GetChildItem(name);
             // The branch has to start open, or the first double click below would open it instead
             // of closing it.
             ASSERT_TRUE(IsExpanded(tree, name));
             tree.ClickItem(name, true);
             EXPECT_FALSE(IsExpanded(tree, name));
             tree.ClickItem(name, true);
             EXPECT_TRUE(IsExpanded(tree, name));
             tree.ClickItem(description, true);
             EXPECT_FALSE(tree.ItemHasChildren(description));
             EXPECT_FALSE(IsExpanded(tree, description));
             EXPECT_TRUE(IsExpanded(tree, name));
         }).Key(platform::VK_ESCAPE);
    });
    SorvikDll_ShowRspDetails("", U8(response));
    caller.host.Verify();
}

TEST(FileDetailsDlg, EveryExportShowsItsKind) {
    CallerUi caller;
    UiScope scope(caller.ui);
    // One zeroed block of the batch image's size stands in for each record that the exports read.
    const std::string block(CFileDetailsTree::BatchImage::kSize, '\0');
    const uint8_t* p = U8(block);
    struct Case {
        const char* title;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Treament File", [p] { SorvikDll_ShowTrtDetails("", p, p); }},
        {"Response File", [p] { SorvikDll_ShowRspDetails("", p); }},
        {"Batch Response File", [p] { SorvikDll_ShowRsbDetails("", p, p); }},
        {"Parameters File", [p] { SorvikDll_ShowPrmDetails("", p, "/app"); }},
        {"Settings File", [p] { SorvikDll_ShowSetDetails("", p, p, p, "/app"); }},
        {"User Details", [] { SorvikDll_ShowUsrDetails("", "/app"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string title = c.title;
        caller.host.ExpectDialog(CFileDetailsDlg::IDD, [title](Script& s) {
            s.Do([title](platform::Dialog& dlg) {
                 EXPECT_EQ(dlg.GetWindowText(), title);
                 // Even records made of zeros must give a tree with a root, not an empty window.
                 EXPECT_NE(TreeOf(dlg).GetRootItem(), HTREEITEM{0});
             }).Key(platform::VK_ESCAPE);
        });
        c.call();
    }
    caller.host.Verify();
}

// No UiScope exists here, so both calls have to return without opening a dialog, the second one
// even with a null record. Simply coming back is what is tested.
TEST(FileDetailsDlg, WithoutAUserInterfaceNothingIsShown) {
    SorvikDll_ShowUsrDetails("/nowhere/anna.usr", "/app");
    SorvikDll_ShowRspDetails("", nullptr);
}

}  // namespace
