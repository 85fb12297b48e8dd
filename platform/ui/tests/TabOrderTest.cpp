#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserInput.h"

// A namespace of its own: the tests of a module build as one unit.
namespace platform::taborder {
namespace {

using dlg::AutoRadio;
using dlg::EditText;
using dlg::PushButton;

constexpr uint32_t kStrip = 200;
constexpr uint32_t kHelp = 210;
// Page A.
constexpr uint32_t kMeasure = 301;
constexpr uint32_t kZero = 302;
constexpr uint32_t kApply = 303;
constexpr uint32_t kAHelp = 304;
constexpr uint32_t kValue = 305;
// Page B.
constexpr uint32_t kQuick = 401;
constexpr uint32_t kPlus = 402;
constexpr uint32_t kDots = 403;
constexpr uint32_t kLess = 404;
constexpr uint32_t kBHelp = 405;

// A dialog with a tab control and two pages, as the diagnostics and the
// information dialogs have them.
const DialogTemplate& TabbedTemplate() {
    static const DialogTemplate t{30,
                                  "Tabbed",
                                  {0, 0, 200, 130},
                                  WS_POPUP,
                                  {dlg::Control(ControlKind::Tab, "", kStrip, {5, 5, 195, 100}),
                                   PushButton("E&xit", IDOK, {5, 105, 50, 120}),
                                   PushButton("&Help", kHelp, {60, 105, 100, 120})},
                                  {}};
    return t;
}

const DialogTemplate& PageATemplate() {
    static const DialogTemplate t{
        31,
        "",
        {0, 0, 180, 70},
        WS_CHILD,
        {AutoRadio("&Measure", kMeasure, {5, 5, 60, 15}, WS_GROUP | WS_TABSTOP),
         AutoRadio("&Zero", kZero, {5, 20, 60, 30}),
         PushButton("&Apply", kApply, {5, 35, 50, 50}, WS_GROUP),
         PushButton("&?", kAHelp, {150, 50, 170, 65}), EditText(kValue, {70, 5, 120, 15})},
        {}};
    return t;
}

const DialogTemplate& PageBTemplate() {
    static const DialogTemplate t{
        32,
        "",
        {0, 0, 180, 70},
        WS_CHILD,
        {PushButton("'&Quick' Report", kQuick, {5, 5, 70, 20}),
         PushButton("&+", kPlus, {75, 5, 90, 20}), PushButton(".&..", kDots, {95, 5, 110, 20}),
         PushButton("&<", kLess, {115, 5, 130, 20}), PushButton("&?", kBHelp, {150, 50, 170, 65})},
        {}};
    return t;
}

// A page that reports the buttons pressed on it.
class Page : public Dialog {
public:
    Page(const DialogTemplate& t, Window& parent, std::vector<uint32_t>& pressed)
        : Dialog(t, &parent) {
        OnCommandRange(kMeasure, kBHelp, BN_CLICKED,
                       [&pressed](uint32_t id) { pressed.push_back(id); });
    }
};

// Where the pages lie: on the tab control itself, or beside it in the dialog
// and moved to the top of the z-order (over the tab control).
enum class Placement { OnTheTabControl, OverItInTheDialog };

// The tabbed dialog, open without a run, page A shown.
struct Tabbed : UiFixture {
    explicit Tabbed(Placement placement) {
        dlg.OnCommand(kHelp, BN_CLICKED, [this] { pressed.push_back(kHelp); });
        EXPECT_TRUE(dlg.Create());
        Window& strip = *dlg.GetDlgItem(kStrip);
        Window& parent = placement == Placement::OnTheTabControl ? strip : dlg;
        a = std::make_unique<Page>(PageATemplate(), parent, pressed);
        b = std::make_unique<Page>(PageBTemplate(), parent, pressed);
        for (Page* page : {a.get(), b.get()}) {
            EXPECT_TRUE(page->Create());
            EXPECT_EQ(ui.GetFocus(), dlg.GetDlgItem(kStrip)) << "a hidden page takes no focus";
            // Under the row of tabs, in the tab control's or the dialog's
            // coordinates.
            Rect r = placement == Placement::OnTheTabControl ? strip.GetClientRect()
                                                             : strip.GetWindowRect();
            r.Deflate(2, 2);
            r.top += TabCtrl::kHeaderHeight;
            if (placement == Placement::OverItInTheDialog) {
                page->BringWindowToTop();
            }
            page->MoveWindow(r);
        }
        Show(*a);
        strip.SetFocus();
    }
    void Show(Page& page) {
        for (Page* p : {a.get(), b.get()}) {
            p->ShowWindow(p == &page ? SW_SHOW : SW_HIDE);
        }
    }
    uint32_t FocusId() const { return ui.GetFocus() ? ui.GetFocus()->GetDlgCtrlID() : 0; }
    // The ids the focus visits on n presses of Tab (Shift+Tab backwards).
    std::vector<uint32_t> Round(int n, bool backwards = false) {
        std::vector<uint32_t> ids;
        for (int i = 0; i < n; ++i) {
            UserInput::Key(ui, VK_TAB, backwards ? kModShift : 0);
            ids.push_back(FocusId());
        }
        return ids;
    }

    Dialog dlg{TabbedTemplate(), ui};
    std::vector<uint32_t> pressed;
    std::unique_ptr<Page> a;
    std::unique_ptr<Page> b;
};

const struct {
    const char* name;
    Placement placement;
} kPlacements[] = {
    {"pages on the tab control", Placement::OnTheTabControl},
    {"pages over the tab control", Placement::OverItInTheDialog},
};

// Tab goes from the strip through the shown page's controls to the dialog's
// buttons and round, Shift+Tab the other way; a hidden page is passed by.
TEST(TabOrder, TheShownPageJoinsItsDialogsRound) {
    for (const auto& p : kPlacements) {
        SCOPED_TRACE(p.name);
        Tabbed t(p.placement);
        EXPECT_EQ(t.Round(7),
                  (std::vector<uint32_t>{kMeasure, kApply, kAHelp, kValue, IDOK, kHelp, kStrip}));
        EXPECT_EQ(t.Round(3, true), (std::vector<uint32_t>{kHelp, IDOK, kValue}));
        // Tab from inside the page leaves it: no trap in a page.
        EXPECT_EQ(t.Round(2), (std::vector<uint32_t>{IDOK, kHelp}));
        t.Show(*t.b);
        t.dlg.GetDlgItem(kStrip)->SetFocus();
        EXPECT_EQ(t.Round(8), (std::vector<uint32_t>{kQuick, kPlus, kDots, kLess, kBHelp, IDOK,
                                                     kHelp, kStrip}));
        // Tabbing into an edit selects its whole text.
        t.Show(*t.a);
        t.a->SetDlgItemText(kValue, "50");
        t.a->GetDlgItem(kAHelp)->SetFocus();
        UserInput::Key(t.ui, VK_TAB);
        int start = -1;
        int end = -1;
        t.a->GetDlgItemAs<Edit>(kValue)->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        UserInput::Type(t.ui, "7");
        EXPECT_EQ(t.a->GetDlgItemText(kValue), "7");
    }
}

// The shown page's mnemonics work from anywhere in the dialog, punctuation
// included; a hidden page's never; the dialog's own from inside a page.
TEST(TabOrder, MnemonicsOfTheShownPage) {
    struct Case {
        const char* name;
        bool pageB;
        uint32_t focus;  // 0: the strip
        char32_t key;
        bool alt;          // Alt+key as a key code (letters), else the character
        uint32_t pressed;  // 0: none
        uint32_t focusAfter;
    };
    const Case cases[] = {
        {"Alt+A presses Apply", false, 0, 'A', true, kApply, kStrip},
        {"Alt+M checks and focuses the radio button", false, 0, 'M', true, kMeasure, kMeasure},
        {"Alt+? presses the page's help", false, 0, '?', false, kAHelp, kStrip},
        {"Alt+H from inside the page is the dialog's", false, kValue, 'H', true, kHelp, kValue},
        {"Alt+Q presses 'Quick' Report", true, 0, 'Q', true, kQuick, kStrip},
        {"Alt++", true, 0, '+', false, kPlus, kStrip},
        {"Alt+.", true, 0, '.', false, kDots, kStrip},
        {"Alt+<", true, 0, '<', false, kLess, kStrip},
        {"Alt+? presses the shown page's help only", true, 0, '?', false, kBHelp, kStrip},
        {"Alt+A of the hidden page does nothing", true, 0, 'A', true, 0, kStrip},
        {"Alt+> names no control", true, 0, '>', false, 0, kStrip},
    };
    for (const auto& p : kPlacements) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.name);
            Tabbed t(p.placement);
            if (c.pageB) {
                t.Show(*t.b);
            }
            if (c.focus != 0) {
                t.a->GetDlgItem(c.focus)->SetFocus();
            }
            if (c.alt) {
                UserInput::Key(t.ui, static_cast<uint32_t>(c.key), kModAlt);
            } else {
                UserInput::SysChar(t.ui, c.key);
            }
            EXPECT_EQ(t.pressed,
                      c.pressed ? std::vector<uint32_t>{c.pressed} : std::vector<uint32_t>{});
            EXPECT_EQ(t.FocusId(), c.focusAfter);
        }
    }
}

const DialogTemplate& ButtonsTemplate() {
    static const DialogTemplate t{
        33,
        "Buttons",
        {0, 0, 200, 60},
        WS_POPUP,
        {PushButton("&One", 501, {5, 5, 50, 20}), PushButton("&Two", 502, {55, 5, 100, 20}),
         PushButton("T&hree", 503, {105, 5, 150, 20})},
        {}};
    return t;
}

// A control hidden or disabled while it has the focus gives the focus to the
// next control of the round (or to its window when none is left), and no key
// reaches a hidden control that the program focused all the same.
TEST(TabOrder, NoKeyReachesAHiddenOrDisabledControl) {
    struct Case {
        const char* name;
        uint32_t focus;
        std::vector<uint32_t> hide;
        std::vector<uint32_t> disable;
        uint32_t focusAfter;  // 0: the dialog itself
    };
    const Case cases[] = {
        {"hidden: the next one", 501, {501}, {}, 502},
        {"disabled: the next one", 502, {}, {502}, 503},
        {"the last one hidden: round to the first", 503, {503}, {}, 501},
        {"all gone: the dialog", 502, {501, 503, 502}, {}, 0},
        {"a control not focused hidden: the focus stays", 501, {502}, {}, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        Dialog d(ButtonsTemplate(), f.ui);
        std::vector<uint32_t> clicked;
        d.OnCommandRange(501, 503, BN_CLICKED, [&](uint32_t id) { clicked.push_back(id); });
        ASSERT_TRUE(d.Create());
        d.GetDlgItem(c.focus)->SetFocus();
        for (uint32_t id : c.hide) {
            d.GetDlgItem(id)->ShowWindow(SW_HIDE);
        }
        for (uint32_t id : c.disable) {
            d.GetDlgItem(id)->EnableWindow(false);
        }
        Window* expected = c.focusAfter ? d.GetDlgItem(c.focusAfter) : &d;
        EXPECT_EQ(f.ui.GetFocus(), expected);
        UserInput::Key(f.ui, VK_SPACE);
        EXPECT_EQ(clicked,
                  c.focusAfter ? std::vector<uint32_t>{c.focusAfter} : std::vector<uint32_t>{});
    }

    // The program puts the focus on a hidden button: Space presses nothing,
    // Tab goes on from there.
    UiFixture f;
    Dialog d(ButtonsTemplate(), f.ui);
    std::vector<uint32_t> clicked;
    d.OnCommandRange(501, 503, BN_CLICKED, [&](uint32_t id) { clicked.push_back(id); });
    ASSERT_TRUE(d.Create());
    d.GetDlgItem(502)->ShowWindow(SW_HIDE);
    d.GetDlgItem(502)->SetFocus();
    UserInput::Key(f.ui, VK_SPACE);
    UserInput::Type(f.ui, " ");
    EXPECT_TRUE(clicked.empty());
    UserInput::Key(f.ui, VK_TAB);
    EXPECT_EQ(f.ui.GetFocus(), d.GetDlgItem(503));
}

// A dialog over the window ends while the control that had the focus was
// hidden: the focus comes back to the next control, not to the hidden one.
TEST(TabOrder, TheFocusComesBackToAShownControl) {
    UiFixture f;
    Dialog d(ButtonsTemplate(), f.ui);
    ASSERT_TRUE(d.Create());
    d.GetDlgItem(502)->SetFocus();
    Dialog over(ButtonsTemplate(), &d);
    f.host.ExpectDialog(33, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& shown) {
            d.GetDlgItem(502)->ShowWindow(SW_HIDE);
            shown.EndDialog(IDOK);
        });
    });
    EXPECT_EQ(over.DoModal(), IDOK);
    EXPECT_EQ(f.ui.GetFocus(), d.GetDlgItem(503));
}

// A hosted control with buttons of its own: its buttons are in the round
// (the control itself passes the focus on), a control that draws nothing and
// has no tab stop is not, and neither is a hidden one's.
TEST(TabOrder, HostedControlsLendTheirButtonsToTheRound) {
    UiFixture f;
    Window main(f.ui, "Main");
    auto hosted = [&](Window& w, uint32_t id, const std::vector<uint32_t>& buttons,
                      std::vector<std::unique_ptr<Button>>& own) {
        w.Create(main, id, {0, 0, 100, 30}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        for (uint32_t b : buttons) {
            own.push_back(std::make_unique<Button>());
            own.back()->Create(w, b, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        }
    };
    std::vector<std::unique_ptr<Button>> own;
    Window panel;
    Window blank;
    Window hidden;
    Window strip;
    hosted(panel, 10, {11, 12}, own);
    blank.Create(main, 20, {0, 0, 100, 30}, WS_CHILD | WS_VISIBLE);
    hosted(hidden, 30, {31}, own);
    hidden.ShowWindow(SW_HIDE);
    hosted(strip, 40, {41, 42}, own);
    std::vector<uint32_t> ids;
    for (Window* w : TabOrder::Walk(main)) {
        if (TabOrder::IsStop(*w)) {
            ids.push_back(w->GetDlgCtrlID());
        }
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{11, 12, 41, 42}));
    std::vector<uint32_t> backwards;
    const Window* at = own.back().get();
    for (int i = 0; i < 4; ++i) {
        at = TabOrder::Next(main, at, true);
        backwards.push_back(at->GetDlgCtrlID());
    }
    EXPECT_EQ(backwards, (std::vector<uint32_t>{41, 12, 11, 42})) << "Shift+Tab never sticks";
}

// A hosted control whose keys its own hook answers (Alt+O), and which acts
// on its buttons only while they are enabled.
class Hosted : public Window {
public:
    Hosted(Window& parent, std::vector<std::string>& heard) : heard_(heard) {
        SetKind(ControlKind::Custom);
        Create(parent, 10, {0, 0, 100, 30}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        single.Create(*this, 11, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, "&Single");
        stop.Create(*this, 12, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, "St&op");
        OnCommandRange(11, 12, BN_CLICKED,
                       [this](uint32_t id) { heard_.push_back(id == 11 ? "single" : "stop"); });
    }
    bool PreTranslateMessage(Msg& msg) override {
        if (msg.message == WM_SYSKEYDOWN && msg.wParam == 'O') {
            heard_.push_back("alt+o");
            return true;
        }
        return false;
    }
    Button single;
    Button stop;

private:
    std::vector<std::string>& heard_;
};

// A hosted control's button disabled while it has the focus keeps it (the
// control acts on its keys only while the button is enabled): Space presses
// nothing meanwhile, the control's own keys still work, and once enabled
// again the same Space presses it. Hidden, the control takes no key at all.
TEST(TabOrder, AHostedControlsDisabledButtonKeepsTheFocusButTakesNoKey) {
    UiFixture f;
    Dialog d(ButtonsTemplate(), f.ui);
    ASSERT_TRUE(d.Create());
    std::vector<std::string> heard;
    Hosted hosted(d, heard);
    hosted.single.SetFocus();
    hosted.single.EnableWindow(false);
    EXPECT_EQ(f.ui.GetFocus(), &hosted.single);
    UserInput::Key(f.ui, VK_SPACE);
    UserInput::Key(f.ui, 'O', kModAlt);
    EXPECT_EQ(heard, (std::vector<std::string>{"alt+o"}));
    hosted.single.EnableWindow(true);
    UserInput::Key(f.ui, VK_SPACE);
    EXPECT_EQ(heard, (std::vector<std::string>{"alt+o", "single"}));

    // Hidden: the focus moves on to the dialog's next control, and the
    // control's own keys are gone with it.
    heard.clear();
    hosted.ShowWindow(SW_HIDE);
    EXPECT_EQ(f.ui.GetFocus(), d.GetDlgItem(501)) << "round to the dialog's first button";
    hosted.single.SetFocus();  // the program puts it there all the same
    UserInput::Key(f.ui, VK_SPACE);
    UserInput::Key(f.ui, 'O', kModAlt);
    EXPECT_TRUE(heard.empty());
}

// A tree that takes the focus with nothing selected selects its first item,
// so that the arrows, Home and End work at once.
TEST(TabOrder, ATreeSelectsItsFirstItemWithTheFocus) {
    UiFixture f;
    Window main(f.ui, "Main");
    TreeView tree;
    tree.Create(main, 1, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    const HTREEITEM first = tree.InsertItem("User");
    const HTREEITEM second = tree.InsertItem("Settings");
    const HTREEITEM third = tree.InsertItem("Parameters");
    tree.SetFocus();
    EXPECT_EQ(tree.GetSelectedItem(), first);
    UserInput::Key(f.ui, VK_DOWN);
    EXPECT_EQ(tree.GetSelectedItem(), second);
    UserInput::Key(f.ui, VK_END);
    EXPECT_EQ(tree.GetSelectedItem(), third);
    // Back with a selection: it stays.
    main.SetFocus();
    tree.SetFocus();
    EXPECT_EQ(tree.GetSelectedItem(), third);
}

}  // namespace
}  // namespace platform::taborder
