// The module's commands: one exchange at a time on the user-interface thread,
// each bounded by the port's read budget of about a second per attempt.
#include <cmath>
#include <cstring>

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/KflWire.h"

namespace {

// Milliseconds to wait between sending a command and reading its reply; Exchange gets one of these
// three pauses from each caller. The port's read budget comes on top, so an attempt can take much
// longer than its pause.
constexpr int kPauseMs = 1;
constexpr int kPingPauseMs = 31;
constexpr int kModulationPauseMs = 2;
// Attempts are repeated for silence or a short reply. A complete reply with wrong content is
// handed back to the caller at once.
constexpr int kSettingAttempts = 4;
constexpr int kStatusAttempts = 4;
constexpr int kResultAttempts = 4;
// Rounds in WaitIdle, each asking for two 1 ms pauses, so a pending command gets about 22 ms to
// finish.
constexpr int kIdleWaits = 11;
// Turns the battery reading's integer into volts: 1500 becomes 6.0.
constexpr float kVoltsPerUnit = 0.004f;
// Used in ParseResult as pulsePar * resultD * 0.42; a pulsePar of 1000 and a resultD of 0.5 give
// an etr of 210.
constexpr float kEtrFactor = 0.42f;

bool IsPrintable(uint8_t c) {
    return c >= 0x20 && c < 0x7F;
}

}  // namespace

// The primitive under every command here: send, pause, read. It succeeds when exactly replyLength
// bytes came back and judges nothing about their content. It does not touch the pending command
// either, so callers set that before and clear it afterwards. After a failure the reply buffer
// must not be used, as it may be partly filled.
bool CGlimmetCtrl::Exchange(uint8_t command, const uint8_t* payload, int length, int pauseMs,
                            uint8_t* reply, int replyLength) {
    m_port.SendCommand(command, payload, length);
    m_port.Pause(pauseMs);
    return m_port.Read(reply, replyLength) == replyLength;
}

// Repeats Exchange until a reply of full length arrives. Check bytes and echoes are left to the
// caller, so a damaged reply of the right length ends the loop as a success.
bool CGlimmetCtrl::ExchangeWithRetries(uint8_t command, const uint8_t* payload, int length,
                                       int pauseMs, uint8_t* reply, int replyLength, int attempts) {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (Exchange(command, payload, length, pauseMs, reply, replyLength)) {
            return true;
        }
        // The pad goes between attempts and not after the last one: four failed attempts send
        // three pads.
        if (attempt < attempts) {
            m_port.SendPad();
        }
    }
    return false;
}

// Lets a command that is still pending finish before new ones are sent. The pending code is tested
// before each round, so an idle module costs no pause at all.
int CGlimmetCtrl::WaitIdle() {
    for (int i = 0; i < kIdleWaits && m_module.GetPending() != 0; ++i) {
        m_port.Pause(1);
        m_port.Pause(0);
        m_port.Pause(1);
        m_port.Pause(0);
    }
    // Tested again because the loop also ends when its rounds run out. Giving up clears the busy
    // mark but leaves the pending code as it is.
    if (m_module.GetPending() != 0) {
        m_module.SetBusy(0);
        return kNoReply;
    }
    return kOk;
}

// For commands that the module answers by echoing the command byte. Silence and a wrong echo both
// give false, and the pending code is cleared on either path. The caller decides whether a failure
// costs the link: Ping gives the link up, ClearSamples just reports kNoReply.
bool CGlimmetCtrl::Acknowledged(uint8_t command, int pauseMs) {
    m_module.SetPending(command);
    uint8_t reply = 0;
    const bool answered = Exchange(command, nullptr, 0, pauseMs, &reply, 1) && reply == command;
    m_module.SetPending(0);
    return answered;
}

int CGlimmetCtrl::Ping() {
    if (!Acknowledged(kflwire::kPing, kPingPauseMs)) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    // Set after the echo has matched, so a failed ping leaves the module's answered mark to
    // LinkLost.
    m_module.SetAnswered(1);
    return kOk;
}

// Fetches the fixed-length identification text and leaves its judgement to ParseIdentification. An
// incomplete reply loses the link here; a complete one that makes no sense comes back as an error
// code with the link left alone, except for a major version that is too high.
int CGlimmetCtrl::ReadIdentification() {
    m_module.SetPending(kflwire::kIdentify);
    uint8_t reply[kflwire::kIdentLength] = {};
    const bool complete =
        Exchange(kflwire::kIdentify, nullptr, 0, kPauseMs, reply, kflwire::kIdentLength);
    m_module.SetPending(0);
    if (!complete) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    return ParseIdentification(reply, kflwire::kIdentLength);
}

// Checks the text field by field and stores nothing until every check has passed, so a rejected
// reply cannot leave half an identification in the module.
int CGlimmetCtrl::ParseIdentification(const uint8_t* reply, int length) {
    if (reply == nullptr || length != kflwire::kIdentLength) {
        return kBadLength;
    }
    // The reply is text without terminator, so a zero byte anywhere in it is treated like a reply
    // of the wrong length.
    if (std::memchr(reply, 0, kflwire::kIdentLength) != nullptr) {
        return kBadLength;
    }
    if (std::memcmp(reply, kflwire::kBanner.data(), kflwire::kBanner.size()) != 0) {
        return kNoReply;
    }
    // The version digits are compared as characters. Anything up to '0' is no valid answer,
    // anything above '1' is a firmware this control refuses, and that case alone drops the link.
    // Past both tests the major version is exactly '1', which is why SetIdentification gets a
    // literal 1.
    const uint8_t major = reply[kflwire::kIdentMajor];
    if (major <= '0') {
        return kNoReply;
    }
    if (major > '1') {
        LinkLost(kReasonFirmware);
        return kNoReply;
    }
    // Both minor digits must lie in '0' to '9', or the subtraction below would give a meaningless
    // number. The characters '0' and '7' become 0 * 10 + 7 = 7.
    const uint8_t tens = reply[kflwire::kIdentMinor];
    const uint8_t units = reply[kflwire::kIdentMinor + 1];
    if (reply[kflwire::kIdentDot] != '.' || tens < '0' || tens > '9' || units < '0' ||
        units > '9') {
        return kNoReply;
    }
    if (reply[kflwire::kIdentBlank] != ' ' || reply[kflwire::kIdentOpen] != '[' ||
        reply[kflwire::kIdentClose] != ']') {
        return kNoReply;
    }
    // Revision and date go into data-file lines: no control characters.
    const uint8_t revision = reply[kflwire::kIdentRevision];
    if (!IsPrintable(revision)) {
        return kNoReply;
    }
    for (int i = 0; i < kflwire::kIdentDateLength; ++i) {
        if (!IsPrintable(reply[kflwire::kIdentDate + i])) {
            return kNoReply;
        }
    }
    // The length is passed explicitly because the date is not terminated within the reply.
    const std::string date(reinterpret_cast<const char*>(reply + kflwire::kIdentDate),
                           kflwire::kIdentDateLength);
    m_module.SetIdentification(1, (tens - '0') * 10 + (units - '0'), static_cast<char>(revision),
                               date, 1);
    return kOk;
}

int CGlimmetCtrl::ClearSamples() {
    return Acknowledged(kflwire::kClear, kPauseMs) ? kOk : kNoReply;
}

// Reads a signed 16-bit value followed by its check byte. The caller's value is written on kOk and
// left untouched otherwise. An incomplete reply loses the link, while a wrong check byte is
// reported as kBadCheck and keeps it.
int CGlimmetCtrl::ReadValue(uint8_t command, int& value) {
    m_module.SetPending(command);
    uint8_t reply[kflwire::kValueReplyLength] = {};
    const bool complete =
        Exchange(command, nullptr, 0, kPauseMs, reply, kflwire::kValueReplyLength);
    m_module.SetPending(0);
    if (!complete) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    // The check covers the two value bytes; the third byte is the one it is compared with.
    if (kflwire::CheckByte(reply, 2) != reply[2]) {
        return kBadCheck;
    }
    value = kflwire::GetInt16(reply);
    return kOk;
}

int CGlimmetCtrl::QueryMode(int& value) {
    return ReadValue(kflwire::kLastFluor, value);
}

int CGlimmetCtrl::ReadBattery() {
    // A busy module is not disturbed. The result is still kOk, so kOk does not prove that the
    // stored voltage is fresh.
    if (IsBusy()) {
        return kOk;
    }
    int value = 0;
    const int result = ReadValue(kflwire::kBattery, value);
    if (result == kOk) {
        m_module.SetBattery(static_cast<float>(value) * kVoltsPerUnit);
    }
    return result;
}

// Sends one setting as a single byte and judges the byte that comes back. The stored value and the
// confirmed flag change together, and just on success, so SendSettings can rely on the flag to
// know what still has to be sent. kNoReply means that nothing came back; the other errors mean a
// complete but unacceptable answer.
int CGlimmetCtrl::SendSetting(uint8_t command, int16_t value, int pauseMs) {
    m_module.SetPending(command);
    // Keeps the low byte alone: 99 is sent as 99, while -1 becomes 0xFF.
    const uint8_t payload = static_cast<uint8_t>(value & 0xFF);
    uint8_t reply = 0;
    const bool answered = Exchange(command, &payload, 1, pauseMs, &reply, 1);
    m_module.SetPending(0);
    if (!answered) {
        return kNoReply;
    }
    // Modulation and LED replies are read as signed, so 0xFF counts as -1 and is refused as out of
    // range. Gain is judged on the unsigned byte.
    const auto echoed = static_cast<int8_t>(reply);
    switch (command) {
        case kflwire::kGain:
            if (reply > 99) {
                return kOutOfRange;
            }
            // The gain must come back exactly as sent. For modulation and LED the value the module
            // reports is the one stored.
            if (reply != payload) {
                return kEchoDiffers;
            }
            m_module.SetGain(1, reply);
            m_bGainConfirmed = 1;
            return kOk;
        case kflwire::kModulation:
            if (echoed < 0 || echoed > 4) {
                return kOutOfRange;
            }
            m_module.SetModulation(1, echoed);
            m_bModulationConfirmed = 1;
            return kOk;
        default:
            if (echoed < 0) {
                return kOutOfRange;
            }
            m_module.SetLed(1, echoed);
            m_bLedConfirmed = 1;
            return kOk;
    }
}

// The attempt number is not used. The parameter gives the three senders one signature, so that
// SendSettings can keep them in a table.
int CGlimmetCtrl::SendGain(int) {
    return SendSetting(kflwire::kGain, m_iGain, kPauseMs);
}

int CGlimmetCtrl::SendModulation(int) {
    return SendSetting(kflwire::kModulation, m_iModulation, kModulationPauseMs);
}

int CGlimmetCtrl::SendLed(int) {
    return SendSetting(kflwire::kLed, m_iLed, kPauseMs);
}

// Brings the module's gain, modulation and LED in line with the control, in that order. Settings
// already confirmed are skipped, so a second call after a partial failure sends just the rest. The
// busy mark is cleared and the buttons are released once all three are confirmed.
int CGlimmetCtrl::SendSettings() {
    if (WaitIdle() != kOk) {
        return kNoReply;
    }
    // Holds a pointer to the flag and not its value, so the loop tests the flag as it stands when
    // its turn comes.
    struct Setting {
        const int* confirmed;
        int (CGlimmetCtrl::*send)(int);
    };
    const Setting settings[] = {{&m_bGainConfirmed, &CGlimmetCtrl::SendGain},
                                {&m_bModulationConfirmed, &CGlimmetCtrl::SendModulation},
                                {&m_bLedConfirmed, &CGlimmetCtrl::SendLed}};
    for (const Setting& setting : settings) {
        if (*setting.confirmed) {
            continue;
        }
        int result = kNoReply;
        for (int attempt = 1; attempt <= kSettingAttempts; ++attempt) {
            result = (this->*setting.send)(attempt);
            // A complete reply that is wrong is not asked again.
            if (result != kNoReply) {
                break;
            }
            // Unlike ExchangeWithRetries, this pads after the last silent attempt too.
            m_port.SendPad();
        }
        if (result != kOk) {
            // A module that does not take its settings is lost, not left
            // connected without a poll.
            LinkLost(kReasonNoAnswer);
            return result;
        }
        UpdateStatusStrip(0);
        // The module gets one more millisecond after the modulation setting before the next one is
        // sent.
        if (setting.send == &CGlimmetCtrl::SendModulation) {
            m_port.Pause(1);
        }
    }
    m_module.SetBusy(0);
    EnableButtons(1);
    return kOk;
}

// Reads the status byte with retries. The output is written on kOk alone and then lies in 0 to
// 127.
int CGlimmetCtrl::ReadStatus(uint8_t& status) {
    m_module.SetPending(kflwire::kStatus);
    uint8_t reply = 0;
    const bool answered =
        ExchangeWithRetries(kflwire::kStatus, nullptr, 0, kPauseMs, &reply, 1, kStatusAttempts);
    m_module.SetPending(0);
    if (!answered) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    // A byte with its top bit set, 0x80 or above, is negative as a signed value. It is not taken
    // as a status and costs the link, just as silence does.
    if (static_cast<int8_t>(reply) < 0) {
        LinkLost(kReasonNoAnswer);
        return kOutOfRange;
    }
    status = reply;
    return kOk;
}

// Asks the module for the numbers of the measurement just made and fills the block through
// ParseResult. For a paired measurement the phase tells which half was run and so takes the place
// of the code as the kind.
int CGlimmetCtrl::ReadResult(FluorParamBlock& block) {
    // The post phase counts on from here.
    m_module.SetMeasurement(m_module.GetCode(), m_module.GetPhase(), 0);
    const int code = m_module.GetCode();
    const int phase = m_module.GetPhase();
    const int kind = code == kFluorTypePaired ? phase : code;
    if (kind == kFluorTypeTuning) {
        return kNothingToDo;
    }
    const char letter = kflwire::KindLetter(kind);
    const int length = kflwire::ResultLength(letter);
    // A kind without a known reply length cannot be read, since the port needs to know how many
    // bytes to expect. The block is still untouched at this point.
    if (length == 0) {
        return kNoReply;
    }
    // Cleared before the exchange so that values of an earlier result cannot pass for new ones
    // when the module fails to answer. Status 255 stands outside the range ReadStatus can deliver
    // and so marks a status not read.
    block.resultA = 0;
    block.resultB = 0;
    block.resultC = 0;
    block.resultD = 0;
    block.qP = 0;
    block.qN = 0;
    block.npq = 0;
    block.etr = 0;
    block.status = 255;
    block.phase = kFluorTypeNone;
    m_module.SetPending(kflwire::kResult);
    const auto payload = static_cast<uint8_t>(letter);
    // Room for the longest layout ParseResult decodes, kind 3: two 16-bit integers, four floats
    // and the check byte, 4 + 16 + 1 = 21. A longer reply format needs a larger buffer.
    uint8_t reply[21] = {};
    const bool complete = ExchangeWithRetries(kflwire::kResult, &payload, 1, kPauseMs, reply,
                                              length, kResultAttempts);
    // Cleared before parsing because ParseResult goes on to ReadStatus, which sets a pending
    // command of its own.
    m_module.SetPending(0);
    if (!complete) {
        return kNoReply;
    }
    return ParseResult(kind, code == kFluorTypePaired ? phase : kFluorTypeNone, reply, block);
}

// Decodes a reply according to its kind and then fetches the status that belongs to it. The check
// byte and the floats are tested before the block is written, so a rejected reply leaves the block
// as the caller prepared it. The reply must hold the full length for its kind.
int CGlimmetCtrl::ParseResult(int kind, int phase, const uint8_t* reply, FluorParamBlock& block) {
    const char letter = kflwire::KindLetter(kind);
    const int length = kflwire::ResultLength(letter);
    if (length == 0 || letter == 'l') {
        return kNothingToDo;
    }
    // The last byte is the check over all bytes before it: in a reply of 21 bytes, byte 20 is
    // compared with the check over bytes 0 to 19.
    if (kflwire::CheckByte(reply, static_cast<size_t>(length - 1)) != reply[length - 1]) {
        return kBadCheck;
    }
    auto i16 = [reply](int at) { return kflwire::GetInt16(reply + at); };
    auto f32 = [reply](int at) { return kflwire::GetFloat(reply + at); };
    // A value that is not a number would end up in the data file.
    auto finite = [&](std::initializer_list<int> offsets) {
        for (int at : offsets) {
            if (!std::isfinite(f32(at))) {
                return false;
            }
        }
        return true;
    };
    // Kinds 3 and 4 occur alone or as the halves of a paired measurement. A half is filed under
    // the paired type with its phase, so that the two can be told apart later.
    const bool paired = phase == 3 || phase == 4;
    switch (kind) {
        case 0:
        case 1:
            block.type = static_cast<int16_t>(kind);
            block.resultA = i16(0);
            break;
        case 2:
            if (!finite({6})) {
                return kBadCheck;
            }
            block.type = kFluorTypeFvFm;
            block.resultA = i16(0);
            block.resultB = i16(2);
            block.resultC = i16(4);
            block.resultD = f32(6);
            break;
        case 3:
            if (!finite({4, 8, 12, 16})) {
                return kBadCheck;
            }
            block.type = paired ? kFluorTypePaired : kFluorTypePsii;
            block.phase = paired ? static_cast<int16_t>(phase) : kFluorTypeNone;
            block.resultA = i16(0);
            block.resultB = i16(2);
            block.resultD = f32(4);
            block.qP = f32(8);
            block.qN = f32(12);
            block.npq = f32(16);
            // Needs pulsePar from the caller: the module's reply does not contain it.
            block.etr = block.pulsePar * block.resultD * kEtrFactor;
            break;
        case 30:
            if (!finite({4, 8})) {
                return kBadCheck;
            }
            block.type = kFluorTypeLaPsii;
            block.resultA = i16(0);
            block.resultB = i16(2);
            block.resultD = f32(4);
            block.qP = f32(8);
            // This kind's reply carries no qN or npq. The absent mark keeps them distinct from a
            // measured zero.
            block.qN = kFluorAbsentFloat;
            block.npq = kFluorAbsentFloat;
            block.etr = block.pulsePar * block.resultD * kEtrFactor;
            break;
        case 4:
            if (!finite({4})) {
                return kBadCheck;
            }
            block.type = paired ? kFluorTypePaired : kFluorTypeFoPrime;
            block.phase = paired ? static_cast<int16_t>(phase) : kFluorTypeNone;
            block.resultA = i16(0);
            // The second integer goes to resultC here, not to resultB as in kind 3; resultB keeps
            // what the caller put there.
            block.resultC = i16(2);
            block.resultD = f32(4);
            break;
        case 40:
            block.type = kFluorTypeLaFoPrime;
            block.resultA = i16(0);
            block.resultC = kFluorAbsentInt;
            block.resultD = kFluorAbsentFloat;
            break;
        default:
            return kNothingToDo;
    }
    // Set before the status is read. If that read fails, the measured values stay in the block and
    // count as present, but the module's result is not marked.
    block.resultsPresent = 1;
    uint8_t status = 0;
    const int result = ReadStatus(status);
    if (result != kOk) {
        return result;
    }
    block.status = status;
    m_module.MarkResult(kind, 1);
    return kOk;
}
