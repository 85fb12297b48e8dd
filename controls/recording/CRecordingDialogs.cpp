/*
 * Runs the recording control's dialogs as blocking calls: a method builds a dialog on the stack,
 * copies the caller's values into it, runs it and reads the outcome back. Most editing calls write
 * to the caller's request or reference arguments only after IDOK, so a cancelled dialog leaves
 * them as they were. Two dialogs can be reached while they are open and therefore have member
 * pointers: the comment dialog, borrowed for the length of its modal run, and the add-on prompt,
 * which is owned and reused between calls.
 */
#include "controls/recording/CRecordingDialogs.h"

#include "controls/recording/CBatchResponseEditor.h"
#include "controls/recording/CBatchTestDlg.h"
#include "controls/recording/CKeypressOptionsDlg.h"
#include "controls/recording/CKflFunctionDlg.h"
#include "controls/recording/CManualParDlg.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/CommentTreatmentDlg.h"
#include "controls/recording/InfoDialog.h"
#include "controls/recording/OptionsStart.h"
#include "controls/recording/ResponseEditor.h"
#include "controls/recording/ResponseSelectDlg.h"
#include "controls/recording/TreatmentEditor.h"
#include "platform/core/Text.h"

CRecordingDialogs::CRecordingDialogs(CRecordingCtrl& control) : m_control(control) {}

// Defaulted here and not in the header, because destroying the unique_ptr member needs the
// complete CKflFunctionDlg, which the header only forward-declares.
CRecordingDialogs::~CRecordingDialogs() = default;

// Asked anew for each dialog, so one opened from within another modal dialog lies over that one.
// Without a Ui or an active modal the control itself is the owner.
platform::Window* CRecordingDialogs::Owner() const {
    platform::Ui* ui = m_control.GetUi();
    platform::Window* modal = ui != nullptr ? ui->ActiveModal() : nullptr;
    return modal != nullptr ? modal : &m_control;
}

std::unique_ptr<IRecordingOptionsDialog> CRecordingDialogs::CreateOptionsDialog(
    const OptionsDialogSetup& setup) {
    return std::make_unique<OptionsStart>(m_control, setup);
}

int CRecordingDialogs::RunCommentTreatment(CommentTreatmentRequest& request) {
    CommentTreatmentDlg dialog(&m_control);
    dialog.m_szComment = request.comment;
    dialog.m_iTreatment = request.treatmentIndex;
    dialog.m_treatments = request.treatments;
    dialog.m_szPrompt = request.text;
    dialog.m_szHelpFile = request.helpFile;
    // The dialog lives on this stack frame, so m_pComment may point to it only during DoModal.
    // Saving the previous pointer lets a nested call hand back the outer dialog instead of null.
    CommentTreatmentDlg* outer = m_pComment;
    m_pComment = &dialog;
    const int result = dialog.DoModal();
    m_pComment = outer;
    if (result == platform::IDOK) {
        request.comment = dialog.m_szComment;
        request.treatmentIndex = dialog.m_iTreatment;
    }
    return result;
}

// Reaches the dialog that RunCommentTreatment is still running, the innermost one if calls are
// nested. Passing IDCANCEL keeps its edits out of the request; with no dialog open the call does
// nothing.
void CRecordingDialogs::EndCommentTreatment() {
    if (m_pComment != nullptr) {
        m_pComment->EndDialog(platform::IDCANCEL);
    }
}

int CRecordingDialogs::RunResponseSelection(const std::string& responseFile, Response& response,
                                            int& level, const std::string& helpFile) {
    ResponseSelectDlg dialog(Owner());
    dialog.szHelpFile = helpFile;
    dialog.szFileName = responseFile;
    dialog.response = response;
    dialog.iLevel = level;
    // Any result other than IDOK is reported as IDCANCEL, and response and level keep their
    // values.
    if (dialog.DoModal() != platform::IDOK) {
        return platform::IDCANCEL;
    }
    response = dialog.response;
    level = dialog.iLevel;
    return platform::IDOK;
}

void CRecordingDialogs::ShowManualPar(const std::string& message) {
    CManualParDlg dialog(Owner());
    dialog.szMessage = message;
    dialog.DoModal();
}

int CRecordingDialogs::RunBatchTestForRecording(const std::string& rsbFile, int probeType,
                                                int chamberType, int lightType, int parControl,
                                                int tempControl, int addOnType,
                                                int& enabledLevels) {
    CBatchTestDlg dialog(Owner());
    const int result = dialog.RunForRecording(rsbFile, probeType, chamberType, lightType,
                                              parControl, tempControl, addOnType);
    // Written whatever the result, so the caller's value is replaced even when the test did not
    // end with IDOK.
    enabledLevels = dialog.iEnabledLevels;
    return result;
}

int CRecordingDialogs::ShowAddOnPrompt(const std::string& text, int state) {
    if (!m_pAddOnPrompt) {
        // Owned by the control and not by Owner(): the prompt outlives this call, while an active
        // modal dialog could be gone by the next one.
        m_pAddOnPrompt = std::make_unique<CKflFunctionDlg>(&m_control);
    }
    if (m_pAddOnPrompt->Show(text, state) != platform::IDOK) {
        // kNoState tells the caller that the prompt ended without IDOK; otherwise the state held
        // by the dialog is returned.
        return CKflFunctionDlg::kNoState;
    }
    return m_pAddOnPrompt->iState;
}

bool CRecordingDialogs::IsAddOnPromptOpen() const {
    // The object stays after its first use, so its existence alone does not mean open; the window
    // must exist too.
    return m_pAddOnPrompt && m_pAddOnPrompt->IsWindow();
}

void CRecordingDialogs::CloseAddOnPrompt() {
    if (m_pAddOnPrompt) {
        // Closes the prompt but keeps the object, which the next ShowAddOnPrompt reuses.
        m_pAddOnPrompt->CloseFromOutside();
    }
}

void CRecordingDialogs::ShowRecordingInformation(const std::string& summary) {
    InfoDialog dialog(&m_control);
    dialog.m_szText = summary;
    dialog.m_szHelpFile = m_control.GetHelpFilePath();
    dialog.DoModal();
}

int CRecordingDialogs::RunTreatmentEditor(EditorRequest& request) {
    TreatmentEditor editor(Owner());
    editor.m_szTrtFile = request.file;
    editor.m_iIndex = request.index;
    editor.m_iId = request.id;
    // Cleared so that the editor is told to go by the index set above from the request.
    editor.m_bUseStoredIndex = 0;
    editor.m_szHelpFile = request.helpFile;
    editor.m_szUserDir = request.userDir;
    if (editor.Run(m_control.GetRepair()) != platform::IDOK) {
        return platform::IDCANCEL;
    }
    request.file = editor.m_szTrtFile;
    request.index = editor.m_iIndex;
    request.id = editor.m_iId;
    return platform::IDOK;
}

int CRecordingDialogs::RunResponseEditor(EditorRequest& request) {
    ResponseEditor editor(Owner());
    editor.m_szRspFile = request.file;
    editor.m_iIndex = request.index;
    editor.m_iId = request.id;
    editor.m_szHelpFile = request.helpFile;
    editor.m_szUserDir = request.userDir;
    // The plugin values go in as arguments of Run, not as editor fields; only file, index and id
    // are copied back below.
    const int result = editor.Run(&m_control, request.pluginType, request.pluginID,
                                  request.pluginIDX, request.pluginFile, 0);
    if (result != platform::IDOK) {
        return platform::IDCANCEL;
    }
    request.file = editor.m_szRspFile;
    request.index = editor.m_iIndex;
    request.id = editor.m_iId;
    return platform::IDOK;
}

int CRecordingDialogs::RunBatchResponseEditor(EditorRequest& request) {
    CBatchResponseEditor editor(Owner());
    editor.szHelpFile = request.helpFile;
    editor.szUserDir = request.userDir;
    editor.szRsbFile = request.file;
    if (editor.RunModal(&m_control, request.pluginType, request.pluginID, request.pluginIDX,
                        request.pluginFile) != platform::IDOK) {
        return platform::IDCANCEL;
    }
    // Only the file comes back from a batch edit; index and id in the request are neither passed
    // in nor changed.
    request.file = editor.szRsbFile;
    return platform::IDOK;
}

int CRecordingDialogs::RunKeypressOptions(EditorRequest& request) {
    CKeypressOptionsDlg dialog(Owner());
    // Hands the dialog's result on unchanged, without reducing other codes to IDCANCEL as the
    // editors above do.
    return dialog.RunModal(&m_control, request.pluginType, request.pluginID, request.pluginIDX,
                           request.pluginFile);
}

void CRecordingDialogs::Beep(int frequency, int durationMs) {
    m_control.GetUi()->GetHost().Beep(frequency, durationMs);
}

void CRecordingDialogs::BringMainWindowToFront() {
    m_control.GetUi()->GetHost().BringToFront();
}
