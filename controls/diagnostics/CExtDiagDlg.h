#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/diagnostics/CAnRefListCtrl.h"
#include "controls/diagnostics/CDiaFile.h"
#include "controls/diagnostics/CExtDiagWnd.h"
#include "controls/diagnostics/CSpacedGroupBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeView.h"

class CDiagDlg;
class CDiagInfoDlg;

// The extended diagnostics dialog. A run chooses its tests, then steps
// through them on the analyser's diagnostics lines: each step asks for the
// state it wants (valves, probe, flow, lamps, temperature control) until the
// lines show it, and collects blocks of 38 readings into the diagnostics
// file, the tree of tests, the chart and the list. In review mode it reads a
// file back and shows each selected test; Export splits the file into one
// tab-separated file per screen.
class CExtDiagDlg : public platform::Dialog {
public:
    using Strings = std::vector<std::string>;
    using SectionStore = std::map<std::string, Strings>;

    static constexpr int IDD = 210;
    static constexpr int IDC_START = 297;
    static constexpr int IDC_CANCEL = 298;
    static constexpr int IDC_BUTTON_ROW = 299;
    static constexpr int IDC_HELP = 300;
    static constexpr int IDC_LIST = 306;
    static constexpr int IDC_TREE = 307;
    static constexpr int IDC_CHART = 316;
    static constexpr uint32_t kHelpContext = 30010;

    static constexpr int kRunMode = 1;
    static constexpr int kReviewMode = -100;
    static constexpr int kClosing = -9999;
    static constexpr int kTableAndChart = 1;
    static constexpr int kChartOnly = 0;
    // Posted to itself by the start button: the run starts once the
    // button's handler has returned.
    static constexpr uint32_t UM_START_RUN = 0x781;
    // Readings in a block, about a minute.
    static constexpr int kBlockReadings = 38;
    // Phases of a run.
    static constexpr int kIdle = -1;
    static constexpr int kStarting = 0;
    static constexpr int kAnalyserPhase = 1;
    static constexpr int kCuvettePhase = 50;
    static constexpr int kVoltagePhase = 80;
    static constexpr const char* kNotPerformed = "Test not performed";
    // How a run ended, for the report page.
    static constexpr int kRunNotStarted = 0;
    static constexpr int kRunGoing = 1;
    static constexpr int kRunCompleted = 2;
    static constexpr int kRunCancelled = 3;
    static constexpr int kRunStopped = 4;
    // The review's last root for a file without the completion line.
    static constexpr const char* kEndedEarly = "Extended Diagnostics Ended Early";

    explicit CExtDiagDlg(CDiagDlg& host);
    ~CExtDiagDlg() override;

    // Mode 1 a run, -100 review; the start folder of the file dialogs.
    int RunModal(int iMode, const std::string& szStartFolder);
    // Ends the dialog from outside (the diagnostics dialog closing).
    void Abort();

    // The diagnostics file: 1 when a file was chosen (it becomes the
    // dialog's file path), 0 when cancelled.
    int ChooseDiagnosticsFile(bool bSave);
    // Review: reads the chosen file; 1 when the whole file was read.
    int LoadDiagnosticsFile();
    int WriteLine(const std::string& text) { return m_file.WriteLine(text); }

    // A run: the analyser's lines, forwarded by the host while the run is on.
    void OnStoredZero(int iIndex, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                      int iMonth, int iHour);
    void OnDLine1(int iMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                  float fATMP, float fPDIFF, float fAFlow, float fRFlow);
    void OnDLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                  int iHQVState, int iProbe);
    void OnDLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                  float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN);
    void OnDLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN, int iTPOL);
    void OnDLine5(float fBOARDV, float fHQVV, float fLBAT, float fRBAT, int iGKQBAT);
    // Appends a row (when not empty) to its section and shows the section.
    void RecordAndShow(const std::string& group, const std::string& label, const std::string& line,
                       int iStep);
    void ShowPrompt(int iStep);

    // Review: shows the selected item of the tree.
    void ShowSelectedSection();
    int CollectGroupSections(const std::string& group, const std::string& parentText,
                             const std::string& itemText, platform::HTREEITEM parent,
                             platform::HTREEITEM item, std::string& title, Strings& rows,
                             Strings& steps, int bWithLabels);
    void ShowCalibrationConstants(const std::string& row);
    void ShowStoredZerosList(const Strings& results);

    // Export: TRUE when files were written.
    int ExportTabFiles(const std::string& diaPath);
    // 1 when the output was written whole, 0 otherwise (an existing output
    // keeps its old content then, and why says what failed).
    static int ExportSection(const std::string& outPath, const std::string& key,
                             const std::string& diaPath, std::string* why = nullptr);
    // The screens (1 to 5) that the file holds readings of; nullopt when it
    // cannot be read (why says why).
    static std::optional<std::set<int>> ScreensWithReadings(const std::string& diaPath,
                                                            std::string* why = nullptr);
    // Whether a line of the file is a reading of the screen key ("D3").
    static bool IsReadingRow(const std::string& line, const std::string& key);

    void SetViewMode(int iView, int iPicture);
    void LayoutControls();

    // What the dialog shows.
    platform::TreeView& GetTree() { return m_tree; }
    CAnRefListCtrl& GetList() { return m_list; }
    CExtDiagWnd& GetChart() { return m_chart; }
    const SectionStore& GetSections() const { return m_sections; }
    const std::string& GetFilePath() const { return m_szFilePath; }
    int GetMode() const { return m_iMode; }
    int GetView() const { return m_iView; }
    float GetAmbient() const { return m_fAmbient; }
    int GetPhase() const { return m_iPhase; }
    int GetStep() const { return m_iStep; }
    int GetWarmupBlocks() const { return m_iWarmup; }
    int GetBlocksDone() const { return m_iBlocksDone; }
    int GetBlockSamples() const { return m_iBlockSamples; }
    int GetRunEnd() const { return m_iRunEnd; }
    // Review: the file has no completion line.
    bool IsEndedEarly() const { return m_bEndedEarly; }
    const std::string& GetGroupLabel() const { return m_szGroup; }
    const std::string& GetPhaseLabel() const { return m_szPhase; }
    // The test-selection dialog while it is shown.
    CDiagInfoDlg* GetInfoDlg() const { return m_pInfoDlg.get(); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // Enter and Escape do nothing: the dialog closes through its buttons.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnStart();
    void OnCancelButton();
    void OnTreeSelect();
    void ShowAnalyser(platform::HTREEITEM group, platform::HTREEITEM phase);
    void ShowSummary();
    // Review of a file whose run ended early: where, and what it holds.
    std::string EndedEarlyText() const;
    // A test of the file with no reading: said in words instead of empty axes.
    void ShowNoReadings(const std::string& title);
    void ClearAll();
    void SetButtonText(int id, const std::string& text);
    void EnableButton(int id, bool enable);

    // The run.
    void StartRun();
    void BackToIdle();
    // The chosen file created; false when the person gave up.
    bool CreateRunFile();
    // Writes lines of the run; a failed write stops the run.
    bool Write(const std::string& text);
    void StopOnWriteError();
    void OnContinue();
    std::string Stamp() const;
    // The block rule: true when the reading completed a block (its minute
    // row written).
    bool CountReading(const std::string& sample, const std::string& minute);
    void NewPhase(const std::string& label);
    void ApplyZeroLabel(float fALT);
    void ZeroBlockEnd();
    void AnalyserBlockEnd();
    void StartCuvetteTests();
    void StartFlowTests();
    void StartLampTests();
    void StartTemperatureTests();
    void StartVoltageTests();
    void Complete();
    // A group of tests that was not chosen.
    void NotPerformed(platform::HTREEITEM parent, const std::string& group);
    void RequestScreen(int iScreen, const std::string& text);
    platform::HTREEITEM AddItem(const std::string& text, platform::HTREEITEM parent);

    CDiagDlg& m_host;
    platform::TreeView m_tree;
    CAnRefListCtrl m_list;
    CSpacedGroupBox m_buttonRow;
    CExtDiagWnd m_chart;
    CDiaFile m_file;
    int m_iMode = kRunMode;
    SectionStore m_sections;
    std::string m_szGroup;
    std::string m_szPhase;
    int m_iPictureId = 0;
    int m_iView = kTableAndChart;
    int m_iPhase = -1;
    int m_iStep = -1;
    int m_iRunEnd = kRunNotStarted;
    // Review of a file whose run ended early, and the section it ended in
    // (group, a tab, label).
    bool m_bEndedEarly = false;
    std::string m_szEndedIn;
    std::string m_szFilePath;
    std::string m_szStartFolder;
    // In tenths of a degree.
    float m_fAmbient = 250.0f;

    std::unique_ptr<CDiagInfoDlg> m_pInfoDlg;
    int m_iAnalyserTests = 1;
    int m_iCuvetteTests = 1;
    int m_iLightTests = 1;
    int m_iTemperatureTests = 1;
    int m_iExtendedZero = 0;
    int m_iWarmup = 0;
    int m_iValveMode = -1;
    int m_iBlockSamples = 0;
    int m_iBlocksDone = 0;
    int m_iProbe = -1;
    int m_iFlow = 0;
    int m_iScreen = -1;
    platform::HTREEITEM m_rootItem = 0;
    platform::HTREEITEM m_groupItem = 0;
    platform::HTREEITEM m_phaseItem = 0;
};
