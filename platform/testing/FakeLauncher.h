#pragma once

#include <string>
#include <vector>

#include "platform/device/Launcher.h"

namespace platform {

// Records what would have been started; starts nothing. A test sets whether
// starting succeeds.
class FakeLauncher final : public Launcher {
public:
    bool Start(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return succeed;
    }

    std::vector<std::vector<std::string>> started;
    bool succeed = true;
};

}  // namespace platform
