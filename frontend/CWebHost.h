#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frontend/CWindowSnapshot.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"
#include "platform/ui/Window.h"

// The person at a web page. Every question (message box, file dialog,
// context menu) is put on the page's state and waits in a nested run of the
// loop until the page's answer arrives as a posted action, so the code after
// the call runs after the person answered, as with a real window system. The
// page's clicks, typing, keys and menu commands arrive the same way and are
// delivered with UserInput on the user-interface thread.
//
// Threads: everything but PostAction, WaitForState and the watcher count runs
// on the user-interface thread; the server's threads only read the published
// state and post.
class CWebHost : public platform::Host {
public:
    // The page's state is rebuilt at most this often while work goes on,
    // and never takes more than a third of the loop's time: on a loaded
    // machine a rebuild after every analyser line would leave the program
    // ever further behind the analyser.
    static constexpr int64_t kRefreshPeriodMs = 40;
    static constexpr int64_t kRefreshCostShare = 3;
    // While code keeps the thread (RedrawNow), at most this often.
    static constexpr int64_t kRedrawNowPeriodMs = 100;
    // Help notes kept on the page.
    static constexpr size_t kMaxNotes = 5;
    // The room a maximised window's client area fills until the page tells
    // how much it has.
    static constexpr int kDefaultScreenWidth = 1024;
    static constexpr int kDefaultScreenHeight = 738;
    // What the page may report; beyond it the room is clamped.
    static constexpr int kMinScreenWidth = 640;
    static constexpr int kMinScreenHeight = 400;
    static constexpr int kMaxScreenWidth = 7680;
    static constexpr int kMaxScreenHeight = 4320;
    // WM_SIZE's type for a maximised window.
    static constexpr uintptr_t kSizeMaximized = 2;

    // appFolder bounds what the file chooser shows and returns.
    CWebHost(platform::EventLoop& loop, std::string appFolder);
    ~CWebHost() override;
    CWebHost(const CWebHost&) = delete;
    CWebHost& operator=(const CWebHost&) = delete;

    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<platform::FileChoice> ChooseFile(
        const platform::FileDialogRequest& request) override;
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override;
    void DialogShown(platform::Window& dialog) override;
    void DialogClosed(platform::Window& dialog) override;
    uint32_t TrackPopupMenu(const platform::Menu& menu, int x, int y) override;
    void RedrawNow() override;
    // The page plays the tone and keeps the screen on (state "tones" and
    // "awake").
    void Beep(int frequencyHz, int durationMs) override;
    void KeepScreenOn(bool on) override { awake_ = on; }
    // Tones kept on the state for pages that catch up late.
    static constexpr size_t kMaxTones = 4;
    void BeginWaitCursor() override { ++waitCursor_; }
    void EndWaitCursor() override {
        if (waitCursor_ > 0) {
            --waitCursor_;
        }
    }

    // A top-level window shown without a modal run (a modeless window).
    // Like a dialog shown modally, a window that showed itself maximised
    // fills the screen's room.
    void AddWindow(platform::Window& window);
    void RemoveWindow(platform::Window& window);

    // The room of the page for a maximised window's client area: every
    // maximised window takes the new size (WM_SIZE, maximised), so it lays
    // its controls out for the page.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    // The page's room is the work area.
    int WorkAreaWidth() const override { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // Rebuilds the page's state and publishes it when it changed.
    void Refresh();
    // While a page watches, rebuilds the state once the loop has handled
    // something (a line from the analyser, a timer of a window), at most every
    // kRefreshPeriodMs: nothing wakes while nothing happens.
    void StartRefreshing();
    void StopRefreshing();
    // The state as the page gets it (without its version).
    nlohmann::json BuildState();

    // Applies one action of the page; false (with the reason) when it is
    // refused: unknown window, hidden or disabled, something modal open...
    bool ApplyAction(const nlohmann::json& action, std::string* error = nullptr);
    // Ends every open question with its cancelling answer (shutting down).
    void CancelAll();
    // CancelAll, every modal dialog cancelled, and every question from now on
    // answered so at once.
    void EndAllWaits() override;

    // Any thread: hands the page's action to the user-interface thread. An
    // action may name its page ("page") and number ("seq"): the state tells
    // each page the number of its last action begun ("acted"), so a page
    // knows which states are older than what the person last did there.
    void PostAction(nlohmann::json action);
    // Pages whose last action is kept for "acted".
    static constexpr size_t kMaxActingPages = 16;
    // Where a posted action that was refused is told, one line each: a page
    // that acted on a state the program had already left loses a press, and
    // the line says why.
    void SetRefusalLog(std::function<void(const std::string&)> log) {
        refusalLog_ = std::move(log);
    }
    // The line for a refused action: what it was and why, without any text
    // it carried (typed text stays on the page).
    static std::string DescribeRefusal(const nlohmann::json& action, const std::string& reason);
    // Any thread: the published state once its version is newer than
    // `after`, or the current one after the time-out; version 0: none yet.
    std::pair<uint64_t, std::string> WaitForState(uint64_t after,
                                                  std::chrono::milliseconds timeout);
    // What a page with version `after` needs: the changes since (CStateDiff's
    // operations, one list) when the host still has them all and they say
    // less than the whole state, else the whole state.
    struct Published {
        uint64_t version = 0;
        std::string state;
        std::string patch;
    };
    // Any thread: waits as WaitForState. after 0: the whole state.
    Published WaitForChange(uint64_t after, std::chrono::milliseconds timeout);
    // The changes kept for pages that fall behind (a page's stream may miss
    // a few versions while the loop publishes faster than it sends).
    static constexpr size_t kKeptChanges = 256;
    static constexpr size_t kKeptChangeBytes = 4 * 1024 * 1024;
    // This run of the program (random): a page that reconnects to another
    // run starts again.
    const std::string& RunId() const { return runId_; }
    // Any thread: pages that follow the state; the server counts them.
    void AddWatcher();
    void RemoveWatcher();
    // Any thread: wakes every waiter (the server is stopping).
    void WakeWaiters();

    // The answers a message box of this type offers, in the order of its
    // buttons.
    static std::vector<int> ButtonsOf(unsigned type);
    // Whether a file name matches one pattern of "*.dat;*.txt" (no case).
    static bool MatchesPatterns(const std::string& name, const std::string& patterns);

private:
    // Every window and question the page shows lies on one stack, in the
    // order they opened (`layer`, rising): the page draws them so, and only
    // the innermost wait and what lies above it take the person's input, as
    // on a desktop where each modal window disables what it was opened over.
    struct PendingBox {
        uint64_t id = 0;
        uint64_t layer = 0;
        std::string text;
        std::string caption;
        unsigned type = 0;
        platform::RunFrame frame;
    };
    struct PendingFile {
        uint64_t id = 0;
        uint64_t layer = 0;
        platform::FileDialogRequest request;
        std::string folder;  // relative to the application folder, "" at its top
        int filter = 0;
        std::string error;
        platform::RunFrame frame;
        std::optional<platform::FileChoice> result;
    };
    struct PendingPopup {
        uint64_t id = 0;
        uint64_t layer = 0;
        const platform::Menu* menu = nullptr;
        int x = 0;
        int y = 0;
        platform::RunFrame frame;
    };
    struct Note {
        uint64_t id = 0;
        std::string helpFile;
        uint32_t command = 0;
        uint32_t context = 0;
        std::string text;
    };

    // The layer of the top-level window that holds w; 0 for one the page
    // does not show.
    uint64_t LayerOf(platform::Window& w) const;
    // A question (box, file dialog, menu) still waiting above the layer.
    bool QuestionAbove(uint64_t layer) const;
    // A question or a modal dialog still running above the layer.
    bool ModalAbove(uint64_t layer) const;
    // The note for a help request: what the person can do with it.
    std::string HelpNote(const std::string& helpFile, uint32_t command, uint32_t context) const;
    platform::Ui* AnyUi() const;
    // A question that opens takes the keys from a menu bar that had them,
    // as a window that comes up ends the desktop's menu mode.
    void EndMenuMode() const;
    // Forgets shown windows that are gone.
    void DropGoneWindows();
    // A top-level window shown maximised takes the screen's room.
    void FitMaximised(platform::Window& window);
    bool ApplyWindowAction(const std::string& type, const nlohmann::json& action,
                           std::string& error);
    bool ApplyFileAction(const std::string& type, const nlohmann::json& action, std::string& error);
    bool ApplySysChar(const nlohmann::json& action, std::string& error);
    // Opens the folder of that name in the chooser's folder, or ".." the one
    // above; false when there is none (or it lies outside the application
    // folder).
    bool EnterFolder(PendingFile& file, const std::string& name) const;
    nlohmann::json DescribeFile(const PendingFile& file) const;
    std::vector<std::pair<std::string, std::string>> FilterPairs(
        const platform::FileDialogRequest& request) const;
    std::string FolderPath(const std::string& relative) const;

    platform::EventLoop& loop_;
    std::string appFolder_;
    CWindowSnapshot snapshot_;
    struct Shown {
        platform::Window* window = nullptr;
        std::weak_ptr<void> alive;  // a window may go without DialogClosed
        bool overRoom = false;      // centred over the page's room, not an owner
        uint64_t layer = 0;
    };
    std::vector<Shown> windows_;  // modal order, bottom first
    // A top-level window shown without a position (at 0, 0) and not
    // maximised is placed as the framework places a dialog: centred over its
    // owner's window when the page shows that one, else over the room, and
    // kept inside the room.
    void Centre(Shown& shown);
    std::vector<std::shared_ptr<PendingBox>> boxes_;
    std::vector<std::shared_ptr<PendingFile>> files_;
    std::vector<std::shared_ptr<PendingPopup>> popups_;
    std::vector<Note> notes_;
    struct Tone {
        uint64_t id = 0;
        int hz = 0;
        int ms = 0;
        int64_t atMs = 0;  // the program's clock when it sounded
    };
    std::vector<Tone> tones_;
    bool awake_ = false;
    bool ending_ = false;
    nlohmann::json acted_ = nlohmann::json::object();  // page: its last action's number
    uint64_t nextId_ = 1;
    uint64_t nextLayer_ = 1;
    int waitCursor_ = 0;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    // After work on the loop: refreshes now, or wakes the loop when the
    // period since the last refresh is over.
    void OnWorkDone();
    // Keeps the page's number of an action about to be applied.
    void NoteActed(const nlohmann::json& action);

    bool refreshing_ = false;
    uint64_t refreshedAtWork_ = 0;  // the loop's work count at the last refresh
    int64_t refreshedAtMs_ = 0;
    int64_t refreshCostMs_ = 0;  // what the last rebuild took
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    std::function<void(const std::string&)> refusalLog_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t version_ = 0;
    std::string published_;
    // The changes to each version from the one before, the oldest first;
    // without gaps up to version_.
    struct Change {
        uint64_t version = 0;
        std::string ops;
    };
    std::deque<Change> changes_;
    size_t changeBytes_ = 0;
    nlohmann::json publishedJson_;  // user-interface thread only
    std::string runId_;
    bool waking_ = false;
    std::atomic<int> watchers_{0};
};
