#include "app/CRecordingSettingsRepair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"

namespace {

using Script = platform::ScriptedHost::DialogScript;

// The recording control's repairs reach the repair library beside the
// program, and its dialogs run on the control's user interface.
struct RecordingRepair : ::testing::Test {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    testfiles::ScratchFolder folder;
    CRecordingSettingsRepair repair{ui};
};

TEST_F(RecordingRepair, ResponseAndTreatmentFilesReachTheirOwnDialogs) {
    ASSERT_TRUE(SorvikRepairExports::Load().IsLoaded());
    struct Case {
        const char* file;
        uint32_t dialog;
        bool response;
    };
    for (const Case& c : {Case{"Anna.rsp", 2004, true}, Case{"Anna.trt", 2005, false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.File(c.file);
        host.ExpectDialog(c.dialog, [](Script& s) { s.Click(2002); });  // Recreate
        std::string newPath;
        const int result = c.response ? repair.FixRspFile(path, newPath, folder.Path(), "Anna")
                                      : repair.FixTrtFile(path, newPath, folder.Path(), "Anna");
        host.Verify();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(newPath, path);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST_F(RecordingRepair, AMinorErrorOpensTheHelpOfTheFolderGiven) {
    host.ExpectDialog(2006, [](Script& s) { s.Click(2022).Click(platform::IDOK); });
    host.ExpectHelp("/app/Help/Pelno2.hlp", 50000);
    std::string text;
    EXPECT_EQ(repair.MinorFileError(5000, 90, text, "/app/Help/"), 1);
    host.Verify();
    EXPECT_EQ(text, "Response File\r\nFile Error [Requested Index Not Found]");
}

}  // namespace
