#pragma once

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace platform {

// A user-interface thread on a manual clock, with the scripted person.
struct UiFixture {
    ManualClock clock;
    EventLoop loop{clock};
    ScriptedHost host;
    Ui ui{loop, host};
    UiFixture() { host.Attach(loop); }
};

// The same as a test fixture of its own.
struct UiTest : ::testing::Test, UiFixture {};

}  // namespace platform
