#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/fluorescence/CFluorTrace.h"
#include "controls/fluorescence/CGlimmetButton.h"
#include "controls/fluorescence/CKflModule.h"
#include "controls/fluorescence/CKflRecordingOptionsDlg.h"
#include "controls/fluorescence/CPnPlot.h"
#include "controls/fluorescence/CSerialPort.h"
#include "controls/fluorescence/_DGlimmet.h"
#include "controls/fluorescence/results/CFluorHistory.h"
#include "controls/fluorescence/results/CFluorNamePainter.h"
#include "lib/records/CFileRepairer.h"
#include "lib/settings/CKflFile.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Window.h"

class CCalcResultsDlg;
struct CalcChoiceValues;

// The fluorescence add-on control. It drives the fluorescence module on a
// serial port of its own: wakes and identifies it, sends its light-unit
// settings, polls its sample stream every 500 ms, runs measurements into the
// measurement history and reports the link to the host through
// ConnectionChange. Every exchange runs on the user-interface thread, one at
// a time; only the wake-up runs on a worker thread. Its window is a status
// strip with seven small buttons beside the live trace, expanded or
// collapsed to one row.
class CGlimmetCtrl : public platform::Window, public _DGlimmet {
public:
    // The control's own window messages.
    static constexpr uint32_t UM_MODULE_STATE = 0x626;
    static constexpr uint32_t UM_MODULE_BUTTON = 0x627;
    static constexpr uint32_t UM_MODULE_WAKEUP_PROGRESS = 0x628;
    static constexpr uint32_t UM_ENTER_WORK_MODE_PROMPT = 0x629;
    static constexpr uint32_t UM_SHOW_RESULTS = 0x62A;

    // UM_MODULE_STATE steps.
    static constexpr uintptr_t kStepIdentify = 257;
    static constexpr uintptr_t kStepSettings = 258;
    static constexpr uintptr_t kStepStart = 259;
    static constexpr uintptr_t kStepAdaptation = 260;
    static constexpr uintptr_t kStepLinkLost = 261;
    static constexpr uintptr_t kStepRecord = 262;
    static constexpr uintptr_t kStepTuneFailed = 263;
    static constexpr uintptr_t kStepNothing = 1579;

    // The buttons.
    static constexpr uint32_t IDC_LAYOUT = 1000;
    static constexpr uint32_t IDC_KFL = 1001;
    static constexpr uint32_t IDC_RECORD = 1002;
    static constexpr uint32_t IDC_PANEL = 1003;
    static constexpr uint32_t IDC_RESULTS = 1004;
    static constexpr uint32_t IDC_TRACE_PLOT = 1005;
    static constexpr uint32_t IDC_PLOT = 1006;
    static constexpr int kButtons = 7;

    // The context menu's commands.
    static constexpr uint32_t ID_TOGGLE_PLOT = 32777;
    static constexpr uint32_t ID_TOGGLE_AXIS = 32778;
    static constexpr uint32_t ID_RESET_GRAPHS = 32779;
    static constexpr uint32_t ID_GRAPH_PREFERENCES = 32780;
    static constexpr uint32_t kVkApps = 0x5D;  // the context-menu key

    // Bit of the status word set while the last definition load failed.
    static constexpr int32_t kStatusLoadFailed = 2;
    // Results of the definition editors.
    static constexpr int16_t kEditApplied = 100;
    static constexpr int16_t kEditUnchanged = 200;
    static constexpr int16_t kEditCancelled = 300;
    static constexpr int16_t kEditFailed = 400;

    // Heights that GetHeight and OnMaxMin give.
    static constexpr int16_t kHeightExpanded = -1;
    static constexpr int16_t kHeightCollapsed = 31;
    // The enable states of the analyser.
    static constexpr int kEnableBusy = 2000;
    static constexpr int kEnableReady = 3000;
    static constexpr uint32_t kHelpContext = 40400;

    static constexpr uint32_t kPollTimer = 555;
    static constexpr int kPollMs = 500;

    // Results of Connect.
    static constexpr int32_t kConnectStarting = 10001;
    static constexpr int32_t kConnectClosed = 10002;
    static constexpr int32_t kConnectFailed = 10003;
    static constexpr int32_t kConnectAlready = 10004;

    // ConnectionChange reasons.
    static constexpr int32_t kReasonConnected = 100;
    static constexpr int32_t kReasonIdentification = 102;
    static constexpr int32_t kReasonTestMode = 104;
    static constexpr int32_t kReasonFirmware = 105;
    static constexpr int32_t kReasonNoWakeUp = 200;
    static constexpr int32_t kReasonNoAnswer = 201;

    // Results of the exchanges.
    static constexpr int kOk = 0;
    static constexpr int kBadCheck = 1;
    static constexpr int kOutOfRange = 2;
    static constexpr int kEchoDiffers = 3;
    static constexpr int kBadLength = 4;
    static constexpr int kNothingToDo = 5;
    static constexpr int kNoReply = 6;

    // What QueryMode and the 'o' result read from a module left in test mode.
    static constexpr int kTestModeLastFluor = 291;
    static constexpr int kTestModeFo = 292;

    // A child of parent when one is given (the main dialog), else a window of
    // its own. Without a line, the module is reached on the system's serial
    // devices.
    CGlimmetCtrl(_DGlimmetEvents& events, platform::Ui& ui, platform::Window* pParent = nullptr,
                 uint32_t id = 1031, std::unique_ptr<IModuleLine> line = nullptr);
    CGlimmetCtrl(const CGlimmetCtrl&) = delete;
    CGlimmetCtrl& operator=(const CGlimmetCtrl&) = delete;
    ~CGlimmetCtrl() override;

    // _DGlimmet
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    int32_t Connect(int16_t bOpen, int16_t iPort) override;
    int EnterTestMode() override;
    int16_t GetHeight() override;
    int ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                        int16_t& piCurrentFs) override;
    int16_t DoGlmMenuItem(int16_t iWantedAction) override;
    int16_t LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                        const std::string& szUserDir) override;
    void GetHelp(int16_t iContext) override;
    int TakeRecord(int16_t sType, int16_t sPhase) override;
    int WorkMode(int16_t bStart, int16_t iWorkMode) override;
    void RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                      int16_t bStatus) override;
    int16_t GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin, int16_t& iDefaultMax,
                              int16_t& iDefaultMin, std::string& szShort, std::string& szLong,
                              std::string& szUnits) override;
    int16_t EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX, std::string& bszFileName,
                           const std::string& szUserDir) override;
    int16_t Connected() override;
    int16_t EpromOK(float fPromVer) override;
    int16_t EnableStatus(int16_t iEnableState, int16_t iEnableAction) override;
    std::string GetFileHeaders(int16_t iType) override;
    int16_t GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart, int16_t& psRelevant,
                              int16_t& psType, int32_t& plDuration, int32_t& plRecover) override;
    int16_t ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                           int16_t& psRecPhase) override;
    int16_t RecordingMode(int16_t iPelnoRecordingMode) override;
    int16_t KFLTune(int16_t sTask, int16_t sCount, float fAD, float fPAR, float fTAMB) override;
    int16_t AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) override;
    double GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                           int16_t bPre) override;
    int32_t PluginStatus(int32_t iContext) override;
    int16_t CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase) override;
    int16_t CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase) override;
    int16_t GetMaxSaturatingPulse(float& pfMaxPulse) override;
    std::string GenerateLogInfo(const std::string& szKFLFileName, int16_t iID,
                                int16_t iIDX) override;
    void AboutBox() override;

    // The help file: the application folder's "Help/Glimmet.hlp".
    std::string GetHelpPath() const;

    // The port is open and the module identified.
    int IsLinkOnline() const { return m_port.IsOpen() && m_module.IsOnline() ? 1 : 0; }

    // Records, work modes and adaptations: a record of a kind asked of the
    // host, an adaptation started (kinds 3, 4 and 7), the lights an
    // adaptation runs with, and the "Recd." action with its choice of the
    // calculation.
    int RequestRecord(int kind);
    int StartAdaptation(int kind);
    int SetAdaptationLights(int which, int start);
    int OnRecordButton();
    // The "KFL" button: the light unit's settings and its tuning; 1 when
    // changed settings are to be sent (or a tuning was asked for offline).
    int RunLightUnitDialog();
    int RunCalcTypeDialog(int& kind, int& repeat);
    // The calculation options (which 1) or the light unit's settings (2) of
    // the calculation type dialog: 1 when the values were changed.
    int RunOptionsDialog(int which, CalcChoiceValues& values, int calcType);
    // The results dialog, made on first use and kept with the control.
    CCalcResultsDlg& ResultsDialog();
    CPnPlot& PnPlot() { return m_pnPlot; }
    int IsDataPlotShown() const { return m_bDataPlotShown; }
    int GetRecordingMode() const { return m_iRecordingMode; }

    // The definition in use, as the last good load named it.
    const std::string& GetDefinitionFile() const { return m_szDefinitionFile; }
    int32_t GetDefinitionIndex() const { return m_iDefinitionIndex; }
    int32_t GetDefinitionId() const { return m_iDefinitionId; }
    const std::string& GetUserDir() const { return m_szUserDir; }
    // The repair library's functions for a KFL file that fails to load in
    // the parameters editor; loaded by name on first use unless given.
    void SetRepairExports(SorvikRepairExports exports) { m_repairExports = std::move(exports); }

    // The graphs start again; the context menu (at x, y of the control, its
    // centre for 0, 0); the keys; the focus moved among the buttons.
    void ResetGraphs();
    void ShowContextMenu(int x, int y);
    bool PreTranslateMessage(platform::Msg& msg) override;
    void MoveFocus(int backwards);
    int PressFocusedButton();

    // The link. Connect's results: 10001 link starting, 10002 closed (or
    // already closed), 10003 failed, 10004 already connected on that port,
    // or the port's open error 2 or 5.
    int CloseLink();

    // The command exchange (0 success; the small codes above otherwise).
    int Identify();
    int Ping();
    int ReadIdentification();
    int ParseIdentification(const uint8_t* reply, int length);
    int ClearSamples();
    int QueryMode(int& value);
    int ReadBattery();
    int SendSettings();
    int SendGain(int attempt);
    int SendModulation(int attempt);
    int SendLed(int attempt);
    int ReadStatus(uint8_t& status);
    int ReadResult(FluorParamBlock& block);
    int ParseResult(int kind, int phase, const uint8_t* reply, FluorParamBlock& block);
    int PollModule();
    int ParseSamples(const uint8_t* bytes, int n, int* flags, CFluorTraceSet& set);
    int StartMeasurement(int kind, int ensureLed);
    int RunMeasurementStart(int kind, int ensureLed);
    static int BuildStartPayload(uint8_t* buffer, char letter, int a, int b, int c);
    // The saturating pulse's drive level for an intensity at the current PAR.
    int PulseDrive(int intensity) const;
    void LinkLost(int32_t reason);
    int WaitIdle();
    int IsBusy() const { return m_module.IsBusy(); }
    void ArmPollTimer(uint32_t id, int ms);

    // The current module definition: kept as the control's copy and applied.
    void SetDefinition(const KflDefinition& definition);
    // Back to a default definition, with the module state, the live values,
    // the live trace and the measurement history cleared.
    void ResetToDefaultDefinition();
    void ApplyDefinition(const KflDefinition& definition);
    const KflDefinition& GetDefinition() const { return m_definition; }
    // What the host hands over with each measurement line.
    void SetLiveValues(int32_t iCurrentPar, int32_t iParSet, float fPn);
    void SetRecordingModeValue(int32_t iMode) { m_iRecordingMode = iMode; }

    // The message line: a copy of the text (100 characters at most) and
    // whether it shows. 0 without a window.
    int ShowMessage(const std::optional<std::string>& text, int show);
    const std::string& GetMessageText() const { return m_szMessage; }
    int IsMessageShown() const { return m_bMessageShown; }

    // The window: the drawing operation, the buttons' enabling by the
    // control's rule, and the strip's fields redrawn where marked.
    void OnDraw(platform::Canvas& dc) override;
    void EnableButtons(int enable);
    void UpdateStatusStrip(int repaint);
    CGlimmetButton* GetButton(uint32_t id) const;
    int IsExpanded() const { return m_bExpanded; }
    int IsStatusPanelShown() const { return m_bStatusPanelShown; }
    int IsFocusShown() const { return m_bFocusShown; }
    int GetEnableState() const { return m_iEnableState; }
    // The strip's rectangles as the last layout placed them.
    const platform::Rect& GetInfoRect() const { return m_rectInfo; }
    const platform::Rect& GetTraceRect() const { return m_rectTrace; }
    const platform::Rect& GetMessageRect() const { return m_rectMessage; }
    const platform::Rect& GetSettingsRect() const { return m_rectSettings; }
    const platform::Rect& GetNameRect() const { return m_rectName; }
    const platform::Rect& GetStatusRect() const { return m_rectStatus; }
    const CFluorNamePainter& NamePainter() const { return m_namePainter; }

    // State, for the window, the members of the interface and tests.
    CKflModule& Module() { return m_module; }
    CFluorTrace& Trace() { return m_trace; }
    CSerialPort& Port() { return m_port; }
    CFluorHistory& History() { return m_history; }
    int IsGainConfirmed() const { return m_bGainConfirmed; }
    int IsModulationConfirmed() const { return m_bModulationConfirmed; }
    int IsLedConfirmed() const { return m_bLedConfirmed; }
    KflSettings GetControlSettings() const { return {m_iGain, m_iModulation, m_iLed}; }
    int IsDefinitionReloadNeeded() const { return m_bReloadDefinition; }

protected:
    void OnTimer(uint32_t id) override;
    void OnCreate() override;
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    // One attempt: the frame, the pause, and the reply read in full.
    bool Exchange(uint8_t command, const uint8_t* payload, int length, int pauseMs, uint8_t* reply,
                  int replyLength);
    // Up to attempts tries, with the pad between them.
    bool ExchangeWithRetries(uint8_t command, const uint8_t* payload, int length, int pauseMs,
                             uint8_t* reply, int replyLength, int attempts);
    // A command that the module acknowledges by echoing its letter.
    bool Acknowledged(uint8_t command, int pauseMs);
    // A three-byte value reply: 0, 1 (check byte) or 6 (no reply).
    int ReadValue(uint8_t command, int& value);
    // One attempt at one light-unit setting.
    int SendSetting(uint8_t command, int16_t value, int pauseMs);

    intptr_t OnModuleState(uintptr_t step, intptr_t argument);
    void OnWakeUpProgress(uintptr_t code, intptr_t count);
    void OnPollTimer();
    void OnSettingsStep();
    void OnIdentifyStep();
    void CompleteRecord(int kind);

    // The window's face.
    void Layout(const platform::Rect& bounds);
    void LayoutExpanded(const platform::Rect& bounds, int w, int t);
    void LayoutCollapsed(const platform::Rect& bounds, int w, int t);
    // The KFL and Recd. buttons keep their enabling, which EnableButtons rules.
    void PlaceButton(uint32_t id, const platform::Rect& r, bool shown,
                     std::optional<bool> enabled = std::nullopt);
    void DrawBackground(const platform::Rect& bounds);
    void DrawStatusStrip(int repaint);
    // A field's image afresh: its size, the strip's font, white; gives the
    // field's rectangle on the image.
    platform::Rect StartField(platform::OffscreenSurface& image, const platform::Rect& field) const;
    void DrawSettingsField();
    void DrawNameField();
    void DrawStatusField();
    void DrawNextKind(platform::Canvas& dc, const platform::Rect& field);
    void DrawMessageBox(platform::Canvas& dc, const platform::Rect& area,
                        const std::string& text) const;
    void RepaintControl();
    // The name and status fields are drawn again at the next update.
    void MarkStripDirty() {
        m_bNameDirty = 1;
        m_bStatusDirty = 1;
    }
    void OnSize();
    void OnSetFocus();
    void OnKillFocus(platform::Window* gaining);
    void OnMenuCommand(uint32_t id);
    void OnModuleButton(uintptr_t id);
    void ToggleLayout();
    void OnShowResults();
    void OnEnterWorkModePrompt();

    // The live trace and what the link hands it.
    void TraceAppend(uint16_t word, int type, int phase);
    void TraceCopyPre(CFluorTraceSet& set);
    void TraceMarkLast(int marker);
    void TraceToPanel();

    // The measurement the work mode takes next.
    int ResolveRecordKind(int kind, int phase);
    static int MapKindForAdaptation(int type, int kind);
    // The modulation LED set to a value the module has yet to confirm.
    void SetLedUnconfirmed(int16_t value);
    // The definition's graph options to the live trace.
    void ApplyGraphOptions(const KflDefinition& definition);
    // The definition editors' way to the calculation options.
    KflCalcOptionsRunner CalcOptionsRunner();
    // The graphing and recording options of the definition in file.
    int16_t EditGraphOptions(CKflFile& file, int32_t index, int32_t id);
    int16_t EditRecordingOptions(CKflFile& file, int16_t iEditType);

    // A tuning measurement is done: the next drive level, or the outcome.
    void TuningStepDone();
    // A new adaptation type, with its recording defaults.
    void ChangeAdaptationType(int type);
    // The Pn plot of a phiPSII result, the trace area's two views, and the
    // results dialog refreshed while it is open.
    void AddPnPoint(const FluorParamBlock& block);
    void ToggleDataPlot();
    void TogglePlotAxis();
    void PlacePlotTitle();
    void ShowResultsIfOpen();

    _DGlimmetEvents& m_events;
    platform::Ui& m_ui;
    CSerialPort m_port;
    CFluorNamePainter m_namePainter;
    int m_iNamePainterFontSize = 0;
    CKflModule m_module;
    std::array<std::unique_ptr<CGlimmetButton>, kButtons> m_buttons;
    std::string m_szAppPath;
    bool m_bModified = false;
    int32_t m_iStatusWord = 0;
    // The definition in use: its file, index and id, and the user's folder.
    std::string m_szDefinitionFile;
    std::string m_szUserDir;
    int32_t m_iDefinitionIndex = 0;
    int32_t m_iDefinitionId = 0;
    int m_bDefinitionLoaded = 0;
    int m_bStatusPanelShown = 0;
    int m_bExpanded = 1;
    int m_bFocusShown = 0;
    int m_iEnableState = kEnableBusy;
    CFluorTrace m_trace;
    CFluorHistory m_history;
    CPnPlot m_pnPlot;
    std::unique_ptr<CCalcResultsDlg> m_pResultsDlg;
    KflDefinition m_definition;
    std::optional<SorvikRepairExports> m_repairExports;

    // The strip: its rectangles, the background image, and each field's own
    // image, drawn afresh when the field is marked dirty.
    platform::Rect m_rectInfo;
    platform::Rect m_rectTrace;
    platform::Rect m_rectMessage;
    platform::Rect m_rectSettings;
    platform::Rect m_rectName;
    platform::Rect m_rectStatus;
    platform::Rect m_rectAdaptation;
    platform::OffscreenSurface m_background;
    bool m_bBackground = false;
    platform::OffscreenSurface m_settingsImage;
    platform::OffscreenSurface m_nameImage;
    platform::OffscreenSurface m_statusImage;
    platform::OffscreenSurface m_collapsedTraceImage;
    int m_bSettingsDirty = 1;
    int m_bNameDirty = 1;
    int m_bRelayout = 1;
    int m_bDataPlotShown = 0;

    // Settings and definition parameters as applied.
    int16_t m_iGain = 0;
    int16_t m_iModulation = 0;
    int16_t m_iLed = 0;
    int16_t m_iAdaptationType = 0;
    std::array<KflCalcParams, KflDefinition::kCalcTypes> m_calcParams{};
    int32_t m_iTraceFlags = 0;
    int m_bGainConfirmed = 0;
    int m_bModulationConfirmed = 0;
    int m_bLedConfirmed = 0;
    int m_bReloadDefinition = 1;

    int32_t m_iRecordingMode = -1;
    int32_t m_iCurrentPar = -1;
    int32_t m_iParSetPoint = -1;
    float m_fPn = -1.0f;

    std::string m_szMessage;
    int m_bMessageShown = 0;
    int m_bFullRepaint = 1;
    int m_bStatusDirty = 1;
    // Messages of an earlier wake-up are not this one's.
    int m_iWakeUpGeneration = 0;
};
