// Lists and grids of any length: the page is sent the rows its pages show,
// never a cut list, and follows the program's selection and scrolling.
#include <gtest/gtest.h>

#include "frontend/CStateDiff.h"
#include "frontend/CWebHost.h"
#include "frontend/tests/WebTestSupport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"

using nlohmann::json;
using namespace platform;

namespace {

// Row i holds "t" + i and 40000 + i for i from 0 to 2999, so a row that was sent can be checked
// from its index alone.
constexpr int kRows = 3000;

// The order of construction matters: WebRig provides ui, top is built on it, and view becomes a
// child of top. Destruction runs the other way, the view before its parent.
struct LongList : WebRig {
    Window top{ui, "Review"};
    ListView view;
    LongList() {
        top.MoveWindow(0, 0, 640, 480);
        view.Create(top, 306, {0, 0, 600, 300}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        view.InsertColumn(0, "Time");
        view.InsertColumn(1, "RZC");
        for (int i = 0; i < kRows; ++i) {
            view.InsertItem(i, "t" + std::to_string(i));
            view.SetItemText(i, 1, std::to_string(40000 + i));
        }
        host.AddWindow(top);
    }
    // Returns a copy, because Find points into a temporary state that is gone at the end of the
    // statement. The list has to be on the page, as the pointer is dereferenced at once.
    json List() { return *WebRig::Find(State()["windows"][0], 306); }
    // The indices of the rows sent, each checked against the list.
    std::vector<int> Sent(const json& list) {
        std::vector<int> at;
        for (const json& row : list["rows"]) {
            const int i = row["i"];
            EXPECT_EQ(row["cells"],
                      json::array({"t" + std::to_string(i), std::to_string(40000 + i)}));
            at.push_back(i);
        }
        return at;
    }
    // Asks for rows in the name of one page and tells whether the action was accepted. Rows are
    // remembered by page name, so a second call with the same name replaces the first.
    bool Show(const char* page, int first, int count) {
        return Act({{"type", "rows"},
                    {"page", page},
                    {"h", Handle(306)},
                    {"first", first},
                    {"count", count}});
    }
};

// The end is left out: Range(10, 30) gives 10 to 29. The result is empty when first is not below
// end.
std::vector<int> Range(int first, int end) {
    std::vector<int> r;
    for (int i = first; i < end; ++i) {
        r.push_back(i);
    }
    return r;
}

// Takes a by value and extends the copy. Nothing is sorted or merged, so callers pass ranges that
// are already in order and do not overlap.
std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CWebHostRows, AListOfAnyLengthSendsTheRowsItsPagesShow) {
    LongList rig;
    json list = rig.List();
    EXPECT_EQ(list["count"], kRows);
    EXPECT_EQ(rig.Sent(list), Range(0, CWindowSnapshot::kFirstRows))
        << "its top, until a page asks";
    EXPECT_GT(list["rowHeight"], 0);

    ASSERT_TRUE(rig.Show("a", 2950, 100)) << rig.lastError;
    // Page a asked for 100 rows from 2950, but only 50 are left, so the answer ends at row 2999.
    EXPECT_EQ(rig.Sent(rig.List()), Range(2950, kRows)) << "the rows page a shows, to the last";
    ASSERT_TRUE(rig.Show("b", 10, 20));
    EXPECT_EQ(rig.Sent(rig.List()), Joined(Range(10, 30), Range(2950, kRows)));
    ASSERT_TRUE(rig.Show("a", 0, 25));
    // Page a now has 0 to 24 and page b still has 10 to 29. The union is 0 to 29, with the shared
    // rows sent once.
    EXPECT_EQ(rig.Sent(rig.List()), Range(0, 30)) << "a page's new rows replace its old ones";

    // A page asks for no more than a screenful's worth; one that asked
    // longest ago is forgotten when many pages ask.
    ASSERT_TRUE(rig.Show("a", 0, 1 << 30));
    // Page b's rows lie within those of page a, so the size is the limit for one page alone.
    EXPECT_EQ(rig.Sent(rig.List()).size(), size_t{CWindowSnapshot::kMaxRowsAsked});
    // As many new pages as are remembered ask for one row each, from 2000 upwards. That pushes out
    // a and b, and none of their rows may remain.
    for (size_t p = 0; p < CWindowSnapshot::kMaxAskingPages; ++p) {
        ASSERT_TRUE(rig.Show(("p" + std::to_string(p)).c_str(), 2000 + static_cast<int>(p), 1));
    }
    EXPECT_EQ(rig.Sent(rig.List()), Range(2000, 2000 + CWindowSnapshot::kMaxAskingPages));

    for (const json& wrong :
         {json{{"type", "rows"}, {"h", 9999}, {"first", 0}, {"count", 5}},
          json{{"type", "rows"}, {"h", rig.Handle(306)}, {"first", 0}},
          json{{"type", "rows"}, {"h", rig.Handle(0)}, {"first", 0}, {"count", 5}}}) {
        EXPECT_FALSE(rig.Act(wrong)) << wrong.dump();
    }
}

// The page scrolls a little: it is told of the rows that came and went.
TEST(CWebHostRows, ScrollingSendsOnlyTheRowsThatCameAndWent) {
    LongList rig;
    ASSERT_TRUE(rig.Show("a", 1000, 60));
    rig.host.Refresh();
    // Version 0 stands for a page that has nothing yet, so the whole state comes back; it serves
    // below as the page's copy.
    const CWebHost::Published before = rig.host.WaitForChange(0, std::chrono::milliseconds(0));
    ASSERT_TRUE(rig.Show("a", 1003, 60));
    rig.host.Refresh();
    const CWebHost::Published after =
        rig.host.WaitForChange(before.version, std::chrono::milliseconds(0));
    ASSERT_FALSE(after.patch.empty());
    // Of 60 rows, 1000 to 1002 go and 1060 to 1062 come. The bound holds only if the 57 rows that
    // stay are not sent again.
    EXPECT_LT(after.patch.size(), 700u) << after.patch;
    json page = json::parse(before.state);
    ASSERT_TRUE(CStateDiff::Apply(page, json::parse(after.patch)));
    EXPECT_EQ(rig.Sent(*WebRig::Find(page["windows"][0], 306)), Range(1003, 1063));
}

// Selection, the arrow keys and "ensure visible" work on rows the page has
// not asked for: the rows around the item the program scrolled to are sent,
// and the page is told to scroll there once for each time it was asked.
TEST(CWebHostRows, SelectionKeysAndEnsureVisibleReachRowsAnywhere) {
    LongList rig;
    ASSERT_TRUE(rig.Show("a", 2950, 60));
    ASSERT_TRUE(rig.Act({{"type", "choose"}, {"h", rig.Handle(306)}, {"index", kRows - 1}}));
    json list = rig.List();
    EXPECT_TRUE(list["rows"].back()["selected"]) << "the last row is selected";
    EXPECT_EQ(rig.view.GetNextItem(-1, LVNI_SELECTED), kRows - 1);

    // Page a goes back to the top, so the selected row 2999 is no longer among the rows it asks
    // for.
    ASSERT_TRUE(rig.Show("a", 0, 30));
    ASSERT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_UP}}));
    EXPECT_EQ(rig.view.GetNextItem(-1, LVNI_SELECTED), kRows - 2);
    list = rig.List();
    // "ensure" is a pair: the row to scroll to and a number that rises with each request. The page
    // can thus tell a repeated request for the same row from an old one. The number is kept here
    // for the comparisons below.
    const uint32_t count = list["ensure"][1];
    EXPECT_EQ(list["ensure"][0], kRows - 2) << "the page scrolls to the new selection";
    // Two blocks are sent: the 30 rows the page shows, and those from kRowsAround before row 2998
    // to the end of the list.
    EXPECT_EQ(rig.Sent(list),
              Joined(Range(0, 30), Range(kRows - 2 - CWindowSnapshot::kRowsAround, kRows)));
    bool selectedSent = false;
    for (const json& row : list["rows"]) {
        selectedSent |= row["i"] == kRows - 2 && row["selected"] == true;
    }
    EXPECT_TRUE(selectedSent);

    rig.view.EnsureVisible(1500);
    list = rig.List();
    EXPECT_EQ(list["ensure"], json::array({1500, count + 1}));
    rig.view.DeleteAllItems();
    list = rig.List();
    EXPECT_EQ(list["count"], 0);
    EXPECT_TRUE(list["rows"].empty());
    EXPECT_EQ(list["ensure"], json::array({0, count + 2})) << "an emptied list shows its top";
}

// The page tells where the person scrolled a list to: Page Down goes to the
// last row shown there, End to the last row, and the page is sent them.
TEST(CWebHostRows, PageKeysGoFromWhereThePageIsScrolled) {
    LongList rig;
    ASSERT_TRUE(rig.Act({{"type", "choose"}, {"h", rig.Handle(306)}, {"index", 0}}));
    // Read from the control rather than assumed, since it follows from the height of the list and
    // its rows.
    const int page = rig.view.GetCountPerPage();
    ASSERT_GT(page, 1);
    EXPECT_EQ(rig.List()["rowHeight"], rig.view.GetRowHeight()) << "the page counts rows alike";
    ASSERT_TRUE(rig.Act({{"type", "rows"},
                         {"page", "a"},
                         {"h", rig.Handle(306)},
                         {"first", 1450},
                         {"count", 100},
                         {"top", 1500}}));
    EXPECT_EQ(rig.view.GetTopIndex(), 1500);
    const auto selected = [&] { return rig.view.GetNextItem(-1, LVNI_SELECTED); };
    ASSERT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_NEXT}}));
    // With 20 rows to a page, for example, rows 1500 to 1519 are in view and Page Down selects
    // 1519. Counting from the selected row 0 would end far from there.
    EXPECT_EQ(selected(), 1500 + page - 1);
    EXPECT_EQ(rig.List()["ensure"][0], 1500 + page - 1);
    ASSERT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_END}}));
    EXPECT_EQ(selected(), kRows - 1);
    const json list = rig.List();
    EXPECT_EQ(list["ensure"][0], kRows - 1) << "the page scrolls to the end";
    EXPECT_TRUE(list["rows"].back()["selected"]) << "and has the last row, selected";
    EXPECT_EQ(list["rows"].back()["i"], kRows - 1);
}

TEST(CWebHostRows, AGridOfAnyLengthSendsItsFixedRowsAndTheRowsShown) {
    WebRig rig;
    Window top(rig.ui, "Levels");
    Grid grid;
    ASSERT_TRUE(grid.Create(top, 225, {0, 0, 400, 300}, WS_CHILD | WS_VISIBLE));
    grid.SetCols(3);
    grid.SetRows(2001);
    for (int row = 0; row < 2001; ++row) {
        grid.SetTextMatrix(row, 0, row == 0 ? "Level" : std::to_string(row));
    }
    rig.host.AddWindow(top);
    // Fetches the grid, checks that cellRows[k] names the row whose texts are in cells[k], and
    // returns the row numbers. Without that second array a page could not place rows that do not
    // follow on from each other.
    const auto sent = [&] {
        const json g = *WebRig::Find(rig.State()["windows"][0], 225);
        EXPECT_EQ(g["count"], 2001);
        EXPECT_EQ(g["cells"].size(), g["cellRows"].size());
        std::vector<int> rows;
        for (size_t k = 0; k < g["cellRows"].size(); ++k) {
            const int row = g["cellRows"][k];
            EXPECT_EQ(g["cells"][k][0], row == 0 ? "Level" : std::to_string(row));
            rows.push_back(row);
        }
        return rows;
    };
    EXPECT_EQ(sent(), Range(0, CWindowSnapshot::kFirstRows));
    ASSERT_TRUE(rig.Act(
        {{"type", "rows"}, {"page", "a"}, {"h", rig.Handle(225)}, {"first", 1980}, {"count", 50}}));
    // 50 rows were asked for from 1980, but the last is 2000, so 21 are sent after row 0.
    EXPECT_EQ(sent(), Joined({0}, Range(1980, 2001))) << "the header row, and the rows shown";
    ASSERT_TRUE(rig.Act({{"type", "gridselect"},
                         {"h", rig.Handle(225)},
                         {"row", 2000},
                         {"col", 1},
                         {"endRow", 2000},
                         {"endCol", 2}}));
    // The selection works on the last row: GetRow gives the row where it starts and GetColSel the
    // column where it ends.
    EXPECT_EQ(grid.GetRow(), 2000);
    EXPECT_EQ(grid.GetColSel(), 2);
}

}  // namespace
