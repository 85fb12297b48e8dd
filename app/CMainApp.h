#pragma once

#include <functional>
#include <string>

#include "app/CControlRegistry.h"
#include "platform/core/EventLoop.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerEvents.h"
#include "platform/ui/Host.h"

class CMainDlg;

// The application object: makes sure that only one copy of the program runs,
// finds the application folder and runs the main dialog modally.
class CMainApp {
public:
    static constexpr const char* kInstanceLockName = "Orvane_APP_running";

    struct Options {
        // The program's own path; its folder is the application folder.
        std::string programPath;
        // Replaces the application folder when not empty (--home).
        std::string homeFolder;
        // Where the single-instance lock lives; empty for the user's runtime folder.
        std::string lockFolder;
        // What keeps the PC awake while connected (the idle key press keeps it
        // alive), and where the PC's power events come from; null: none.
        platform::IdleTimeOuts* idleTimeOuts = nullptr;
        platform::PowerEventSource* powerEvents = nullptr;
        // On the simulated analyser: the person who holds its soil chamber,
        // told when the chamber control's cycle starts (1) and ends (0). Empty:
        // none.
        std::function<void(int)> soilCycleWatcher;
    };

    CMainApp(platform::EventLoop& loop, platform::Host& host, const CControlRegistry& registry);
    virtual ~CMainApp() = default;

    // Always FALSE: the program ends when the main dialog has closed.
    int InitInstance(const Options& options);

    // The folder of a program path, with its trailing separator; empty when the
    // path has no separator after its first character.
    static std::string AppFolderFromProgramPath(const std::string& programPath);
    // The application folder for the options: the home folder, with a
    // trailing separator, or the program's folder.
    static std::string AppFolder(const Options& options);

    // The main dialog's end code of the last run; -1 when it did not run.
    int LastDialogResult() const { return lastResult_; }

    // The system asks the program to end (SIGTERM, SIGINT, SIGHUP): the main
    // dialog ends as File > Exit ends it, without a question; a dialog that
    // has not begun yet does not run.
    void EndWithoutQuestions();

protected:
    // Runs the main dialog modally and returns its end code.
    virtual int RunMainDialog(CMainDlg& dlg);

private:
    platform::EventLoop& loop_;
    platform::Host& host_;
    const CControlRegistry& registry_;
    int lastResult_ = -1;
    CMainDlg* running_ = nullptr;
    bool endAsked_ = false;
};
