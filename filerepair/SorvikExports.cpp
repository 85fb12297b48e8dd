/*
 * Offers the settings-file repairs and details views as plain C calls that share one user
 * interface pointer, which SorvikDll_UseUi has to set first. For a user or parameters file that is
 * missing, a fix call offers a candidate from the user's own folder, then lets the upgrader check
 * the given file, and opens an error dialog only when neither is usable. Settings files have no
 * upgrade step, and response and treatment files go straight to their dialog. Paths reach
 * szNewFile only through CopyPath, so a path it refuses turns the whole answer into 0.
 */
#include "filerepair/SorvikExports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "filerepair/CFileDetailsDlg.h"
#include "filerepair/CFileErrorDlg.h"
#include "filerepair/CHqvFileRepair.h"
#include "filerepair/CMinorFileErrorDlg.h"
#include "filerepair/CParamFileErrorDlg.h"
#include "filerepair/CResponseFileErrorDlg.h"
#include "filerepair/CSetFileErrorDlg.h"
#include "filerepair/CSettingsUpgrader.h"
#include "filerepair/CTreatmentFileErrorDlg.h"
#include "filerepair/CUserFileErrorDlg.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CSetFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Ui.h"
#include "resources/SorvikStrings.h"

namespace {

// Size of the caller's path and text buffers with the terminating zero included, so at most 259
// bytes of text fit.
constexpr size_t kPathBuffer = 260;

// The library's module state: the user interface it is called on (only
// ever from the user-interface thread). Not thread_local: the leak checker
// of the test build crashes scanning the thread storage of a library loaded
// at run time.
platform::Ui*& CurrentUi() {
    static platform::Ui* ui = nullptr;
    // Returned by reference so that SorvikDll_UseUi can assign through it; null until that first
    // call.
    return ui;
}

// Callers may pass null for a string: it becomes an empty one here, since building a std::string
// from a null pointer is undefined.
std::string Text(const char* s) {
    return s == nullptr ? std::string() : std::string(s);
}

int Box(platform::Ui& ui, const std::string& text, unsigned type) {
    return ui.GetHost().MessageBox(text, ui.AppTitle(), type);
}

// The path to use into the caller's buffer: 1. A path that does not fit is
// never cut (a shorter path names another file): it is refused, 0.
int CopyPath(platform::Ui& ui, const std::string& path, char* szNewFile) {
    if (szNewFile == nullptr) {
        return 0;
    }
    // The comparison includes equality because the terminator needs a byte too: a path of 259
    // bytes fills the buffer exactly with its zero, one of 260 is refused.
    if (path.size() >= kPathBuffer) {
        Box(ui,
            platform::Format("The path of the file to use is too long (more than %d "
                             "characters):\r\n'%s'\r\nPlease choose a file with a shorter path.",
                             static_cast<int>(kPathBuffer - 1), path.c_str()),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    std::memcpy(szNewFile, path.c_str(), path.size() + 1);
    return 1;
}

// The user's own folder: the users' folder with the user's name, or the
// user's folder itself when the name is empty.
std::string UserFolder(const std::string& userDir, const std::string& userName) {
    return CFileHelper::JoinPath(userDir, userName);
}

// A candidate beside the file that failed, offered before the dialog.
bool AcceptCandidate(platform::Ui& ui, const char* question, const std::string& candidate) {
    // The order matters: the question is put only once the file is known to exist, and any answer
    // but Yes counts as a refusal.
    return CFileHelper::FileExists(candidate, 0) == 1 &&
           Box(ui, platform::Format(question, candidate.c_str()),
               platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// Runs an error dialog for the file; its path to use into the buffer.
template <class Dialog>
int RunErrorDialog(platform::Ui& ui, const char* szFile, char* szNewFile, const char* szUserDir,
                   const char* szUserName) {
    // The dialog type must offer DoModal and the fields used here. The inputs are set before
    // DoModal runs, and the result path is read only after IDOK, so a cancelled dialog leaves the
    // caller's buffer untouched.
    Dialog dlg(ui);
    dlg.m_szFile = Text(szFile);
    dlg.m_szUserDir = Text(szUserDir);
    dlg.m_szUserName = Text(szUserName);
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    return CopyPath(ui, dlg.m_szResultPath, szNewFile);
}

// Runs a details view filled by `set`; nothing without a user interface.
template <class Set>
void ShowDetails(Set set) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return;
    }
    // The dialog is filled before it is shown, and DoModal returns only when it is closed. The
    // callbacks can therefore capture the exported function's arguments by reference.
    CFileDetailsDlg dlg(*ui);
    set(dlg);
    dlg.DoModal();
}

}  // namespace

extern "C" {

int SorvikDll_FixUsrFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    const std::string file = Text(szFile);
    const std::string name = Text(szUserName);
    CSettingsUpgrader upgrader(*ui);
    // A file that exists but failed to load skips the search and goes to the upgrader. For a
    // missing one the candidate is named after the user, not after the given file: user ann gives
    // ann.usr in ann's folder.
    if (CFileHelper::FileExists(file, 0) == 0) {
        const std::string candidate =
            CFileHelper::JoinPath(UserFolder(Text(szUserDir), name), name + ".usr");
        if (AcceptCandidate(*ui, "Found user file '%s'\r\nUse this file?", candidate) &&
            upgrader.CheckAndUpgradeUserFile(candidate) == CSettingsUpgrader::kUsable) {
            // A usable candidate ends the call even when CopyPath refuses its length; the answer
            // is then 0 and no error dialog follows.
            return CopyPath(*ui, candidate, szNewFile);
        }
    }
    // Also reached when the candidate was declined or proved unusable, so the given file still
    // gets its check before the dialog opens.
    if (upgrader.CheckAndUpgradeUserFile(file) == CSettingsUpgrader::kUsable) {
        return CopyPath(*ui, file, szNewFile);
    }
    return RunErrorDialog<CUserFileErrorDlg>(*ui, szFile, szNewFile, szUserDir, szUserName);
}

int SorvikDll_FixSetFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    // An empty user name makes this the users' folder itself. The candidate keeps the given file's
    // name but is looked for in the settings folder below.
    const std::string folder = UserFolder(Text(szUserDir), Text(szUserName));
    if (CFileHelper::FileExists(folder, 1) == 1) {
        const std::string candidate = CFileHelper::JoinPath(
            CFileHelper::JoinPath(folder,
                                  res::SorvikStringTable().Get(res::sorvik::kSettingsFolder)),
            CFileHelper::GetNameFromPath(Text(szFile)));
        if (AcceptCandidate(*ui, "Found set file '%s'\r\nUse this file?", candidate)) {
            CSetFile set(ui->GetHost(), ui->Loop().GetClock());
            // Accepting the candidate is not enough: it must also load with status 1, otherwise
            // the call goes on to the error dialog.
            if (set.GetDetails(candidate, 0, 0, 1, 1) == 1) {
                return CopyPath(*ui, candidate, szNewFile);
            }
        }
    }
    return RunErrorDialog<CSetFileErrorDlg>(*ui, szFile, szNewFile, szUserDir, szUserName);
}

int SorvikDll_FixPrmFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    const std::string file = Text(szFile);
    const std::string folder = UserFolder(Text(szUserDir), Text(szUserName));
    CSettingsUpgrader upgrader(*ui);
    // Both tests must hold before a candidate is offered: the given file is missing and the user's
    // folder is there. The upgrader then has the last word on the candidate, as it does on the
    // given file below.
    if (CFileHelper::FileExists(file, 0) == 0 && CFileHelper::FileExists(folder, 1) == 1) {
        const std::string candidate = CFileHelper::JoinPath(
            CFileHelper::JoinPath(folder,
                                  res::SorvikStringTable().Get(res::sorvik::kSettingsFolder)),
            CFileHelper::GetNameFromPath(file));
        if (AcceptCandidate(*ui, "Found parameters file '%s'\r\nUse this file?", candidate) &&
            upgrader.CheckAndUpgradeParamFile(candidate) == CSettingsUpgrader::kUsable) {
            return CopyPath(*ui, candidate, szNewFile);
        }
    }
    if (upgrader.CheckAndUpgradeParamFile(file) == CSettingsUpgrader::kUsable) {
        return CopyPath(*ui, file, szNewFile);
    }
    return RunErrorDialog<CParamFileErrorDlg>(*ui, szFile, szNewFile, szUserDir, szUserName);
}

int SorvikDll_FixRspFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* /*szUserName*/) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    // The null user name reaches the dialog as an empty string through Text, so whatever the
    // caller passed is ignored.
    return RunErrorDialog<CResponseFileErrorDlg>(*ui, szFile, szNewFile, szUserDir, nullptr);
}

int SorvikDll_FixTrtFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* /*szUserName*/) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    return RunErrorDialog<CTreatmentFileErrorDlg>(*ui, szFile, szNewFile, szUserDir, nullptr);
}

int SorvikDll_MinorFileError(int iFileType, int iErrorCode, char* szText, const char* szHelpDir) {
    // Title and status are worked out before the user interface is looked up, so the text can be
    // filled without one. When a dialog does run, its own title and status replace these.
    std::string title = CMinorFileErrorDlg::TitleFor(iFileType);
    std::string status = CFileHelper::GetStatusText(iErrorCode);
    if (platform::Ui* ui = CurrentUi()) {
        CMinorFileErrorDlg dlg(*ui);
        dlg.m_szHelpFile = Text(szHelpDir);
        dlg.m_iStatus = iErrorCode;
        dlg.RunModal(iFileType);
        title = dlg.m_szTitle;
        status = dlg.m_szStatusText;
    }
    if (szText != nullptr) {
        const std::string text = title + "\r\n" + status;
        // Unlike a path, this text may be cut, as it is only for reading: at most 259 bytes are
        // copied and the zero goes right after them.
        const size_t n = std::min(text.size(), kPathBuffer - 1);
        std::memcpy(szText, text.data(), n);
        szText[n] = '\0';
    }
    return 1;
}

int SorvikDll_FixKflFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName) {
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        return 0;
    }
    // RunErrorDialog does not serve here, because this dialog is started with a file type and can
    // end with IDOK while its result path is empty, which must answer 0.
    CFileErrorDlg dlg(*ui);
    dlg.m_szFile = Text(szFile);
    dlg.m_szUserDir = Text(szUserDir);
    dlg.m_szUserName = Text(szUserName);
    // Only a file that was located, created or accepted is a repair.
    if (dlg.RunModal(kFileTypeModule) != platform::IDOK || dlg.m_szResultPath.empty()) {
        return 0;
    }
    return CopyPath(*ui, dlg.m_szResultPath, szNewFile);
}

int SorvikDll_FixHqvFile(const char* szFile, const char* szDefaultDir) {
    const std::string file = Text(szFile);
    platform::Ui* ui = CurrentUi();
    if (ui == nullptr) {
        // Without a user interface no repair is tried: a missing file answers 1 because there is
        // nothing to fix, anything else 0.
        return CFileHelper::FileExists(file, 0) == 0 ? 1 : 0;
    }
    return CHqvFileRepair(*ui).FixHqvFile(file, Text(szDefaultDir));
}

void SorvikDll_ShowTrtDetails(const char* szFile, const uint8_t* pHead, const uint8_t* pItems) {
    // The record pointers are handed on as they came, null included; only the file name is turned
    // into a string first.
    ShowDetails([&](CFileDetailsDlg& dlg) { dlg.SetTreatment(Text(szFile), pHead, pItems); });
}

void SorvikDll_ShowRspDetails(const char* szFile, const uint8_t* pResponse) {
    ShowDetails([&](CFileDetailsDlg& dlg) { dlg.SetResponse(Text(szFile), pResponse); });
}

void SorvikDll_ShowRsbDetails(const char* szFile, const uint8_t* pBatchResponse,
                              const uint8_t* pLevel) {
    ShowDetails(
        [&](CFileDetailsDlg& dlg) { dlg.SetBatchResponse(Text(szFile), pBatchResponse, pLevel); });
}

void SorvikDll_ShowPrmDetails(const char* szFile, const uint8_t* pParamSet, const char* szAppDir) {
    ShowDetails(
        [&](CFileDetailsDlg& dlg) { dlg.SetParameters(Text(szFile), pParamSet, Text(szAppDir)); });
}

void SorvikDll_ShowSetDetails(const char* szFile, const uint8_t* pSetMain,
                              const uint8_t* pSetBlock2, const uint8_t* pSetBlock3,
                              const char* szAppDir) {
    ShowDetails([&](CFileDetailsDlg& dlg) {
        dlg.SetSettings(Text(szFile), pSetMain, pSetBlock2, pSetBlock3, Text(szAppDir));
    });
}

void SorvikDll_ShowUsrDetails(const char* szFile, const char* szAppDir) {
    ShowDetails([&](CFileDetailsDlg& dlg) { dlg.SetUser(Text(szFile), Text(szAppDir)); });
}

void SorvikDll_UseUi(platform::Ui* ui) {
    // Only the pointer is stored, so the object must outlive the calls that use it; passing
    // nullptr returns the library to its state without a user interface.
    CurrentUi() = ui;
}
}
