#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/CWebHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Ui.h"

// A folder that goes with the test.
struct TempFolder {
    std::string path;
    TempFolder() {
        char tmpl[] = "/tmp/orvane-web-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A web host on a manual clock, with a person who acts, one step at a time,
// whenever a modal run has nothing else to do: as the page would.
struct WebRig {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    TempFolder home;
    CWebHost host{loop, home.path};
    platform::Ui ui{loop, host};
    std::deque<std::function<void()>> person;
    std::string lastError;

    WebRig() {
        loop.SetIdleHandler([this] {
            if (person.empty()) {
                return false;
            }
            auto step = std::move(person.front());
            person.pop_front();
            step();
            return true;
        });
    }

    nlohmann::json State() { return host.BuildState(); }

    bool Act(const nlohmann::json& action) {
        lastError.clear();
        return host.ApplyAction(action, &lastError);
    }

    // The handle of the control with this id in the window tree; 0 if none.
    static uint64_t HandleOf(const nlohmann::json& window, int id) {
        if (window.value("id", 0) == id) {
            return window.value("h", uint64_t{0});
        }
        for (const auto& child : window.value("children", nlohmann::json::array())) {
            if (uint64_t h = HandleOf(child, id)) {
                return h;
            }
        }
        return 0;
    }
    static const nlohmann::json* Find(const nlohmann::json& window, int id) {
        if (window.value("id", 0) == id) {
            return &window;
        }
        for (const auto& child : window["children"]) {
            if (const auto* found = Find(child, id)) {
                return found;
            }
        }
        return nullptr;
    }
    uint64_t Handle(int id) {
        const auto state = State();
        return state["windows"].empty() ? 0 : HandleOf(state["windows"].back(), id);
    }
};
