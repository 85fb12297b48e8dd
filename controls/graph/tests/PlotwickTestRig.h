#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/graph/CPlotwickCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"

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

struct Rig {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    RecordingEvents events;
    std::vector<std::vector<GraphMenuItem>> menus;
    std::vector<platform::Point> menuPoints;
    uint32_t menuAnswer = 0;
    std::unique_ptr<CPlotwickCtrl> ctrl;

    explicit Rig(int cx = 400, int cy = 300) {
        CPlotwickCtrl::Services services{
            loop,
            host,
            [this](const std::vector<GraphMenuItem>& items, platform::Point at) {
                menus.push_back(items);
                menuPoints.push_back(at);
                return menuAnswer;
            },
            {}};
        ctrl = std::make_unique<CPlotwickCtrl>(events, services);
        ctrl->Create(cx, cy);
    }

    // One analyser line as the main window feeds it.
    void Line(float co2r, float co2d = 0, float pn = 0, int16_t mode = 40) {
        ctrl->CalculatedVariables(pn, 0, 0, 0, 0, 0);
        ctrl->PelnoMode(mode);
        ctrl->PluginVariables(0, 0, 0);
        ctrl->MeasuredVariables(co2r, co2d, 0, 0, 0);
    }
};

}  // namespace gr1test
