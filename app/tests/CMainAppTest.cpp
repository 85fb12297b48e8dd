#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/CMainApp.h"
#include "app/CMainDlg.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/device/InstanceLock.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// A lock folder of the test's own, so that tests never meet a running program.
class CMainAppTest : public ::testing::Test {
protected:
    CMainAppTest() {
        lockFolder = (std::filesystem::temp_directory_path() /
                      ("orvane-app-test-" + std::to_string(::getpid())))
                         .string();
        std::filesystem::create_directories(lockFolder);
        options.lockFolder = lockFolder;
        options.programPath = "/opt/orvane/bin/orvane";
        setenv("ORVANE_COM1", "/nonexistent/orvane-test-tty", 1);
    }
    ~CMainAppTest() override {
        std::filesystem::remove_all(lockFolder);
        unsetenv("ORVANE_COM1");
    }

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    CControlRegistry registry;  // no control at all
    std::string lockFolder;
    CMainApp::Options options;
};

// The main dialog as a test runs it: the folder it was given, and its end code.
class RecordingApp : public CMainApp {
public:
    using CMainApp::CMainApp;
    int endCode = platform::IDOK;
    std::string folderSeen;

protected:
    int RunMainDialog(CMainDlg& dlg) override {
        folderSeen = dlg.appFolder;
        return endCode;
    }
};

TEST_F(CMainAppTest, WithoutAnyControlTheProgramStartsAndEndsQuietly) {
    CMainApp app(loop, host, registry);
    EXPECT_EQ(app.InitInstance(options), 0);
    // The login cannot happen without the users control: the dialog ends with
    // OK, so no box is shown.
    EXPECT_EQ(app.LastDialogResult(), platform::IDOK);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(CMainAppTest, ASecondStartShowsTheBoxAndEnds) {
    auto first = platform::InstanceLock::Acquire(CMainApp::kInstanceLockName, lockFolder);
    ASSERT_NE(first, nullptr);
    host.ExpectMessageBox("An instance of Orvane.exe aready running", platform::MB_OK,
                          platform::IDOK);
    RecordingApp app(loop, host, registry);

    EXPECT_EQ(app.InitInstance(options), 0);
    EXPECT_EQ(app.LastDialogResult(), -1);
    EXPECT_TRUE(app.folderSeen.empty());  // no dialog was made

    // Once the first copy has ended, the program starts.
    first.reset();
    EXPECT_EQ(app.InitInstance(options), 0);
    EXPECT_EQ(app.folderSeen, "/opt/orvane/bin/");
}

TEST_F(CMainAppTest, EndCodesOtherThanOkAndCancelAreReported) {
    struct Case {
        int endCode;
        bool box;
    };
    for (const Case c : {Case{platform::IDOK, false}, Case{platform::IDCANCEL, false},
                         Case{-1, true}, Case{platform::IDABORT, true}}) {
        SCOPED_TRACE(c.endCode);
        if (c.box) {
            host.ExpectMessageBox("Failed to initialise PELNO QVT Application", platform::MB_OK,
                                  platform::IDOK);
        }
        RecordingApp app(loop, host, registry);
        app.endCode = c.endCode;
        EXPECT_EQ(app.InitInstance(options), 0);
        host.Verify();
    }
}

TEST(CMainAppFolderTest, ApplicationFolderComesFromTheProgramPathOrHome) {
    struct Case {
        const char* programPath;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"", "", ""},
        {"orvane", "", ""},
        {"/opt/orvane/bin/orvane", "", "/opt/orvane/bin/"},
        {"bin/orvane", "", "bin/"},
        {"/opt/orvane/", "", "/opt/orvane/"},
        {"/orvane", "", ""},  // a separator only at the start gives no folder
        {"/opt/orvane/bin/orvane", "/data/field", "/data/field/"},
        {"", "/data/field/", "/data/field/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programPath) + " | " + c.home);
        CMainApp::Options options;
        options.programPath = c.programPath;
        options.homeFolder = c.home;
        EXPECT_EQ(CMainApp::AppFolder(options), c.folder);
    }
}

}  // namespace
