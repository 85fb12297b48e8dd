/*
 * Plays the person in front of the UI: a test queues what it expects to appear, and each box,
 * dialog, menu or help request is checked against the front of that queue. One of the wrong kind
 * fails the test, gets a cancelling or empty answer, and leaves the expectation queued. A dialog's
 * script becomes steps in an entry on the open_ stack, and the loop's idle handler starts the
 * topmost entry's steps one at a time. Expectations still queued at the end fail the test.
 */
#include "platform/testing/ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UserInput.h"

namespace platform {

namespace {

// Id 0 stands for the dialog itself. A missing control is reported here, so callers only have to
// skip a null result.
Window* Control(Dialog& d, uint32_t id, const char* action) {
    Window* w = id == 0 ? &d : d.GetDlgItem(id);
    if (!w) {
        ADD_FAILURE() << action << ": dialog " << d.GetTemplateId() << " has no control " << id;
    }
    return w;
}

template <class T>
T* ControlAs(Dialog& d, uint32_t id, const char* action) {
    Window* w = Control(d, id, action);
    auto* t = dynamic_cast<T*>(w);
    // Only a control that exists but has the wrong type is reported here; Control has already
    // reported a missing one.
    if (w && !t) {
        ADD_FAILURE() << action << ": control " << id << " is a " << KindName(w->GetKind());
    }
    return t;
}

}  // namespace

// --- DialogScript ---------------------------------------------------------

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Add(std::function<void(Dialog&)> action) {
    // The -1 marks an action. OnIdle takes a step with waitMs of 0 or more as a wait, so even
    // Wait(0) is told apart.
    steps_.push_back({std::move(action), -1});
    return *this;
}

// Looks the control up when the step runs, not when the script is written, so the click meets the
// dialog as earlier steps left it.
ScriptedHost::DialogScript& ScriptedHost::DialogScript::MouseDown(uint32_t id) {
    return Add([id](Dialog& d) {
        if (Window* w = Control(d, id, "click")) {
            EXPECT_TRUE(UserInput::MouseDown(*w))
                << "control " << id << " cannot be clicked (hidden or disabled)";
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::MouseUp(uint32_t id) {
    return Add([id](Dialog& d) {
        if (Window* w = Control(d, id, "click")) {
            UserInput::MouseUp(*w);
        }
    });
}

// Two steps, so the loop gets to run between press and release.
ScriptedHost::DialogScript& ScriptedHost::DialogScript::Click(uint32_t id) {
    return MouseDown(id).MouseUp(id);
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Focus(uint32_t id) {
    return Add([id](Dialog& d) {
        if (Window* w = Control(d, id, "focus")) {
            d.GotoDlgCtrl(w);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Type(uint32_t id, std::string text) {
    return Add([id, text](Dialog& d) {
        if (Window* w = Control(d, id, "type")) {
            EXPECT_TRUE(UserInput::TypeOver(*w, text))
                << "control " << id << " cannot be typed into (hidden or disabled)";
        }
    });
}

// Names no control: the characters go to the dialog's UI, so a script picks the target with an
// earlier step such as Focus.
ScriptedHost::DialogScript& ScriptedHost::DialogScript::TypeChars(std::string text) {
    return Add([text](Dialog& d) { UserInput::Type(*d.GetUi(), text); });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Key(uint32_t vk, uint32_t modifiers) {
    return Add([vk, modifiers](Dialog& d) { UserInput::Key(*d.GetUi(), vk, modifiers); });
}

// Presses the control in one step and chooses the item in the next, so the loop runs in between.
// The control is looked up again for the second step.
ScriptedHost::DialogScript& ScriptedHost::DialogScript::Select(uint32_t id, int index) {
    Add([id](Dialog& d) {
        if (Window* w = Control(d, id, "select")) {
            EXPECT_TRUE(UserInput::MouseDown(*w)) << "control " << id << " cannot be clicked";
        }
    });
    return Add([id, index](Dialog& d) {
        Window* w = Control(d, id, "select");
        if (auto* c = dynamic_cast<ComboBox*>(w)) {
            EXPECT_LT(index, c->GetCount()) << "combo " << id << " has no item " << index;
            c->ChooseItem(index);
        } else if (auto* l = dynamic_cast<ListBox*>(w)) {
            l->ClickItem(index);
        } else if (auto* t = dynamic_cast<TabCtrl*>(w)) {
            t->ClickTab(index);
        } else if (w) {
            // Reached for a control that is none of the three kinds; a missing one was reported by
            // Control and ends up in no branch.
            ADD_FAILURE() << "select: control " << id << " is a " << KindName(w->GetKind());
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::SelectText(uint32_t id, std::string text) {
    Add([id](Dialog& d) {
        if (Window* w = Control(d, id, "select")) {
            UserInput::MouseDown(*w);
        }
    });
    return Add([id, text](Dialog& d) {
        if (auto* c = ControlAs<ComboBox>(d, id, "select")) {
            const int i = c->FindStringExact(-1, text);
            EXPECT_NE(i, CB_ERR) << "combo " << id << " has no item \"" << text << "\"";
            c->ChooseItem(i);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::ListItem(uint32_t id, int item,
                                                                 bool doubleClick) {
    return Add([id, item, doubleClick](Dialog& d) {
        if (auto* l = ControlAs<ListView>(d, id, "list item")) {
            l->ClickItem(item, doubleClick);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::ListCheck(uint32_t id, int item) {
    return Add([id, item](Dialog& d) {
        if (auto* l = ControlAs<ListView>(d, id, "list check")) {
            l->ClickCheckBox(item);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Spin(uint32_t id, int delta) {
    return Add([id, delta](Dialog& d) {
        if (auto* s = ControlAs<SpinButton>(d, id, "spin")) {
            s->Step(delta);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Slide(uint32_t id, int pos) {
    return Add([id, pos](Dialog& d) {
        if (auto* s = ControlAs<Slider>(d, id, "slide")) {
            s->SetFocus();
            s->Drag(pos);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Menu(uint32_t id) {
    return Add([id](Dialog& d) {
        EXPECT_TRUE(UserInput::ChooseMenu(d, id))
            << "menu command " << id << " cannot be chosen (missing, grayed or disabled)";
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::ContextMenu(uint32_t id, int x, int y) {
    return Add([id, x, y](Dialog& d) {
        if (Window* w = Control(d, id, "context menu")) {
            UserInput::RightClick(*w, x, y);
        }
    });
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Do(std::function<void(Dialog&)> action) {
    return Add(std::move(action));
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::Wait(int64_t ms) {
    // The step has no action. OnIdle turns it into a timer on the loop, so the wait follows the
    // loop's clock.
    steps_.push_back({{}, ms});
    return *this;
}

ScriptedHost::DialogScript& ScriptedHost::DialogScript::WaitUntilClosed() {
    // Adds no step, so its place in the chain does not matter: the flag tells OnIdle that a dialog
    // still open after its last step is no failure.
    waitClose_ = true;
    return *this;
}

// --- ScriptedHost ---------------------------------------------------------

ScriptedHost::ScriptedHost() = default;

ScriptedHost::~ScriptedHost() {
    Verify();
}

// The handler tests the token before it touches the host, so a loop that outlives the host gets
// false and makes no call into a destroyed object.
void ScriptedHost::Attach(EventLoop& loop) {
    loop_ = &loop;
    std::weak_ptr<char> alive = alive_;
    loop.SetIdleHandler([this, alive] { return !alive.expired() && OnIdle(); });
}

// Only queues. The text is compared when the box appears, whole for Match::Exact and otherwise as
// a part of the shown text.
ScriptedHost& ScriptedHost::ExpectMessageBox(std::string text, int answer, Match match) {
    Expectation e;
    e.kind = "message";
    e.text = std::move(text);
    e.match = match;
    e.answer = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedHost& ScriptedHost::ExpectMessageBox(std::string text, unsigned type, int answer) {
    ExpectMessageBox(std::move(text), answer);
    // The type is compared only for expectations made through this overload; the other leaves it
    // unset.
    expected_.back().type = type;
    return *this;
}

// Changes the expectation queued last, so it must directly follow its ExpectMessageBox. The delay
// needs an attached loop by the time the box appears.
ScriptedHost& ScriptedHost::AnswerAfter(int64_t ms) {
    if (expected_.empty() || expected_.back().kind != "message") {
        ADD_FAILURE() << "AnswerAfter needs an expected message box before it";
        return *this;
    }
    expected_.back().delayMs = ms;
    return *this;
}

// No answer means the person cancels; the check still sees the request.
ScriptedHost& ScriptedHost::ExpectFileDialog(std::optional<std::string> answer,
                                             std::function<void(const FileDialogRequest&)> check) {
    Expectation e;
    e.kind = "file";
    e.path = std::move(answer);
    e.check = std::move(check);
    expected_.push_back(std::move(e));
    return *this;
}

// Counts filters from 0. The range is checked in ChooseFile, where the request tells how many
// there are.
ScriptedHost& ScriptedHost::PickFilter(int index) {
    if (expected_.empty() || expected_.back().kind != "file") {
        ADD_FAILURE() << "PickFilter needs an expected file dialog before it";
        return *this;
    }
    expected_.back().filter = index;
    return *this;
}

ScriptedHost& ScriptedHost::ExpectHelp(std::string helpFile, uint32_t context) {
    Expectation e;
    e.kind = "help";
    e.text = std::move(helpFile);
    e.context = context;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedHost& ScriptedHost::ExpectDialog(uint32_t templateId,
                                         std::function<void(DialogScript&)> script) {
    Expectation e;
    e.kind = "dialog";
    e.context = templateId;
    e.script = std::move(script);
    expected_.push_back(std::move(e));
    return *this;
}

// The caption goes into text, which the overload by template id leaves empty; DialogShown tells
// the two apart by that, so an empty caption is not compared as one.
ScriptedHost& ScriptedHost::ExpectDialog(std::string caption,
                                         std::function<void(DialogScript&)> script) {
    Expectation e;
    e.kind = "dialog";
    e.text = std::move(caption);
    e.script = std::move(script);
    expected_.push_back(std::move(e));
    return *this;
}

// With choose 0 the menu is closed without a choice: TrackPopupMenu then returns 0 and skips the
// test for an enabled command.
ScriptedHost& ScriptedHost::ExpectPopupMenu(uint32_t choose,
                                            std::function<void(const Menu&)> check) {
    Expectation e;
    e.kind = "menu";
    e.context = choose;
    e.menuCheck = std::move(check);
    expected_.push_back(std::move(e));
    return *this;
}

std::string ScriptedHost::Describe(const Expectation& e) const {
    if (e.kind == "dialog") {
        return e.text.empty() ? "dialog " + std::to_string(e.context) : "dialog \"" + e.text + "\"";
    }
    if (e.kind == "menu") {
        return "context menu (choose " + std::to_string(e.context) + ")";
    }
    return e.kind + " \"" + e.text + "\"";
}

// Logs the box before checking it, so the log holds unexpected ones too. A box of the right kind
// uses up its expectation and gets its answer even if text or type differ; the difference only
// fails the test.
int ScriptedHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    log_.push_back({"message", text, caption, type, 0});
    if (expected_.empty() || expected_.front().kind != "message") {
        ADD_FAILURE() << "unexpected message box: \"" << text << "\""
                      << (expected_.empty() ? std::string()
                                            : " (expected " + Describe(expected_.front()) + ")");
        return IDCANCEL;
    }
    // Taken off the queue before any nested run, so a box or dialog that appears during the delay
    // meets the next expectation.
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    const bool matches =
        e.match == Match::Exact ? text == e.text : text.find(e.text) != std::string::npos;
    EXPECT_TRUE(matches) << "message box text\n  shown:    \"" << text << "\"\n  expected: \""
                         << e.text << "\"";
    if (e.type) {
        EXPECT_EQ(*e.type, type) << "message box type of \"" << text << "\"";
    }
    if (e.delayMs > 0) {
        if (!loop_) {
            ADD_FAILURE() << "a delayed answer needs ScriptedHost::Attach(loop)";
            return e.answer;
        }
        // The box is modal: a nested run that keeps dispatching until the
        // person answers.
        auto open = std::make_unique<Open>();
        // This entry has no dialog, so while it is on top OnIdle runs no steps of the dialog
        // beneath, as a modal box would block it. Its address also identifies the timer.
        Open* box = open.get();
        open_.push_back(std::move(open));
        RunFrame frame;
        EventLoop* loop = loop_;
        const int answer = e.answer;
        // The reference to frame holds because the timer is killed, here or after Run, before
        // frame goes out of scope.
        loop->SetTimer(box, 1, e.delayMs, [loop, box, &frame, answer] {
            loop->KillTimer(box, 1);
            frame.End(answer);
        });
        loop->Run(frame);
        loop->KillTimers(box);
        // Found by address rather than popped, as the nested run may have changed the stack around
        // it.
        open_.erase(std::find_if(open_.begin(), open_.end(),
                                 [box](const std::unique_ptr<Open>& o) { return o.get() == box; }));
    }
    return e.answer;
}

std::optional<FileChoice> ScriptedHost::ChooseFile(const FileDialogRequest& request) {
    log_.push_back({"file", request.title, request.fileName, request.flags, 0});
    if (expected_.empty() || expected_.front().kind != "file") {
        ADD_FAILURE() << "unexpected file dialog: \"" << request.title << "\"";
        return std::nullopt;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    if (e.check) {
        e.check(request);
    }
    if (!e.path) {
        return std::nullopt;
    }
    // The filters the dialog offers: "name|pattern" pairs between bars, "||"
    // at the end; none at all shows every file under one.
    std::vector<std::string> parts;
    // "Text|*.txt|All|*.*||" splits into Text, *.txt, All, *.* and one empty part. The loop below
    // counts the pairs with a name, here 2; the empty part has no partner and is passed over.
    for (size_t start = 0; start < request.filter.size();) {
        const size_t end = std::min(request.filter.find('|', start), request.filter.size());
        parts.push_back(request.filter.substr(start, end - start));
        start = end + 1;
    }
    int filters = 0;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters += parts[i].empty() ? 0 : 1;
    }
    filters = std::max(filters, 1);
    // An index outside the offered filters falls back to the first: with 2 filters, 1 stays 1 and
    // 5 becomes 0.
    const int shown =
        request.filterIndex >= 0 && request.filterIndex < filters ? request.filterIndex : 0;
    if (e.filter && (*e.filter < 0 || *e.filter >= filters)) {
        ADD_FAILURE() << "file dialog \"" << request.title << "\" has no filter " << *e.filter;
    }
    // Without PickFilter the dialog's own filter is returned, as if the person had left it alone.
    return FileChoice{*e.path, e.filter.value_or(shown)};
}

// Compares file and context; the command is only logged.
void ScriptedHost::Help(const std::string& helpFile, uint32_t command, uint32_t context) {
    log_.push_back({"help", helpFile, {}, command, context});
    if (expected_.empty() || expected_.front().kind != "help") {
        ADD_FAILURE() << "unexpected help request: " << helpFile << " context " << context;
        return;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    EXPECT_EQ(e.text, helpFile);
    EXPECT_EQ(e.context, context);
}

// Allowed dialogs may appear any number of times or not at all, since Verify looks only at
// expected_. The script is built anew each time, and a second call for the same template replaces
// the first.
ScriptedHost& ScriptedHost::AllowDialog(uint32_t templateId,
                                        std::function<void(DialogScript&)> script) {
    allowed_[templateId] = std::move(script);
    return *this;
}

void ScriptedHost::DialogShown(Window& window) {
    auto* dialog = dynamic_cast<Dialog*>(&window);
    log_.push_back({"dialog", window.GetWindowText(), {}, 0, dialog ? dialog->GetTemplateId() : 0});
    // A host that was not attached takes the loop of the first window that has a UI, so plain
    // dialog tests need no Attach.
    if (!loop_ && window.GetUi()) {
        Attach(window.GetUi()->Loop());
    }
    auto open = std::make_unique<Open>();
    open->dialog = dialog;
    bool matches = false;
    if (dialog && !expected_.empty() && expected_.front().kind == "dialog") {
        const Expectation& e = expected_.front();
        matches = e.text.empty() ? e.context == dialog->GetTemplateId()
                                 : e.text == window.GetWindowText();
    }
    // The front expectation goes first. An allowed dialog leaves the queue as it is, so it can
    // appear between expected ones.
    if (!matches && dialog) {
        auto allowed = allowed_.find(dialog->GetTemplateId());
        if (allowed != allowed_.end()) {
            DialogScript script;
            if (allowed->second) {
                allowed->second(script);
            }
            open->steps = std::move(script.steps_);
            open->waitClose = script.waitClose_;
            open_.push_back(std::move(open));
            return;
        }
    }
    if (!matches) {
        ADD_FAILURE() << "unexpected dialog: \"" << window.GetWindowText() << "\" ("
                      << (dialog ? dialog->GetTemplateId() : 0) << ")"
                      << (expected_.empty() ? std::string()
                                            : " (expected " + Describe(expected_.front()) + ")");
        // Marks the entry so that DialogClosed and OnIdle do not report the same dialog again. It
        // is on the stack before EndDialog, so DialogClosed can find it.
        open->failedOpen = true;
        open_.push_back(std::move(open));
        if (dialog) {
            dialog->EndDialog(IDCANCEL);
        }
        return;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    DialogScript script;
    if (e.script) {
        e.script(script);
    }
    open->steps = std::move(script.steps_);
    open->waitClose = script.waitClose_;
    open_.push_back(std::move(open));
}

// Searches from the top, where the innermost dialog is. Steps still queued mean that the dialog
// closed sooner than its script expected, which fails the test.
void ScriptedHost::DialogClosed(Window& window) {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if ((*it)->dialog == &window) {
            Open* o = it->get();
            if (!o->failedOpen && !o->steps.empty()) {
                ADD_FAILURE() << "dialog \"" << window.GetWindowText() << "\" closed with "
                              << o->steps.size() << " scripted action(s) left";
            }
            if (loop_) {
                // A wait's timer holds a plain pointer to this entry, so it must be killed before
                // the entry is erased.
                loop_->KillTimers(o);
            }
            // A reverse iterator's base() points one element past it, so the next one's base() is
            // the element found.
            open_.erase(std::next(it).base());
            return;
        }
    }
}

uint32_t ScriptedHost::TrackPopupMenu(const Menu& menu, int x, int y) {
    // Where it opened, in screen coordinates.
    log_.push_back({"menu", std::to_string(x) + "," + std::to_string(y), {}, 0, 0});
    if (expected_.empty() || expected_.front().kind != "menu") {
        ADD_FAILURE() << "unexpected context menu"
                      << (expected_.empty() ? std::string()
                                            : " (expected " + Describe(expected_.front()) + ")");
        return 0;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    if (e.menuCheck) {
        e.menuCheck(menu);
    }
    // A person could not pick a missing or grayed command, so it fails the test and nothing is
    // chosen.
    if (e.context != 0 && !menu.IsCommandEnabled(e.context)) {
        ADD_FAILURE() << "context menu command " << e.context
                      << " cannot be chosen (missing, grayed or disabled)";
        return 0;
    }
    return e.context;
}

// Starts at most one step per call and returns true if it did something. It acts on the topmost
// entry alone, so an outer dialog's script rests while an inner dialog or a delayed box is open.
bool ScriptedHost::OnIdle() {
    if (open_.empty() || !loop_) {
        return false;
    }
    Open* top = open_.back().get();
    // Nothing to do under a delayed message box, during a wait, or once the dialog has ended.
    if (!top->dialog || top->waiting || top->dialog->HasEnded()) {
        return false;
    }
    Dialog* dialog = top->dialog;
    if (top->steps.empty()) {
        if (top->waitClose || top->failedOpen) {
            return false;
        }
        ADD_FAILURE() << "dialog \"" << dialog->GetWindowText()
                      << "\" is still open after its script; cancelling it";
        // Set before EndDialog, so a further idle call does not report the dialog a second time.
        top->failedOpen = true;
        dialog->EndDialog(IDCANCEL);
        return true;
    }
    DialogScript::Step step = std::move(top->steps.front());
    top->steps.pop_front();
    if (step.waitMs >= 0) {
        top->waiting = true;
        EventLoop* loop = loop_;
        // Waits under 1 ms become 1, so Wait(0) still goes through a timer. Further steps stay
        // queued until the timer clears waiting.
        loop->SetTimer(top, 1, step.waitMs < 1 ? 1 : step.waitMs, [loop, top] {
            loop->KillTimer(top, 1);
            top->waiting = false;
        });
        return true;
    }
    std::weak_ptr<void> alive = dialog->AliveToken();
    // Posted rather than run here, because an action may open a modal dialog whose own steps need
    // this idle handler again. The step has already left the queue, so a nested run cannot repeat
    // it. The dialog may end or be destroyed before the post is handled, hence the token and the
    // state tests.
    loop_->Post([alive, dialog, action = std::move(step.action)] {
        if (!alive.expired() && dialog->IsWindow() && !dialog->HasEnded()) {
            action(*dialog);
        }
    });
    return true;
}

// Clears the queue after reporting, so a test that calls this itself does not get the same
// failures again from the destructor.
void ScriptedHost::Verify() {
    for (const Expectation& e : expected_) {
        ADD_FAILURE() << "expected " << Describe(e) << " never came";
    }
    expected_.clear();
}

}  // namespace platform
