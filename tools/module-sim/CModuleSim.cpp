/*
 * Plays the module's side of a serial conversation on a clock supplied by the caller, who passes
 * the current time into each call that depends on it. Receive brings the state up to that time,
 * then feeds its bytes one by one through a small parser, which runs a command once its two equal
 * bytes and its payload are in. Answers go through Reply, where a scripted fault may damage them,
 * into one output queue of bytes stamped with their due time; Take drains that queue. Samples and
 * wake-up noise are made lazily, for the time that has passed since the last call. One mutex
 * guards all the state: the public member functions take it, the private ones expect it to be
 * held.
 */
#include "tools/module-sim/CModuleSim.h"

#include <algorithm>
#include <cstdio>

#include "controls/fluorescence/KflWire.h"

namespace {

// The module's own buffer: older samples are dropped.
constexpr size_t kSampleBuffer = 1000;
// What the line queues before bytes are lost (the PC's input queue).
constexpr size_t kLineQueue = 4096;
// A batch larger than this overflows: the module waits for 'c'.
constexpr int kMaxBatch = 99;
// At this rate an unread line is full after 4096 / 2 = 2048 ms of noise.
constexpr int kFloodBytesPerMs = 2;
constexpr int kBaseline = 400;
constexpr int kPulseLevel = 1800;

// Built from a list and not from a C string, so that a zero byte, such as a status of 0, stays in
// the reply.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// The initializers read m_config and not the parameter, which has been moved from by then; this
// relies on m_config being declared before m_random and m_testMode. ResultReply looks kinds up
// with at(), which throws on a missing letter, so a kind that ResultLength accepts needs an entry
// in this table.
CModuleSim::CModuleSim(ModuleConfig config)
    : m_config(std::move(config)), m_random(m_config.seed), m_testMode(m_config.testMode) {
    for (char letter : {'o', 's', 'v', 'p', 'f', 'q', 'g'}) {
        m_results[letter] = DefaultResult(letter);
    }
}

ModuleResult CModuleSim::DefaultResult(char kindLetter) {
    switch (kindLetter) {
        case 'o':
            return {{412}, {}};
        case 's':
            return {{405}, {}};
        case 'v':
            // The numbers agree with each other: 1864 - 398 = 1466, and 1466 / 1864 = 0.7865.
            return {{398, 1864, 1466}, {0.7865f}};
        case 'p':
            // The first float follows from the two levels: (1102 - 512) / 1102 = 0.5354.
            return {{512, 1102}, {0.5354f, 0.6214f, 0.4128f, 0.6915f}};
        case 'q':
            return {{520, 1090}, {0.5229f, 0.6012f, 0.0f, 0.0f}};
        case 'f':
            return {{330, 772}, {0.7005f}};
        case 'g':
            return {{335}, {}};
        default:
            return {};
    }
}

// Kinds without a test value of their own fall back to the built-in defaults, not to what
// SetResult stored: in test mode the scripted results are not consulted.
ModuleResult CModuleSim::TestModeResult(char kindLetter) {
    switch (kindLetter) {
        case 'o':
            return {{292}, {}};
        case 'v':
            return {{292, 294, 295}, {0.1f}};
        case 'p':
            return {{293, 296}, {0.3f, -0.4f, 0.5f, -0.6f}};
        case 'f':
            return {{297, 298}, {-0.2f}};
        default:
            return DefaultResult(kindLetter);
    }
}

std::string CModuleSim::Identification(char major, int minor, char revision,
                                       const std::string& date) {
    char text[64];
    // The date is padded or cut to exactly eight characters and the minor version takes two
    // digits, so the text has a fixed length. Major '1', minor 5, revision 'a' and date "12/03/04"
    // give "1.05a [12/03/04]" after the banner.
    std::snprintf(text, sizeof text, "%c.%02d%c [%-8.8s]", major, minor % 100, revision,
                  date.c_str());
    return std::string(kflwire::kBanner) + text;
}

void CModuleSim::Receive(const uint8_t* bytes, size_t count, int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged) {
        return;
    }
    // The quiet time must be judged before m_lastHeardMs moves to now, or the gap would be zero
    // and the module would never fall asleep. Samples up to now are made before the bytes are
    // parsed, so that a command in them sees the current buffer.
    SleepIfLeftAlone(nowMs);
    GenerateUntil(nowMs);
    m_lastHeardMs = nowMs;
    m_received.append(reinterpret_cast<const char*>(bytes), count);
    // An unplugging command ends the parsing at once, but m_received already holds the whole
    // block, including the bytes after that command.
    for (size_t i = 0; i < count && !m_unplugged; ++i) {
        OnByte(bytes[i], nowMs);
    }
}

// The parse state lives in members, so a command may arrive split over several Receive calls.
void CModuleSim::OnByte(uint8_t byte, int64_t nowMs) {
    switch (m_parse) {
        case Parse::Command:
            // Zero bytes are the program's pad between attempts.
            if (byte != 0) {
                m_command = byte;
                m_parse = Parse::Frame;
            }
            return;
        case Parse::Frame:
            if (byte != m_command) {
                // Not a doubled byte: this one may begin the next frame.
                m_command = byte;
                // For the bytes a, b, b the first is given up and b runs as a command. A zero
                // cannot begin a frame, so it returns the parser to its start.
                m_parse = byte != 0 ? Parse::Frame : Parse::Command;
                return;
            }
            m_payload.clear();
            switch (m_command) {
                case kflwire::kGain:
                case kflwire::kModulation:
                case kflwire::kLed:
                case kflwire::kResult:
                    m_payloadLength = 1;
                    break;
                case kflwire::kStart:
                    m_payloadLength = kflwire::kStartPayloadLength;
                    break;
                case kflwire::kTest:
                    m_payloadLength = kflwire::kTestModeOn.size();
                    break;
                default:
                    m_payloadLength = 0;
                    break;
            }
            if (m_payloadLength == 0) {
                m_parse = Parse::Command;
                Execute(nowMs);
            } else {
                m_parse = Parse::Payload;
            }
            return;
        case Parse::Payload:
            m_payload += static_cast<char>(byte);
            // The test-mode-off text is one letter longer than the on text.
            if (m_command == kflwire::kTest && m_payload.size() == kflwire::kTestModeOn.size() &&
                m_payload == kflwire::kTestModeOff.substr(0, m_payload.size())) {
                m_payloadLength = kflwire::kTestModeOff.size();
            }
            if (m_payload.size() >= m_payloadLength) {
                m_parse = Parse::Command;
                Execute(nowMs);
            }
            return;
    }
}

// The command is logged before anything else is decided, so Commands also shows those that came
// while the module slept, those left unanswered and the one that pulled the cable.
void CModuleSim::Execute(int64_t nowMs) {
    const char command = static_cast<char>(m_command);
    const auto* payload = reinterpret_cast<const uint8_t*>(m_payload.data());
    std::string entry(1, command);
    // The start payload is the kind letter, two 16-bit values, the number of pulse samples and a
    // check byte at index 6. The log shows the first four, as in "j v 32 2550 7".
    if (command == kflwire::kStart && m_payload.size() == kflwire::kStartPayloadLength) {
        char text[64];
        std::snprintf(text, sizeof text, " %c %d %d %d", static_cast<char>(payload[0]),
                      kflwire::GetInt16(payload + 1), kflwire::GetInt16(payload + 3), payload[5]);
        entry += text;
    } else if (command == kflwire::kResult || command == kflwire::kTest) {
        entry += " " + m_payload;
    } else if (!m_payload.empty()) {
        entry += " " + std::to_string(payload[0]);
    }
    m_commands.push_back(entry);
    if (m_unplugOn == command) {
        m_unplugged = true;
        return;
    }

    if (!m_awake) {
        // The order of these conditions matters: the counter moves only for a ping and only if
        // waking is possible at all, and it moves before m_heldAsleep is looked at, so that held
        // calls count too. With wakeOnAttempt 3 the first two calls go unanswered and the third
        // wakes it. Any other command is ignored during sleep.
        if (command == kflwire::kPing && m_config.wakeOnAttempt > 0 &&
            ++m_wakeAttempts >= m_config.wakeOnAttempt && !m_heldAsleep) {
            m_awake = true;
            // Resetting the noise clock makes the next sleep start its noise afresh instead of
            // filling in the time spent awake. The first sample comes one interval after waking;
            // without this the stream would try to catch up from an old time.
            m_floodMs = -1;
            m_nextSampleMs = nowMs + m_config.sampleIntervalMs;
            Reply(command, Bytes({kflwire::kPing}), false, nowMs);
        }
        return;
    }

    switch (m_command) {
        case kflwire::kPing:
            Reply(command, Bytes({kflwire::kPing}), false, nowMs);
            break;
        case kflwire::kIdentify:
            Reply(command,
                  m_config.identification.empty() ? Identification(m_config.major, m_config.minor,
                                                                   m_config.revision, m_config.date)
                                                  : m_config.identification,
                  false, nowMs);
            break;
        case kflwire::kClear:
            // The announced and sent counts go with the samples; a leftover announcement would
            // make the next request answer with a batch instead of a count.
            m_samples.clear();
            m_announced = 0;
            m_sent = 0;
            Reply(command, Bytes({kflwire::kClear}), false, nowMs);
            break;
        case kflwire::kLastFluor:
            Reply(command, ValueReply(m_testMode ? 291 : m_lastValue), true, nowMs);
            break;
        case kflwire::kBattery:
            Reply(command, ValueReply(m_testMode ? 2900 : m_config.battery), true, nowMs);
            break;
        case kflwire::kGain: {
            const uint8_t gain = payload[0];
            // The cast wraps, so a gain of 255 is echoed as 0 when the echo is set to be wrong.
            Reply(command, Bytes({static_cast<uint8_t>(m_config.wrongGainEcho ? gain + 1 : gain)}),
                  false, nowMs);
            break;
        }
        case kflwire::kModulation:
        case kflwire::kLed:
            Reply(command, Bytes({payload[0]}), false, nowMs);
            break;
        case kflwire::kSamples:
            // Requests come in pairs: the first answers with a count, the second with the batch
            // itself. With 30 samples waiting the replies are the byte 30, then 30 * 2 + 1 = 61
            // bytes. An empty buffer announces 0, which leaves the next request a first one again.
            // The count has to fit one byte, hence the limit of 255; an announcement of 100 or
            // more gets no batch.
            if (m_announced == 0) {
                m_announced = static_cast<int>(std::min<size_t>(m_samples.size(), 255));
                Reply(command, Bytes({static_cast<uint8_t>(m_announced)}), false, nowMs);
            } else {
                const int n = m_announced;
                m_announced = 0;
                if (n <= kMaxBatch) {
                    m_sent = n;
                    Reply(command, BatchReply(n), true, nowMs);
                }
            }
            break;
        case kflwire::kSamplesTaken: {
            // Samples leave the buffer only here, after the program confirms them, so a batch that
            // arrived damaged can be requested again. Clearing m_sent makes a repeated
            // confirmation harmless to newer samples. There is no reply.
            const size_t n = std::min<size_t>(static_cast<size_t>(m_sent), m_samples.size());
            m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<ptrdiff_t>(n));
            m_sent = 0;
            break;
        }
        case kflwire::kStatus:
            Reply(command, Bytes({m_config.statusByte}), false, nowMs);
            break;
        case kflwire::kStart: {
            // A start with a bad check byte is dropped without a reply, and a measurement already
            // under way goes on unchanged.
            if (kflwire::CheckByte(payload, 6) != payload[6]) {
                break;
            }
            m_measuring = static_cast<char>(payload[0]);
            m_markedLeft = std::max<int>(0, kflwire::GetInt16(payload + 1));
            const bool pulse = m_measuring == 'v' || m_measuring == 'p' || m_measuring == 'q';
            // The pulse takes the last of the marked samples and cannot be longer than all of
            // them. For "j v 32 2550 7" that is 25 marked samples at the baseline, then 7 at the
            // pulse level.
            m_pulseSamples = pulse ? std::min<int>(payload[5], m_markedLeft) : 0;
            m_drive = m_measuring == kflwire::KindLetter(50) ? kflwire::GetInt16(payload + 3) : 0;
            Reply(command, Bytes({kflwire::kStart}), false, nowMs);
            break;
        }
        case kflwire::kResult:
            // An unknown kind gets no answer; this test also protects ResultReply, which needs a
            // length of at least one.
            if (kflwire::ResultLength(static_cast<char>(payload[0])) > 0) {
                Reply(command, ResultReply(static_cast<char>(payload[0])), true, nowMs);
            }
            break;
        case kflwire::kTest:
            if (m_payload == kflwire::kTestModeOn) {
                m_testMode = true;
                Reply(command, Bytes({kflwire::kTest}), false, nowMs);
            } else if (m_payload == kflwire::kTestModeOff) {
                m_testMode = false;
                Reply(command, Bytes({kflwire::kTestLeft}), false, nowMs);
            }
            break;
        default:
            break;
    }
}

std::string CModuleSim::ValueReply(int16_t value) const {
    uint8_t reply[3];
    kflwire::PutInt16(reply, value);
    reply[2] = kflwire::CheckByte(reply, 2);
    return std::string(reply, reply + 3);
}

// ResultLength fixes the size of the reply, whatever the table holds: missing values stay zero and
// surplus ones are left out. The strict comparisons keep the last byte free for the check, so in a
// 3-byte reply one 16-bit value fits (0 + 2 < 3) and a second does not.
std::string CModuleSim::ResultReply(char kindLetter) const {
    const ModuleResult result = m_testMode ? TestModeResult(kindLetter) : m_results.at(kindLetter);
    const size_t length = static_cast<size_t>(kflwire::ResultLength(kindLetter));
    std::string reply(length, '\0');
    auto* p = reinterpret_cast<uint8_t*>(reply.data());
    size_t at = 0;
    for (int16_t v : result.ints) {
        if (at + 2 < length) {
            kflwire::PutInt16(p + at, v);
            at += 2;
        }
    }
    for (float v : result.floats) {
        if (at + 4 < length) {
            kflwire::PutFloat(p + at, v);
            at += 4;
        }
    }
    p[length - 1] = kflwire::CheckByte(p, length - 1);
    return reply;
}

// Each sample goes out high byte first, so an unmarked 400 (0x0190) becomes 0x01, 0x90. The check
// byte covers all the sample bytes.
std::string CModuleSim::BatchReply(int n) const {
    std::string reply;
    for (int i = 0; i < n && static_cast<size_t>(i) < m_samples.size(); ++i) {
        const uint16_t word = m_samples[static_cast<size_t>(i)];
        reply += static_cast<char>(word >> 8);
        reply += static_cast<char>(word & 0xFF);
    }
    reply += static_cast<char>(
        kflwire::CheckByte(reinterpret_cast<const uint8_t*>(reply.data()), reply.size()));
    return reply;
}

// Faults are applied to the finished reply, after its check byte was computed, so the damage shows
// up as a mismatch. The checked flag says whether the last byte is a check byte; WrongCheck leaves
// other replies as they are.
void CModuleSim::Reply(char command, std::string bytes, bool checked, int64_t nowMs) {
    switch (FaultFor(command)) {
        case ReplyFault::Silent:
            return;
        case ReplyFault::Garbage:
            for (char& c : bytes) {
                uint8_t noise = Noise();
                // Noise that happens to equal the real byte is inverted, so that every byte of a
                // garbage reply is wrong, even in a reply of one byte.
                if (noise == static_cast<uint8_t>(c)) {
                    noise ^= 0xFF;
                }
                c = static_cast<char>(noise);
            }
            break;
        case ReplyFault::WrongCheck:
            if (checked && !bytes.empty()) {
                bytes.back() = static_cast<char>(bytes.back() + 1);
            }
            break;
        case ReplyFault::Short:
            // A reply of several bytes loses its last one.
            if (bytes.size() > 1) {
                bytes.pop_back();
            }
            break;
        case ReplyFault::None:
            break;
    }
    const int64_t due = nowMs + m_config.replyLatencyMs;
    for (char c : bytes) {
        // Bytes beyond the queue's limit are lost, as on a full input queue, so a reply can be cut
        // short behind unread noise.
        if (m_output.size() < kLineQueue) {
            m_output.emplace_back(due, static_cast<uint8_t>(c));
        }
    }
}

// An entry for the command itself wins over the general one under 0. Setting None for one command
// therefore exempts it from a fault set for all.
ReplyFault CModuleSim::FaultFor(char command) const {
    auto it = m_faults.find(command);
    if (it != m_faults.end()) {
        return it->second;
    }
    it = m_faults.find(0);
    return it != m_faults.end() ? it->second : ReplyFault::None;
}

uint8_t CModuleSim::Noise() {
    // A linear congruential generator: the unsigned arithmetic wraps by definition, and the same
    // seed and calls repeat the same run. The result is taken from bit 16 up because the low bits
    // of such a generator repeat quickly. Samples, line noise and garbage replies all draw from
    // this one sequence.
    m_random = m_random * 1103515245u + 12345u;
    return static_cast<uint8_t>(m_random >> 16);
}

uint16_t CModuleSim::NextSample() {
    const int noise = Noise() % 16;
    int value = kBaseline + noise;
    uint16_t marker = 0;
    if (m_markedLeft > 0) {
        marker = kflwire::kMarker;
        // Compared before the count goes down: with 7 pulse samples, the counts 7 to 1 give the
        // pulse level. The sample that brings the count to zero is still marked, and ends the
        // measurement.
        if (m_markedLeft <= m_pulseSamples) {
            value = kPulseLevel + noise;
        }
        if (--m_markedLeft == 0) {
            m_measuring = 0;
            m_drive = 0;
        }
    }
    // Kept without the marker bit, since the last-value reply carries the plain level.
    m_lastValue = static_cast<int16_t>(value);
    return static_cast<uint16_t>(marker | value);
}

void CModuleSim::GenerateUntil(int64_t nowMs) {
    if (!m_awake) {
        if (m_config.drainFlood) {
            // Noise begins at the first call after falling asleep or after a reset, not at time
            // zero.
            if (m_floodMs < 0) {
                m_floodMs = nowMs;
            }
            // The clock moves on even when the queue is full, so noise that found no room is lost
            // and does not turn up later.
            for (; m_floodMs < nowMs; ++m_floodMs) {
                for (int i = 0; i < kFloodBytesPerMs && m_output.size() < kLineQueue; ++i) {
                    m_output.emplace_back(m_floodMs, Noise());
                }
            }
        }
        return;
    }
    // Without this return an interval of zero would keep the loop below from ever advancing.
    if (m_config.sampleIntervalMs <= 0) {
        return;
    }
    // A long gap fills the buffer once; older samples would be dropped anyway.
    const int64_t span = static_cast<int64_t>(kSampleBuffer) * m_config.sampleIntervalMs;
    // At 100 ms per sample the span is 1000 * 100 = 100000 ms, which bounds the work after a long
    // jump of the clock.
    if (nowMs - m_nextSampleMs > span) {
        m_nextSampleMs = nowMs - span;
    }
    for (; m_nextSampleMs <= nowMs; m_nextSampleMs += m_config.sampleIntervalMs) {
        m_samples.push_back(NextSample());
        if (m_samples.size() > kSampleBuffer) {
            m_samples.pop_front();
        }
    }
}

void CModuleSim::Advance(int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_unplugged) {
        SleepIfLeftAlone(nowMs);
        GenerateUntil(nowMs);
    }
}

void CModuleSim::SleepIfLeftAlone(int64_t nowMs) {
    // A negative m_lastHeardMs means that no byte has come yet, so there is no quiet time to
    // measure.
    if (!m_awake || m_testMode || m_config.sleepAfterQuietMs <= 0 || m_lastHeardMs < 0 ||
        nowMs - m_lastHeardMs < m_config.sleepAfterQuietMs) {
        return;
    }
    // Asleep, it forgets its samples and any measurement under way.
    m_awake = false;
    // The wake-up calls are counted from the start again in the next sleep. Replies already in
    // m_output are kept and can still be read.
    m_wakeAttempts = 0;
    m_samples.clear();
    m_announced = 0;
    m_sent = 0;
    m_measuring = 0;
    m_markedLeft = 0;
    m_drive = 0;
}

size_t CModuleSim::Available(int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    // Counting stops at the first byte not yet due, as Take does, so the two agree on what can be
    // read at a given time.
    while (n < m_output.size() && m_output[n].first <= nowMs) {
        ++n;
    }
    return n;
}

size_t CModuleSim::Take(uint8_t* out, size_t max, int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    while (n < max && !m_output.empty() && m_output.front().first <= nowMs) {
        out[n++] = m_output.front().second;
        m_output.pop_front();
    }
    return n;
}

int64_t CModuleSim::NextDueAfter(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // While it floods, the next millisecond brings new noise whatever the queue holds.
    if (!m_awake && m_config.drainFlood && !m_unplugged) {
        return nowMs + 1;
    }
    for (const auto& [due, byte] : m_output) {
        if (due > nowMs) {
            return due;
        }
    }
    return -1;
}

int64_t CModuleSim::NextTakeAt(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_awake && m_config.drainFlood && !m_unplugged) {
        return nowMs + 1;
    }
    return m_output.empty() ? -1 : m_output.front().first;
}

// Taking the lock means that no call of the previous callback is still running when this returns,
// so its owner can clear it and then tear down what it uses. The callback must not call back into
// this object: the mutex is not recursive.
void CModuleSim::SetOnChange(std::function<void()> onChange) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onChange = std::move(onChange);
}

// The fault stays in force until another is set for the same command.
void CModuleSim::SetFault(ReplyFault fault, char command) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[command] = fault;
}

void CModuleSim::SetResult(char kindLetter, const ModuleResult& result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results[kindLetter] = result;
}

void CModuleSim::SetStatusByte(uint8_t status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.statusByte = status;
}

void CModuleSim::SetWrongGainEcho(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.wrongGainEcho = on;
}

void CModuleSim::SetDrainFlood(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.drainFlood = on;
    // The noise starts from the next time the module is asked, not from where an earlier flood
    // stopped. The callback follows because a transport may be waiting on an answer of NextTakeAt
    // that no longer holds.
    m_floodMs = -1;
    if (m_onChange) {
        m_onChange();
    }
}

void CModuleSim::SetTestMode(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_testMode = on;
}

void CModuleSim::SetMajor(char major) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.major = major;
    // A configured identification takes precedence over the version fields, so the new major would
    // not show while it was set.
    m_config.identification.clear();
}

// This does not put a module that is awake to sleep; the flag is read only when a wake-up call
// arrives.
void CModuleSim::HoldAsleep(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldAsleep = on;
}

// Only an immediate unplug calls the callback. One tied to a command happens inside Receive, whose
// caller can ask IsUnplugged afterwards. Once pulled, the cable stays out for the life of the
// object.
void CModuleSim::UnplugOn(char command) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (command == 0) {
        m_unplugged = true;
        if (m_onChange) {
            m_onChange();
        }
    } else {
        m_unplugOn = command;
    }
}

bool CModuleSim::IsUnplugged() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unplugged;
}

void CModuleSim::QueueSamples(int n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // These samples are added whether or not the module is awake and are not trimmed to
    // kSampleBuffer here. They use up the marked samples of a running measurement like streamed
    // ones.
    for (int i = 0; i < n; ++i) {
        m_samples.push_back(NextSample());
    }
}

int CModuleSim::LedDrive() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_drive;
}

bool CModuleSim::IsAwake() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_awake;
}

bool CModuleSim::InTestMode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_testMode;
}

size_t CModuleSim::QueuedSamples() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.size();
}

// Returns a copy, so the caller can go through it while another thread keeps feeding the module.
std::vector<std::string> CModuleSim::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::string CModuleSim::Received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

// Only the logs are emptied; a half-received command and the module's state carry on.
void CModuleSim::ClearLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
    m_received.clear();
}
