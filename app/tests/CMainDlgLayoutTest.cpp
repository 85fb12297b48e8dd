/*
 * Checks how the main dialog divides its client area among its controls, and when it does so. The
 * controls are doubles: a test scripts their answers, sets the dialog's mode members, calls Layout
 * or OnSize, then reads back placements, visibility and recorded calls. The answers and members
 * have to be in place before the layout runs, because the rectangles are computed from them.
 */
#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"

namespace {

using Placement = CControlSite::Placement;

class CMainDlgLayoutTest : public MainDlgFixture {};

TEST_F(CMainDlgLayoutTest, RectanglesOfTheControlsForAClientArea) {
    // The two heights become scripted answers of the doubles; the last four fields are copied into
    // dialog members.
    struct Input {
        int width, height;
        int vardleHeight;
        int addOnType;
        int glimmetHeight;  // Glimmet's preferred height; negative: none
        int soilChamberMode, setupActive, awaitingFirstLogin;
    };
    struct Shown {
        Placement placement;  // checked when shown
        bool shown;
    };
    // Placements read x, y, width, height. In the first case the rows stack as 424 + 40 + 236 =
    // 700, the full client height.
    struct Case {
        const char* name;
        Input in;
        Shown graph, strip, glimmet;
        bool brevikShown, zerovaShown;
    };
    // A module height of -1 or -5 selects the 2.8 division, while 31 is used as it is: 700 - 40 -
    // 31 = 629 for the graph. When the module panel is hidden its rows go back to the graph area,
    // 700 - 40 = 660, even with addOnType 1. The last case also sets setupActive, to show that
    // waiting for the first login wins over calibration.
    const Case cases[] = {
        // 700 - 40 = 660 for graph and module panel: 660 / 2.8 = 235.7 -> 236.
        {"module panel takes area / 2.8 rounded up",
         {800, 700, 40, 1, -1, 0, 0, 0},
         {{0, 0, 800, 424}, true},
         {{0, 424, 800, 40}, true},
         {{0, 464, 800, 236}, true},
         false,
         false},
        // 700 is a multiple of 2.8: exactly 250, no extra pixel.
        {"exact multiple of 2.8 is not rounded up",
         {640, 740, 40, 1, -5, 0, 0, 0},
         {{0, 0, 640, 450}, true},
         {{0, 450, 640, 40}, true},
         {{0, 490, 640, 250}, true},
         false,
         false},
        {"module's own height",
         {800, 700, 40, 1, 31, 0, 0, 0},
         {{0, 0, 800, 629}, true},
         {{0, 629, 800, 40}, true},
         {{0, 669, 800, 31}, true},
         false,
         false},
        {"no add-on",
         {800, 700, 40, 0, -1, 0, 0, 0},
         {{0, 0, 800, 660}, true},
         {{0, 660, 800, 40}, true},
         {{}, false},
         false,
         false},
        {"soil chamber replaces the graph",
         {800, 700, 40, 1, -1, 1, 0, 0},
         {{0, 0, 800, 660}, false},
         {{0, 660, 800, 40}, true},
         {{}, false},
         true,
         false},
        {"calibration replaces the graph",
         {800, 700, 40, 0, -1, 0, 1, 0},
         {{0, 0, 800, 660}, false},
         {{0, 660, 800, 40}, true},
         {{}, false},
         false,
         true},
        {"before the first login nothing is shown",
         {800, 700, 40, 1, -1, 0, 1, 1},
         {{0, 0, 800, 660}, false},
         {{0, 660, 800, 40}, false},
         {{}, false},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDialog();
        vardle->Answer("GetPreferredHeight", c.in.vardleHeight);
        glimmet->Answer("GetHeight", c.in.glimmetHeight);
        dlg->addOnType = c.in.addOnType;
        dlg->soilChamberMode = c.in.soilChamberMode;
        dlg->setupActive = c.in.setupActive;
        dlg->awaitingFirstLogin = c.in.awaitingFirstLogin;

        dlg->Layout(c.in.width, c.in.height);

        // The graph and strip rectangles are compared even when the control is hidden, so cases
        // with shown false still need real numbers there.
        EXPECT_EQ(dlg->plotwickCtrl.GetPlacement(), c.graph.placement);
        EXPECT_EQ(dlg->plotwickCtrl.IsWindowVisible(), c.graph.shown);
        EXPECT_EQ(dlg->vardleCtrl.GetPlacement(), c.strip.placement);
        EXPECT_EQ(dlg->vardleCtrl.IsWindowVisible(), c.strip.shown);
        // Expected in every case, including the one where the strip is hidden.
        EXPECT_TRUE(vardle->Called("SetWidth(" + std::to_string(c.in.width) + ")"));
        EXPECT_EQ(dlg->glimmetCtrl.IsWindowVisible(), c.glimmet.shown);
        if (c.glimmet.shown) {
            EXPECT_EQ(dlg->glimmetCtrl.GetPlacement(), c.glimmet.placement);
        }
        EXPECT_EQ(dlg->brevikCtrl.IsWindowVisible(), c.brevikShown);
        // The replacing control must take exactly the rectangle computed for the graph.
        if (c.brevikShown) {
            EXPECT_EQ(dlg->brevikCtrl.GetPlacement(), c.graph.placement);
        }
        EXPECT_EQ(dlg->zerovaCtrl.IsWindowVisible(), c.zerovaShown);
        if (c.zerovaShown) {
            EXPECT_EQ(dlg->zerovaCtrl.GetPlacement(), c.graph.placement);
        }
        // The module is asked for its height only when its panel is laid out.
        EXPECT_EQ(glimmet->Count("GetHeight"), c.in.addOnType == 1 && c.graph.shown ? 1 : 0);
        // The call checks above expect counts from a single Layout, so a dialog must not carry
        // over into the next case.
        dlg.reset();
    }
}

TEST_F(CMainDlgLayoutTest, LiveDataPanelSitsInTheGraphHeaderWhileNotRecording) {
    MakeDialog();
    vardle->Answer("GetPreferredHeight", 40);
    plotwick->Answer("GetPosition.psRight", 600);
    plotwick->Answer("GetPosition.psBottom", 30);
    nimbrel->Answer("GetWidth", 250);
    // With this flag set the layout shows none of the controls, as the last table case has it.
    dlg->awaitingFirstLogin = 0;

    dlg->Layout(800, 700);

    // The width is the panel's own 250 and the height is the graph's psBottom of 30; the psRight
    // of 600 does not appear in the result.
    EXPECT_EQ(dlg->nimbrelCtrl.GetPlacement(), (Placement{0, 0, 250, 30}));
    EXPECT_TRUE(dlg->nimbrelCtrl.IsWindowVisible());
    EXPECT_FALSE(dlg->recordingCtrl.IsWindowVisible());
}

TEST_F(CMainDlgLayoutTest, SizeMessagesLayOutOnlyAVisibleWindowThatIsNotMinimised) {
    MakeDialog();
    vardle->Answer("GetPreferredHeight", 40);
    dlg->awaitingFirstLogin = 0;

    // Not shown yet: only the client area is taken.
    dlg->OnSize(SIZE_RESTORED, 500, 400);
    // SetWidth is called during a layout, so its count tells whether one ran.
    EXPECT_EQ(vardle->Count("SetWidth"), 0);
    EXPECT_EQ(dlg->ClientWidth(), 500);

    // Shown: the size message lays the controls out.
    dlg->OnInitDialog();
    dlg->OnSize(SIZE_RESTORED, 800, 700);
    const Placement graph = dlg->plotwickCtrl.GetPlacement();
    const Placement strip = dlg->vardleCtrl.GetPlacement();
    EXPECT_EQ(graph, (Placement{0, 0, 800, 660}));
    // Taken as a baseline rather than a fixed number, so the check after minimising does not
    // depend on how many layouts came before.
    const int widthsSet = vardle->Count("SetWidth");

    // Minimised: nothing moves, and the client area is kept for the restore.
    dlg->OnSize(SIZE_MINIMIZED, 0, 0);
    EXPECT_TRUE(dlg->IsMinimised());
    EXPECT_EQ(dlg->plotwickCtrl.GetPlacement(), graph);
    EXPECT_EQ(dlg->vardleCtrl.GetPlacement(), strip);
    EXPECT_EQ(vardle->Count("SetWidth"), widthsSet);
    // The 0 x 0 of the minimise message must not overwrite the stored 800 x 700.
    EXPECT_EQ(dlg->ClientWidth(), 800);
    EXPECT_EQ(dlg->ClientHeight(), 700);
}

}  // namespace
