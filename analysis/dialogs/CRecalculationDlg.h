#pragma once

#include <array>
#include <memory>
#include <string>

#include "analysis/dialogs/CAnalysisDlg.h"
#include "analysis/dialogs/CRecalProgressWnd.h"
#include "analysis/dialogs/CRecalRecalVarsWnd.h"
#include "analysis/dialogs/CRecalRun.h"
#include "analysis/dialogs/CRecalValueStatic.h"
#include "analysis/dialogs/CRecalVarsWnd.h"
#include "analysis/dialogs/CStateEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"

// "PELNO-2 Photosynthesis Recalculation": opens a data file, names the .mod
// file, and walks the file with the run, showing its panels and the values
// the user confirms or overrides. Only File > Close ends it.
class CRecalculationDlg : public CAnalysisDlg, public CRecalRunView {
public:
    static constexpr uint32_t IDD = 2009;
    static constexpr int kHelpContext = 55010;

    explicit CRecalculationDlg(platform::Ui& ui);
    ~CRecalculationDlg() override;

    int Run(const std::string& userFolder, const std::string& optionsFile,
            const std::string& helpFile);

    CRecalRun& GetRun() { return *m_run; }
    CRecalProgressWnd& GetProgress() { return m_progress; }
    const std::string& GetOutputPath() const { return m_outputPath; }
    const std::string& GetInputPath() const { return m_inputPath; }
    // What the "Loading file..." popup showed last, while Open loaded the
    // file.
    const std::string& GetLoadingText() const { return m_loadingText; }
    void OpenInputFile();
    void CloseDialog(int result);

    // The run's view.
    void ResetProgress() override;
    void ResetProgressForSession() override;
    void ShowSessionTime(int flag) override;
    void ShowTreatment(int flag, int keep) override;
    void ShowComment(int flag) override;
    void ShowCounters(int keep) override;
    void ShowRecording(const CRecordingItem& item) override;
    void SetFileValue(int code, float value, int reset) override;
    void ClearChanged(int code) override;
    void RefreshValueEdits(int clear) override;
    const std::string& GetEditText(int code) override;
    void SetEditText(int code, const std::string& text) override;
    void ResetValueEdit(int code) override;
    void SetEditState(int code, int state) override;
    void FocusEdit(int code) override;
    void ShowRecordValues(const CRecalLine& line, int flags) override;
    void ClearRecordValues() override;
    void HideRecalculated() override;
    void UpdateOverrideControls() override;
    void EnableContinue() override;
    void EnableCancel() override;
    void EnableRunButtons(int enable) override;
    void EnableProcessingOptions(int enable) override;
    void EnableValueEdits(int enable) override;
    void ShowInformation() override;
    void RunFinished(const std::string& outputPath) override;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    // Neither accepts nor closes: Enter and Escape do nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;
    // A session the run has passed shows its recalculated values, read back
    // from what the run wrote.
    void CompleteShownSession(CDataSession& session) override;

private:
    void Bind();
    int ChooseFile(int mode);
    int LoadOptionsFile();
    void ApplyRecalcOptions(const CProcessingOptions& options, const std::string& name);
    void SaveOptions(int ask);
    void OnOptionsLoad();
    void OnOptionsSaveAs();
    void SetOverrideFlag(int bit, int set);
    void SetProcessingOption(int bit, int set);
    void ShowOverrideFlags(int flags);
    void ShowProcessingOptions(int options);
    int Slot(int code) const { return CRecalRun::SlotOf(code); }
    platform::Host& GetHostRef();
    // The session the walk is in, read in place for every record.
    const CDataSession& WalkSession();

    std::unique_ptr<CRecalRun> m_run;
    std::array<CStateEdit, 6> m_edits;
    // Each edit's text as last read.
    std::array<std::string, 6> m_editTexts;
    std::array<CRecalValueStatic, 6> m_displays;
    CRecalVarsWnd m_vars;
    CRecalRecalVarsWnd m_recalVars;
    CRecalProgressWnd m_progress;
    std::string m_inputPath;
    std::string m_outputPath;
    std::string m_loadingText;
    // Shown while the reader holds no session.
    CDataSession m_noSession;
    platform::Ui& m_ui;
};
