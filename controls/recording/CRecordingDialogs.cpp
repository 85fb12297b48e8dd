#include "controls/recording/CRecordingDialogs.h"

#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/CommentTreatmentDlg.h"
#include "controls/recording/InfoDialog.h"
#include "controls/recording/OptionsStart.h"
#include "platform/core/Text.h"

std::unique_ptr<IRecordingOptionsDialog> CRecordingDialogs::CreateOptionsDialog(
    const OptionsDialogSetup& setup) {
    return std::make_unique<OptionsStart>(m_control, setup);
}

int CRecordingDialogs::NotAvailable(const std::string& what) {
    m_control.GetUi()->GetHost().MessageBox(platform::Format(kNotAvailable, what.c_str()),
                                            CRecordingCtrl::kCaption, platform::MB_OK);
    return platform::IDCANCEL;
}

int CRecordingDialogs::RunCommentTreatment(CommentTreatmentRequest& request) {
    CommentTreatmentDlg dialog(&m_control);
    dialog.m_szComment = request.comment;
    dialog.m_iTreatment = request.treatmentIndex;
    dialog.m_treatments = request.treatments;
    dialog.m_szPrompt = request.text;
    dialog.m_szHelpFile = request.helpFile;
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

void CRecordingDialogs::EndCommentTreatment() {
    if (m_pComment != nullptr) {
        m_pComment->EndDialog(platform::IDCANCEL);
    }
}

int CRecordingDialogs::RunResponseSelection(const std::string&, Response&, int&,
                                            const std::string&) {
    return NotAvailable("Response Selection");
}

void CRecordingDialogs::ShowManualPar(const std::string& message) {
    // The person must still set the light unit.
    m_control.GetUi()->GetHost().MessageBox(message, CRecordingCtrl::kCaption, platform::MB_OK);
}

int CRecordingDialogs::RunBatchTestForRecording(const std::string&, int, int, int, int, int, int,
                                                int& enabledLevels) {
    enabledLevels = 0;
    NotAvailable("The Batch Response test");
    // Not tested is not passed: the recording does not start.
    return 4;
}

int CRecordingDialogs::ShowAddOnPrompt(const std::string& text, int state) {
    const int answer = m_control.GetUi()->GetHost().MessageBox(
        text, CRecordingCtrl::kCaption, platform::MB_YESNO | platform::MB_ICONQUESTION);
    return answer == platform::IDYES ? state : -1000;
}

void CRecordingDialogs::ShowRecordingInformation(const std::string& summary) {
    InfoDialog dialog(&m_control);
    dialog.m_szText = summary;
    dialog.m_szHelpFile = m_control.GetHelpFilePath();
    dialog.DoModal();
}

int CRecordingDialogs::RunTreatmentEditor(EditorRequest&) {
    return NotAvailable("The Treatment Editor");
}

int CRecordingDialogs::RunResponseEditor(EditorRequest&) {
    return NotAvailable("The Response Editor");
}

int CRecordingDialogs::RunBatchResponseEditor(EditorRequest&) {
    return NotAvailable("The Batch Response Editor");
}

int CRecordingDialogs::RunKeypressOptions(EditorRequest&) {
    return NotAvailable("Keypress Options");
}

void CRecordingDialogs::Beep(int frequency, int durationMs) {
    m_control.GetUi()->GetHost().Beep(frequency, durationMs);
}

void CRecordingDialogs::BringMainWindowToFront() {
    m_control.GetUi()->GetHost().BringToFront();
}
