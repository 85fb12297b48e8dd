// The handshake after the port opens: the analyser's identity and memory
// (block 8), its clock (block 6), the fast data rate, and the connection log.
#include "app/CMainDlg.h"
#include "platform/core/Dates.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

namespace {

constexpr int kMaxFields = 32;
constexpr int kMaxRetries = 5;
constexpr int kConnectionErrorNoBlock8 = 4;
constexpr int kConnectionErrorNoBlock6 = 5;
constexpr int32_t kMemoryChecksum = 123456;
constexpr int kRecordSlots = 1023;
constexpr int kRecordSize = 32;
constexpr float kTuningFirmware = 1.78f;

bool IsDataLine(char letter) {
    return letter == 'M' || letter == 'W' || letter == 'Y' || letter == 'Z';
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

int CMainDlg::HandshakeConnecting(char letter, std::string_view body) {
    if (connecting == 0) {
        return 1;
    }
    if (letter == 'B' && body.empty()) {
        vardleCtrl.StatusMode(2);
        SendCommand("8");
        return 1;
    }
    if (letter == 'B' && StartsWith(body, "8,")) {
        return OnBlock8(body.substr(2));
    }
    // Sent before the analyser had the request: it says nothing of the
    // answer, and asking again would put a second request in its way.
    if (IsDataLine(letter) && LineSentBeforeLastCommand()) {
        return 1;
    }
    if (!IsDataLine(letter)) {
        // Ends whatever the analyser is doing.
        SendCommand("Q");
    }
    SendCommand("B");
    if (watchdogTimerId == 0 && connecting == 1) {
        StartTimer(kWatchdogTimer, 1000);
    }
    vardleCtrl.StatusMode(1);
    if (handshakeRetries >= kMaxRetries) {
        DisconnectInstrument(1);
        PostToSelf(UM_CONNECTION_ERROR, kConnectionErrorNoBlock8, 0);
        return 0;
    }
    ++handshakeRetries;
    return 1;
}

int CMainDlg::HandshakeClock(char letter, std::string_view body) {
    if (clockChecked == 1) {
        return 1;
    }
    if (letter == 'B' && body.empty()) {
        vardleCtrl.StatusMode(42);
        SendCommand("6");
        return 1;
    }
    if (letter == 'B' && StartsWith(body, "6,")) {
        return OnBlock6(body.substr(2));
    }
    if (IsDataLine(letter) && LineSentBeforeLastCommand()) {
        return 1;
    }
    if (letter == 'S') {
        vardleCtrl.StatusMode(40);
        SendCommand(storedCommand);
        return 1;
    }
    if (!IsDataLine(letter)) {
        SendCommand("Q");
    }
    SendCommand("B");
    if (watchdogTimerId == 0 && clockChecked == 0) {
        StartTimer(kWatchdogTimer, 1000);
    }
    if (handshakeRetries >= kMaxRetries) {
        DisconnectInstrument(1);
        PostToSelf(UM_CONNECTION_ERROR, kConnectionErrorNoBlock6, 0);
        return 0;
    }
    ++handshakeRetries;
    return 1;
}

int CMainDlg::OnBlock8(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 7) {
        return 0;
    }
    StopTimer(kWatchdogTimer);
    Block8Values& b = block8;
    b.checksum = static_cast<int32_t>(v[0]);
    b.recordPointer = static_cast<int32_t>(v[1]);
    b.freeRecords = static_cast<int16_t>(static_cast<int32_t>(v[2]));
    b.firmwareVersion = v[3];
    b.serialNumber = static_cast<int16_t>(static_cast<int32_t>(v[4]));
    b.instrumentType = static_cast<int16_t>(static_cast<int32_t>(v[5]));
    b.dataFrequency = static_cast<int16_t>(static_cast<int32_t>(v[6]));

    const std::string userName = mendraCtrl.GetSzUserName();
    const std::string userEmail = mendraCtrl.GetSzUserEmail();
    if (connecting == 1) {
        if (!CheckFirmware(b.firmwareVersion)) {
            return 0;
        }
        OpenConnectionLog();
        online = 1;
        host_.KeepScreenOn(true);
        if (pcSleepAllowed == 1) {
            // The analyser answered after the connection error gave the PC
            // its own time-outs back: kept awake again while connected.
            pcSleepAllowed = 0;
            vardleCtrl.StartBatteryTimeOutDisable();
        }
        connecting = 0;
        nimbrelCtrl.SetPelnoConnected(1);
        mendraCtrl.SetPelnoConnected(1);
        brevikCtrl.SetPelnoConnected(1);
        vardleCtrl.SetPelnoConnected(1);
        recordingCtrl.SetPelnoConnected(1);
        EnableOnlineMenus(1);
        if (addOnType != 0) {
            PostToSelf(UM_ADDON_CONNECT, 1, 0);
        }
        vardleCtrl.StatusMode(7);
        diagnosticsCtrl.BLine8(b.checksum, static_cast<int16_t>(b.recordPointer), b.freeRecords,
                               b.firmwareVersion, b.serialNumber, b.instrumentType,
                               b.dataFrequency);
        brevikCtrl.PelnoInfoGeneral(b.instrumentType, b.serialNumber, b.firmwareVersion,
                                    b.dataFrequency, userName, userEmail);
        plotwickCtrl.DataFrequency(b.dataFrequency == 0 ? 1.6f : 3.2f);
    }
    mendraCtrl.QInfoB8(b.checksum, b.recordPointer, b.freeRecords, b.firmwareVersion,
                       b.serialNumber, b.instrumentType, b.dataFrequency);
    brevikCtrl.PelnoInfoGeneral(b.instrumentType, b.serialNumber, b.firmwareVersion,
                                b.dataFrequency, userName, userEmail);

    if (b.dataFrequency != 0) {
        // Ask for the fast rate; the analyser reports block 8 again. An "S"
        // whose S line is still to come carries the line already: another
        // would cancel it.
        rateConfirmed = 0;
        transferStep = 100;
        storedCommand = platform::Format("8,%d\r", 0);
        if (!AnswerAwaited()) {
            SendCommand("S");
        }
        rateChangeSent = 1;
        return 1;
    }
    rateConfirmed = 1;
    if (rateChangeSent == 1) {
        rateChangeSent = 0;
        transferStep = 0;
    }
    if (!CheckMemoryPointer(b.checksum, b.recordPointer, b.freeRecords)) {
        // Clearing the record memory loses the analyser's stored records:
        // only with the user's consent.
        const int answer = MessageBox(
            "PELNO Memory is Corrupt.\r\nClear the PELNO record memory?\r\nRecords stored in "
            "the PELNO will be lost.",
            platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDYES) {
            SendCommand("M");
            // assign() rather than "=": g++ 12 gives a false -Wrestrict for
            // the literal here in the release build.
            storedCommand.assign(1, '8');
            SendCommand("B");
            return 1;
        }
    }
    if (transferStep != 100) {
        transferOn = 1;
        transferStep = 2;
    } else {
        transferOn = 0;
    }
    return 1;
}

int CMainDlg::CheckFirmware(float version) {
    const int major = static_cast<int>(version);
    if (major != 1) {
        DisconnectInstrument(1);
        connecting = 0;
        // A newer firmware is named as such: telling the user it is older
        // would send them looking for the wrong update.
        const char* format =
            major < 1 ? "Incorrect Eprom Version. Connection Closed\r\nCannot Run the current "
                        "PELNO with this software\r\nReceived = %.2f\r\nExpected Major Version = %d"
                      : "PELNO Eprom is a newer version than the software\r\nCannot Run the "
                        "current PELNO with this software\r\nReceived = %.2f\r\nExpected Major "
                        "Version = %d";
        MessageBox(platform::Format(format, static_cast<double>(version), 1), platform::MB_OK);
        return 0;
    }
    StopTimer(kWatchdogTimer);
    connecting = 0;
    firmwareSupportsTuning = IsEpromAtLeast(version, kTuningFirmware);
    if (!firmwareSupportsTuning) {
        ledTuneState = 60;
        ledTuneRefusedShown = 1;
        ledTuneCount = 0;
        UpdateLedTuningMenu(0);
    } else if (mendraCtrl.CanLEDTune() == 2) {
        UpdateLedTuningMenu(1);
        ResetTuningStates(1, 0, 0);
    } else {
        // No LED light unit to tune: the states are reset without asking for a
        // tuning (as the parameter transfer does), or the request poll would
        // try one, find no cuvette and show its refusal unasked.
        ResetTuningStates(1, 0, 1);
        UpdateLedTuningMenu(0);
    }
    return 1;
}

int CMainDlg::CheckMemoryPointer(int32_t checksum, int32_t recordPointer, int16_t freeRecords) {
    return checksum == kMemoryChecksum &&
           (kRecordSlots - freeRecords) * kRecordSize == recordPointer;
}

int CMainDlg::IsEpromAtLeast(float version, float minimum) {
    return version >= 1.0f && version >= minimum;
}

void CMainDlg::OpenConnectionLog() {
    CloseConnectionLog();
    const platform::DateTime now = platform::LocalNow(loop_.GetClock());
    const std::string name = platform::Format(
        "PLN2_%03d_%s.log", block8.serialNumber,
        platform::Format("%02d%02d_%02d%02d", now.hour, now.minute, now.day, now.month).c_str());
    // Appended to: a reconnection within the same minute must not overwrite
    // the lines of the one before.
    if (!connectionLog.Open(platform::PathJoin(appFolder, name),
                            platform::File::modeWrite | platform::File::modeCreate |
                                platform::File::modeNoTruncate)) {
        return;
    }
    try {
        connectionLog.SeekToEnd();
    } catch (const platform::FileException&) {
        connectionLog.Abort();
    }
}

void CMainDlg::CloseConnectionLog() {
    if (!connectionLog.IsOpen()) {
        return;
    }
    const std::string path = connectionLog.GetFilePath();
    int64_t length = -1;
    try {
        length = connectionLog.GetLength();
        connectionLog.Close();
    } catch (const platform::FileException&) {
        // A late write failure of the log must not stop the disconnect.
        connectionLog.Abort();
        length = -1;
    }
    // A connection without diagnostics lines leaves no empty log behind.
    if (length == 0) {
        try {
            platform::File::Remove(path);
        } catch (const platform::FileException&) {
            // Left as it is: an empty file is harmless.
        }
    }
}

int CMainDlg::OnBlock6(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 6) {
        return 0;
    }
    // A clock field outside its range makes the block malformed: day, month,
    // year within the millennium, hour, minute, second. A clock that was never
    // set (zero but for the minute) is reported below.
    static constexpr float kClockMax[6] = {31, 12, 999, 23, 59, 59};
    const bool unset = v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && v[5] == 0;
    for (int i = 0; i < 6; ++i) {
        const float least = i < 2 && !unset ? 1.0f : 0.0f;
        if (!(v[i] >= least && v[i] <= kClockMax[i])) {
            return 0;
        }
    }
    ClockValues& a = analyserClock;
    a.day = static_cast<int>(v[0]);
    a.month = static_cast<int>(v[1]);
    a.year = static_cast<int>(v[2]);
    a.hour = static_cast<int>(v[3]);
    a.minute = static_cast<int>(v[4]);
    a.second = static_cast<int>(v[5]);
    const platform::DateTime now = platform::LocalNow(loop_.GetClock());
    pcClock = ClockValues{now.day, now.month, now.year, now.hour, now.minute, now.second};
    mendraCtrl.PlnSysTime(FormatTimesAtDownload());
    if (clockChecked == 1) {
        return 1;
    }
    vardleCtrl.StatusMode(42);

    const platform::DateTime analyser{
        now.year / 1000 * 1000 + a.year, a.month, a.day, a.hour, a.minute, a.second};
    // The whole difference counts: a clock wrong by whole days is wrong too.
    const int64_t hours = platform::DiffSeconds(now, analyser) / 3600;
    if (hours >= -1 && hours <= 1) {
        vardleCtrl.StatusMode(41);
        clockChecked = 1;
        return 1;
    }
    if (a.day + a.month + a.year + a.hour + a.second == 0 || now.year < 2000) {
        vardleCtrl.ErrorMode(a.day + a.month + a.year + a.hour + a.second == 0 ? 1200 : 1201);
        vardleCtrl.StatusMode(41);
        clockChecked = 1;
        return 1;
    }
    const std::string line =
        mendraCtrl.FormatBLine6(static_cast<int16_t>(now.day), static_cast<int16_t>(now.month),
                                static_cast<int16_t>(now.year % 1000),
                                static_cast<int16_t>(now.hour), static_cast<int16_t>(now.minute));
    if (line.empty()) {
        vardleCtrl.StatusMode(41);
        clockChecked = 1;
        return 1;
    }
    storedCommand = line;
    SendCommand("S");
    return 0;
}

std::string CMainDlg::FormatTimesAtDownload() {
    const ClockValues& p = pcClock;
    if (p.day == 0 && p.month == 0 && p.year == 0 && p.hour == 0 && p.minute == 0 &&
        p.second == 0) {
        return "Pelno time not received.";
    }
    const ClockValues& a = analyserClock;
    return platform::Format(
        "\r\nSystem Time\t= %02d/%02d/%d\t%02d:%02d:%02d\r\nPelno Time\t= "
        "%02d/%02d/%02d\t%02d:%02d:%02d\r\n[Times at Download]",
        p.month, p.day, p.year, p.hour, p.minute, p.second, a.month, a.day, a.year, a.hour,
        a.minute, a.second);
}
