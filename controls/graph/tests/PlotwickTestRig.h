#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/graph/CPlotwickCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace gr1test {

// The main window's side of the events: records each one, and answers the
// add-on's graph variables as a test sets them.
struct RecordingEvents : _DPlotwickEvents {
    struct AddOnAnswer {
        int16_t varIdx;
        int16_t max, min, defaultMax, defaultMin;
        std::string shortName, longName, units;
    };

    std::vector<std::string> fired;
    std::vector<int16_t> toggles;
    std::vector<int16_t> fonts;
    // Keyed by the index asked for (13, 14); none: the host leaves everything.
    std::function<bool(int16_t asked, AddOnAnswer&)> addOn;

    void GraphModeToggled(int16_t iGraphMode) override {
        fired.push_back("GraphModeToggled");
        toggles.push_back(iGraphMode);
    }
    void RequestGraphPreferences() override { fired.push_back("RequestGraphPreferences"); }
    void NewGraphFont(int16_t iFontIDX) override { fonts.push_back(iFontIDX); }
    void GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax, int16_t& iMin,
                              int16_t& iDefaultMax, int16_t& iDefaultMin, std::string& szShort,
                              std::string& szLong, std::string& szUnits) override {
        fired.push_back("GetPluginGraphParams " + std::to_string(iPluginType) + " " +
                        std::to_string(iVarIdx));
        AddOnAnswer a{iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin, szShort, szLong, szUnits};
        if (addOn && addOn(iVarIdx, a)) {
            iVarIdx = a.varIdx;
            iMax = a.max;
            iMin = a.min;
            iDefaultMax = a.defaultMax;
            iDefaultMin = a.defaultMin;
            szShort = a.shortName;
            szLong = a.longName;
            szUnits = a.units;
        }
    }
};

// One item of a context menu as the person sees it.
struct MenuItem {
    uint32_t id = 0;
    std::string text;
    bool checked = false;
    bool separator = false;

    bool operator==(const MenuItem&) const = default;
};

// The scripted person, who also notes each context menu shown and where.
struct MenuHost : platform::ScriptedHost {
    std::vector<std::vector<MenuItem>> menus;
    std::vector<platform::Point> menuPoints;

    uint32_t TrackPopupMenu(const platform::Menu& menu, int x, int y) override {
        std::vector<MenuItem> items;
        for (const platform::Menu::Item& it : menu.Items()) {
            const bool separator = (it.flags & platform::MF_SEPARATOR) != 0;
            items.push_back({it.id, it.text, (it.flags & platform::MF_CHECKED) != 0, separator});
        }
        menus.push_back(items);
        menuPoints.push_back({x, y});
        return ScriptedHost::TrackPopupMenu(menu, x, y);
    }
};

struct Rig {
    static constexpr uint32_t kControlId = 1002;

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    MenuHost host;
    platform::Ui ui{loop, host};
    // The main dialog that holds the control.
    platform::Window parent{ui, "Orvane"};
    RecordingEvents events;
    std::unique_ptr<CPlotwickCtrl> ctrl;

    explicit Rig(int cx = 400, int cy = 300, platform::Point at = {0, 0}) {
        parent.MoveWindow(0, 0, 1024, 738);
        ctrl = std::make_unique<CPlotwickCtrl>(
            events, CPlotwickCtrl::Services{ui, &parent, kControlId,
                                            platform::Rect{at.x, at.y, at.x + cx, at.y + cy}});
    }
    ~Rig() { host.Verify(); }

    // One analyser line as the main window feeds it.
    void Line(float co2r, float co2d = 0, float pn = 0, int16_t mode = 40) {
        ctrl->CalculatedVariables(pn, 0, 0, 0, 0, 0);
        ctrl->PelnoMode(mode);
        ctrl->PluginVariables(0, 0, 0);
        ctrl->MeasuredVariables(co2r, co2d, 0, 0, 0);
    }

    // A menu command reaching the control.
    void Command(uint32_t id) {
        ctrl->SendMessage(platform::WM_COMMAND, platform::MakeWParam(id, 0), 0);
    }
    void Click(platform::Window* w) { platform::UserInput::Click(*w); }
    void Key(uint32_t vk, uint32_t modifiers = 0) { platform::UserInput::Key(ui, vk, modifiers); }
    // A key-down or system character as the window system delivers it to
    // the focus window; true when the hooks took it.
    bool Deliver(uint32_t message, uint32_t key) {
        platform::Msg msg{ui.GetFocus(), message, key, 0};
        return platform::UserInput::PreTranslate(msg);
    }
};

}  // namespace gr1test
