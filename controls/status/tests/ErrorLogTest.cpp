#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>

#include "controls/status/tests/VardleTestSupport.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/File.h"
#include "platform/core/FileFaults.h"

namespace {

using vardle_test::VardleRig;

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        char tmpl[] = "/tmp/orvane-errlog-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(ErrorLogTest, GoldenLogWithAFixedClock) {
    VardleRig rig;
    rig.ctrl->SetUserDetails(dir, "smith", "smith@example.org");
    rig.host.ExpectMessageBox("ERROR - Divide By Zero (PELNO) [20]\r\n\r\nSwitch off.",
                              platform::IDOK);
    rig.ctrl->ErrorMode(20);
    rig.ctrl->ErrorMode(77);  // a busy warning: listed, its dialog posted
    rig.events.fired.clear();

    rig.host.ExpectFileDialog(dir + "/smith_Log", [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Log file as...");
        EXPECT_EQ(r.filter, "Error Log Files (*.txt)|*.txt||");
        EXPECT_EQ(r.defaultExt, "txt");
        EXPECT_EQ(r.initialFolder, dir);
        EXPECT_EQ(r.fileName, "smith_Log");
    });
    ASSERT_TRUE(rig.ctrl->WriteErrorLog());
    const std::string path = dir + "/smith_Log.txt";
    EXPECT_EQ(rig.events.fired, (std::vector<std::string>{"GetLogInfo(" + path + ",0)"}));

    const std::string rule = "\r\n" + std::string(80, '_') + "\r\n";
    const auto entry = [](int n) {
        return "\r\n\xC2\xA4 [03\\05 14:07:09] [" + std::to_string(n) + "]\r\n\t";
    };
    const std::string expected =
        "Error Log Generated 03/05/2024 14::07::09\r\n"
        "Linux OS Version\t0.6.1.0 [#1 SMP]\r\n"
        "\r\nUser Details\r\nUser\tsmith\r\nEmail\tsmith@example.org\r\n" +
        rule + "Error Log\r\nLast Error(s)" + entry(1) + "ERROR - Divide By Zero (PELNO) [20]" +
        entry(2) +
        // the errors list numbers on: the busy warning was the second error
        "Attempt by PC to initiate action before PELNO ready [77]" + rule +
        "Warning Log\r\nLast Warning(s)" + entry(1) +
        "Attempt by PC to initiate action before PELNO ready [77]\r\n\r\nWait." + rule;
    const std::string written = platform::File::ReadAll(path);
    EXPECT_EQ(written, expected);
}

TEST_F(ErrorLogTest, CancelWritesNothingAndAFailedWriteIsReported) {
    VardleRig rig;
    rig.ctrl->SetUserDetails(dir, "smith", "");
    rig.host.ExpectFileDialog(std::nullopt);
    EXPECT_FALSE(rig.ctrl->WriteErrorLog());
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    // A folder that is not there: said so, and the main window is not asked
    // to complete a log that does not exist.
    const std::string missing = dir + "/gone/smith_Log.txt";
    rig.host.ExpectFileDialog(missing);
    rig.host.ExpectMessageBox("The error log could not be written to\r\n" + missing +
                                  "\r\nThe log is incomplete.\r\nFile Error [Path Error]",
                              platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
    EXPECT_FALSE(rig.ctrl->WriteErrorLog());
    EXPECT_TRUE(rig.events.fired.empty());

    // A full disk over an older log: that log stays as it was.
    const std::string older = "an older log\r\n";
    platform::WriteFileAtomically(dir + "/old_Log.txt", older);
    platform::FileFaults faults;
    faults.Fail(platform::FileOp::write, 1, ENOSPC, "old_Log.txt");
    rig.host.ExpectFileDialog(dir + "/old_Log.txt");
    rig.host.ExpectMessageBox("The error log could not be written to\r\n" + dir +
                                  "/old_Log.txt\r\nThe log is incomplete.\r\nFile Error [Disk is "
                                  "Full]",
                              platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
    EXPECT_FALSE(rig.ctrl->WriteErrorLog());
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_EQ(platform::File::ReadAll(dir + "/old_Log.txt"), older);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ErrorLogTest, SaveLogAndCloseConnectionFromTheLastErrorsDialog) {
    using platform::Dialog;
    VardleRig rig;
    rig.ctrl->SetUserDetails(dir, "smith", "");
    rig.ctrl->SetSzAppPath("/opt/orvane");
    rig.ctrl->SetPelnoConnected(1);
    rig.ctrl->ShowErrWarnings(5);  // other values open the errors tab
    CLastErrorsDlg* dlg = rig.ctrl->GetLastErrorsDlg();
    ASSERT_NE(dlg, nullptr);
    const auto closeEnabled = [](Dialog& d) {
        return d.GetDlgItem(CLastErrorsDlg::IDC_CLOSE_CONNECTION)->IsWindowEnabled();
    };
    rig.host.ExpectDialog(CLastErrorsDlg::IDD, [&](auto& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(dlg->GetSelectedTab(), 0);
             EXPECT_EQ(d.GetDlgItemText(CLastErrorsDlg::IDC_LIST), "No Errors");
             EXPECT_EQ(d.GetWindowText(), "Last Errors");
             rig.host.ExpectHelp("/opt/orvane/Help/Pelno2.hlp", 10290);
             rig.host.ExpectHelp("/opt/orvane/Help/Pelno2.hlp", 10290);
             rig.host.ExpectFileDialog(dir + "/log.txt");
         })
            .Key('W', platform::kModAlt)
            .Do([&](Dialog& d) { EXPECT_EQ(d.GetWindowText(), "Last Warnings"); })
            .Focus(CLastErrorsDlg::IDC_HELP_BUTTON)
            .Key(platform::VK_RETURN)  // Enter on "&Help" asks for help
            .Key(platform::VK_F1)
            .Click(CLastErrorsDlg::IDC_SAVE_LOG)  // posted: written after the click
            .Do([&](Dialog& d) {
                EXPECT_TRUE(std::filesystem::exists(dir + "/log.txt"));
                rig.host.ExpectMessageBox("Close connection to PELNO?", platform::IDNO);
                EXPECT_TRUE(closeEnabled(d));
            })
            .Click(CLastErrorsDlg::IDC_CLOSE_CONNECTION)
            .Do([&](Dialog& d) {
                EXPECT_TRUE(closeEnabled(d));
                rig.host.ExpectMessageBox("Close connection to PELNO?",
                                          platform::MB_YESNO | platform::MB_ICONQUESTION,
                                          platform::IDYES);
            })
            .Click(CLastErrorsDlg::IDC_CLOSE_CONNECTION)
            .Do([&](Dialog& d) { EXPECT_FALSE(closeEnabled(d)); })
            .Key(platform::VK_ESCAPE);  // Escape closes
    });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    EXPECT_EQ(rig.events.fired,
              (std::vector<std::string>{"GetLogInfo(" + dir + "/log.txt,0)", "ShutDown"}));
}

}  // namespace

namespace {

// Every step of writing the log fails in turn (the open of the new file, its
// write, flush, close and the rename over the older log), with a full disk,
// a failing disk and a refused access: the older log keeps its bytes, no
// other file is left in the folder, and the person reads the log's path and
// the cause.
TEST_F(ErrorLogTest, EveryStepOfTheWriteFailsAndKeepsTheOlderLog) {
    using platform::FileOp;
    struct Step {
        const char* name;
        FileOp op;
    };
    const Step steps[] = {
        {"open", FileOp::openForWriting}, {"write", FileOp::write},   {"flush", FileOp::flush},
        {"close", FileOp::close},         {"rename", FileOp::rename},
    };
    struct Error {
        int number;
        const char* cause;
    };
    const Error errors[] = {
        {ENOSPC, "File Error [Disk is Full]"},
        {EIO, "File Error [Hardware Error]"},
        {EACCES, "File Error [Access Denied]"},
    };
    const std::string path = dir + "/old_Log.txt";
    const std::string older = "an older log\r\n";
    for (const Step& step : steps) {
        for (const Error& error : errors) {
            SCOPED_TRACE(std::string(step.name) + ", errno " + std::to_string(error.number));
            platform::WriteFileAtomically(path, older);
            VardleRig rig;
            rig.ctrl->SetUserDetails(dir, "smith", "");
            platform::FileFaults faults;
            faults.Fail(step.op, 1, error.number, "old_Log.txt");
            rig.host.ExpectFileDialog(path);
            rig.host.ExpectMessageBox("The error log could not be written to\r\n" + path +
                                          "\r\nThe log is incomplete.\r\n" + error.cause,
                                      platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
            EXPECT_FALSE(rig.ctrl->WriteErrorLog());
            rig.host.Verify();
            EXPECT_EQ(faults.Injected(), 1);
            EXPECT_TRUE(rig.events.fired.empty());
            EXPECT_EQ(platform::File::ReadAll(path), older);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

}  // namespace
