#include <gtest/gtest.h>

#include "controls/recording/CRecordingLayout.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"

namespace {

using platform::Rect;
using platform::UserInput;
using rectest::RecordingFixture;

constexpr int kKeyPress = 0;
constexpr int kTimed = 2;
constexpr int kResponse = 3;
constexpr int kBatch = 10;

TEST(RecordingLayoutTest, ButtonRowLinesAndFormsFollowTheTextHeight) {
    struct Case {
        const char* name;
        int textHeight;
        int type;
        bool automatic;
        bool addOn;
        int H;
        int M;
        Rect maxMin;
        Rect multiLarge;
        Rect singleSmall;
        Rect info;
        Rect largeForm;
        Rect smallForm;
    };
    const Case cases[] = {
        // A small font still gives a 23-pixel row and a margin of 5.
        {"small font, timed",
         19,
         kTimed,
         false,
         false,
         23,
         5,
         {5, 5, 28, 28},
         {38, 5, 95, 28},
         {66, 5, 89, 28},
         {252, 5, 275, 28},
         {0, 0, 280, 100},
         {0, 0, 212, 33}},
        // "&Single" keeps its right edge and reaches leftwards to fit.
        {"small font, key press",
         19,
         kKeyPress,
         false,
         false,
         23,
         5,
         {5, 5, 28, 28},
         {38, 5, 95, 28},
         {37, 5, 89, 28},
         {252, 5, 275, 28},
         {0, 0, 280, 100},
         {0, 0, 212, 33}},
        // A 40-pixel text: the margin stops at 7.
        {"40-pixel text",
         40,
         kTimed,
         false,
         false,
         40,
         7,
         {7, 7, 47, 47},
         {61, 7, 161, 47},
         {108, 7, 148, 47},
         {429, 7, 469, 47},
         {0, 0, 476, 188},
         {0, 0, 356, 54}},
        // The add-on button goes under the button row of the small form.
        {"small font, add-on",
         19,
         kTimed,
         false,
         true,
         23,
         5,
         {5, 5, 28, 28},
         {38, 5, 95, 28},
         {66, 5, 89, 28},
         {252, 5, 275, 28},
         {0, 0, 280, 133},
         {0, 0, 212, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRecordingLayout l =
            CRecordingLayout::Compute(c.textHeight, c.type, c.automatic, c.addOn);
        EXPECT_EQ(l.H, c.H);
        EXPECT_EQ(l.M, c.M);
        EXPECT_EQ(l.ButtonRect(1000, true), c.maxMin);
        EXPECT_EQ(l.ButtonRect(1000, false), c.maxMin);
        EXPECT_EQ(l.ButtonRect(1001, true), c.multiLarge);
        EXPECT_EQ(l.ButtonRect(1012, true), c.multiLarge);  // Multi and Pause share a place
        EXPECT_EQ(l.ButtonRect(1002, false), c.singleSmall);
        EXPECT_EQ(l.ButtonRect(1004, true), c.info);
        EXPECT_EQ(l.ButtonRect(1003, true).Width(), c.H * 5 / 2);
        EXPECT_EQ(l.ButtonRect(1003, false).Width(), c.H * 5 / 2);
        EXPECT_EQ(l.Form(true), c.largeForm);
        EXPECT_EQ(l.Form(false), c.smallForm);
        // The three lines start 3M + H from the top, one text height each.
        EXPECT_EQ(l.lines[0],
                  (Rect{c.M, 3 * c.M + c.H, c.info.right, 3 * c.M + c.H + c.textHeight}));
        EXPECT_EQ(l.lines[2].bottom, 3 * c.M + c.H + 3 * c.textHeight);
    }
}

TEST(RecordingLayoutTest, LevelRowOfTheResponseTypes) {
    // Manual: previous, selector, next; the level line right of them.
    const CRecordingLayout manual = CRecordingLayout::Compute(12, kResponse, false, false);
    EXPECT_EQ(manual.ButtonRect(1005, true), (Rect{5, 84, 28, 107}));
    EXPECT_EQ(manual.ButtonRect(1007, true), (Rect{33, 84, 56, 107}));
    EXPECT_EQ(manual.ButtonRect(1008, true), (Rect{61, 84, 84, 107}));
    EXPECT_EQ(manual.levelLine, (Rect{89, 84, 275, 107}));
    EXPECT_EQ(manual.Form(true).bottom, 112);
    // Automatic: the selector takes the first place; the add-on button the
    // right end, beyond a level line as wide as without it ("BL1 [1-2] of 2
    // (RL 1-1)" fits): the large form is wider by the button's place.
    const CRecordingLayout automatic = CRecordingLayout::Compute(19, kBatch, true, true);
    EXPECT_EQ(automatic.ButtonRect(1007, true), (Rect{5, 105, 28, 128}));
    EXPECT_EQ(automatic.levelLine, (Rect{89, 105, 275, 128}));
    EXPECT_EQ(automatic.ButtonRect(1010, true), (Rect{280, 105, 337, 128}));
    EXPECT_EQ(automatic.Form(true).right, 342);
    // The lines above keep their width.
    EXPECT_EQ(automatic.lines[0].right, 275);
    EXPECT_FALSE(CRecordingLayout::InSmallForm(1007));
    EXPECT_TRUE(CRecordingLayout::InSmallForm(1010));
}

class RecordingFaceTest : public RecordingFixture {
protected:
    platform::Ui& ui() { return *control.GetUi(); }
    void Focus(int id) { control.GetButtonWindow(id)->SetFocus(); }
    void AltChar(char c) {
        platform::Msg msg{ui().GetFocus(), platform::WM_SYSCHAR, static_cast<uintptr_t>(c), 0};
        UserInput::PreTranslate(msg);
    }
    int FocusId() { return static_cast<int>(ui().GetFocus()->GetDlgCtrlID()); }
    void StartTimedRecording() {
        NewSet(kTimed);
        SaveSet();
        ASSERT_EQ(Prepare(folder.File("run.dat")), 1);
        ASSERT_EQ(control.CommenceRecording(), 1);
        sink.Take();
    }
};

TEST_F(RecordingFaceTest, FormsFollowTheFontAndOnlyTheButtonFiresOnMaxMin) {
    // Bold Arial of a 16-pixel cell: a 16-pixel text gives the 23-pixel row,
    // and the widest instruction fits its line.
    EXPECT_EQ(control.GetDrawFont().Metrics().height, 16);
    EXPECT_EQ(control.GetLayout().H, 23);
    EXPECT_LE(control.GetDrawFont().Width("Press HQV Record Button or \"Single\""),
              control.GetLayout().lines[1].Width());
    EXPECT_EQ(control.GetMaxMinState(), 1);
    const Rect large = control.GetLayout().Form(true);
    EXPECT_EQ(control.GetDimension(1), large.Height());
    EXPECT_EQ(control.GetDimension(0), large.Width());
    EXPECT_EQ(control.GetWindowRect().Width(), large.Width());

    control.DoMaxMin(1);  // already large
    control.DoMaxMin(0);
    EXPECT_EQ(control.GetMaxMinState(), 0);
    EXPECT_EQ(control.GetDimension(1), control.GetLayout().Form(false).Height());
    EXPECT_EQ(control.GetButtonWindow(1000)->GetWindowText(), "&+");
    EXPECT_FALSE(control.GetButtonWindow(1005)->IsWindowVisible());  // large form only
    EXPECT_TRUE(sink.Take().empty());

    ASSERT_TRUE(UserInput::Click(*control.GetButtonWindow(1000)));
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"OnMaxMin"});
    EXPECT_EQ(control.GetMaxMinState(), 1);
    EXPECT_EQ(control.GetButtonWindow(1000)->GetWindowText(), "&-");
    EXPECT_EQ(FocusId(), 1000);

    // Size 3 is a 26-pixel cell: a 26-pixel row with a margin of 6.
    control.NewFontSize(3);
    EXPECT_EQ(control.GetDrawFont().Metrics().height, 26);
    EXPECT_EQ(control.GetLayout().H, 26);
    EXPECT_EQ(control.GetLayout().M, 6);
    EXPECT_EQ(control.GetDimension(0), control.GetLayout().Form(true).Width());
    EXPECT_EQ(control.GetButtonWindow(1003)->GetWindowRect().Width(), 65);
}

TEST_F(RecordingFaceTest, AltKeysPressEnabledButtonsAndChangeTheForm) {
    Focus(1000);
    AltChar('+');  // large form: nothing
    EXPECT_EQ(control.GetMaxMinState(), 1);
    AltChar('-');
    EXPECT_EQ(control.GetMaxMinState(), 0);
    AltChar('-');  // small form: nothing
    EXPECT_EQ(control.GetMaxMinState(), 0);
    AltChar('+');
    EXPECT_EQ(control.GetMaxMinState(), 1);
    EXPECT_EQ(sink.Take(), (std::vector<std::string>{"OnMaxMin", "OnMaxMin"}));

    // Single is disabled: Alt+S presses nothing.
    UserInput::Key(ui(), 'S', platform::kModAlt);
    EXPECT_TRUE(sink.Take().empty());

    // The information button: the focus comes back to it.
    UserInput::Key(ui(), '?', platform::kModAlt);
    EXPECT_EQ(FocusId(), 1004);
}

// The control with the focus in a window with a menu bar, as after Begin:
// Alt with a letter of a button the recording has is the control's (Alt+S
// records, also nothing while Single is disabled for a moment); a letter
// of a button it does not have (the add-on's without a module, Single
// before a timed recording's Start) or of none goes on to the menu bar.
TEST_F(RecordingFaceTest, AltLettersOfButtonsTheRecordingHasNotGoToTheMenuBar) {
    using platform::kModAlt;
    control.SetMenu(platform::Menu::FromItems({{0, "&File", 0, {{1, "&Open", 0, {}}}},
                                               {0, "&Setup", 0, {{2, "&Settings", 0, {}}}},
                                               {0, "&Recording", 0, {{3, "&Begin", 0, {}}}}}));
    control.ShowWindow(platform::SW_SHOW);
    platform::MenuBarMode& menu = ui().MenuBar();
    struct Case {
        const char* what;
        int type;
        bool started;  // Start pressed and the settle over: Single can record
        const char* letters;
        std::vector<std::string> events;  // what the control did
        int title;                        // the menu bar's title dropped, or -1
    };
    const Case cases[] = {
        {"Alt+S records; again while Single waits for the next line, nothing",
         kKeyPress,
         true,
         "SS",
         {"TakeRecord"},
         -1},
        {"Alt+F without an add-on drops File", kKeyPress, true, "F", {}, 0},
        {"Alt+R, no button's, drops Recording", kKeyPress, true, "R", {}, 2},
        {"Alt+S before a timed Start drops Setup", kTimed, false, "S", {}, 1},
        {"Alt+A presses that Start", kTimed, false, "A", {"SteadyPressed"}, -1},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewSet(c.type);
        SaveSet();
        ASSERT_EQ(Prepare(folder.File("keys" + std::to_string(++run) + ".dat")), 1);
        ASSERT_EQ(control.CommenceRecording(), 1);
        control.PelnoMode(40);
        if (c.started) {
            control.OnButtonClicked(CRecordingCtrl::kStart);
            control.SettleOver();
            loop.RunUntilIdle();
            ASSERT_TRUE(control.GetButtonWindow(CRecordingCtrl::kSingle)->IsWindowEnabled());
        }
        sink.Take();
        Focus(CRecordingCtrl::kStop);
        for (const char* l = c.letters; *l != 0; ++l) {
            UserInput::Key(ui(), static_cast<uint32_t>(*l), kModAlt);
            loop.RunUntilIdle();
        }
        EXPECT_EQ(sink.Take(), c.events);
        EXPECT_EQ(menu.IsActive(), c.title >= 0);
        if (c.title >= 0) {
            EXPECT_EQ(menu.Title(), c.title);
            EXPECT_TRUE(menu.IsOpen());
        }
        menu.End();
        host.ExpectMessageBox("Stop Recording?", platform::IDYES);
        control.OnButtonClicked(CRecordingCtrl::kStop);
        sink.Take();
    }
}

TEST_F(RecordingFaceTest, EnterPressesTheFocusedButtonAndArrowsMoveTheFocus) {
    StartTimedRecording();
    Focus(1000);
    UserInput::Key(ui(), platform::VK_RIGHT);
    EXPECT_EQ(FocusId(), 1003);  // Stop: the next enabled button
    EXPECT_EQ(control.GetLastFocused(), 1003);
    EXPECT_TRUE(control.HasFocusFlag());
    UserInput::Key(ui(), platform::VK_LEFT);
    EXPECT_EQ(FocusId(), 1000);
    UserInput::Key(ui(), platform::VK_DOWN);  // wraps to the last one
    EXPECT_EQ(FocusId(), 1011);

    control.PelnoMode(40);
    UserInput::Key(ui(), platform::VK_RETURN);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"SteadyPressed"});

    control.GetButtonWindow(1003)->SetFocus();
    host.ExpectMessageBox("Stop Recording?", platform::MB_YESNO | platform::MB_ICONQUESTION,
                          platform::IDNO);
    UserInput::Key(ui(), platform::VK_SPACE);
    EXPECT_TRUE(control.IsRecording());
}

TEST_F(RecordingFaceTest, StopMenuAsksBeforeStopping) {
    StartTimedRecording();
    const auto checkMenu = [](const platform::Menu& menu) {
        ASSERT_EQ(menu.GetMenuItemCount(), 1);
        EXPECT_EQ(menu.GetMenuItemID(0), CRecordingCtrl::ID_STOP_RECORDING);
        EXPECT_EQ(menu.GetMenuString(0, platform::MF_BYPOSITION), "&Stop");
    };
    // Right click: No keeps recording.
    host.ExpectPopupMenu(CRecordingCtrl::ID_STOP_RECORDING, checkMenu);
    host.ExpectMessageBox("Stop Recording?", platform::IDNO);
    UserInput::RightClick(control, 10, 10);
    EXPECT_TRUE(control.IsRecording());
    // The context-menu key: Yes stops with the event.
    Focus(1000);
    host.ExpectPopupMenu(CRecordingCtrl::ID_STOP_RECORDING, checkMenu);
    host.ExpectMessageBox("Stop Recording?", platform::IDYES);
    UserInput::Key(ui(), CRecordingCtrl::kVkApps);
    EXPECT_FALSE(control.IsRecording());
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"RecordingStopped"});
    // Closed without a choice: nothing.
    host.ExpectPopupMenu(0);
    UserInput::RightClick(control, 1, 1);
    EXPECT_TRUE(sink.Take().empty());
}

TEST_F(RecordingFaceTest, FocusMessagesKeepTheFlagWhileAButtonHasTheFocus) {
    control.SetFocus();  // the container gives the control the focus
    EXPECT_EQ(FocusId(), 1000);
    EXPECT_TRUE(control.HasFocusFlag());
    // The focus leaves the control: the posted focus-lost message clears the flag.
    platform::Window other(ui(), "other");
    other.SetFocus();
    loop.RunUntilIdle();
    EXPECT_FALSE(control.HasFocusFlag());
    // Back again: the remembered button.
    control.GetButtonWindow(1004)->SetFocus();
    other.SetFocus();
    loop.RunUntilIdle();
    control.SetFocus();
    EXPECT_EQ(FocusId(), 1004);
}

TEST_F(RecordingFaceTest, DrawsTheLinesOfTheFormAndTheFocusFrame) {
    platform::RecordingCanvas canvas;
    control.OnDraw(canvas);
    const std::vector<std::string> large = canvas.Texts();
    for (const char* text : {"Recording", "Press Start to begin Recording", "Recording Disabled"}) {
        EXPECT_NE(std::find(large.begin(), large.end(), text), large.end()) << text;
    }
    const platform::Primitive* record = canvas.FindText("Recording");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->font.face, "Arial");
    EXPECT_EQ(record->font.weight, platform::FW_BOLD);

    // The small form draws none of the lines.
    control.DoMaxMin(0);
    canvas.Clear();
    control.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas));
    for (const char* text : {"Recording", "Press Start to begin Recording", "Recording Disabled"}) {
        EXPECT_EQ(canvas.FindText(text), nullptr) << text;
    }
    const size_t withoutFocus = canvas.Primitives().size();

    control.SetFocus();
    canvas.Clear();
    control.OnDraw(canvas);
    const Rect small = control.GetLayout().Form(false);
    const Rect inner{2, 2, small.right - 2, small.bottom - 2};
    const auto& primitives = canvas.Primitives();
    EXPECT_EQ(primitives.size(), withoutFocus + 1);
    EXPECT_TRUE(
        std::any_of(primitives.begin(), primitives.end(), [&](const platform::Primitive& p) {
            return p.kind == platform::Primitive::Kind::Rectangle && p.brush.hollow &&
                   p.rect == inner;
        }));
}

// With the add-on, its name is painted in its button's place only while
// the button is hidden; no text of the face lies under a button that is
// shown (the add-on button says "End DA" during a dark adaptation).
TEST_F(RecordingFaceTest, NoTextLiesUnderAButton) {
    NewSet(kTimed);
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("run.dat"), 1), 1);
    ASSERT_EQ(control.GetAddOnType(), 1);
    const struct {
        const char* name;
        int32_t action;
        int16_t modifier;
        bool addOnButton;
    } cases[] = {
        {"dark adaptation", 2, 0, true},
        {"a record due", 0, 2, true},
        {"nothing for the add-on", 100, 0, false},
    };
    const auto shown = [](const platform::Window* w) {
        return (w->GetStyle() & platform::WS_VISIBLE) != 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control.SetPluginButtonState(c.action, 1, 0, c.modifier);
        for (int form : {1, 0}) {
            SCOPED_TRACE(form == 1 ? "large form" : "small form");
            control.DoMaxMin(static_cast<int16_t>(form));
            platform::RecordingCanvas canvas;
            control.OnDraw(canvas);
            const bool addOnShown = shown(control.GetButtonWindow(1010));
            EXPECT_EQ(addOnShown, c.addOnButton);
            EXPECT_EQ(canvas.FindText("KFL") != nullptr, !addOnShown);
            for (const platform::Primitive& p : canvas.Primitives()) {
                if (p.kind != platform::Primitive::Kind::Text) {
                    continue;
                }
                const platform::Size size = p.font.Extent(p.text);
                const Rect ink{p.rect.left, p.rect.top, p.rect.left + size.cx,
                               p.rect.top + size.cy};
                for (const platform::Window* button : control.Children()) {
                    if (shown(button)) {
                        EXPECT_TRUE(ink.Intersect(button->GetWindowRect()).IsEmpty())
                            << '"' << p.text << "\" under button " << button->GetDlgCtrlID();
                    }
                }
            }
        }
    }
}

}  // namespace
