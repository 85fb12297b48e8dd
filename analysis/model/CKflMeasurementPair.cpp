/*
 * Gathers the phases of one measurement in order of arrival, attaches recalculated results by
 * phase number, and passes both phases on as drawing sets 0 and 1.
 */
#include "analysis/model/CKflMeasurementPair.h"

void CKflMeasurementPair::Reset() {
    m_first.Reset();
    m_second.Reset();
}

int CKflMeasurementPair::StorePhase(const CKflPhaseData& phase) {
    // Type 100 is a results item's default and marks the first slot as free. Once it is taken,
    // each further phase replaces the second.
    if (m_first.m_results.GetType() == 100) {
        m_first.CopyFrom(phase);
    } else {
        m_second.CopyFrom(phase);
    }
    return 1;
}

int CKflMeasurementPair::StoreRecalcResults(const CKflCalcResultsItem& results, int checkPair) {
    // The strict check wants both slots filled with type 5, phase 3 first and phase 4 second.
    if (checkPair == 1) {
        const CKflCalcResultsItem& a = m_first.m_results;
        const CKflCalcResultsItem& b = m_second.m_results;
        if (a.GetType() != 5 || a.GetPhase() != 3 || b.GetType() != 5 || b.GetPhase() != 4) {
            return 0;
        }
    }
    if (results.GetType() != 5) {
        return 0;
    }
    switch (results.GetPhase()) {
        case 3:
            return m_first.SetRecalcResults(results);
        case 4:
            return m_second.SetRecalcResults(results);
        default:
            return 0;
    }
}

int CKflMeasurementPair::FillTraceStore(CFluorMeasurement& measurement) const {
    measurement.Clear();
    m_first.FillTraceSet(measurement.m_sets[0], 0);
    m_second.FillTraceSet(measurement.m_sets[1], 1);
    return 1;
}
