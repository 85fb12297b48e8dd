/*
 * Stores the samples and parameter blocks of one measurement phase and turns them into the
 * tab-separated text of a record. Samples arrive by allocating a trace and then filling or
 * appending to it, or in one step by replacing the whole trace. Readers then see the three traces
 * as one run of indexes. Room is counted in each trace's own capacity field, and a trace whose
 * room cannot be had is freed rather than left half done.
 */
#include "controls/fluorescence/results/CFluorTraceSet.h"

#include <new>
#include <stdexcept>

#include "controls/fluorescence/results/FluorKeys.h"
#include "platform/core/Text.h"

namespace {

constexpr int kSamplesPerLine = 15;
constexpr int kAppendGrowth = 5;

// The type whose field layout a block uses: a paired phase is laid out as
// its own phase's type.
int16_t LayoutType(const FluorParamBlock& block) {
    return block.type == kFluorTypePaired ? block.phase : block.type;
}

// Room for n more samples, keeping those held; false when it cannot be had.
bool Reserve(FluorTrace& trace, int newCapacity) {
    try {
        trace.samples.reserve(static_cast<size_t>(newCapacity));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // Records the room asked for, not what the vector really took, so the limits checked elsewhere
    // stay exact. A failed reserve leaves the old figure.
    trace.capacity = newCapacity;
    return true;
}

}  // namespace

CFluorTraceSet::CFluorTraceSet() {
    Clear();
}

// The copy also takes the cursor, which CopyFrom leaves alone, so an assignment keeps the target's
// own cursor.
CFluorTraceSet::CFluorTraceSet(const CFluorTraceSet& other) : CFluorTraceSet() {
    CopyFrom(other);
    m_cursor = other.m_cursor;
}

CFluorTraceSet& CFluorTraceSet::operator=(const CFluorTraceSet& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

void CFluorTraceSet::Clear() {
    m_pre.Free();
    m_data.Free();
    m_post.Free();
    m_panel.Resize({});
    m_params = FluorParamBlock{};
    m_params.type = kFluorTypeNone;
    m_params.phase = kFluorTypeNone;
    m_recalc = m_params;
}

FluorTrace* CFluorTraceSet::TraceOf(int kind) {
    switch (kind) {
        case kPre:
            return &m_pre;
        case kData:
            return &m_data;
        case kPost:
            return &m_post;
        default:
            return nullptr;
    }
}

const FluorTrace& CFluorTraceSet::GetTrace(int kind) const {
    static const FluorTrace empty;
    switch (kind) {
        case kPre:
            return m_pre;
        case kData:
            return m_data;
        case kPost:
            return m_post;
        default:
            return empty;
    }
}

// With exact set, the old samples go and n becomes the whole room; 0 then leaves the trace freed
// and still succeeds. Otherwise a positive n is added to the present room and the samples stay.
int CFluorTraceSet::AllocSamples(int kind, int n, int exact) {
    if (n < 0) {
        return 0;
    }
    if (exact == 0) {
        return GrowSamples(kind, n);
    }
    FluorTrace* trace = TraceOf(kind);
    if (trace == nullptr) {
        return 0;
    }
    trace->Free();
    if (n > 0 && !Reserve(*trace, n)) {
        trace->Free();
        return 0;
    }
    return 1;
}

// The pre trace cannot grow, and a trace must exist before it can. An n of 0 or less frees the
// trace, and so does a failed reserve, so in both cases the samples held until then are lost.
int CFluorTraceSet::GrowSamples(int kind, int n) {
    if (kind != kData && kind != kPost) {
        return n > 0 ? 0 : 1;
    }
    FluorTrace& trace = *TraceOf(kind);
    if (n <= 0) {
        trace.Free();
        return 1;
    }
    if (!trace.Exists()) {
        return 0;
    }
    if (!Reserve(trace, trace.capacity + n)) {
        trace.Free();
        return 0;
    }
    return 1;
}

int CFluorTraceSet::AppendSample(int kind, int16_t value) {
    if (kind != kData && kind != kPost) {
        return 0;
    }
    FluorTrace& trace = *TraceOf(kind);
    if (!trace.Exists()) {
        return 0;
    }
    // A full trace gets five more places before the value is stored: with 20 samples in a room of
    // 20, the capacity becomes 25 and the count 21.
    if (trace.Count() >= trace.capacity && GrowSamples(kind, kAppendGrowth) == 0) {
        return 0;
    }
    trace.samples.push_back(value);
    return 1;
}

// AllocSamples frees the old trace first, so the span must not point into this trace's own
// samples.
int CFluorTraceSet::SetTrace(int kind, std::span<const int16_t> samples) {
    if (AllocSamples(kind, static_cast<int>(samples.size()), 1) == 0) {
        return 0;
    }
    FluorTrace& trace = *TraceOf(kind);
    trace.samples.assign(samples.begin(), samples.end());
    return 1;
}

// The capacity stays as it was, so 12 samples in a room of 20 leave 8 places for AppendSample.
int CFluorTraceSet::FillTrace(int kind, std::span<const int16_t> samples) {
    FluorTrace* trace = TraceOf(kind);
    if (trace == nullptr || static_cast<int>(samples.size()) > trace->capacity) {
        return 0;
    }
    trace->samples.assign(samples.begin(), samples.end());
    return 1;
}

void CFluorTraceSet::CopyFrom(const CFluorTraceSet& other) {
    // Clear would otherwise wipe the source before it is read.
    if (this == &other) {
        return;
    }
    Clear();
    m_params = other.m_params;
    m_recalc = other.m_recalc;
    for (int kind = kPre; kind <= kPost; ++kind) {
        const FluorTrace& from = other.GetTrace(kind);
        FluorTrace& to = *TraceOf(kind);
        if (from.capacity <= 0) {
            continue;
        }
        // Takes the source's room, not just its count, so both sets can be appended to equally far
        // before they grow.
        if (!Reserve(to, from.capacity)) {
            to.Free();  // stays missing, as when it could not be recorded
            continue;
        }
        to.samples = from.samples;
    }
}

std::string CFluorTraceSet::GetTypeName(int16_t type, int16_t phase) {
    switch (type) {
        case kFluorTypeFo:
            return "Fo";
        case kFluorTypeFs:
            return "Fs";
        case kFluorTypeFvFm:
            return "Fv/Fm";
        case kFluorTypePsii:
            return "PSII";
        case kFluorTypeFoPrime:
            return "Fo'";
        case kFluorTypeLaPsii:
            return "[LA] PSII";
        case kFluorTypeLaFoPrime:
            return "[LA] Fo'";
        case kFluorTypePaired:
            // The inner call goes one level deep, as the phase is a plain type here: PSII gives
            // "phiPSR@PSII". Other phases have no name, and GetTypeAndTime then reports the type
            // as unknown.
            if (phase == kFluorTypePsii || phase == kFluorTypeFoPrime) {
                return platform::Format("phiPSR@%s", GetTypeName(phase, kFluorTypeNone).c_str());
            }
            return {};
        default:
            return {};
    }
}

int CFluorTraceSet::GetTypeAndTime(std::string& typeText, std::string& timeText) const {
    std::string name = GetTypeName(m_params.type, m_params.phase);
    if (name.empty()) {
        typeText = "Unknown";
        timeText = "??:??:??";
        return 0;
    }
    typeText = name;
    timeText = platform::Format("%02d:%02d:%02d", m_params.time.wHour, m_params.time.wMinute,
                                m_params.time.wSecond);
    return 1;
}

// Each layout fills the same eight places, in the order resultA, resultB, resultC, resultD, qP,
// qN, npq, etr, with 0 where the type has no such value. A new case must keep that count, or the
// PAR, Pn and status fields after them shift.
std::string CFluorTraceSet::FormatResultsLine(const FluorParamBlock& b, bool recalculated) {
    std::string values;
    switch (LayoutType(b)) {
        case kFluorTypeFo:
        case kFluorTypeFs:
            values = platform::Format("%d\t0\t0\t0\t0\t0\t0\t0", b.resultA);
            break;
        case kFluorTypeFvFm:
            values = platform::Format("%d\t%d\t%d\t%.4f\t0\t0\t0\t0", b.resultA, b.resultB,
                                      b.resultC, static_cast<double>(b.resultD));
            break;
        case kFluorTypePsii:
        case kFluorTypeLaPsii:
            values = platform::Format("%d\t%d\t0\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f", b.resultA,
                                      b.resultB, static_cast<double>(b.resultD),
                                      static_cast<double>(b.qP), static_cast<double>(b.qN),
                                      static_cast<double>(b.npq), static_cast<double>(b.etr));
            break;
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
            values = platform::Format("%d\t0\t%d\t%.4f\t0\t0\t0\t0", b.resultA, b.resultC,
                                      static_cast<double>(b.resultD));
            break;
        default:
            // A type without results (none, tuning): the fields keep their places.
            values = "0\t0\t0\t0\t0\t0\t0\t0";
            break;
    }
    return platform::Format("%s%d\t%d\t%s\t%d\t%.04f\t0x%02x\r\n",
                            recalculated ? fluorkeys::kRecalcResults : fluorkeys::kCalcResults,
                            b.type, b.phase, values.c_str(), b.par, static_cast<double>(b.pn),
                            b.status);
}

// Six places stand between the phase and the gain in each layout, padded with 0 in the same way.
std::string CFluorTraceSet::FormatParamLine(const FluorParamBlock& b) {
    std::string values;
    switch (LayoutType(b)) {
        case kFluorTypeFvFm:
        case kFluorTypePsii:
        case kFluorTypeLaPsii:
            values = platform::Format("%d\t%d\t%d\t%d\t%d\t%d", b.duration, b.pulseDrive,
                                      b.pulseWidth, b.spare, b.pulseIntensity, b.pulsePar);
            break;
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
            values = platform::Format("%d\t%d\t%d\t%d\t0\t0", b.duration, b.pulseDrive,
                                      b.pulseWidth, b.spare);
            break;
        default:
            values = platform::Format("%d\t0\t0\t0\t0\t0", b.duration);
            break;
    }
    return platform::Format("%s%d\t%d\t%s\t%d\t%d\t%d\r\n", fluorkeys::kCalcParam, b.type, b.phase,
                            values.c_str(), b.gain, b.modulatingLed, b.modulationLevel);
}

std::string CFluorTraceSet::FormatTraceLines(const FluorTrace& trace, const char* setKey,
                                             const char* sampleKey) {
    std::string sampleText;
    int lineIndex = 0;
    for (int i = 0; i < trace.Count(); ++i) {
        if (i % kSamplesPerLine == 0) {
            sampleText += platform::Format("\r\n%s%d", sampleKey, lineIndex);
            ++lineIndex;
        }
        sampleText += platform::Format("\t%d", trace.samples[static_cast<size_t>(i)]);
    }
    return platform::Format("%s%d\t%d", setKey, lineIndex, trace.Count()) + sampleText + "\r\n";
}

std::string CFluorTraceSet::FormatRecordText(int flags) const {
    std::string text = FormatResultsLine(m_params, false) + FormatParamLine(m_params);
    // The "none" bit wins over the others, and pre and post traces are written only along with the
    // data trace: 0x04 alone adds no trace, 0x06 adds all three and 0x07 none.
    if ((flags & kTraceFlagNone) != 0 || (flags & kTraceFlagData) == 0) {
        return text;
    }
    const bool prePost = (flags & kTraceFlagPrePost) != 0;
    if (prePost) {
        text += FormatTraceLines(m_pre, fluorkeys::kPreDataSet, fluorkeys::kPreData);
    }
    text += FormatTraceLines(m_data, fluorkeys::kDataSet, fluorkeys::kData);
    if (prePost) {
        text += FormatTraceLines(m_post, fluorkeys::kPostDataSet, fluorkeys::kPostData);
    }
    return text;
}

int CFluorTraceSet::GetTotalSamples() const {
    return m_pre.Count() + m_data.Count() + m_post.Count();
}

int CFluorTraceSet::GetSample(int index) const {
    if (index < 0) {
        return 0;
    }
    // The index runs through pre, data and post in turn, less the count of each trace passed. With
    // 30 pre samples, index 40 becomes 10 in the data trace.
    for (const FluorTrace* trace : {&m_pre, &m_data, &m_post}) {
        if (index < trace->Count()) {
            return trace->samples[static_cast<size_t>(index)];
        }
        index -= trace->Count();
    }
    return kSampleBeyondEnd;
}

void CFluorTraceSet::SetCursor(int index) {
    // Negative values pass through unchanged, since -1 stands for no cursor.
    m_cursor = index > GetTotalSamples() ? 0 : index;
}
