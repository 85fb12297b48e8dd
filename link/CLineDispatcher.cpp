/*
 * Takes one framed line, clears the codes left by the line before, and hands the body to the sink
 * call that belongs to its letter. While the connection or the clock check is unfinished, the line
 * goes to Handshake instead, and until the fast rate is confirmed most letters only lead to a
 * renewed rate request. A line that gets through the switch yields a new mode, which Tail stores
 * and shows before it polls. Nothing is kept here between lines: all state is read from and
 * written to the sink, so the order of the calls matters.
 */
#include "link/CLineDispatcher.h"

namespace {

// Setup operations of the calibration control.
constexpr int kNoOperation = -1;
constexpr int kCalibration = 11;
constexpr int kCalibrationReset = 12;
constexpr int kCo2Midpoint = 13;
constexpr int kCalibrationCheck = 27;
constexpr int kStoredDiffBal = 51;
constexpr int kMaxCDetermination = 105;
constexpr int kMaxCEnding = 106;

constexpr int kInitialiseRequested = 70;
// Put into both codes before a line is handled, so that a code from an earlier line is not taken
// for this one's.
constexpr int kNoValue = -99;

// Text of spaces alone gives an empty view; leading spaces stay. The result points into the
// caller's line.
std::string_view TrimRight(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

int CLineDispatcher::DispatchLine(std::string_view line, ILineSink& sink) {
    if (!sink.IsPortOpen()) {
        return 1;
    }
    // Checked before the sink is changed: a malformed line leaves the watchdog, the codes and the
    // mode as they were.
    if (line.size() != kLineLength || line[0] != ' ') {
        return 0;
    }
    sink.StopTimer(kConnectionWatchdogTimer);
    sink.SetStatusCode(kNoValue);
    sink.SetErrorCode(kNoValue);
    int newMode = -1;

    const char letter = line[1];
    const std::string_view body = TrimRight(line.substr(2));

    // Either condition is enough to keep the line from the switch below.
    if (sink.GetConnecting() == 1 || sink.GetClockChecked() == 0) {
        return Handshake(letter, body, sink);
    }

    // Until the analyser runs at the fast data rate, every line but the
    // answers to the rate change asks for it again, unless the answer to a
    // request is still to come: a second request would cancel the line the
    // analyser waits for, and the answers then coming would be paired with
    // the wrong lines (a late S line taking a block number, a late empty B
    // line taking a block of the transfer that follows).
    if (sink.GetRateConfirmed() == 0 && letter != 'S' && letter != 'B') {
        if (!sink.AnswerAwaited()) {
            // Stored before the letter goes out, so that the text is in place when a later line
            // has the stored command sent, as the V case does.
            sink.SetStoredCommand("8,0\r");
            sink.SendCommand("S");
        }
        // Started whether or not a request went out. Tail is skipped here, so the instrument mode
        // stays as it was.
        sink.StartTimer(kNoDataTimer, kNoDataMs);
        return 1;
    }

    // Cleared only for an A line whose handler returns 1; every other line that reaches Tail
    // polls.
    bool poll = true;
    int result = 1;
    switch (letter) {
        case 'A':
            // Nothing sent is no failure: the poll then runs as usual.
            if (sink.OnALine(1) == 1) {
                poll = false;
            }
            newMode = 100;
            break;
        case 'B':
            result = sink.OnBLine(body);
            // A zero leaves before Tail, so neither mode nor displays change; any other result is
            // passed on to the caller.
            if (result == 0) {
                return 0;
            }
            newMode = 15;
            sink.VardleStatusMode(3);
            break;
        case 'C':
            result = sink.OnCLine(body);
            if (result == 0) {
                return 0;
            }
            // Read back after the handler has run, so that Tail keeps a mode the handler has set.
            newMode = sink.GetInstrumentMode();
            break;
        case 'D':
            result = sink.OnDLine(body);
            if (result == 0) {
                return 0;
            }
            newMode = sink.GetInstrumentMode();
            break;
        case 'E': {
            result = sink.OnValueLine('E', body);
            if (result == 0) {
                return 0;
            }
            newMode = -2;
            const int error = sink.GetErrorCode();
            const int operation = sink.GetSetupOperation();
            // Error 77 ends the four calibration operations with a message, while 77, 82 and 88
            // end operation 51. Error 82 during operation 51 thus takes the second branch, but
            // during operation 11 it takes neither and the operation goes on.
            if (error == 77 && (operation == kCalibration || operation == kCalibrationReset ||
                                operation == kCo2Midpoint || operation == kCalibrationCheck)) {
                sink.VardleDoMessageBox(77);
                sink.EndSetupOperation(0);
                sink.SetSetupOperation(kNoOperation);
            } else if ((error == 77 || error == 82 || error == 88) && operation == kStoredDiffBal) {
                sink.ZerovaStoredDBError(error);
                sink.SetSetupOperation(kNoOperation);
            }
            sink.VardleErrorMode(error);
            break;
        }
        case 'F':
            newMode = 26;
            sink.VardleMode(26);
            sink.BrevikPelnoMode(26);
            sink.VardleStatusMode(4);
            sink.MendraPelnoStatus(26, -1, 0);
            // During setup the connection is kept; otherwise recording stops and connecting starts
            // over.
            if (sink.GetSetupActive() == 1) {
                sink.ZerovaPelnoInitialising();
            } else {
                // Switched off or reinitialised: start the handshake again.
                if (sink.GetInitialiseRequested() == kInitialiseRequested) {
                    sink.SetInitialiseRequested(0);
                    sink.VardleErrorMode(1211);
                } else {
                    sink.VardleErrorMode(1210);
                }
                sink.StopRecording(0, -1);
                sink.PostAddOnConnect(0);
                // From the next line on, Handshake gets the lines for as long as this flag stays
                // 1.
                sink.SetConnecting(1);
            }
            break;
        case 'G':
            result = sink.OnGLine(body);
            if (result == 0) {
                return 0;
            }
            newMode = sink.GetInstrumentMode();
            break;
        case 'M':
            result = sink.ParseFixedRecord('M', body);
            // Only 1 counts as success here. The mode is set directly because Tail is not reached
            // on this path.
            if (result != 1) {
                sink.SetInstrumentMode(-3);
                return 0;
            }
            newMode = 40;
            break;
        case 'O':
            newMode = 25;
            sink.SetStoredCommand("0");
            sink.SendCommand("B");
            break;
        case 'P':
            result = sink.OnPLine(body);
            if (result == 0) {
                return 0;
            }
            newMode = 30;
            break;
        case 'R':
            // A zero ends the work on this line without Tail, yet the caller still gets 1 and does
            // not see a rejected line.
            if (sink.OnRLine(body) == 0) {
                return 1;
            }
            newMode = 60;
            break;
        case 'S':
            sink.OnSLine();
            newMode = 16;
            sink.VardleStatusMode(5);
            break;
        case 'T': {
            // Starting values handed to OnTLine; what they hold after the call becomes the new
            // mode and the status shown.
            int mode = 101;
            int status = 70;
            result = sink.OnTLine(body, mode, status);
            if (result == 0) {
                return 0;
            }
            newMode = mode;
            if (sink.IsPortOpen()) {
                sink.VardleStatusMode(status);
            }
            break;
        }
        case 'V':
            newMode = 90;
            sink.SendCommand(sink.GetStoredCommand());
            break;
        case 'W':
            result = sink.OnValueLine('W', body);
            if (result == 0) {
                return 0;
            }
            newMode = 1;
            break;
        case 'X':
            result = sink.OnXLine(body);
            if (result == 0) {
                return 0;
            }
            newMode = sink.GetInstrumentMode();
            break;
        case 'Y':
            result = sink.OnValueLine('Y', body);
            if (result == 0) {
                return 0;
            }
            newMode = 6;
            break;
        case 'Z':
            result = sink.OnValueLine('Z', body);
            if (result == 0) {
                return 0;
            }
            newMode = 5;
            break;
        default: {
            // Other letters count only during operations 105 and 106. The operation is read before
            // the handler runs, so a change made by the handler does not alter the mode chosen
            // below.
            const int operation = sink.GetSetupOperation();
            if (operation != kMaxCDetermination && operation != kMaxCEnding) {
                return 0;
            }
            result = sink.OnDebugLine(body);
            if (result != 1) {
                return 0;
            }
            newMode = operation == kMaxCDetermination ? 105 : -1;
            break;
        }
    }

    // With the port closed by now, the displays are left alone and no request goes out; the result
    // is 1 whatever the handler returned.
    if (!sink.IsPortOpen()) {
        return 1;
    }
    Tail(newMode, poll, sink);
    return result;
}

// Returns 1 in every case, so no line of this phase is reported as rejected. E and F lines are
// settled first, whichever step is running; the others go to the connecting step, or to the clock
// step once connecting is no longer 1.
int CLineDispatcher::Handshake(char letter, std::string_view body, ILineSink& sink) {
    const int recordingType = sink.GetRecordingType();
    sink.NimbrelSetPelnoConnected(1);
    sink.MendraSetPelnoConnected(1);
    sink.MendraPelnoStatus(26, recordingType, 0);
    if (letter == 'E') {
        sink.OnValueLine('E', body);
        sink.SetInstrumentMode(-2);
        sink.VardleErrorMode(sink.GetErrorCode());
        return 1;
    }
    if (letter == 'F') {
        sink.SetInstrumentMode(26);
        sink.SetStatusCode(-1);
        sink.VardleMode(26);
        sink.VardleStatusMode(4);
        sink.NimbrelMode(26);
        sink.BrevikPelnoMode(26);
        sink.MendraPelnoStatus(26, recordingType, 0);
        sink.SendGraphValues();
        sink.StartTimer(kNoDataTimer, kNoDataMs);
        return 1;
    }
    if (sink.GetConnecting() == 1) {
        // A non-zero answer starts the no-data timer; zero resets the retry count and leaves the
        // timer alone.
        if (sink.HandshakeConnecting(letter, body) != 0) {
            sink.StartTimer(kNoDataTimer, kNoDataMs);
        } else {
            sink.SetHandshakeRetries(0);
        }
        return 1;
    }
    if (sink.HandshakeClock(letter, body) != 0) {
        sink.StartTimer(kNoDataTimer, kNoDataMs);
    }
    return 1;
}

void CLineDispatcher::Tail(int newMode, bool poll, ILineSink& sink) {
    if (sink.GetAddOnType() != 0) {
        // Needs the old mode beside the new one, so it must run before the mode is overwritten
        // below.
        sink.UpdateAddOnEnableState(sink.GetInstrumentMode(), newMode);
    }
    sink.SetInstrumentMode(newMode);
    // Mode 40, as an M line sets it, ends operation 106; from then on the default case rejects
    // unlisted letters again.
    if (newMode == 40 && sink.GetSetupOperation() == kMaxCEnding) {
        sink.SetSetupOperation(kNoOperation);
    }
    const bool soil = sink.GetSoilChamberMode() == 1;
    if (soil) {
        sink.BrevikPelnoMode(newMode);
    } else {
        sink.NimbrelMode(newMode);
        sink.RecordingPelnoMode(newMode);
    }
    sink.MendraPelnoStatus(newMode, sink.GetRecordingType(), 0);
    // These two modes are shown together with the status and error codes, the others by the mode
    // alone.
    if (newMode == 40 || newMode == 50) {
        sink.VardlePelnoStatus(sink.GetStatusCode(), sink.GetErrorCode(), newMode);
    } else {
        sink.VardleMode(newMode);
    }
    // In modes 51, 11 and 12 no values are passed on, to the displays or to the recording.
    if (newMode != 51 && newMode != 11 && newMode != 12) {
        if (soil) {
            sink.PushSoilChamberValues();
        } else {
            sink.PushMeasuredValues();
            sink.UpdateRecordingOnLine();
            sink.SendGraphValues();
        }
    }
    // Comes last, so that the next request goes out with the new mode already stored.
    if (poll) {
        sink.SendNextRequest();
    }
}
