#pragma once

#include <memory>
#include <string>

#include "controls/recording/IRecordingDialogs.h"

class CRecordingCtrl;
class CommentTreatmentDlg;

// The recording control's own windows: the options, comment and treatment,
// and information dialogs. Editors and dialogs that are not part of the
// control yet tell the person so and end with Cancel.
class CRecordingDialogs : public IRecordingDialogs {
public:
    static constexpr const char* kNotAvailable = "%s is not available yet.";

    explicit CRecordingDialogs(CRecordingCtrl& control) : m_control(control) {}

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
    bool IsAddOnPromptOpen() const override { return false; }
    void CloseAddOnPrompt() override {}
    void ShowRecordingInformation(const std::string& summary) override;
    int RunTreatmentEditor(EditorRequest& request) override;
    int RunResponseEditor(EditorRequest& request) override;
    int RunBatchResponseEditor(EditorRequest& request) override;
    int RunKeypressOptions(EditorRequest& request) override;
    void BringMainWindowToFront() override;
    void Beep(int frequency, int durationMs) override;

private:
    int NotAvailable(const std::string& what);

    CRecordingCtrl& m_control;
    CommentTreatmentDlg* m_pComment = nullptr;
};
