/*
 * Exercises the dialog layer end to end: modal runs, data exchange, focus and tab order, keyboard
 * rules, nested modal waits and the combo box's list. Modal tests first tell the scripted host
 * which dialogs and message boxes to expect, then call DoModal, which plays the script and returns
 * the result that ended the run. Modeless tests call Create and feed keys and clicks through
 * UserInput instead. Most cases share ValueDlg and its template, while small subclasses add hooks,
 * timers or other fields. Times come from the fixture's clock, so waits can be checked to the
 * millisecond.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UserInput.h"

namespace platform {
namespace {

using dlg::DefPushButton;
using dlg::EditText;
using dlg::LText;
using dlg::PushButton;

constexpr uint32_t kValue = 100;
// FocusChangesNotifyTheParentInOrder compares against the literal text "101", so a new number here
// has to be changed there too.
constexpr uint32_t kName = 101;
constexpr uint32_t kApply = 300;
constexpr uint32_t kHelp = 301;
constexpr uint32_t kCombo = 102;

// The order of the controls is part of what the tests check: Tab walks them in this order, and the
// mnemonic of a label goes to the edit listed right after it. OK is a plain push button here, not
// a BS_DEFPUSHBUTTON, which lets the tests check that Enter still runs it. The first field, 10, is
// the id that the ExpectDialog(10, ...) calls match. The object is shared by the whole program
// run, so a test that needs other styles has to change a copy.
const DialogTemplate& ValueTemplate() {
    static const DialogTemplate t{
        10,
        "Value",
        {0, 0, 200, 100},
        WS_POPUP,
        {LText("&Value", dlg::kStatic, {5, 5, 40, 15}), EditText(kValue, {50, 5, 100, 15}),
         LText("&Name", dlg::kStatic, {5, 25, 40, 35}), EditText(kName, {50, 25, 100, 35}),
         dlg::Combo(kCombo, {50, 45, 100, 90}), PushButton("&OK", IDOK, {10, 80, 50, 95}),
         PushButton("&Cancel", IDCANCEL, {60, 80, 100, 95}),
         PushButton("&Apply", kApply, {110, 80, 150, 95}),
         PushButton("&?", kHelp, {160, 80, 190, 95})},
        {}};
    return t;
}

// A dialog with an int and a text exchanged with its edits.
class ValueDlg : public Dialog {
public:
    // Apply records the text that is in the edit at the moment of the click, not the member, so a
    // click counts even though no data exchange has run. The handler holds this, which ties it to
    // the life of the dialog object.
    explicit ValueDlg(Ui& ui, const DialogTemplate& t = ValueTemplate()) : Dialog(t, ui) {
        OnCommand(kApply, BN_CLICKED, [this] { applied.push_back(GetDlgItemText(kValue)); });
    }
    // Tests rely on these starting values: "7" is what the edit shows first, what a cancelled run
    // leaves behind, and a text of length one in the selection check.
    int value = 7;
    std::string name = "abc";
    std::vector<std::string> applied;

protected:
    // One function serves both directions: it fills the edits from the members when the dialog
    // opens and the members from the edits on OK. The range check has to come straight after the
    // DDX_Text of the same member, because on the way in it tests the number that call has just
    // read.
    void DoDataExchange(DataExchange& dx) override {
        DDX_Text(dx, kValue, value);
        DDV_MinMaxInt(dx, value, 0, 100);
        DDX_Text(dx, kName, name);
    }
};

TEST(Dialog, ModalRunExchangesDataAndEndsWithOk) {
    UiFixture f;
    ValueDlg d(f.ui);
    // The expectation has to be in place before DoModal, since the script runs inside that call
    // and nothing after it executes until the dialog has closed.
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(kValue), "7");
             EXPECT_EQ(d.GetFocus(), d.GetDlgItem(kValue)) << "first tab stop gets the focus";
         })
            .Type(kValue, "42")
            .Type(kName, "xyz")
            .Click(IDOK);
    });
    // DoModal returns the id of the button that ended the run. The members are checked afterwards
    // because the OK click is what carries the typed text into them.
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.value, 42);
    EXPECT_EQ(d.name, "xyz");
    EXPECT_FALSE(d.IsWindow()) << "controls are gone after the run";
}

TEST(Dialog, FailedValidationWarnsAndKeepsTheDialogOpen) {
    UiFixture f;
    ValueDlg d(f.ui);
    // Expectations in the order the person meets them: the dialog, then the
    // boxes it shows.
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) {
        // Three tries at OK: "4x" is no integer and brings the first box, 101 is an integer but
        // above the limit and brings the second, and 100 passes because the upper bound is
        // inclusive. After the first failure the focus is back on the field at fault.
        s.Type(kValue, "4x")
            .Click(IDOK)
            .Do([](Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetFocus(), d.GetDlgItem(kValue));
            })
            .Type(kValue, "101")
            .Click(IDOK)
            .Type(kValue, "100")
            .Click(IDOK);
    });
    // The two boxes are answered in the order they are registered here, matching the two failed
    // clicks. The first also pins the button and icon flags; the second gives just the text and
    // the answer.
    f.host.ExpectMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION, IDOK)
        .ExpectMessageBox("Please enter an integer between 0 and 100.", IDOK);
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.value, 100);
}

TEST(Dialog, CancelKeepsTheMembers) {
    UiFixture f;
    ValueDlg d(f.ui);
    f.host.ExpectDialog(
        10, [](ScriptedHost::DialogScript& s) { s.Type(kValue, "55").Click(IDCANCEL); });
    // The typed 55 stays in the edit and is dropped with it: Cancel ends the run without reading
    // the controls, so the member keeps its 7.
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.value, 7);
}

TEST(Dialog, AnAllowedDialogRunsItsScriptEachTimeAndMayNeverOpen) {
    UiFixture f;
    // One registration serves both passes of the loop. A new ValueDlg is made in each pass, so the
    // 9 has to come from that pass's own script and not from an earlier run.
    f.host.AllowDialog(10, [](ScriptedHost::DialogScript& s) { s.Type(kValue, "9").Click(IDOK); });
    for (int run = 0; run < 2; ++run) {
        ValueDlg d(f.ui);
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.value, 9);
    }
    // This fixture goes out of scope without its dialog having opened, which must not count as a
    // failure.
    UiFixture quiet;
    quiet.host.AllowDialog(10, {});
}

// Enter and Escape follow the dialog manager's default-button rules.
TEST(Dialog, EnterAndEscapeFollowTheDefaultButtonRules) {
    // One row is one key press in a fresh dialog. The three flags alter the template before the
    // dialog is built, and expectedApplies tells a key that clicked Apply from a key that did
    // nothing, since both leave the dialog open.
    struct Case {
        const char* name;
        uint32_t focus;
        uint32_t key;
        bool applyIsDefault;
        bool disableDefault;
        bool disableCancel;
        int expectedResult;  // 0: still open
        size_t expectedApplies;
    };
    const Case cases[] = {
        {"enter in an edit runs OK", kValue, VK_RETURN, false, false, false, IDOK, 0},
        {"enter on a focused push button clicks it", kApply, VK_RETURN, false, false, false, 0, 1},
        {"enter goes to a BS_DEFPUSHBUTTON", kValue, VK_RETURN, true, false, false, 0, 1},
        {"a disabled default button takes nothing", kValue, VK_RETURN, false, true, false, 0, 0},
        {"escape cancels", kValue, VK_ESCAPE, false, false, false, IDCANCEL, 0},
        {"escape with Cancel disabled does nothing", kValue, VK_ESCAPE, false, false, true, 0, 0},
        {"escape on a push button cancels", kApply, VK_ESCAPE, false, false, false, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because ValueTemplate returns a shared static; styles changed there would leak
        // into the following rows and the other tests.
        DialogTemplate t = ValueTemplate();
        for (ControlTemplate& ct : t.controls) {
            if (c.applyIsDefault && ct.id == kApply) {
                // The button kind is a number in the low bits of the style, not a flag of its own,
                // so the old kind is masked out before the new one is put in. WS_DISABLED below is
                // a single bit and can simply be added.
                ct.style = (ct.style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
            }
            // With no BS_DEFPUSHBUTTON in the template, OK is the button that Enter falls back to,
            // so it is the one to disable for this row.
            if (c.disableDefault && ct.id == IDOK) {
                ct.style |= WS_DISABLED;
            }
            if (c.disableCancel && ct.id == IDCANCEL) {
                ct.style |= WS_DISABLED;
            }
        }
        UiFixture f;
        ValueDlg d(f.ui, t);
        f.host.ExpectDialog(10, [&](ScriptedHost::DialogScript& s) {
            s.Focus(c.focus).Key(c.key);
            // A row that expects the dialog to survive its key must close it in the script, as the
            // host reports a dialog still open at the end of its script as a failure. 99 is no
            // button's id here, so getting it back proves that the key itself ended nothing.
            if (c.expectedResult == 0) {
                s.Do([](Dialog& d) { d.EndDialog(99); });
            }
        });
        const int result = d.DoModal();
        if (c.expectedResult == 0) {
            EXPECT_EQ(result, 99);
        } else {
            EXPECT_EQ(result, c.expectedResult);
        }
        // The list is a member of the dialog object, so it can still be read after the window is
        // gone.
        EXPECT_EQ(d.applied.size(), c.expectedApplies);
    }
}

// A dialog with nothing that takes the focus leaves it on its owner's button;
// Escape still cancels the dialog, not the owner.
TEST(Dialog, EscapeCancelsAModalDialogWithoutAFocusableControl) {
    // The single control is a static label, which cannot take the focus. Its id, 11, keeps it
    // apart from the owner's 10 when the host matches expectations.
    static const DialogTemplate notice{11,
                                       "Notice",
                                       {0, 0, 100, 40},
                                       WS_CHILD,
                                       {LText("Nothing to set", dlg::kStatic, {5, 5, 90, 15})},
                                       {}};
    UiFixture f;
    ValueDlg owner(f.ui);
    int innerResult = 0;
    f.host.ExpectDialog(10, [&](ScriptedHost::DialogScript& s) {
        // Puts the focus on a push button of the owner first, so that Escape arrives while the
        // focused window belongs to the wrong dialog.
        s.Focus(kApply)
            .Do([&](Dialog& d) {
                Dialog inner(notice, &d);
                // This run is nested in a step of the owner's script: the step does not finish
                // until the inner dialog has closed, and only then does the script click OK in the
                // owner.
                innerResult = inner.DoModal();
                EXPECT_FALSE(d.HasEnded());
            })
            .Click(IDOK);
    });
    f.host.ExpectDialog(11, [](ScriptedHost::DialogScript& s) { s.Key(VK_ESCAPE); });
    EXPECT_EQ(owner.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
}

// A page: a child dialog inside another dialog, with a button of its own.
class PageDlg : public Dialog {
public:
    // A function rather than a static member, so that the template is built on first use, when the
    // constructor needs it for its base class.
    static const DialogTemplate& Template() {
        static const DialogTemplate t{
            20,
            "",
            {0, 0, 80, 40},
            WS_CHILD,
            {EditText(200, {5, 5, 60, 15}), PushButton("&Do", 201, {5, 20, 40, 35})},
            {}};
        return t;
    }
    // The page keeps to the ids 200 and 201, apart from those of ValueDlg, so a lookup or a
    // notification cannot be confused between page and dialog.
    explicit PageDlg(Window& parent) : Dialog(Template(), &parent) {
        OnCommand(201, BN_CLICKED, [this] { ++done; });
    }
    // Counts clicks of the page's own button, which tells whether Enter was used by the page or
    // passed on to the dialog around it.
    int done = 0;
};

// Enter and Escape in a page are the top-level dialog's, except Enter on the
// page's own push button, which clicks it.
TEST(Dialog, APageLeavesEnterAndEscapeToItsDialog) {
    const struct {
        const char* name;
        uint32_t focus;
        uint32_t key;
        int result;  // 0: still open
        int done;
    } cases[] = {
        {"enter in the page's edit", 200, VK_RETURN, IDOK, 0},
        {"enter on the page's button", 201, VK_RETURN, 0, 1},
        {"escape in the page", 200, VK_ESCAPE, IDCANCEL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        ValueDlg d(f.ui);
        // Only the object is made here; its window is created in the script, once the parent's
        // window exists. Being declared after its parent, the page is also destroyed before it.
        PageDlg page(d);
        f.host.ExpectDialog(10, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog&) {
                // A failing ASSERT in here leaves just this lambda, not the test, so the later
                // checks still run.
                ASSERT_TRUE(page.Create());
                EXPECT_FALSE(page.IsTopLevel());
                EXPECT_EQ(page.GetParent(), &d);
                EXPECT_FALSE(page.IsWindowVisible()) << "shown as its template says";
                // The template lacks WS_VISIBLE, so the page has to be shown before one of its
                // controls is given the focus.
                page.ShowWindow(SW_SHOW);
                page.GetDlgItem(c.focus)->SetFocus();
                UserInput::Key(f.ui, c.key);
            });
            // As in the default-button test, 99 marks a run that the key left open.
            if (c.result == 0) {
                s.Do([](Dialog& d) { d.EndDialog(99); });
            }
        });
        EXPECT_EQ(d.DoModal(), c.result == 0 ? 99 : c.result);
        EXPECT_EQ(page.done, c.done);
    }
}

// A dialog's own key hook: F1 opens help, Enter on Help opens help, Escape in
// a changed edit restores the stored text, a second Escape cancels.
class HookDlg : public ValueDlg {
public:
    explicit HookDlg(Ui& ui) : ValueDlg(ui) {}

    // Returning true means the key is used up and goes no further; everything not handled here has
    // to reach the base class, or Tab, Enter and Escape would lose their usual meaning in this
    // dialog.
    bool PreTranslateMessage(Msg& msg) override {
        if (msg.message == WM_KEYDOWN) {
            Window* focus = GetFocus();
            // With no focused window the id is 0, which is not kHelp, so Enter then falls through
            // to the base class.
            const uint32_t id = focus ? focus->GetDlgCtrlID() : 0;
            if (msg.wParam == VK_F1 || (msg.wParam == VK_RETURN && id == kHelp)) {
                WinHelp("Help/Test.hlp", 42);
                return true;
            }
            if (msg.wParam == VK_ESCAPE) {
                // The cast gives null both for no focus and for a focused control that is not an
                // edit; in either case Escape goes on to cancel the dialog.
                auto* edit = dynamic_cast<Edit*>(focus);
                if (edit && edit->GetModify()) {
                    // Writing the stored number back also leaves the edit unmodified, as the test
                    // below shows: the first Escape turns "55" into "7" and is swallowed, and the
                    // second finds no change and cancels.
                    SetDlgItemInt(kValue, value);
                    return true;
                }
            }
        }
        return ValueDlg::PreTranslateMessage(msg);
    }
};

TEST(Dialog, PreTranslateHookSeesKeysBeforeTheDialogManager) {
    UiFixture f;
    HookDlg d(f.ui);
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) {
        s.Key(VK_F1)
            .Focus(kHelp)
            .Key(VK_RETURN)
            .Type(kValue, "55")
            .Key(VK_ESCAPE)
            .Do([](Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(kValue), "7");
            })
            .Key(VK_ESCAPE);
    });
    // Two calls are expected, one for F1 and one for Enter on the Help button.
    f.host.ExpectHelp("Help/Test.hlp", 42).ExpectHelp("Help/Test.hlp", 42);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

TEST(Dialog, TabOrderSkipsHiddenDisabledAndNonTabStops) {
    UiFixture f;
    ValueDlg d(f.ui);
    // Create opens the dialog without a modal run, so no host script is needed and the test sends
    // its own keys.
    ASSERT_TRUE(d.Create());
    d.GetDlgItem(kName)->EnableWindow(false);
    d.GetDlgItem(kApply)->ShowWindow(SW_HIDE);
    std::vector<uint32_t> order;
    for (int i = 0; i < 6; ++i) {
        UserInput::Key(f.ui, VK_TAB);
        order.push_back(f.ui.GetFocus()->GetDlgCtrlID());
    }
    // The focus starts on kValue. Going forward, the disabled kName, the hidden kApply and the
    // labels are passed over; the fifth Tab wraps from kHelp round to kValue and the sixth reaches
    // kCombo again. Shift+Tab then steps back to kValue.
    EXPECT_EQ(order, (std::vector<uint32_t>{kCombo, IDOK, IDCANCEL, kHelp, kValue, kCombo}));
    UserInput::Key(f.ui, VK_TAB, kModShift);
    EXPECT_EQ(f.ui.GetFocus()->GetDlgCtrlID(), kValue);
    // Tabbing into an edit selects its text.
    int s = 0, e = 0;
    static_cast<Edit*>(d.GetDlgItem(kValue))->GetSel(s, e);
    EXPECT_EQ(s, 0);
    // The edit shows "7", so a full selection runs from 0 to 1.
    EXPECT_EQ(e, 1);
}

TEST(Dialog, MnemonicsFocusTheLabelledControlOrClickTheButton) {
    UiFixture f;
    ValueDlg d(f.ui);
    ASSERT_TRUE(d.Create());
    // The N belongs to the label "&Name", which cannot take the focus itself, so the focus lands
    // on the edit that follows it in the template.
    UserInput::Key(f.ui, 'N', kModAlt);
    EXPECT_EQ(f.ui.GetFocus()->GetDlgCtrlID(), kName);
    UserInput::Key(f.ui, 'A', kModAlt);
    EXPECT_EQ(d.applied.size(), 1u);
    EXPECT_EQ(f.ui.GetFocus()->GetDlgCtrlID(), kName)
        << "a push button's mnemonic does not move the focus";
    // A plain letter is typed into an edit, not taken as a mnemonic.
    UserInput::Type(f.ui, "a");
    // Still one: the A typed without Alt went into the focused name edit and did not click Apply
    // again.
    EXPECT_EQ(d.applied.size(), 1u);
}

TEST(Dialog, FocusChangesNotifyTheParentInOrder) {
    UiFixture f;
    ValueDlg d(f.ui);
    std::vector<std::string> events;
    // The handlers are attached before Create because the dialog sets its first focus while it is
    // being created, and "value+" would otherwise be missed.
    d.OnCommand(kValue, EN_SETFOCUS, [&] { events.push_back("value+"); });
    d.OnCommand(kValue, EN_KILLFOCUS, [&] {
        // Reads the focus from inside the kill-focus handler to pin the order: by then GetFocus
        // already answers with the control that gains it, hence 101 and not 100 in the expected
        // text.
        events.push_back(std::string("value- focus now ") +
                         std::to_string(d.GetFocus() ? d.GetFocus()->GetDlgCtrlID() : 0));
    });
    d.OnCommand(kName, EN_SETFOCUS, [&] { events.push_back("name+"); });
    ASSERT_TRUE(d.Create());
    UserInput::Click(*d.GetDlgItem(kName));
    EXPECT_EQ(events, (std::vector<std::string>{"value+", "value- focus now 101", "name+"}));
}

// Nested modal runs: a button opens a second dialog that opens a third; the
// innermost is ended from outside by a timer; posted messages keep coming.
TEST(Dialog, ModalRunsNestAndCanBeEndedFromOutside) {
    UiFixture f;
    // Both the middle and the innermost dialog are built from this one template, so their
    // expectations are told apart by order, not by id or title.
    static const DialogTemplate inner{11, "Inner", {}, WS_POPUP, {PushButton("&OK", IDOK, {})}, {}};
    Window main(f.ui, "Main");
    ValueDlg outer(f.ui);
    std::vector<std::string> trace;
    int innerResult = 0;
    // These handlers nest as the runs do: the click on Apply blocks in middle.DoModal, whose OK
    // handler blocks in innermost.DoModal. Each local dialog therefore lives exactly as long as
    // the run it belongs to needs it.
    outer.OnCommand(kApply, BN_CLICKED, [&] {
        Dialog middle(inner, &outer);
        trace.push_back("middle opens");
        middle.OnCommand(IDOK, BN_CLICKED, [&] {
            Dialog innermost(inner, &middle);
            // Ended from outside its own handlers, by a timer of the main window.
            main.On(WM_TIMER, [&](uintptr_t, intptr_t) {
                // The timer is stopped on its first tick because this handler stays attached to
                // main and refers to innermost, a local that is gone soon after its run ends.
                main.KillTimer(1);
                innermost.EndDialog(77);
                return 0;
            });
            main.SetTimer(1, 250);
            innerResult = innermost.DoModal();
            trace.push_back("innermost returned " + std::to_string(innerResult));
            // Checked before middle is ended: its enabled state must be back as soon as the inner
            // DoModal returns.
            EXPECT_TRUE(middle.IsWindowEnabled()) << "owner enabled again";
            middle.EndDialog(5);
        });
        const int r = middle.DoModal();
        trace.push_back("middle returned " + std::to_string(r));
    });
    // The click on Apply comes back only after both inner runs have ended, so Cancel is pressed in
    // an outer dialog that is on its own again.
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) { s.Click(kApply).Click(IDCANCEL); })
        .ExpectDialog(11,
                      [&](ScriptedHost::DialogScript& s) {
                          s.Do([&](Dialog&) {
                               EXPECT_FALSE(outer.IsWindowEnabled())
                                   << "owner disabled while its modal child runs";
                           })
                              .Click(IDOK)
                              .WaitUntilClosed();
                      })
        .ExpectDialog("Inner", [&](ScriptedHost::DialogScript& s) {
            // Three entries: outer, middle and innermost. The script then just waits, as the timer
            // and not a click closes this dialog.
            s.Do([&](Dialog&) { EXPECT_EQ(f.ui.ModalStack().size(), 3u); }).WaitUntilClosed();
        });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, 77);
    EXPECT_EQ(trace, (std::vector<std::string>{"middle opens", "innermost returned 77",
                                               "middle returned 5"}));
    // The 250 ms of the timer are the only time that passes in the whole test.
    EXPECT_EQ(f.clock.NowMs(), 250);
}

// A message box inside a modal dialog: while the person takes 1.6 s to
// answer, the dialog's timer keeps ticking and posted messages are handled.
TEST(Dialog, MessageBoxInsideADialogKeepsTimersAndPostedMessagesRunning) {
    UiFixture f;
    ValueDlg d(f.ui);
    int ticks = 0;
    std::vector<int> posted;
    d.On(WM_TIMER, [&](uintptr_t id, intptr_t) {
        // Counts just the timer this test starts, by its id.
        if (id == 3) {
            ++ticks;
        }
        return 0;
    });
    d.On(WM_APP + 1, [&](uintptr_t w, intptr_t) {
        posted.push_back(static_cast<int>(w));
        return 0;
    });
    int answer = 0;
    int ticksAtAnswer = -1;
    d.OnCommand(kApply, BN_CLICKED, [&] {
        d.SetTimer(3, 500);
        // As a worker thread would: posted while the box is up.
        d.PostMessage(WM_APP + 1, 1);
        answer = d.MessageBox("Go on?", "Test", MB_YESNO);
        // Sampled right at the answer, because the timer is not stopped and could tick again
        // before the dialog closes. With a period of 500 ms and an answer after 1600 ms, the ticks
        // fall at 500, 1000 and 1500, which makes three.
        ticksAtAnswer = ticks;
        d.PostMessage(WM_APP + 1, 2);
    });
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) { s.Click(kApply).Click(IDCANCEL); });
    f.host.ExpectMessageBox("Go on?", IDYES).AnswerAfter(1600);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(ticksAtAnswer, 3);
    // The first message was posted before the box opened and the second after its answer; both
    // arrive, in that order, before the dialog is done.
    EXPECT_EQ(posted, (std::vector<int>{1, 2}));
}

// Every nesting of modal waits: the inner one opens from a message posted
// while the outer waits (as the status strip's box and its Last Warning
// window do). An answer to an outer box (at 100 ms) while the inner one is
// open ends nothing yet: the inner one closes (at 300 ms), its caller goes
// on, then the outer one returns with its answer, and the main window is
// enabled again.
TEST(Dialog, NestedModalWaitsCloseInTurnInnermostFirst) {
    static const DialogTemplate outerTmpl{21, "Outer", {}, WS_POPUP, {PushButton("&OK", IDOK, {})},
                                          {}};
    static const DialogTemplate innerTmpl{22, "Inner", {}, WS_POPUP, {PushButton("&OK", IDOK, {})},
                                          {}};
    // The two flags choose a message box or a dialog for each level, which gives all four
    // combinations.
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
        UiFixture f;
        Window main(f.ui, "Main");
        std::vector<std::string> trace;
        // What the person meets, in order: the outer wait, then the inner.
        if (c.outerBox) {
            // Answered at 100 ms while the inner wait lasts until 300, so an outer wait that
            // returned on its answer alone would show up as "at 100" in the trace.
            f.host.ExpectMessageBox("Outer", IDOK).AnswerAfter(100);
        } else {
            f.host.ExpectDialog(21, [](ScriptedHost::DialogScript& s) { s.Click(IDOK); });
        }
        if (c.innerBox) {
            f.host.ExpectMessageBox("Inner", IDYES).AnswerAfter(300);
        } else {
            f.host.ExpectDialog(22, [&](ScriptedHost::DialogScript& s) {
                s.Do([&](Dialog&) {
                     EXPECT_FALSE(main.IsWindowEnabled()) << "its owner waits";
                     EXPECT_EQ(f.ui.ActiveModal()->GetWindowText(), "Inner");
                 })
                    .Wait(300)
                    .Click(IDOK);
            });
        }
        // Runs from within the outer wait, so whatever it opens is nested in that wait. Its line
        // enters the trace first because the outer call cannot return before this handler has.
        main.On(WM_APP, [&](uintptr_t, intptr_t) {
            int inner = 0;
            if (c.innerBox) {
                inner = main.MessageBox("Inner", "", MB_YESNO);
            } else {
                Dialog d(innerTmpl, &main);
                inner = d.DoModal();
            }
            trace.push_back("inner " + std::to_string(inner) + " at " +
                            std::to_string(f.clock.NowMs()));
            return 0;
        });
        // Posting only queues the message; it is handled once the outer box or dialog below starts
        // to wait. Sending it directly would open the inner one first.
        main.PostMessage(WM_APP);
        int outer = 0;
        if (c.outerBox) {
            outer = main.MessageBox("Outer", "", MB_OK);
        } else {
            Dialog d(outerTmpl, &main);
            outer = d.DoModal();
        }
        trace.push_back("outer " + std::to_string(outer) + " at " +
                        std::to_string(f.clock.NowMs()));
        // The inner box asks yes or no and is answered IDYES, while the inner dialog is closed by
        // its OK button. The outer one ends with IDOK in every row, the 1 in "outer 1 at 300".
        const int innerAnswer = c.innerBox ? IDYES : IDOK;
        EXPECT_EQ(trace,
                  (std::vector<std::string>{"inner " + std::to_string(innerAnswer) + " at 300",
                                            "outer 1 at 300"}));
        // Once both waits have unwound, nothing may be left behind: the owner is enabled, the
        // modal stack is empty and the host has nothing open.
        EXPECT_TRUE(main.IsWindowEnabled());
        EXPECT_TRUE(f.ui.ModalStack().empty());
        EXPECT_EQ(f.host.OpenCount(), 0u);
    }
}

TEST(Dialog, UnexpectedDialogFailsAndIsCancelled) {
    UiFixture f;
    ValueDlg d(f.ui);
    int result = 0;
    // The macro catches the failure that the host reports and passes if its text contains the
    // given words. Unlike its counterpart for fatal failures, it lets the statement use local
    // variables such as result.
    EXPECT_NONFATAL_FAILURE(result = d.DoModal(), "unexpected dialog: \"Value\"");
    EXPECT_EQ(result, IDCANCEL);
    // This time the dialog is expected, but its script types a text and never closes it; the host
    // reports that and cancels the dialog, so DoModal returns here too instead of waiting forever.
    f.host.ExpectDialog(10, [](ScriptedHost::DialogScript& s) { s.Type(kValue, "1"); });
    EXPECT_NONFATAL_FAILURE(result = d.DoModal(), "still open after its script");
    EXPECT_EQ(result, IDCANCEL);
}

TEST(Dialog, MessagesToADestroyedDialogAreDropped) {
    UiFixture f;
    int handled = 0;
    {
        ValueDlg d(f.ui);
        // Attached once and kept across both Create calls below, so a stray message from either
        // window would be counted.
        d.On(WM_APP, [&](uintptr_t, intptr_t) { return ++handled; });
        ASSERT_TRUE(d.Create());
        d.PostMessage(WM_APP);
        // The message is already queued when the window goes, so the loop has to drop it on
        // delivery.
        d.DestroyWindow();
        f.loop.RunUntilIdle();
        EXPECT_EQ(handled, 0);
        ASSERT_TRUE(d.Create());
        // The harder case: the block ends with this message still queued, so by the time the loop
        // runs, the dialog object and its handler no longer exist.
        d.PostMessage(WM_APP);
    }
    f.loop.RunUntilIdle();
    EXPECT_EQ(handled, 0);
}

// The notifications of the combo box kCombo that d gets, in order.
void RecordComboCodes(Dialog& d, std::vector<uint32_t>& codes) {
    // Each handler keeps its own copy of code, as the loop variable is gone after its pass, but
    // refers to the caller's vector, which must outlive any notification.
    for (uint32_t code :
         {CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELENDCANCEL}) {
        d.OnCommand(kCombo, code, [&codes, code] { codes.push_back(code); });
    }
}

// The combo's list takes Enter and Escape while it is dropped down.
TEST(Dialog, DroppedComboTakesEnterAndEscape) {
    UiFixture f;
    ValueDlg d(f.ui);
    std::vector<uint32_t> codes;
    RecordComboCodes(d, codes);
    ASSERT_TRUE(d.Create());
    auto* combo = d.GetDlgItemAs<ComboBox>(kCombo);
    combo->AddString("a");
    combo->AddString("b");
    combo->SetCurSel(0);
    // Pressing the mouse on the combo opens its list. Down then moves from "a" to "b", and Escape
    // has to undo that move.
    UserInput::MouseDown(*combo);
    ASSERT_TRUE(combo->GetDroppedState());
    UserInput::Key(f.ui, VK_DOWN);
    UserInput::Key(f.ui, VK_ESCAPE);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(combo->GetCurSel(), 0) << "escape puts the selection back";
    UserInput::MouseDown(*combo);
    UserInput::Key(f.ui, VK_DOWN);
    UserInput::Key(f.ui, VK_RETURN);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(combo->GetCurSel(), 1);
    // Escape reports CBN_SELENDCANCEL and no CBN_SELCHANGE, while Enter reports CBN_SELENDOK and,
    // after the list has closed, CBN_SELCHANGE. Neither the SetCurSel in the setup nor the Down
    // keys in the open list add a code.
    EXPECT_EQ(codes,
              (std::vector<uint32_t>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN,
                                     CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    UserInput::Key(f.ui, VK_RETURN);
    EXPECT_TRUE(d.HasEnded()) << "closed again, Enter runs OK";
}

// An editable drop-down (as "Zero/Diff Bal Mode"): Alt+Down, Alt+Up and F4
// open its list, and close it keeping the item the arrows reached; Escape
// closes an open list, going back to the item it opened with, and leaves the
// dialog open; only with the list closed does it cancel the dialog.
TEST(Dialog, EditableComboListByItsKeys) {
    static const DialogTemplate t{20,
                                  "Settings",
                                  {0, 0, 200, 100},
                                  WS_POPUP,
                                  {LText("Zero/Diff Bal Mode", dlg::kStatic, {5, 5, 80, 15}),
                                   dlg::Combo(kCombo, {85, 5, 150, 60}, CBS_DROPDOWN),
                                   DefPushButton("OK", IDOK, {10, 80, 50, 95}),
                                   PushButton("Cancel", IDCANCEL, {60, 80, 100, 95})},
                                  {}};
    // The first four fields after the text are the starting state and the key; the rest is what
    // must hold afterwards.
    struct Case {
        const char* what;
        bool open;  // the list open, the arrow moved from the first item to the second
        uint32_t vk;
        uint32_t mods;
        bool dropped;
        int sel;
        std::vector<uint32_t> codes;
        bool ended;
    };
    // The notification sequences a row can expect: list opened, closed keeping the item, closed
    // going back, and nothing at all.
    const std::vector<uint32_t> opened{CBN_DROPDOWN};
    const std::vector<uint32_t> kept{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
    const std::vector<uint32_t> back{CBN_SELENDCANCEL, CBN_CLOSEUP};
    const std::vector<uint32_t> none;
    const Case cases[] = {
        {"closed, Alt+Down opens", false, VK_DOWN, kModAlt, true, 0, opened, false},
        {"closed, Alt+Up opens", false, VK_UP, kModAlt, true, 0, opened, false},
        {"closed, F4 opens", false, VK_F4, 0, true, 0, opened, false},
        {"closed, Escape cancels the dialog", false, VK_ESCAPE, 0, false, 0, none, true},
        {"open, Alt+Down closes keeping the item", true, VK_DOWN, kModAlt, false, 1, kept, false},
        {"open, Alt+Up closes keeping the item", true, VK_UP, kModAlt, false, 1, kept, false},
        {"open, F4 closes keeping the item", true, VK_F4, 0, false, 1, kept, false},
        {"open, Escape closes the list only", true, VK_ESCAPE, 0, false, 0, back, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        Dialog d(t, f.ui);
        std::vector<uint32_t> codes;
        RecordComboCodes(d, codes);
        ASSERT_TRUE(d.Create());
        auto* combo = d.GetDlgItemAs<ComboBox>(kCombo);
        for (const char* mode : {"Both", "Zero", "Diff Bal"}) {
            combo->AddString(mode);
        }
        combo->SetCurSel(0);
        // Keys go to the focused control, so the combo needs the focus before the first one is
        // sent.
        d.GotoDlgCtrl(combo);
        // Brings the list to the state the "open" rows start from: dropped down, with the second
        // item reached. The codes of this setup are cleared so that the comparison sees only those
        // of the key under test.
        if (c.open) {
            UserInput::Key(f.ui, VK_F4);
            UserInput::Key(f.ui, VK_DOWN);
            ASSERT_TRUE(combo->GetDroppedState());
            ASSERT_EQ(combo->GetCurSel(), 1);
            codes.clear();
        }
        UserInput::Key(f.ui, c.vk, c.mods);
        EXPECT_EQ(combo->GetDroppedState(), c.dropped);
        EXPECT_EQ(combo->GetCurSel(), c.sel);
        // The text field has to follow the selection: "Zero" after the item is kept, "Both" again
        // after Escape.
        EXPECT_EQ(combo->GetWindowText(), combo->GetLBText(c.sel));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(d.HasEnded(), c.ended);
    }
}

// With Alt, only a letter's or a digit's key names a mnemonic: the codes of
// other keys that read as letters (F1 'p', F7 'v', the number pad's 1 'a'
// and 3 'c') click and focus nothing.
TEST(Dialog, OnlyLettersAndDigitsAreMnemonicsWithAlt) {
    struct Case {
        const char* what;
        uint32_t vk;
        size_t applied;
        uint32_t focus;
        bool ended;
    };
    // The first three rows show what a real mnemonic does, each visible in a different column: a
    // click, a moved focus, an ended dialog. The number pad and F7 rows have codes that read as
    // the small letters of those same mnemonics, so a wrong match would change the same column.
    const Case cases[] = {
        {"Alt+A clicks Apply", 'A', 1, kName, false},
        {"Alt+V focuses the Value field", 'V', 0, kValue, false},
        {"Alt+C cancels", 'C', 0, kName, true},
        {"Alt+number pad 1", 0x61, 0, kName, false},
        {"Alt+number pad 3", 0x63, 0, kName, false},
        {"Alt+F7", 0x76, 0, kName, false},
        {"Alt+F4", VK_F4, 0, kName, false},
        {"Alt+Down", VK_DOWN, 0, kName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        ValueDlg d(f.ui);
        ASSERT_TRUE(d.Create());
        // Starts from kName so that a focus moved to kValue by Alt+V can be told from one that
        // never moved.
        d.GotoDlgCtrl(d.GetDlgItem(kName));
        UserInput::Key(f.ui, c.vk, kModAlt);
        EXPECT_EQ(d.applied.size(), c.applied);
        ASSERT_NE(f.ui.GetFocus(), nullptr);
        EXPECT_EQ(f.ui.GetFocus()->GetDlgCtrlID(), c.focus);
        EXPECT_EQ(d.HasEnded(), c.ended);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A dialog's own timer ticks while it waits for the person; a dialog that
// ends itself from a timer needs no action.
TEST(Dialog, TimersRunWhileTheDialogWaits) {
    UiFixture f;
    struct TickDlg : ValueDlg {
        explicit TickDlg(Ui& ui) : ValueDlg(ui) {}
        int ticks = 0;
        // The timer is started here and not in the constructor because it belongs to the window,
        // which exists only once the run has begun. The base class goes first so that its own
        // initialisation still happens.
        bool OnInitDialog() override {
            ValueDlg::OnInitDialog();
            SetTimer(1, 1000);
            return true;
        }
        void OnTimer(uint32_t) override {
            // Ends the run on the fifth tick, at 5 × 1000 ms, which is the 5000 the clock shows
            // afterwards.
            if (++ticks == 5) {
                EndDialog(55);
            }
        }
    } d(f.ui);
    f.host.ExpectDialog(10, [&](ScriptedHost::DialogScript& s) {
        // The tick due at exactly 3000 ms is delivered before the script goes on, so three have
        // been counted and not two.
        s.Wait(3000).Do([&](Dialog&) { EXPECT_EQ(d.ticks, 3); }).WaitUntilClosed();
    });
    EXPECT_EQ(d.DoModal(), 55);
    EXPECT_EQ(f.clock.NowMs(), 5000);
    EXPECT_FALSE(f.loop.HasTimer(&d, 1)) << "the timer goes with the window";
}

TEST(Dialog, EndedDuringInitialisationNeverWaits) {
    UiFixture f;
    struct QuickDlg : ValueDlg {
        explicit QuickDlg(Ui& ui) : ValueDlg(ui) {}
        // The result is set before the dialog ever waits, so DoModal returns it at once. No
        // expectation is registered with the host: had the dialog reached it, the test would fail
        // for an unexpected dialog.
        bool OnInitDialog() override {
            EndDialog(IDABORT);
            return true;
        }
    } d(f.ui);
    EXPECT_EQ(d.DoModal(), IDABORT);
    EXPECT_TRUE(f.host.Log().empty()) << "the person never saw it";
}

TEST(DataExchange, NumbersShowAndReadInTheCLocale) {
    UiFixture f;
    // Borrows the template of ValueDlg but exchanges floating-point members with its two edits, so
    // the ids keep their names while their contents differ.
    struct NumDlg : Dialog {
        explicit NumDlg(Ui& ui) : Dialog(ValueTemplate(), ui) {}
        double d = 0.1;
        float x = 2.5f;
        void DoDataExchange(DataExchange& dx) override {
            DDX_Text(dx, kValue, d);
            DDX_Text(dx, kName, x);
            DDV_MinMaxDouble(dx, x, 0, 10);
        }
    } d(f.ui);
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.GetDlgItemText(kValue), "0.1");
    EXPECT_EQ(d.GetDlgItemText(kName), "2.5");
    // Blanks around the number and an exponent are accepted: " 1e3 " reads as 1000.
    d.SetDlgItemText(kValue, " 1e3 ");
    d.SetDlgItemText(kName, "12");
    // UpdateData shows the box before it returns, so the expectation must come first. 12 is a
    // proper number but lies above the limit of 10.
    f.host.ExpectMessageBox("Please enter a number between 0 and 10.", IDOK);
    EXPECT_FALSE(d.UpdateData(true));
    // The exchange is not undone on failure: the first field was read and stored before the second
    // one failed its range check.
    EXPECT_EQ(d.d, 1000.0);
    // A comma is not a decimal separator here, and the text is refused as a whole instead of being
    // read as 3 up to the comma.
    d.SetDlgItemText(kName, "3,5");
    f.host.ExpectMessageBox("Please enter a number.", IDOK);
    EXPECT_FALSE(d.UpdateData(true));
    EXPECT_EQ(f.ui.GetFocus(), d.GetDlgItem(kName));
}

}  // namespace
}  // namespace platform
