#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/graph/CDataPlotStore.h"
#include "controls/graph/CGraphSampleRing.h"
#include "controls/graph/CLedTuneResults.h"
#include "controls/graph/CLedTuneResultsDlg.h"
#include "controls/graph/CPlotwickButton.h"
#include "controls/graph/_DPlotwick.h"
#include "lib/settings/CGraphVarTable.h"
#include "lib/settings/CSetFile.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// The graph control: the analyser's live values against time (time plot) or
// one against another (data plot), with record markers and record-block
// bars, and the LED tuning panel and results while a light unit is tuned.
// Drawing is incremental: traces and points go into two kept backgrounds,
// and painting only copies the one shown. The control is a window with two
// child push buttons in its header.
class CPlotwickCtrl : public _DPlotwick, public platform::Window {
public:
    static constexpr uint32_t UM_SHOW_TUNING_RESULTS = 0x75C;
    static constexpr uint32_t IDC_MODE_BUTTON = 1000;
    static constexpr uint32_t IDC_VAR_BUTTON = 1001;
    static constexpr uint32_t ID_TOGGLE_MODE = 32769;
    static constexpr uint32_t ID_SHOW_VAR_1 = 32770;
    static constexpr uint32_t ID_SHOW_VAR_4 = 32773;
    static constexpr uint32_t ID_RESET_GRAPH = 32774;
    static constexpr uint32_t ID_PREFERENCES = 32778;
    static constexpr int kNoVariable = CGraphVarTable::kNoPlot;
    static constexpr int16_t kModeOffline = -1;
    static constexpr int16_t kModeMeasure = 40;
    static constexpr int16_t kModeLedTuning = 101;
    static constexpr int16_t kGraphModeReset = 1000;
    static constexpr uint32_t kVkApps = 0x5D;  // the context-menu key

    struct Services {
        platform::Ui& ui;
        // The container's window, the control's id and its place in it;
        // without a parent the control is a window of its own.
        platform::Window* parent = nullptr;
        uint32_t id = 0;
        platform::Rect rect{0, 0, 10, 10};
    };

    struct Layout {
        int labelWidth = 0;
        int labelHeight = 0;
        int descent = 0;
        int H = 0;  // header unit
        int m = 0;  // margin
        platform::Rect client;
        platform::Rect plot;
        platform::Rect swatch;
        double pixelsPerSample = 0;
        std::array<double, 4> pixelsPerUnit{};
        double xPixelsPerUnit = 0;
        double yPixelsPerUnit = 0;
    };

    // The colour of time-plot variable 0 to 3.
    static platform::Color VarColour(int iVar);
    // Divisions of a length for grid lines (bLabels false) or labels; iStep
    // gives which of them are drawn.
    static int GridDivisions(bool bLabels, int iLength, int iLabelSize, int& iStep);
    static platform::Font LabelFont(int iFontIndex);

    CPlotwickCtrl(_DPlotwickEvents& events, Services services);
    CPlotwickCtrl(const CPlotwickCtrl&) = delete;
    CPlotwickCtrl& operator=(const CPlotwickCtrl&) = delete;
    ~CPlotwickCtrl() override;

    // _DPlotwick
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    void PelnoMode(int16_t iMode) override;
    void DataFrequency(float fDataFreq) override;
    void RecordTaken(int16_t iType) override;
    void MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD, float fPAR) override;
    void CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp, float fGS,
                             float fVPD) override;
    int LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                         int16_t iPluginType) override;
    void ResetGraph() override;
    void ToggleGraphMode() override;
    int16_t GetGraphMode() override;
    void GraphToDump(int16_t iExpectedTotal) override;
    void DumpComplete() override;
    void Refresh() override;
    void RecordingMode(int16_t iMode) override;
    void DrawRecordBlockEnd(int16_t iType) override;
    void PluginVariables(int16_t iPluginType, float fVar1, float fVar2) override;
    int16_t LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD, float fPAR_LEDA,
                      float fLEDB, float fLEDC, int16_t iProbePresent,
                      int16_t iStatusCode) override;
    int16_t GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop, int16_t& psRight,
                        int16_t& psBottom) override;
    int16_t GetCurVar() override;

    // Paints the control (WM_PAINT does the same).
    void OnDraw(platform::Canvas& dc) override;
    // Keys and system characters before normal dispatch.
    bool PreTranslateMessage(platform::Msg& msg) override;

    // State, for the main window's front end and for tests.
    platform::Size GetWindowSize() const { return {m_iWidth, m_iHeight}; }
    bool NeedsPaint() const { return m_bNeedsPaint; }
    bool IsModified() const { return m_bModified; }
    int16_t GetPelnoMode() const { return m_iPelnoMode; }
    int GetCurrentVariable() const { return m_iCurVar; }
    bool IsTimePlotShown() const { return m_iGraphMode == 1; }
    const SetGraphBlock& GetPrefs() const { return m_Prefs; }
    const PlotDefinitions& GetPlotDefinitions() const { return m_PlotDefs; }
    const std::string& GetSetFileName() const { return m_szSetFileName; }
    int GetSetIndex() const { return m_iSetIndex; }
    float GetDataInterval() const { return m_fDataInterval; }
    float GetWindowLength() const { return m_fWindowLength; }
    bool IsDumpMode() const { return m_bDumpMode; }
    int GetDumpSize() const { return m_iDumpSize; }
    bool IsRecordsOnly() const { return m_bRecordsOnly; }
    bool HasFocusFlag() const { return m_bFocus; }
    // The id of the button with the keyboard focus, or 0.
    uint32_t GetFocusedButton() const;
    const CGraphSampleRing& GetRing() const { return m_Ring; }
    const CDataPlotStore& GetDataPlot() const { return m_DataPlot; }
    // Seconds from the start of the display to the first sample shown.
    double GetTimeOriginSeconds() const;
    CPlotwickButton* GetModeButton() const { return m_pModeButton.get(); }
    CPlotwickButton* GetVarButton() const { return m_pVarButton.get(); }
    const Layout& GetLayout() const { return m_Layout; }
    // (variable number 0 to 3, type) in drawing order; the current one last.
    const std::vector<std::pair<int, int>>& GetPlotOrder() const { return m_PlotOrder; }
    const platform::OffscreenSurface* GetTimeBackground() const { return m_pTimeBg.get(); }
    const platform::OffscreenSurface* GetDataBackground() const { return m_pDataBg.get(); }
    const CLedTuneResults& GetLedResults() const { return m_LedResults; }
    CLedTuneResultsDlg* GetResultsDlg() { return m_pResultsDlg.get(); }
    bool IsResultsDialogOpen() const { return m_pResultsDlg && m_pResultsDlg->IsWindow(); }
    const res::StringTable& Strings() const { return m_strings; }

protected:
    void OnCreate() override;
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    friend class CPlotwickButton;

    // Window messages.
    void OnSize(int cx, int cy);
    void OnSetFocus();
    void OnKillFocus();
    // One of the two buttons gained or lost the focus.
    void OnButtonFocus(bool bGained);
    // Left-button release on a button.
    void OnButtonUp(uint32_t iId);
    bool OnKeyDown(uint32_t iVirtualKey);
    bool OnSysChar(char ch);
    // The context menu at a point relative to the control (0, 0: its centre).
    void OnContextMenu(platform::Point point);
    void DoCommand(uint32_t iId);
    void OnDestroy();

    // Slot writers and the sample flow.
    GraphSample* SlotToFill();
    void AddToDataPlot(const GraphSample& sample, bool bAdvance);
    void ResizeRing();
    int WindowCapacity() const;
    void EmptyDisplay();
    // Drops both backgrounds so that everything is drawn again from the
    // first sample, without emptying the ring.
    void ClearDisplay();
    void RebuildPlotOrder();

    // Graph mode and variables.
    void SwitchGraphMode(bool bByUser);
    void SelectVariable(int iVar);
    void StepVariable();
    void MoveFocus(bool bNext);
    // Takes the focus off a button that is about to be disabled or hidden.
    void FocusAwayFrom(CPlotwickButton* pButton);
    void SetVarButtonCaption();
    static bool IsEnabled(const platform::Window* pButton);
    static bool IsShown(const platform::Window* pButton);
    std::string ShortName(int iType) const;
    int TypeOf(int iVar) const;

    // Tuning.
    void CloseResultsDialog();
    void ShowTuningResults(int iProbePresent, int iStatus);

    // Drawing.
    void DoLayout();
    void EnsureBackgrounds();
    void DrawIncremental();
    void FullRedraw();
    void DrawBackground(platform::Canvas& dc, bool bDataPlot) const;
    void DrawTimeAxes(platform::Canvas& dc) const;
    void DrawDataAxes(platform::Canvas& dc) const;
    void DrawTraces();
    void DrawPoints();
    // The label of a mode change at sample iSample; nothing when the plot has
    // no room for it beside the labels already drawn.
    void DrawModeLabel(platform::Canvas& dc, const char* szText, int iSample, int x, int y,
                       platform::Color colour);
    static void DrawMarker(platform::Canvas& dc, int iMarker, int x, int y);
    void DrawBlockEnd(platform::Canvas& dc, int iFlags, int x) const;
    void DrawButton(platform::Canvas& dc, const CPlotwickButton* pButton) const;
    int YOf(double value, double minimum, double pixelsPerUnit) const;

    _DPlotwickEvents& m_events;
    res::StringTable m_strings;

    std::string m_szAppPath;
    bool m_bModified = false;
    bool m_bCreated = false;
    int m_iWidth = 10;
    int m_iHeight = 10;
    bool m_bNeedsPaint = false;

    int m_iGraphMode = 1;  // 1 time plot, 0 data plot
    int16_t m_iPelnoMode = kModeMeasure;
    int m_iCurVar = 0;
    SetGraphBlock m_Prefs;
    PlotDefinitions m_PlotDefs;
    std::string m_szSetFileName;
    int m_iSetIndex = 0;
    float m_fDataInterval = 1.6f;
    float m_fWindowLength = 0;
    bool m_bDumpMode = false;
    int m_iDumpSize = 2;
    bool m_bRecordsOnly = false;
    bool m_bFocus = false;

    CGraphSampleRing m_Ring;
    CDataPlotStore m_DataPlot;
    int m_iTimeDrawn = 0;
    int m_iDataDrawn = 0;
    std::array<platform::Point, 4> m_LastPoint{};
    // The boxes of the mode labels on the time background, by sample: a
    // label drawn again (after a record) keeps its box, a new one finds room.
    std::map<int, platform::Rect> m_ModeLabels;
    platform::Point m_LastDataPoint{-1, -1};
    int m_iLastDataMarker = -2;
    std::vector<std::pair<int, int>> m_PlotOrder;

    std::unique_ptr<platform::OffscreenSurface> m_pTimeBg;
    std::unique_ptr<platform::OffscreenSurface> m_pDataBg;
    Layout m_Layout;
    platform::Font m_LabelFont;
    bool m_bRelayout = true;
    bool m_bRedrawTimeBg = true;
    bool m_bRedrawDataBg = true;
    bool m_bRedrawAxes = true;
    bool m_bNewSample = false;

    std::unique_ptr<CPlotwickButton> m_pModeButton;
    std::unique_ptr<CPlotwickButton> m_pVarButton;

    CLedTuneResults m_LedResults;
    // Shared with the modal run, which keeps it until the run returns.
    std::shared_ptr<CLedTuneResultsDlg> m_pResultsDlg;
};
