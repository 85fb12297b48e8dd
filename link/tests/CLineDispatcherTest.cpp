/*
 * Runs single analyser lines through CLineDispatcher::DispatchLine against a fake dialog and
 * checks what comes out. Each table case puts the fake into a state and dispatches one
 * 79-character line; Check then compares the return value, the instrument mode left behind and the
 * whole ordered call log. Handler results, and the modes some handlers leave, are scripted in the
 * fake, so routing is tested apart from the parsing of line bodies. The expected logs are composed
 * from the entries special to a letter plus a shared tail, so a changed call order in the
 * dispatcher shows up in many cases at once.
 */
#include "link/CLineDispatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The dialog as the dispatcher sees it: state in plain fields, every call
// that reaches a control, a timer, the port or a handler written to a log.
class FakeSink : public ILineSink {
public:
    // State getters and setters touch only the fields and write nothing to the log. A state change
    // that matters must therefore be checked on its field, as Check does for instrumentMode and
    // single tests do for storedCommand, handshakeRetries and setupOperation.
    bool IsPortOpen() const override { return portOpen; }
    int GetConnecting() const override { return connecting; }
    void SetConnecting(int v) override { connecting = v; }
    int GetClockChecked() const override { return clockChecked; }
    int GetRateConfirmed() const override { return rateConfirmed; }
    int GetInstrumentMode() const override { return instrumentMode; }
    void SetInstrumentMode(int v) override { instrumentMode = v; }
    int GetStatusCode() const override { return statusCode; }
    void SetStatusCode(int v) override { statusCode = v; }
    int GetErrorCode() const override { return errorCode; }
    void SetErrorCode(int v) override { errorCode = v; }
    int GetSetupOperation() const override { return setupOperation; }
    void SetSetupOperation(int v) override { setupOperation = v; }
    int GetSetupActive() const override { return setupActive; }
    int GetInitialiseRequested() const override { return initialiseRequested; }
    void SetInitialiseRequested(int v) override { initialiseRequested = v; }
    void SetHandshakeRetries(int v) override { handshakeRetries = v; }
    const std::string& GetStoredCommand() const override { return storedCommand; }
    void SetStoredCommand(std::string_view v) override { storedCommand = v; }
    int GetSoilChamberMode() const override { return soilChamberMode; }
    int GetAddOnType() const override { return addOnType; }
    int GetRecordingType() const override { return recordingType; }
    bool AnswerAwaited() const override { return answerAwaited; }

    // Timers leave an entry and nothing else: no time passes and no timer ever fires. The id comes
    // first, so a start of the no-data watchdog reads StartTimer(101,5000).
    void StartTimer(unsigned id, int ms) override { Log("StartTimer", id, ms); }
    void StopTimer(unsigned id) override { Log("StopTimer", id); }
    // The text is logged raw, with its carriage return, so an expected entry must contain it too,
    // as in "Send(2,1\r)". Empty text answers 0, other text 1.
    int SendCommand(std::string_view text) override {
        log.push_back("Send(" + std::string(text) + ")");
        return text.empty() ? 0 : 1;
    }

    // Entries carry the control's name as a prefix because controls share call names:
    // SetPelnoConnected exists for Nimbrel and Mendra, PelnoMode for Brevik and Recording.
    void NimbrelSetPelnoConnected(int v) override { Log("Nimbrel.SetPelnoConnected", v); }
    void NimbrelMode(int v) override { Log("Nimbrel.NimbrelMode", v); }
    void MendraSetPelnoConnected(int v) override { Log("Mendra.SetPelnoConnected", v); }
    void MendraPelnoStatus(int a, int b, int c) override { Log("Mendra.PelnoStatus", a, b, c); }
    void VardleMode(int v) override { Log("Vardle.Mode", v); }
    void VardleStatusMode(int v) override { Log("Vardle.StatusMode", v); }
    void VardleErrorMode(int v) override { Log("Vardle.ErrorMode", v); }
    void VardlePelnoStatus(int a, int b, int c) override { Log("Vardle.PelnoStatus", a, b, c); }
    void VardleDoMessageBox(int v) override { Log("Vardle.DoMessageBox", v); }
    void BrevikPelnoMode(int v) override { Log("Brevik.PelnoMode", v); }
    void RecordingPelnoMode(int v) override { Log("Recording.PelnoMode", v); }
    void ZerovaStoredDBError(int v) override { Log("Zerova.StoredDBError", v); }
    void ZerovaPelnoInitialising() override { Log("Zerova.PelnoInitialising"); }

    void EndSetupOperation(int v) override { Log("EndSetupOperation", v); }
    void StopRecording(int a, int b) override { Log("StopRecording", a, b); }
    void PostAddOnConnect(int v) override { Log("PostAddOnConnect", v); }
    void UpdateAddOnEnableState(int a, int b) override { Log("UpdateAddOnEnableState", a, b); }
    // Log returns void, so the comma operator is what supplies the 1 that is returned.
    int PushMeasuredValues() override { return Log("PushMeasuredValues"), 1; }
    void SendGraphValues() override { Log("SendGraphValues"); }
    void UpdateRecordingOnLine() override { Log("UpdateRecordingOnLine"); }
    int PushSoilChamberValues() override { return Log("PushSoilChamberValues"), 1; }
    void SendNextRequest() override { Log("SendNextRequest"); }

    // The handshake steps pass the letter on, which puts it before the body in the entry:
    // HandshakeConnecting(M,1506).
    int HandshakeConnecting(char l, std::string_view b) override {
        return Handler("HandshakeConnecting", l, b);
    }
    int HandshakeClock(char l, std::string_view b) override {
        return Handler("HandshakeClock", l, b);
    }
    // Takes a number instead of a body and so bypasses Handler: closeInHandler has no effect here.
    // The result tells the dispatcher whether a command went out; with 0 the cases expect the
    // usual poll, with 1 none.
    int OnALine(int atLine) override { return Log("OnALine", atLine), Result("OnALine"); }
    // Letter 0 tells Handler to leave the letter out, since the name of the handler already shows
    // it.
    int OnBLine(std::string_view b) override { return Handler("OnBLine", 0, b); }
    int OnCLine(std::string_view b) override { return Handler("OnCLine", 0, b); }
    int OnDLine(std::string_view b) override { return Handler("OnDLine", 0, b); }
    int OnGLine(std::string_view b) override { return Handler("OnGLine", 0, b); }
    int OnPLine(std::string_view b) override { return Handler("OnPLine", 0, b); }
    void OnSLine() override { Log("OnSLine"); }
    // Both references are filled before the scripted result is looked up, so the caller gets tMode
    // and tStatus even when the result is set to 0.
    int OnTLine(std::string_view b, int& mode, int& status) override {
        mode = tMode;
        status = tStatus;
        return Handler("OnTLine", 0, b);
    }
    int OnXLine(std::string_view b) override { return Handler("OnXLine", 0, b); }
    int OnRLine(std::string_view b) override { return Handler("OnRLine", 0, b); }
    int OnDebugLine(std::string_view b) override { return Handler("OnDebugLine", 0, b); }
    int OnValueLine(char l, std::string_view b) override {
        // Stands in for the parsing of an E body, because the dispatcher's later steps depend on
        // the error code. For ",60" the comma is skipped and errorCode becomes 60; a body of one
        // character or none leaves it alone. The string copy gives atoi the terminating zero that
        // a string_view need not have.
        if (l == 'E' && b.size() > 1) {
            errorCode = std::atoi(std::string(b.substr(1)).c_str());
        }
        return Handler("OnValueLine", l, b);
    }
    int ParseFixedRecord(char l, std::string_view b) override {
        // Four characters are enough to recognise the record and keep padding out of the entry. A
        // shorter body is logged whole, since substr at position 0 cannot throw.
        return Handler("ParseFixedRecord", l, b.substr(0, 4));
    }

    // State.
    bool portOpen = true;
    // The defaults describe a finished handshake: not connecting, clock checked, rate confirmed. A
    // case without a setup therefore takes the normal route by letter, and handshake cases must
    // clear these flags themselves.
    int connecting = 0, clockChecked = 1, rateConfirmed = 1;
    // Mode 40 is the starting point, so a refused line that changes nothing is expected to end at
    // 40 again.
    int instrumentMode = 40, statusCode = 0, errorCode = 0;
    // The retries start at 3, not 0, so that a reset to 0 by the dispatcher can be seen.
    int setupOperation = -1, setupActive = 0, initialiseRequested = 0, handshakeRetries = 3;
    std::string storedCommand = "2,1\r";
    int soilChamberMode = 0, addOnType = 0, recordingType = -1;
    bool answerAwaited = false;
    // What the handlers do.
    std::map<std::string, int> results;  // default 1
    int handlerMode = 10;                // the mode a C, D, G or X handler leaves
    int tMode = 101, tStatus = 70;
    // When set, a call that goes through Handler closes the port on its way out, which lets a case
    // check that the dispatcher looks at the port again after the handler.
    bool closeInHandler = false;

    // One list for controls, timers, port and handlers, so that a comparison covers the order
    // between them and not just the calls themselves.
    std::vector<std::string> log;

private:
    // Casting to long lets unsigned timer ids and int arguments share one vector. Without
    // arguments the vector is empty and the entry is just "Name()"; with 101 and 5000 it is
    // "Name(101,5000)".
    template <class... Args>
    void Log(const char* name, Args... args) {
        const std::vector<long> values{static_cast<long>(args)...};
        std::string entry = std::string(name) + "(";
        for (size_t i = 0; i < values.size(); ++i) {
            entry += (i > 0 ? "," : "") + std::to_string(values[i]);
        }
        log.push_back(entry + ")");
    }
    // Uses find because the method is const and because a handler without an entry in results has
    // to succeed with 1, where operator[] would insert a 0.
    int Result(const std::string& name) const {
        auto it = results.find(name);
        return it == results.end() ? 1 : it->second;
    }
    // The entry is written first, then the mode and port are changed, then the result is returned.
    // A handler scripted to fail thus still logs its call and still leaves its mode.
    int Handler(const std::string& name, char letter, std::string_view body) {
        std::string entry = name + "(";
        if (letter != 0) {
            entry += std::string(1, letter) + ",";
        }
        log.push_back(entry + std::string(body) + ")");
        // These four handlers decide the mode themselves. For letters such as B or S the mode
        // comes from the dispatcher, so the fake must not touch it.
        if (name == "OnCLine" || name == "OnDLine" || name == "OnGLine" || name == "OnXLine") {
            instrumentMode = handlerMode;
        }
        if (closeInHandler) {
            portOpen = false;
        }
        return Result(name);
    }
};

// Builds a line the dispatcher accepts: a space, the letter and 77 columns of body, 79 characters
// in all. Short bodies are padded with spaces, and a body over 77 characters would be cut.
std::string Line(char letter, const std::string& body) {
    std::string line = std::string(" ") + letter + body;
    line.resize(79, ' ');
    return line;
}

using Log = std::vector<std::string>;

// What follows every accepted line outside the soil-chamber mode.
Log Tail(int mode, bool poll = true) {
    // The -1 in the Mendra entry is the fake's default recordingType; a case that changes that
    // field could not use this tail as it stands.
    Log log = {"Nimbrel.NimbrelMode(" + std::to_string(mode) + ")",
               "Recording.PelnoMode(" + std::to_string(mode) + ")",
               "Mendra.PelnoStatus(" + std::to_string(mode) + ",-1,0)"};
    // Modes 40 and 50 are expected to reach Vardle through PelnoStatus, with the mode as the last
    // argument; other modes go through Vardle.Mode.
    if (mode == 40 || mode == 50) {
        log.push_back("Vardle.PelnoStatus(-99,-99," + std::to_string(mode) + ")");
    } else {
        log.push_back("Vardle.Mode(" + std::to_string(mode) + ")");
    }
    // The values follow after the controls have heard the mode. Mode 11 pushes none, which is why
    // its case spells out its log instead of calling Tail.
    log.insert(log.end(), {"PushMeasuredValues()", "UpdateRecordingOnLine()", "SendGraphValues()"});
    // Passed as false for an A line that has already sent a queued command, where a second request
    // must not follow.
    if (poll) {
        log.push_back("SendNextRequest()");
    }
    return log;
}

// The first log is taken by value because it is extended and returned; the caller's copy, such as
// the shared connected prefix, stays unchanged.
Log Join(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built by aggregate initialisation, so the order of the fields is the order of the values in
// every table. A nullptr setup means the fake's default state.
struct Case {
    const char* name;
    std::string line;
    std::function<void(FakeSink&)> setup;
    int result;
    int mode;  // instrumentMode afterwards
    Log log;   // after the watchdog stop that starts every well-formed line
};

// Each case gets a fresh sink, so no state leaks between cases. The EXPECT checks do not stop the
// test, and the trace names the case that failed.
void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    FakeSink sink;
    // A setup given as nullptr is an empty std::function; calling it would throw.
    if (c.setup) {
        c.setup(sink);
    }
    EXPECT_EQ(CLineDispatcher::DispatchLine(c.line, sink), c.result);
    EXPECT_EQ(sink.instrumentMode, c.mode);
    // The stop of the connection watchdog is added here once, so the tables list only what comes
    // after it.
    EXPECT_EQ(sink.log, Join({"StopTimer(100)"}, c.log));
}

// Covers the connected state. Refusals differ by letter: a refused B returns 0 and keeps the mode,
// a failed M returns 0 but leaves -3, and a refused R returns 1 yet skips the tail.
TEST(CLineDispatcherTest, RoutesConnectedLinesByLetter) {
    // For E lines the running setup operation matters as well as the number: 82 goes to Zerova
    // with operation 51 but is merely shown with 11. For F, error 1210 turns into 1211 after a
    // requested initialise, and an active setup gets PelnoInitialising instead of an error, a
    // recording stop and an add-on disconnect.
    const Case cases[] = {
        {"M parsed", Line('M', "1506"), nullptr, 1, 40,
         Join({"ParseFixedRecord(M,1506)"}, Tail(40))},
        {"M that fails to parse",
         Line('M', "ABCD"),
         [](FakeSink& s) { s.results["ParseFixedRecord"] = 0; },
         0,
         -3,
         {"ParseFixedRecord(M,ABCD)"}},
        {"A with nothing queued polls", Line('A', ""),
         [](FakeSink& s) { s.results["OnALine"] = 0; }, 1, 100, Join({"OnALine(1)"}, Tail(100))},
        {"A that sent a command skips the poll", Line('A', ""), nullptr, 1, 100,
         Join({"OnALine(1)"}, Tail(100, false))},
        {"B", Line('B', "4,2.5"), nullptr, 1, 15,
         Join({"OnBLine(4,2.5)", "Vardle.StatusMode(3)"}, Tail(15))},
        {"B refused changes nothing",
         Line('B', "9,1"),
         [](FakeSink& s) { s.results["OnBLine"] = 0; },
         0,
         40,
         {"OnBLine(9,1)"}},
        {"C takes the handler's mode", Line('C', ",1,2,3,4,5"), nullptr, 1, 10,
         Join({"OnCLine(,1,2,3,4,5)"}, Tail(10))},
        {"D", Line('D', "3,1"), [](FakeSink& s) { s.handlerMode = 96; }, 1, 96,
         Join({"OnDLine(3,1)"}, Tail(96))},
        {"E", Line('E', ",60"), nullptr, 1, -2,
         Join({"OnValueLine(E,,60)", "Vardle.ErrorMode(60)"}, Tail(-2))},
        {"E 77 ends a calibration", Line('E', ",77"), [](FakeSink& s) { s.setupOperation = 11; }, 1,
         -2,
         Join({"OnValueLine(E,,77)", "Vardle.DoMessageBox(77)", "EndSetupOperation(0)",
               "Vardle.ErrorMode(77)"},
              Tail(-2))},
        {"E 82 ends a stored diff-bal", Line('E', ",82"),
         [](FakeSink& s) { s.setupOperation = 51; }, 1, -2,
         Join({"OnValueLine(E,,82)", "Zerova.StoredDBError(82)", "Vardle.ErrorMode(82)"},
              Tail(-2))},
        {"E 88 (a balance timed out) ends a stored diff-bal", Line('E', ",88"),
         [](FakeSink& s) { s.setupOperation = 51; }, 1, -2,
         Join({"OnValueLine(E,,88)", "Zerova.StoredDBError(88)", "Vardle.ErrorMode(88)"},
              Tail(-2))},
        {"E 82 during a calibration is only shown", Line('E', ",82"),
         [](FakeSink& s) { s.setupOperation = 11; }, 1, -2,
         Join({"OnValueLine(E,,82)", "Vardle.ErrorMode(82)"}, Tail(-2))},
        {"F restarts the handshake", Line('F', ""), nullptr, 1, 26,
         Join({"Vardle.Mode(26)", "Brevik.PelnoMode(26)", "Vardle.StatusMode(4)",
               "Mendra.PelnoStatus(26,-1,0)", "Vardle.ErrorMode(1210)", "StopRecording(0,-1)",
               "PostAddOnConnect(0)"},
              Tail(26))},
        {"F after an initialise", Line('F', ""), [](FakeSink& s) { s.initialiseRequested = 70; }, 1,
         26,
         Join({"Vardle.Mode(26)", "Brevik.PelnoMode(26)", "Vardle.StatusMode(4)",
               "Mendra.PelnoStatus(26,-1,0)", "Vardle.ErrorMode(1211)", "StopRecording(0,-1)",
               "PostAddOnConnect(0)"},
              Tail(26))},
        {"F during a setup operation", Line('F', ""), [](FakeSink& s) { s.setupActive = 1; }, 1, 26,
         Join({"Vardle.Mode(26)", "Brevik.PelnoMode(26)", "Vardle.StatusMode(4)",
               "Mendra.PelnoStatus(26,-1,0)", "Zerova.PelnoInitialising()"},
              Tail(26))},
        {"G", Line('G', ",1"), [](FakeSink& s) { s.handlerMode = 27; }, 1, 27,
         Join({"OnGLine(,1)"}, Tail(27))},
        {"O asks for block 0", Line('O', ""), nullptr, 1, 25, Join({"Send(B)"}, Tail(25))},
        {"P", Line('P', ",2"), nullptr, 1, 30, Join({"OnPLine(,2)"}, Tail(30))},
        {"R", Line('R', ""), nullptr, 1, 60, Join({"OnRLine()"}, Tail(60))},
        {"R refused ends before the tail",
         Line('R', ""),
         [](FakeSink& s) { s.results["OnRLine"] = 0; },
         1,
         40,
         {"OnRLine()"}},
        {"S", Line('S', ""), nullptr, 1, 16, Join({"OnSLine()", "Vardle.StatusMode(5)"}, Tail(16))},
        {"T with the handler's mode and status", Line('T', ",8,250.0"),
         [](FakeSink& s) {
             // Both values differ from the fake's defaults of 101 and 70, so the case passes only
             // if the dispatcher takes them from the handler's references.
             s.tMode = 102;
             s.tStatus = 71;
         },
         1, 102, Join({"OnTLine(,8,250.0)", "Vardle.StatusMode(71)"}, Tail(102))},
        {"V sends the stored command", Line('V', ""), nullptr, 1, 90,
         Join({"Send(2,1\r)"}, Tail(90))},
        {"W", Line('W', ",235"), nullptr, 1, 1, Join({"OnValueLine(W,,235)"}, Tail(1))},
        {"X", Line('X', ",3"), [](FakeSink& s) { s.handlerMode = 50; }, 1, 50,
         Join({"OnXLine(,3)"}, Tail(50))},
        {"Y", Line('Y', ",4"), nullptr, 1, 6, Join({"OnValueLine(Y,,4)"}, Tail(6))},
        {"Z", Line('Z', ",2"), nullptr, 1, 5, Join({"OnValueLine(Z,,2)"}, Tail(5))},
        {"H outside the MaxC determination", Line('H', "1,2"), nullptr, 0, 40, {}},
        {"debug line during MaxC", Line('H', "1,2"), [](FakeSink& s) { s.setupOperation = 105; }, 1,
         105, Join({"OnDebugLine(1,2)"}, Tail(105))},
        {"debug line while MaxC ends", Line('K', "1"), [](FakeSink& s) { s.setupOperation = 106; },
         1, -1, Join({"OnDebugLine(1)"}, Tail(-1))},
        {"debug line refused",
         Line('K', "1"),
         [](FakeSink& s) {
             // Operation 105 is what makes H or K a debug line; without it the H case above
             // expects 0 and no handler call. A refusal here keeps mode 40 and skips the tail.
             s.setupOperation = 105;
             s.results["OnDebugLine"] = 0;
         },
         0,
         40,
         {"OnDebugLine(1)"}},
        {"handler closes the port",
         Line('C', ","),
         [](FakeSink& s) { s.closeInHandler = true; },
         1,
         10,
         {"OnCLine(,)"}},
    };
    for (const Case& c : cases) {
        Check(c);
    }
}

// Covers the variations of the tail. In soil-chamber mode Brevik takes the place of Nimbrel and
// Recording, and one PushSoilChamberValues call replaces the three value steps, while the poll
// remains.
TEST(CLineDispatcherTest, TailFollowsModeAndAddOn) {
    const Case cases[] = {
        {"soil-chamber mode goes to Brevik",
         Line('M', "1506"),
         [](FakeSink& s) { s.soilChamberMode = 1; },
         1,
         40,
         {"ParseFixedRecord(M,1506)", "Brevik.PelnoMode(40)", "Mendra.PelnoStatus(40,-1,0)",
          "Vardle.PelnoStatus(-99,-99,40)", "PushSoilChamberValues()", "SendNextRequest()"}},
        {"an add-on hears old and new mode first", Line('W', ",1"),
         [](FakeSink& s) {
             // Starting from 26 makes old and new mode differ, so the expected
             // UpdateAddOnEnableState(26,1) also proves the argument order and that the old mode
             // was kept before being overwritten.
             s.addOnType = 1;
             s.instrumentMode = 26;
         },
         1, 1, Join({"OnValueLine(W,,1)", "UpdateAddOnEnableState(26,1)"}, Tail(1))},
        {"mode 11 pushes no values",
         Line('C', ","),
         [](FakeSink& s) { s.handlerMode = 11; },
         1,
         11,
         {"OnCLine(,)", "Nimbrel.NimbrelMode(11)", "Recording.PelnoMode(11)",
          "Mendra.PelnoStatus(11,-1,0)", "Vardle.Mode(11)", "SendNextRequest()"}},
    };
    for (const Case& c : cases) {
        Check(c);
    }

    // Done apart from the table because Check does not look at setupOperation: an M line arriving
    // at 106 has to reset it to -1.
    FakeSink sink;
    sink.setupOperation = 106;
    CLineDispatcher::DispatchLine(Line('M', "1506"), sink);
    EXPECT_EQ(sink.setupOperation, -1);  // the MaxC determination has ended
}

// Three stages are tried in turn: connecting, then the clock check, then the data rate. E and F
// lines bypass the step handler while connecting, and an S line takes its normal route although
// the rate is not confirmed.
TEST(CLineDispatcherTest, HandshakeLinesGoToTheHandshakeSteps) {
    // Expected ahead of the step in the connecting and clock stages, but not in the data-rate
    // stage.
    const Log connected = {"Nimbrel.SetPelnoConnected(1)", "Mendra.SetPelnoConnected(1)",
                           "Mendra.PelnoStatus(26,-1,0)"};
    // Clears all three flags as at the start of a connection. With clockChecked also 0, the cases
    // show that the connecting step goes before the clock step.
    const auto connecting = [](FakeSink& s) {
        s.connecting = 1;
        s.clockChecked = 0;
        s.rateConfirmed = 0;
    };
    const Case cases[] = {
        {"block-8 step", Line('M', "1506"), connecting, 1, 40,
         Join(connected, {"HandshakeConnecting(M,1506)", "StartTimer(101,5000)"})},
        {"clock step", Line('B', "6,1,2"), [](FakeSink& s) { s.clockChecked = 0; }, 1, 40,
         Join(connected, {"HandshakeClock(B,6,1,2)", "StartTimer(101,5000)"})},
        {"clock line queued", Line('B', "6,1,2"),
         [](FakeSink& s) {
             s.clockChecked = 0;
             // A clock step that answers 0 still gives a result of 1, but the no-data watchdog is
             // not started.
             s.results["HandshakeClock"] = 0;
         },
         1, 40, Join(connected, {"HandshakeClock(B,6,1,2)"})},
        {"E", Line('E', ",60"), connecting, 1, -2,
         Join(connected, {"OnValueLine(E,,60)", "Vardle.ErrorMode(60)"})},
        {"F", Line('F', ""), connecting, 1, 26,
         Join(connected, {"Vardle.Mode(26)", "Vardle.StatusMode(4)", "Nimbrel.NimbrelMode(26)",
                          "Brevik.PelnoMode(26)", "Mendra.PelnoStatus(26,-1,0)",
                          "SendGraphValues()", "StartTimer(101,5000)"})},
        {"data rate not confirmed",
         Line('M', "1506"),
         [](FakeSink& s) { s.rateConfirmed = 0; },
         1,
         40,
         {"Send(S)", "StartTimer(101,5000)"}},
        {"data rate not confirmed, the answer to a request still to come",
         Line('M', "1506"),
         [](FakeSink& s) {
             // With an answer still to come the watchdog starts as before, but no second "S" may
             // go out.
             s.rateConfirmed = 0;
             s.answerAwaited = true;
         },
         1,
         40,
         {"StartTimer(101,5000)"}},
        {"data rate not confirmed, S line", Line('S', ""), [](FakeSink& s) { s.rateConfirmed = 0; },
         1, 16, Join({"OnSLine()", "Vardle.StatusMode(5)"}, Tail(16))},
    };
    for (const Case& c : cases) {
        Check(c);
    }

    // A failed connecting step must bring the retries down from 3 to 0, a field that Check does
    // not cover.
    FakeSink sink;
    connecting(sink);
    sink.results["HandshakeConnecting"] = 0;
    CLineDispatcher::DispatchLine(Line('M', "1506"), sink);
    EXPECT_EQ(sink.handshakeRetries, 0);

    // An unconfirmed rate makes the dispatcher replace the stored command on a W line: the default
    // "2,1\r" becomes "8,0\r".
    FakeSink rate;
    rate.rateConfirmed = 0;
    CLineDispatcher::DispatchLine(Line('W', ",1"), rate);
    EXPECT_EQ(rate.storedCommand, "8,0\r");
    // The line the awaited answer will take is left as it is.
    rate.storedCommand = "8";
    // The same sink is used again. The bare "8" differs from "8,0\r", so an overwrite while the
    // answer is awaited would be noticed.
    rate.answerAwaited = true;
    CLineDispatcher::DispatchLine(Line('W', ",1"), rate);
    EXPECT_EQ(rate.storedCommand, "8");
}

// The three badly formed lines return 0. A closed port returns 1 for a well-formed line, so the
// result alone does not tell whether a line was acted on.
TEST(CLineDispatcherTest, DropsMalformedLinesUntouched) {
    struct Malformed {
        const char* name;
        std::string line;
        bool portOpen;
        int result;
    };
    // Each case breaks one condition only: "XM" replaces the first two characters, so that line
    // keeps its 79 characters and fails on the missing space alone.
    const Malformed cases[] = {
        {"78 characters", Line('M', "1").substr(0, 78), true, 0},
        {"80 characters", Line('M', "1") + " ", true, 0},
        {"no leading space", "XM" + Line('M', "1").substr(2), true, 0},
        {"port closed", Line('M', "1"), false, 1},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSink sink;
        sink.portOpen = c.portOpen;
        EXPECT_EQ(CLineDispatcher::DispatchLine(c.line, sink), c.result);
        // An empty log means that even the stop of timer 100 did not happen. This is the telling
        // check, since an accepted M line would leave mode 40 as well.
        EXPECT_TRUE(sink.log.empty());
        EXPECT_EQ(sink.statusCode, 0);
        EXPECT_EQ(sink.instrumentMode, 40);
    }
}

}  // namespace
