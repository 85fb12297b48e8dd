/*
 * Draws the status strip onto a recording canvas and checks the recorded primitives instead of
 * pixels. Each case drives a new rig into one state, paints it through WM_PAINT, then looks up
 * texts and the fill colour beneath them. The same primitives are also rendered to SVG. The strip
 * needs a layout before it can draw: the first test gets it from OnSize, and the second shows that
 * a first paint without a size does the layout and draws nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controls/status/tests/VardleTestSupport.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"

namespace {

using platform::Primitive;
using platform::RecordingCanvas;

// The fill colour under the middle of a drawn text.
platform::Color FillUnder(const RecordingCanvas& canvas, const Primitive& text) {
    // The midpoint is used because a text's edges may touch a neighbouring panel. A text spanning
    // 20 to 41 is sampled at 30, as integer division drops the half.
    const platform::Point mid{(text.rect.left + text.rect.right) / 2,
                              (text.rect.top + text.rect.bottom) / 2};
    const Primitive* fill = canvas.FillAt(mid);
    // With no fill at that point the result is a value that equals neither the red nor the green
    // used by the cases, so a missing panel fails the comparison instead of crashing.
    return fill ? fill->brush.color : 0xFFFFFFFF;
}

TEST(StripDrawing, StatesRenderToSvgWithTheirKeyPrimitives) {
    // Colours hold red in the lowest byte, so 0x0000FF is red here and not blue.
    const platform::Color red = 0x0000FF, green = 0x00FF00, face = CVardleCtrl::ColourOf(0);
    struct Case {
        const char* name;
        std::function<void(vardle_test::VardleRig&)> drive;
        const char* message;
        platform::Color square;
        std::vector<std::pair<std::string, platform::Color>> panels;  // text, fill under it
    };
    // Voltages are expected with two decimals, so 12.5 becomes "L[12.50]". The temperature literal
    // is split after \xb0 because a following C would be read as another hex digit of the escape.
    const Case cases[] = {
        {"connected",
         [](auto& rig) {
             rig.ctrl->Mode(40);
             rig.ctrl->StatusCode(0);
             rig.ctrl->GetBatteryStatus(3, 12.5f, 12.4f, 0);
         },
         "System OK. Cuvette open if present [00]",
         green,
         {{"Data Mode", face}, {"E", face}, {"L[12.50]", green}, {"R[12.40]", green}}},
        {"warming up",
         [](auto& rig) { rig.ctrl->WarmUp(45.5f); },
         "Cell Temperature [45.50\xc2\xb0"
         "C]",
         green,
         {{"Warm Up", face}}},
        {"error",
         [](auto& rig) {
             // Scripted before ErrorMode, which shows the box during the call. The text is row 20
             // of TableTexts followed by that row's advice.
             rig.host.ExpectMessageBox("ERROR - Divide By Zero (PELNO) [20]\r\n\r\nSwitch off.",
                                       platform::IDOK);
             rig.ctrl->ErrorMode(20);
         },
         "ERROR - Divide By Zero (PELNO) [20]",
         red,
         {}},
        {"battery low",
         [](auto& rig) {
             rig.ctrl->Mode(40);
             // Both voltages are low enough to turn their panels red, and the call returns 0.
             EXPECT_EQ(rig.ctrl->GetBatteryStatus(1, 10.1f, 10.0f, 0), 0);
             rig.ctrl->StartBatteryTimeOutDisable();
         },
         " ",
         face,
         {{"L", face}, {"L[10.10]", red}, {"R[10.00]", red}, {"OK", green}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vardle_test::VardleRig rig;
        // The strip keeps its own height: asked for 40, it stays at 23. This call also does the
        // layout, so the single paint below already draws.
        rig.ctrl->OnSize(700, 40);
        EXPECT_EQ(rig.ctrl->GetWindowSize(), (platform::Size{700, 23}));
        EXPECT_EQ(rig.ctrl->GetPreferredHeight(), 23);
        c.drive(rig);
        EXPECT_TRUE(rig.ctrl->NeedsRedraw());

        // Painted the way the front end asks for it.
        RecordingCanvas canvas;
        rig.ctrl->SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas));
        // Painting must clear the redraw flag that the state change set.
        EXPECT_FALSE(rig.ctrl->NeedsRedraw());
        const Primitive* message = canvas.FindText(c.message);
        // A blank message has no text worth searching for, so the battery case skips the position
        // and background checks.
        if (std::string(c.message) != " ") {
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->rect.left, 23);  // 3 pixels into the message panel
            EXPECT_EQ(message->bkColor, face);
        }
        // The point (3, 3) lies just outside the "I" button, which starts at (4, 4), so this reads
        // the panel's own colour.
        EXPECT_EQ(canvas.FillAt({3, 3})->brush.color, c.square);
        for (const auto& [text, colour] : c.panels) {
            SCOPED_TRACE(text);
            const Primitive* p = canvas.FindText(text);
            // A failed ASSERT leaves the whole test, which protects the dereferences below but
            // also skips the remaining cases.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(FillUnder(canvas, *p), colour);
            EXPECT_EQ(p->bkColor, colour);  // text backgrounds take the panel's colour
        }
        // The picture, for a person to look at; never committed.
        const std::string svg = platform::SvgRenderer::Render(canvas.Primitives(), {700, 23});
        // The case name becomes part of the file name, so names must be unique or one picture
        // overwrites another.
        const std::string path = ::testing::TempDir() + "vardle-" + c.name + ".svg";
        platform::SvgRenderer::Save(path, canvas.Primitives(), {700, 23});
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        if (std::string(c.message) != " ") {
            EXPECT_NE(svg.find(c.message), std::string::npos);
        }
    }
}

TEST(StripDrawing, FirstPaintOnlyLaysOutAndFocusIsShown) {
    vardle_test::VardleRig rig;
    // Without a size the strip still reports a provisional height of 31; the first paint brings it
    // to 23.
    EXPECT_EQ(rig.ctrl->GetPreferredHeight(), 31);
    RecordingCanvas canvas;
    rig.ctrl->OnDraw(canvas);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_EQ(rig.ctrl->GetPreferredHeight(), 23);

    rig.ctrl->OnSetFocus();
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CVardleCtrl::IDC_BATTERY_BUTTON);
    // 37 is the virtual-key code of the left arrow.
    EXPECT_TRUE(rig.ctrl->PreTranslateKeyDown(37));
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CVardleCtrl::IDC_ERRORS_BUTTON);
    // The canvas can be reused because the first paint left it empty, so the counts below come
    // from this paint alone.
    rig.ctrl->OnDraw(canvas);
    int focusRects = 0;
    for (const Primitive& p : canvas.Primitives()) {
        focusRects += p.kind == Primitive::Kind::FocusRect;
    }
    EXPECT_EQ(focusRects, 2);  // the focused button and the strip
    EXPECT_NE(canvas.FindText("I"), nullptr);
    EXPECT_NE(canvas.FindText("?"), nullptr);
}

}  // namespace
