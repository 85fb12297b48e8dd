/*
 * Groups the line items that make up one phase and defines the flag bits that decide whether its
 * traces are wanted and complete enough to export.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CDataStatus.h"
#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflDataItem.h"
#include "analysis/model/CKflPostDataItem.h"
#include "analysis/model/CKflPreDataItem.h"
#include "analysis/model/CKflTraceItem.h"
#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "controls/fluorescence/results/FluorParamBlock.h"

// One phase of a fluorescence measurement as read back from a data file.
class CKflPhaseData : public CDataStatus {
public:
    // Trace-flag word of the export options.
    static constexpr int kTraceFlagNone = 0x1;
    // Needed for any trace output: HasTraces returns 0 without it.
    static constexpr int kTraceFlagData = 0x2;
    // Also demands complete pre and post traces; it has no effect without kTraceFlagData.
    static constexpr int kTraceFlagPrePost = 0x4;

    CKflPhaseData() = default;
    ~CKflPhaseData() override = default;

    void Reset();
    void CopyFrom(const CKflPhaseData& other) { *this = other; }
    // Call this before the other setters and ParseTraceLine, since it discards whatever they
    // stored.
    int SetResults(const CKflCalcResultsItem& results, const FluorSystemTime& time);
    int SetRecalcResults(const CKflCalcResultsItem& results);
    int SetCalcParam(const CKflCalcParamItem& param);
    int ParseTraceLine(int code, std::string_view line, const int* pLineNumber);
    int HasTraces(int traceFlags) const;
    static int WantsTraces(int traceFlags);
    std::string FormatTraceColumns(int traceFlags) const;
    // index is the phase's place in the pair, 0 or 1. Returns 0 with set cleared when the type
    // cannot be drawn.
    int FillTraceSet(CFluorTraceSet& set, int index) const;

    CKflCalcResultsItem m_results;
    CKflCalcParamItem m_param;
    CKflPreDataItem m_pre;
    CKflDataItem m_data;
    CKflPostDataItem m_post;
    FluorSystemTime m_time;
    // Filled separately from m_results, so the results as recorded stay available.
    CKflCalcResultsItem m_recalcResults;
};
