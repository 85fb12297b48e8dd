// What the session graph and other painted controls need of the layer:
// mouse points, notifications reflected to the control that sent them,
// slider ticks, keys and geometry, and list views with images.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/OffscreenSurface.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UserInput.h"

namespace platform {
namespace {

struct Seen {
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
};

// A painted control that keeps what reached it.
class Pad : public Window {
public:
    // Custom is the kind of a control that the program paints itself.
    Pad() { SetKind(ControlKind::Custom); }
    std::vector<Seen> seen;

protected:
    // Recorded before the base class acts, so messages sent from within its handling come later in
    // the list. The message is still passed on, and the control behaves as a plain window.
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
        seen.push_back({msg, wParam, lParam});
        return Window::DefWindowProc(msg, wParam, lParam);
    }
};

TEST(PointerAndKeys, MousePointsReachTheWindowInClientCoordinates) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Pad pad;
    ASSERT_TRUE(pad.Create(parent, 7, {10, 10, 210, 110}));
    // The point counts from the pad's own corner. The pad lies at (10, 10) in its parent, where
    // the same point would be (160, 50).
    ASSERT_TRUE(UserInput::Click(pad, {150, 40}));
    // A point left of the pad, with the button held: the x of -3 must arrive as it is, neither
    // clipped nor refused.
    ASSERT_TRUE(UserInput::MouseMove(pad, {-3, 95}, true));
    ASSERT_TRUE(UserInput::MouseMove(pad, {4, 5}, false));
    // The click also gives the pad the focus. That message is taken out so the mouse messages can
    // be checked by position.
    std::erase_if(pad.seen, [](const Seen& s) { return s.msg == WM_SETFOCUS; });
    ASSERT_EQ(pad.seen.size(), 4u);
    EXPECT_EQ(pad.seen[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(PointFromLParam(pad.seen[0].lParam), (Point{150, 40}));
    EXPECT_EQ(pad.seen[1].msg, WM_LBUTTONUP);
    EXPECT_EQ(pad.seen[2].msg, WM_MOUSEMOVE);
    EXPECT_EQ(pad.seen[2].wParam, MK_LBUTTON);
    // Each coordinate travels in 16 bits. -3 is stored as 0xFFFD and would come back as 65533 if
    // the half were read unsigned.
    EXPECT_EQ(PointFromLParam(pad.seen[2].lParam), (Point{-3, 95})) << "signed halves";
    EXPECT_EQ(pad.seen[3].wParam, 0u);
    EXPECT_TRUE(pad.HasFocus());
}

// A button whose click comes back to it from its parent.
class ReflectingButton : public Button {
public:
    int reflected = 0;

protected:
    // True means that the notification is dealt with and the parent's own handler is not run.
    // False lets it go on to the parent.
    bool OnChildNotify(uint32_t msg, uintptr_t wParam, intptr_t) override {
        if (msg == WM_COMMAND && HiWord(wParam) == BN_CLICKED) {
            ++reflected;
            return true;
        }
        return false;
    }
};

TEST(PointerAndKeys, AChildTakesItsOwnNotificationBeforeTheParent) {
    UiFixture f;
    Window parent(f.ui, "parent");
    int parentSaw = 0;
    // Both ids have a handler, so the only thing that can keep the first click from being counted
    // is the button taking it.
    parent.OnCommand(5, BN_CLICKED, [&] { ++parentSaw; });
    parent.OnCommand(6, BN_CLICKED, [&] { ++parentSaw; });
    ReflectingButton reflecting;
    Button plain;
    ASSERT_TRUE(reflecting.Create(parent, 5, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    ASSERT_TRUE(plain.Create(parent, 6, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    UserInput::Click(reflecting);
    EXPECT_EQ(reflecting.reflected, 1);
    EXPECT_EQ(parentSaw, 0);
    UserInput::Click(plain);
    EXPECT_EQ(parentSaw, 1);
    // A command naming no child (a menu, or any number) is the parent's.
    parent.SendMessage(WM_COMMAND, MakeWParam(5, BN_CLICKED), 12345);
    // The id is the reflecting button's, but lParam is not that of a child, so the command is not
    // offered to the button and the parent counts it.
    EXPECT_EQ(parentSaw, 2);
}

TEST(SliderTics, TicksKeysAndThumbPlace) {
    UiFixture f;
    Window parent(f.ui, "parent");
    std::vector<std::pair<uint32_t, int>> scrolls;
    // The low word is the scroll code and the high word the position that goes with it.
    parent.On(WM_HSCROLL, [&](uintptr_t wParam, intptr_t) {
        scrolls.emplace_back(LoWord(wParam), static_cast<int>(HiWord(wParam)));
        return intptr_t{0};
    });
    Slider slider;
    ASSERT_TRUE(slider.Create(parent, 3, {0, 0, 126, 20}));
    slider.SetRange(0, 10);
    EXPECT_TRUE(slider.SetTic(0));
    EXPECT_TRUE(slider.SetTic(10));
    EXPECT_FALSE(slider.SetTic(11)) << "outside the range";
    EXPECT_EQ(slider.GetTics(), (std::vector<int>{0, 10}));
    slider.ClearTics();
    EXPECT_TRUE(slider.GetTics().empty());

    slider.SetPos(4);
    slider.SetFocus();
    // The slider answers 1 for a key it used and 0 for one it leaves alone.
    EXPECT_EQ(slider.SendMessage(WM_KEYDOWN, VK_END, 0), 1);
    EXPECT_EQ(slider.GetPos(), 10);
    EXPECT_EQ(slider.SendMessage(WM_KEYDOWN, VK_HOME, 0), 1);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.SendMessage(WM_KEYDOWN, VK_DOWN, 0), 1);
    EXPECT_EQ(slider.GetPos(), 1);
    EXPECT_EQ(slider.SendMessage(WM_KEYDOWN, 'X', 0), 0) << "not a slider key";
    // Each key that is used sends two messages: its code with the new position, then TB_ENDTRACK
    // with 0. SetPos and the unused key add nothing.
    EXPECT_EQ(scrolls, (std::vector<std::pair<uint32_t, int>>{{TB_BOTTOM, 10},
                                                              {TB_ENDTRACK, 0},
                                                              {TB_TOP, 0},
                                                              {TB_ENDTRACK, 0},
                                                              {SB_LINEDOWN, 1},
                                                              {TB_ENDTRACK, 0}}));
    // A disabled slider leaves even its own keys unused, and the position stays at 1.
    slider.EnableWindow(false);
    EXPECT_EQ(slider.SendMessage(WM_KEYDOWN, VK_END, 0), 0);
    EXPECT_EQ(slider.GetPos(), 1);

    // The thumb's centre runs from the channel's left plus half the thumb to
    // its right less half the thumb.
    const Rect channel = slider.GetChannelRect();
    EXPECT_EQ(channel.left, Slider::kChannelInset);
    EXPECT_EQ(channel.right, 126 - Slider::kChannelInset);
    const int half = Slider::kThumbWidth / 2;
    slider.SetPos(0);
    EXPECT_EQ(slider.GetThumbRect().left + half, channel.left + half);
    slider.SetPos(10);
    EXPECT_EQ(slider.GetThumbRect().left + half, channel.right - half);
    EXPECT_EQ(slider.GetThumbRect().Width(), Slider::kThumbWidth);
}

TEST(ListViewImages, ColumnsShowTheImagesOfTheirIndex) {
    UiFixture f;
    Window parent(f.ui, "parent");
    ListView list;
    ASSERT_TRUE(list.Create(parent, 9, {0, 0, 200, 100}));
    list.InsertColumn(0, "a");
    list.InsertColumn(1, "b");
    list.InsertColumn(2, "c");
    list.InsertItem(0, "first", 7);
    // The 7 given when the item was inserted is not its image.
    EXPECT_EQ(list.GetItemImage(0, 0), -1) << "none set";
    EXPECT_TRUE(list.SetItemImage(0, 2, 4));
    EXPECT_TRUE(list.SetItemImage(0, 0, 1));
    EXPECT_FALSE(list.SetItemImage(1, 0, 1)) << "no such item";
    EXPECT_EQ(list.GetItemImage(0, 1), -1);
    // Column 2 becomes column 1 and brings its image 4 along. Two columns are left, so setting the
    // text of column 5 fails below.
    list.DeleteColumn(1);
    EXPECT_EQ(list.GetItemImage(0, 1), 4) << "images move with their column";
    EXPECT_TRUE(list.SetColumnText(1, "12"));
    EXPECT_EQ(list.GetColumnText(1), "12");
    EXPECT_FALSE(list.SetColumnText(5, "x"));

    ImageList images;
    EXPECT_EQ(images.Add(OffscreenSurface({16, 16}), 0), -1) << "not created";
    ASSERT_TRUE(images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 0, 1));
    // A list that has been created can't be created again, even with the same size.
    EXPECT_FALSE(images.Create(16, 16, ILC_COLORDDB, 0, 1));
    OffscreenSurface square({16, 16});
    square.FillSolidRect({0, 0, 16, 16}, GetSysColor(COLOR_HIGHLIGHT));  // the mask colour
    square.FillSolidRect({3, 3, 13, 13}, Rgb(255, 0, 0));
    square.FillSolidRect({10, 10, 40, 40}, Rgb(0, 0, 255));  // beyond the image
    EXPECT_EQ(images.Add(square, GetSysColor(COLOR_HIGHLIGHT)), 0);
    const std::vector<Primitive> drawn = images.GetImage(0);
    // Three fills went in and two come out. The first, in the mask colour, would have covered the
    // background that the mask is there to let through.
    ASSERT_EQ(drawn.size(), 2u) << "the mask colour's fill is left out";
    EXPECT_EQ(drawn[0].brush.color, Rgb(255, 0, 0));
    // The blue fill reaches to 40, so the clip holds it to the 16 by 16 image when it is drawn
    // elsewhere.
    EXPECT_EQ(drawn[1].clip, (Rect{0, 0, 16, 16}));
    // An index past the last image gives an empty drawing.
    EXPECT_TRUE(images.GetImage(1).empty());

    // The return value is the list set before, and here there was none. The small and normal lists
    // are kept apart, so setting one leaves the other null.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images);
    EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), nullptr);
}

}  // namespace
}  // namespace platform
