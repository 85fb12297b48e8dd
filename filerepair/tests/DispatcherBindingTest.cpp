#include <gtest/gtest.h>

#include <string>

#include "lib/records/CFileRepairer.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// The dispatcher finds this library by name and its boxes reach the
// caller's person across the library boundary.
TEST(DispatcherBinding, TheDispatcherLoadsTheLibraryByName) {
    platform::ScriptedHost host;
    CFileRepairer repairer(host, "/app", 0);
    ASSERT_TRUE(repairer.IsLibraryLoaded());
    host.ExpectMessageBox(
        "Repair of response files is not available yet.\r\n'/u/r.rsp'\r\nhas not "
        "been changed.",
        platform::IDOK);
    std::string newPath = "stale";
    EXPECT_EQ(repairer.FixFile(5000, "/u/r.rsp", newPath, "/u", "a"), 0);
    EXPECT_EQ(newPath, "");
    host.ExpectMessageBox("", platform::IDOK, platform::ScriptedHost::Match::Contains);
    std::string text;
    EXPECT_EQ(repairer.MinorFileError(3000, 91, text), 1);
    EXPECT_EQ(text.rfind("Parameters File\r\n", 0), 0u) << text;
    host.Verify();
}

}  // namespace
