// What the page needs of painted controls beyond their picture: where a
// click landed, list views with images, check boxes that look like buttons.
#include <gtest/gtest.h>

#include "frontend/CWebHost.h"
#include "frontend/tests/WebTestSupport.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

using nlohmann::json;
using namespace platform;

namespace {

// Keeps the point of its last left press, unpacked from the message's lParam. It starts at (-1,
// -1), which neither click in the test gives, so a press that never arrives can't pass for one at
// the corner.
class Pad : public Window {
public:
    Pad() {
        SetKind(ControlKind::Custom);
        On(WM_LBUTTONDOWN, [this](uintptr_t, intptr_t lParam) {
            pressedAt = PointFromLParam(lParam);
            return intptr_t{0};
        });
    }
    Point pressedAt{-1, -1};
};

TEST(CWebHostPaintedControls, AClickCarriesItsPointListsTheirImagesButtonsStayDown) {
    WebRig rig;
    Window top(rig.ui, "Graphs");
    top.MoveWindow(0, 0, 640, 480);
    Pad pad;
    ASSERT_TRUE(pad.Create(top, 9, {10, 10, 310, 210}));
    ListView list;
    ASSERT_TRUE(list.Create(top, 8, {320, 0, 620, 200}));
    list.InsertColumn(0, "");
    list.InsertColumn(1, "0");
    list.InsertItem(0, "Ca");
    list.SetItemText(0, 1, "367.50");
    list.SetItemImage(0, 0, 1);
    // Column 1 gets its image now, but the state reports it only once LVS_EX_SUBITEMIMAGES is set:
    // the same cell reads -1 first and 0 later.
    list.SetItemImage(0, 1, 0);
    list.InsertItem(1, "Time");
    ImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 0, 1));
    for (Color colour : {Rgb(255, 0, 0), Rgb(0, 0, 255)}) {
        OffscreenSurface bitmap({16, 16});
        bitmap.FillSolidRect({3, 3, 13, 13}, colour);
        images.Add(bitmap, GetSysColor(COLOR_HIGHLIGHT));
    }
    list.SetImageList(&images, LVSIL_SMALL);
    Button toggle;
    // BS_PUSHLIKE alters only the look, so the state must still call this a check box and carry
    // its checked value.
    ASSERT_TRUE(toggle.Create(top, 7, {10, 220, 40, 240},
                              WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, "Pn"));
    toggle.SetCheck(BST_CHECKED);
    rig.host.AddWindow(top);

    // The pad's corner is at (10, 10) in the window, yet (120, 45) must arrive unshifted: the
    // action's point counts from the control's own corner.
    EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", rig.Handle(9)}, {"x", 120}, {"y", 45}}));
    EXPECT_EQ(pad.pressedAt, (Point{120, 45}));
    EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", rig.Handle(9)}}));
    EXPECT_EQ(pad.pressedAt, (Point{0, 0})) << "a click without a point";

    json state = rig.State();
    const json* lv = WebRig::Find(state["windows"][0], 8);
    ASSERT_NE(lv, nullptr);
    ASSERT_EQ((*lv)["images"].size(), 2u);
    EXPECT_NE((*lv)["images"][1].get<std::string>().find("<svg"), std::string::npos);
    EXPECT_EQ((*lv)["rows"][0]["images"], json::array({1, -1})) << "no sub-item images yet";
    EXPECT_EQ((*lv)["rows"][1]["images"], json::array({-1, -1}));
    list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
    state = rig.State();
    // Find returns a pointer into the state it searched, and assigning a new state replaces that
    // tree, so the list has to be looked up again.
    lv = WebRig::Find(state["windows"][0], 8);
    EXPECT_EQ((*lv)["rows"][0]["images"], json::array({1, 0}));

    const json* button = WebRig::Find(state["windows"][0], 7);
    EXPECT_EQ((*button)["button"], "check");
    EXPECT_EQ((*button)["pushlike"], true);
    EXPECT_EQ((*button)["checked"], BST_CHECKED);
}

}  // namespace
