/*
 * Checks how the level list turns thirty response levels into rows of text, and how the selected
 * rows drive the linked check box and number label. The list is used by itself in a bare window,
 * without the response selection dialog.
 */
#include <gtest/gtest.h>

#include "controls/recording/CLevelListCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace {

TEST(LevelListTest, FillsThirtyLevelsAndFollowsTheSelection) {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window dialog(ui, "Response Selection");
    CLevelListCtrl list;
    platform::Button enable;
    platform::Static number;
    ASSERT_TRUE(list.Create(dialog, 1, {0, 0, 200, 200}));
    ASSERT_TRUE(enable.Create(dialog, 2, {0, 0, 10, 10},
                              platform::WS_CHILD | platform::WS_VISIBLE | platform::BS_AUTO3STATE,
                              "&Enable Level"));
    ASSERT_TRUE(number.Create(dialog, 3, {0, 0, 10, 10}));
    // The list writes to these two controls in UpdateSelection, so they are linked before the
    // first call.
    list.m_pEnableCheck = &enable;
    list.m_pLevelNumber = &number;
    for (ResponseLevel& level : list.m_response.Levels) {
        level = ResponseLevel{388, 50, 25, 1000, 45, 1.0f};
    }
    // The second level is chosen to show the formatting: 1200.4 becomes 1200, 20.6 rounds up to
    // 21, and a last value of 0 reads NO where 1 reads YES.
    list.m_response.Levels[1] = ResponseLevel{1200.4f, 20.6f, 30, 0, 120, 0.0f};

    list.Fill();
    list.Fill();  // the columns are made once
    ASSERT_EQ(list.GetColumnCount(), 7);
    EXPECT_EQ(list.GetColumnText(0), "Index");
    EXPECT_EQ(list.GetColumnText(1), "CO2");
    EXPECT_EQ(list.GetColumnText(6), "Enabled");
    ASSERT_EQ(list.GetItemCount(), 30);
    const char* second[] = {"2", "1200", "21", "30", "0", "120", "NO"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(list.GetItemText(1, k), second[k]) << k;
    }
    EXPECT_EQ(list.GetItemText(29, 0), "30");
    EXPECT_EQ(list.GetItemText(29, 6), "YES");

    struct Case {
        std::vector<int> selected;
        int check;
        std::string number;
    };
    // Level 1 is on and level 2 is off, so selecting both gives the third check state, and the
    // number is that of the first selected row.
    const Case cases[] = {
        {{1}, platform::BST_UNCHECKED, "2"},
        {{0}, platform::BST_CHECKED, "1"},
        {{0, 1}, platform::BST_INDETERMINATE, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Index -1 addresses all rows; without this the rows of the previous case would stay
        // selected.
        list.SetItemState(-1, 0, platform::LVIS_SELECTED);
        for (int item : c.selected) {
            list.SetItemState(item, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        }
        list.UpdateSelection();
        EXPECT_EQ(enable.GetCheck(), c.check);
        EXPECT_EQ(number.GetWindowText(), c.number);
    }
}

}  // namespace
