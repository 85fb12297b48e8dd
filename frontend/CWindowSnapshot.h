#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

// The page's view of a window tree: each window with a handle that stays the
// same while the window lives, its kind, text, rectangle, states, items and
// children; custom-painted controls as SVG. Built on the user-interface
// thread only; the handles let the page's actions find their window again.
class CWindowSnapshot {
public:
    // A control paints itself when sent this message with a canvas in wParam.
    static constexpr uint32_t kPaintMessage = platform::WM_PAINT;
    // Rows of a grid or list view sent to the page; the rest is left out.
    static constexpr int kMaxRows = 500;

    nlohmann::json Describe(platform::Window& window);
    static nlohmann::json DescribeMenu(const platform::Menu& menu);

    // The handle of a window (a new one the first time it is seen).
    uint64_t HandleOf(platform::Window& window);
    // The live window of a handle; nullptr when it is unknown or destroyed.
    platform::Window* Find(uint64_t handle) const;
    // Forgets destroyed windows.
    void Prune();

private:
    struct Entry {
        platform::Window* window = nullptr;
        std::weak_ptr<void> alive;
    };
    void DescribeKind(platform::Window& window, nlohmann::json& out);

    std::map<uint64_t, Entry> byHandle_;
    std::map<platform::Window*, uint64_t> byWindow_;
    uint64_t next_ = 1;
};
