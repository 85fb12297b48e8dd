/*
 * Plays an analyser on a pseudo terminal. Start opens the terminal and runs a thread that sleeps
 * until a line is due or bytes arrive, passes the bytes through Receive and OnByte to the
 * commands, and lets Play send what is due. Without an open terminal the output collects for
 * TakeSent. Three locks are taken in a fixed order: mutex_ for the state, writeMutex_ for the
 * output, logMutex_ for the log. Methods ending in Locked expect mutex_ to be held, and so do
 * OnByte and the command handlers below it.
 */
#include "tools/analyser-sim/CAnalyserSim.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The schedule of lines runs on this clock because it does not jump when the host's time is set.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A JSON string of bytes that are mostly printable ASCII.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Keeps empty fields: "1,,3" gives three fields, and an empty text gives one empty field. For the
// last field comma is npos, and substr cuts the overlong count at the end of the text.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// The parameter blocks 1 to 5 as the analyser leaves the factory: the
// analyser alone, with no probe.
void SetFactoryBlocks(std::string (&blocks)[9]) {
    // The index is the block number, and the first value of each text repeats it, because the text
    // is sent as it stands when the block is requested.
    blocks[1] = "1,1,1,300,1,0";
    blocks[2] = "2,0,0,0,0.70,1.00,0,1,0.50";
    blocks[3] = "3,0.50,10.00,2000,0.83,0.00,1.00,1.00";
    blocks[4] = "4,2.50,300,380,10,25,1500,1,0";
    blocks[5] = "5,0,0,2000,75,100,10,1500,20.00";
}

}  // namespace

// The parameter is moved into config_, so the other members are built from config_, which has to
// stay declared ahead of them in the class.
CAnalyserSim::CAnalyserSim(AnalyserConfig config)
    : config_(std::move(config)),
      soil_(config_.soilCurve, config_.soilChamber),
      calibration_(config_.calibration),
      diagnostics_(config_.diagnostics) {
    SetFactoryBlocks(blocks_);
    // Its probe (type 1) is on (block 2's first two values).
    blocks_[2] = "2,1,1,0,0.70,1.00,0,1,0.50";
    // What an earlier user recorded the day before, one record a minute
    // from nine o'clock, of a leaf much like today's.
    const std::time_t yesterday = std::time(nullptr) + config_.clockOffsetSeconds - 24 * 3600;
    std::tm day{};
    localtime_r(&yesterday, &day);
    for (int i = 0; i < config_.storedRecords; ++i) {
        // Each record starts from measurement_ again, so the waves do not add up: co2r stays
        // within 0.7 and pn within 0.3 of the base values.
        sim::Measurement m = measurement_;
        m.day = day.tm_mday;
        m.month = day.tm_mon + 1;
        m.hour = 9 + i / 60 % 24;
        m.minute = i % 60;
        m.second = 0;
        m.co2r += 0.7 * std::sin(i * 0.8);
        m.pn += 0.3 * std::sin(i * 0.5);
        memory_.Store(m);
    }
}

CAnalyserSim::~CAnalyserSim() {
    // Destroying a thread that is still joinable would end the program, so the loop has to be
    // stopped and joined first. Calling Stop a second time does no harm, since it checks joinable.
    Stop();
}

// A second call while running changes nothing and returns true; false means that the terminal did
// not open and no thread was started. The log is opened for appending, so a restart adds to it.
bool CAnalyserSim::Start() {
    if (running_) {
        return true;
    }
    if (!pty_.Open()) {
        return false;
    }
    if (!config_.logPath.empty()) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.reset(std::fopen(config_.logPath.c_str(), "a"));
    }
    // Set before the thread starts, because Run tests it at once and would otherwise return.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The order matters: the flag is cleared first, Wake then ends a wait that could last up to an
// hour, and the join makes sure that the loop no longer uses the terminal when it closes. Closing
// under the write lock keeps a SendRaw on another thread from writing halfway through it; what is
// sent afterwards goes to TakeSent.
void CAnalyserSim::Stop() {
    running_ = false;
    pty_.Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    {
        std::lock_guard<std::mutex> lock(writeMutex_);
        pty_.Close();
    }
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.reset();
}

void CAnalyserSim::Disconnect() {
    Stop();
}

void CAnalyserSim::SendRaw(std::string_view bytes) {
    Emit(std::string(bytes));
}

void CAnalyserSim::SendLine(char letter, std::string_view body) {
    EmitLine(letter, body);
}

// The function is called from TuningLineLocked with mutex_ held, so it must not call back into
// methods of the simulator that take this lock; the mutex is not recursive and the thread would
// wait for itself.
void CAnalyserSim::SetAddOnLight(std::function<int()> drive) {
    std::lock_guard<std::mutex> lock(mutex_);
    addOnDrive_ = std::move(drive);
}

void CAnalyserSim::SetAddOnParPerDrive(double parPerDrive) {
    std::lock_guard<std::mutex> lock(mutex_);
    addOnParPerDrive_ = parPerDrive;
}

// Needs no Wake: while an on-demand tuning runs, NextDueMs lets the thread look again within 5 ms.
// The allowance has to follow the tuning command, because OnByte sets it back to zero when a
// tuning starts.
void CAnalyserSim::AllowTuningLines(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    tuningAllowed_ += n;
}

std::string CAnalyserSim::TuningLineLocked() {
    // Counted down before the line is built, so the last field tells how many lines are still to
    // come: a tuning of three lines ends them with 2, 1 and 0. With ledTuningResult the light
    // unit's last line carries the fit instead.
    --tuningLeft_;
    char body[96];
    if (addOnTuning_) {
        const int drive = addOnDrive_ ? addOnDrive_() : 0;
        std::snprintf(body, sizeof body, ",8,250.0,%d,1,125,126,215,%d",
                      static_cast<int>(drive * addOnParPerDrive_), tuningLeft_);
    } else if (tuningLeft_ == 0 && config_.ledTuningResult) {
        // The light unit's fit: LED A in µmol/m²/s, LED B in 1/2000, LED C.
        std::snprintf(body, sizeof body, ",255,1200,3400,980");
    } else {
        std::snprintf(body, sizeof body, ",1,100.0,%d,1,125,126,250,%d", measurement_.par,
                      tuningLeft_);
    }
    return sim::FrameLine('T', body);
}

void CAnalyserSim::SetSendMeasurements(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.sendMeasurements = on;
}

void CAnalyserSim::SetLedTuningResult(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.ledTuningResult = on;
}

void CAnalyserSim::SetMeasurement(const sim::Measurement& m) {
    std::lock_guard<std::mutex> lock(mutex_);
    measurement_ = m;
}

void CAnalyserSim::SetSoilCurve(const sim::SoilCurve& curve) {
    std::lock_guard<std::mutex> lock(mutex_);
    soil_.SetCurve(curve);
}

bool CAnalyserSim::IsSoilChamberOnSoil() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return soil_.OnSoil();
}

void CAnalyserSim::SoilCycleEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    soil_.OnCycleEnded();
}

// Allowances add up, and Play uses one per pass: after AllowIntervals(3) the loop makes three
// passes without sleeping. A negative n counts as zero, since it would wrap to a huge number in
// the unsigned counter.
void CAnalyserSim::AllowIntervals(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    intervalsAllowed_ += static_cast<uint64_t>(std::max(n, 0));
    pty_.Wake();
}

// Play counts an interval after its line has been emitted, so once this returns true the lines of
// the allowed intervals are out. False means that the time ran out.
bool CAnalyserSim::WaitUntilIntervalsPlayed(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return intervalsPlayed_ >= intervalsAllowed_; });
}

// With 2, a dump answers its count and two records, then leaves further requests unanswered, the
// one for the end mark included. A negative value holds nothing.
void CAnalyserSim::HoldDumpAfter(int records) {
    std::lock_guard<std::mutex> lock(mutex_);
    dumpHoldAfter_ = records;
}

// While off, the loop leaves incoming bytes in the terminal but goes on sending its own lines. The
// wake ends a wait begun under the old setting, so the change takes effect at once.
void CAnalyserSim::SetReading(bool on) {
    reading_ = on;
    pty_.Wake();
}

std::string CAnalyserSim::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return receivedBytes_;
}

std::vector<std::string> CAnalyserSim::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

void CAnalyserSim::ClearReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    receivedBytes_.clear();
    commands_.clear();
}

// Searches all that has come since the last ClearReceived, so the needle may have arrived in
// several reads. Receive holds the lock for its whole chunk, so the commands in that chunk have
// been handled when this returns true.
bool CAnalyserSim::WaitForReceived(std::string_view needle, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return receivedBytes_.find(needle) != std::string::npos; });
}

// The count is of all bytes received since construction; ClearReceived does not reset it. A byte
// counts once the answers it causes have been emitted.
bool CAnalyserSim::WaitUntilAnswered(uint64_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return answered_ >= count; });
}

std::string CAnalyserSim::TakeSent() {
    std::lock_guard<std::mutex> lock(writeMutex_);
    std::string out;
    out.swap(unsent_);
    return out;
}

uint64_t CAnalyserSim::BytesSent() const {
    std::lock_guard<std::mutex> lock(writeMutex_);
    return sent_;
}

bool CAnalyserSim::WaitForCommandCount(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return commands_.size() >= count; });
}

std::string CAnalyserSim::BlockBody(int block) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return BlockBodyLocked(block);
}

std::vector<std::string> CAnalyserSim::UnknownCommands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unknownCommands_;
}

std::vector<std::string> CAnalyserSim::StoredRecords() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return memory_.Records();
}

int64_t CAnalyserSim::ClockMs() const {
    return config_.clockMs ? config_.clockMs() : SteadyMs();
}

int CAnalyserSim::DataFrequency() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_.dataFrequency;
}

// An interval of 0 means that lines go out one by one as AllowDiagnosticsLines permits; otherwise
// they follow their own timer, where a due time of 0 means not yet scheduled. An empty result
// means nothing to send.
std::string CAnalyserSim::NextDiagnosticsLineLocked(int64_t now) {
    if (!diagnostics_.Active()) {
        return {};
    }
    if (diagnostics_.LineIntervalMs() == 0) {
        if (diagnosticsAllowed_ <= 0) {
            return {};
        }
        --diagnosticsAllowed_;
        return diagnostics_.NextLine();
    }
    if (nextDiagnosticsLine_ == 0 || now < nextDiagnosticsLine_) {
        return {};
    }
    nextDiagnosticsLine_ = NextTick(nextDiagnosticsLine_, diagnostics_.LineIntervalMs(), now);
    return diagnostics_.NextLine();
}

void CAnalyserSim::AllowDiagnosticsLines(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    diagnosticsAllowed_ += n;
    pty_.Wake();
}

SimDiagnostics CAnalyserSim::Diagnostics() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return diagnostics_;
}

// Blocks 6, 7 and 8 are put together on request from the clock, the calibration and the memory and
// configuration. Block 4 comes from the calibration when that has one, else from the stored text.
// A number outside 1 to 8 gives an empty body.
std::string CAnalyserSim::BlockBodyLocked(int block) const {
    char text[160];
    if (block == 8) {
        std::snprintf(text, sizeof text, "8,%d,%d,%d,%.2f,%d,%d,%d", config_.checksum,
                      memory_.RecordPointer(), memory_.FreeRecords(), config_.firmwareVersion,
                      config_.serialNumber, config_.instrumentType, config_.dataFrequency);
        return text;
    }
    if (block == 6) {
        return ClockBody();
    }
    if (block == 7) {
        return calibration_.Block7Body();
    }
    if (block == 4 && !calibration_.Block4Body().empty()) {
        return calibration_.Block4Body();
    }
    return block >= 1 && block <= 7 ? blocks_[block] : std::string();
}

std::string CAnalyserSim::ClockBody() const {
    const std::time_t t = std::time(nullptr) + config_.clockOffsetSeconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    // The year goes out without its thousands: 2031 is sent as 31. OnParameterLine adds 2000 when
    // it reads the year back.
    std::snprintf(text, sizeof text, "6,%d,%d,%d,%d,%d,%d", tm.tm_mday, tm.tm_mon + 1,
                  (tm.tm_year + 1900) % 1000, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// The write lock is held for the whole text, pauses included, so lines from the loop and from
// SendRaw cannot mix. The flag for the first transmission is used up by the first call, whether or
// not a broken line is wanted.
void CAnalyserSim::Emit(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    std::string out = bytes;
    if (firstTransmission_) {
        firstTransmission_ = false;
        // Switched on in the middle of a line: only its tail gets through.
        if (config_.brokenFirstLine) {
            out = sim::FrameLine('M', "0000000000").substr(50) + out;
        }
    }
    sent_ += out.size();
    // Logged before the write, so the entry stands in the log ahead of any command the program
    // sends in reply.
    Log("out", out);
    if (!pty_.IsOpen()) {
        // Played without its terminal: kept for TakeSent.
        unsent_ += out;
        return;
    }
    // The configured sizes are used once, in order, and the rest goes in one write: sizes 3 and 5
    // split 20 bytes into 3, 5 and 12.
    size_t pos = 0;
    for (size_t size : config_.chunkSizes) {
        if (pos >= out.size()) {
            break;
        }
        pty_.Write(out.data() + pos, std::min(size, out.size() - pos));
        pos += size;
        std::this_thread::sleep_for(std::chrono::milliseconds(config_.chunkPauseMs));
    }
    if (pos < out.size()) {
        pty_.Write(out.data() + pos, out.size() - pos);
    }
}

void CAnalyserSim::AddCommand(std::string command) {
    Log("in", command);
    commands_.push_back(std::move(command));
}

void CAnalyserSim::Log(const char* direction, std::string_view text) {
    std::lock_guard<std::mutex> lock(logMutex_);
    if (!log_) {
        return;
    }
    const std::string entry =
        "{\"t\":" + std::to_string(WallMs()) + ",\"" + direction + "\":" + JsonString(text) + "}\n";
    std::fputs(entry.c_str(), log_.get());
    // A reader follows the file while the analyser plays.
    std::fflush(log_.get());
}

sim::Measurement CAnalyserSim::NextLiveMeasurement() {
    sim::Measurement m = measurement_;
    const std::time_t t = std::time(nullptr) + config_.clockOffsetSeconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    m.day = tm.tm_mday;
    m.month = tm.tm_mon + 1;
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec;
    // Slow waves of a few ppm and a few tenths of a millibar: every line
    // differs from the one before.
    const double n = liveLines_++;
    m.co2r = measurement_.co2r + 1.5 * std::sin(n * 0.9) + 0.1 * (liveLines_ % 7);
    m.co2d = measurement_.co2d + 0.8 * std::sin(n * 0.4);
    m.mbr = measurement_.mbr + 0.2 * std::sin(n * 0.3);
    m.mbd = measurement_.mbd + 0.05 * std::sin(n * 0.5);
    return m;
}

// Returns a time later than now and on the grid of due. With due 1000 and interval 100, now 1050
// gives 1100 and now 1350 gives 1400. The minimum of 1 keeps the division from dividing by zero.
int64_t CAnalyserSim::NextTick(int64_t due, int64_t interval, int64_t now) {
    interval = std::max<int64_t>(interval, 1);
    // The ticks it let pass (its thread was held, a write waited) are not
    // owed: the next line comes at its rate, not in a burst.
    return now < due + interval ? due + interval : due + interval * ((now - due) / interval + 1);
}

// A due time of 0 means not set, so the first line comes one interval after the first call.
// Clearing the diagnostics time while no screen is active makes the next screen start with a full
// interval. NextDueMs and Play both call this, so Play does not depend on the other having run.
void CAnalyserSim::ScheduleLocked(int64_t now) {
    if (nextLine_ == 0) {
        nextLine_ = now + config_.lineIntervalMs;
    }
    if (!diagnostics_.Active()) {
        nextDiagnosticsLine_ = 0;
    } else if (nextDiagnosticsLine_ == 0 && diagnostics_.LineIntervalMs() > 0) {
        nextDiagnosticsLine_ = now + diagnostics_.LineIntervalMs();
    }
}

int64_t CAnalyserSim::NextDueMs(int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    ScheduleLocked(now);
    // Its measuring cycle goes on whatever it sends: a diagnostics screen
    // or a tuning only take the place of its lines.
    int64_t due = nextLine_;
    if (config_.cycleOnDemand) {
        // With nothing allowed the loop may sleep for an hour, because AllowIntervals, an arriving
        // byte or Stop ends the wait.
        due = intervalsPlayed_ < intervalsAllowed_ ? now : now + 3600 * 1000;
    }
    if (diagnostics_.Active()) {
        if (diagnostics_.LineIntervalMs() > 0) {
            due = std::min(due, nextDiagnosticsLine_);
        } else if (diagnosticsAllowed_ > 0) {
            // Lines the script allows wake the thread.
            due = now;
        }
    }
    if (tuningLeft_ > 0 && TuningOnDemandLocked()) {
        due = std::min(due, tuningAllowed_ > 0 ? now : now + 5);
    }
    return due;
}

void CAnalyserSim::Receive(std::string_view bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    receivedBytes_.append(bytes);
    for (const char c : bytes) {
        OnByte(c);
    }
    // Added last, still under the lock, so WaitUntilAnswered cannot see a byte as answered before
    // its command has run.
    answered_ += bytes.size();
}

// The lines are gathered under the lock and sent after it is released, because Emit may pause
// between chunks and callers of the state methods would wait as long. One pass sends at most one
// line of each kind: cycle, diagnostics, allowed tuning.
void CAnalyserSim::Play(int64_t now) {
    std::string lines[3];
    bool interval = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ScheduleLocked(now);
        // Its cycle first: a reset there ends a diagnostics screen.
        interval = config_.cycleOnDemand ? intervalsPlayed_ < intervalsAllowed_ : now >= nextLine_;
        if (interval) {
            lines[0] = TickLocked(now);
        }
        // A diagnostics screen sends its lines instead of measurements.
        lines[1] = NextDiagnosticsLineLocked(now);
        if (tuningLeft_ > 0 && TuningOnDemandLocked() && tuningAllowed_ > 0) {
            --tuningAllowed_;
            lines[2] = TuningLineLocked();
        }
    }
    for (const std::string& line : lines) {
        if (!line.empty()) {
            Emit(line);
        }
    }
    if (interval && config_.cycleOnDemand) {
        // Played once its line is out.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++intervalsPlayed_;
        }
        received_.notify_all();
    }
}

std::string CAnalyserSim::TickLocked(int64_t now) {
    if (!config_.initialiseWhenFile.empty() && !initialisedByFile_ &&
        ::access(config_.initialiseWhenFile.c_str(), F_OK) == 0) {
        // Reset on the analyser itself: its F lines from this line.
        initialisedByFile_ = true;
        Initialise();
        initialiseLeft_ = std::max(config_.initialiseLines, 1);
    }
    // Until the program has asked for block 6, lines come at startIntervalMs if that is set. A
    // data frequency other than 0 doubles the interval: 1000 ms becomes 2000 ms.
    const int interval = clockRead_ || config_.startIntervalMs <= 0 ? config_.lineIntervalMs
                                                                    : config_.startIntervalMs;
    nextLine_ = NextTick(nextLine_, interval * (config_.dataFrequency == 0 ? 1 : 2), now);
    if (tuningLeft_ > 0 && TuningOnDemandLocked()) {
        return {};  // its lines go out as they are allowed
    }
    // From here the first state that has lines left takes the tick, so the order of these checks
    // is the order of precedence: tuning, F lines, calibration, zero, balance, measurement. The
    // balance set up by a zero therefore starts only when the zero's lines are used up.
    if (tuningLeft_ > 0) {
        return TuningLineLocked();
    }
    if (initialiseLeft_ > 0) {
        --initialiseLeft_;
        return sim::FrameLine('F', "");
    }
    if (calibration_.Running()) {
        // A calibration function sends its own lines instead.
        return calibration_.NextLine(std::time(nullptr) + config_.clockOffsetSeconds);
    }
    if (zeroLeft_ > 0) {
        // With three zero lines, OnCommand has sent ",1" and left 2, so these ticks send ",2" and
        // ",3".
        --zeroLeft_;
        return sim::FrameLine('Z',
                              "," + std::to_string(std::max(config_.zeroLines, 1) - zeroLeft_));
    }
    if (diffBalLeft_ > 0) {
        --diffBalLeft_;
        return sim::FrameLine('Y', "," + std::to_string(diffBalCount_ - diffBalLeft_));
    }
    if (config_.sendMeasurements && !dumping_ && !diagnostics_.Active()) {
        sim::Measurement m = config_.liveValues ? NextLiveMeasurement() : measurement_;
        // Works on the copy, so the soil curve never alters measurement_. The memory sees the same
        // values that are sent, and only when a measurement line goes out.
        soil_.Apply(m);
        memory_.OnMeasurement(m, ClockMs());
        return sim::FrameLine('M', sim::MeasurementBody(m));
    }
    return {};
}

void CAnalyserSim::Run() {
    char buffer[256];
    while (running_) {
        const int64_t now = SteadyMs();
        // Asleep until the next line is due, or until the program writes or a
        // script wakes it (Wake).
        const int waitMs =
            static_cast<int>(std::clamp<int64_t>(NextDueMs(now) - now, 0, 3600 * 1000));
        if (reading_) {
            const int n = pty_.Read(buffer, sizeof buffer, waitMs);
            if (n < 0) {
                break;
            }
            if (n > 0) {
                Receive(std::string_view(buffer, static_cast<size_t>(n)));
            }
        } else {
            pty_.WaitForWake(waitMs);
        }
        received_.notify_all();
        // The time is read again because the wait above may have lasted until the line became due.
        Play(SteadyMs());
    }
}

// Runs with mutex_ held; answers go out through Emit, which only takes the
// write lock.
void CAnalyserSim::OnByte(char c) {
    // The diagnostics may take a byte only between commands; a digit that completes an S, B or A
    // request must not reach them.
    if (expect_ == Expect::Command) {
        const SimDiagnostics::Answer answer = diagnostics_.OnByte(c);
        if (answer.taken) {
            if (!answer.command.empty()) {
                AddCommand(answer.command);
            }
            if (!answer.lines.empty()) {
                Emit(answer.lines);
            }
            if (answer.zero) {
                ++zeroCount_;
                EmitLine('Z', "," + std::to_string(zeroCount_));
            }
            return;
        }
    }
    const bool digit = c >= '0' && c <= '9';
    switch (expect_) {
        case Expect::ParameterLine:
            // The first byte has to be a digit; after that all bytes up to and including the
            // carriage return belong to the line, commas and letters alike. A letter in first
            // place leaves the switch and is handled below as a new command.
            if (!lineSoFar_.empty() || digit) {
                lineSoFar_ += c;
                if (c == '\r') {
                    std::string line;
                    line.swap(lineSoFar_);
                    AddCommand(line);
                    expect_ = Expect::Command;
                    OnParameterLine(line);
                }
                return;
            }
            break;  // a request instead of the line: the analyser gives up waiting
        case Expect::BlockNumber:
            if (digit) {
                AddCommand(std::string(1, c));
                expect_ = Expect::Command;
                if (c != '0') {
                    clockRead_ = clockRead_ || c == '6';
                    EmitLine('B', BlockBodyLocked(c - '0'));
                } else if (config_.reportBlocksOnZero) {
                    // Block 6, the clock, is left out of this report and has to be asked for by
                    // its own number.
                    for (int block : {1, 2, 3, 4, 5, 7, 8}) {
                        EmitLine('B', BlockBodyLocked(block));
                    }
                }
                return;
            }
            break;
        case Expect::QueuedCommand:
            if (digit) {
                AddCommand(std::string(1, c));
                expect_ = Expect::Command;
                if (c == '4' || c == '6') {
                    // The module's tuning reads its LED while the module
                    // drives it (dark without a module).
                    addOnTuning_ = c == '6';
                    tuningLeft_ = addOnTuning_ ? config_.addOnTuningSteps : config_.tuningSteps;
                    // Drops allowances left from an earlier tuning, so that the new one waits for
                    // its own.
                    tuningAllowed_ = 0;
                }
                soil_.OnAlarm(c - '0');
                return;
            }
            break;
        case Expect::Command:
            break;
    }
    expect_ = Expect::Command;
    lineSoFar_.clear();
    AddCommand(std::string(1, c));
    OnCommand(c);
}

void CAnalyserSim::OnCommand(char c) {
    std::vector<std::string> now;
    // The calibration sees each command first. One it takes goes no further, except Q, which also
    // has to end a dump and a tuning in the switch below.
    const bool calibration = calibration_.OnCommand(c, blocks_[5], now);
    for (const std::string& line : now) {
        Emit(line);
    }
    if (calibration && c != 'Q') {
        return;
    }
    switch (c) {
        case 'S':
            EmitLine('S', "");
            expect_ = Expect::ParameterLine;
            break;
        case 'B':
            EmitLine('B', "");
            expect_ = Expect::BlockNumber;
            break;
        case 'A':
            EmitLine('A', "");
            expect_ = Expect::QueuedCommand;
            break;
        case 'Q':
            dumping_ = false;
            tuningLeft_ = 0;
            tuningAllowed_ = 0;
            break;
        case 'M':
            memory_.Clear();
            break;
        case 'Z': {
            // The zero takes a few lines: the first answers at once, the
            // others come in place of the measurement lines, and so do those
            // of the differential balance that completes it.
            ++zeroCount_;
            const int lines = std::max(config_.zeroLines, 1);
            EmitLine('Z', ",1");
            zeroLeft_ = lines - 1;
            diffBalCount_ = std::max(config_.diffBalLines, 0);
            diffBalLeft_ = diffBalCount_;
            break;
        }
        case 'Y':
            // The balance alone runs as it does after a zero.
            diffBalCount_ = std::max(config_.diffBalLines, 1);
            EmitLine('Y', ",1");
            zeroLeft_ = 0;
            diffBalLeft_ = diffBalCount_ - 1;
            break;
        case 'I':
            Initialise();
            EmitLine('F', "");
            initialiseLeft_ = std::max(config_.initialiseLines, 1) - 1;
            break;
        case 'R':
            break;  // the alarm pulse: it sounds, and answers nothing
        case 'P':
            // The program asks for each line with another P. With two stored records four requests
            // are answered by ",2", the first record, the second record and "*"; the next P starts
            // a new dump. The records are copied at the start, so the count sent stays true to the
            // end.
            if (!dumping_) {
                dumping_ = true;
                dumpSent_ = 0;
                dumpRecords_ = memory_.Records();
                EmitLine('P', "," + std::to_string(dumpRecords_.size()));
            } else if (dumpHoldAfter_ >= 0 && dumpSent_ >= dumpHoldAfter_) {
                // Held by the test: the request waits unanswered.
            } else if (dumpSent_ < static_cast<int>(dumpRecords_.size())) {
                EmitLine('P', dumpRecords_[static_cast<size_t>(dumpSent_++)]);
            } else {
                dumping_ = false;
                dumpRecords_.clear();
                EmitLine('P', "*");
            }
            break;
        default:
            // Nothing to answer, as the analyser would; but a command the
            // program sends that it cannot play is a fault of the simulator,
            // and the tests look here.
            unknownCommands_.push_back(std::string(1, c));
            Log("unknown", std::string(1, c));
            break;
    }
}

// The clock offset and the data frequency live in config_ and are kept. Replacing the diagnostics
// object ends an active screen. The caller sets initialiseLeft_ afterwards for the F lines.
void CAnalyserSim::Initialise() {
    // The factory state: the analyser alone with no probe, the factory span
    // factors, an empty memory with internal recording off, no zero history,
    // and whatever ran stopped.
    SetFactoryBlocks(blocks_);
    measurement_.probeType = 0;
    soil_.OnProbeClass(0);
    calibration_.Initialise();
    diagnostics_ = SimDiagnostics(config_.diagnostics);
    memory_.Clear();
    memory_.SetInterval(0, ClockMs());
    dumping_ = false;
    dumpRecords_.clear();
    tuningLeft_ = 0;
    tuningAllowed_ = 0;
    addOnTuning_ = false;
    zeroCount_ = 0;
    zeroLeft_ = 0;
    diffBalLeft_ = 0;
}

void CAnalyserSim::OnParameterLine(const std::string& line) {
    // Drops the carriage return that OnByte keeps at the end; the line must therefore not be
    // empty.
    std::string text = line.substr(0, line.size() - 1);
    if (calibration_.OnParameterLine(text)) {
        return;  // a stored point's or the midpoint's block
    }
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() < 2 || fields[0].size() != 1) {
        return;
    }
    const int block = fields[0][0] - '0';
    switch (block) {
        case 8:
            // Block 8 has other values too, but the frequency is the only one taken from the
            // program; the rest are the simulator's own.
            config_.dataFrequency = std::atoi(fields[1].c_str());
            break;
        case 6: {
            if (fields.size() < 6) {
                return;
            }
            // Needs day, month, year, hour and minute after the block number; seconds are not read
            // and stay 0. With tm_isdst at -1 mktime works out daylight saving itself. The host's
            // clock is untouched, as only the difference to it is kept.
            std::tm tm{};
            tm.tm_mday = std::atoi(fields[1].c_str());
            tm.tm_mon = std::atoi(fields[2].c_str()) - 1;
            tm.tm_year = 2000 + std::atoi(fields[3].c_str()) - 1900;
            tm.tm_hour = std::atoi(fields[4].c_str());
            tm.tm_min = std::atoi(fields[5].c_str());
            tm.tm_isdst = -1;
            config_.clockOffsetSeconds = std::mktime(&tm) - std::time(nullptr);
            break;
        }
        case 2: {
            // The analyser reports whether a probe is connected after the
            // class; the simulated one has the chamber or cuvette (classes 3
            // to 5) that the program set, and none for the others. Classes 1
            // and 6 make it the closed soil chamber.
            const int probeClass = std::atoi(fields[1].c_str());
            soil_.OnProbeClass(probeClass);
            // Its measurement lines name the probe it was set for.
            measurement_.probeType = probeClass;
            const char* connected = probeClass >= 3 && probeClass <= 5 ? ",1" : ",0";
            // The program's line lacks the connected value, so it is inserted after the class:
            // "2,4,0,0.70" is stored as "2,4,1,0,0.70". The substr starts at the comma behind the
            // class.
            blocks_[2] = fields[0] + "," + fields[1] + connected +
                         text.substr(fields[0].size() + 1 + fields[1].size());
            break;
        }
        case 1:
            blocks_[block] = text;
            // Its fifth value: the interval of its internal recording.
            if (fields.size() > 5) {
                // In "1,1,1,300,1,0" this is the last value, 0, which turns the recording off.
                // Index 5 is the fifth value because index 0 holds the block number.
                memory_.SetInterval(std::atoi(fields[5].c_str()), ClockMs());
            }
            break;
        case 3:
        case 4:
        case 5:
            blocks_[block] = text;
            break;
        default:
            break;
    }
}
