#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/livedata/CControlSettingsInfoDlg.h"
#include "controls/livedata/CPanelButton.h"
#include "controls/livedata/_DNimbrel.h"
#include "lib/records/CRecordFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// The live data panel: the analyser's live values and control settings, the
// control values dialogs that send new set points, the record lines of the
// current data file and the data dump into a dump file. It answers the main
// window only through its events.
class CNimbrelCtrl : public _DNimbrel, public platform::Window {
public:
    // Private window messages.
    static constexpr uint32_t UM_DUMP_END = 0x770;
    static constexpr uint32_t UM_BUTTON_RELEASED = 0x771;
    static constexpr uint32_t UM_BUTTON_FOCUS = 0x772;
    // Panel buttons.
    static constexpr uint32_t IDC_SIZE = 1000;
    static constexpr uint32_t IDC_CO2 = 1001;
    static constexpr uint32_t IDC_H2O = 1002;
    static constexpr uint32_t IDC_TEMPERATURE = 1003;
    static constexpr uint32_t IDC_PAR = 1004;
    static constexpr uint32_t IDC_LEAF_AREA = 1005;
    static constexpr uint32_t IDC_FLOW = 1006;
    static constexpr uint32_t IDC_CONTROL_INFO = 1007;
    // Context menu 208.
    static constexpr uint32_t ID_CONTROL_VALUES = 32768;
    static constexpr uint32_t ID_CONTROL_INFO = 32769;
    // Results of StartDataDump.
    static constexpr int16_t kDumpReady = 6;
    static constexpr int16_t kDumpCancelled = 2;
    static constexpr int16_t kDumpFailed = 7;
    // SteadyPN: steady, but the steady line could not be written to the
    // data file (a recording must stop as for a failed record).
    static constexpr int kSteadyNotWritten = 7;
    static constexpr int16_t kDumpCancelMark = -9999;
    static constexpr int kDataMode = 40;
    // The analyser tunes its light unit's LED, or the add-on module's.
    static constexpr int kModeLedTuning = 101;
    static constexpr int kModeAddOnTuning = 102;

    // A child of parent when one is given (the main dialog), else a window
    // of its own.
    CNimbrelCtrl(_DNimbrelEvents& events, platform::Ui& ui, platform::Window* pParent = nullptr,
                 uint32_t id = 1022);
    CNimbrelCtrl(const CNimbrelCtrl&) = delete;
    CNimbrelCtrl& operator=(const CNimbrelCtrl&) = delete;
    ~CNimbrelCtrl() override;

    // _DNimbrel
    int GetPelnoConnected() override { return m_bPelnoConnected; }
    void SetPelnoConnected(int newValue) override;
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override { m_szAppPath = newValue; }
    int GetBLine2Wanted() override { return m_bBLine2Wanted; }
    void SetBLine2Wanted(int newValue) override { m_bBLine2Wanted = newValue; }
    int16_t GetRealTimeCount() override { return 0; }
    void SetRealTimeCount(int16_t) override {}
    std::string GetTabrixName() override { return m_szTabrixName; }
    void SetTabrixName(const std::string& newValue) override { m_szTabrixName = newValue; }
    int LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) override;
    int LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) override;
    int LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR, int16_t iPAR,
                    float dFlow) override;
    int LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                       float dVpd) override;
    int LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                          float dControlT, float dControlQ, int16_t iCType,
                          int16_t iHType) override;
    int LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode) override;
    int16_t RecordData(const std::string& szExtra) override;
    int SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) override;
    void DoMaxMin(int16_t bMaximize) override;
    int16_t GetWidth() override;
    int DataDumpProgress(int16_t iCount, int16_t iTotal) override;
    void DataDumpComplete(int16_t iCount, int16_t iTotal) override;
    void UserDir(const std::string& szUserDir) override { m_szUserDir = szUserDir; }
    int16_t StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) override;
    int DataDumpExpected(int16_t iExpected) override;
    void LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal, float fTrans,
                          float fRB, int16_t iParType, int16_t iLightType, float fRSFract) override;
    int ParameterValues(int16_t iParamID, float fValue) override;
    std::string GetBLine2() override;
    void NimbrelMode(int16_t iMode) override;
    void ContainerIsVB(int16_t iIsVB) override { m_bContainerIsVB = iIsVB > 0; }
    void RecordingMode(int16_t iRecordingMode) override;
    void NewFontSize(int16_t iFontIDX) override;
    int16_t RecordKeyPressData(const std::string& szExtra) override;
    int16_t GetMaxMinState() override { return m_bMaximized ? 1 : 0; }
    int16_t WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType, int16_t iRecTypeLast,
                                   int16_t iRecTypeNext, int16_t bNimbrelWritten) override;
    void LEDTuning(int16_t iPAR) override;
    void DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                             float fDisabledValue, const std::string& szDisabledText) override;
    void ExternalEnable(int16_t bEnable) override;
    double GetRealTimeValues(int16_t iVarWanted) override;
    void AboutBox() override;

    // Paints the panel: drawn into the off-screen surface when something
    // changed, then copied to dc.
    void OnDraw(platform::Canvas& dc) override;
    bool NeedsRedraw() const { return m_bRedrawAll || m_bRedrawValues || m_bRedrawControls; }
    // Control values dialog; iButton is the pressed panel button (0: none).
    void OpenControlValues(uint32_t iButton);
    void ShowControlInfo();
    void ShowContextMenu(int x, int y);
    void ToggleMaxMin();

    bool PreTranslateMessage(platform::Msg& msg) override;

    // State, for the dialogs and tests.
    const std::string& GetStatusText() const { return m_szStatusText; }
    const std::string& GetClockText() const { return m_szClockText; }
    int GetInstrumentMode() const { return m_iMode; }
    int GetRecordingModeValue() const { return m_iRecordingMode; }
    int IsControlAvailable(int iKind) const;
    int GetControlValuesReceived() const { return m_bControlValuesReceived; }
    int GetExternalEnable() const { return m_bExternalEnable; }
    int GetOverrideState() const { return m_iOverrideState; }
    int GetRedrawCount() const { return m_iRedrawCount; }
    float GetVpd() const { return m_fVpd; }
    int GetFontIndex() const { return m_iFontIndex; }
    platform::Rect GetNormalRect() const { return m_rectNormal; }
    platform::Rect GetMaximizedRect() const { return m_rectMaximized; }
    CPanelButton& Button(uint32_t id) { return m_buttons[id - IDC_SIZE]; }
    const std::string& GetDumpFileName() const { return m_szDumpFileName; }
    bool IsDumpOpen() const { return m_dumpFile.IsOpen(); }
    const res::StringTable& Strings() const { return m_strings; }

    // One record line (format 30821 and 30823) of the values last loaded.
    std::string FormatRecordLine() const;
    // One dump record (format 30826) numbered iCount.
    std::string FormatDumpRecord(int iCount) const;

private:
    // Whether a status text names a run (diagnostics, a tuning, a dump) that
    // data mode has ended.
    bool EndedRunNamed(const std::string& status) const;
    struct ControlSettings {
        float leafArea = 0, flow = 0, co2 = 0, h2o = 0, temperature = 0, par = 0;
        int16_t co2Type = 0, h2oType = 0;
    };

    const std::string& Str(uint32_t id) const { return m_strings.Get(id); }
    // Opens the data file, appends text, closes it: 1 written, 0 write
    // error, 7 not opened.
    int AppendToDataFile(const std::string& text);
    int16_t WriteRecord(const std::string& szExtra, bool bKeyPress);
    void EndAbandonedDump();
    void OnDumpEnd(int iReceived, int iExpected);
    void OnButtonReleased(uint32_t id);
    void OnButtonFocus(uint32_t id, bool bGained);
    void UpdateAvailability();
    void UpdateButtonEnabling();
    void MoveFocus(bool bForward);
    void Layout();
    void PlaceButtons();
    void Redraw();
    void PaintPanel(platform::Canvas& dc);
    void PaintValues(platform::Canvas& dc, const platform::Rect& area);
    std::string ControlCellText(int iCell) const;
    // The text of the control settings dialog (207).
    std::string ControlSummary() const;
    std::string ProbeName() const;
    static double SaturationVapourPressure(double t);

    _DNimbrelEvents& m_events;
    platform::Ui& m_ui;
    const res::StringTable& m_strings;

    // Properties.
    int m_bPelnoConnected = 0;
    std::string m_szAppPath;
    int m_bBLine2Wanted = 0;
    std::string m_szTabrixName;
    std::string m_szUserDir;
    int m_iMode = -1;
    int m_iRecordingMode = 0;
    bool m_bContainerIsVB = false;

    // Live values.
    int16_t m_iMonth = 0, m_iDay = 0, m_iHour = 0, m_iMinute = 0, m_iSecond = 0;
    std::string m_szClockText;
    float m_fCO2R = 0, m_fCO2D = 0, m_fH2OR = 0, m_fH2OD = 0;
    int16_t m_iProbeType = 0, m_iLTCal = 0, m_iPAR = 0;
    float m_fCuvetteTemp = 0, m_fLAR = 0, m_fFlow = 0;
    float m_fTrans = 0, m_fGS = 0, m_fLeafTemp = 0, m_fPN = 0, m_fCI = 0, m_fVpd = 0;
    int16_t m_iATMP = 0, m_iStatusCode = 0;

    // Control values.
    ControlSettings m_control;
    int m_bControlValuesReceived = 0;
    // The control settings dialog while it waits for the values it asked
    // for; null otherwise.
    CControlSettingsInfoDlg* m_pInfoDlg = nullptr;

    // Block-2 values.
    int16_t m_iB2Probe = 0, m_iProbePresent = 0, m_iB2LTCal = 0, m_iParType = 0, m_iLightType = 0;
    float m_fB2Trans = 0, m_fRB = 0, m_fRSFract = 0;
    std::string m_szBLine2;

    // Parameter values.
    float m_fSampleFlow = 0;
    int m_iPumpMode = 0;
    int m_iParamLightType = 0;
    float m_fMaxPAR = 0;
    float m_fParam36 = 0, m_fParam37 = 0;

    std::array<int, 6> m_available{};  // by control kind index (see IsControlAvailable)
    int m_iOverrideState = 0;
    std::string m_szOverrideText;
    int m_bExternalEnable = 1;

    // Steady Pn.
    float m_fSteadyThreshold = 0;
    std::array<float, 7> m_steadySamples{};
    int32_t m_iSteadyCount = 0;
    float m_fSteadyPn = 0;

    // Dump.
    std::string m_szDumpFileName;
    CRecordFile m_dumpFile;

    // Panel.
    std::string m_szStatusText;
    std::string m_szDumpProgress;  // the last "%d of %d" of a dump
    bool m_bMaximized = false;
    int m_iFontIndex = 0;
    platform::Font m_font;
    platform::Font m_boldFont;
    int m_iRowHeight = 23;
    int m_iGap = 5;
    int m_iClockWidth = 0, m_iValueWidth = 0, m_iWideWidth = 0, m_iLabelWidth = 0;
    platform::Rect m_rectNormal;
    platform::Rect m_rectMaximized;
    platform::OffscreenSurface m_bitmap;
    bool m_bFocus = false;
    bool m_bRedrawAll = true, m_bRedrawValues = true, m_bRedrawControls = true;
    int m_iRedrawCount = 0;
    std::array<CPanelButton, 8> m_buttons;
};
