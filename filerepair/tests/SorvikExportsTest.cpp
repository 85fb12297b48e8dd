/*
 * Calls the exported SorvikDll_ functions the way an outside caller would, with C strings and a
 * 260-byte buffer. A test queues the message boxes and dialogs it expects on the scripted host,
 * makes the call, and then judges the return code, the buffer and the files in the scratch folder.
 * The buffer starts as all zeros, so a call that obtains no file can be seen to have left it
 * alone. The exports take no UI argument; the fixture's UiScope supplies it, and the last test
 * runs without one.
 */
#include "filerepair/SorvikExports.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "filerepair/CMinorFileErrorDlg.h"
#include "filerepair/CResponseFileErrorDlg.h"
#include "filerepair/CUserFileErrorDlg.h"
#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CUserFile.h"

namespace {

using namespace repairtest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Buffer = std::array<char, 260>;

struct Exports : ::testing::Test, CallerUi {
    ScratchFolder folder;
    // The base class CallerUi is built before the members and outlives them, so ui is valid for
    // the whole life of the scope.
    UiScope scope{ui};
    Buffer buffer{};

    std::string GoodUser(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CUserFile user(host, clock);
        user.SetDefaultUserDetails();
        user.m_Block1.UserName = "Anna";
        EXPECT_EQ(user.DoSave(path), 1);
        return path;
    }
    std::string Written() const { return std::string(buffer.data()); }
    // Compares all 260 bytes, so even a write behind a leading terminator would be noticed.
    bool Untouched() const { return buffer == Buffer{}; }
};

TEST_F(Exports, AMissingUserFileFindsTheUsersOwnFileAfterYes) {
    const std::string candidate = GoodUser(folder.File("Users/Anna/Anna.usr"));
    const std::string missing = folder.File("Old/Anna.usr");
    // The search combines the user folder with the name: Users plus Anna leads to
    // Users/Anna/Anna.usr, while the missing file was under Old.
    host.ExpectMessageBox("Found user file '" + candidate + "'\r\nUse this file?",
                          platform::MB_YESNO | platform::MB_ICONQUESTION, IDYES);
    EXPECT_EQ(
        SorvikDll_FixUsrFile(missing.c_str(), buffer.data(), folder.File("Users").c_str(), "Anna"),
        1);
    host.Verify();
    EXPECT_EQ(Written(), candidate) << "no dialog";
}

TEST_F(Exports, AUserFile10IsUpgradedInPlace) {
    std::filesystem::create_directories(folder.File("Users/Anna"));
    const std::string file = folder.Write("Users/Anna/Anna.usr", UserFileV10(1));
    host.ExpectMessageBox("Attempt to upgrade User File?", IDYES);
    host.ExpectMessageBox("Successfully converted User File V1.0 to V1.1", IDOK);
    EXPECT_EQ(
        SorvikDll_FixUsrFile(file.c_str(), buffer.data(), folder.File("Users").c_str(), "Anna"), 1);
    host.Verify();
    EXPECT_EQ(Written(), file);
    EXPECT_EQ(ReadBytes(file + ".bak"), UserFileV10(1));
}

TEST_F(Exports, AUserFileThatCannotBeRepairedLeavesTheBufferAlone) {
    const std::string missing = folder.File("Users/Anna/Anna.usr");
    host.ExpectDialog(CUserFileErrorDlg::IDD, [](Script& s) { s.Click(IDCANCEL); });
    EXPECT_EQ(
        SorvikDll_FixUsrFile(missing.c_str(), buffer.data(), folder.File("Users").c_str(), "Anna"),
        0);
    host.Verify();
    EXPECT_TRUE(Untouched());
}

TEST_F(Exports, APathTooLongForTheCallersBufferIsRefusedNotCut) {
    // The two folder names and their slash make 261 characters before the scratch folder and
    // /Anna.usr are added. They are split because common file systems limit a single name to 255
    // bytes.
    const std::string deep = folder.File(std::string(200, 'a') + "/" + std::string(60, 'b'));
    const std::string file = GoodUser(deep + "/Anna.usr");
    // 259 characters and the terminator just fill the buffer; the ASSERT stops the test if the
    // path would fit after all.
    ASSERT_GT(file.size(), 259u);
    host.ExpectMessageBox("The path of the file to use is too long", IDOK,
                          platform::ScriptedHost::Match::Contains);
    EXPECT_EQ(SorvikDll_FixUsrFile(file.c_str(), buffer.data(), deep.c_str(), ""), 0);
    host.Verify();
    EXPECT_TRUE(Untouched());
}

TEST_F(Exports, ResponseAndTreatmentFilesGoStraightToTheirDialogs) {
    const std::string file = folder.File("Users/Anna/Settings/Anna.rsp");
    host.ExpectDialog(CResponseFileErrorDlg::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             // The template's caption: no user name in it.
             EXPECT_EQ(d.GetWindowText(), "Response File Error");
         }).Click(CRepairDlg::kIdRecreate);
    });
    // The test makes none of the folders itself, so a return of 1 with the file in place means
    // Users/Anna/Settings was created too.
    EXPECT_EQ(SorvikDll_FixRspFile(file.c_str(), buffer.data(), folder.File("Users/Anna").c_str(),
                                   "not used"),
              1);
    host.Verify();
    EXPECT_EQ(Written(), file);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(Exports, AnAddOnFileIsRepairedOnlyWhenAFileWasNamed) {
    const std::string file = folder.File("Users/Anna/Settings/Anna.kfl");
    host.ExpectDialog(2021, [](Script& s) { s.Click(IDOK); });
    // OK closes the dialog without a file having been located or made, so the export returns 0
    // despite the IDOK.
    EXPECT_EQ(
        SorvikDll_FixKflFile(file.c_str(), buffer.data(), folder.File("Users").c_str(), "Anna"), 0);
    host.Verify();
    EXPECT_TRUE(Untouched());
}

TEST_F(Exports, MinorFileErrorShowsItsDialogAndHandsBackTitleAndStatus) {
    struct Case {
        int type;
        const char* title;
    };
    const Case cases[] = {{2000, "Settings File"},  {3000, "Parameters File"},
                          {4000, "Treatment File"}, {5000, "Response File"},
                          {1000, "Unknown Mode"},   {13000, "Unknown Mode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The script runs inside this same round of the loop, so c can be captured by reference.
        // Help leaves the dialog open, which is why OK can still be clicked after it.
        host.ExpectDialog(CMinorFileErrorDlg::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), c.title);
                 EXPECT_EQ(d.GetDlgItemText(CMinorFileErrorDlg::kIdStatus),
                           CFileHelper::GetStatusText(91));
             })
                .Click(CMinorFileErrorDlg::kIdHelp)
                .Click(IDOK);
        });
        host.ExpectHelp("/app/Help/Pelno2.hlp", 50000);
        Buffer text{};
        EXPECT_EQ(SorvikDll_MinorFileError(c.type, 91, text.data(), "/app/Help"), 1);
        host.Verify();
        EXPECT_EQ(std::string(text.data()),
                  std::string(c.title) + "\r\n" + CFileHelper::GetStatusText(91));
    }
    // A code without a text of its own gets the fallback text.
    host.ExpectDialog(CMinorFileErrorDlg::IDD, [](Script& s) { s.Click(IDOK); });
    Buffer text{};
    EXPECT_EQ(SorvikDll_MinorFileError(3000, 77, text.data(), "/app/Help"), 1);
    EXPECT_EQ(std::string(text.data()), "Parameters File\r\nUnknown Error Type [77]");
}

TEST_F(Exports, TheProbeAndChamberFileThatIsNotThereHasNothingToFix) {
    // An absent file counts as success here, unlike in the user file export above, which returns 0
    // when a missing file stays missing.
    EXPECT_EQ(SorvikDll_FixHqvFile(folder.File("Pelno.hqv").c_str(), folder.Path().c_str()), 1);
    EXPECT_TRUE(host.Log().empty());
}

TEST(ExportsWithoutUi, NothingIsAskedAndNothingChanges) {
    ScratchFolder folder;
    const std::string file = folder.Write("Anna.usr", UserFileV10(1));
    Buffer buffer{};
    // The braced list deduces one function pointer type, so the six exports must share a
    // signature; the HQV export takes no buffer and is called on its own below.
    for (auto fix : {SorvikDll_FixUsrFile, SorvikDll_FixSetFile, SorvikDll_FixPrmFile,
                     SorvikDll_FixRspFile, SorvikDll_FixTrtFile, SorvikDll_FixKflFile}) {
        // The V1.0 file could be upgraded, but with nobody to say yes each export returns 0 and
        // the bytes stay.
        EXPECT_EQ(fix(file.c_str(), buffer.data(), folder.Path().c_str(), "Anna"), 0);
    }
    EXPECT_EQ(buffer, Buffer{});
    EXPECT_EQ(ReadBytes(file), UserFileV10(1));
    EXPECT_EQ(SorvikDll_FixHqvFile(file.c_str(), folder.Path().c_str()), 0);
    Buffer text{};
    // The title and status text are still built, and 1 is returned, when there is no UI to show a
    // dialog.
    EXPECT_EQ(SorvikDll_MinorFileError(2000, 90, text.data(), "/h"), 1);
    EXPECT_EQ(std::string(text.data()), "Settings File\r\n" + CFileHelper::GetStatusText(90));
}

}  // namespace
