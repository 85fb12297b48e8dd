#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model/CDataSession.h"
#include "analysis/model/CProcessingOptions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"

class CInfoGeneralPage;
class CInfoProbePage;
class CInfoRecordingPage;
class CInfoTreatmentsPage;
class CInfoGraphsPage;

// "Information": one session of the loaded data file on five pages (General,
// Probe, Recording, Treatments, Graphs), with a box under them that picks the
// session. The dialog belongs to the dialog that owns the open file: every
// choice made inside it goes to that owner as UM_SHOW_SESSION_VIEW, and the
// owner answers with SetSession, which refills the page on screen.
class CInformationDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2014;
    // wParam a code, lParam a value; the codes below.
    static constexpr uint32_t UM_SHOW_SESSION_VIEW = 0x786;
    static constexpr int kViewOpenPage = 100;
    static constexpr int kViewSession = 101;
    static constexpr int kViewTreatmentBlock = 102;
    static constexpr int kViewLevel = 103;
    static constexpr int kViewResponseBlock = 104;
    static constexpr int kViewBatchLevel = 105;
    static constexpr int kViewLevelRepeat = 106;
    static constexpr int kViewProbeTab = 107;

    static constexpr uint32_t kIdOk = 2053;
    static constexpr uint32_t kIdTabs = 2069;
    static constexpr uint32_t kIdSessions = 1000;
    static constexpr uint32_t kIdHelp = 1004;
    static constexpr uint32_t kHelpContext = 55025;

    static constexpr int kPageGeneral = 0;
    static constexpr int kPageProbe = 1;
    static constexpr int kPageRecording = 2;
    static constexpr int kPageTreatments = 3;
    static constexpr int kPageGraphs = 4;
    static constexpr int kPageCount = 5;
    // The least height of a page's list, in dialog units: its heading and
    // two rows.
    static constexpr int kLeastListHeight = 24;

    explicit CInformationDlg(platform::Window* parent);
    ~CInformationDlg() override;

    // The page the owner opens, or refreshes, for a view the dialog asks
    // for (UM_SHOW_SESSION_VIEW); -1 for a code or item it does not handle.
    static int GetViewPage(int code, int item, int sessionCount);

    void SetSession(int fileType, const CDataSession& session, const ViewLimitRecord& limits);
    // Returns the dialog's result, which the owner does not use.
    virtual int Run(int page, int sessionCount, const std::string& fileName,
                    const std::string& helpFile);
    void ShowPage(int fileType, int page);
    // The Graphs page's settings into the graph limits record, while that
    // page is the current one.
    void SaveGraphSettings();

    // Filled by the owner before Run.
    std::vector<std::string> m_sessionTexts;

    const ViewLimitRecord& GetGraphRecord() const { return m_graphRecord; }
    const CDataSession& GetShownSession() const { return m_session; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetFileType() const { return m_fileType; }
    // The page objects while they exist.
    CInfoGeneralPage* GetGeneralPage() const { return m_general.get(); }
    CInfoProbePage* GetProbePage() const { return m_probe.get(); }
    CInfoRecordingPage* GetRecordingPage() const { return m_recording.get(); }
    CInfoTreatmentsPage* GetTreatmentsPage() const { return m_treatments.get(); }
    CInfoGraphsPage* GetGraphsPage() const { return m_graphs.get(); }
    platform::Dialog* GetPage(int page) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void Bind();
    void CreatePage(int page);
    void FillPage(int page);
    void PlacePage(platform::Window& page);
    void OnTabChanged();
    void OnSessionChanged();
    void OnSize(int cx, int cy);
    void OnGetMinMaxInfo(platform::MINMAXINFO& info);
    void DestroyPages();
    int Margin() const;

    platform::ComboBox m_sessions;
    platform::TabCtrl m_tabs;
    ViewLimitRecord m_graphRecord{};
    std::unique_ptr<CInfoGeneralPage> m_general;
    std::unique_ptr<CInfoProbePage> m_probe;
    std::unique_ptr<CInfoRecordingPage> m_recording;
    std::unique_ptr<CInfoTreatmentsPage> m_treatments;
    std::unique_ptr<CInfoGraphsPage> m_graphs;
    int m_fileType = 8000;
    int m_currentPage = kPageGraphs;
    int m_sessionCount = 0;
    CDataSession m_session{0};
    std::string m_helpFile;
    std::string m_fileName;
};
