// The control as the front end shows it, on the simulated module: each state
// rendered by the window snapshot and written out as a picture to look at
// (beside the test program, in the build; never part of the sources).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "frontend/CWindowSnapshot.h"
#include "platform/core/AtomicFile.h"
#include "platform/ui/UserInput.h"

namespace glimmettest {
namespace {

using nlohmann::json;

struct GlimmetSnapshot : GlimmetFixture {
    CWindowSnapshot snapshot;

    GlimmetSnapshot() {
        // Without adaptation, so that the idle module reads "Fl Data".
        KflDefinition d = ctrl->GetDefinition();
        d.AdaptationType = 0;
        ctrl->SetDefinition(d);
        ctrl->Module().StartDefinitionAdaptation(0);
        ctrl->MoveWindow(0, 0, 760, 200);
    }

    // The control's picture with its visible buttons drawn over it, as the
    // page stacks them; written out under the state's name.
    std::string Render(const std::string& state) {
        const json control = snapshot.Describe(*ctrl);
        EXPECT_TRUE(control.contains("svg"));
        std::string svg = control.value("svg", std::string("<svg></svg>"));
        std::string buttons;
        for (const json& child : control["children"]) {
            if (!child["visible"].get<bool>()) {
                continue;
            }
            const auto& r = child["rect"];
            const int x = r[0], y = r[1], w = r[2], h = r[3];
            buttons += platform::Format(
                "<rect x=\"%d.5\" y=\"%d.5\" width=\"%d\" height=\"%d\" fill=\"#d4d0c8\" "
                "stroke=\"#808080\"/><text x=\"%d\" y=\"%d\" font-size=\"12px\" "
                "font-family=\"sans-serif\" text-anchor=\"middle\" fill=\"%s\">%s</text>",
                x, y, w - 1, h - 1, x + w / 2, y + h / 2 + 4,
                child["enabled"].get<bool>() ? "#000000" : "#808080",
                child["text"].get<std::string>().c_str());
        }
        const std::string withButtons = svg.substr(0, svg.rfind("</svg>")) + buttons + "</svg>";
        // Beside the test program, wherever it is run from.
        const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                          ("glimmet-" + state + ".svg");
        platform::ReplaceFileAtomically(path.string(),
                                        [&](platform::File& f) { f.Write(withButtons); });
        return svg;
    }
};

TEST_F(GlimmetSnapshot, ConnectedIdleMeasuringAndCollapsed) {
    ASSERT_EQ(ctrl->Connect(1, 2), CGlimmetCtrl::kConnectStarting);
    std::string svg = Render("connecting");
    EXPECT_NE(svg.find(">Connecting on COM2<"), std::string::npos);
    EXPECT_NE(svg.find(">Offline<"), std::string::npos);
    ctrl->Port().JoinWakeUp();
    loop.RunUntilIdle();
    ASSERT_EQ(ctrl->Module().IsOnline(), 1);

    // Five seconds of the module's stream.
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    svg = Render("idle");
    EXPECT_NE(svg.find(">Fl Data<"), std::string::npos);
    EXPECT_NE(svg.find(">NA<"), std::string::npos);
    EXPECT_NE(svg.find(">0:00<"), std::string::npos) << "the trace's time axis";
    EXPECT_EQ(svg.find(">Connecting on COM2<"), std::string::npos);

    Tune();
    ctrl->SetLiveValues(500, 600, 3.5f);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 2);
    Tick();
    Tick();
    ASSERT_GT(ctrl->Module().GetMarkedCount(), 0);
    svg = Render("measuring");
    EXPECT_NE(svg.find(">Calc<"), std::string::npos);
    EXPECT_NE(svg.find(">Fv/Fm<"), std::string::npos) << "the measurement's start label";
    PollUntilCalls(2);
    ASSERT_EQ(events.records.size(), 1u);

    platform::UserInput::Click(*ctrl->GetButton(CGlimmetCtrl::IDC_LAYOUT));
    loop.RunUntilIdle();
    svg = Render("collapsed");
    EXPECT_NE(svg.find(">On:3:50<"), std::string::npos);
    EXPECT_NE(svg.find(">Fl Data<"), std::string::npos);
    EXPECT_NE(svg.find(">Fa <"), std::string::npos);
    EXPECT_NE(svg.find("height=\"31\""), std::string::npos);
}

}  // namespace
}  // namespace glimmettest
