#pragma once

#include <string>
#include <string_view>

// What the dispatcher reads and drives in the main dialog: its connection
// state, its timers, the controls it tells about each line, and the handlers
// of the line bodies. Names follow the dialog's members and the controls'
// dispatch members.
class ILineSink {
public:
    virtual ~ILineSink() = default;

    // State of the dialog.
    virtual bool IsPortOpen() const = 0;
    virtual int GetConnecting() const = 0;
    virtual void SetConnecting(int value) = 0;
    virtual int GetClockChecked() const = 0;
    virtual int GetRateConfirmed() const = 0;
    virtual int GetInstrumentMode() const = 0;
    virtual void SetInstrumentMode(int mode) = 0;
    virtual int GetStatusCode() const = 0;
    virtual void SetStatusCode(int code) = 0;
    virtual int GetErrorCode() const = 0;
    virtual void SetErrorCode(int code) = 0;
    virtual int GetSetupOperation() const = 0;
    virtual void SetSetupOperation(int operation) = 0;
    virtual int GetSetupActive() const = 0;
    virtual int GetInitialiseRequested() const = 0;
    virtual void SetInitialiseRequested(int value) = 0;
    virtual void SetHandshakeRetries(int count) = 0;
    virtual const std::string& GetStoredCommand() const = 0;
    virtual void SetStoredCommand(std::string_view command) = 0;
    virtual int GetSoilChamberMode() const = 0;
    virtual int GetAddOnType() const = 0;
    // The record timer's recording type.
    virtual int GetRecordingType() const = 0;
    // An "S" or "B" has gone out and its S or B line has not come (nor been
    // given up as lost).
    virtual bool AnswerAwaited() const = 0;

    // Timers 100 (connection watchdog) and 101 (no data); sending.
    virtual void StartTimer(unsigned id, int ms) = 0;
    virtual void StopTimer(unsigned id) = 0;
    virtual int SendCommand(std::string_view text) = 0;

    // The controls.
    virtual void NimbrelSetPelnoConnected(int connected) = 0;
    virtual void NimbrelMode(int mode) = 0;
    virtual void MendraSetPelnoConnected(int connected) = 0;
    virtual void MendraPelnoStatus(int mode, int recordingType, int value) = 0;
    virtual void VardleMode(int mode) = 0;
    virtual void VardleStatusMode(int status) = 0;
    virtual void VardleErrorMode(int error) = 0;
    virtual void VardlePelnoStatus(int status, int error, int mode) = 0;
    virtual void VardleDoMessageBox(int message) = 0;
    virtual void BrevikPelnoMode(int mode) = 0;
    virtual void RecordingPelnoMode(int mode) = 0;
    virtual void ZerovaStoredDBError(int error) = 0;
    virtual void ZerovaPelnoInitialising() = 0;

    // Workflows of the dialog.
    virtual void EndSetupOperation(int completed) = 0;
    virtual void StopRecording(int ask, int recordingType) = 0;
    virtual void PostAddOnConnect(int connect) = 0;
    virtual void UpdateAddOnEnableState(int oldMode, int newMode) = 0;
    virtual int PushMeasuredValues() = 0;
    virtual void SendGraphValues() = 0;
    virtual void UpdateRecordingOnLine() = 0;
    virtual int PushSoilChamberValues() = 0;
    virtual void SendNextRequest() = 0;

    // Handlers of the line bodies.
    virtual int HandshakeConnecting(char letter, std::string_view body) = 0;
    virtual int HandshakeClock(char letter, std::string_view body) = 0;
    virtual int OnALine(int atLine) = 0;
    virtual int OnBLine(std::string_view body) = 0;
    virtual int OnCLine(std::string_view body) = 0;
    virtual int OnDLine(std::string_view body) = 0;
    virtual int OnGLine(std::string_view body) = 0;
    virtual int OnPLine(std::string_view body) = 0;
    virtual void OnSLine() = 0;
    virtual int OnTLine(std::string_view body, int& mode, int& status) = 0;
    virtual int OnXLine(std::string_view body) = 0;
    virtual int OnRLine(std::string_view body) = 0;
    virtual int OnDebugLine(std::string_view body) = 0;
    virtual int OnValueLine(char letter, std::string_view body) = 0;
    virtual int ParseFixedRecord(char letter, std::string_view body) = 0;
};
