// The header and body option dialogs of the export: what each file type
// shows, what the defined options add, what OK refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/dialogs/CExportOptionsDlgs.h"
#include "analysis/dialogs/ExportFlags.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/Window.h"

namespace {

using namespace exportflags;
using platform::Dialog;
using Header = CHeaderExportOptionsDlg;
using Body = CBodyExportOptionsDlg;

// Drives the two export option dialogs through scripted user actions and checks their controls and
// the flags they leave. Each test registers a script, and any message boxes it expects, on the
// fixture's host, then calls Run, which plays the script against the open dialog. Checks inside
// the script see the live controls; those after Run see the stored result. The helpers read a
// control's state by its id.
struct ExportOptionsDlgs : platform::UiTest {
    static bool Visible(Dialog& d, uint32_t id) { return d.GetDlgItem(id)->IsWindowVisible(); }
    static bool Enabled(Dialog& d, uint32_t id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
    static std::vector<std::string> Entries(Dialog& d) {
        // The cast is unchecked, so kIdDefined has to name a combo box. Entries come back in list
        // order, which the comparisons rely on.
        auto* combo = static_cast<platform::ComboBox*>(d.GetDlgItem(Header::kIdDefined));
        std::vector<std::string> entries;
        for (int i = 0; i < combo->GetCount(); ++i) {
            entries.push_back(combo->GetLBText(i));
        }
        return entries;
    }

    // Dialogs keep to this window as parent; as a fixture member it outlives those made inside a
    // test.
    platform::Window parent{ui, "export"};
};

// A defined option chosen on a fresh dialog, then OK.
TEST_F(ExportOptionsDlgs, HeaderDefinedOptionsFollowTheFileType) {
    struct Case {
        int fileType;
        // Position in this file type's own list, so the same number can mean different options: 2
        // is "User Info" for 8000 but "System Info" for 9000.
        int entry;
        std::vector<std::string> entries;
        bool userShown;
        int32_t flags;
    };
    const std::vector<std::string> all = {"User Defined", "All Options", "User Info",
                                          "System Info"};
    // Type 9000 has no "User Info" entry, in step with its hidden user boxes, so "System Info"
    // moves up from 3 to 2.
    const std::vector<std::string> dump = {"User Defined", "All Options", "System Info"};
    const int32_t user = kUserInfo | kUserName | kHeaderComment;
    const Case cases[] = {
        {8000, 1, all, true, kSessionTime | user | kSystemInfo | kInstrument | kProbe},
        {8000, 2, all, true, user},
        {11000, 3, all, true, kSystemInfo | kInstrument | kProbe},
        {10000, 3, all, true, kSystemInfo | kInstrument | kProbe},
        {9000, 1, dump, false, kSessionTime | kSystemInfo | kInstrument},
        {9000, 2, dump, false, kSystemInfo | kInstrument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileType) + " " + std::to_string(c.entry));
        // A new dialog for each case, so no flags or change mark carry over from the one before.
        Header dlg(&parent);
        host.ExpectDialog(Header::IDD, [&](platform::ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                EXPECT_EQ(Entries(d), c.entries);
                for (uint32_t id : {Header::kIdUserInfo, Header::kIdUserName,
                                    Header::kIdHeaderComment, Header::kIdProbe}) {
                    EXPECT_EQ(Visible(d, id), c.userShown) << id;
                }
                // These three show for every file type in the table, 9000 included.
                for (uint32_t id :
                     {Header::kIdSessionTime, Header::kIdSystemInfo, Header::kIdInstrument}) {
                    EXPECT_TRUE(Visible(d, id)) << id;
                }
                // Nothing chosen yet: the sub-options wait for their group.
                EXPECT_FALSE(Enabled(d, Header::kIdUserName));
                EXPECT_FALSE(Enabled(d, Header::kIdInstrument));
            });
            s.Select(Header::kIdDefined, c.entry).Do([&](Dialog& d) {
                EXPECT_EQ(d.IsDlgButtonChecked(Header::kIdSystemInfo) == 1,
                          (c.flags & kSystemInfo) != 0);
                // A sub-option is enabled exactly when its group is on. Entry 3 on type 8000 sets
                // only system bits, so the instrument box opens while the user name box stays
                // disabled.
                EXPECT_EQ(Enabled(d, Header::kIdInstrument), (c.flags & kSystemInfo) != 0);
                EXPECT_EQ(Enabled(d, Header::kIdUserName), (c.flags & kUserInfo) != 0);
            });
            s.Click(platform::IDOK);
        });
        EXPECT_EQ(dlg.Run(c.fileType, 0, "tabrix.hlp"), platform::IDOK);
        EXPECT_EQ(dlg.m_iFlags, c.flags);
        EXPECT_EQ(dlg.m_bChanged, 1);
        host.Verify();
    }
}

// OK refuses a group without its options and stays open; "User Defined"
// changes nothing; Cancel leaves the dialog unchanged.
TEST_F(ExportOptionsDlgs, HeaderOkRefusesAGroupWithoutOptions) {
    Header dlg(&parent);
    host.ExpectDialog(Header::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Select(Header::kIdDefined, 0).Do([](Dialog& d) {
            EXPECT_EQ(static_cast<Header&>(d).m_bChanged, 0);
        });
        // Four OKs follow, and only the last closes the dialog: nothing chosen, user group without
        // an option, system group without an option, then both groups filled.
        s.Click(platform::IDOK);
        s.Click(Header::kIdUserInfo).Click(platform::IDOK);
        s.Click(Header::kIdUserName).Click(Header::kIdSystemInfo).Click(platform::IDOK);
        s.Click(Header::kIdProbe).Click(platform::IDOK);
    });
    // One message for each refused OK, listed in the order the clicks above cause them.
    host.ExpectMessageBox("Please Select options(s)", platform::IDOK);
    host.ExpectMessageBox("Please Select at least one User Information Option", platform::IDOK);
    host.ExpectMessageBox("Please Select at least one System Information Option", platform::IDOK);
    EXPECT_EQ(dlg.Run(8000, 0, "tabrix.hlp"), platform::IDOK);
    // One sub-option is enough for a group: the header comment and instrument bits are still
    // clear, yet OK accepts.
    EXPECT_EQ(dlg.m_iFlags, kUserInfo | kUserName | kSystemInfo | kProbe);
    host.Verify();
}

TEST_F(ExportOptionsDlgs, BodyBoxesFollowTheFileType) {
    struct Case {
        int fileType;
        bool treatmentsShown;
        bool dropShown;
    };
    // The two columns differ only for 11000, which offers treatments but not the drop box.
    const Case cases[] = {
        {8000, true, true},
        {10000, true, true},
        {11000, true, false},
        {9000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileType);
        Body dlg(&parent);
        host.ExpectDialog(Body::IDD, [&](platform::ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                for (uint32_t id : {Body::kIdTreatments, Body::kIdGroup, Body::kIdComments}) {
                    EXPECT_EQ(Visible(d, id), c.treatmentsShown) << id;
                }
                EXPECT_EQ(Visible(d, Body::kIdDropKfl), c.dropShown);
                // Unlike grouping, the drop box waits for no other box: where it is shown it is
                // enabled from the start.
                EXPECT_EQ(Enabled(d, Body::kIdDropKfl), c.dropShown);
                EXPECT_FALSE(Enabled(d, Body::kIdGroup));
            });
            if (c.treatmentsShown) {
                // Grouping comes with treatments; its bit stays when they go.
                s.Click(Body::kIdTreatments).Do([](Dialog& d) {
                    EXPECT_TRUE(Enabled(d, Body::kIdGroup));
                });
                // The last click turns treatments off again, after grouping and comments were set.
                s.Click(Body::kIdGroup).Click(Body::kIdComments).Click(Body::kIdTreatments);
                s.Do([](Dialog& d) { EXPECT_FALSE(Enabled(d, Body::kIdGroup)); });
            }
            s.Click(platform::IDOK);
        });
        EXPECT_EQ(dlg.Run(c.fileType, kDataOnly, "tabrix.hlp"), platform::IDOK);
        // With treatments shown, kTreatments is absent after its second click while
        // kGroupByTreatment remains. Type 9000 had nothing clicked, so the flags passed to Run
        // come back as they were and m_bChanged stays 0.
        EXPECT_EQ(dlg.m_iFlags,
                  c.treatmentsShown ? kDataOnly | kGroupByTreatment | kComments : kDataOnly);
        EXPECT_EQ(dlg.m_bChanged, c.treatmentsShown ? 1 : 0);
        host.Verify();
    }
}

}  // namespace
