// The library's entry points as the main program calls them.

#include "analysis/dialogs/TabrixExports.h"

#include <string>

#include "analysis/dialogs/tests/QuickCheckFixture.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"

namespace {

using datafiles::File;
using datafiles::Full;

// The library shows its dialogs in the test's user interface for one test.
class TabrixExports : public QuickCheckFixture {
protected:
    TabrixExports() { TabrixDll_UseUi(&ui); }
    ~TabrixExports() override { TabrixDll_UseUi(nullptr); }

    struct Answer {
        std::string name;
        int result = 0;
        int changed = 1000;
    };
    // As the main program calls it: result 0 and changed 1000 preset.
    static Answer QuickCheck(const std::string& path, int type, int asker, int specific = 101) {
        Answer a{path};
        std::string exportName = "/home/anna/Options.opt";
        TabrixDll_DoQuickCheck(&exportName, "/app/Help/Recording.hlp", type, &a.name, &a.result,
                               &a.changed, asker, specific);
        EXPECT_EQ(exportName, "/home/anna/Options.opt") << "not read, not written";
        return a;
    }
};

TEST_F(TabrixExports, AQuickCheckOfAFileInOrderAsksNothing) {
    const std::string path = folder.Write("leaf.dat", File(Full(9)));
    Runs();
    const Answer a = QuickCheck(path, 8000, 4);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

TEST_F(TabrixExports, AQuickCheckOfADumpIsRefused) {
    const std::string path = folder.Write("dump.dmp", File(Full(2)));
    host.ExpectMessageBox("Unable to Process file.", platform::IDOK);
    const Answer a = QuickCheck(path, 9000, 4);
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

TEST_F(TabrixExports, WithoutAUserInterfaceThePresetsStay) {
    TabrixDll_UseUi(nullptr);
    const std::string path = folder.Write("leaf.dat", File(Full(12)));
    const Answer a = QuickCheck(path, 8000, 4);
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

// The check is modal over the window that asked: nothing else can be done
// there meanwhile, and a second check is refused until the first ends.
TEST_F(TabrixExports, TheCheckIsModalOverTheAskingWindow) {
    const std::string path = folder.Write("leaf.dat", File({2, 0, 2}));
    const std::string other = folder.Write("other.dat", File(Full(12)));
    static const platform::DialogTemplate tmpl{
        102,
        "Pelno QVT",
        {0, 0, 200, 100},
        platform::WS_POPUP,
        {platform::dlg::DefPushButton("OK", 1, {10, 10, 60, 24})},
        {}};
    platform::Dialog main(tmpl, ui);
    main.SetMenu(platform::Menu::FromItems({{0, "&File", 0, {{32821, "&Export Data...", 0, {}}}}}));
    int commands = 0;
    main.OnCommand(32821, 0, [&] { ++commands; });
    Answer first;
    host.ExpectDialog(102, [&](auto& s) {
        s.Do([&](platform::Dialog&) { first = QuickCheck(path, 8000, 4); }).Click(platform::IDOK);
    });
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetOwner()->GetWindowText(), "Checking Session Count..");
             EXPECT_FALSE(main.IsWindowEnabled());
             EXPECT_FALSE(platform::UserInput::ChooseMenu(main, 32821));
             const Answer second = QuickCheck(other, 8000, 4);
             EXPECT_EQ(second.result, 0);
             EXPECT_EQ(second.name, other);
         }).Click(kOk);
    });
    EXPECT_EQ(main.DoModal(), platform::IDOK);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(Read("leaf.dat"), datafiles::Rewritten({2, 0, 2}, 1, 3));
}

TEST_F(TabrixExports, RecalculationIsNotAvailableYet) {
    std::string options = "/home/anna/Options.opt";
    host.ExpectMessageBox("Recalculation is not available yet.", platform::IDOK);
    TabrixDll_DoRecalculation("/home/anna", &options, "/app/Help/Recording.hlp");
    EXPECT_EQ(options, "/home/anna/Options.opt");
}

}  // namespace
