/*
 * Plays the page against CWebHost: tests read the JSON state with State(), send actions with Act()
 * or PostAction(), and compare the result with what the windows and the host report. MessageBox,
 * DoModal, FileDialog and TrackPopupMenu wait inside the call, so the person's steps are queued in
 * rig.person beforehand and run in order during the wait. Work put on rig.loop also runs then,
 * which is how one wait comes to open inside another. Published versions, refresh timing and the
 * page's room are checked through the same rig. Windows are declared after the rig, whose ui they
 * need.
 */
#include "frontend/CWebHost.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/CStateDiff.h"
#include "frontend/tests/WebTestSupport.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabCtrl.h"

using nlohmann::json;
using namespace platform;

namespace {

TEST(CWebHostMessageBox, WaitsForTheAnswerWhilePostedWorkGoesOn) {
    WebRig rig;
    int ticks = 0;
    // Nothing runs the loop before the box opens, so a tick of 1 inside the callback can only come
    // from the box's own wait.
    rig.loop.Post([&] { ++ticks; });
    rig.person.push_back([&] {
        const json boxes = rig.State()["boxes"];
        // A failed ASSERT in a callback leaves that callback and not the test, so the code after
        // the waiting call still runs.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["text"], "Save the changes?");
        EXPECT_EQ(boxes[0]["caption"], "Orvane");
        // The one flag MB_YESNOCANCEL reaches the page as the list of button ids, which are also
        // the values an answer may have.
        EXPECT_EQ(boxes[0]["buttons"], json::array({IDYES, IDNO, IDCANCEL}));
        EXPECT_EQ(boxes[0]["icon"], MB_ICONQUESTION);
        EXPECT_EQ(ticks, 1) << "posted messages run while the box is open";
        // An answer names its box by id, since several boxes can be open at once.
        EXPECT_TRUE(rig.Act({{"type", "answer"}, {"id", boxes[0]["id"]}, {"answer", IDNO}}));
    });
    EXPECT_EQ(rig.host.MessageBox("Save the changes?", "Orvane", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_TRUE(rig.State()["boxes"].empty());
}

TEST(CWebHostMessageBox, TakesOnlyTheAnswersOfItsButtons) {
    struct Case {
        unsigned type;
        int answer;
        bool taken;
    } cases[] = {
        {MB_OK, IDOK, true},           {MB_OK, IDCANCEL, false},
        {MB_YESNO, IDYES, true},       {MB_YESNO, IDCANCEL, false},
        {MB_OKCANCEL, IDCANCEL, true}, {MB_ABORTRETRYIGNORE, IDIGNORE, true},
        {MB_RETRYCANCEL, IDOK, false}, {MB_YESNOCANCEL, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " answer " << c.answer);
        WebRig rig;
        // The first button of the box is a valid answer for that type. It ends the wait after a
        // refused answer: MB_OK with IDCANCEL is refused, the box stays open, and IDOK then closes
        // it.
        const int fallback = CWebHost::ButtonsOf(c.type).front();
        rig.person.push_back([&] {
            const json id = rig.State()["boxes"][0]["id"];
            EXPECT_EQ(rig.Act({{"type", "answer"}, {"id", id}, {"answer", c.answer}}), c.taken);
            if (!c.taken) {
                EXPECT_TRUE(rig.Act({{"type", "answer"}, {"id", id}, {"answer", fallback}}));
            }
        });
        EXPECT_EQ(rig.host.MessageBox("x", "y", c.type), c.taken ? c.answer : fallback);
    }
}

// Every nesting of modal waits, as the page meets them: the inner one opens
// from a message posted while the outer one waits (the status strip's box
// and the Last Warning window it opens). The inner one lies above on the
// page and takes the person's input; the outer one takes none until the
// inner one has closed, then closes in turn. (A dialog opened while a box
// waited used to lie under the box, whose answer was taken but could not
// end its wait: the page could close neither.)
TEST(CWebHostMessageBox, EveryNestingOfModalWaitsClosesInnermostFirst) {
    static const DialogTemplate outerTmpl{31,
                                          "Outer",
                                          {0, 0, 100, 60},
                                          WS_POPUP,
                                          {dlg::DefPushButton("OK", IDOK, {10, 40, 50, 55})},
                                          std::nullopt};
    static const DialogTemplate innerTmpl{32,
                                          "Inner",
                                          {0, 0, 100, 60},
                                          WS_POPUP,
                                          {dlg::DefPushButton("OK", IDOK, {10, 40, 50, 55})},
                                          std::nullopt};
    // A true flag means that the wait is a message box, a false one that it is a modal dialog. The
    // four rows are the four possible pairs.
    struct Case {
        const char* name;
        bool outerBox;
        bool innerBox;
    } cases[] = {
        {"a dialog opened while a box waits", true, false},
        {"a box opened while a dialog waits", false, true},
        {"a box opened while a box waits", true, true},
        {"a dialog opened while a dialog waits", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRig rig;
        Window top(rig.ui, "Main");
        Button go;
        ASSERT_TRUE(go.Create(top, 7, {0, 0, 50, 20}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go"));
        rig.host.AddWindow(top);
        // A button of the main window, below both waits. Its click has to be refused while a wait
        // is open and accepted once both have ended.
        const uint64_t goHandle = rig.Handle(7);
        // The layer of the box or window with this text or caption.
        const auto layerOf = [&](const json& state, const std::string& text) -> uint64_t {
            // Boxes and windows are separate lists with a common numbering of layers, which is
            // what lets a box be compared with a window. The failure is recorded without stopping,
            // and 0 is returned.
            for (const char* list : {"boxes", "windows"}) {
                for (const json& item : state[list]) {
                    if (item.value("text", "") == text) {
                        return item["layer"].get<uint64_t>();
                    }
                }
            }
            ADD_FAILURE() << text << " is not on the page";
            return 0;
        };
        // Finds the box by its text in a fresh state, as the id is not known before the box opens.
        // When there is none it sets lastError, so that the failure message of the caller says
        // why.
        const auto answer = [&](const std::string& text, int id) {
            const json state = rig.State();
            for (const json& box : state["boxes"]) {
                if (box["text"] == text) {
                    return rig.Act({{"type", "answer"}, {"id", box["id"]}, {"answer", id}});
                }
            }
            rig.lastError = "no box " + text;
            return false;
        };
        // The OK of the dialog with this caption.
        const auto ok = [&](const std::string& caption) {
            const json state = rig.State();
            for (const json& w : state["windows"]) {
                if (w["text"] == caption) {
                    return rig.Act({{"type", "click"}, {"h", WebRig::HandleOf(w, IDOK)}});
                }
            }
            rig.lastError = "no window " + caption;
            return false;
        };
        int inner = 0;
        std::vector<std::string> order;
        // Posted before the outer wait begins, so it runs inside that wait and opens the inner one
        // there. The name goes into order when the inner call returns, not when the window closes
        // on the page.
        rig.loop.Post([&] {
            if (c.innerBox) {
                inner = top.MessageBox("Inner", "", MB_YESNO);
            } else {
                Dialog d(innerTmpl, &top);
                inner = d.DoModal();
            }
            order.push_back("inner");
        });
        // The first step of the person, with both waits open. Refusals are tried before the inner
        // wait is closed, because afterwards the outer one may be answered.
        rig.person.push_back([&] {
            const json state = rig.State();
            EXPECT_GT(layerOf(state, "Inner"), layerOf(state, "Outer"));
            EXPECT_FALSE(rig.Act({{"type", "click"}, {"h", goHandle}}));
            // The reason given depends on what lies below: a waiting box reports a window over it,
            // whether that is a dialog or another box, while a dialog under a box reports the open
            // question.
            if (c.outerBox) {
                EXPECT_FALSE(answer("Outer", IDOK));
                EXPECT_EQ(rig.lastError, "a window is open over the message box");
            } else if (c.innerBox) {
                EXPECT_FALSE(ok("Outer"));
                EXPECT_EQ(rig.lastError, "a question is open");
            }
            // The inner box is answered with No and the inner dialog with OK, so the value of
            // inner also shows which of the two ran.
            EXPECT_TRUE(c.innerBox ? answer("Inner", IDNO) : ok("Inner")) << rig.lastError;
        });
        // The second step runs after the inner wait has ended. The count is 2 because boxes and
        // windows are added up: the main window, and the outer box or dialog.
        rig.person.push_back([&] {
            const json state = rig.State();
            EXPECT_EQ(state["boxes"].size() + state["windows"].size(), 2u)
                << "the main window and the outer wait";
            EXPECT_TRUE(c.outerBox ? answer("Outer", IDOK) : ok("Outer")) << rig.lastError;
        });
        int outer = 0;
        if (c.outerBox) {
            outer = top.MessageBox("Outer", "", MB_OK);
        } else {
            Dialog d(outerTmpl, &top);
            outer = d.DoModal();
        }
        order.push_back("outer");
        EXPECT_EQ(outer, IDOK);
        EXPECT_EQ(inner, c.innerBox ? IDNO : IDOK);
        EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
        // An empty queue proves that both steps ran; otherwise their checks could have been passed
        // over unnoticed.
        EXPECT_TRUE(rig.person.empty());
        EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", goHandle}})) << rig.lastError;
    }
}

TEST(CWebHostMessageBox, CancelAllEndsEveryQuestion) {
    WebRig rig;
    rig.person.push_back([&] { rig.host.CancelAll(); });
    // A box with Yes and No has no Cancel button, so No is its cancelling answer. A cancelled file
    // dialog returns an empty optional.
    EXPECT_EQ(rig.host.MessageBox("Quit?", "", MB_YESNO), IDNO);
    rig.person.push_back([&] { rig.host.CancelAll(); });
    EXPECT_FALSE(rig.host.FileDialog({}).has_value());
}

// The program ends without questions: a box open over a modal dialog over
// another ends with its cancelling answer, each dialog as its Cancel ends
// it, innermost first; what is asked afterwards is answered so at once,
// without the person.
TEST(CWebHostMessageBox, EndAllWaitsEndsEveryRunAndAnswersLaterQuestionsAtOnce) {
    WebRig rig;
    const DialogTemplate tmpl{300,
                              "Outer",
                              {0, 0, 100, 60},
                              WS_POPUP,
                              {dlg::DefPushButton("OK", IDOK, {10, 40, 50, 55})},
                              std::nullopt};
    Dialog outer(tmpl, rig.ui);
    Dialog inner(tmpl, rig.ui);
    int innerResult = 0;
    int boxAnswer = 0;
    // The steps build the stack one by one: outer.DoModal() below starts the first wait, this step
    // opens the inner dialog in it, the next opens the box over that, and the third ends them all.
    rig.person.push_back([&] { rig.loop.Post([&] { innerResult = inner.DoModal(); }); });
    rig.person.push_back([&] {
        rig.loop.Post([&] { boxAnswer = rig.host.MessageBox("Stop Recording?", "", MB_YESNO); });
    });
    rig.person.push_back([&] {
        ASSERT_EQ(rig.State()["boxes"].size(), 1u);
        rig.host.EndAllWaits();
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(boxAnswer, IDNO);
    EXPECT_TRUE(rig.person.empty());

    // The queue is empty by now, so these calls have to return by themselves. The answer follows
    // the buttons: Cancel where there is one, OK for a box that has nothing else, no file, and
    // command 0 for a menu.
    EXPECT_EQ(rig.host.MessageBox("Save the changes?", "", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(rig.host.MessageBox("Done.", "", MB_OK), IDOK);
    EXPECT_FALSE(rig.host.FileDialog({}).has_value());
    auto menu = Menu::FromItems({{10, "&Start", 0, {}}});
    EXPECT_EQ(rig.host.TrackPopupMenu(*menu, 0, 0), 0u);
    Dialog later(tmpl, rig.ui);
    EXPECT_EQ(later.DoModal(), IDCANCEL);
    EXPECT_TRUE(rig.State()["boxes"].empty());
}

TEST(CWebHostPopupMenu, ReturnsTheChosenEnabledCommand) {
    WebRig rig;
    // The entries are id, text, flags and sub-items. The order is kept on the page, so items[1] is
    // the grayed command and items[2] the separator.
    auto menu = Menu::FromItems({{10, "&Start", 0, {}},
                                 {11, "S&top", MF_GRAYED, {}},
                                 {0, "", MF_SEPARATOR, {}},
                                 {12, "&Log", MF_CHECKED, {}}});
    rig.person.push_back([&] {
        const json popup = rig.State()["popups"][0];
        EXPECT_EQ(popup["x"], 30);
        EXPECT_EQ(popup["items"][1]["grayed"], true);
        EXPECT_EQ(popup["items"][2]["separator"], true);
        EXPECT_EQ(popup["items"][3]["checked"], true);
        // A grayed command and one that the menu does not have are refused and leave the menu
        // open, so the same popup id still works for command 12.
        EXPECT_FALSE(rig.Act({{"type", "popup"}, {"id", popup["id"]}, {"command", 11}}));
        EXPECT_FALSE(rig.Act({{"type", "popup"}, {"id", popup["id"]}, {"command", 99}}));
        EXPECT_TRUE(rig.Act({{"type", "popup"}, {"id", popup["id"]}, {"command", 12}}));
    });
    EXPECT_EQ(rig.host.TrackPopupMenu(*menu, 30, 40), 12u);
    rig.person.push_back([&] {
        // Command 0 closes the menu without a choice, and TrackPopupMenu returns 0 for it. An item
        // that can be chosen therefore needs an id other than 0.
        EXPECT_TRUE(
            rig.Act({{"type", "popup"}, {"id", rig.State()["popups"][0]["id"]}, {"command", 0}}));
    });
    EXPECT_EQ(rig.host.TrackPopupMenu(*menu, 0, 0), 0u) << "closed without choosing";
}

// Help is a note that says plainly what the person can have of it: the
// help files are not installed (or, where one is, that the page cannot
// show its format), named below the application folder, with the topic.
TEST(CWebHostHelp, ANoteSaysThatHelpIsNotInstalledUntilDismissed) {
    WebRig rig;
    const std::string folder = rig.home.path + "/Help";
    std::filesystem::create_directories(folder);
    // The one help file that exists. It makes the last case report a format that cannot be shown,
    // while the others report a missing file.
    std::ofstream(folder + "/Pelno2.hlp") << "?_";
    // The text names the file relative to the application folder: home.path + "/Help/Zerova.hlp"
    // becomes Help/Zerova.hlp. HELP_FINDER with context 0 gives no topic, and an empty name is
    // worded as "the help file".
    struct Case {
        std::string file;
        uint32_t command;
        uint32_t context;
        std::string text;
    } cases[] = {
        {folder + "/Zerova.hlp", HELP_CONTEXT, 35110,
         "Help is not installed: Help/Zerova.hlp is not there (topic 35110)."},
        {folder + "/Diagnostics.hlp", HELP_FINDER, 0,
         "Help is not installed: Help/Diagnostics.hlp is not there."},
        {"", HELP_CONTEXT, 7, "Help is not installed: the help file is not there (topic 7)."},
        {folder + "/Pelno2.hlp", HELP_CONTEXT, 2017,
         "Help cannot be shown on this page: Help/Pelno2.hlp (topic 2017)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rig.host.Help(c.file, c.command, c.context);
        // Sent while the note is open: HELP_QUIT neither adds a note nor takes the first one away.
        rig.host.Help(c.file, HELP_QUIT, 0);
        json notes = rig.State()["notes"];
        ASSERT_EQ(notes.size(), 1u) << "HELP_QUIT adds none";
        EXPECT_EQ(notes[0]["text"], c.text);
        EXPECT_EQ(notes[0]["context"], c.context);
        // Dismissing the note by its id leaves the list empty, which the count of 1 in the next
        // case depends on.
        EXPECT_TRUE(rig.Act({{"type", "note"}, {"id", notes[0]["id"]}}));
        EXPECT_TRUE(rig.State()["notes"].empty());
    }
    // Eight notes are made and none dismissed. The list is held at kMaxNotes and ends with the
    // latest, whose context is 7.
    for (int i = 0; i < 8; ++i) {
        rig.host.Help("a.hlp", HELP_CONTEXT, static_cast<uint32_t>(i));
    }
    const json notes = rig.State()["notes"];
    ASSERT_EQ(notes.size(), CWebHost::kMaxNotes);
    EXPECT_EQ(notes.back()["context"], 7);
}

// Tones go onto the state with rising numbers, the latest few kept, for the
// page to play each once; "awake" asks the page to keep the screen on.
TEST(CWebHostPower, TonesAndTheScreenKeptOn) {
    WebRig rig;
    EXPECT_TRUE(rig.State()["tones"].empty());
    EXPECT_EQ(rig.State()["awake"], false);
    rig.host.Beep(350, 150);
    json tones = rig.State()["tones"];
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0]["hz"], 350);
    EXPECT_EQ(tones[0]["ms"], 150);
    const int64_t first = tones[0]["at"].get<int64_t>();
    // Six more tones, each 5000 ms after the one before: the last is at 1000 + 5 = 1005 Hz and 6 *
    // 5000 = 30000 ms after the first. The first was read beforehand, since it may no longer be in
    // the list.
    for (int i = 0; i < 6; ++i) {
        rig.clock.Advance(5000);
        rig.host.Beep(1000 + i, 200);
    }
    tones = rig.State()["tones"];
    ASSERT_EQ(tones.size(), CWebHost::kMaxTones);
    EXPECT_EQ(tones.back()["hz"], 1005);
    EXPECT_EQ(tones.back()["at"].get<int64_t>() - first, 30000) << "the program's clock";
    for (size_t i = 1; i < tones.size(); ++i) {
        EXPECT_GT(tones[i]["id"].get<uint64_t>(), tones[i - 1]["id"].get<uint64_t>());
    }
    rig.host.KeepScreenOn(true);
    EXPECT_EQ(rig.State()["awake"], true);
    rig.host.KeepScreenOn(false);
    EXPECT_EQ(rig.State()["awake"], false);
}

// A control that paints itself, as the hosted controls do.
class PaintedCtrl : public Window {
public:
    // The canvas arrives as a pointer in wParam and belongs to the sender. What the handler draws
    // on it ends up as the "svg" text of the control, which the state test searches for.
    PaintedCtrl() {
        SetKind(ControlKind::Custom);
        On(CWindowSnapshot::kPaintMessage, [](uintptr_t wParam, intptr_t) {
            auto& dc = *reinterpret_cast<Canvas*>(wParam);
            dc.FillSolidRect({0, 0, 80, 20}, 0x00FF00);
            dc.TextOut(2, 2, "CO2 412.5");
            return intptr_t{0};
        });
    }
};

// Builds one control of several kinds under a single window and compares its part of the state
// with the settings made here. The controls are found by the ids given to Create, so these must
// differ.
TEST(CWebHostState, DescribesTheWindowTreeWithItsStatesAndPaintedControls) {
    WebRig rig;
    Window top(rig.ui, "Orvane");
    // The size is what counts here. The page's room is 1024 x 738, so the window is placed at
    // (1024 - 640) / 2 = 192 and (738 - 480) / 2 = 129; its "rect" is x, y, width and height, not
    // two corners.
    top.MoveWindow(0, 0, 640, 480);
    top.SetMenu(Menu::FromItems(
        {{0, "&File", 0, {{100, "&Connect", 0, {}}, {101, "&Disconnect", MF_GRAYED, {}}}}}));
    Button check;
    ASSERT_TRUE(check.Create(top, 5, {10, 10, 90, 30},
                             WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, "Log"));
    check.SetCheck(BST_CHECKED);
    ComboBox combo;
    // Created without WS_VISIBLE: a hidden control is still in the state, with its items and
    // selection, and is marked as not visible.
    ASSERT_TRUE(combo.Create(top, 6, {10, 40, 90, 60}, WS_CHILD | CBS_DROPDOWNLIST));
    combo.AddString("COM1");
    combo.AddString("COM2");
    combo.SetCurSel(1);
    ListView view;
    ASSERT_TRUE(view.Create(top, 8, {0, 100, 300, 200}));
    view.InsertColumn(0, "Name");
    view.InsertColumn(1, "Value");
    view.InsertItem(0, "CO2");
    view.SetItemText(0, 1, "412");
    PaintedCtrl painted;
    ASSERT_TRUE(painted.Create(top, 9, {100, 0, 180, 20}));
    // An edit that asks for its own colours, and one that keeps the system's.
    Edit marked;
    Edit plain;
    ASSERT_TRUE(marked.Create(top, 10, {0, 210, 80, 230}));
    ASSERT_TRUE(plain.Create(top, 11, {0, 240, 80, 260}));
    // The handler fills the structure that w points to, text colour first, and returns 1 to say
    // that it did. Red 175 is af in hexadecimal, hence "#af0000". The plain edit has no handler
    // and gets no "color" key.
    marked.On(WM_CTLCOLOREDIT, [](uintptr_t w, intptr_t) -> intptr_t {
        *reinterpret_cast<CtlColors*>(w) = {Rgb(255, 0, 0), Rgb(175, 0, 0)};
        return 1;
    });
    TabCtrl tabs;
    ASSERT_TRUE(tabs.Create(top, 12, {300, 0, 400, 100}));
    tabs.InsertItem(0, "&Analyser A/D Reads");
    tabs.InsertItem(1, "Flow");
    rig.host.AddWindow(top);

    const json state = rig.State();
    // Find returns pointers into this value, so state has to be a named variable that outlives
    // them.
    const json& main = state["windows"][0];
    EXPECT_EQ(main["text"], "Orvane");
    // Shown without a position: centred in the room of 1024 x 738.
    EXPECT_EQ(main["rect"], json::array({192, 129, 640, 480}));
    EXPECT_EQ(main["menu"][0]["popup"][1]["grayed"], true);
    const json* c = WebRig::Find(main, 5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["button"], "check");
    EXPECT_EQ((*c)["checked"], BST_CHECKED);
    EXPECT_EQ((*c)["enabled"], false);
    const json* cb = WebRig::Find(main, 6);
    EXPECT_EQ((*cb)["items"], json::array({"COM1", "COM2"}));
    EXPECT_EQ((*cb)["sel"], 1);
    EXPECT_EQ((*cb)["visible"], false);
    const json* lv = WebRig::Find(main, 8);
    EXPECT_EQ((*lv)["columns"][1]["text"], "Value");
    EXPECT_EQ((*lv)["rows"][0]["cells"], json::array({"CO2", "412"}));
    const json* p = WebRig::Find(main, 9);
    ASSERT_TRUE(p->contains("svg"));
    const std::string svg = (*p)["svg"];
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("CO2 412.5"), std::string::npos);
    EXPECT_EQ((*WebRig::Find(main, 10))["color"], "#ff0000");
    EXPECT_EQ((*WebRig::Find(main, 10))["background"], "#af0000");
    EXPECT_FALSE(WebRig::Find(main, 11)->contains("color"));
    // Each tab where the control places it, as wide as it makes it.
    const json* t = WebRig::Find(main, 12);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((*t)["tabs"], json::array({"&Analyser A/D Reads", "Flow"}));
    // GetItemRect gives edges, while the page gets position and size, so the expected array is
    // built from left, top, width and height. The last check compares widths: the longer caption
    // has the wider tab.
    for (int i = 0; i < 2; ++i) {
        Rect header;
        ASSERT_TRUE(tabs.GetItemRect(i, header));
        EXPECT_EQ((*t)["tabRects"][i],
                  json::array({header.left, header.top, header.Width(), header.Height()}));
    }
    EXPECT_GT((*t)["tabRects"][0][2].get<int>(), (*t)["tabRects"][1][2].get<int>());
}

TEST(CWebHostState, PublishesOnlyWhenSomethingChangedAndShowsWindowsText) {
    WebRig rig;
    Window top(rig.ui, "Orvane");
    rig.host.AddWindow(top);
    // A waiting time of 0 makes the call return at once with what has been published. The second
    // Refresh finds the same content, so the version must stay as it is.
    auto [v1, s1] = rig.host.WaitForState(0, std::chrono::milliseconds(0));
    rig.host.Refresh();
    EXPECT_EQ(rig.host.WaitForState(0, std::chrono::milliseconds(0)).first, v1);
    // A name from an old file, in Windows-1252.
    top.SetWindowText("Caf\xe9");
    rig.host.Refresh();
    // In Windows-1252 the byte E9 is an accented e, but on its own it is not valid UTF-8. The text
    // has to be converted before it goes into the JSON.
    auto [v2, s2] = rig.host.WaitForState(v1, std::chrono::milliseconds(0));
    EXPECT_GT(v2, v1);
    EXPECT_NE(s2.find("Caf\u00e9"), std::string::npos) << "shown as Windows-1252";
    // With exceptions off, the parser returns a discarded value for text it cannot read, so this
    // checks that the whole state is valid JSON.
    EXPECT_FALSE(json::parse(s2, nullptr, false).is_discarded());
}

// A page's stream may miss versions while the loop publishes faster than it
// sends: it gets every change since its own version in one list, and the
// whole state once the changes it missed are no longer kept.
TEST(CWebHostState, APageBehindGetsTheChangesSinceItsVersion) {
    WebRig rig;
    Window top(rig.ui, "Orvane");
    rig.host.AddWindow(top);
    rig.host.Refresh();
    const CWebHost::Published first = rig.host.WaitForChange(0, std::chrono::milliseconds(0));
    ASSERT_FALSE(first.state.empty());
    EXPECT_TRUE(first.patch.empty()) << "a new page gets the whole state";
    // Each text is refreshed on its own, which gives three versions. The page that is three behind
    // gets one patch covering all of them, and its copy has to end with the last text.
    for (const char* text : {"One", "Two", "Three"}) {
        top.SetWindowText(text);
        rig.host.Refresh();
    }
    const CWebHost::Published behind =
        rig.host.WaitForChange(first.version, std::chrono::milliseconds(0));
    EXPECT_EQ(behind.version, first.version + 3);
    // What comes back holds a patch or a whole state, and the field left empty tells which. A page
    // has to look at this before it applies anything.
    ASSERT_TRUE(behind.state.empty());
    json page = json::parse(first.state);
    ASSERT_TRUE(CStateDiff::Apply(page, json::parse(behind.patch))) << behind.patch;
    EXPECT_EQ(page["windows"][0]["text"], "Three");
    EXPECT_EQ(rig.host.WaitForChange(behind.version, std::chrono::milliseconds(0)).version,
              behind.version)
        << "nothing new: nothing to send";

    // The loop runs kKeptChanges + 1 times, one more than is kept, so the first change after the
    // page's version is gone and a patch can no longer be put together.
    for (size_t i = 0; i <= CWebHost::kKeptChanges; ++i) {
        top.SetWindowText("Text " + std::to_string(i));
        rig.host.Refresh();
    }
    const CWebHost::Published late =
        rig.host.WaitForChange(behind.version, std::chrono::milliseconds(0));
    EXPECT_TRUE(late.patch.empty());
    EXPECT_EQ(json::parse(late.state)["windows"][0]["text"],
              "Text " + std::to_string(CWebHost::kKeptChanges));
}

TEST(CWebHostState, ForgetsAWindowThatWentWithoutClosing) {
    WebRig rig;
    Window main(rig.ui, "Main");
    rig.host.AddWindow(main);
    {
        Window lost(rig.ui, "Lost");
        // Puts the window on the page as a shown dialog does. The end of the block destroys it
        // without any closing call to the host, and the next state must not touch the object that
        // is gone.
        rig.host.DialogShown(lost);
        EXPECT_EQ(rig.State()["windows"].size(), 2u);
    }
    const json windows = rig.State()["windows"];
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["text"], "Main");
}

TEST(CWebHostInput, RefusesUnknownGoneHiddenAndDisabledWindows) {
    WebRig rig;
    Window top(rig.ui, "Main");
    // Held by pointer so that it can be destroyed in the middle of the test. Its handle is read
    // first, because afterwards the page has no entry to read it from.
    auto gone = std::make_unique<Button>();
    Button hidden;
    Button disabled;
    ASSERT_TRUE(gone->Create(top, 1, {}, WS_CHILD | WS_VISIBLE, "a"));
    ASSERT_TRUE(hidden.Create(top, 2, {}, WS_CHILD, "b"));
    ASSERT_TRUE(disabled.Create(top, 3, {}, WS_CHILD | WS_VISIBLE | WS_DISABLED, "c"));
    rig.host.AddWindow(top);
    const uint64_t goneHandle = rig.Handle(1);
    gone.reset();
    struct Case {
        json action;
        std::string error;
    } cases[] = {
        {{{"type", "click"}, {"h", goneHandle}}, "no such window"},
        {{{"type", "click"}, {"h", 9999}}, "no such window"},
        {{{"type", "click"}, {"h", "1"}}, "no such window"},
        {{{"type", "click"}, {"h", rig.Handle(2)}}, "the window is hidden or disabled"},
        {{{"type", "click"}, {"h", rig.Handle(3)}}, "the window is hidden or disabled"},
        {{{"type", "launch"}}, "no such window"},
        {{{"type", "key"}, {"vk", 0x1000}}, "no such key"},
        {json::array({1, 2}), "not an action"},
        {{{"type", "answer"}, {"id", 1}, {"answer", IDOK}}, "no such message box"},
    };
    // The error is compared as well as the refusal, since each row is meant to fail for its own
    // reason. A handle given as text is not converted, and an unknown type without a handle is
    // answered with "no such window".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.dump());
        EXPECT_FALSE(rig.Act(c.action));
        EXPECT_EQ(rig.lastError, c.error);
    }
}

// A close box belongs to the system menu: the page is told which windows
// have one, and closing one that has none is refused.
TEST(CWebHostInput, OnlyAWindowWithASystemMenuCanBeClosedFromItsFrame) {
    WebRig rig;
    Window plain(rig.ui, "Recalculation", WS_VISIBLE);
    Window framed(rig.ui, "Settings", WS_VISIBLE | WS_SYSMENU);
    int closes = 0;
    // Both windows count into the same variable. It stays 0 after the refused action, so the plain
    // window is not even sent WM_CLOSE, and it becomes 1 for the framed one.
    for (Window* w : {&plain, &framed}) {
        w->On(WM_CLOSE, [&](uintptr_t, intptr_t) {
            ++closes;
            return intptr_t{0};
        });
        rig.host.AddWindow(*w);
    }
    const json windows = rig.State()["windows"];
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_FALSE(windows[0]["sysmenu"]);
    EXPECT_TRUE(windows[1]["sysmenu"]);
    EXPECT_FALSE(rig.Act({{"type", "close"}, {"h", windows[0]["h"]}}));
    EXPECT_EQ(rig.lastError, "the window cannot be closed now");
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(rig.Act({{"type", "close"}, {"h", windows[1]["h"]}}));
    EXPECT_EQ(closes, 1);
}

const DialogTemplate& ValuesTemplate() {
    // Built on the first call and kept until the program ends, so a reference can be returned. The
    // size of 200 x 120 units matters elsewhere: tests of the page's room expect 300 x 195 pixels
    // from it.
    static const DialogTemplate tmpl{
        217,
        "Control Values",
        {0, 0, 200, 120},
        WS_POPUP,
        {dlg::LText("&CO2:", dlg::kStatic, {5, 5, 40, 15}), dlg::EditText(251, {45, 5, 100, 15}),
         dlg::Combo(252, {45, 25, 100, 80}), dlg::DefPushButton("OK", IDOK, {10, 90, 60, 105}),
         dlg::PushButton("Cancel", IDCANCEL, {70, 90, 120, 105}),
         dlg::PushButton("&Apply", 253, {130, 90, 180, 105})},
        std::nullopt};
    return tmpl;
}

// A dialog that keeps what the person entered. The controls are read in OnOK, so after Escape
// value is still empty and choice is still -1. The help file and context set here are what F1 puts
// into a note.
class ValuesDlg : public Dialog {
public:
    explicit ValuesDlg(Ui& ui) : Dialog(ValuesTemplate(), ui) {
        SetHelpContext("Help/Pelno2.hlp", 217);
        OnCommand(253, BN_CLICKED, [this] { ++applied; });
    }
    std::string value;
    int choice = -1;
    int applied = 0;

protected:
    // The items get index 0 for "Off" and 1 for "On". Tests choose 1 and expect 2 to be refused,
    // so a third item would change their meaning.
    bool OnInitDialog() override {
        auto* combo = GetDlgItemAs<ComboBox>(252);
        combo->AddString("Off");
        combo->AddString("On");
        combo->SetCurSel(0);
        return Dialog::OnInitDialog();
    }
    // Copies the entries before EndDialog, so that a test can read them from the members when
    // DoModal has returned.
    void OnOK() override {
        value = GetDlgItemText(251);
        choice = GetDlgItemAs<ComboBox>(252)->GetCurSel();
        EndDialog(IDOK);
    }
};

const DialogTemplate& LevelsTemplate() {
    // The character after the ampersand is the one that presses the button: "&<" answers to "<",
    // and ".&.." to the dot in the middle.
    static const DialogTemplate tmpl{
        203,
        "Levels",
        {0, 0, 200, 60},
        WS_POPUP,
        {dlg::PushButton("&<", 301, {5, 5, 25, 20}), dlg::PushButton(".&..", 302, {30, 5, 50, 20}),
         dlg::EditText(303, {60, 5, 120, 17})},
        std::nullopt};
    return tmpl;
}

// Alt with punctuation: the page sends the character, which presses the
// button whose caption names it; anything but one character is refused. An
// edit that the Tab key reached tells the page its whole text is selected.
TEST(CWebHostInput, AltWithPunctuationPressesItsButton) {
    WebRig rig;
    Dialog d(LevelsTemplate(), rig.ui);
    std::vector<uint32_t> pressed;
    d.OnCommandRange(301, 302, BN_CLICKED, [&](uint32_t id) { pressed.push_back(id); });
    // Create opens the dialog without waiting, so the actions below are sent directly and no
    // callback has to be queued.
    ASSERT_TRUE(d.Create());
    d.SetDlgItemText(303, "50");
    rig.host.AddWindow(d);
    EXPECT_TRUE(rig.Act({{"type", "syschar"}, {"char", "<"}})) << rig.lastError;
    EXPECT_TRUE(rig.Act({{"type", "syschar"}, {"char", "."}})) << rig.lastError;
    EXPECT_EQ(pressed, (std::vector<uint32_t>{301, 302}));
    // The list goes beyond a wrong length: a line break is one character but is refused, and 60 is
    // the code of "<" but is a number and not a text.
    const json refused[] = {
        {{"type", "syschar"}},
        {{"type", "syschar"}, {"char", ""}},
        {{"type", "syschar"}, {"char", "<<"}},
        {{"type", "syschar"}, {"char", "\n"}},
        {{"type", "syschar"}, {"char", 60}},
    };
    for (const json& action : refused) {
        SCOPED_TRACE(action.dump());
        EXPECT_FALSE(rig.Act(action));
        EXPECT_EQ(rig.lastError, "no such character");
    }
    EXPECT_EQ(pressed.size(), 2u);

    // Two Tabs take the focus past the buttons to the edit. Its text "50" has two characters, so a
    // selection of all of it is sent as 0 to 2. The button has no "sel" at all.
    ASSERT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_TAB}}));
    ASSERT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_TAB}}));
    const json state = rig.State();
    const json* edit = WebRig::Find(state["windows"][0], 303);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE((*edit)["focus"].get<bool>());
    EXPECT_EQ((*edit)["sel"], json::array({0, 2}));
    const json* button = WebRig::Find(state["windows"][0], 301);
    EXPECT_FALSE(button->contains("sel"));
}

TEST(CWebHostInput, APersonFillsADialogAndEndsItWithTheKeys) {
    struct Case {
        uint32_t vk;
        int result;
    } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        WebRig rig;
        Window owner(rig.ui, "Main");
        rig.host.AddWindow(owner);
        ValuesDlg dlg(rig.ui);
        // The first step fills in the fields. Index 2 is refused because the list has two items,
        // and the earlier choice of 1 has to survive that, as dlg.choice shows at the end.
        rig.person.push_back([&] {
            const json windows = rig.State()["windows"];
            ASSERT_EQ(windows.size(), 2u) << "main window, then the dialog";
            EXPECT_EQ(windows[1]["text"], "Control Values");
            EXPECT_TRUE(rig.Act({{"type", "typeover"}, {"h", rig.Handle(251)}, {"text", "600"}}));
            EXPECT_TRUE(rig.Act({{"type", "choose"}, {"h", rig.Handle(252)}, {"index", 1}}));
            EXPECT_FALSE(rig.Act({{"type", "choose"}, {"h", rig.Handle(252)}, {"index", 2}}));
        });
        // A separate step, so the text is read from a new state before the key ends the dialog.
        rig.person.push_back([&] {
            const json state = rig.State();
            const json* edit = WebRig::Find(state["windows"][1], 251);
            EXPECT_EQ((*edit)["text"], "600");
            EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", c.vk}}));
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        // Only OK copies the entries into the members, so they are not compared after Escape.
        if (c.result == IDOK) {
            EXPECT_EQ(dlg.value, "600");
            EXPECT_EQ(dlg.choice, 1);
        }
        EXPECT_EQ(rig.State()["windows"].size(), 1u) << "the dialog is gone from the page";
    }
}

// Keys go to the innermost wait: to a dialog opened over a waiting box, not
// refused for the box below it.
TEST(CWebHostMessageBox, KeysReachADialogOpenedWhileABoxWaits) {
    WebRig rig;
    Window top(rig.ui, "Main");
    rig.host.AddWindow(top);
    ValuesDlg dlg(rig.ui);
    int result = 0;
    // The dialog is opened by posted work during the wait of the box below, so it is the innermost
    // wait when the first step runs.
    rig.loop.Post([&] { result = dlg.DoModal(); });
    rig.person.push_back([&] {
        EXPECT_TRUE(rig.Act({{"type", "typeover"}, {"h", rig.Handle(251)}, {"text", "450"}}));
        EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_RETURN}})) << rig.lastError;
    });
    // By now Enter has ended the dialog and the box has the input again. The Enter key does not
    // press a button of the box; the box takes only an action of type "answer" with its id.
    rig.person.push_back([&] {
        EXPECT_FALSE(rig.Act({{"type", "key"}, {"vk", VK_RETURN}})) << "the box has the keys";
        EXPECT_EQ(rig.lastError, "a question is open");
        EXPECT_TRUE(
            rig.Act({{"type", "answer"}, {"id", rig.State()["boxes"][0]["id"]}, {"answer", IDOK}}));
    });
    EXPECT_EQ(rig.host.MessageBox("Returned to Measure Mode.", "", MB_OK), IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.value, "450");
}

// A question that has ended is gone from the page at once, also while a
// window opened inside its wait keeps its run from returning; a modal
// dialog ended from outside likewise.
TEST(CWebHostMessageBox, AWaitThatEndedLeavesThePageBeforeItsRunReturns) {
    WebRig rig;
    Window top(rig.ui, "Main");
    rig.host.AddWindow(top);
    {
        // A box over a dialog that the program ends from outside.
        ValuesDlg dlg(rig.ui);
        int boxAnswer = 0;
        rig.loop.Post([&] { boxAnswer = rig.host.MessageBox("Stop?", "", MB_YESNO); });
        rig.person.push_back([&] {
            // DoModal cannot return yet, because the box runs inside its loop. The page must show
            // the dialog as gone all the same, which leaves the main window and the box.
            dlg.EndDialog(IDCANCEL);
            const json state = rig.State();
            ASSERT_EQ(state["windows"].size(), 1u) << "ended: gone, though the box holds its run";
            ASSERT_EQ(state["boxes"].size(), 1u);
            // Answering the box ends its run, and only then can the dialog's DoModal return the
            // IDCANCEL it was given before.
            EXPECT_TRUE(
                rig.Act({{"type", "answer"}, {"id", state["boxes"][0]["id"]}, {"answer", IDYES}}))
                << rig.lastError;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(boxAnswer, IDYES);
    }
    {
        // A dialog over a box that is answered from outside (the program's end).
        ValuesDlg dlg(rig.ui);
        int result = 0;
        rig.loop.Post([&] { result = dlg.DoModal(); });
        rig.person.push_back([&] {
            // CancelAll ends the question but leaves the dialog above it open. Escape has to reach
            // that dialog, and when it closes, MessageBox can return the No it already has.
            rig.host.CancelAll();
            EXPECT_TRUE(rig.State()["boxes"].empty()) << "answered: gone";
            EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}})) << rig.lastError;
        });
        EXPECT_EQ(rig.host.MessageBox("Stop?", "", MB_YESNO), IDNO);
        EXPECT_EQ(result, IDCANCEL);
    }
    EXPECT_TRUE(rig.person.empty());
}

// A row of tabs wider than its control: the page gets the arrows and which
// way the row can move; only a tab in view can be clicked, the arrows move
// the row, a click gives the control the focus and its arrow keys then
// move the selection.
TEST(CWebHostInput, TabsThatDoNotFitAreReachedByTheScrollArrows) {
    WebRig rig;
    Window top(rig.ui, "Main");
    TabCtrl tab;
    // 260 pixels are too few for the six captions, so the control shows its arrows. Both the width
    // and the captions matter to this test.
    ASSERT_TRUE(tab.Create(top, 201, {0, 0, 260, 150}, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    for (const char* text : {"&Analyser A/D Reads", "&Temperature && HQV State", "&Flows",
                             "Auto &Cuvette", "&Batteries && Voltages", "&Report"}) {
        tab.InsertItem(tab.GetItemCount(), text);
    }
    rig.host.AddWindow(top);
    const uint64_t h = rig.Handle(201);
    // Returns a copy of the tab control's entry from a fresh state, since the scroll position and
    // the rectangles change with each action.
    const auto described = [&] { return *WebRig::Find(rig.State()["windows"][0], 201); };
    json t = described();
    ASSERT_TRUE(t.contains("tabArrows"));
    // The arrows take the right end of the header: they start two arrow widths before 260 and
    // reach down as far as the tabs.
    EXPECT_EQ(t["tabArrows"], json::array({260 - 2 * TabCtrl::kArrowWidth, 0,
                                           2 * TabCtrl::kArrowWidth, TabCtrl::kHeaderHeight}));
    // The pair tells whether the row can move back and whether it can move on. At the start it can
    // only move on; at the end the two values are swapped.
    EXPECT_EQ(t["tabScroll"], json::array({false, true}));
    EXPECT_FALSE(rig.Act({{"type", "choose"}, {"h", h}, {"index", 5}}));
    EXPECT_EQ(rig.lastError, "the tab is scrolled out of view");
    EXPECT_FALSE(rig.Act({{"type", "tabscroll"}, {"h", h}, {"delta", 2}}));
    int clicks = 0;
    // Scrolls one tab at a time until the row can move no further. The limit of 10 keeps a row
    // that does not move from looping without end.
    while (described()["tabScroll"][1] == true && clicks < 10) {
        EXPECT_TRUE(rig.Act({{"type", "tabscroll"}, {"h", h}, {"delta", 1}}));
        ++clicks;
    }
    t = described();
    EXPECT_EQ(t["tabScroll"], json::array({true, false}));
    const json r = t["tabRects"][5];
    // The right edge of the last tab must not pass the left edge of the arrows: the whole tab is
    // in view, and so it may be clicked.
    EXPECT_LE(r[0].get<int>() + r[2].get<int>(), t["tabArrows"][0].get<int>());
    EXPECT_TRUE(rig.Act({{"type", "choose"}, {"h", h}, {"index", 5}})) << rig.lastError;
    EXPECT_EQ(tab.GetCurSel(), 5);
    EXPECT_EQ(rig.State()["focus"], h) << "a click gives the tab control the focus";
    EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_LEFT}}));
    EXPECT_EQ(tab.GetCurSel(), 4);
    // A control wide enough has no arrows.
    tab.MoveWindow(0, 0, 1000, 150);
    // At 1000 pixels all the tabs fit. The arrows are gone from the state, and an action for them
    // is refused.
    EXPECT_FALSE(described().contains("tabArrows"));
    EXPECT_FALSE(rig.Act({{"type", "tabscroll"}, {"h", h}, {"delta", -1}}));
}

TEST(CWebHostInput, TypingReplacesTheTextOfEditsAndEditableCombos) {
    WebRig rig;
    Window top(rig.ui, "Main");
    Edit edit;
    ComboBox combo;
    ASSERT_TRUE(edit.Create(top, 1, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, "old"));
    ASSERT_TRUE(combo.Create(top, 2, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN));
    combo.SetWindowText("C\u00e9lsius");
    rig.host.AddWindow(top);
    // Each text replaces what was there, so "12.5" takes the place of "old" without being added to
    // it. The last entry shows that an empty text is accepted and clears the edit.
    for (const auto& [id, text] : {std::pair{1, "12.5"}, {2, "Fahrenheit"}, {1, ""}}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(rig.Act({{"type", "typeover"}, {"h", rig.Handle(id)}, {"text", text}}));
        EXPECT_EQ(top.GetDlgItemText(static_cast<uint32_t>(id)), text);
    }
}

// An editable drop-down in a dialog, as a person uses one on the desktop:
// the arrow opens the list, the arrow keys move the selection, Enter and a
// click pick without ending the dialog, typing edits without opening the
// list, and a click elsewhere closes it.
const DialogTemplate& AccessoryTemplate() {
    // CBS_DROPDOWN makes the text of the combo editable, which the typing step of the test depends
    // on.
    static const DialogTemplate tmpl{
        218,
        "Settings",
        {0, 0, 200, 120},
        WS_POPUP,
        {dlg::Combo(252, {45, 25, 100, 80}, CBS_DROPDOWN), dlg::EditText(251, {45, 5, 100, 15}),
         dlg::DefPushButton("OK", IDOK, {10, 90, 60, 105}),
         dlg::PushButton("Cancel", IDCANCEL, {70, 90, 120, 105})},
        std::nullopt};
    return tmpl;
}

TEST(CWebHostInput, AnEditableDropDownWorksAsOnTheDesktop) {
    WebRig rig;
    Window owner(rig.ui, "Main");
    rig.host.AddWindow(owner);
    std::vector<uint32_t> notes;
    struct AccessoryDlg : Dialog {
        explicit AccessoryDlg(Ui& ui, std::vector<uint32_t>& notes)
            : Dialog(AccessoryTemplate(), ui) {
            // One handler for each code writes it to notes, so a test sees which notifications
            // came and in what order. The code is copied into the handler because the loop
            // variable is gone by the time it runs.
            for (uint32_t code : {CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK,
                                  CBN_SELENDCANCEL, CBN_EDITCHANGE}) {
                OnCommand(252, code, [&notes, code] { notes.push_back(code); });
            }
        }
        bool OnInitDialog() override {
            auto* combo = GetDlgItemAs<ComboBox>(252);
            // The positions are used below: "None" is 0, "Soil" 1, "Leaf" 2 and "Fluorescence" 3.
            for (const char* item : {"None", "Soil", "Leaf", "Fluorescence"}) {
                combo->AddString(item);
            }
            combo->SetCurSel(0);
            return Dialog::OnInitDialog();
        }
    } dlg(rig.ui, notes);
    // Takes the entry from windows[1], the dialog, as the main window comes first. It is read
    // again on each call because the state changes with each action.
    const auto combo = [&] { return *WebRig::Find(rig.State()["windows"][1], 252); };
    const auto key = [&](uint32_t vk) { return rig.Act({{"type", "key"}, {"vk", vk}}); };
    rig.person.push_back([&] {
        // The arrow opens the list; Down twice and Enter pick "Leaf".
        EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", rig.Handle(252)}}));
        EXPECT_TRUE(combo()["dropped"]);
        EXPECT_TRUE(key(VK_DOWN));
        EXPECT_TRUE(key(VK_DOWN));
        EXPECT_EQ(combo()["sel"], 2);
        EXPECT_TRUE(combo()["dropped"]);
        EXPECT_TRUE(key(VK_RETURN));
        EXPECT_FALSE(combo()["dropped"]);
        EXPECT_EQ(combo()["text"], "Leaf");
        // Moving through the open list sends no notification. Enter then sends the rest in this
        // order: the choice is accepted, the list closes, and the selection is reported as changed
        // last.
        EXPECT_EQ(notes,
                  (std::vector<uint32_t>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
        // Up on the closed box moves the selection at once.
        notes.clear();
        // With the list closed there is nothing to confirm, so one step from "Leaf" to "Soil"
        // reports the change alone.
        EXPECT_TRUE(key(VK_UP));
        EXPECT_EQ(combo()["text"], "Soil");
        EXPECT_EQ(notes, std::vector<uint32_t>{CBN_SELCHANGE});
        // A click on an item of the open list picks it.
        EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", rig.Handle(252)}}));
        EXPECT_TRUE(rig.Act({{"type", "choose"}, {"h", rig.Handle(252)}, {"index", 3}}));
        EXPECT_EQ(combo()["text"], "Fluorescence");
        EXPECT_FALSE(combo()["dropped"]);
        // Typing edits and leaves the list closed.
        EXPECT_TRUE(rig.Act({{"type", "typeover"}, {"h", rig.Handle(252)}, {"text", "Ground"}}));
        // The text matches no item of the list and is kept as typed, and the list stays closed.
        EXPECT_EQ(combo()["text"], "Ground");
        EXPECT_FALSE(combo()["dropped"]);
        // A click elsewhere closes the open list without a choice.
        EXPECT_TRUE(rig.Act({{"type", "click"}, {"h", rig.Handle(252)}}));
        EXPECT_TRUE(key(VK_DOWN));
        // Closes the list in the way a click outside it does. The Down key before it has moved the
        // highlight, so closing is tested with something highlighted.
        EXPECT_TRUE(rig.Act({{"type", "closelist"}, {"h", rig.Handle(252)}}));
        EXPECT_FALSE(combo()["dropped"]);
        EXPECT_EQ(notes.back(), CBN_CLOSEUP);
        // The focus goes to a field without opening anything.
        EXPECT_TRUE(rig.Act({{"type", "focus"}, {"h", rig.Handle(251)}}));
        EXPECT_TRUE(rig.Act({{"type", "focus"}, {"h", rig.Handle(252)}}));
        EXPECT_FALSE(combo()["dropped"]);
        EXPECT_TRUE(combo()["focus"]);
        EXPECT_EQ(rig.State()["windows"].size(), 2u) << "the dialog is still open";
        // With the list closed, Enter is the dialog's.
        EXPECT_TRUE(key(VK_RETURN));
    });
    // IDOK shows that the last Enter reached the default button. Each Enter before it was used up
    // by the open list.
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(CWebHostInput, APersonSelectsCellsAndRowsOfAGrid) {
    WebRig rig;
    Window top(rig.ui, "Main");
    Grid grid;
    ASSERT_TRUE(grid.Create(top, 3, {0, 0, 400, 120}));
    // Columns run from 0 to 30 and rows from 0 to 6. The refused calls below use 7 and 31, the
    // first numbers outside.
    grid.SetCols(31);
    grid.SetRows(7);
    std::vector<uint32_t> notes;
    // The notifications of the grid arrive at its parent, with a pointer to the header in the
    // second argument. Only the code is kept, as the pointer need not stay valid.
    top.On(WM_NOTIFY, [&](uintptr_t, intptr_t l) {
        notes.push_back(reinterpret_cast<NMHDR*>(l)->code);
        return intptr_t{0};
    });
    rig.host.AddWindow(top);
    const auto select = [&](int row, int col, int endRow, int endCol) {
        return rig.Act({{"type", "gridselect"},
                        {"h", rig.Handle(3)},
                        {"row", row},
                        {"col", col},
                        {"endRow", endRow},
                        {"endCol", endCol}});
    };
    // A drag over levels 2 to 5 of the first row.
    EXPECT_TRUE(select(1, 2, 1, 5));
    EXPECT_EQ(notes.back(), GN_MOUSEUP);
    json g = *WebRig::Find(rig.State()["windows"][0], 3);
    // The four numbers are the first row and column and the last row and column, in the order in
    // which the action gives them.
    EXPECT_EQ(g["selection"], json({1, 2, 1, 5}));
    EXPECT_EQ(g["rowSelection"], false);
    // The label of the third row: its cells.
    EXPECT_TRUE(select(3, 0, 3, 0));
    g = *WebRig::Find(rig.State()["windows"][0], 3);
    // Column 0 is the label, so choosing it selects the cells 1 to 30 of that row and sets
    // "rowSelection".
    EXPECT_EQ(g["selection"], json({3, 1, 3, 30}));
    EXPECT_EQ(g["rowSelection"], true);
    // Cells the grid does not have, and a grid that is disabled.
    const size_t before = notes.size();
    EXPECT_FALSE(select(7, 1, 1, 1));
    EXPECT_FALSE(select(1, 1, 1, 31));
    EXPECT_FALSE(rig.Act({{"type", "gridselect"}, {"h", rig.Handle(3)}, {"row", 1}}));
    grid.EnableWindow(false);
    EXPECT_FALSE(select(1, 1, 1, 1));
    // None of the refused actions, the one on the disabled grid included, sent a notification to
    // the parent.
    EXPECT_EQ(notes.size(), before);
}

TEST(CWebHostInput, HelpAndMnemonicKeysReachTheDialogManager) {
    WebRig rig;
    ValuesDlg dlg(rig.ui);
    // F1 does not end the dialog; it makes a note from the help context that ValuesDlg sets, which
    // the next step reads while the dialog is still open.
    rig.person.push_back([&] { EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_F1}})); });
    rig.person.push_back([&] {
        const json notes = rig.State()["notes"];
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]["helpFile"], "Help/Pelno2.hlp");
        EXPECT_EQ(notes[0]["context"], 217);
        // Alt with A is the mnemonic of "&Apply". The button counts its presses in applied and
        // leaves the dialog open, so the last step can check the count and then end it.
        EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", 'A'}, {"mods", kModAlt}}));
    });
    rig.person.push_back([&] {
        EXPECT_EQ(dlg.applied, 1);
        EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(CWebHostInput, MenuCommandsAndClicksReachTheWindow) {
    WebRig rig;
    Window top(rig.ui, "Main");
    top.SetMenu(Menu::FromItems(
        {{0, "&File", 0, {{100, "&Connect", 0, {}}, {101, "&Disconnect", MF_GRAYED, {}}}}}));
    std::vector<uint32_t> commands;
    top.OnCommandRange(100, 101, 0, [&](uint32_t id) { commands.push_back(id); });
    // Runs before the menu is shown and sets the check mark on the menu passed in wParam. The page
    // therefore sends "initmenu" first and draws the items from the state it gets after that.
    top.On(WM_INITMENUPOPUP, [&](uintptr_t popup, intptr_t) {
        reinterpret_cast<Menu*>(popup)->CheckMenuItem(100, MF_CHECKED);
        return intptr_t{0};
    });
    rig.host.AddWindow(top);
    const uint64_t h = rig.State()["windows"][0]["h"];
    EXPECT_TRUE(rig.Act({{"type", "initmenu"}, {"h", h}, {"index", 0}}));
    EXPECT_EQ(rig.State()["windows"][0]["menu"][0]["popup"][0]["checked"], true)
        << "the page shows the items as the window set them on opening";
    // The menu bar has one title, so index 3 does not exist.
    EXPECT_FALSE(rig.Act({{"type", "initmenu"}, {"h", h}, {"index", 3}}));
    EXPECT_TRUE(rig.Act({{"type", "menu"}, {"h", h}, {"id", 100}}));
    EXPECT_FALSE(rig.Act({{"type", "menu"}, {"h", h}, {"id", 101}})) << "grayed";
    // Command 100 arrived once. The grayed 101 was stopped by the host, so the window did not hear
    // of it.
    EXPECT_EQ(commands, std::vector<uint32_t>{100});
}

// The menu bar's menu mode is the program's: the page draws the title and
// items it highlights, by the keys or after a press on a title.
TEST(CWebHostInput, TheMenuBarByKeysAndThePress) {
    WebRig rig;
    Window top(rig.ui, "Main");
    top.SetMenu(Menu::FromItems({{0, "&File", 0, {{100, "&Connect", 0, {}}}},
                                 {0, "&View", 0, {{110, "&Quick Info", 0, {}}}}}));
    Button button;
    ASSERT_TRUE(button.Create(top, 7, {}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go"));
    button.SetFocus();
    std::vector<uint32_t> commands;
    top.OnCommandRange(100, 110, 0, [&](uint32_t id) { commands.push_back(id); });
    rig.host.AddWindow(top);
    const uint64_t h = rig.State()["windows"][0]["h"];
    // Without a menu mode the window has no such key, and the default turns that into null JSON,
    // which the checks below test for.
    const auto mode = [&rig] { return rig.State()["windows"][0].value("menuMode", json()); };
    const auto key = [&rig](uint32_t vk, uint32_t mods = 0) {
        return rig.Act({{"type", "key"}, {"vk", vk}, {"mods", mods}});
    };
    EXPECT_TRUE(mode().is_null());
    EXPECT_TRUE(key(VK_F10));
    // F10 highlights the first title without opening it. Right then goes to title 1, and Down
    // opens its menu with item 0 highlighted.
    EXPECT_EQ(mode(), json({{"title", 0}, {"open", false}, {"items", json::array()}}));
    key(VK_RIGHT);
    key(VK_DOWN);
    EXPECT_EQ(mode(), json({{"title", 1}, {"open", true}, {"items", {0}}}));
    // Escape goes back one step at a time: the first closes the open menu, the second leaves the
    // menu bar.
    key(VK_ESCAPE);
    key(VK_ESCAPE);
    EXPECT_TRUE(mode().is_null());
    EXPECT_TRUE(rig.Act({{"type", "initmenu"}, {"h", h}, {"index", 1}}));
    EXPECT_EQ(mode(), json({{"title", 1}, {"open", true}, {"items", {-1}}}))
        << "dropped by the mouse, nothing highlighted";
    EXPECT_TRUE(rig.Act({{"type", "menuclose"}, {"h", h}}));
    EXPECT_TRUE(mode().is_null());
    // Alt with F opens the File menu with an item already highlighted, for Enter runs command 100
    // with no arrow key in between. Running it also ends the menu mode.
    key('F', kModAlt);
    key(VK_RETURN);
    EXPECT_EQ(commands, std::vector<uint32_t>{100});
    EXPECT_TRUE(mode().is_null());

    // A question that opens takes the keys from the menu bar.
    key('V', kModAlt);
    ASSERT_FALSE(mode().is_null());
    rig.person.push_back([&] {
        EXPECT_TRUE(mode().is_null());
        EXPECT_FALSE(key(VK_RETURN)) << "the keys are the box's";
        const json boxes = rig.State()["boxes"];
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(rig.Act({{"type", "answer"}, {"id", boxes[0]["id"]}, {"answer", IDNO}}));
    });
    EXPECT_EQ(rig.host.MessageBox("Connect?", "", MB_YESNO), IDNO);
    // Still the one command from before: the Enter pressed while the box was open ran nothing in
    // the View menu.
    EXPECT_EQ(commands, std::vector<uint32_t>{100});
}

TEST(CWebHostInput, PostedActionsRunOnTheLoopAndRefreshThePage) {
    WebRig rig;
    Window top(rig.ui, "Main");
    Button button;
    ASSERT_TRUE(button.Create(top, 7, {}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go"));
    top.OnCommand(7, BN_CLICKED, [&] { top.SetWindowText("Clicked"); });
    rig.host.AddWindow(top);
    const uint64_t before = rig.host.WaitForState(0, std::chrono::milliseconds(0)).first;
    // PostAction only queues the action. The check that follows holds because the loop has not run
    // yet.
    rig.host.PostAction({{"type", "click"}, {"h", rig.Handle(7)}});
    EXPECT_EQ(top.GetWindowText(), "Main") << "nothing happens off the loop";
    rig.loop.RunUntilIdle();
    // No Refresh is called here: running a posted action publishes the new state by itself, so the
    // version has risen.
    auto [version, state] = rig.host.WaitForState(before, std::chrono::milliseconds(0));
    EXPECT_GT(version, before);
    EXPECT_NE(state.find("Clicked"), std::string::npos);
}

TEST(CWebHostInput, TellsEachPageTheNumberOfItsLastActionBegun) {
    WebRig rig;
    Window top(rig.ui, "Main");
    Button button;
    ASSERT_TRUE(button.Create(top, 7, {}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go"));
    // The action opens a question: the state asked while it is open already
    // counts the action.
    json asked;
    // The handler queues the person's step before it opens the box, because MessageBox does not
    // return until that step has answered it. Each click handled in this test goes through here.
    top.OnCommand(7, BN_CLICKED, [&] {
        rig.person.push_back([&] {
            // Taken while the click is still being handled. "acted" already holds 4 for page a, so
            // an action is counted when it begins and not when it ends.
            asked = rig.State();
            // The answer comes from another page, b, with a number of its own, which is why the
            // later states list two pages.
            rig.host.PostAction({{"type", "answer"},
                                 {"id", asked["boxes"][0]["id"]},
                                 {"answer", IDOK},
                                 {"page", "b"},
                                 {"seq", 1}});
        });
        rig.host.MessageBox("Go?", "", MB_OK);
    });
    rig.host.AddWindow(top);
    const auto post = [&](const std::string& page, int64_t seq) {
        rig.host.PostAction(
            {{"type", "click"}, {"h", rig.Handle(7)}, {"page", page}, {"seq", seq}});
        rig.loop.RunUntilIdle();
    };
    post("a", 4);
    EXPECT_EQ(asked["acted"], (json{{"a", 4}}));
    EXPECT_EQ(rig.State()["acted"], (json{{"a", 4}, {"b", 1}}));
    // Not a page's number: an empty or overlong name, no number.
    post("", 9);
    post(std::string(33, 'x'), 9);
    rig.host.PostAction({{"type", "click"}, {"h", rig.Handle(7)}, {"page", "a"}});
    rig.loop.RunUntilIdle();
    // A name that is empty or has 33 characters is not added, and an action without a number
    // leaves the 4 of page a as it was.
    EXPECT_EQ(rig.State()["acted"], (json{{"a", 4}, {"b", 1}}));
    // Pages long gone make room for new ones.
    for (int p = 0; p < 40; ++p) {
        rig.host.PostAction(
            {{"type", "close"}, {"h", 999999}, {"page", "p" + std::to_string(p)}, {"seq", p}});
    }
    // The 40 pages are more than are remembered, so the count stops at kMaxActingPages, with the
    // latest page among those kept. Their handle does not exist, so these actions are refused and
    // counted all the same.
    rig.loop.RunUntilIdle();
    const json acted = rig.State()["acted"];
    EXPECT_EQ(acted.size(), CWebHost::kMaxActingPages);
    EXPECT_EQ(acted["p39"], 39) << "an action the program refuses is counted too";
}

// A press the program refuses (the page acted on a state it had left) is
// told with why, so that a lost press can be found; typed text is not.
TEST(CWebHostInput, APostedActionRefusedIsLoggedWithWhy) {
    WebRig rig;
    Window top(rig.ui, "Main");
    Button button;
    ASSERT_TRUE(button.Create(top, 7, {}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go"));
    int clicks = 0;
    top.OnCommand(7, BN_CLICKED, [&] { ++clicks; });
    rig.host.AddWindow(top);
    std::vector<std::string> log;
    rig.host.SetRefusalLog([&](const std::string& line) { log.push_back(line); });
    const int64_t h = static_cast<int64_t>(rig.Handle(7));
    // This click is accepted, so it leaves no line in the log; clicks shows that it ran.
    rig.host.PostAction({{"type", "click"}, {"h", h}, {"page", "a1"}, {"seq", 3}});
    rig.loop.RunUntilIdle();
    button.EnableWindow(false);
    rig.host.PostAction({{"type", "click"}, {"h", h}, {"page", "a1"}, {"seq", 4}});
    // The long text and the page name with a line break must not get into the log. The second line
    // therefore names neither and gives the type and the reason alone.
    rig.host.PostAction({{"type", "type"}, {"text", std::string(5000, 's')}, {"page", "a\n"}});
    rig.loop.RunUntilIdle();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(log.size(), 2u);
    // The line for a proper page has the handle, the page's name and the number of the action,
    // enough to find the press it speaks of.
    EXPECT_EQ(log[0], "the page's click h=" + std::to_string(h) +
                          " (page a1 #4) was refused: the window is hidden or disabled");
    EXPECT_EQ(log[1], "the page's type was refused: nothing to type");
}

TEST(CWebHostRefresh, FollowsTheLoopsWorkWhileAPageWatchesAndSleepsOtherwise) {
    WebRig rig;
    Window top(rig.ui, "A");
    rig.host.AddWindow(top);
    rig.host.StartRefreshing();
    const auto published = [&] { return rig.host.WaitForState(0, std::chrono::milliseconds(0)); };
    const uint64_t v0 = published().first;
    rig.loop.Post([&] { top.SetWindowText("B"); });
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    // The title has changed, but no page watches, so nothing is rebuilt. The -1 means that no
    // timer is set, and an idle program is not woken.
    EXPECT_EQ(published().first, v0) << "nobody watches";
    EXPECT_EQ(rig.loop.NextTimerDueIn(), -1) << "nothing wakes without a page";

    rig.host.AddWatcher();
    // AddWatcher leads to a refresh on the loop without waiting for a period to pass. It brings
    // the "B" that was held back.
    rig.loop.RunUntilIdle();
    EXPECT_NE(published().second.find("\"B\""), std::string::npos) << "a new page gets it at once";

    // A change within the period since the last refresh reaches the page
    // when the period is over, and nothing wakes afterwards.
    rig.loop.Post([&] { top.SetWindowText("C"); });
    rig.loop.RunUntilIdle();
    EXPECT_EQ(published().second.find("\"C\""), std::string::npos);
    // The last refresh was just now, so the change is put off: it is not published yet, but a
    // timer is set to bring it.
    EXPECT_GT(rig.loop.NextTimerDueIn(), 0);
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    const auto [v1, state] = published();
    EXPECT_NE(state.find("\"C\""), std::string::npos);
    // The timer was set for one change and is not set again, so a page that watches a still
    // program costs no wake-ups either.
    EXPECT_EQ(rig.loop.NextTimerDueIn(), -1);

    // Work that changes nothing tells the page nothing.
    rig.loop.Post([] {});
    rig.loop.AdvanceBy(10 * CWebHost::kRefreshPeriodMs);
    // Ten periods after an empty task the version is the same: the loop's work may lead to a look
    // at the windows, but equal content is not published again.
    EXPECT_EQ(published().first, v1);

    rig.host.RemoveWatcher();
    rig.host.StopRefreshing();
}

// A rebuild that takes long (a loaded machine) is made less often, so that
// the loop keeps most of its time for the analyser's lines.
TEST(CWebHostRefresh, ASlowRebuildTakesAThirdOfTheTimeAtMost) {
    WebRig rig;
    Window top(rig.ui, "A");
    rig.host.AddWindow(top);
    PaintedCtrl slow;
    ASSERT_TRUE(slow.Create(top, 9, {0, 0, 80, 20}));
    int64_t paintMs = 0;
    // The handler moves the rig's clock on, so painting seems to take paintMs and the test needs
    // no real waiting.
    slow.On(CWindowSnapshot::kPaintMessage, [&](uintptr_t, intptr_t) {
        rig.clock.Advance(paintMs);
        return intptr_t{0};
    });
    rig.host.StartRefreshing();
    rig.host.AddWatcher();
    // Set before the loop runs, so the first rebuild for the new watcher already costs 100 ms.
    paintMs = 100;
    rig.loop.RunUntilIdle();
    const auto published = [&] { return rig.host.WaitForState(0, std::chrono::milliseconds(0)); };
    rig.loop.Post([&] { top.SetWindowText("B"); });
    rig.loop.RunUntilIdle();
    // After a rebuild of 100 ms the loop is left alone for 200 ms, which makes 100 of 300, a
    // third. This step stops one period short of the 200, and the next one completes them.
    rig.loop.AdvanceBy(2 * 100 - CWebHost::kRefreshPeriodMs);
    EXPECT_EQ(published().second.find("\"B\""), std::string::npos) << "not yet";
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    EXPECT_NE(published().second.find("\"B\""), std::string::npos) << "three times its cost after";
    // Quick again, the usual period.
    paintMs = 0;
    rig.loop.AdvanceBy(1000);
    rig.loop.Post([&] { top.SetWindowText("C"); });
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    // The rebuild for "C" cost nothing, so "D" has to be out after one usual period; a host that
    // kept the long pause would fail here.
    rig.loop.Post([&] { top.SetWindowText("D"); });
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    EXPECT_NE(published().second.find("\"D\""), std::string::npos);
    rig.host.RemoveWatcher();
    rig.host.StopRefreshing();
}

TEST(CWebHostRefresh, SeesWhatATaskChangesAfterItsQuestionWasAnswered) {
    WebRig rig;
    Window top(rig.ui, "Main");
    rig.host.AddWindow(top);
    rig.host.StartRefreshing();
    rig.host.AddWatcher();
    rig.loop.RunUntilIdle();
    // The title changes in the same task, after the question inside it has returned. A refresh
    // made when the answer was handled would be too early to see it.
    rig.loop.Post([&] {
        rig.host.MessageBox("Remove the session?", "", MB_YESNO);
        top.SetWindowText("Removed");
    });
    rig.person.push_back([&] {
        rig.host.PostAction(
            {{"type", "answer"}, {"id", rig.State()["boxes"][0]["id"]}, {"answer", IDYES}});
    });
    rig.loop.AdvanceBy(CWebHost::kRefreshPeriodMs);
    const std::string state = rig.host.WaitForState(0, std::chrono::milliseconds(0)).second;
    EXPECT_NE(state.find("\"Removed\""), std::string::npos) << state;
    // The final state must hold the new title and no trace of the question.
    EXPECT_EQ(state.find("Remove the session?"), std::string::npos);
    rig.host.RemoveWatcher();
    rig.host.StopRefreshing();
}

// A main window that shows itself maximised, as the program's does, and
// lays its controls out at the size it hears of.
class MaximisedDlg : public Dialog {
public:
    explicit MaximisedDlg(Ui& ui, bool maximise)
        : Dialog(ValuesTemplate(), ui), maximise_(maximise) {
        // The low word of the size is the width and the high word the height. Sizes are recorded
        // for the tests to compare, and the layout follows from them: 1400 x 820 puts the OK
        // button at 1340, 800.
        On(WM_SIZE, [this](uintptr_t type, intptr_t size) {
            if (!initialised_) {
                return intptr_t{0};  // the template's own size while it is made
            }
            sizes.push_back({static_cast<int>(type), static_cast<int>(LoWord(size)),
                             static_cast<int>(HiWord(size))});
            // The layout: the OK button at the bottom right of the client area.
            if (Window* ok = GetDlgItem(IDOK)) {
                ok->MoveWindow(LoWord(size) - 60, HiWord(size) - 20, 50, 15);
            }
            return intptr_t{0};
        });
    }
    struct Size {
        int type, width, height;
        // The generated comparison lets a test check the type, width and height in one go.
        bool operator==(const Size&) const = default;
    };
    std::vector<Size> sizes;

protected:
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        // The flag below is set after this call, so a size message that arrives during ShowWindow
        // is ignored. What a test finds in sizes came after the dialog was set up.
        if (maximise_) {
            ShowWindow(SW_SHOWMAXIMIZED);
        }
        initialised_ = true;
        return true;
    }

private:
    bool maximise_;
    bool initialised_ = false;
};

TEST(CWebHostScreen, AMaximisedWindowFillsThePagesRoomAndFollowsIt) {
    WebRig rig;
    MaximisedDlg main(rig.ui, true);
    rig.person.push_back([&] {
        const json state = rig.State();
        EXPECT_EQ(state["windows"][0]["rect"], json::array({0, 0, CWebHost::kDefaultScreenWidth,
                                                            CWebHost::kDefaultScreenHeight}))
            << "before the page tells its room";
        ASSERT_FALSE(main.sizes.empty());
        // The 2 is the size type for a maximised window. The room has its default size until a
        // page sends its own.
        EXPECT_EQ(main.sizes.back(), (MaximisedDlg::Size{2, CWebHost::kDefaultScreenWidth,
                                                         CWebHost::kDefaultScreenHeight}));
        EXPECT_TRUE(rig.Act({{"type", "screen"}, {"width", 1400}, {"height", 820}}));
    });
    rig.person.push_back([&] {
        const json state = rig.State();
        EXPECT_EQ(state["windows"][0]["rect"], json::array({0, 0, 1400, 820}));
        EXPECT_EQ(main.sizes.back(), (MaximisedDlg::Size{2, 1400, 820}))
            << "the window hears it is maximised at the new size";
        EXPECT_EQ((*WebRig::Find(state["windows"][0], IDOK))["rect"],
                  json::array({1340, 800, 50, 15}))
            << "and lays its controls out for it";
        // Counts the messages so far. A page may tell its room again without having changed it,
        // and the window must not lay itself out anew for that.
        const size_t heard = main.sizes.size();
        EXPECT_TRUE(rig.Act({{"type", "screen"}, {"width", 1400}, {"height", 820}}));
        EXPECT_EQ(main.sizes.size(), heard) << "the same room again changes nothing";
        EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
    });
    main.DoModal();
}

TEST(CWebHostScreen, TheRoomIsBoundedAndOnlyMaximisedWindowsTakeIt) {
    // Numbers out of range are accepted and brought to the nearest bound: 10 and -5 become the
    // minimum, and values too large the maximum. A text or a missing height is refused, and the
    // default room stays.
    struct Case {
        json action;
        bool taken;
        int width, height;
    } cases[] = {
        {{{"type", "screen"}, {"width", 1280}, {"height", 760}}, true, 1280, 760},
        {{{"type", "screen"}, {"width", 10}, {"height", -5}},
         true,
         CWebHost::kMinScreenWidth,
         CWebHost::kMinScreenHeight},
        {{{"type", "screen"}, {"width", 99999999999}, {"height", 1 << 30}},
         true,
         CWebHost::kMaxScreenWidth,
         CWebHost::kMaxScreenHeight},
        {{{"type", "screen"}, {"width", "wide"}, {"height", 760}},
         false,
         CWebHost::kDefaultScreenWidth,
         CWebHost::kDefaultScreenHeight},
        {{{"type", "screen"}, {"width", 1280}},
         false,
         CWebHost::kDefaultScreenWidth,
         CWebHost::kDefaultScreenHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.dump());
        WebRig rig;
        MaximisedDlg plain(rig.ui, false);
        // For a room of 1280 x 760 the dialog of 300 x 195 lies at (1280 - 300) / 2 = 490 and (760
        // - 195) / 2 = 282, as the division drops the half.
        rig.person.push_back([&] {
            EXPECT_EQ(rig.Act(c.action), c.taken) << rig.lastError;
            EXPECT_EQ(rig.host.ScreenWidth(), c.width);
            EXPECT_EQ(rig.host.ScreenHeight(), c.height);
            // 200 x 120 dialog units are 300 x 195 pixels.
            EXPECT_EQ(rig.State()["windows"][0]["rect"],
                      json::array({(c.width - 300) / 2, (c.height - 195) / 2, 300, 195}))
                << "a window that is not maximised keeps its size, centred in the room";
            // The dialog is moved, not resized, so it gets no size message once it is set up.
            EXPECT_TRUE(plain.sizes.empty());
            EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
        });
        plain.DoModal();
    }
}

// Dialogs come without a position: each is centred over its owner's window
// when the page shows that one, the first over the page's room (and again
// when the page tells its room), and none leaves the room.
TEST(CWebHostScreen, DialogsWithoutAPositionAreCentredOverTheirOwner) {
    WebRig rig;
    // A window the page does not show, as the main dialog while it starts.
    Window owner{rig.ui, "Starting"};
    // The owner is not given to the host, so it is not on the page and the dialog is centred in
    // the room instead.
    Dialog first(ValuesTemplate(), &owner);
    rig.person.push_back([&] {
        // 200 x 120 dialog units are 300 x 195 pixels.
        EXPECT_EQ(rig.State()["windows"][0]["rect"],
                  json::array({(1024 - 300) / 2, (738 - 195) / 2, 300, 195}))
            << "over the room the page has until it tells its own";
        EXPECT_TRUE(rig.Act({{"type", "screen"}, {"width", 1300}, {"height", 800}}));
        // The new room gives (1300 - 300) / 2 = 500 and (800 - 195) / 2 = 302. This dialog has not
        // been moved yet, so it is centred again.
        EXPECT_EQ(rig.State()["windows"][0]["rect"], json::array({500, 302, 300, 195}));
        // Centring a dialog of the same size over this one would give 1100, 700 again. The room
        // ends at 1300 x 800, so the second is moved back to 1300 - 300 = 1000 and 800 - 195 =
        // 605.
        first.MoveWindow(1100, 700, 300, 195);  // moved partly off the room
        // Queued before second.DoModal() is called below, because that call waits for it. The step
        // inside is added once the second dialog has been told to close, so its Escape goes to the
        // first.
        rig.person.push_back([&] {
            EXPECT_EQ(rig.State()["windows"][1]["rect"], json::array({1000, 605, 300, 195}))
                << "over its owner, kept inside the room";
            EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
            rig.person.push_back([&] {
                EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
            });
        });
        Dialog second(ValuesTemplate(), &first);
        EXPECT_EQ(second.DoModal(), IDCANCEL);
    });
    EXPECT_EQ(first.DoModal(), IDCANCEL);
}

// A dialog that paints itself (the LED tuning results' panel) shows that
// painting under its controls; the page gets its font, the metric model's.
TEST(CWebHostState, ADialogSendsItsOwnPaintingAndItsFont) {
    WebRig rig;
    Dialog dlg(ValuesTemplate(), rig.ui);
    dlg.On(CWindowSnapshot::kPaintMessage, [](uintptr_t wParam, intptr_t) {
        // The handler draws only when it is given a canvas and returns 0 in both cases.
        if (wParam != 0) {
            reinterpret_cast<Canvas*>(wParam)->TextOut(10, 10, "No Data");
        }
        return intptr_t{0};
    });
    rig.person.push_back([&] {
        const json state = rig.State();
        const json& w = state["windows"][0];
        ASSERT_TRUE(w.contains("svg"));
        // The angle brackets make sure that the words are the whole content of a text element in
        // the drawing.
        EXPECT_NE(w["svg"].get<std::string>().find(">No Data<"), std::string::npos);
        EXPECT_EQ(w["font"], (json{{"face", "MS Sans Serif"},
                                   {"size", 11},
                                   {"line", 13},
                                   {"bold", false},
                                   {"fixed", false}}));
        const json* combo = WebRig::Find(w, 252);
        ASSERT_NE(combo, nullptr);
        // "closed" gives the page the height of the box with its list shut, as the template's
        // rectangle for a combo also covers the list.
        EXPECT_EQ((*combo)["closed"], ComboBox::kClosedHeight);
        // The label is found by the id it was made with. The template has one label, so the result
        // is not in doubt.
        const json* label = WebRig::Find(w, static_cast<int>(dlg::kStatic));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ((*label)["align"], "left");
        EXPECT_TRUE(rig.Act({{"type", "key"}, {"vk", VK_ESCAPE}}));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
