#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"

namespace platform {

class Dialog;
class Menu;
class Window;

// The person in a test: answers each message box, file dialog, help request,
// dialog and context menu in the order the test scripted them, and fails the
// test on anything unexpected or left unanswered.
//
// Dialogs: ExpectDialog gives a script of the person's actions on a modal
// dialog. The actions are queued and run one at a time, each posted into the
// loop when the loop has nothing else to do (so a deferred check or a timer
// due now runs before the next action, as it would between two clicks). A
// dialog still open when its script is done fails the test and is cancelled,
// unless the script ends with WaitUntilClosed.
//
// Declare the host after the EventLoop and the clock it uses, or anywhere:
// the host does not touch the loop when it goes.
class ScriptedHost : public Host {
public:
    enum class Match { Exact, Contains };

    struct Shown {
        std::string kind;  // "message", "file", "help", "dialog", "menu", "beep", "front"
        std::string text;  // a context menu: where it opened, "x,y"
        std::string caption;
        unsigned type = 0;
        uint32_t context = 0;  // help context; a dialog's template id
    };

    // The person in front of one dialog. Each call adds actions to the
    // script; ids are the dialog's control ids.
    class DialogScript {
    public:
        // Mouse button pressed, then (as a separate action) released.
        DialogScript& Click(uint32_t id);
        DialogScript& MouseDown(uint32_t id);
        DialogScript& MouseUp(uint32_t id);
        // Focus straight to the control, as tabbing there would.
        DialogScript& Focus(uint32_t id);
        // Click into the edit, select all of it, type text over it.
        DialogScript& Type(uint32_t id, std::string text);
        // Characters typed into whatever has the focus.
        DialogScript& TypeChars(std::string text);
        DialogScript& Key(uint32_t vk, uint32_t modifiers = 0);
        // Combo box (opens the list, chooses), list box or tab control.
        DialogScript& Select(uint32_t id, int index);
        DialogScript& SelectText(uint32_t id, std::string text);
        // A list view item clicked, or its check box.
        DialogScript& ListItem(uint32_t id, int item, bool doubleClick = false);
        DialogScript& ListCheck(uint32_t id, int item);
        DialogScript& Spin(uint32_t id, int delta);
        DialogScript& Slide(uint32_t id, int pos);
        // The dialog's menu command (after its init-popup).
        DialogScript& Menu(uint32_t id);
        // Right click on a control (0: the dialog); the menu it opens is
        // answered by ExpectPopupMenu.
        DialogScript& ContextMenu(uint32_t id, int x = 0, int y = 0);
        // Anything else, or checks of the dialog's state at this point.
        DialogScript& Do(std::function<void(Dialog&)> action);
        // Lets ms pass on the clock before the next action (timers fire).
        DialogScript& Wait(int64_t ms);
        // The dialog ends by itself (a timer, a posted message, EndDialog
        // from outside); time moves on until it does.
        DialogScript& WaitUntilClosed();

    private:
        friend class ScriptedHost;
        struct Step {
            std::function<void(Dialog&)> action;
            int64_t waitMs = -1;
        };
        DialogScript& Add(std::function<void(Dialog&)> action);
        std::deque<Step> steps_;
        bool waitClose_ = false;
    };

    ScriptedHost();
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;
    ~ScriptedHost() override;

    // Needed for dialogs and delayed answers; DoModal attaches by itself.
    void Attach(EventLoop& loop);

    ScriptedHost& ExpectMessageBox(std::string text, int answer, Match match = Match::Exact);
    // Also checks the box's type (buttons and icon).
    ScriptedHost& ExpectMessageBox(std::string text, unsigned type, int answer);
    // The last expected message box stays open for ms of clock time, while
    // the loop keeps handling posted messages and timers, before it answers.
    ScriptedHost& AnswerAfter(int64_t ms);
    ScriptedHost& ExpectFileDialog(std::optional<std::string> answer,
                                   std::function<void(const FileDialogRequest&)> check = {});
    // In the last expected file dialog the person picks filter index (counted
    // from 0) before choosing; without it the filter shown first stays.
    ScriptedHost& PickFilter(int index);
    ScriptedHost& ExpectHelp(std::string helpFile, uint32_t context);
    ScriptedHost& ExpectDialog(uint32_t templateId, std::function<void(DialogScript&)> script);
    ScriptedHost& ExpectDialog(std::string caption, std::function<void(DialogScript&)> script);
    // A dialog the program may or may not open, depending on how far a real
    // peer got (the analyser's own pace): whenever it opens, the script runs;
    // its never opening is no failure.
    ScriptedHost& AllowDialog(uint32_t templateId, std::function<void(DialogScript&)> script);
    // The person chooses command id in the next context menu (0: closes it).
    ScriptedHost& ExpectPopupMenu(uint32_t choose, std::function<void(const Menu&)> check = {});

    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) override;
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override;
    void DialogShown(Window& dialog) override;
    void DialogClosed(Window& dialog) override;
    uint32_t TrackPopupMenu(const Menu& menu, int x, int y) override;
    // Beeps and raising the window need no answer: they are only logged.
    void Beep(int frequencyHz, int durationMs) override {
        log_.push_back({"beep", std::to_string(frequencyHz), std::to_string(durationMs), 0, 0});
    }
    void BringToFront() override { log_.push_back({"front", {}, {}, 0, 0}); }
    // Whether the page would keep the screen on now.
    void KeepScreenOn(bool on) override { screenKeptOn_ = on; }
    bool ScreenKeptOn() const { return screenKeptOn_; }
    // The work area the person's screen offers; the default until set.
    int WorkAreaWidth() const override { return workAreaWidth_; }
    void SetWorkAreaWidth(int width) { workAreaWidth_ = width; }
    void BeginWaitCursor() override { ++waitDepth_; }
    void EndWaitCursor() override { --waitDepth_; }

    // Everything shown so far, in order.
    const std::vector<Shown>& Log() const { return log_; }
    bool AllAnswered() const { return expected_.empty(); }
    int WaitDepth() const { return waitDepth_; }
    // How many modal windows (dialogs, delayed boxes) are open now.
    size_t OpenCount() const { return open_.size(); }
    // Fails the test for each expectation not met; clears them.
    void Verify();

private:
    struct Expectation {
        std::string kind;
        std::string text;  // a context menu: where it opened, "x,y"
        Match match = Match::Exact;
        std::optional<unsigned> type;
        int answer = IDCANCEL;
        int64_t delayMs = 0;
        std::optional<std::string> path;
        std::optional<int> filter;
        std::function<void(const FileDialogRequest&)> check;
        uint32_t context = 0;
        std::function<void(DialogScript&)> script;
        std::function<void(const Menu&)> menuCheck;
    };
    struct Open {
        Dialog* dialog = nullptr;  // nullptr: a message box
        std::deque<DialogScript::Step> steps;
        bool waitClose = false;
        bool waiting = false;
        bool failedOpen = false;
    };

    bool OnIdle();
    std::string Describe(const Expectation& e) const;

    std::map<uint32_t, std::function<void(DialogScript&)>> allowed_;
    std::deque<Expectation> expected_;
    std::vector<Shown> log_;
    std::vector<std::unique_ptr<Open>> open_;
    EventLoop* loop_ = nullptr;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    int waitDepth_ = 0;
    int workAreaWidth_ = kDefaultWorkAreaWidth;
    bool screenKeptOn_ = false;
};

}  // namespace platform
