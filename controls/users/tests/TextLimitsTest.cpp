/*
 * Types one 54-character address into four dialogs and checks that each edit shows no more than
 * its limit. Each case pairs the dialog's numbers with a function that opens it by its own route.
 * The shared loop hands that function a callback which queues the typing script, so the function
 * decides where the script falls among the other expected windows. The fixture's scripted host
 * plays the queue, and checking it ends each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/users/NewUserDlg.h"
#include "controls/users/tests/LoginTestSupport.h"
#include "controls/users/tests/ParametersEditorFixture.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CUserFile.h"

namespace {

using namespace petest;

// A long departmental address (54 characters).
const std::string kTyped = "dara.nolan.plant-physiology.lab@department.example.org";

struct TextLimits : ParametersEditorFixture {};

// Each edit of a name or an address takes no more than its file keeps: what
// the person sees typed is what is saved, never cut afterwards.
TEST_F(TextLimits, NameAndAddressEditsTakeWhatTheirFilesKeep) {
    MakeFiles({0}, {0});
    const std::string usr =
        logintest::MakeUserFile(dir.File("Al/Al.usr"), "Al", 1, 2, f.host, f.clock);
    struct Case {
        const char* name;
        uint32_t dialog;
        uint32_t edit;
        // One less than the matching file constant in each case, so the expected text follows that
        // constant if it changes.
        size_t kept;
        uint32_t close;
        // Runs what opens the dialog; `expectDialog` puts the dialog's script
        // where it comes among what the run shows.
        std::function<void(const std::function<void()>& expectDialog)> run;
    };
    const Case cases[] = {
        {"a new user's name", 219, 250, CUserFile::kNameChars - 1, 327,
         [&](const auto& expectDialog) {
             // Queued before DoModal, because the script must be waiting when the dialog runs.
             expectDialog();
             NewUserDlg dlg(f.ctrl, dir.Path(), [](const std::string&) { return 0; });
             EXPECT_EQ(dlg.DoModal(), IDCANCEL);
         }},
        {"the e-mail address", 205, 276, CUserFile::kEmailChars - 1, IDOK,
         [&](const auto& expectDialog) {
             // The dialog comes first and the question about saving second. The user file is then
             // loaded again, which proves that the text shown is also the text stored.
             expectDialog();
             f.host.ExpectMessageBox("Save Changes to Preferences?", IDYES);
             EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 0), 1);
             EXPECT_EQ(logintest::LoadUser(usr).m_Block1.Email,
                       kTyped.substr(0, CUserFile::kEmailChars - 1))
                 << "saved as it was shown";
         }},
        {"a set's name", 239, 406, CSetFile::kNameChars - 1, IDCANCEL,
         [&](const auto& expectDialog) {
             Open(0, 0);
             // The editor's own script is queued before the rename dialog's, since its click opens
             // that dialog. Its Cancel runs once the rename dialog has closed.
             Expect([](Script& s) { s.Click(PE::kIdSetRename).Click(PE::kIdCancel); });
             expectDialog();
             EXPECT_EQ(Modal(), IDCANCEL);
         }},
        {"a parameter set's name", 239, 406, decltype(ParamSet::name)::kChars - 1, IDCANCEL,
         [&](const auto& expectDialog) {
             Open(0, 0);
             Expect([](Script& s) { s.Click(PE::kIdParamRename).Click(PE::kIdCancel); });
             expectDialog();
             EXPECT_EQ(Modal(), IDCANCEL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run([&] {
            f.host.ExpectDialog(c.dialog, [&](Script& s) {
                s.Type(c.edit, kTyped)
                    .Do([&](platform::Dialog& d) {
                        EXPECT_EQ(d.GetDlgItemText(c.edit), kTyped.substr(0, c.kept));
                    })
                    .Click(c.close);
            });
        });
        // Checked inside the loop, so an expected window that did not appear is reported under its
        // own case's trace.
        f.host.Verify();
    }
}

}  // namespace
