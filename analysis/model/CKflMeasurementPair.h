#pragma once

#include "analysis/model/CKflPhaseData.h"
#include "controls/fluorescence/results/CFluorMeasurement.h"

// One fluorescence measurement read back from a data file: a single phase,
// or both phases of a paired measurement.
class CKflMeasurementPair {
public:
    virtual ~CKflMeasurementPair() = default;

    void Reset();
    void CopyFrom(const CKflMeasurementPair& other) { *this = other; }
    int StorePhase(const CKflPhaseData& phase);
    int StoreRecalcResults(const CKflCalcResultsItem& results, int checkPair);
    int FillTraceStore(CFluorMeasurement& measurement) const;

    CKflPhaseData m_first;
    CKflPhaseData m_second;
};
