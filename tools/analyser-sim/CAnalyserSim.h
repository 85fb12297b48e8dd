#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/analyser-sim/CPseudoTerminal.h"
#include "tools/analyser-sim/SimCalibration.h"
#include "tools/analyser-sim/SimDiagnostics.h"
#include "tools/analyser-sim/SimLines.h"
#include "tools/analyser-sim/SimMemory.h"
#include "tools/analyser-sim/SimSoil.h"

// How the simulated analyser behaves. The defaults are a healthy PELNO-2
// with firmware 1.81, a consistent record memory and the fast data rate.
struct AnalyserConfig {
    int checksum = 123456;
    // The records an earlier user left in its memory, one a minute the day
    // before it was switched on.
    int storedRecords = 17;
    double firmwareVersion = 1.81;
    int serialNumber = 212;
    // The analyser's type code: 20 the PELNO-2.
    int instrumentType = 20;
    int dataFrequency = 0;
    // The analyser's clock runs this many seconds ahead of the PC's.
    int64_t clockOffsetSeconds = 0;
    // M lines every this many ms at data frequency 0, twice as long otherwise.
    int lineIntervalMs = 1600;
    // Until the program has read the analyser's clock (block 6) the lines
    // come this many ms apart instead (0: lineIntervalMs): a quick analyser
    // still gives the connection's handshake its usual pace.
    int startIntervalMs = 0;
    bool sendMeasurements = true;
    int tuningSteps = 3;
    // The LED tuning ends with its result line (A/D 255, LED A, B and C) in
    // place of the step with none left; off: its last step has none left, as
    // a tuning that ends without a result.
    bool ledTuningResult = false;
    // T lines of the fluorescence module's light tuning ("6"), until "Q".
    int addOnTuningSteps = 200;
    // Those T lines go out only as AllowTuningLines lets them, each as soon
    // as it can: each then reads the LED as the module drives it after the
    // program's last step, not at a moment of the machine's choosing.
    bool addOnTuningOnDemand = false;
    // Its measuring cycle runs only as AllowIntervals lets it, each interval
    // at once and with its line (a measurement, a zero's or a balance's
    // count, an F line...): a test steps through a sequence of its lines
    // and sees every state the program passes, however the threads run.
    bool cycleOnDemand = false;
    // The first transmission starts in the middle of a line.
    bool brokenFirstLine = false;
    // Every transmission is cut into pieces of these sizes (the rest whole),
    // with a pause between them.
    std::vector<size_t> chunkSizes;
    int chunkPauseMs = 20;
    // Block number "0" (the program's "update data") is answered with the
    // blocks 1 to 5 and 7, as the analyser reports its parameters, and block
    // 8, its memory as it stands (internal recording counts it down); off:
    // with nothing.
    bool reportBlocksOnZero = false;
    // M lines carry the PC's time (plus the clock offset) and gas values that
    // wander a little from line to line, as with a leaf in the cuvette.
    bool liveValues = false;
    // A zero ("Z") runs for this many lines, each a Z line with its count;
    // the differential balance that follows it for diffBalLines more, each a
    // Y line with its count; then the measurement lines return.
    int zeroLines = 3;
    int diffBalLines = 3;
    // An initialise ("I") is told by this many F lines, in place of the
    // measurement lines, while the analyser starts again.
    int initialiseLines = 3;
    // Once this file exists the analyser initialises itself, as after its
    // own reset (the program was not asked): F lines, its factory state.
    // Empty: never. A test makes the file.
    std::string initialiseWhenFile;
    // The clock of its internal recording, in ms; empty: the PC's steady
    // clock. Tests give a manual one.
    std::function<int64_t()> clockMs;
    // The soil respiration chamber is the probe from the start (otherwise
    // it is once the program sets a closed-system probe class), and how its
    // gases rise on the soil.
    bool soilChamber = false;
    sim::SoilCurve soilCurve;
    // The diagnostics screens: their line rate and the cuvette.
    SimDiagnostics::Config diagnostics;
    // Every request of the program (as Commands() lists them) and every
    // transmission of the analyser is appended to this file as it happens,
    // one JSON object a line: {"t":<ms since 1970>,"in":"4,2.50,...\r"} or
    // {"t":...,"out":" M...\r"}. Empty: no log.
    std::string logPath;
    // How the calibration functions go (result status, not warmed up, no
    // water vapour calibrator, the stored diff bal's errors, the midpoint's
    // result).
    sim::CalibrationConfig calibration;
};

// A simulated analyser on a pseudo-terminal. It answers the program's
// requests as the analyser does: "B" with an empty B line and then the block
// whose number follows, "S" with an S line and then takes one parameter line,
// "A" with an A line and then takes the queued command, "P" with the dump of
// its record memory (SimMemory), "M" clears that memory, "Q" ends a dump or
// tuning, "Z" zeroes and then balances (Z lines, then Y lines), "Y" balances
// (Y lines), "I" initialises it to its factory state (F lines), "R" (the
// alarm pulse) sounds its alarm and answers nothing; "C", "G", "X" and "@"
// run its calibration functions (SimCalibration), "D" shows a diagnostics
// screen (SimDiagnostics). In data mode it sends an M line at its data rate,
// and keeps one in its memory each interval of its internal recording.
// A command it does not know is answered with nothing, as the analyser
// would, but noted (UnknownCommands, and the log). Tests script it further.
class CAnalyserSim {
public:
    explicit CAnalyserSim(AnalyserConfig config = {});
    CAnalyserSim(const CAnalyserSim&) = delete;
    CAnalyserSim& operator=(const CAnalyserSim&) = delete;
    ~CAnalyserSim();

    // Opens the pseudo-terminal and starts playing. False when no terminal
    // could be made.
    bool Start();
    void Stop();
    // Pulls the cable: the program's port reports an error from now on.
    void Disconnect();
    const std::string& DevicePath() const { return pty_.DevicePath(); }

    // Scripting. Bytes go out exactly as given (chunked as configured).
    void SendRaw(std::string_view bytes);
    void SendLine(char letter, std::string_view body);
    void SetSendMeasurements(bool on);
    void SetLedTuningResult(bool on);
    // The fluorescence module's LED under the analyser's light sensor: its
    // drive as the module reports it, and the PAR the sensor reads per unit
    // of drive (low values make the module's tuning fail).
    void SetAddOnLight(std::function<int()> drive);
    void SetAddOnParPerDrive(double parPerDrive);
    // With addOnTuningOnDemand: lets the module's tuning send n more T lines.
    void AllowTuningLines(int n);
    void SetMeasurement(const sim::Measurement& m);
    void SetSoilCurve(const sim::SoilCurve& curve);
    bool IsSoilChamberOnSoil() const;
    // The person holding the soil chamber saw the chamber control end its
    // cycle ("Remove from soil."): the chamber comes off the soil.
    void SoilCycleEnded();
    // With cycleOnDemand: lets its cycle run n more intervals.
    void AllowIntervals(int n);
    // Real-time wait until every interval allowed so far has been played
    // and its line sent.
    bool WaitUntilIntervalsPlayed(int timeoutMs) const;
    // The transfer of its memory answers no request after the first
    // `records` records (the program's further requests wait), so that a
    // test acts while the transfer runs; negative: it answers every one.
    void HoldDumpAfter(int records);
    // Stops reading what the program writes, so that its writes back up.
    void SetReading(bool on);
    bool IsReading() const { return reading_; }

    // What the program has written, as it arrived.
    std::string Received() const;
    // The program's requests one by one: letters, block numbers and
    // parameter lines (with their "\r").
    std::vector<std::string> Commands() const;
    void ClearReceived();
    // Real-time wait until the program's writes contain needle.
    bool WaitForReceived(std::string_view needle, int timeoutMs) const;
    bool WaitForCommandCount(size_t count, int timeoutMs) const;
    // Real-time wait until the analyser has read and answered `count` bytes
    // from the program in all.
    bool WaitUntilAnswered(uint64_t count, int timeoutMs) const;
    // Bytes sent to the program in all (answers and scripted lines).
    uint64_t BytesSent() const;

    // The block line the analyser would send for block n (its body).
    std::string BlockBody(int block) const;
    // The commands it took in its command state and did not know, in order.
    std::vector<std::string> UnknownCommands() const;
    // The records in its memory (P record bodies), oldest first.
    std::vector<std::string> StoredRecords() const;
    int DataFrequency() const;
    // The diagnostics screens as they are now.
    SimDiagnostics Diagnostics() const;
    // With a D-line interval of 0: lets the screen send n more lines, each
    // as soon as it can.
    void AllowDiagnosticsLines(int n);

    // The analyser without its terminal, for tests on the manual clock:
    // what the program writes is handed to Receive, its time moves with
    // Play, and what it sent is taken with TakeSent. Its own thread does
    // the same on the steady clock once Start has opened the terminal.
    void Receive(std::string_view bytes);
    // Sends what is due by nowMs: a diagnostics or tuning line and the line
    // of its measuring cycle, whose rate goes on whatever it sends.
    void Play(int64_t nowMs);
    // What it sent since the last call while it had no terminal.
    std::string TakeSent();

private:
    enum class Expect { Command, ParameterLine, BlockNumber, QueuedCommand };

    void Run();
    // When the thread next has something to send: the earliest of the
    // lines due.
    int64_t NextDueMs(int64_t now);
    // The first due times, once it plays and once a screen is shown;
    // mutex_ only.
    void ScheduleLocked(int64_t now);
    // The next D line when one is due (or allowed); empty otherwise;
    // mutex_ only.
    std::string NextDiagnosticsLineLocked(int64_t now);
    // The line of its measuring cycle due now (empty: none is sent);
    // mutex_ only.
    std::string TickLocked(int64_t now);
    // The first tick after now of those every interval from due.
    static int64_t NextTick(int64_t due, int64_t interval, int64_t now);
    // The next T line of a tuning; mutex_ only.
    std::string TuningLineLocked();
    // An on-demand T line of the module's tuning when one is allowed;
    // mutex_ only.
    bool TuningOnDemandLocked() const { return addOnTuning_ && config_.addOnTuningOnDemand; }
    void OnByte(char c);
    void OnCommand(char c);
    void OnParameterLine(const std::string& line);
    // Back to its factory state, as after an initialise.
    void Initialise();
    int64_t ClockMs() const;
    void Emit(const std::string& bytes);
    void EmitLine(char letter, std::string_view body) { Emit(sim::FrameLine(letter, body)); }
    void AddCommand(std::string command);
    std::string ClockBody() const;
    // The next M line's values (liveValues).
    sim::Measurement NextLiveMeasurement();
    // Appends one entry to the log; logMutex_ only.
    void Log(const char* direction, std::string_view text);
    std::string BlockBodyLocked(int block) const;

    AnalyserConfig config_;
    CPseudoTerminal pty_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> reading_{true};

    mutable std::mutex writeMutex_;  // one transmission at a time
    bool firstTransmission_ = true;
    std::string unsent_;  // sent without a terminal

    mutable std::mutex mutex_;  // state below
    mutable std::condition_variable received_;
    std::string receivedBytes_;
    uint64_t answered_ = 0;  // bytes read and answered, in all
    uint64_t sent_ = 0;      // under writeMutex_
    std::vector<std::string> commands_;
    sim::Measurement measurement_;
    std::string blocks_[9];
    Expect expect_ = Expect::Command;
    std::string lineSoFar_;
    bool dumping_ = false;
    int dumpSent_ = 0;
    int dumpHoldAfter_ = -1;
    // What the dump sends: the memory as it was when the dump began.
    std::vector<std::string> dumpRecords_;
    sim::SimMemory memory_;
    std::vector<std::string> unknownCommands_;
    int initialiseLeft_ = 0;
    bool initialisedByFile_ = false;
    int tuningLeft_ = 0;
    bool addOnTuning_ = false;
    std::function<int()> addOnDrive_;
    double addOnParPerDrive_ = 1.2;
    int tuningAllowed_ = 0;
    int zeroCount_ = 0;
    int zeroLeft_ = 0;
    int diffBalLeft_ = 0;
    int diffBalCount_ = 0;  // Y lines of the balance running
    bool clockRead_ = false;
    sim::SoilChamber soil_;
    int liveLines_ = 0;
    sim::SimCalibration calibration_;
    SimDiagnostics diagnostics_;
    int diagnosticsAllowed_ = 0;
    // When the next line of its measuring cycle and of a diagnostics screen
    // are due (0: not yet known), in the ms of the clock it plays on.
    int64_t nextLine_ = 0;
    int64_t nextDiagnosticsLine_ = 0;
    // cycleOnDemand: the intervals allowed and played so far.
    uint64_t intervalsAllowed_ = 0;
    uint64_t intervalsPlayed_ = 0;

    std::mutex logMutex_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log_{nullptr, &std::fclose};
};
