// The measurement record and the analyser's short status, diagnostics and
// calibration lines, and what the controls are told after each line.
#include <chrono>
#include <thread>

#include "app/CMainDlg.h"
#include "link/CFixedRecord.h"
#include "link/CNumberedBody.h"
#include "platform/core/Text.h"

namespace {

// Size of the v arrays below and the limit passed to the parser with them. ParseFixedRecord reads
// up to v[24], so this must not go below 25.
constexpr int kMaxFields = 32;

// Going through int32_t drops the fraction toward zero, so 12.9 gives 12 and -3.7 gives -3. The
// value must fit the 32-bit step, and beyond 16 bits it wraps: 40000 comes out as -25536.
int16_t Short(float value) {
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

bool OneOf(int value, std::initializer_list<int> set) {
    for (const int v : set) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// Brief pause between two lines to the analyser, which needs it to take them
// apart.
void LineGap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

// Turns a fixed record into the shared measured values and returns 1, or returns 0 with nothing
// changed when the text cannot be joined or has the wrong number of values. The push methods below
// then read measured and instrumentMode, so this has to succeed before they show a new record.
int CMainDlg::ParseFixedRecord(char letter, std::string_view body) {
    const auto text = CFixedRecord::Join(letter, body);
    if (!text) {
        return 0;
    }
    float v[kMaxFields] = {};
    // The count must match the letter exactly. Since measured is written after this check, a short
    // or damaged record never leaves a mix of old and new values.
    if (valueParser.ParseCommaFields(*text, kMaxFields, v) != CFixedRecord::ValueCount(letter)) {
        return 0;
    }
    MeasurementValues& m = measured;
    m.day = Short(v[0]);
    m.month = Short(v[1]);
    m.hour = Short(v[2]);
    m.minute = Short(v[3]);
    m.second = Short(v[4]);
    m.probeType = Short(v[5]);
    m.co2r = v[6];
    m.co2d = v[7];
    m.par = Short(v[8]);
    m.mbr = v[9];
    m.mbd = v[10];
    m.tc = v[11];
    m.lar = v[12];
    m.flow = v[13];
    m.evap = v[14];
    m.gs = v[15];
    m.ltc = Short(v[16]);
    m.tl = v[17];
    m.pn = v[18];
    m.ci = v[19];
    // For 'P' the values from index 20 on are not read, so pressure, status, statusCode and the
    // battery fields keep what an earlier line left.
    if (letter != 'P') {
        m.pressure = Short(v[20]);
        m.status = Short(v[21]);
        statusCode = m.status;
    }
    // Probe type 3 needs two values rescaled: a lar of 2.5 becomes 25, and a flow of 0.5 with a ci
    // of 400 becomes 200. The step has to follow the assignment of ci, or flow would be multiplied
    // by the previous record's value.
    if (m.probeType == 3) {
        m.lar *= 10.0f;
        m.flow *= m.ci;
    }
    if (letter != 'P') {
        // A refused battery closes the connection; the record is still kept.
        CheckAnalyserBattery(Short(v[22]), v[23], v[24]);
    }
    instrumentMode = letter == 'M' ? 40 : letter == 'P' ? 30 : 50;
    // Mode 40 comes from an 'M' record, so 'P' and the other letters start no add-on exchange. By
    // now measured is complete.
    if (instrumentMode == 40 && addOnType == 1) {
        ExchangeAddOnData();
    }
    return 1;
}

// The two readings arrive in tenths, so 123 is kept as 12.3. If the control turns the battery
// down, the instrument is disconnected first and then message 100 is raised; the result 0 tells
// the caller of it, though ParseFixedRecord goes on regardless.
int CMainDlg::CheckAnalyserBattery(int battery, float left, float right) {
    analyserLeftBattery = left * 0.1f;
    analyserRightBattery = right * 0.1f;
    analyserBatteryInUse = static_cast<int16_t>(battery);
    if (!vardleCtrl.GetBatteryStatus(analyserBatteryInUse, analyserLeftBattery,
                                     analyserRightBattery, 0)) {
        DisconnectInstrument(1);
        vardleCtrl.DoMessageBox(100);
        return 0;
    }
    return 1;
}

void CMainDlg::PushDumpValues() {
    const MeasurementValues& m = measured;
    nimbrelCtrl.LoadTime(m.day, m.month, m.hour, m.minute, m.second);
    nimbrelCtrl.LoadCalculated(m.evap, m.gs, m.tl, m.pn, m.ci, static_cast<float>(m.pressure));
    nimbrelCtrl.LoadVarious(m.probeType, m.ltc, m.tc, m.lar, m.par, m.flow);
    nimbrelCtrl.LoadOthers(m.probeType, m.ltc, m.pressure, m.status);
    nimbrelCtrl.LoadGases(m.co2r, m.co2d, m.mbr, m.mbd);
}

// Makes a round trip: the record is loaded into the control, which is then asked for its real-time
// values, and these replace the ones in measured. Whoever reads measured afterwards gets the
// control's figures, not those of the line. It returns 1 even when the rate is unconfirmed or the
// mode is not 40 and nothing was pushed.
int CMainDlg::PushMeasuredValues() {
    if (rateConfirmed != 1 || instrumentMode != 40) {
        return 1;
    }
    PushDumpValues();
    MeasurementValues& m = measured;
    auto value = [this](int16_t index) {
        return static_cast<float>(nimbrelCtrl.GetRealTimeValues(index));
    };
    // With 13 values on offer, the first ten replace their counterparts. With any other count just
    // index 4 is taken, because vpd is not part of the record and ParseFixedRecord does not set
    // it.
    if (nimbrelCtrl.GetRealTimeCount() == 13) {
        m.co2r = value(0);
        m.co2d = value(1);
        m.mbr = value(2);
        m.mbd = value(3);
        m.vpd = value(4);
        m.evap = value(5);
        m.tl = value(6);
        m.gs = value(7);
        m.pn = value(8);
        m.ci = value(9);
    } else {
        m.vpd = value(4);
    }
    return 1;
}

void CMainDlg::SendGraphValues() {
    // Mode 50, which an 'X' record sets, is not in the list, so stored sets do not reach the
    // graph.
    if (!OneOf(instrumentMode, {-2, 1, 5, 6, 26, 30, 40, 101, 102})) {
        return;
    }
    const MeasurementValues& m = measured;
    plotwickCtrl.CalculatedVariables(m.pn, m.ci, m.evap, m.tl, m.gs, m.vpd);
    plotwickCtrl.PelnoMode(static_cast<int16_t>(instrumentMode));
    // Mode 30 stands for a 'P' record, for which ParseFixedRecord runs no add-on exchange; the
    // add-on values are left out here too.
    if (instrumentMode != 30 && addOnType == 1) {
        plotwickCtrl.PluginVariables(1, addOnValue1, addOnValue2);
    }
    plotwickCtrl.MeasuredVariables(m.co2r, m.co2d, m.mbr, m.mbd, m.par);
}

// A result of 1 says that the rate is confirmed and the chamber mode is on, not that values went
// out: outside mode 40 nothing is passed on.
int CMainDlg::PushSoilChamberValues() {
    if (rateConfirmed != 1 || soilChamberMode != 1) {
        return 0;
    }
    if (instrumentMode == 40) {
        const MeasurementValues& m = measured;
        brevikCtrl.GetTime(m.day, m.month, m.hour, m.minute, m.second);
        brevikCtrl.GkqValues(m.probeType, m.co2r, m.mbr, m.par, m.tc, m.pressure, m.status);
    }
    return 1;
}

// Sends commands in two steps: "A" goes out while the command waits in queuedCommand, and a later
// call with atLine set sends it. Example: with addOnInfoRequest at -7 and an empty queue, a call
// with atLine 0 sends "A", queues "7" and turns the request into 7. The next call with atLine 1
// sends "7", and one more with nothing queued sets the request back to 0.
int CMainDlg::OnALine(int atLine) {
    int result = 0;
    // Stays true just for an "A" line that found nothing queued; below, that means the analyser's
    // "A" is not the cue for a command of ours.
    bool announce = atLine != 0;
    bool sent = false;
    if (atLine && !queuedCommand.empty()) {
        SendCommand(queuedCommand);
        queuedCommand.clear();
        // One held value moves up for each command sent, so a list of them drains in order, one
        // per "A" line. The "A" for the value moved up is sent further down in this same call.
        if (!heldAlarmLines.empty()) {
            // The chamber's next alarm-line value goes with the next "A".
            queuedCommand = heldAlarmLines.front();
            heldAlarmLines.pop_front();
            alarmAskedAtMs = loop_.GetClock().NowMs();
        }
        result = 1;
        announce = false;
        sent = true;
        if (addOnInfoCount < 0) {
            // Request 8 is finished as soon as its command has gone out. Request 7 stays open and
            // starts its count at 0.
            if (addOnInfoRequest == 8) {
                addOnInfoRequest = 0;
            } else if (addOnInfoRequest == 7) {
                addOnInfoCount = 0;
            }
        }
    }
    if (addOnInfoRequest != 0) {
        if (sent) {
            LineGap();
        }
        // A command already queued goes before the add-on request, which keeps its value and is
        // looked at again on a later call.
        if (!queuedCommand.empty()) {
            SendCommand("A");
            return 1;
        }
        // A negative number marks a request not yet sent. Flipping the sign keeps it from being
        // queued twice, and the positive number is itself the command text.
        if (addOnInfoRequest < 0) {
            LineGap();
            SendCommand("A");
            addOnInfoRequest = -addOnInfoRequest;
            queuedCommand = std::to_string(addOnInfoRequest);
            return 1;
        }
        // An "A" line with nothing queued closes the open request: the count becomes 0 after
        // request 7 and -1 after any other.
        if (announce) {
            queuedCommand.clear();
            addOnInfoCount = addOnInfoRequest == 7 ? 0 : -1;
            addOnInfoRequest = 0;
            return 1;
        }
        return result;
    }
    if (!announce && !queuedCommand.empty()) {
        if (sent) {
            LineGap();
        }
        SendCommand("A");
    }
    return result;
}

// Handles lines of one number after a comma, such as ",57", which for 'W' is passed on as 5.7. A
// number that fails the check becomes -1 and still reaches the letter's handler, so 'E' would then
// store -1. The limits of ten million keep the cast to int in range.
int CMainDlg::OnValueLine(char letter, std::string_view body) {
    if (body.empty() || body[0] != ',') {
        return 0;
    }
    const std::string rest(body.substr(1));
    const float v = valueParser.CheckFloat(rest, 1e7f, -1e7f, 0, 0) == CValueParser::kGood
                        ? valueParser.GetFloat(rest)
                        : -1.0f;
    const int n = static_cast<int>(v);
    switch (letter) {
        case 'E':
            errorCode = static_cast<int16_t>(n);
            return 1;
        case 'W':
            vardleCtrl.WarmUp(v * 0.1f);
            return 1;
        case 'X':
            return RequestNextStoredSet(n);
        case 'Y':
            return OnDiffBalCount(n);
        case 'Z':
            return OnZeroCount(n);
        default:
            return 0;
    }
}

int CMainDlg::OnDiffBalCount(int count) {
    vardleCtrl.ZeroDiffBal(6, static_cast<int16_t>(count));
    // The setup control follows the count just during these setup operations, while the status
    // control is told every time. OnZeroCount works the same way but also accepts operation 105.
    if (OneOf(setupOperation, {11, 12, 13, 27, 51})) {
        zerovaCtrl.PelnoMode(6);
        zerovaCtrl.ZeroDiffBal(1, static_cast<int16_t>(count));
    }
    return 1;
}

int CMainDlg::OnZeroCount(int count) {
    vardleCtrl.ZeroDiffBal(5, static_cast<int16_t>(count));
    // A zero count has arrived, so the flag for a coming automatic zero is cleared, whatever setup
    // operation is running.
    recordTimer.willAutoZero = 0;
    if (OneOf(setupOperation, {11, 12, 13, 27, 51, 105})) {
        zerovaCtrl.PelnoMode(5);
        zerovaCtrl.ZeroDiffBal(0, static_cast<int16_t>(count));
    }
    return 1;
}

// An empty body is the cue to send the command kept in storedCommand, which is then cleared so
// that it goes out once. Any other body is logged, split into a page number and its values, and
// handed to that page's method, whose result is returned.
int CMainDlg::OnDLine(std::string_view body) {
    if (body.empty()) {
        diagScreenAnswerDue = 0;
        SendCommand(storedCommand);
        storedCommand.clear();
        vardleCtrl.StatusMode(91);
        return 1;
    }
    // Logging comes before the split, so lines that are refused below are in the log as well.
    if (connectionLog.IsOpen()) {
        try {
            connectionLog.Write(
                platform::Format("D%.*s\r\n", static_cast<int>(body.size()), body.data()));
        } catch (const platform::FileException&) {
            // A log that cannot be written is given up; the connection goes on.
            connectionLog.Abort();
        }
    }
    const auto page = CNumberedBody::Split(body, 1, 5);
    if (!page) {
        return 0;
    }
    OnDiagnosticsScreenLine(page->number);
    switch (page->number) {
        case 1:
            return OnDiagnostics1(page->values);
        case 2:
            return OnDiagnostics2(page->values);
        case 3:
            return OnDiagnostics3(page->values);
        case 4:
            return OnDiagnostics4(page->values);
        default:
            return OnDiagnostics5(page->values);
    }
}

// Page 1 comes in two forms told apart by their field count: 8 fields give mode 94 and status 9,
// 10 fields give mode 93 and status 8. Any other count is refused before a control or the mode is
// touched.
int CMainDlg::OnDiagnostics1(std::string_view body) {
    const std::string text(body);
    const int count = valueParser.CountFields(text);
    if (count != 8 && count != 10) {
        return 0;
    }
    float v[kMaxFields] = {};
    valueParser.ParseCommaFields(text, count, v);
    if (count == 8) {
        diagnosticsCtrl.DLine1ZeroSet(Short(v[0]), v[1], v[2], v[3], v[4], Short(v[5]), Short(v[6]),
                                      Short(v[7]));
        instrumentMode = 94;
        vardleCtrl.StatusMode(9);
    } else {
        diagnosticsCtrl.DLine1Std(Short(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                  v[9]);
        instrumentMode = 93;
        vardleCtrl.StatusMode(8);
    }
    return 1;
}

// Pages 2 to 5 share one pattern: the value count must be exact, then the control gets the values
// and the mode and status follow the page number. Page 2 gives mode 95 and status 10, page 5 gives
// 98 and 13.
int CMainDlg::OnDiagnostics2(std::string_view body) {
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 7) {
        return 0;
    }
    diagnosticsCtrl.DLine2(v[0], v[1], v[2], v[3], v[4], Short(v[5]), Short(v[6]));
    vardleCtrl.StatusMode(10);
    instrumentMode = 95;
    return 1;
}

int CMainDlg::OnDiagnostics3(std::string_view body) {
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 10) {
        return 0;
    }
    diagnosticsCtrl.DLine3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    vardleCtrl.StatusMode(11);
    instrumentMode = 96;
    return 1;
}

int CMainDlg::OnDiagnostics4(std::string_view body) {
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 6) {
        return 0;
    }
    diagnosticsCtrl.DLine4(v[0], v[1], v[2], v[3], v[4], Short(v[5]));
    vardleCtrl.StatusMode(12);
    instrumentMode = 97;
    return 1;
}

int CMainDlg::OnDiagnostics5(std::string_view body) {
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 5) {
        return 0;
    }
    diagnosticsCtrl.DLine5(v[0], v[1], v[2], v[3], Short(v[4]));
    // Values 2 and 3 are in tenths here too. Unlike CheckAnalyserBattery, this page neither keeps
    // the readings in the dialog nor disconnects on the answer.
    vardleCtrl.GetBatteryStatus(Short(v[4]), v[2] * 0.1f, v[3] * 0.1f, 0);
    vardleCtrl.StatusMode(13);
    instrumentMode = 98;
    return 1;
}

// The number of values decides what the line is: 9 are gases with the battery readings, 5 a
// confirmation, 8 the calibration factors. An empty body is accepted without effect, and any other
// count is refused with the mode unchanged. The setup control is given its mode and values just
// while setupActive is set.
int CMainDlg::OnCLine(std::string_view body) {
    if (body.empty()) {
        return 1;
    }
    if (body[0] != ',') {
        return 0;
    }
    const std::string text(body.substr(1));
    float v[kMaxFields] = {};
    const int count = valueParser.ParseCommaFields(text, kMaxFields, v);
    if (count == 9) {
        // Must come before GetBatteryStatus below, which reads the three battery fields this call
        // fills.
        KeepCalibrationBattery(v[6], v[7], v[8]);
        instrumentMode = 10;
        if (setupActive) {
            zerovaCtrl.PelnoMode(10);
            zerovaCtrl.CalibGases(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        vardleCtrl.Mode(10);
        vardleCtrl.StatusMode(60);
        vardleCtrl.GetBatteryStatus(analyserBatteryInUse, analyserLeftBattery, analyserRightBattery,
                                    0);
    } else if (count == 5) {
        instrumentMode = 10;
        if (setupActive) {
            zerovaCtrl.PelnoMode(10);
            zerovaCtrl.CalibConfirmation(Short(v[0]), v[1], v[2], v[3], v[4]);
        }
        vardleCtrl.StatusMode(61);
    } else if (count == 8) {
        // For the factors the setup control is given the mode that was in force before this line,
        // so it is saved here; the dialog itself moves to mode 10 at the end.
        const int before = instrumentMode;
        KeepCalibrationFactors(v);
        if (setupActive) {
            zerovaCtrl.PelnoMode(static_cast<int16_t>(before));
        }
        vardleCtrl.StatusMode(59);
        instrumentMode = 10;
    } else {
        return 0;
    }
    return 1;
}

// Counterpart of OnCLine for mode 27, with two differences: an empty body is refused, and after
// the factors the setup control gets 27 rather than the earlier mode. There is no form with 5
// values.
int CMainDlg::OnGLine(std::string_view body) {
    if (body.empty() || body[0] != ',') {
        return 0;
    }
    const std::string text(body.substr(1));
    float v[kMaxFields] = {};
    const int count = valueParser.ParseCommaFields(text, kMaxFields, v);
    if (count == 9) {
        KeepCalibrationBattery(v[6], v[7], v[8]);
        instrumentMode = 27;
        vardleCtrl.GetBatteryStatus(analyserBatteryInUse, analyserLeftBattery, analyserRightBattery,
                                    0);
        vardleCtrl.StatusMode(62);
        if (setupActive) {
            zerovaCtrl.PelnoMode(27);
            zerovaCtrl.CalibCheckGases(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
    } else if (count == 8) {
        KeepCalibrationFactors(v);
        instrumentMode = 27;
        if (setupActive) {
            zerovaCtrl.PelnoMode(27);
        }
        vardleCtrl.StatusMode(63);
    } else {
        return 0;
    }
    return 1;
}

void CMainDlg::KeepCalibrationBattery(float battery, float left, float right) {
    analyserBatteryInUse = Short(battery);
    analyserLeftBattery = left * 0.1f;
    analyserRightBattery = right * 0.1f;
}

// The factors in use, from block 7 or from a calibration's C or G line: every
// control that shows them gets them. A calibration ended with "Use New" or a
// reset reports its factors after the function has ended, so they are not
// held back for a running function.
void CMainDlg::KeepCalibrationFactors(const float* values) {
    // The caller must supply at least eight values. They are copied first, and the controls are
    // then fed from the kept copy.
    for (int i = 0; i < 8; ++i) {
        calibrationFactors.values[i] = values[i];
    }
    const float* f = calibrationFactors.values;
    mendraCtrl.QInfoB7(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    zerovaCtrl.BLine7(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    diagnosticsCtrl.BLine7(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}

// Tells three shapes apart by the first comma. Without one the body is a fixed record; with a
// leading comma and 2 fields it is a single number for OnValueLine; with 8 fields it is an answer
// about a stored set. A comma anywhere else is refused.
int CMainDlg::OnXLine(std::string_view body) {
    if (body.empty()) {
        return 0;
    }
    const size_t comma = body.find(',');
    if (comma == std::string_view::npos) {
        // A record that cannot be read leaves mode -3 behind, whereas the refusals further down do
        // not touch the mode.
        if (ParseFixedRecord('X', body) != 1) {
            instrumentMode = -3;
            return 0;
        }
        instrumentMode = 50;
        const MeasurementValues& m = measured;
        zerovaCtrl.PelnoMode(50);
        zerovaCtrl.PelnoTime(m.day, m.month, m.hour, m.minute, m.second);
        zerovaCtrl.SDBGases(m.co2r, m.co2d, m.mbr, m.mbd);
        return 1;
    }
    if (comma != 0) {
        return 0;
    }
    const std::string text(body);
    // The leading comma counts as ending an empty first field, so ",5" has 2 fields. That is why 8
    // fields here become 7 values once the comma is cut off below.
    const int count = valueParser.CountFields(text);
    if (count == 2) {
        return OnValueLine('X', body);
    }
    if (count != 8) {
        return 0;
    }
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(text.substr(1), kMaxFields, v) != 7) {
        return 0;
    }
    // Only a first value of 6 confirms a stored set. Other numbers are accepted, with result 1,
    // but change nothing.
    if (Short(v[0]) == 6) {
        instrumentMode = 50;
        zerovaCtrl.StoredDBConfirmation(v[1], v[2], v[3], v[4], v[5], v[6]);
        vardleCtrl.StatusMode(51);
    }
    return 1;
}

// Asks the setup control for the command of the next stored set, built from the index and the
// block 4 settings, and keeps it in storedCommand while "S" goes out first. An empty command means
// there is nothing to request, which counts as success just when setupOperation is -1.
int CMainDlg::RequestNextStoredSet(int index) {
    const Block4Values& b = block4;
    storedCommand = zerovaCtrl.GetNextStoredDiffBal(
        static_cast<int16_t>(index), b.leafArea, b.flow, static_cast<float>(b.temperatureSet),
        static_cast<float>(b.parSet), b.co2Type, b.h2oType);
    if (storedCommand.empty()) {
        return setupOperation == -1 ? 1 : 0;
    }
    // SendCommand notes "S" as a request awaiting its answer; DispatchLine clears that on an S
    // line or an empty B line.
    SendCommand("S");
    vardleCtrl.StatusMode(50);
    instrumentMode = 50;
    return 1;
}

// Needs exactly ten values. The setup control is given the current mode, which this line leaves as
// it is.
int CMainDlg::OnDebugLine(std::string_view body) {
    float v[kMaxFields] = {};
    if (valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 10) {
        return 0;
    }
    zerovaCtrl.PelnoMode(static_cast<int16_t>(instrumentMode));
    vardleCtrl.StatusMode(75);
    zerovaCtrl.DebugData(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    return 1;
}
