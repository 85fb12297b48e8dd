/*
 * Checks how two repair dialogs treat a path that holds something unfit to be loaded. Both dialogs
 * are crossed with both kinds of unloadable file, giving four rounds. A round creates the object,
 * opens the dialog, expects an error box followed by the dialog itself, cancels it, and compares
 * the file's stat data from before and after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "filerepair/CSetFileErrorDlg.h"
#include "filerepair/CUserFileErrorDlg.h"
#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CFileHelper.h"

namespace {

using namespace repairtest;

struct UnloadableFile : ::testing::Test, CallerUi {
    ScratchFolder folder;
    // Built from folder, so it has to stay declared after it.
    std::string userDir = folder.File("Users/Anna");

    UnloadableFile() { std::filesystem::create_directories(userDir + "/Settings"); }
};

// A settings file that is no regular file (a FIFO) or larger than any
// settings file (a sparse file) is never read; the box of its repair dialog
// names the file and says what it is, and the file is left as it is.
TEST_F(UnloadableFile, TheRepairDialogsBoxNamesTheFileAndWhatItIs) {
    struct Kind {
        const char* name;
        std::string file;
        std::string prompt;
        uint32_t idd;
        std::function<std::unique_ptr<CRepairDlg>(const std::string& file)> make;
    };
    // Takes the unique_ptr of either dialog type by value and hands it back as the base type, so
    // the loop below can treat both alike.
    const auto prepare = [this](auto dlg, const std::string& file) {
        dlg->m_szFile = file;
        dlg->m_szUserDir = userDir;
        dlg->m_szUserName = "Anna";
        return std::unique_ptr<CRepairDlg>(std::move(dlg));
    };
    const Kind kinds[] = {
        {"settings file", userDir + "/Settings/Anna.set", "Set File contains Errors:\r\n\t",
         CSetFileErrorDlg::IDD,
         [&](const std::string& file) {
             return prepare(std::make_unique<CSetFileErrorDlg>(ui), file);
         }},
        {"user file", userDir + "/Anna.usr", "User File Contains Errors:\r\n\t",
         CUserFileErrorDlg::IDD,
         [&](const std::string& file) {
             return prepare(std::make_unique<CUserFileErrorDlg>(ui), file);
         }},
    };
    constexpr int64_t kLarge = CFileHelper::kMaxSettingsFileBytes + 4096;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string status;
        std::function<std::string(const std::string&)> named;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "File Error [Not a Regular File]",
         [](const std::string& path) { return "'" + path + "' is not a regular file."; }},
        {"a sparse file past the largest settings file",
         [](const std::string& path) {
             WriteBytes(path, "");
             // Growing the file by a resize writes no data, so a size 4096 bytes over the limit
             // needs hardly any disk space.
             std::filesystem::resize_file(path, kLarge);
         },
         "File Error [File Too Large]",
         [](const std::string& path) {
             return "'" + path + "' is too large to be a settings file (" + std::to_string(kLarge) +
                    " bytes).";
         }},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
            // Both cases use the same path, so the FIFO from the first has to go before the second
            // writes there; opening a FIFO for writing can block while nobody reads it. Removing a
            // file that is not there is no error.
            std::filesystem::remove(kind.file);
            c.make(kind.file);
            struct stat before {};
            // An ASSERT inside make leaves only that lambda, so this stat is what ends the test
            // when nothing was created.
            ASSERT_EQ(::stat(kind.file.c_str(), &before), 0);
            const std::unique_ptr<CRepairDlg> dlg = kind.make(kind.file);
            host.ExpectMessageBox(kind.prompt + c.status + "\r\n" + c.named(kind.file),
                                  platform::MB_OK, platform::IDOK);
            host.ExpectDialog(kind.idd, [](Script& s) { s.Click(platform::IDCANCEL); });
            EXPECT_EQ(dlg->DoModal(), platform::IDCANCEL);
            host.Verify();
            struct stat after {};
            ASSERT_EQ(::stat(kind.file.c_str(), &after), 0);
            // st_mode holds the file type as well as the permissions, so a FIFO replaced by a
            // regular file would show here.
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(after.st_mtime, before.st_mtime);
        }
    }
}

}  // namespace
