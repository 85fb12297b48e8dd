#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/calibration/CCalibButton.h"
#include "controls/calibration/SdbRanges.h"
#include "controls/calibration/_DZerova.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// The calibration control: it runs the analyser's calibration functions
// (stored differential balance, CO2 and H2O calibration, calibration check
// and reset, CO2 midpoint, maximum-CO2 determination). While one runs the
// control is the person's whole view of it: a status line, the Steady, Quit
// and "?" buttons, and one or two live charts of the reference and analysis
// gases with their set or expected values. Every command for the analyser
// leaves as an event; the main window sends it and passes the analyser's
// answers back through the members.
class CZerovaCtrl : public _DZerova, public platform::Window {
public:
    // Function codes.
    static constexpr int kStoredDiffBal = 0;
    static constexpr int kCO2Calibration = 1;
    static constexpr int kH2OCalibration = 2;
    static constexpr int kCalibCheck = 10;
    static constexpr int kCalibReset = 11;
    static constexpr int kMidpoint = 12;
    static constexpr int kMaxC = 20;
    static constexpr int kNoFunction = 1000;

    // Private window messages.
    static constexpr uint32_t UM_CALIB_QUIT = 0x720;
    static constexpr uint32_t UM_SDB_CONFIRM = 0x721;
    static constexpr uint32_t UM_CALIB_CONFIRM = 0x722;
    // Buttons and context-menu commands.
    static constexpr uint32_t IDC_STEADY = 7000;
    static constexpr uint32_t IDC_QUIT = 7001;
    static constexpr uint32_t IDC_INFO = 7002;
    static constexpr uint32_t ID_HELP = 32768;
    static constexpr uint32_t ID_INFO = 32769;
    static constexpr uint32_t ID_QUIT = 32770;
    static constexpr uint32_t ID_VARIOUS = 32771;
    static constexpr uint32_t kVkApps = 0x5D;  // the context-menu key

    static constexpr int kHeaderHeight = 27;
    static constexpr int kPointsPerScreen = 376;
    static constexpr int kValvesFull = 255;
    static constexpr int kValvesHalf = 127;

    struct Services {
        platform::Ui& ui;
        // The container's window, the control's id and its place in it;
        // without a parent the control is a window of its own.
        platform::Window* parent = nullptr;
        uint32_t id = 0;
        platform::Rect rect{0, 0, 600, 400};
    };

    // Where the display draws, worked out from the control's size.
    struct Layout {
        int w = 0;  // extent of "XXXXX"
        int h = 0;
        int labelWidth = 0;
        bool twoPanels = false;
        bool co2Shown = false;
        bool h2oShown = false;
        platform::Rect client;
        platform::Rect statusBox;
        platform::Rect band;  // the calibration check's status texts
        platform::Rect co2Panel;
        platform::Rect h2oPanel;
        platform::Rect co2Plot;
        platform::Rect h2oPlot;
        double xStep = 0;
        double co2Scale = 0;
        double h2oScale = 0;
    };

    // The help context of a function code.
    static uint32_t FunctionHelpContext(int iCode);

    CZerovaCtrl(_DZerovaEvents& events, Services services);
    CZerovaCtrl(const CZerovaCtrl&) = delete;
    CZerovaCtrl& operator=(const CZerovaCtrl&) = delete;
    ~CZerovaCtrl() override;

    // _DZerova
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    std::string GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow, float fControlT,
                                     float fControlP, int16_t iCType, int16_t iHType) override;
    void SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O) override;
    void StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH,
                              float fCH) override;
    void GraphDetails(int16_t iTimeScale, int16_t iFontSize) override;
    void ZeroDiffBal(int16_t iMode, int16_t iCount) override;
    void PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                   int16_t iSec) override;
    void PelnoMode(int16_t iMode) override;
    void StartStoredDiffBal() override;
    void StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH, float fCDIFF,
                          float fHDIFF, float fCALCO2, float fCALH2O) override;
    void CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet, float fH2ORef,
                    float fH2OAN) override;
    void CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                           float fASFACH) override;
    void PelnoInitialising() override;
    void StartCalibCheck() override;
    void CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O, float fH2OR,
                         float fH2OA) override;
    void StartCalibReset() override;
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                float fRHDef, float fACDef, float fAHDef) override;
    void ParameterFileInfo(const std::string& szFileName, int16_t iIDX, int16_t iID) override;
    void StoredDBError(int16_t iError) override;
    void DoZerovaHelp(int16_t iContext) override;
    void ConfirmQuit() override;
    void StartMidpoint() override;
    void StartDebug() override;
    void DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2, float fDIFFC,
                   float fDBFC, float fDIFFP, float fATMP, float fBLENDERT, float fFlow) override;

    // The buttons' actions, and the keys the control takes before the
    // dialog manager.
    void OnButton(uint32_t iId);
    void OnButtonFocus(bool bGained);
    bool PreTranslateMessage(platform::Msg& msg) override;
    void OnDraw(platform::Canvas& dc) override;

    // State, for the main window's front end and for tests.
    int GetCalibFunction() const { return m_iCalibFunction; }
    int GetPelnoMode() const { return m_iPelnoMode; }
    const std::string& GetStatusText() const { return m_szStatus; }
    const std::string& GetHelpFile() const { return m_szHelpFile; }
    const std::array<float, 8>& GetFactors() const { return m_fFactors; }
    const std::array<std::string, 4>& GetCheckStatus() const { return m_szCheckStatus; }
    float GetCO2Set() const { return m_fCO2Set; }
    float GetH2OSet() const { return m_fH2OSet; }
    int GetPointCount() const { return m_iPointCount; }
    int GetPointIndex() const { return m_iPointIndex; }
    int GetXAxisStart() const { return m_iXAxisStart; }
    int GetCO2AxisMax() const { return m_iCO2AxisMax; }
    int GetInitCount() const { return m_iInitCount; }
    int GetCO2AxisMin() const { return m_iCO2AxisMin; }
    const SdbRanges& GetRanges() const { return m_Ranges; }
    int GetValveState() const { return m_iValveState; }
    bool HasFocusFlag() const { return m_bFocus; }
    bool NeedsPaint() const { return m_bNeedsPaint; }
    const Layout& GetLayout() const { return m_Layout; }
    bool IsLaidOut() const { return m_bLaidOut; }
    const platform::OffscreenSurface* GetPicture() const { return m_pPicture.get(); }
    CCalibButton* GetButton(uint32_t iId) const;
    const res::StringTable& Strings() const { return m_strings; }

protected:
    void OnCreate() override;
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    const std::string& Str(uint32_t id) const { return m_strings.Get(id); }

    // Functions.
    void BeginFunction(int iCode, uint32_t iStatusId);
    void SetSteadyButton();
    void OnSteady();
    void ShowInfo();
    void OnCalibConfirm();
    void OnMidpointResult();
    void OnSdbConfirm();
    // The ranges of the stored differential balance: from the parameters set
    // (or its fallback), through the ranges dialog, saved when asked. False
    // when the person cancelled.
    bool ChooseSdbRanges();
    // The start dialog of the midpoint or the MaxC determination; false when
    // the person cancelled.
    bool ConfirmMidpointStart(int iCode);
    void OnMaxCSettings();
    void OnCalibQuit(uint32_t iStringId);
    // The set (or expected) and live values of the gases; traces and set
    // values to be drawn.
    void TakeGases(float fCO2Set, float fCr, float fCa, float fH2OSet, float fHr, float fHa);
    void JudgeCalibCheck(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O, float fH2OR,
                         float fH2OA);
    void OpenHelp(uint32_t iContext);
    // Focus to the button when the focus is in the control's own window.
    void FocusButton(CCalibButton* pButton);
    void EnableSteady(bool bEnable);
    bool IsSteadyEnabled() const;
    bool IsSteadyShown() const;
    void BringParentToTop();

    // Keys, focus and the context menu.
    bool OnKeyDown(uint32_t iVirtualKey);
    bool OnSysChar(char ch);
    void OnSetFocus();
    void OnContextMenu(platform::Point point);
    void DoCommand(uint32_t iId);
    void PlaceButtons();

    // Display.
    void ResetDisplay();
    void RebuildPens();
    void UpdateDisplay(bool bRepaint);
    void Rebuild(bool bWrap);
    bool LayoutPanels();
    void DrawBackground(platform::Canvas& dc) const;
    void KeepRightHalves(platform::Canvas& dc, const platform::OffscreenSurface& old) const;
    void DrawScales(platform::Canvas& dc) const;
    void DrawLegends(platform::Canvas& dc, const platform::Rect& panel, bool bCO2) const;
    void DrawTraces(platform::Canvas& dc);
    void DrawValues(platform::Canvas& dc) const;
    void DrawPanelValues(platform::Canvas& dc, const platform::Rect& panel, bool bCO2) const;
    // Legend cell k of a panel's row (0 first row, 1 second).
    platform::Rect LegendCell(const platform::Rect& panel, int iRow, int iColumn) const;
    void OnSize(int cx, int cy);

    _DZerovaEvents& m_events;
    platform::Ui& m_ui;
    res::StringTable m_strings;

    std::string m_szAppPath;
    std::string m_szHelpFile;
    bool m_bModified = false;

    int m_iCalibFunction = kStoredDiffBal;
    int m_iPelnoMode = 0;
    std::string m_szStatus;
    std::string m_szParamFile;
    int m_iParamIDX = 0;
    int m_iParamID = 0;
    // Current CO2 ref, H2O ref, CO2 an and H2O an span factors, then their
    // factory defaults, as the analyser's block 7 gives them.
    std::array<float, 8> m_fFactors{};
    std::array<float, 6> m_fSdbCoefficients{};
    int m_iCalibStatus = 0;
    std::array<float, 4> m_fNewFactors{};
    std::array<float, 10> m_fDebug{};
    // Live values: CO2 reference and analysis, H2O reference and analysis.
    float m_fCr = 0;
    float m_fCa = 0;
    float m_fHr = 0;
    float m_fHa = 0;
    float m_fCO2Set = 0;
    float m_fH2OSet = 0;
    // Stored diff-bal points 1 to 6: CO2 ref, CO2 difference, H2O ref, H2O difference.
    std::array<std::array<float, 4>, 6> m_SdbPoints{};
    int m_iPointCount = 0;
    bool m_bSteadySent = false;
    // Stored diff-bal ranges; the CO2 maximum also sets the axis of the
    // other functions.
    SdbRanges m_Ranges{2900, 0, 100.0f, 0.0f};
    // Calibration choices.
    bool m_bInternalCalibration = false;
    bool m_bVapourCalibrator = false;
    int m_iCO2CalValue = 0;
    float m_fH2OCalValue = 0;
    int m_iValveState = kValvesFull;
    // Cr, Ca, Hr and Ha status of the calibration check.
    std::array<std::string, 4> m_szCheckStatus;
    int m_iInitCount = 0;

    // Display state.
    std::unique_ptr<platform::OffscreenSurface> m_pPicture;
    Layout m_Layout;
    bool m_bLayout = true;
    bool m_bLaidOut = false;
    bool m_bFullRedraw = true;
    bool m_bStatusDirty = true;
    bool m_bTracesDirty = true;
    bool m_bSetDirty = true;
    // Values have come since the display was reset: until then a trace
    // would start from zero and mislead.
    bool m_bLiveValues = false;
    int m_iCO2AxisMin = 0;
    int m_iCO2AxisMax = 3000;
    float m_fH2OAxisMin = 0.0f;
    float m_fH2OAxisMax = 60.0f;
    int m_iPointsPerScreen = 10;
    int m_iPointIndex = 0;
    // Last Cr, Ca, Hr, Ha points.
    std::array<platform::Point, 4> m_LastPoint{};
    int m_iXAxisStart = 0;
    bool m_bFocus = false;
    bool m_bNeedsPaint = false;
    int m_iTraceWidth = 3;
    int m_iWidth = 0;
    int m_iHeight = 0;

    std::unique_ptr<CCalibButton> m_pSteady;
    std::unique_ptr<CCalibButton> m_pQuit;
    std::unique_ptr<CCalibButton> m_pInfo;
};
