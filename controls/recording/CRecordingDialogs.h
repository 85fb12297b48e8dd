#pragma once

#include <memory>
#include <string>

#include "controls/recording/IRecordingDialogs.h"

class CKflFunctionDlg;
class CRecordingCtrl;
class CommentTreatmentDlg;

namespace platform {
class Window;
}

// The recording control's own windows: the options, comment and treatment
// and information dialogs, the response, batch response and treatment
// editors, the response selection, the batch test and the small recording
// dialogs.
class CRecordingDialogs : public IRecordingDialogs {
public:
    explicit CRecordingDialogs(CRecordingCtrl& control);
    ~CRecordingDialogs() override;

    std::unique_ptr<IRecordingOptionsDialog> CreateOptionsDialog(
        const OptionsDialogSetup& setup) override;
    int RunCommentTreatment(CommentTreatmentRequest& request) override;
    void EndCommentTreatment() override;
    int RunResponseSelection(const std::string& responseFile, Response& response, int& level,
                             const std::string& helpFile) override;
    void ShowManualPar(const std::string& message) override;
    int RunBatchTestForRecording(const std::string& rsbFile, int probeType, int chamberType,
                                 int lightType, int parControl, int tempControl, int addOnType,
                                 int& enabledLevels) override;
    int ShowAddOnPrompt(const std::string& text, int state) override;
    bool IsAddOnPromptOpen() const override;
    void CloseAddOnPrompt() override;
    void ShowRecordingInformation(const std::string& summary) override;
    int RunTreatmentEditor(EditorRequest& request) override;
    int RunResponseEditor(EditorRequest& request) override;
    int RunBatchResponseEditor(EditorRequest& request) override;
    int RunKeypressOptions(EditorRequest& request) override;
    void BringMainWindowToFront() override;
    void Beep(int frequency, int durationMs) override;

private:
    // The innermost open dialog (the recording options, an editor), else
    // the control: what a new dialog opens over.
    platform::Window* Owner() const;

    CRecordingCtrl& m_control;
    CommentTreatmentDlg* m_pComment = nullptr;
    // Kept for the control's life, so that it opens where it was left.
    std::unique_ptr<CKflFunctionDlg> m_pAddOnPrompt;
};
