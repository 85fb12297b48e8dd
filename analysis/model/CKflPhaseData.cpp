/*
 * Assembles one phase from its file lines and hands it on as export text or as a drawing set. The
 * results line has to come first, because it resets the phase and the parameters are refused
 * without it. Trace lines are then routed to one of three trace items. Recalculated results are
 * held beside the original ones, and the drawing set receives both.
 */
#include "analysis/model/CKflPhaseData.h"

#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"

namespace {

// The result fields of a block from a results line.
void TakeResults(FluorParamBlock& block, const CKflCalcResultsItem& r) {
    using itemfields::TruncToInt16;
    using itemfields::TruncToInt32;
    block.resultsPresent = r.IsPresent();
    block.type = static_cast<int16_t>(r.GetType());
    block.phase = static_cast<int16_t>(r.GetPhase());
    block.status = static_cast<uint8_t>(r.GetStatusByte());
    // Values 1 to 3 and 9 are cut to whole numbers; the others are passed on as floats.
    block.resultA = TruncToInt16(r.GetValue(1));
    block.resultB = TruncToInt16(r.GetValue(2));
    block.resultC = TruncToInt16(r.GetValue(3));
    block.resultD = r.GetValue(4);
    block.qP = r.GetValue(5);
    block.qN = r.GetValue(6);
    block.npq = r.GetValue(7);
    block.etr = r.GetValue(8);
    block.par = TruncToInt32(r.GetValue(9));
    block.pn = r.GetValue(10);
}

// Types 0 to 4, 30 and 40 pass in any phase, type 5 only as phase 3 or 4. Type 100 passes at index
// 1 alone: an unfilled second slot is accepted, an unfilled first one is not.
bool IsDrawableType(int type, int phase, int index) {
    if ((type >= 0 && type <= 4) || type == 30 || type == 40) {
        return true;
    }
    if (type == 5) {
        return phase == 3 || phase == 4;
    }
    return type == 100 && index == 1;  // a pair's missing second phase
}

}  // namespace

void CKflPhaseData::Reset() {
    CDataStatus::Reset();
    m_results.Reset();
    m_param.Reset();
    // Clear leaves the trace code alone, which is set once at construction.
    m_pre.Clear();
    m_data.Clear();
    m_post.Clear();
    m_time = FluorSystemTime{};
    m_recalcResults.Reset();
}

int CKflPhaseData::SetResults(const CKflCalcResultsItem& results, const FluorSystemTime& time) {
    // A results line opens a new phase, so parameters, traces and recalculated results of the one
    // before must not carry over.
    Reset();
    m_time = time;
    m_results.CopyFrom(results);
    return 1;
}

int CKflPhaseData::SetRecalcResults(const CKflCalcResultsItem& results) {
    // Stored without a check of type or phase; the measurement pair selects the phase before it
    // calls this.
    m_recalcResults.CopyFrom(results);
    return 1;
}

int CKflPhaseData::SetCalcParam(const CKflCalcParamItem& param) {
    // Parameters count only once a results line has opened the phase.
    if (m_results.IsPresent() == 0) {
        return 0;
    }
    m_param.CopyFrom(param);
    return 1;
}

int CKflPhaseData::ParseTraceLine(int code, std::string_view line, const int* pLineNumber) {
    using namespace DataLineType;
    // Each trace item takes both its set line and its sample lines; a code of no trace returns 0.
    if (code == kKflPreDataSet || code == kKflPreData) {
        return m_pre.Parse(line, code, pLineNumber);
    }
    if (code == kKflDataSet || code == kKflData) {
        return m_data.Parse(line, code, pLineNumber);
    }
    if (code == kKflPostDataSet || code == kKflPostData) {
        return m_post.Parse(line, code, pLineNumber);
    }
    return 0;
}

int CKflPhaseData::WantsTraces(int traceFlags) {
    // The none bit overrides the rest: 0x6 wants traces, while 0x7 and 0 do not.
    return traceFlags != 0 && (traceFlags & kTraceFlagNone) == 0 ? 1 : 0;
}

int CKflPhaseData::HasTraces(int traceFlags) const {
    // The data bit is a must, so 0x4 alone gives 0. With 0x2 the data trace has to be complete,
    // and with 0x6 all three.
    if (WantsTraces(traceFlags) == 0 || (traceFlags & kTraceFlagData) == 0) {
        return 0;
    }
    if (m_data.IsComplete() == 0) {
        return 0;
    }
    if ((traceFlags & kTraceFlagPrePost) == 0) {
        return 1;
    }
    return m_pre.IsComplete() != 0 && m_post.IsComplete() != 0 ? 1 : 0;
}

std::string CKflPhaseData::FormatTraceColumns(int traceFlags) const {
    if (HasTraces(traceFlags) == 0) {
        return {};
    }
    // An incomplete trace formats as empty text, so with 0x2 alone a missing pre or post trace
    // adds no columns.
    return m_pre.FormatSamples() + m_data.FormatSamples() + m_post.FormatSamples();
}

int CKflPhaseData::FillTraceSet(CFluorTraceSet& set, int index) const {
    // Cleared before the type check, so that a refused phase does not leave the previous drawing
    // in the set.
    set.Clear();
    if (!IsDrawableType(m_results.GetType(), m_results.GetPhase(), index)) {
        return 0;
    }
    set.SetTrace(CFluorTraceSet::kPre, m_pre.GetSamples());
    set.SetTrace(CFluorTraceSet::kData, m_data.GetSamples());
    set.SetTrace(CFluorTraceSet::kPost, m_post.GetSamples());

    FluorParamBlock& block = set.m_params;
    block.time = m_time;
    block.duration = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kDuration));
    block.pulseDrive = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kPulseDrive));
    block.pulseWidth = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kPulseWidth));
    block.pulseIntensity = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kPulseIntensity));
    block.pulsePar = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kPulsePar));
    block.gain = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kGain));
    block.modulatingLed = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kModulatingLed));
    block.modulationLevel = static_cast<int16_t>(m_param.Get(CKflCalcParamItem::kModulationLevel));
    TakeResults(block, m_results);
    // The recalculated block is the phase as drawn, with the recalculated
    // results in place of its own.
    set.m_recalc = block;
    // Replaces only the result fields of the copy; time and parameters stay those of the phase.
    // resultsPresent now tells whether recalculated results were read.
    TakeResults(set.m_recalc, m_recalcResults);
    return 1;
}
