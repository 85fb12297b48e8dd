#pragma once

#include <string>

#include "controls/diagnostics/CDiagPage.h"

// Page 6, "Report": starts the quick report (and the extended diagnostics),
// shows its progress and the finished report, and saves it as a text file
// with a data-file head.
class CDiagnosticsReport : public CDiagPage {
public:
    static constexpr int IDD = 208;
    static constexpr int IDC_STATUS = 269;
    static constexpr int IDC_REPORT = 272;
    static constexpr int IDC_PROGRESS = 275;
    static constexpr int IDC_SAVE = 276;
    static constexpr int IDC_QUICK = 296;
    static constexpr int IDC_EXTENDED = 297;
    static constexpr uint32_t kHelpContext = 30006;
    static constexpr int kTasks = 5;

    // The sections of a report, in their order.
    struct Sections {
        std::string hardware;
        std::string storedZeros;
        std::string zeroValues;
        std::string diffBalValues;
        std::string measureValues;
        std::string temperatures;
        std::string flows;
        std::string autoCuvette;
        std::string voltages;
    };

    CDiagnosticsReport(platform::Window& parent, CDiagDlg& owner);

    void SetUserDir(const std::string& szUserDir) { m_szUserDir = szUserDir; }

    void ZeroProgress(int iCount);
    void DiffBalProgress(int iCount);
    void MeasureProgress(int iCount);
    void StoredZeroProgress(int iIndex);
    void ReportProgress(int iScreen);
    void SetReport(const Sections& sections);
    // The end of an extended run: "Diagnostics Completed", or what
    // happened instead.
    void ExtendedCompleted(const std::string& text = kCompleted);
    static constexpr const char* kCompleted = "Diagnostics Completed";
    // Button "&Save": asks where, then writes the head line and the report.
    void Save();

    // What the page holds.
    const std::string& GetReportText() const { return m_szReport; }
    const std::string& GetProgressText() const { return m_szProgress; }
    const std::string& GetStatus() const { return m_szStatus; }
    const std::string& GetSavedPath() const { return m_szSavedPath; }
    int GetTasksDone() const { return m_iTasksDone; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnShowPage(bool bShow) override;

private:
    void Reset();
    void OnStart(int iKind);
    // The progress text; with bDone one more task done.
    void Progress(const std::string& szText, bool bDone, bool bDisableSave);
    void ShowTasks();
    void EnableReportButtons(bool bEnable);

    std::string m_szUserDir;
    std::string m_szStatus;
    std::string m_szProgress;
    std::string m_szSavedPath;
    std::string m_szReport;
    int m_iTasksDone = 0;
};
