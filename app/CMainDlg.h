#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/CBrevik.h"
#include "app/CBrevikEventSink.h"
#include "app/CControlRegistry.h"
#include "app/CDiagnostics.h"
#include "app/CDiagnosticsEventSink.h"
#include "app/CGlimmet.h"
#include "app/CGlimmetEventSink.h"
#include "app/CMendra.h"
#include "app/CMendraEventSink.h"
#include "app/CNimbrel.h"
#include "app/CNimbrelEventSink.h"
#include "app/CPlotwick.h"
#include "app/CPlotwickEventSink.h"
#include "app/CRecordTimer.h"
#include "app/CRecording.h"
#include "app/CRecordingEventSink.h"
#include "app/CVardle.h"
#include "app/CVardleEventSink.h"
#include "app/CWorkModeTimer.h"
#include "app/CZerova.h"
#include "app/CZerovaEventSink.h"
#include "app/CommPortInfo.h"
#include "app/LinkValues.h"
#include "app/TabrixCalls.h"
#include "lib/records/CFileRepairer.h"
#include "lib/records/CValueParser.h"
#include "platform/core/EventLoop.h"
#include "platform/core/File.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerEvents.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Host.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

// Private window messages of the main dialog.
inline constexpr uint32_t UM_SERIAL_DATA = 0x7E6;
inline constexpr uint32_t UM_RECORDING_COMPLETED = 0x7E7;
inline constexpr uint32_t UM_CONNECTION_ERROR = 0x7E8;
inline constexpr uint32_t UM_STOP_RECORDING = 0x7E9;
inline constexpr uint32_t UM_DUMP_SAVE_ERROR = 0x7EA;
inline constexpr uint32_t UM_PC_POWER_CRITICAL = 0x7EB;
inline constexpr uint32_t UM_SHOW_PARAMETER_DETAILS = 0x7EC;
inline constexpr uint32_t UM_ADDON_CONNECT = 0x7ED;

// Framework window messages the dialog handles besides the platform's.
inline constexpr uint32_t WM_POWERBROADCAST = 0x0218;

// WM_SIZE types.
inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;
inline constexpr unsigned SIZE_MAXIMIZED = 2;

// The dialog template and its controls.
inline constexpr int IDD_MAIN_DIALOG = 102;
inline constexpr int IDR_MAIN_MENU = 134;
inline constexpr int IDR_MAINFRAME_ICON = 128;
inline constexpr int IDC_NIMBREL = 1022;
inline constexpr int IDC_PLOTWICK = 1002;
inline constexpr int IDC_MENDRA = 1018;
inline constexpr int IDC_VARDLE = 1021;
inline constexpr int IDC_DIAGNOSTICS = 1023;
inline constexpr int IDC_BREVIK = 1024;
inline constexpr int IDC_ZEROVA = 1025;
inline constexpr int IDC_RECORDING = 1026;
inline constexpr int IDC_GLIMMET = 1031;

// Commands of the dialog shell.
inline constexpr uint32_t ID_FILE_EXIT = 32771;
inline constexpr uint32_t ID_FILE_LOGIN = 32772;
inline constexpr uint32_t ID_UTILITIES_ZERO = 32773;

// Timers of the dialog.
inline constexpr uint32_t kWatchdogTimer = 100;
inline constexpr uint32_t kNoDataTimer = 101;

// The program's only top-level window: it hosts the nine controls, keeps all
// state of the connection to the analyser and routes every message between
// the controls. The members are declared here once; the connection, the
// analyser lines, the menus and the workflows are implemented in their own
// files of this folder.
// Holds a user-interface context for a dialog made without one.
struct CMainDlgOwnUi {
    std::unique_ptr<platform::Ui> ownUi;
};

class CMainDlg : private CMainDlgOwnUi, public platform::Dialog {
public:
    // The main dialog's client area when it is shown maximised, until the
    // host reports the real one.
    static constexpr int kDefaultClientWidth = 1024;
    static constexpr int kDefaultClientHeight = 738;

    CMainDlg(platform::Ui& ui, const CControlRegistry& registry, const res::StringTable& strings);
    // With a user-interface context of its own on loop and host.
    CMainDlg(platform::EventLoop& loop, platform::Host& host, const CControlRegistry& registry,
             const res::StringTable& strings);
    ~CMainDlg() override;

    // ---- dialog shell ----
    // The framework's modal run; afterwards the controls and the port record go.
    int DoModal();
    // The dialog template's part: creates the hosted controls from the registry.
    void CreateControls();
    // Binds the controls' sites to their identifiers and template windows.
    void BindControls();
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    // Enter and Escape: nothing, so that neither closes the main window.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy();
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uint32_t id);
    void OnSize(unsigned type, int cx, int cy);
    void OnPaint();
    void OnClose();
    void OnFileExit();
    // The system asks the program to end (a signal): as File > Exit, without
    // a question.
    void EndWithoutQuestions();
    void OnFileLogin();
    void OnUtilitiesZero();
    void Relayout();
    void Layout(int width, int height);
    int Login(int autoLogin);
    void ApplyUserSettings();
    void SetSoilChamberMode(int on);
    void OfferConnect();
    // The current client area and window state.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    bool IsMinimised() const { return minimised_; }
    bool IsMaximised() const { return maximised_; }
    bool IsShown() const { return shown_; }
    // Which control has the focus (its template id), 0 for none.
    int FocusedControl() const { return focusId_; }
    // Gives a hosted control (its template id) the keyboard focus, which it
    // passes on to its own buttons.
    void FocusControl(int id);
    // Posts a private message to the dialog itself.
    void PostToSelf(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Where posted messages for the dialog go (the port's reader posts there):
    // they reach the dialog's handlers as long as the dialog object lives.
    const platform::MessageTarget& MessageWindow() const { return selfTarget_; }
    // A message box through the host, with the program's caption.
    int MessageBox(const std::string& text, unsigned type);

    // ---- serial port and worker threads ----
    void SetPortDefaults();
    int OpenPort();
    int ClosePort();
    void ResetPortBuffers(int reset);
    int SendCommand(const std::string& text);
    bool AnswerAwaited() const;
    // Sends the chamber's next held alarm-line value when the link is free.
    bool SendHeldAlarmLine();
    // The reader's chunk: framed, dispatched, and the reader released.
    intptr_t OnSerialData(uintptr_t wParam, intptr_t lParam);
    // One framed analyser line, routed by its letter.
    int DispatchLine(std::string_view line);
    // Received bytes as the port's reader hands them over, through the line
    // reader (for the fuzz target and tests that feed bytes directly).
    int ReceiveChunk(const char* data, size_t count);

    // ---- connection lifecycle ----
    int ConnectInstrument();
    int DisconnectInstrument(int noAsk);
    int EndCurrentOperation(int noAsk);
    void ResetSessionState(int full);
    void StartTimer(uint32_t id, int64_t ms);
    void StopTimer(uint32_t id);
    void OnTimer(uint32_t id) override;
    void OnNoData();
    int ReadPCBattery();
    int CheckPCBattery();
    int IdlePressInterval();
    intptr_t OnPowerBroadcast(uintptr_t event, intptr_t data);
    // Hands the PC's power events to the dialog's own thread as
    // WM_POWERBROADCAST, until StopPowerEvents (before the dialog goes).
    bool HearPowerEvents(platform::PowerEventSource& source);
    void StopPowerEvents();
    // What keeps the PC awake while connected (the status strip replaces the
    // idle time-outs through it); the idle key press keeps it alive. Null: none.
    platform::IdleTimeOuts* idleTimeOuts = nullptr;
    // The person who holds a simulated soil chamber, told when the chamber
    // control's cycle starts (1) and ends (0). Empty: none.
    std::function<void(int)> soilCycleWatcher;
    void OnRecordingCompleted(int kind, int type);
    void OnConnectionError(int code, int addOn);
    void OnStopRecording(int reason);
    void OnDumpSaveError();
    void OnPowerCritical();
    void OnShowParameterDetails();
    // Setup > View Setup Details: the details view of the user's file.
    void OnViewSetupDetails();
    void OnAddOnConnect(int connect, int reason);
    void BringWindowUp();
    // Disconnects and connects again on the port the user chose.
    void Reconnect();
    // The PC's idle time-outs back, and its lock let go, while the port
    // waits for an analyser that does not answer; taken again when it does.
    void LetThePCSleep();
    // Empties the values kept from the analyser's lines.
    void ClearReceivedValues();

    // ---- handshake, received blocks, measurement and status lines ----
    int HandshakeConnecting(char letter, std::string_view body);
    int HandshakeClock(char letter, std::string_view body);
    int OnBlock8(std::string_view body);
    int OnBlock6(std::string_view body);
    int CheckFirmware(float version);
    int CheckMemoryPointer(int32_t checksum, int32_t recordPointer, int16_t freeRecords);
    static int IsEpromAtLeast(float version, float minimum);
    void OpenConnectionLog();
    void CloseConnectionLog();
    std::string FormatTimesAtDownload();
    int OnBLine(std::string_view body);
    int OnBlock1(std::string_view body);
    int OnBlock2(std::string_view body);
    int OnBlock3(std::string_view body);
    int OnBlock4(std::string_view body);
    // The analyser's mode for the live data panel, which forgets the control
    // values of block 4 in most modes: noted so that data mode asks for them
    // again.
    void LivePanelMode(int mode);
    int OnBlock5(std::string_view body);
    int OnBlock7(std::string_view body);
    int ParseFixedRecord(char letter, std::string_view body);
    void PushDumpValues();
    int PushMeasuredValues();
    void SendGraphValues();
    int CheckAnalyserBattery(int battery, float left, float right);
    int OnALine(int atLine);
    int OnValueLine(char letter, std::string_view body);
    int OnDLine(std::string_view body);
    int OnDiagnostics1(std::string_view body);
    int OnDiagnostics2(std::string_view body);
    int OnDiagnostics3(std::string_view body);
    int OnDiagnostics4(std::string_view body);
    int OnDiagnostics5(std::string_view body);
    int OnCLine(std::string_view body);
    int OnGLine(std::string_view body);
    int OnXLine(std::string_view body);
    int OnDebugLine(std::string_view body);
    int RequestNextStoredSet(int index);
    int OnDiffBalCount(int count);
    int OnZeroCount(int count);
    int PushSoilChamberValues();
    // Keeps the battery of a calibration line (voltages x 10 as received).
    void KeepCalibrationBattery(float battery, float left, float right);
    // Keeps the eight span factors and tells the users control.
    void KeepCalibrationFactors(const float* values);

    // ---- menus and analyser utilities ----
    void OnMenuCommand(uint32_t id);
    void SetInitialMenuState();
    // The soil-chamber mode's menus: on greys what the chamber does not offer.
    void SetSoilChamberMenus(int on);
    // askMendra = 1: enabling needs the users control's word that the
    // cuvette can be tuned.
    void UpdateLedTuningMenu(int enable, int askMendra = 0);
    void SetConnectingMenus();
    void SetDisconnectedMenus();
    int IsOnlineOrOffer();
    int CheckZeroWait();
    int CanEnterUtility(int code);
    int OfflineOnly(const std::string& name);
    void SetUtilityMenusForRecording(int recording);
    void UpdateConnectMenu();
    void UpdateAddOnMenu(int online);
    void ResetAddOnMenu();
    // check -1 leaves the check mark, 0 clears it, other values set it; an
    // empty text keeps the item's text.
    void SetMenuItemState(uint32_t id, int enable, int check = -1, const std::string& text = {});
    void SetSubMenuItemState(uint32_t topPosition, uint32_t itemPosition, int enable,
                             const std::string& text = {});
    int IsMenuItemChecked(uint32_t id) const;
    void EnableTopMenu(uint32_t position, int enable);
    void EnableTopMenus(int setup, int utilities, int recording);
    void RedrawMenuBar();
    void EnableOnlineMenus(int enable);
    void SetChamberModeMenus(int enable);
    void SetSetupMenus(int enable, int operation);
    void SetGraphModeChecks(int mode);
    void OnConnectCommand();
    void OnDisconnectCommand();
    void OnComPortCommand();
    void OnSettingsCommand();
    void OnSettingsEditorCommand();
    void OnGraphPreferences();
    void OnUpdateParameters();
    void OnInitialiseCommand();
    void OnInternalRecordingCommand();
    void OnAboutPelno();
    // The plot mode item id chosen, the other one unmarked.
    void OnPlotModeCommand(uint32_t id, uint32_t other);
    // The current set after an editor: to the soil chamber, or to the
    // recording control and the graph.
    void RefreshSetFiles();
    // A dump runs from the file's start until it ends, announced or not.
    int DumpInProgress() const { return dumpExpected > 0 || dumpStarted != 0; }
    int dumpStarted = 0;

    // ---- recording workflow ----
    int BeginRecording();
    int StartRecordingSequence();
    int StopRecording(int ask, int recordingType);
    void ResetRecordingState();
    int LoadRecordingOptions(int ignoreBatchLevelOptions);
    int ArmRecording(int pressReady, int ignored);
    // After every analyser line: settles, zeros and the record due.
    void UpdateRecordingOnLine();
    void RecordDuringZeroing();
    void CheckSettle();
    int RecordStep(int force);
    void ScheduleAfterSettle(int afterSettle, int advance);
    void AdvanceAfterRecord();
    void EndLineRecordState(int taken);
    void UpdateRecordButton(int disable);
    int TakeRecordNow(int fromTakeRecord, int keyPress);
    int AdvanceResponseLevel();
    void ShowSettleTimeLeft(double settleEnd, double now);
    // New control values (a block 4) during a recording.
    void RestartSettling();
    // The analyser's R line: its record key was pressed.
    int OnRLine();
    void SendParametersToRecording(int tempControl);
    void PlaceRecordingPanel();
    // A setup operation, a system setup or the soil chamber has the window:
    // the live and recording panels give way. An ended MaxC determination
    // (106, whose last debug lines still come) has it no longer.
    bool SetupOccupiesWindow() const;
    // The "&Recording" menu's items while a recording runs or not.
    void SetRecordingMenus(int recording);
    void UpdateRecordingMenus(int enable);
    // The "&Recording" menu's commands, "&Begin" to "&Plugin Record".
    void OnRecordingMenuCommand(uint32_t id);
    // The time settles and record intervals are measured on (monotonic).
    double RecordingNow() const;
    // Posts UM_STOP_RECORDING once: further failures before it is handled
    // neither write nor queue a second stop.
    void PostStopRecording(int reason);
    int stopRecordingPending = 0;
    // A manual level's records are complete: a Multi press that came while
    // they ran starts its block now.
    void TakePendingBlockPress();
    int blockPressPending = 0;

    // ---- analysis calls ----
    void OnRecalculateCommand();
    void OnExportCommand();
    // The quick check that the recording control and the soil chamber ask
    // for: the control's request relayed, the library's answer handed back.
    void RunQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                       int32_t& iFileChanged, int16_t iEditorType, int16_t iEditorSpecific);
    // The help file of the three calls: Help/Recording.hlp in the program's folder.
    std::string RecordingHelpFile() const;
    TabrixCalls tabrix;

    // ---- calibration, diagnostics and data dump ----
    // The calibration menu's commands; false for any other id.
    bool OnCalibrationMenuCommand(uint32_t id);
    // Greys the menus for a calibration-control operation and shows the control.
    void BeginSetupOperation(int operation);
    // A calibration's block 5, announced with "S" and read back.
    void SendBlock5(const std::string& line);
    void EndSetupOperation(int sendQuit);
    // The "&Diagnostics" command: the diagnostics control's dialog, while the
    // analyser shows its diagnostics screens.
    void OnDiagnosticsCommand();
    void EndDataDump(int cancelled);

    // ---- request poll and parameter-block transfer ----
    void OnSLine();
    void SendNextRequest();
    void TransferNextBlock();
    // Greys (0) or restores (1) the top menus 2 to 4.
    void EnableTopMenus(int enable);

    // ---- dump and tuning lines ----
    int OnPLine(std::string_view body);
    int OnTLine(std::string_view body, int& mode, int& status);
    void LockForTuning(int lock);

    // ---- used by the poll, the dump and tuning; owned by the menu workflow ----
    void LockMenus(int lock);

    // ---- add-on module ----
    void SetAddOnType(int type);
    void ResetTuningStates(int ledReset, int addOnRequest, int ledUnsupported);
    int ConnectAddOn(int analyserPort, int connect);
    // Before instrumentMode takes the mode of an accepted line.
    void UpdateAddOnEnableState(int previousMode, int newMode);
    // After each measurement line in data mode.
    void ExchangeAddOnData();
    void ScheduleAddOnInfoRequest(int countPoll, int status);
    void SetParInhibit(int on);
    int StartLedTuning(int ask);
    int CanLedTune();
    int StepAddOnTuning(int stepsRemaining, float adValue, float par, float ambientTemperature);
    void AnswerPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                 int16_t& iMin, int16_t& iDefaultMax, int16_t& iDefaultMin,
                                 std::string& szShort, std::string& szLong, std::string& szUnits);
    // The module's part of a recording: the start of a recording, a batch
    // level or an adaptation (and its end), a module record, the wait after
    // it, the block 4 of a module phase acknowledged, a zero during a phase,
    // the level-end and terminal measurements, and the plugin button.
    void StartAddOnRecording(int start, int batchLevelStart, int end, int repeat);
    int StartModuleRecord(int recordType, int phase, int phaseWritten, int notify);
    void ScheduleModuleWait(int kflAction, int recordType, int phase, int pre, int force);
    int AddOnNewBlock4();
    int AddOnZeroing();
    void StartLevelEndRecord();
    int TerminalModuleRecord(int restoreFirst);
    void UpdatePluginButton();
    // The steady press with the module: 1 when no settle is to start.
    int AddOnSteadyPressed();
    // The record step's parts with the module: -1 goes on, else the step
    // returns that value.
    int AddOnHoldStep();
    int AddOnPhaseStep(int force, int& takeNow, int& writeRecord, int16_t& reason);
    // The settle check's report of a module wait, and the timing resumed
    // after a module record.
    void CheckAddOnWait();
    void ResumeAfterModuleRecord();
    // A module record done, or asked for, during a recording.
    void OnModuleRecordDone(const std::string& data, int16_t recordType, int16_t phase);
    void OnModuleAsksForRecord(int16_t recordType, int16_t phase, int32_t& result);
    std::string FormatAddOnBlock4(int save, int16_t co2, int16_t h2o, int16_t temperature,
                                  int16_t par, int16_t co2Type, int16_t h2oType);
    // The analyser's own block 4 queued to go back, the PAR shown as it is.
    void RestoreBlock4();
    // A block-4 line queued for the request poll to send.
    void QueueBlock4(const std::string& line);
    // Text the module hands over to keep (its test results): appended to
    // the add-on log in the user's folder; 0 when it could not be written.
    int AppendAddOnLog(const std::string& text);
    // Tells the person why a module that answered cannot be used.
    void ExplainAddOnRefusal(int32_t reason);

    // ---- event handlers of the controls ----
    void OnNimbrelDoSendNewControlValues(const std::string& szNewBLine4);
    void OnNimbrelDoFullInfo();
    void OnNimbrelOnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                           int16_t bMaximized);
    void OnNimbrelDataDumpMessage(const std::string& szMsg, int16_t bPromptToClear);
    void OnNimbrelDoRequestControlValues();
    void OnPlotwickGraphModeToggled(int16_t iGraphMode);
    void OnPlotwickRequestGraphPreferences();
    void OnPlotwickNewGraphFont(int16_t iFontIDX);
    void OnMendraSetBLine1(const std::string& szBLINE1);
    void OnMendraSetBLine2(const std::string& szBLINE2);
    void OnMendraSetBLine4(const std::string& szBLINE4);
    void OnMendraSetBLine6(const std::string& szBLINE6);
    void OnMendraSetBLine3(const std::string& szBLine3);
    void OnMendraSetBLine5(const std::string& szBLine5);
    void OnMendraStartParameterBlockTransfer(int16_t iLEDTuneRequired);
    void OnMendraGraphModified();
    void OnMendraResetPelnoMemory();
    void OnMendraDoStartDataDump();
    void OnMendraDoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                       int16_t iSetID, int16_t iPluginType, int16_t iPluginID,
                                       int16_t iPluginIDX, const std::string& szPluginFile);
    void OnMendraDoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID);
    void OnMendraRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID);
    void OnMendraDoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                         int16_t iPluginType, int16_t iPluginIDX, int16_t iPluginID,
                                         const std::string& szPluginFile);
    void OnMendraEnterOfflineWorkMode();
    void OnMendraOnError(int16_t iError);
    void OnMendraRequestDataUpdate();
    void OnMendraDoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                          int16_t iPluginIDX, int16_t iPluginID,
                                          const std::string& szPluginFile);
    // Also answers the graph's GetPluginGraphParams.
    void OnMendraGetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                      int16_t& iMin, int16_t& iDefaultMax, int16_t& iDefaultMin,
                                      std::string& szShort, std::string& szLong,
                                      std::string& szUnits);
    void OnMendraDoEditPluginOptions(int16_t iPluginType, int16_t iEditOption,
                                     std::string& bsPluginFile, int32_t& iID, int32_t& iIDX,
                                     int32_t& iResult, const std::string& szUserDir);
    void OnMendraGetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX,
                                         float& pfVal, int16_t& psResult);
    void OnMendraGetPluginLog(int16_t iPluginType, const std::string& szPluginFile,
                              int16_t iPluginID, int16_t iPluginIDX, std::string& pszResult);
    void OnRecordingTakeRecord();
    void OnRecordingRecordingStopped();
    void OnRecordingSteadyPressed();
    void OnRecordingDoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp, int16_t iPAR,
                                            int16_t iManualPAR, int16_t iCType, int16_t iHType);
    void OnRecordingRecordingOptionsChanged(float fNewInterval, float fNewSteady);
    void OnRecordingOnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                             int16_t bMaximized);
    void OnRecordingDoSettingsEditor(const std::string& szSetFile, int16_t iIDX, int16_t iID);
    void OnRecordingBlockPressed();
    void OnRecordingSetB2Control(int16_t iParType, int16_t iLightType);
    void OnRecordingTimedPauseResume(int16_t bSuspendedState);
    void OnRecordingSetNextBatchLevel(int16_t bRepeat);
    void OnRecordingEditPluginRecordingOpts(int16_t iPluginType, int16_t iEditType,
                                            int32_t& iResult, int32_t iPluginID, int32_t iPluginIDX,
                                            const std::string& szPluginFile);
    void OnRecordingTakeTerminalPluginRecord(int16_t iPluginType, int16_t bFromButton,
                                             int16_t iRecordingType, const std::string& szPrompt);
    void OnRecordingPluginActionWanted(int16_t iPluginType, int16_t iPluginAction, int16_t iResult);
    void OnRecordingCheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX,
                                float fMax, float fMin, int16_t sPluginContext);
    void OnRecordingGetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                                  int32_t& iFileChanged, int16_t iEditorType,
                                  int16_t iEditorSpecific);
    void OnZerovaStartStoredDiffBal();
    void OnZerovaSteadyDB();
    void OnZerovaQuit(int16_t iMode);
    void OnZerovaSetBLine5(const std::string& szBLine5);
    void OnZerovaSteadyCalib(const std::string& szCalVal);
    // Also serves the CalibReset event.
    void OnZerovaCalibConfirmed(const std::string& szVal);
    void OnZerovaStartCalibCheck();
    void OnZerovaStartCalibReset();
    void OnZerovaStartMidpoint();
    void OnZerovaDebugChange(int16_t iID, const std::string& szVal);
    void OnZerovaStartDebug();
    void OnDiagnosticsSetD1Valves(const std::string& szValve);
    void OnDiagnosticsGetDiagScreen(const std::string& szScreen);
    // A line of the analyser's diagnostics screen: asks for a lost screen
    // again and notes when the requested one shows.
    void OnDiagnosticsScreenLine(int screen);
    bool DiagScreenSettled() const;
    void OnDiagnosticsSetD3Flows(const std::string& szVar, const std::string& szVal);
    void OnDiagnosticsSetD4Values(const std::string& szAction, const std::string& szVal);
    void OnDiagnosticsQuitDiagnostics();
    void OnDiagnosticsSetD2Probe(const std::string& szProbe);
    void OnDiagnosticsResetStoredZeros(const std::string& szResetStr);
    void OnGlimmetOnMaxMin(int16_t iHeight);
    void OnGlimmetFluorRecordDone(const std::string& szFluorData, int16_t iRecordType,
                                  int16_t iPhase);
    void OnGlimmetConnectionChange(int16_t sOnOff, int32_t lReason);
    void OnGlimmetWorkModeProgress(int16_t iWorkMode, int16_t iAction, int16_t iPhase,
                                   int16_t bAborted, int16_t iAbortReason);
    void OnGlimmetFluorLogEvent(int16_t iLogType, const std::string& szLogData);
    void OnGlimmetFluorTakeRecord(int16_t iRecordType, int16_t iPahse, int32_t& lResult);
    void OnGlimmetRequestEnterWorkMode(int16_t iWorkMode, int16_t bEnter, int16_t iWorkModeType,
                                       int16_t iWorkModePhase, int32_t& plResult,
                                       std::string& pszMessage);
    void OnGlimmetFunctionFailed(int16_t sKFLFunction, int16_t sKFLAction, int16_t sKFLPhase,
                                 int32_t& psActionTaken);
    void OnBrevikAlarmLine(int16_t iHigh);
    void OnBrevikForceZero();
    void OnBrevikRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID);
    void OnBrevikGkqCycle(int16_t iStart);
    void OnBrevikGetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                               int32_t& iFileChanged, int16_t iEditorType, int16_t iEditorSpecific);
    void OnVardleOnBatteryTimeOutDisabled(int16_t iSecondsLeft);
    void OnVardleGetHelp(int16_t iContext);
    void OnVardleCheckBatteryShutDown();
    void OnVardleShutDown();
    void OnVardleStop();
    void OnVardleBatteryStatusChange(int16_t iIDX, float fVal);
    void OnVardleGetLogInfo(const std::string& szLogFile, int16_t iMode);
    void OnDoShowBatteryStatus();

    // ---- members, in declaration order ----
    std::string appFolder;  // with trailing separator
    // The port's worker threads; they run while the port is open.
    std::unique_ptr<std::thread> readerThread;
    std::unique_ptr<std::thread> writerThread;
    std::string pendingText;
    std::string storedCommand;
    std::string queuedCommand;
    // The chamber's alarm-line values that wait for the A line of an "A"
    // sent before them, and when the last "A" for one was sent.
    std::deque<std::string> heldAlarmLines;
    int64_t alarmAskedAtMs = 0;
    // An "S" or "B" sent whose S or B line has not come: the analyser wants
    // the line that follows it next, and an "A" would take its place.
    char awaitedAnswer = 0;
    int64_t answerAwaitedSinceMs = 0;
    // Lines dispatched over the window's life, and their count when the
    // awaited request went out.
    uint64_t linesDispatched = 0;
    uint64_t answerAwaitedAtLine = 0;
    // A diagnostics screen request: the analyser's empty D line that asks for
    // the screen is due (its "D" went out at diagScreenAskedMs), and the
    // screen (1 to 5) whose first line is awaited; 0 when none.
    int diagScreenAnswerDue = 0;
    int64_t diagScreenAskedMs = 0;
    int diagScreenWanted = 0;
    std::unique_ptr<CommPortInfo> port;
    CNimbrel nimbrelCtrl;
    CPlotwick plotwickCtrl;
    CMendra mendraCtrl;
    CVardle vardleCtrl;
    CDiagnostics diagnosticsCtrl;
    CBrevik brevikCtrl;
    CZerova zerovaCtrl;
    CRecording recordingCtrl;
    CGlimmet glimmetCtrl;
    int icon = IDR_MAINFRAME_ICON;
    unsigned lineCount = 0;
    unsigned pressInterval = 1;
    std::string recordFilePath;
    int awaitingFirstLogin = 1;
    int instrumentMode = -1;
    int statusCode = -1;
    int errorCode = -1;
    int setupOperation = -1;
    int watchdogTicks = 0;
    int handshakeRetries = 0;
    // Where in the port's stream the line being dispatched ends, and how far
    // the stream had come when the last command went out: a program behind
    // the analyser takes lines that were sent before its command.
    uint64_t lineEndAt = UINT64_MAX;
    uint64_t arrivedAtLastCommand = 0;
    // The same for the last line taken, and for the last "A": while the
    // program takes lines sent before its "A", the A line is still to come.
    uint64_t lastLineEnd = UINT64_MAX;
    uint64_t arrivedAtLastA = 0;
    bool LineSentBeforeLastCommand() const {
        return lineEndAt != UINT64_MAX && lineEndAt <= arrivedAtLastCommand;
    }
    int connecting = 0;
    int rateConfirmed = 0;
    int rateChangeSent = 0;
    int online = 0;
    int clockChecked = 0;
    int firmwareSupportsTuning = 0;
    int soilChamberMode = 0;
    int setupActive = 0;
    unsigned watchdogTimerId = 0;
    unsigned noDataTimerId = 0;
    int ledTuneType = 0;
    int ledTuneCount = 0;
    int ledTuneState = 0;
    int ledTuneRefusedShown = 0;
    int addOnTuneState = 0;
    int addOnTuneCount = 0;
    // The module's firmware was refused and the person told so.
    int addOnRefusalShown = 0;
    int probePresent = 0;
    // 1 while the analyser's report of its blocks is asked for and its block
    // 2 not yet read: until then probePresent may be stale.
    int block2Awaited = 0;
    // What the live data panel holds of block 4: kPanelValuesNone until
    // block 4 comes; kPanelValuesShown; kPanelValuesForgotten after a mode
    // that made the panel forget them; kPanelValuesWanted once the person
    // asked for them ("?"), until data mode asks the analyser for block 4
    // (kPanelValuesAsked); kPanelValuesKept after an A line, until data mode
    // shows the kept values again. The mode the panel was last given, and 1
    // while the B lines of the request are on their way.
    enum {
        kPanelValuesNone,
        kPanelValuesShown,
        kPanelValuesForgotten,
        kPanelValuesWanted,
        kPanelValuesAsked,
        kPanelValuesKept
    };
    int panelValues = kPanelValuesNone;
    int panelMode = -1;
    int panelValuesExchange = 0;
    int addOnInfoRequest = 0;
    int addOnInfoCount = -1;
    int initialiseRequested = 0;
    int transferStep = 100;
    int sendBlock2Wanted = 0;
    int sendBlock4Wanted = 0;
    int requestedBlock = 100;
    int blockRequestWaiting = 0;
    int transferOn = 0;
    CRecordTimer recordTimer;
    int dumpEnded = 0;
    int dumpReceived = 0;
    int dumpExpected = 0;
    int addOnType = 0;
    CWorkModeTimer workModeTimer;
    // Analyser battery: left and right voltage and the battery in use.
    float analyserLeftBattery = 0.0f;
    float analyserRightBattery = 0.0f;
    int16_t analyserBatteryInUse = 0;
    // PC battery state.
    int pcBatteryError = -1;
    int pcBatteryKnown = 0;
    float pcBatteryPercent = 0.0f;
    int pcBatteryCharging = 0;
    int pcBatteryFlag = 0;
    int pcBatteryFactor = 0;
    // 1 while the PC's time-outs were given back at a connection error and
    // the port still waits for the analyser (the status strip disables them
    // again once it answers).
    int pcSleepAllowed = 0;
    // The kept block, clock, calibration-factor and measurement values are
    // declared with the instrument link's parsers.
    CValueParser valueParser;
    platform::File connectionLog;
    Block1Values block1;
    Block2Values block2;
    Block3Values block3;
    Block4Values block4;
    Block5Values block5;
    CalibrationFactors calibrationFactors;
    Block8Values block8;
    ClockValues analyserClock;
    ClockValues pcClock;
    MeasurementValues measured;
    // The add-on module's two values for the graph.
    float addOnValue1 = 0.0f;
    float addOnValue2 = 0.0f;
    // The details view of the repair library, loaded when first used.
    SorvikRepairExports sorvik;

private:
    // Delivers posted messages to the dialog's handlers.
    class SelfTarget final : public platform::MessageTarget {
    public:
        explicit SelfTarget(CMainDlg& dlg) : dlg_(dlg) {}
        intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
            return dlg_.WindowProc(msg, wParam, lParam);
        }

    private:
        CMainDlg& dlg_;
    };

    void DestroyControls();
    // The message handlers that need no result.
    void OnPrivateMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);

    platform::EventLoop& loop_;
    platform::Host& host_;
    const CControlRegistry& registry_;
    const res::StringTable& strings_;

    CNimbrelEventSink nimbrelSink_{*this};
    CPlotwickEventSink plotwickSink_{*this};
    CMendraEventSink mendraSink_{*this};
    CVardleEventSink vardleSink_{*this};
    CDiagnosticsEventSink diagnosticsSink_{*this};
    CBrevikEventSink brevikSink_{*this};
    CZerovaEventSink zerovaSink_{*this};
    CRecordingEventSink recordingSink_{*this};
    CGlimmetEventSink glimmetSink_{*this};
    platform::PowerEventSource* powerEvents_ = nullptr;
    SelfTarget selfTarget_{*this};

    bool controlsCreated_ = false;
    bool shown_ = false;
    bool maximised_ = false;
    bool minimised_ = false;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int focusId_ = 0;
    // The live panel was last laid out given way to a setup operation.
    bool liveDataGaveWay_ = false;
};
