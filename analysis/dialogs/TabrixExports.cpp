#include "analysis/dialogs/TabrixExports.h"

#include <memory>

#include "analysis/dialogs/CExportDataDlg.h"
#include "analysis/dialogs/CRecalculationDlg.h"
#include "analysis/dialogs/CSessionCountDlg.h"
#include "platform/ui/Host.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

// The library's module state: the user interface of the calling thread.
// Only user-interface threads call in, so the state is per thread.
platform::Ui*& CurrentUi() {
    thread_local platform::Ui* ui = nullptr;
    return ui;
}

// Whether a quick check runs on this thread: its dialog is modal over the
// program, and a second one meanwhile would read the file being rewritten.
bool& CheckRunning() {
    thread_local bool running = false;
    return running;
}

}  // namespace

extern "C" {

void TabrixDll_DoRecalculation(const char* szUserDir, std::string* strOptionsFile,
                               const char* szHelpFile) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr || strOptionsFile == nullptr) {
        return;
    }
    auto dialog = std::make_unique<CRecalculationDlg>(*ui);
    dialog->Run(szUserDir != nullptr ? szUserDir : "", *strOptionsFile,
                szHelpFile != nullptr ? szHelpFile : "");
    // Whatever way it closed: the options file in use, or none.
    *strOptionsFile = dialog->GetOptionsFile();
}

void TabrixDll_DoExport(const char* szUserDir, std::string* strOptionsFile, const char* szHelpFile,
                        int iFileType, const char* szInitialFile) {
    tabrix::DoExportOfWritten(szUserDir, strOptionsFile, szHelpFile, iFileType, szInitialFile,
                              nullptr);
}

void TabrixDll_DoQuickCheck(std::string* /*strNotRead*/, const char* szHelpFile, int iFileType,
                            std::string* strFileName, int* iResult, int* iFileChanged,
                            int iEditorType, int iEditorSpecific) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr || strFileName == nullptr || iResult == nullptr || iFileChanged == nullptr ||
        CheckRunning()) {
        return;
    }
    CheckRunning() = true;
    struct Running {
        ~Running() { CheckRunning() = false; }
    } running;
    platform::Window* owner = ui->ActiveModal();
    auto dialog = owner != nullptr ? std::make_unique<CSessionCountDlg>(owner)
                                   : std::make_unique<CSessionCountDlg>(*ui);
    dialog->Run(szHelpFile != nullptr ? szHelpFile : "", iFileType, *strFileName, iEditorType,
                iEditorSpecific);
    *iResult = dialog->GetResultCode();
    *iFileChanged = dialog->GetChangedCode();
    *strFileName = dialog->GetOutputFileName();
}

void TabrixDll_UseUi(platform::Ui* ui) {
    CurrentUi() = ui;
}
}

namespace tabrix {

void DoExportOfWritten(const char* szUserDir, std::string* strOptionsFile, const char* szHelpFile,
                       int iFileType, const char* szInitialFile,
                       std::shared_ptr<CRecordFileReader> built) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr || strOptionsFile == nullptr) {
        return;
    }
    platform::Window* owner = ui->ActiveModal();
    auto dialog = owner != nullptr ? std::make_unique<CExportDataDlg>(owner)
                                   : std::make_unique<CExportDataDlg>(*ui);
    dialog->OfferBuiltModel(std::move(built));
    dialog->Run(szUserDir != nullptr ? szUserDir : "", *strOptionsFile,
                szHelpFile != nullptr ? szHelpFile : "", iFileType,
                szInitialFile != nullptr ? szInitialFile : "");
    // The options file may have changed (Save As, a recreated file), or be
    // none when the user declined to recreate a missing one.
    *strOptionsFile = dialog->GetOptionsFile();
}

}  // namespace tabrix
