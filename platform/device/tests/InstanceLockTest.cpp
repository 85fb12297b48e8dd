/*
 * Checks that a lock name in a folder has one holder at a time, that other names stay free, and
 * that a name leading out of the folder is refused.
 */
#include "platform/device/InstanceLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace platform {
namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
    char tmpl[] = "/tmp/orvane-lock-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    {
        // Held until the block ends, which frees the name for the Acquire after it.
        auto first = InstanceLock::Acquire("Orvane_APP_running", dir);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(InstanceLock::Acquire("Orvane_APP_running", dir), nullptr);
        EXPECT_NE(InstanceLock::Acquire("Other", dir), nullptr);
    }
    EXPECT_NE(InstanceLock::Acquire("Orvane_APP_running", dir), nullptr);
    EXPECT_EQ(InstanceLock::Acquire("../escape", dir), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
