/*
 * Holds the two trace sets of a measurement and derives the quenching values qP and qN once both
 * phases of a pair are there. The raw parameter blocks stay as measured; the derived values go
 * into separate recalculated blocks, which are then formatted as text.
 */
#include "controls/fluorescence/results/CFluorMeasurement.h"

namespace {

bool IsPhase(const FluorParamBlock& b, int16_t phase) {
    return b.resultsPresent != 0 && b.type == kFluorTypePaired && b.phase == phase;
}

// A quenching ratio, or the absent value when it has no meaning: a file
// must never receive inf or nan.
float Ratio(double numerator, double denominator) {
    if (denominator == 0.0) {
        return kFluorAbsentFloat;
    }
    return static_cast<float>(numerator / denominator);
}

}  // namespace

void CFluorMeasurement::Clear() {
    m_sets[0].Clear();
    m_sets[1].Clear();
}

void CFluorMeasurement::CopyFrom(const CFluorMeasurement& other) {
    m_sets[0].CopyFrom(other.m_sets[0]);
    m_sets[1].CopyFrom(other.m_sets[1]);
}

// Fm is the reference value from outside the pair. The sets must hold the PSII phase first and the
// Fo' phase second, each with results.
int CFluorMeasurement::FormatRecalcLines(std::string& text, int Fm) {
    CFluorTraceSet& first = m_sets[0];
    CFluorTraceSet& second = m_sets[1];
    if (!IsPhase(first.m_params, kFluorTypePsii) || !IsPhase(second.m_params, kFluorTypeFoPrime)) {
        return 0;
    }
    // The first set's flag guards both blocks, so a later call formats the stored values again and
    // ignores a different Fm.
    if (first.m_recalc.resultsPresent == 0) {
        const double fs = first.m_params.resultA;
        const double fmPrime = first.m_params.resultB;
        const double foPrime = second.m_params.resultA;
        const double fm = Fm;

        first.m_recalc = first.m_params;
        first.m_recalc.type = kFluorTypePaired;
        first.m_recalc.phase = kFluorTypePsii;
        first.m_recalc.resultsPresent = 1;
        // With Fs 400, Fm' 600 and Fo' 200, qP is 200 / 400 = 0.5; a reference Fm of 1000 then
        // gives qN as 400 / 800 = 0.5.
        first.m_recalc.qP = Ratio(fmPrime - fs, fmPrime - foPrime);
        // Without a reference Fm from a dark adaptation qN has no meaning.
        first.m_recalc.qN = Fm > 0 ? Ratio(fm - fmPrime, fm - foPrime) : kFluorAbsentFloat;

        second.m_recalc = second.m_params;
        second.m_recalc.type = kFluorTypePaired;
        second.m_recalc.phase = kFluorTypeFoPrime;
        second.m_recalc.resultsPresent = 1;
    }
    text = CFluorTraceSet::FormatResultsLine(first.m_recalc, true) +
           CFluorTraceSet::FormatResultsLine(second.m_recalc, true);
    return 1;
}
