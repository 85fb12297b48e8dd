// The poll cycle and measurements: the sample stream, the data phase, the
// result read and the completed record.
#include <algorithm>

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/KflWire.h"
#include "platform/core/Dates.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kSamplePauseMs = 2;
constexpr int kResultPauseMs = 5;
constexpr int kStartAttempts = 4;
// Samples that a batch may carry; more are cleared instead of read.
constexpr int kMaxBatch = 99;
// Room for the samples before the pulse and after it, allocated by ParseSamples when each part
// begins.
constexpr int kPreTraceRoom = 35;
constexpr int kPostTraceRoom = 35;
// Samples kept after the pulse; the next one ends the record.
constexpr int kPostSamples = 30;
// Spare room beyond the duration, so a duration of 50 allocates 55 data samples.
constexpr int kDataExtra = 5;
constexpr double kDriveScale = 0.6825;

}  // namespace

// The timer is stopped during the poll and armed again only at the end, so polls cannot overlap,
// however long an exchange takes. When the link is lost it stays off.
void CGlimmetCtrl::OnPollTimer() {
    KillTimer(kPollTimer);
    if (!m_port.IsOpen() || !m_module.HasAnswered()) {
        return;
    }
    WaitIdle();
    // PollModule often closes the link itself through LinkLost. The port check below keeps the
    // host from being told twice.
    if (PollModule() != kOk) {
        // A poll that fails with the port still open would leave the link
        // silently dead: the module is lost.
        if (m_port.IsOpen()) {
            LinkLost(kReasonNoAnswer);
        }
        return;
    }
    const int due = m_module.DelayElapsed(1);
    // A delay that has run out starts the measurement through the queue, after this poll has
    // finished.
    if (due == 1 && m_iRecordingMode == -1 && m_module.IsMeasuring()) {
        PostMessage(UM_MODULE_STATE, kStepStart, m_module.GetCode());
    }
    ArmPollTimer(kPollTimer, kPollMs);
}

// Asks for the number of waiting samples, fetches them as one batch, checks and stores them, and
// only then acknowledges them. The flags that ParseSamples sets decide whether results are read
// and the record is completed. While the module is busy it returns kOk without touching the line,
// so the timer simply tries again.
int CGlimmetCtrl::PollModule() {
    if (IsBusy()) {
        return kOk;
    }
    m_module.SetPending(kflwire::kSamples);
    uint8_t count = 0;
    if (!Exchange(kflwire::kSamples, nullptr, 0, kSamplePauseMs, &count, 1)) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    const int n = count;
    if (n == 0) {
        m_module.SetPending(0);
        return kOk;
    }
    m_port.SendCommand(kflwire::kSamples);
    // The count is a byte and can reach 255, but the batch buffer holds 99 samples. This test must
    // stay ahead of the read.
    if (n > kMaxBatch) {
        m_module.SetPending(0);
        return ClearSamples();
    }
    m_port.Pause(kSamplePauseMs);
    if (m_module.IsAdaptationRunning()) {
        m_module.ShiftAdaptationClock(n);
    }
    uint8_t batch[2 * kMaxBatch + 1] = {};
    // Two bytes for each sample and one check byte: 3 samples make 7 bytes, and 99 make the 199
    // that the buffer holds.
    const int length = 2 * n + 1;
    // A single sample gets one read less.
    const int reads = n == 1 ? 5 : 6;
    bool complete = false;
    for (int i = 0; i < reads && !complete; ++i) {
        if (i > 0) {
            m_port.Pause(kSamplePauseMs);
        }
        // Only a read that returns the full length counts. With six reads the pauses add up to 12
        // ms, including the one before the loop.
        complete = m_port.Read(batch, length) == length;
    }
    if (!complete) {
        LinkLost(kReasonNoAnswer);
        return kNoReply;
    }
    // The first flag says that the pulse has ended and results can be read, the second that the
    // trace after it is complete. ParseSamples only raises them, so they must start at 0.
    int flags[2] = {0, 0};
    const int parsed = ParseSamples(batch, n, flags, m_history.m_incoming);
    if (parsed != kOk) {
        LinkLost(kReasonNoAnswer);
        return parsed;
    }
    TraceToPanel();
    // Acknowledged only after the check byte has matched; a damaged batch has already left through
    // LinkLost.
    m_port.SendCommand(kflwire::kSamplesTaken);

    int resendSettings = 0;
    if (m_module.IsMeasuring()) {
        MarkStripDirty();
        // A paired measurement is treated as the kind of its present phase.
        const int kind =
            m_module.GetCode() == kFluorTypePaired ? m_module.GetPhase() : m_module.GetCode();
        // One batch can raise both flags. The results must be read first, because CompleteRecord
        // formats and stores the block that ReadResult fills here.
        if (flags[0]) {
            m_port.Pause(kResultPauseMs);
            FluorParamBlock& block = m_history.m_incoming.m_params;
            const int result = ReadResult(block);
            if (result == kOk) {
                if (kind != kFluorTypeTuning) {
                    TraceMarkLast(block.status);
                }
                const int adaptation = m_module.GetAdaptationState();
                if (kind == kFluorTypeFo && adaptation == CKflModule::kAdaptDark) {
                    // Fo needs the measuring light: the dark adaptation
                    // starts again from now, with the light off.
                    m_module.SetAdaptation(CKflModule::kAdaptDark, 1, 0, 0);
                    SetLedUnconfirmed(0);
                    resendSettings = 1;
                }
                if (m_module.IsAdaptationRunning() &&
                    ((kind == kFluorTypeFvFm && adaptation == CKflModule::kAdaptDark) ||
                     (kind == kFluorTypeLaFoPrime && adaptation == CKflModule::kAdaptLight))) {
                    m_module.SetAdaptation(adaptation, 0, 1, 1);
                    m_bFullRepaint = 1;
                }
            } else if (result != kNothingToDo) {
                return result;
            }
        }
        if (flags[1]) {
            CompleteRecord(kind);
        }
    }
    RepaintControl();
    if (m_bStatusDirty) {
        UpdateStatusStrip(0);
    }
    m_module.SetPending(0);
    // Posted so that the LED setting goes out after this poll has finished with the line.
    if (resendSettings) {
        PostMessage(UM_MODULE_STATE, kStepSettings, 0);
    }
    return kOk;
}

// Stores the finished record, reports it to the host and decides what follows: the second phase of
// a pair, the next tuning record, or no measurement. Tuning records skip the storing and the
// report.
void CGlimmetCtrl::CompleteRecord(int kind) {
    // Code and phase are copied first because the calls below change them, while the host must be
    // told those of the finished record.
    const int code = m_module.GetCode();
    const int phase = m_module.GetPhase();
    if (kind != kFluorTypeTuning) {
        CFluorTraceSet& incoming = m_history.m_incoming;
        std::string text = incoming.FormatRecordText(m_iTraceFlags);
        if (incoming.m_params.type == kFluorTypePsii) {
            AddPnPoint(incoming.m_params);
        }
        std::string extra;
        int paired = 0;
        m_history.Add(extra, paired, m_module.TakeAdaptationCompleted(1));
        if (paired == 1) {
            text += extra;
        }
        m_module.SetMeasurement(code, phase, 1);
        m_events.FluorRecordDone(text, static_cast<int16_t>(code), static_cast<int16_t>(phase));
    }
    ShowResultsIfOpen();
    // Only the first phase leads here. The code stays paired, which lets StartMeasurement accept
    // the second phase although a measurement is under way; after that phase the last branch
    // clears both.
    if (code == kFluorTypePaired && phase == kFluorTypePsii) {
        m_module.SetMeasurement(kFluorTypePaired, kFluorTypeFoPrime, 1);
        m_events.WorkModeProgress(2, kFluorTypePaired, kFluorTypeFoPrime, 0, 0);
    } else if (code == kFluorTypeTuning) {
        TuningStepDone();
    } else {
        m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
        if (m_module.GetStatusMode() == CKflModule::kStatusCalc) {
            m_module.SetStatusMode(CKflModule::kStatusIdle);
        }
    }
    EnableButtons(1);
    MarkStripDirty();
}

// Sorts a checked batch into the traces before, during and after the pulse. Marked samples belong
// to the pulse, and the first unmarked one after them ends it. Progress is kept in the module's
// counts, so a pulse may span several batches. Tuning samples are counted but not stored in the
// set.
int CGlimmetCtrl::ParseSamples(const uint8_t* bytes, int n, int* flags, CFluorTraceSet& set) {
    if (n < 0) {
        return kBadLength;
    }
    if (flags == nullptr) {
        return kNoReply;
    }
    // A batch that fails its sum is not taken into the record at all.
    if (kflwire::CheckByte(bytes, static_cast<size_t>(2 * n)) != bytes[2 * n]) {
        return kBadCheck;
    }
    const bool measuring = m_module.IsMeasuring() != 0;
    const int kind = measuring ? m_module.GetCode() : CKflModule::kCodeNone;
    const int phase = measuring ? m_module.GetPhase() : CKflModule::kCodeNone;
    const bool tuning = kind == kFluorTypeTuning;
    bool endedHere = false;
    for (int i = 0; i < n; ++i) {
        // The high byte comes first: 0x01 and 0x2C give 300. The marker is then masked out of the
        // value, while TraceAppend receives the word with it.
        const auto word = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
        const auto value = static_cast<int16_t>(word & ~kflwire::kMarker);
        if (measuring) {
            if ((word & kflwire::kMarker) != 0) {
                // The first marked sample opens the record. This must precede CountMarked, and it
                // uses the duration that StartMeasurement put into the block.
                if (m_module.GetMarkedCount() == 0 && !tuning) {
                    set.AllocSamples(CFluorTraceSet::kPre, kPreTraceRoom, 1);
                    TraceCopyPre(set);
                    set.AllocSamples(CFluorTraceSet::kData, set.m_params.duration + kDataExtra, 1);
                }
                if (!tuning) {
                    set.AppendSample(CFluorTraceSet::kData, value);
                }
                m_module.CountMarked();
            } else if (m_module.GetMarkedCount() > 0 && !endedHere) {
                endedHere = true;
                flags[0] = 1;
                if (!tuning) {
                    set.AllocSamples(CFluorTraceSet::kPost, kPostTraceRoom, 1);
                }
                m_module.SetPostCount(1);
            }
            const int post = m_module.GetPostCount();
            // A negative count means that no samples are being collected after the pulse. The
            // sample that ends the pulse is itself stored as the first; counts 1 to 30 store, and
            // the sample met at 31 is left out and completes the record.
            if ((word & kflwire::kMarker) == 0 && post >= 0) {
                if (post > kPostSamples) {
                    flags[1] = 1;
                    m_module.SetPostCount(-1);
                } else {
                    if (!tuning) {
                        set.AppendSample(CFluorTraceSet::kPost, value);
                    }
                    m_module.SetPostCount(post + 1);
                }
            }
        }
        TraceAppend(word, kind, phase);
    }
    return kOk;
}

// Turns a wanted PAR into a drive value for the light that is missing beyond the current PAR. With
// the default maximum, a wanted 1000 at a current 100 gives 900 * 0.6825 = 614.25, cut to 614
// before clamping. A larger module maximum lowers the drive, and a target below the current PAR
// gives 0. An intensity out of range or an unknown PAR returns 1.
int CGlimmetCtrl::PulseDrive(int intensity) const {
    if (intensity < 0 || intensity > CKflModule::kDefaultMaxPar || m_iCurrentPar < 0) {
        return 1;
    }
    const int maxPar = m_module.GetMaxPar() > 0 ? m_module.GetMaxPar() : CKflModule::kDefaultMaxPar;
    const double drive = std::max(0, intensity - m_iCurrentPar) *
                         (static_cast<double>(CKflModule::kDefaultMaxPar) / maxPar) * kDriveScale;
    return std::clamp(static_cast<int>(drive), 0, CKflModule::kFullDrive);
}

// Fills seven bytes: the letter, a and b as two bytes each, the low byte of c, and a check byte
// over the first six. The buffer must have room for all seven. A c of 300 would be sent as 44.
int CGlimmetCtrl::BuildStartPayload(uint8_t* buffer, char letter, int a, int b, int c) {
    if (buffer == nullptr) {
        return 0;
    }
    buffer[0] = static_cast<uint8_t>(letter);
    kflwire::PutInt16(buffer + 1, static_cast<int16_t>(a));
    kflwire::PutInt16(buffer + 3, static_cast<int16_t>(b));
    buffer[5] = static_cast<uint8_t>(c & 0xFF);
    buffer[6] = kflwire::CheckByte(buffer, 6);
    return 1;
}

// Prepares the incoming block, sends the start command and marks the measurement as running only
// once the module has echoed it. Samples then arrive through the poll. Callers should stop the
// poll timer first, as RunMeasurementStart does.
int CGlimmetCtrl::StartMeasurement(int kind, int ensureLed) {
    if (m_module.IsUnderWay() && m_module.GetCode() != kFluorTypePaired) {
        return kNoReply;
    }
    EnableButtons(0);
    m_module.SetBusy(1);
    if (WaitIdle() != kOk) {
        return kNoReply;
    }
    if (ensureLed == 1 && kind != kFluorTypeTuning && m_module.IsLedOnConfirmed(1) != 0) {
        SetLedUnconfirmed(1);
        const int result = SendSettings();
        if (result != kOk) {
            return result;
        }
    }
    // From here start is the kind that is actually run, and kind stays what was asked for. They
    // differ only for a pair, where start is its phase.
    int start = kind;
    if (kind == kFluorTypePaired) {
        start = m_module.GetPhase();
        if (start != kFluorTypePsii && start != kFluorTypeFoPrime) {
            m_module.SetBusy(0);
            return kNoReply;
        }
    }
    const char letter = kflwire::KindLetter(start);
    if (letter == 0) {
        m_module.SetBusy(0);
        return kNoReply;
    }
    // These three kinds derive their pulse from PulseDrive and are refused on an untuned module;
    // the pending measurement is cleared as well.
    if ((start == kFluorTypeFvFm || start == kFluorTypePsii || start == kFluorTypeLaPsii) &&
        !m_module.IsTuned()) {
        ShowMessage("KFL Not Tuned. Unable to perform Calculation.", 1);
        m_module.SetBusy(0);
        EnableButtons(1);
        m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
        return kNoReply;
    }

    m_module.SetMeasurement(m_module.GetCode(), m_module.GetPhase(), 1);
    FluorParamBlock& block = m_history.m_incoming.m_params;
    block.par = m_iCurrentPar;
    block.parSetPoint = m_iParSetPoint;
    block.pn = m_fPn;
    block.pulseIntensity = 0;
    block.pulsePar = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    // Index into m_calcParams: two kinds are mapped to sets 3 and 4, the others use their own
    // number. Tuning has no set, so its -1 must not reach the array.
    const int set = start == kFluorTypeLaPsii      ? 3
                    : start == kFluorTypeLaFoPrime ? 4
                    : start == kFluorTypeTuning    ? -1
                                                   : start;
    switch (start) {
        case kFluorTypeFvFm:
        case kFluorTypePsii:
        case kFluorTypeLaPsii: {
            const KflCalcParams& p = m_calcParams[static_cast<size_t>(set)];
            // The length sent includes the pulse: a Duration of 40 with a PulseWidth of 10 gives
            // 50.
            a = p.Duration + p.PulseWidth;
            b = PulseDrive(p.Intensity);
            c = p.PulseWidth;
            block.pulseIntensity = p.Intensity;
            block.pulsePar = static_cast<int16_t>(m_iCurrentPar);
            break;
        }
        case kFluorTypeTuning:
            a = 50;
            b = m_module.NextTuneDrive();
            c = 0;
            block.pulseIntensity =
                static_cast<int16_t>(b * CKflModule::kParPerDrive * CKflModule::kDefaultMaxPar);
            block.pulsePar = static_cast<int16_t>(m_iCurrentPar);
            break;
        default:
            a = m_calcParams[static_cast<size_t>(set)].Duration;
            break;
    }
    uint8_t payload[kflwire::kStartPayloadLength] = {};
    BuildStartPayload(payload, letter, a, b, c);
    // The block records what was sent. ParseSamples later sizes the data trace from this duration,
    // so it has to be stored before samples arrive.
    block.duration = static_cast<int16_t>(a);
    block.pulseDrive = static_cast<int16_t>(b);
    block.pulseWidth = static_cast<int16_t>(c);
    const KflSettings shown = m_module.GetDisplayedSettings();
    block.gain = shown.gain;
    block.modulationLevel = shown.modulation;
    block.modulatingLed = shown.led;
    m_module.SetPending(letter);

    bool started = false;
    for (int attempt = 1; attempt <= kStartAttempts && !started; ++attempt) {
        uint8_t reply = 0;
        started = Exchange(kflwire::kStart, payload, kflwire::kStartPayloadLength, 1, &reply, 1) &&
                  reply == kflwire::kStart;
        // The pad goes out between attempts, not after the last, so four failed attempts send
        // three pads.
        if (!started && attempt < kStartAttempts) {
            m_port.SendPad();
        }
    }
    if (!started) {
        m_module.SetBusy(0);
        m_module.SetPending(0);
        return kNoReply;
    }
    m_module.SetMeasurement(kind, start, 1);
    m_module.SetStatusMode(CKflModule::kStatusCalc);
    MarkStripDirty();
    block.time = ToFluorSystemTime(platform::LocalNow(m_ui.Loop().GetClock()));
    UpdateStatusStrip(0);
    m_module.SetBusy(0);
    m_module.SetPending(0);
    return kOk;
}

// Keeps the poll off the line while the start command is exchanged. The timer is armed again even
// after a failure, which is also reported to the host; if the port has closed meanwhile, the next
// tick stops by itself.
int CGlimmetCtrl::RunMeasurementStart(int kind, int ensureLed) {
    KillTimer(kPollTimer);
    const int result = StartMeasurement(kind, ensureLed);
    ArmPollTimer(kPollTimer, kPollMs);
    if (result != kOk) {
        int32_t actionTaken = 0;
        m_events.FunctionFailed(2, static_cast<int16_t>(kind), 0, actionTaken);
    }
    return result;
}
