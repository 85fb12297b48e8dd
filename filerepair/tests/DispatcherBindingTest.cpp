#include <gtest/gtest.h>

#include <string>

#include "filerepair/tests/RepairTestSupport.h"
#include "lib/records/CFileRepairer.h"

namespace {

using namespace repairtest;

// The dispatcher finds this library by name, and its dialogs run in the
// caller's loop and reach the caller's person across the library boundary.
TEST(DispatcherBinding, TheDispatcherLoadsTheLibraryByName) {
    CallerUi caller;
    CFileRepairer repairer(caller.ui, "/app", 0);
    ASSERT_TRUE(repairer.IsLibraryLoaded());
    caller.host.ExpectDialog(2004, [](Script& s) { s.Click(platform::IDCANCEL); });
    std::string newPath = "stale";
    EXPECT_EQ(repairer.FixFile(5000, "/u/r.rsp", newPath, "/u", "a"), 0);
    EXPECT_EQ(newPath, "");
    caller.host.ExpectDialog(2006, [](Script& s) { s.Click(platform::IDOK); });
    std::string text;
    EXPECT_EQ(repairer.MinorFileError(3000, 91, text), 1);
    EXPECT_EQ(text.rfind("Parameters File\r\n", 0), 0u) << text;
    caller.host.Verify();
}

}  // namespace
