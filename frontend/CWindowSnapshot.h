#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Primitive.h"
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
    // A list view or grid of any length sends the rows its pages show (each
    // page asks with ShowRows as it scrolls), its first rows until a page
    // asked, and the rows around the one the program scrolled into view.
    static constexpr int kFirstRows = 100;
    static constexpr int kRowsAround = 50;
    // What one page may ask for at once, and the pages a list remembers.
    static constexpr int kMaxRowsAsked = 1000;
    static constexpr size_t kMaxAskingPages = 16;

    nlohmann::json Describe(platform::Window& window);
    static nlohmann::json DescribeMenu(const platform::Menu& menu);
    // The menu bar's keyboard mode, when it is on for the window.
    static void DescribeMenuMode(platform::Window& window, nlohmann::json& out);

    // The rows [first, first + count) that `page` shows of the list view or
    // grid `handle`; false when no such list lives.
    bool ShowRows(uint64_t handle, const std::string& page, int first, int count);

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
    struct Shown {
        std::string page;
        int first = 0;
        int count = 0;
    };
    void DescribeKind(platform::Window& window, nlohmann::json& out);
    // The rows to send of a list of `count` rows, as sorted ranges
    // [first, end): what its pages show, the first rows when none asked,
    // and those around `around` (-1: none).
    std::vector<std::pair<int, int>> RowsToSend(uint64_t handle, int count, int around) const;

    std::map<uint64_t, std::vector<Shown>> shownRows_;  // latest last
    // The picture of a control with an overlay, kept while what it is drawn
    // from stays: a cursor move writes only the overlay.
    struct Painted {
        platform::Size size;
        std::vector<platform::Primitive> primitives;  // without the overlay
        std::string picture;
    };
    std::map<uint64_t, Painted> painted_;
    // Line height of the dialog being described (its font), for grid rows.
    int lineHeight_ = 13;

    std::map<uint64_t, Entry> byHandle_;
    std::map<platform::Window*, uint64_t> byWindow_;
    uint64_t next_ = 1;
};
