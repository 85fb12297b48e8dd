#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/soil/CBrevikButtons.h"
#include "controls/soil/CChartPicture.h"
#include "controls/soil/CQuadraticFit.h"
#include "controls/soil/ClosedSystemTypes.h"
#include "controls/soil/_DBrevik.h"
#include "lib/records/CRecordFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// The soil respiration chamber control. With the soil chamber as the probe
// (probe mode 5) it runs the closed-chamber cycle on the analyser's
// measurement lines: the chamber is flushed in the air, placed on the soil,
// left to equilibrate, and then every second sample is a point of a
// quadratic fit of CO2 and H2O against time, from which soil respiration
// (Sr) and evaporation (Evap) follow. It shows the live and fitted values
// and a strip chart of CO2, the CO2 change and Sr, and asks the main window
// to zero the analyser every 30 minutes or after 8 measurements.
class CClosedSystemSetupDlg;

class CBrevikCtrl : public _DBrevik, public platform::Window {
public:
    // Private window message: a measurement completed, run the results.
    static constexpr uint32_t UM_MEASUREMENT_COMPLETED = 0x752;
    static constexpr uint32_t ZERO_TIMER_ID = 1007;
    static constexpr int64_t kZeroPeriodMs = 1800000;
    // The buttons.
    static constexpr int IDC_VAR = 1001;
    static constexpr int IDC_START = 1002;
    static constexpr int IDC_READY = 1003;
    static constexpr int IDC_QUIT = 1004;
    static constexpr int IDC_SETUP = 1005;
    static constexpr int IDC_INFO = 1006;
    static constexpr int IDC_TREATMENT = 1007;
    // The context menu's commands.
    static constexpr int ID_MENU_START = 32768;
    static constexpr int ID_MENU_READY = 32769;
    static constexpr int ID_MENU_QUIT = 32770;
    static constexpr int ID_MENU_SETUP = 32771;
    static constexpr int ID_MENU_TREATMENT = 32772;
    static constexpr int ID_MENU_HELP = 32773;
    static constexpr int ID_MENU_INFO = 32774;
    static constexpr int ID_MENU_CR = 32775;
    static constexpr int ID_MENU_DC = 32776;
    static constexpr int ID_MENU_SR = 32777;
    static constexpr uint32_t kVkApps = 0x5D;      // the context-menu key
    static constexpr uint32_t kVkQuestion = 0xBF;  // the key of '?' and '/'
    static constexpr uint32_t kHelpContext = 25000;
    // The probe mode of the soil chamber.
    static constexpr int kSoilChamber = 5;
    // The analyser's data mode.
    static constexpr int kDataMode = 40;
    // Plotted variables.
    static constexpr int kCr = 0;
    static constexpr int kDc = 1;
    static constexpr int kSr = 2;
    // Samples of the cycle's phases, and the fit's time step (s).
    static constexpr int kFlushSamples = 15;
    static constexpr int kEquilibrationSamples = 8;
    static constexpr int kMeasurementsPerZero = 8;
    static constexpr float kFitStep = 3.2f;
    static constexpr float kDensityTemperature = 25.0f;
    // File modes of the closed-system data file.
    static constexpr int kAppendMode = 0;
    static constexpr int kPromptMode = 1;
    static constexpr int kOverwriteMode = 2;
    static constexpr int kCscFileType = 11000;
    // The quick check's answers.
    static constexpr int32_t kQuickCheckUsable = 1;
    static constexpr int32_t kFileUnchanged = 1000;
    static constexpr int32_t kFileRenamed = 1001;
    static constexpr int32_t kFileLastSplit = 1002;

    struct Services {
        platform::Ui& ui;
        // The container's window and the control's id in it; without one the
        // control is a window of its own.
        platform::Window* parent = nullptr;
        uint32_t id = 0;
    };

    CBrevikCtrl(_DBrevikEvents& events, Services services);
    CBrevikCtrl(const CBrevikCtrl&) = delete;
    CBrevikCtrl& operator=(const CBrevikCtrl&) = delete;
    ~CBrevikCtrl() override;

    // _DBrevik
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    int GetPelnoConnected() override { return m_bPelnoConnected; }
    void SetPelnoConnected(int newValue) override;
    std::string GetSzUserDir() override { return m_szUserDir; }
    void SetSzUserDir(const std::string& newValue) override;
    void GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) override;
    void GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC, float fATMP,
                   int16_t iSC) override;
    void PelnoMode(int16_t iMode) override;
    void SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID) override;
    void ProbeMode(int16_t iProbeMode) override;
    int PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                         const std::string& szUserName, const std::string& szEmail) override;
    int EnterGKQMode(int16_t iEnter) override;
    void NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override;
    int GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID) override;
    void GetHelp(int16_t iMode) override;
    void AboutBox() override;

    // Commands of the buttons, keys and context menu.
    void OnStartButton();
    bool DoCommand(int iId);
    void NextPlotVariable();
    void SetPlotVariable(int iVar);
    void StartCycle();
    void WaitForReadyAgain();
    void ReadyPressed();
    // Asks first; true when the cycle was quit.
    bool QuitPressed();
    // The runners of the dialogs.
    int RunTreatmentDialog();
    void RunInfoDialog();
    // The results of a completed measurement (UM_MEASUREMENT_COMPLETED).
    void OnMeasurementCompleted();
    // Records the completed measurement; 1 when the data file took it.
    int WriteResultRecord();
    // Opens a file session (head, session and header lines) unless one is
    // open; true when the file is ready for records.
    int WriteFileHeader();
    // Chooses, asks about and opens the data file: 1 ready, 0 not.
    int PrepareCscFile();
    // The save-as dialog; the data file name becomes the choice (empty when
    // cancelled). 1 when a name was chosen.
    int ChooseCscFile();
    // The main window's quick check of a data file; may rename it. 1 usable.
    int QuickCheckCscFile(std::string& szName, int bExisting);
    // The Setup dialog's Data File button: a chosen and checked name, the
    // control's own name left as it was. 1 with the name.
    int SelectCscFileForSetup(std::string& szName, int bExisting);
    // The treatment block of the header.
    std::string BuildTreatmentBlock();
    // Refreshes the treatment table from the treatment file in use.
    void LoadTreatments(int bResetCounts);
    // The Setup button: the dialog's result, -1 when it cannot run.
    int RunSetupDialog();
    // Asks the main window for the treatment editor on these values.
    void RequestTreatmentEditor(const std::string& szTrtFile, int iIndex, int iId);
    // The zero timer's tick.
    void OnZeroTimer();

    // Window.
    void OnDraw(platform::Canvas& dc) override;
    bool PreTranslateMessage(platform::Msg& msg) override;
    void OnButtonFocus(bool bFocus);
    void DoContextMenu(int x, int y);
    // A render pass; refresh asks for a paint as well.
    void Render(bool bRefresh);

    // State, for the dialogs and for tests.
    int GetProbeMode() const { return m_iProbeMode; }
    int GetInstrumentMode() const { return m_iPelnoMode; }
    const std::string& GetStatusText() const { return m_szStatus; }
    const std::string& GetHeaderText() const { return m_szHeader; }
    const std::string& GetLinearityText() const { return m_szLinearity; }
    bool IsCycleRunning() const { return m_bCycleRunning != 0; }
    bool IsFlushing() const { return m_bFlushing != 0; }
    bool IsWaitingForReady() const { return m_bWaitingReady != 0; }
    bool IsEquilibrating() const { return m_bEquilibrating != 0; }
    bool IsSampling() const { return m_bIdle == 0; }
    bool IsResultPending() const { return m_bResultsPosted != 0; }
    bool IsZeroDue() const { return m_bZeroDue != 0; }
    int GetMeasurementsSinceZero() const { return m_iSinceZero; }
    int GetSampleCount() const { return m_iSampleCount; }
    float GetSr() const { return m_fSr; }
    float GetDc() const { return m_fDc; }
    float GetEvap() const { return m_fEvap; }
    float GetDensityFactor() const { return m_fK; }
    float GetElapsed() const { return m_fElapsed; }
    const ClosedSystemResult& GetResult() const { return m_result; }
    const CQuadraticFit& GetFit(int iChannel) const { return m_fits[iChannel != 0 ? 1 : 0]; }
    int GetPlotVariable() const { return m_iPlotVar; }
    int GetResultsUnits() const { return m_iUnits; }
    float GetMaxTime() const { return m_fMaxTime; }
    float GetCO2Change() const { return m_fCO2Change; }
    float GetVolume() const { return m_fVolume; }
    float GetArea() const { return m_fArea; }
    int GetChamberType() const { return m_iChamberType; }
    const std::string& GetChamberName() const { return m_szChamberName; }
    const std::array<int32_t, 6>& GetGraphRanges() const { return m_ranges; }
    const TreatmentTable& GetTreatments() const { return m_treatments; }
    int GetSelectedTreatment() const { return m_iSelectedTreatment; }
    const std::string& GetComment() const { return m_szComment; }
    bool IsCommentPending() const { return m_bCommentPending != 0; }
    bool IsFileReady() const { return m_bFileReady != 0; }
    const std::string& GetDataFile() const { return m_szDataFile; }
    int GetFileMode() const { return m_iFileMode; }
    bool UsesTreatments() const { return m_bUseTreatments != 0; }
    const std::string& GetTreatmentFile() const { return m_szTrtFile; }
    int GetTreatmentIndex() const { return m_iTrtIndex; }
    int GetTreatmentId() const { return m_iTrtId; }
    float GetSystemTemperature() const { return m_fSystemTemperature; }
    CClosedSystemSetupDlg* GetSetupDialog() const { return m_pSetupDlg; }
    void SetFileReady(bool bReady) { m_bFileReady = bReady ? 1 : 0; }
    std::string GetHelpFile() const;
    CBrevikButton* GetButton(int iId) const;
    bool HasFocusFlag() const { return m_bFocus; }
    const CChartPicture* GetPicture() const { return m_pPicture.get(); }
    int GetPointIndex() const { return m_iPointIndex; }
    int GetXAxisStart() const { return m_iXAxisStart; }
    const platform::Rect& GetPlotRect() const { return m_plot; }
    const res::StringTable& Strings() const { return m_strings; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnTimer(uint32_t id) override;

private:
    const std::string& Str(uint32_t id) const;
    int Ask(const std::string& question);
    // Opens the data file to add lines; a failure is reported. 1 open.
    int OpenCscForAppend();
    // Keeps the chosen data file name in the control's settings set.
    void SaveDataFileToSet();
    // Loads the Setup dialog with the control's values, or takes them back.
    void LoadSetupFromControl(CClosedSystemSetupDlg& dlg) const;
    void TakeSetupIntoControl(const CClosedSystemSetupDlg& dlg);

    // The cycle.
    void ResetMeasurement();
    void ResetCycleState();
    void EndCycle();
    void SamplingStep();
    void FitPoint();
    void ZeroCheck();
    void RestartZeroTimer();
    void StopZeroTimer();
    void SetUnitFactors();
    void SetStatus(const std::string& text) { m_szStatus = text; }

    // Buttons and focus.
    void CreateButtons();
    void DestroyButtons();
    void EnableButton(int iId, bool bEnable);
    void DisableDirectly(int iId);
    void ApplyConnectionToButtons();
    void ReapplyStoredButtonStates();
    void FocusFirstEnabled();
    bool IsButtonEnabled(int iId) const;
    int GetFocusedButton() const;
    bool CommandOfKey(uint32_t key, int& iCommand) const;

    // The picture.
    void OnSize();
    void ClearChart();
    void DeletePicture();
    void MakePens();
    void Layout();
    void UpdateScales();
    void DrawFrame();
    void DrawYAxis(platform::Canvas& dc);
    void DrawXAxis(platform::Canvas& dc);
    void DrawChamberRows(platform::Canvas& dc);
    void DrawTexts(platform::Canvas& dc);
    void DrawValueRows(platform::Canvas& dc);
    void DrawTracePoints(platform::Canvas& dc);
    platform::Rect ValueCell(int iRow) const;
    platform::Rect LabelCell(int iRow) const;
    int RowTop(int iRow) const;
    bool ShowsFittedValues() const;

    _DBrevikEvents& m_events;
    Services m_services;
    platform::Ui& m_ui;
    res::StringTable m_strings;

    // Properties.
    std::string m_szAppPath;
    int m_bPelnoConnected = 0;
    std::string m_szUserDir;
    bool m_bModified = false;

    // Activation and the analyser.
    int m_iProbeMode = -1;
    int m_iPelnoMode = -1;
    int m_iPlnType = 0;
    float m_fPromVer = 0;
    int m_iDataFreq = 0;
    int m_iSerialNumber = 0;
    std::string m_szUserName;
    std::string m_szUserEmail;
    int m_iDay = 0, m_iMonth = 0, m_iHour = 0, m_iMinute = 0, m_iSecond = 0;

    // The settings set and what it gives.
    std::string m_szSetFile;
    int m_iSetIndex = 0;
    int m_iSetId = 0;
    float m_fVolume = 1171.0f;
    float m_fArea = 78.5f;
    int m_iChamberType = 15;
    int m_iDefinitionProbeType = 0;
    int m_iSelectedChamberType = 0;
    std::string m_szChamberName;
    std::string m_szChamberDescription;
    int m_iUnits = 0;
    float m_fMaxTime = 60.0f;
    float m_fCO2Change = 60.0f;
    float m_fSystemTemperature = 25.0f;
    float m_fSrFactor = 1.0f;
    float m_fEvapFactor = 1.0f;
    // Maximum Cr, dC, Sr, then minimum Cr, dC, Sr.
    std::array<int32_t, 6> m_ranges{2000, 2000, 2000, 0, 0, 0};

    // Recording.
    std::string m_szDataFile;
    int m_iFileMode = 0;
    int m_bUseTreatments = 0;
    std::string m_szTrtFile;
    int m_iTrtIndex = 0;
    int m_iTrtId = 0;
    TreatmentTable m_treatments;
    int m_iSelectedTreatment = 0;
    std::string m_szComment;
    int m_bCommentPending = 0;
    int m_bFileReady = 0;
    CRecordFile m_writer;
    // The Setup dialog while it runs, for NewTrtInfo.
    CClosedSystemSetupDlg* m_pSetupDlg = nullptr;

    // The cycle.
    int m_bCycleRunning = 0;
    int m_bFlushing = 0;
    int m_iFlushCount = 0;
    int m_bWaitingReady = 0;
    int m_bEquilibrating = 0;
    int m_iEquilibrationCount = 0;
    int m_bIdle = 1;
    int m_bHalfStep = 0;
    int m_iSampleCount = 0;
    int m_bResultsPosted = 0;
    int m_bZeroDue = 0;
    int m_iSinceZero = 0;
    bool m_bZeroTimer = false;

    // The last sample.
    int m_iProbeType = -1;
    float m_fCO2 = 0, m_fH2O = 0, m_fPAR = 0, m_fTC = 0, m_fPressure = 0;
    int m_iSC = 0;

    // The fit and its results; channel 0 CO2, channel 1 H2O.
    std::array<CQuadraticFit, 2> m_fits;
    float m_fStartCO2 = 0;
    float m_fStartH2O = 0;
    float m_fK = 0;
    float m_fSr = 0;
    float m_fDc = 0;
    float m_fEvap = 0;
    float m_fDw = 0;
    float m_fElapsed = 0;
    std::string m_szLinearity;
    ClosedSystemResult m_result;

    // Texts.
    std::string m_szStatus;
    std::string m_szHeader;

    // Display.
    int m_iPlotVar = kCr;
    std::array<platform::Color, 3> m_colours{};
    int m_iPointIndex = 0;
    int m_iPointsPerPlot = 376;
    int m_iXAxisStart = 0;
    std::array<platform::Point, 3> m_lastPoints{};
    float m_fXScale = 0;
    std::array<float, 3> m_yScales{};
    bool m_bLayout = true;
    bool m_bFullRedraw = true;
    bool m_bAxis = false;
    bool m_bChamberRows = true;
    bool m_bValuesChanged = false;
    bool m_bNeedsPaint = false;
    int m_iRowHeight = 0;
    int m_iLabelWidth = 0;
    int m_iAxisLabelWidth = 0;
    platform::Rect m_client;
    platform::Rect m_panel;
    platform::Rect m_plot;
    platform::Rect m_status;
    platform::Rect m_header;
    platform::Rect m_colourBox;
    platform::Rect m_scrollSource;
    std::unique_ptr<CChartPicture> m_pPicture;
    std::array<platform::Pen, 3> m_pens{};
    platform::Font m_font;
    bool m_bFocus = false;

    // Buttons: Var, Start, Ready, Quit, Setup, ?, T by id.
    std::array<std::unique_ptr<CBrevikButton>, 7> m_buttons;
};
