#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/fluorescence/CKflModule.h"
#include "controls/fluorescence/CSerialPort.h"
#include "controls/fluorescence/_DGlimmet.h"
#include "controls/fluorescence/results/CFluorHistory.h"
#include "lib/settings/CKflFile.h"
#include "platform/ui/Window.h"

// The fluorescence add-on control. It drives the fluorescence module on a
// serial port of its own: wakes and identifies it, sends its light-unit
// settings, polls its sample stream every 500 ms, runs measurements into the
// measurement history and reports the link to the host through
// ConnectionChange. Every exchange runs on the user-interface thread, one at
// a time; only the wake-up runs on a worker thread.
class CGlimmetCtrl : public platform::Window {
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

    // The link. Connect's results: 10001 link starting, 10002 closed (or
    // already closed), 10003 failed, 10004 already connected on that port,
    // or the port's open error 2 or 5.
    int32_t Connect(int16_t bOpen, int16_t iPort);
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

    // State, for the window, the members of the interface and tests.
    CKflModule& Module() { return m_module; }
    CSerialPort& Port() { return m_port; }
    CFluorHistory& History() { return m_history; }
    int IsGainConfirmed() const { return m_bGainConfirmed; }
    int IsModulationConfirmed() const { return m_bModulationConfirmed; }
    int IsLedConfirmed() const { return m_bLedConfirmed; }
    KflSettings GetControlSettings() const { return {m_iGain, m_iModulation, m_iLed}; }
    int IsDefinitionReloadNeeded() const { return m_bReloadDefinition; }

protected:
    void OnTimer(uint32_t id) override;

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

    // The window's face, the live trace, the Pn plot, the results window,
    // the work modes and the tuning sequence come with the control's window
    // and the later parts of the control; until then these keep no picture.
    void EnableButtons(int enable);
    void UpdateStatusStrip(int repaint);
    void RepaintControl();
    void TraceAppend(uint16_t word, int type, int phase);
    void TraceCopyPre(CFluorTraceSet& set);
    void TraceMarkLast(int marker);
    void TraceToPanel();
    void AddPnPoint(const FluorParamBlock& block);
    void ShowResultsIfOpen();
    void TuningStepDone();

    _DGlimmetEvents& m_events;
    platform::Ui& m_ui;
    CSerialPort m_port;
    CKflModule m_module;
    CFluorHistory m_history;
    KflDefinition m_definition;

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
    int m_bStatusDirty = 0;
    // Messages of an earlier wake-up are not this one's.
    int m_iWakeUpGeneration = 0;
};
