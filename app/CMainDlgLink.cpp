// The analyser's port, its reader and writer, the line reader and the
// dispatcher, on the main dialog. The logic lives in link/; this file hands
// it the dialog's state, timers and controls.
#include "app/CMainDlg.h"
#include "link/CLineDispatcher.h"
#include "link/CLineReader.h"
#include "link/ILineReaderHost.h"
#include "link/ILineSink.h"

namespace {

// The dialog as the line reader and the dispatcher see it.
//
// The handlers of the line bodies (handshake, blocks, measurement, status,
// request poll, dump and tuning lines) are not part of the dialog yet: until
// they are, each refuses its line (0), so that a line changes no mode and
// triggers no request, and what follows an accepted line does nothing.
class CMainDlgLineSink final : public ILineSink, public ILineReaderHost {
public:
    explicit CMainDlgLineSink(CMainDlg& dlg) : d_(dlg) {}

    // ---- both ----
    bool IsPortOpen() const override { return d_.port && d_.port->IsOpen(); }

    // ---- line reader ----
    void ReleaseReader() override { d_.port->ReleaseReader(); }
    bool HandshakeComplete() const override { return d_.connecting != 1 && d_.clockChecked != 0; }
    void LineEndsAt(uint64_t position) override { d_.lineEndAt = position; }
    int DispatchLine(std::string_view line) override {
        d_.lastLineEnd = d_.lineEndAt;
        const int result = d_.DispatchLine(line);
        d_.lineEndAt = kUnknownEnd;
        return result;
    }
    bool NoDataWatchdogRunning() const override { return d_.noDataTimerId != 0; }
    void StartNoDataWatchdog() override { d_.StartTimer(kNoDataTimer, CLineDispatcher::kNoDataMs); }
    void StopNoDataWatchdog() override { d_.StopTimer(kNoDataTimer); }
    bool PcBatteryKnown() const override { return d_.pcBatteryKnown == 1; }
    unsigned PressInterval() const override { return d_.pressInterval; }
    void PressIdleKey() override {
        // No key is synthesised on this platform: what keeps the PC awake
        // while connected (the power manager's lock, asked for once a
        // connection) stands in for it. The battery check stays at the same
        // moments.
        if (d_.idleTimeOuts) {
            d_.idleTimeOuts->KeepAlive();
        }
        d_.CheckPCBattery();
    }
    void OnLinkLost() override { d_.OnNoData(); }

    // ---- dispatcher: state ----
    int GetConnecting() const override { return d_.connecting; }
    void SetConnecting(int value) override { d_.connecting = value; }
    int GetClockChecked() const override { return d_.clockChecked; }
    int GetRateConfirmed() const override { return d_.rateConfirmed; }
    int GetInstrumentMode() const override { return d_.instrumentMode; }
    void SetInstrumentMode(int mode) override { d_.instrumentMode = mode; }
    int GetStatusCode() const override { return d_.statusCode; }
    void SetStatusCode(int code) override { d_.statusCode = code; }
    int GetErrorCode() const override { return d_.errorCode; }
    void SetErrorCode(int code) override { d_.errorCode = code; }
    int GetSetupOperation() const override { return d_.setupOperation; }
    void SetSetupOperation(int operation) override { d_.setupOperation = operation; }
    int GetSetupActive() const override { return d_.setupActive; }
    int GetInitialiseRequested() const override { return d_.initialiseRequested; }
    void SetInitialiseRequested(int value) override { d_.initialiseRequested = value; }
    void SetHandshakeRetries(int count) override { d_.handshakeRetries = count; }
    const std::string& GetStoredCommand() const override { return d_.storedCommand; }
    void SetStoredCommand(std::string_view command) override { d_.storedCommand = command; }
    int GetSoilChamberMode() const override { return d_.soilChamberMode; }
    int GetAddOnType() const override { return d_.addOnType; }
    int GetRecordingType() const override { return d_.recordTimer.recordingType; }
    bool AnswerAwaited() const override { return d_.AnswerAwaited(); }

    // ---- dispatcher: timers, port, controls, workflows ----
    void StartTimer(unsigned id, int ms) override { d_.StartTimer(id, ms); }
    void StopTimer(unsigned id) override { d_.StopTimer(id); }
    int SendCommand(std::string_view text) override { return d_.SendCommand(std::string(text)); }
    void NimbrelSetPelnoConnected(int connected) override {
        d_.nimbrelCtrl.SetPelnoConnected(connected);
    }
    void NimbrelMode(int mode) override { d_.LivePanelMode(mode); }
    void MendraSetPelnoConnected(int connected) override {
        d_.mendraCtrl.SetPelnoConnected(connected);
    }
    void MendraPelnoStatus(int mode, int recordingType, int value) override {
        d_.mendraCtrl.PelnoStatus(Short(mode), Short(recordingType), Short(value));
    }
    void VardleMode(int mode) override { d_.vardleCtrl.Mode(Short(mode)); }
    void VardleStatusMode(int status) override { d_.vardleCtrl.StatusMode(Short(status)); }
    void VardleErrorMode(int error) override { d_.vardleCtrl.ErrorMode(Short(error)); }
    void VardlePelnoStatus(int status, int error, int mode) override {
        d_.vardleCtrl.PelnoStatus(Short(status), Short(error), Short(mode));
    }
    void VardleDoMessageBox(int message) override { d_.vardleCtrl.DoMessageBox(Short(message)); }
    void BrevikPelnoMode(int mode) override { d_.brevikCtrl.PelnoMode(Short(mode)); }
    void RecordingPelnoMode(int mode) override { d_.recordingCtrl.PelnoMode(Short(mode)); }
    void ZerovaStoredDBError(int error) override { d_.zerovaCtrl.StoredDBError(Short(error)); }
    void ZerovaPelnoInitialising() override { d_.zerovaCtrl.PelnoInitialising(); }
    void EndSetupOperation(int completed) override { d_.EndSetupOperation(completed); }
    void StopRecording(int ask, int recordingType) override {
        d_.StopRecording(ask, recordingType);
    }
    void PostAddOnConnect(int connect) override {
        d_.PostToSelf(UM_ADDON_CONNECT, static_cast<uintptr_t>(connect), 0);
    }

    void UpdateAddOnEnableState(int oldMode, int newMode) override {
        d_.UpdateAddOnEnableState(oldMode, newMode);
    }
    int PushMeasuredValues() override { return d_.PushMeasuredValues(); }
    void SendGraphValues() override { d_.SendGraphValues(); }
    void UpdateRecordingOnLine() override { d_.UpdateRecordingOnLine(); }
    int PushSoilChamberValues() override { return d_.PushSoilChamberValues(); }
    void SendNextRequest() override { d_.SendNextRequest(); }
    int HandshakeConnecting(char letter, std::string_view body) override {
        return d_.HandshakeConnecting(letter, body);
    }
    int HandshakeClock(char letter, std::string_view body) override {
        return d_.HandshakeClock(letter, body);
    }
    int OnALine(int atLine) override { return d_.OnALine(atLine); }
    int OnBLine(std::string_view body) override { return d_.OnBLine(body); }
    int OnCLine(std::string_view body) override { return d_.OnCLine(body); }
    int OnDLine(std::string_view body) override { return d_.OnDLine(body); }
    int OnGLine(std::string_view body) override { return d_.OnGLine(body); }
    int OnPLine(std::string_view body) override { return d_.OnPLine(body); }
    void OnSLine() override { d_.OnSLine(); }
    int OnTLine(std::string_view body, int& mode, int& status) override {
        return d_.OnTLine(body, mode, status);
    }
    int OnXLine(std::string_view body) override { return d_.OnXLine(body); }
    int OnRLine(std::string_view) override { return d_.OnRLine(); }
    int OnDebugLine(std::string_view body) override { return d_.OnDebugLine(body); }
    int OnValueLine(char letter, std::string_view body) override {
        return d_.OnValueLine(letter, body);
    }
    int ParseFixedRecord(char letter, std::string_view body) override {
        return d_.ParseFixedRecord(letter, body);
    }

private:
    static int16_t Short(int value) { return static_cast<int16_t>(value); }

    CMainDlg& d_;
};

}  // namespace

void CMainDlg::SetPortDefaults() {
    if (port) {
        port->SetDefaults();
    }
}

int CMainDlg::OpenPort() {
    if (!port) {
        return 0;
    }
    if (port->IsOpen()) {
        UpdateConnectMenu();
        return 0;
    }
    // A new handshake begins.
    connecting = 1;
    firmwareSupportsTuning = 0;
    clockChecked = 0;
    instrumentMode = -1;
    const int result = port->Open(loop_, MessageWindow());
    if (result != 1) {
        return result;
    }
    UpdateConnectMenu();
    storedCommand.clear();
    queuedCommand.clear();
    heldAlarmLines.clear();
    awaitedAnswer = 0;
    pendingText.clear();
    return 1;
}

int CMainDlg::ClosePort() {
    if (!port) {
        return 1;
    }
    if (!port->IsOpen()) {
        UpdateConnectMenu();
        return 1;
    }
    {
        platform::WaitCursor wait(host_);
        // Wakes both threads and waits for them to end before the port goes.
        port->Close();
    }
    port->ResetBuffers(false);
    UpdateConnectMenu();
    return 1;
}

void CMainDlg::ResetPortBuffers(int reset) {
    if (port) {
        port->ResetBuffers(reset != 0);
    }
}

int CMainDlg::SendCommand(const std::string& text) {
    if (text == "S" || text == "B") {
        awaitedAnswer = text[0];
        answerAwaitedSinceMs = loop_.GetClock().NowMs();
        answerAwaitedAtLine = linesDispatched;
    }
    if (!port) {
        return 0;
    }
    if (!text.empty()) {
        arrivedAtLastCommand = port->BytesArrived();
    }
    if (text == "A") {
        arrivedAtLastA = arrivedAtLastCommand;
    }
    return port->Send(text);
}

bool CMainDlg::AnswerAwaited() const {
    // An answer that does not come within the time the link lets the
    // analyser be silent, nor within the few lines that may have been on
    // their way before the request, is taken as lost. Both must pass: a
    // program behind on a loaded machine reads the answer seconds late, and
    // one catching up reads many lines in a moment.
    constexpr uint64_t kLinesBeforeAnswerLost = 3;
    return awaitedAnswer != 0 &&
           (loop_.GetClock().NowMs() - answerAwaitedSinceMs < CLineDispatcher::kNoDataMs ||
            linesDispatched - answerAwaitedAtLine < kLinesBeforeAnswerLost);
}

intptr_t CMainDlg::OnSerialData(uintptr_t wParam, intptr_t /*lParam*/) {
    if (!port) {
        return 1;
    }
    CMainDlgLineSink sink(*this);
    return CLineReader(pendingText, lineCount, sink).OnSerialData(*port, wParam);
}

int CMainDlg::ReceiveChunk(const char* data, size_t count) {
    CMainDlgLineSink sink(*this);
    return CLineReader(pendingText, lineCount, sink).OnChunk(data, count);
}

int CMainDlg::DispatchLine(std::string_view line) {
    ++linesDispatched;
    // An S line or an empty B line answers the request awaited, also in the
    // handshake, whose handlers send their lines themselves.
    if (line.size() > 1 && line[0] == ' ' &&
        (line[1] == 'S' ||
         (line[1] == 'B' && line.find_first_not_of(' ', 2) == std::string_view::npos))) {
        awaitedAnswer = 0;
    }
    CMainDlgLineSink sink(*this);
    return CLineDispatcher::DispatchLine(line, sink);
}

void CMainDlg::ClearReceivedValues() {
    block1 = {};
    block2 = {};
    block3 = {};
    block4 = {};
    block5 = {};
    calibrationFactors = {};
    block8 = {};
    analyserClock = {};
    pcClock = {};
    measured = {};
    addOnValue1 = 0.0f;
    addOnValue2 = 0.0f;
}
