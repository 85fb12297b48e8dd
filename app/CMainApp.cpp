/*
 * Runs one session of the program: takes the instance lock, sets up the main dialog on the stack,
 * runs it modally and records its end code. An end request may come before, during or after the
 * dialog, and running_ and endAsked_ tell these cases apart.
 */
#include "app/CMainApp.h"

#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "lib/settings/CFileHelper.h"
#include "platform/device/InstanceLock.h"

namespace {

constexpr const char* kAppCaption = "Orvane";

}  // namespace

CMainApp::CMainApp(platform::EventLoop& loop, platform::Host& host,
                   const CControlRegistry& registry)
    : loop_(loop), host_(host), registry_(registry) {}

std::string CMainApp::AppFolderFromProgramPath(const std::string& programPath) {
    return CFileHelper::GetFolderFromPath(programPath, 1);
}

std::string CMainApp::AppFolder(const Options& options) {
    if (options.homeFolder.empty()) {
        return AppFolderFromProgramPath(options.programPath);
    }
    // For example "/opt/qvt" becomes "/opt/qvt/". The folder is not empty here, so back() is
    // valid.
    std::string folder = options.homeFolder;
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

int CMainApp::RunMainDialog(CMainDlg& dlg) {
    return dlg.DoModal();
}

void CMainApp::EndWithoutQuestions() {
    // Never cleared, so a later InitInstance ends before its dialog runs too.
    endAsked_ = true;
    if (running_) {
        running_->EndWithoutQuestions();
    } else {
        host_.EndAllWaits();  // a box before the dialog (another copy runs)
    }
}

int CMainApp::InitInstance(const Options& options) {
    lastResult_ = -1;
    // Held in a local, so the lock lasts until InitInstance returns.
    const auto lock = options.lockFolder.empty()
                          ? platform::InstanceLock::Acquire(kInstanceLockName)
                          : platform::InstanceLock::Acquire(kInstanceLockName, options.lockFolder);
    if (!lock) {
        host_.MessageBox("An instance of Orvane.exe aready running", kAppCaption, platform::MB_OK);
        return 0;
    }

    const res::StringTable strings = res::OrvaneStringTable();
    CMainDlg dlg(loop_, host_, registry_, strings);
    // Set before the dialog runs, as OnInitDialog hands the folder to the controls.
    dlg.appFolder = AppFolder(options);
    dlg.idleTimeOuts = options.idleTimeOuts;
    dlg.soilCycleWatcher = options.soilCycleWatcher;
    if (options.powerEvents) {
        dlg.HearPowerEvents(*options.powerEvents);
    }
    if (endAsked_) {
        dlg.StopPowerEvents();
        return 0;
    }
    running_ = &dlg;
    lastResult_ = RunMainDialog(dlg);
    // Cleared before dlg is destroyed, so a late end request does not reach it.
    running_ = nullptr;
    dlg.StopPowerEvents();
    if (lastResult_ != platform::IDOK && lastResult_ != platform::IDCANCEL) {
        host_.MessageBox("Failed to initialise PELNO QVT Application", kAppCaption,
                         platform::MB_OK);
    }
    return 0;
}
