#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A module result as the 'k' reply carries it: its 16-bit values, then its
// floats, in reply order (8 bytes of a phiPSII reply in light adaptation are
// two floats the program does not read).
struct ModuleResult {
    std::vector<int16_t> ints;
    std::vector<float> floats;
};

// How the simulated fluorescence module behaves. The defaults are a healthy
// module with firmware 1.05 that wakes on the first "ii".
struct ModuleConfig {
    // The n-th "ii" while asleep wakes it; 0: it never wakes.
    int wakeOnAttempt = 1;
    // Left alone this long (no byte from the program) it falls asleep again,
    // so that the next connection wakes it anew; 0: it stays awake. Test
    // mode keeps it awake.
    int sleepAfterQuietMs = 0;
    char major = '1';
    int minor = 5;
    char revision = 'a';
    std::string date = "12/03/04";
    // Sent in place of the identification built from the fields above.
    std::string identification;
    // Left in test mode by its last user.
    bool testMode = false;
    // Echoes a gain one higher than it was sent.
    bool wrongGainEcho = false;
    // Keeps sending noise while it waits to be woken.
    bool drainFlood = false;
    int replyLatencyMs = 1;
    // One sample every this many ms while awake; 0: no stream.
    int sampleIntervalMs = 100;
    uint8_t statusByte = 0;
    // Battery in units of 4 mV (12.4 V).
    int16_t battery = 3100;
    uint32_t seed = 12345;
};

// What can go wrong with the replies to one command (or to all).
enum class ReplyFault { None, Silent, Garbage, WrongCheck, Short };

// The fluorescence module's engine, apart from any transport: bytes in at a
// time, bytes out when they are due. It wakes on "ii", answers the commands
// of the module's protocol, streams a sample every 100 ms into its buffer
// (marked while a measurement runs) and answers 'k' from its result table.
// Thread-safe.
class CModuleSim {
public:
    explicit CModuleSim(ModuleConfig config = {});

    // The program's bytes, received at nowMs.
    void Receive(const uint8_t* bytes, size_t count, int64_t nowMs);
    // Lets time pass: samples, and noise while flooding.
    void Advance(int64_t nowMs);
    // Bytes due by nowMs that the program has not read yet.
    size_t Available(int64_t nowMs);
    size_t Take(uint8_t* out, size_t max, int64_t nowMs);
    // When the first byte not yet due at nowMs becomes due; -1 when none waits.
    int64_t NextDueAfter(int64_t nowMs) const;
    // When Take can next hand out a byte: the first queued byte's time, which
    // may have passed already; -1 when nothing waits and nothing will come
    // without the program's bytes or a script's change.
    int64_t NextTakeAt(int64_t nowMs) const;
    // Called (with the module's lock held, so keep it short) after a script
    // changed what the module sends without being asked: a transport asleep
    // until NextTakeAt wakes on it. Empty: none.
    void SetOnChange(std::function<void()> onChange);

    // Scripting.
    void SetFault(ReplyFault fault, char command = 0);
    void SetResult(char kindLetter, const ModuleResult& result);
    void SetStatusByte(uint8_t status);
    void SetWrongGainEcho(bool on);
    void SetDrainFlood(bool on);
    void SetTestMode(bool on);
    // Identifies itself with this major version from the next 's' on (the
    // identification the config gave in place of it is dropped).
    void SetMajor(char major);
    // Held asleep, it hears the wake-up calls (they count towards the one
    // that wakes it) but answers none; let go, the next call that counts
    // wakes it.
    void HoldAsleep(bool on);
    // Pulls the cable when the command arrives (0: now).
    void UnplugOn(char command);
    bool IsUnplugged() const;
    // Puts n samples into the buffer at once (a module left streaming).
    void QueueSamples(int n);

    bool IsAwake() const;
    // The drive of the LED while a tuning measurement runs, else 0.
    int LedDrive() const;
    bool InTestMode() const;
    size_t QueuedSamples() const;
    // The program's commands as they arrived: the letter, then the payload
    // ("g 50", "j v 32 2550 7", "k v", "t 7$QRunBzvaUp").
    std::vector<std::string> Commands() const;
    // Every byte the program wrote.
    std::string Received() const;
    void ClearLog();

    // The results the module gives, by kind letter.
    static ModuleResult DefaultResult(char kindLetter);
    static ModuleResult TestModeResult(char kindLetter);
    // The identification reply of a firmware.
    static std::string Identification(char major, int minor, char revision,
                                      const std::string& date);

private:
    enum class Parse { Command, Frame, Payload };

    void OnByte(uint8_t byte, int64_t nowMs);
    void Execute(int64_t nowMs);
    void Reply(char command, std::string bytes, bool checked, int64_t nowMs);
    std::string ValueReply(int16_t value) const;
    std::string ResultReply(char kindLetter) const;
    std::string BatchReply(int n) const;
    void GenerateUntil(int64_t nowMs);
    void SleepIfLeftAlone(int64_t nowMs);
    uint16_t NextSample();
    uint8_t Noise();
    ReplyFault FaultFor(char command) const;

    mutable std::mutex m_mutex;
    ModuleConfig m_config;
    uint32_t m_random;
    std::map<char, ReplyFault> m_faults;
    std::map<char, ModuleResult> m_results;
    std::function<void()> m_onChange;
    char m_unplugOn = -1;
    bool m_unplugged = false;

    // Input framing: a command byte twice, then its payload.
    Parse m_parse = Parse::Command;
    uint8_t m_command = 0;
    size_t m_payloadLength = 0;
    std::string m_payload;

    // Output waiting on the line, each byte with the time it is due.
    std::deque<std::pair<int64_t, uint8_t>> m_output;
    int64_t m_floodMs = -1;

    bool m_awake = false;
    bool m_heldAsleep = false;
    int m_wakeAttempts = 0;
    int64_t m_lastHeardMs = -1;
    bool m_testMode;
    int16_t m_lastValue = 0;

    // The sample buffer and the batch announced by the last 'r'.
    std::deque<uint16_t> m_samples;
    int64_t m_nextSampleMs = 0;
    int m_announced = 0;
    int m_sent = 0;

    // The measurement under way: marked samples left, the pulse at its end.
    char m_measuring = 0;
    int m_markedLeft = 0;
    int m_pulseSamples = 0;
    int m_drive = 0;

    std::vector<std::string> m_commands;
    std::string m_received;
};
