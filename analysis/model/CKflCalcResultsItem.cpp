/*
 * Parses calculated or recalculated fluorescence results and writes them as export columns. Both
 * kinds of line share one layout, and the line type records which was read. Parse checks type and
 * phase before it stores the values, and a failure leaves the item not present, though fields read
 * so far remain. The export fills the group of columns that fits the type and writes zeros in the
 * others, so every row matches the header.
 */
#include "analysis/model/CKflCalcResultsItem.h"

#include <cerrno>
#include <cstdlib>

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

namespace {

// The 100 that Reset stores is not a known type, but IsKnownPhase does accept it as a phase.
bool IsKnownType(int t) {
    return (t >= 0 && t <= 5) || t == 30 || t == 40;
}

bool IsKnownPhase(int p) {
    return (p >= 0 && p <= 4) || p == 30 || p == 40 || p == 100;
}

// "0x41", "0101" or "65": the base follows the text, as the C library reads it.
int ParseStatusByte(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    char* end = nullptr;
    // Cleared first because the C library never sets errno back to 0, and an old error would turn
    // a good value into 0.
    errno = 0;
    const long value = platform::CStrToL(text.c_str(), &end, 0);
    if (errno != 0) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

void CKflCalcResultsItem::Reset() {
    ResetItem();
    m_type = 100;
    m_phase = 100;
    m_values.fill(0.0f);
    m_statusByte = 0;
}

float CKflCalcResultsItem::GetValue(int n) const {
    // Values are numbered from 1, and a number out of range reads as 0. Value n comes from field n
    // + 1 of the line, as type and phase take fields 0 and 1.
    if (n < 1 || n > kValueCount) {
        return 0.0f;
    }
    return m_values[static_cast<size_t>(n - 1)];
}

int CKflCalcResultsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    using namespace DataLineType;
    Reset();
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    std::string values;
    int code = lineType;
    if (lineType != kKflCalcResults && lineType != kKflRecalcResults) {
        if (StripLeadingKey(line, datakeys::kKflCalcResults, KeyRule::Quiet, values)) {
            code = kKflCalcResults;
        } else if (StripLeadingKey(line, datakeys::kKflRecalcResults, KeyRule::Quiet, values)) {
            code = kKflRecalcResults;
        } else {
            // Neither key was found; the status stays 1, so only the return value and IsPresent
            // show the failure.
            return 0;
        }
    } else {
        values.assign(line);
    }
    SetLineType(code);

    CStringSplitter splitter;
    if (splitter.Split(values, "\t") != kFieldCount) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    m_type = itemfields::ToInt(splitter.GetAt(0));
    if (!IsKnownType(m_type)) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    m_phase = itemfields::ToInt(splitter.GetAt(1));
    if (!IsKnownPhase(m_phase)) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    for (int i = 0; i < kValueCount; ++i) {
        m_values[static_cast<size_t>(i)] = itemfields::ToFloat(splitter.GetAt(2 + i));
    }
    const std::string& status = splitter.GetAt(12);
    // An overlong status text fails the whole line, whereas one that ParseStatusByte cannot
    // convert within range only gives 0.
    if (status.size() > kMaxStatusChars) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    m_statusByte = ParseStatusByte(status);
    MarkParsed();
    return 1;
}

std::string CKflCalcResultsItem::GetTypeName(int type, int phase, int column, int recalculated) {
    // Column 0 names the type itself. Any other column names the phase, which is filled only for
    // types 4 and 5 and empty for the rest.
    if (column == 0) {
        switch (type) {
            case 0:
                return "Fo";
            case 1:
                return "Fs";
            case 2:
                return "Fv/Fm";
            case 3:
                return "phiPS2";
            case 4:
                return "FoPrime";
            case 30:
                return "phiPS2 LA";
            case 40:
                return "FoPrime LA";
            case 5:
                return recalculated == 1 ? "phiPSR [R]" : "phiPSR";
            default:
                return "???";
        }
    }
    if (type == 4) {
        return "FoPrime";
    }
    if (type == 5) {
        switch (phase) {
            case 3:
                return "phiPS2";
            case 4:
                return "FoPrime";
            default:
                return "phiPSR@???";
        }
    }
    return {};
}

std::string CKflCalcResultsItem::FormatExportColumns(int recalculated, int leadingTab) const {
    using itemfields::TruncToInt32;
    const auto v = [this](int n) { return GetValue(n); };
    const auto d = [this](int n) { return static_cast<double>(GetValue(n)); };
    std::string text = platform::Format("%s\t%s\t%d\t%d\t%.04f\t",
                                        GetTypeName(m_type, m_phase, 0, recalculated).c_str(),
                                        GetTypeName(m_type, m_phase, 1, recalculated).c_str(),
                                        m_statusByte, TruncToInt32(v(9)), d(10));
    // For type 5 the phase picks the column group. Type 5 with phase 3 fills the same seven
    // columns as type 3, and the other groups get zeros.
    const int c = m_type == 5 ? m_phase : m_type;
    text += c == 0 ? platform::Format("%d\t", TruncToInt32(v(1))) : "0\t";
    text += c == 1 ? platform::Format("%d\t", TruncToInt32(v(1))) : "0\t";
    // Each group writes as many zeros as it has values: 5 leading columns and groups of 1, 1, 4, 7
    // and 3 make the 21 names of FormatExportHeader. Changing one side means changing the other.
    text += c == 2 ? platform::Format("%d\t%d\t%d\t%.04f\t", TruncToInt32(v(1)), TruncToInt32(v(2)),
                                      TruncToInt32(v(3)), d(4))
                   : "0\t0\t0\t0\t";
    text += (c == 3 || c == 30) ? platform::Format("%d\t%d\t%.04f\t%.04f\t%.04f\t%.04f\t%.04f\t",
                                                   TruncToInt32(v(1)), TruncToInt32(v(2)), d(4),
                                                   d(5), d(6), d(7), d(8))
                                : "0\t0\t0\t0\t0\t0\t0\t";
    // The last group ends without a tab, so that further columns can be added with their own
    // leading tab.
    text += (c == 4 || c == 40)
                ? platform::Format("%d\t%d\t%.04f", TruncToInt32(v(1)), TruncToInt32(v(3)), d(4))
                : "0\t0\t0";
    return leadingTab == 1 ? "\t" + text : text;
}

std::string CKflCalcResultsItem::FormatExportHeader(int leadingTab, int traceFlags, int noTraces) {
    std::string text =
        "KFLCalcType\tPhase\tEC\tPAR\tPn\tFoFo\tFsFs\tFo\tFm\tFv\tFvFm\tFs\tFm'\tPS2\tqP\tqNP\tNPQ"
        "\tETR\tFo'\tFv'\tFv'Fm'";
    // The extra column needs traces on, some flag set and bit 0 clear: flags of 2 add it, while 0
    // and 3 do not.
    if (noTraces == 0 && traceFlags != 0 && (traceFlags & 0x1) == 0) {
        text += "\tTrace0";
    }
    return leadingTab == 1 ? "\t" + text : text;
}
