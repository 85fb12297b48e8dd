/*
 * Rebuilds one trace from a set line, which clears the item and announces the amount to expect,
 * and from the sample lines after it, whose values are appended in order of arrival.
 * ParseTraceLine chooses the parser by line code or by leading key. A trace is complete when the
 * samples held equal the announced count, and only then is it written out as text.
 */
#include "analysis/model/CKflTraceItem.h"

#include <new>
#include <stdexcept>

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

namespace {

constexpr int kMaxSampleFields = 16;  // the line index and 15 samples

bool IsSetCode(int t) {
    return t == DataLineType::kKflPreDataSet || t == DataLineType::kKflDataSet ||
           t == DataLineType::kKflPostDataSet;
}

bool IsSampleCode(int t) {
    return t == DataLineType::kKflPreData || t == DataLineType::kKflData ||
           t == DataLineType::kKflPostData;
}

}  // namespace

void CKflTraceItem::Clear() {
    ResetItem();
    m_sampleLines = 0;
    m_lastLineIndex = 0;
    m_expectedSamples = 0;
    m_samples.clear();
    m_samples.shrink_to_fit();
}

void CKflTraceItem::CopyFrom(const CKflTraceItem& other) {
    // Without this check Clear would empty the source before it is copied.
    if (this == &other) {
        return;
    }
    Clear();
    CopyItem(other);
    m_traceCode = other.m_traceCode;
    m_expectedSamples = other.m_expectedSamples;
    m_sampleLines = other.m_sampleLines;
    m_lastLineIndex = other.m_lastLineIndex;
    try {
        // If memory runs out, the counts stay but the samples are gone, so a trace that expects
        // samples reports itself incomplete.
        m_samples = other.m_samples;
    } catch (const std::bad_alloc&) {
        m_samples.clear();
    }
}

int CKflTraceItem::Grow(int n) {
    if (n <= 0) {
        return 0;
    }
    try {
        // reserve can throw length_error as well as bad_alloc, hence the wide handler. A failure
        // also drops the samples read so far.
        m_samples.reserve(m_samples.size() + static_cast<size_t>(n));
    } catch (const std::exception&) {
        m_samples.clear();
        m_samples.shrink_to_fit();
        return 0;
    }
    return 1;
}

int CKflTraceItem::ParseSetLine(std::string_view text, int lineType) {
    if (!IsSetCode(lineType)) {
        SetStatusAndType(kItemUnknownIdentifier, lineType);
        return 0;
    }
    // The old trace goes only after the code is accepted. The line type is set afterwards because
    // Clear resets the item.
    Clear();
    SetLineType(lineType);
    CStringSplitter splitter;
    if (splitter.Split(text, "\t") != 2) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    m_lastLineIndex = itemfields::ToInt(splitter.GetAt(0));
    m_expectedSamples = itemfields::ToInt(splitter.GetAt(1));
    MarkParsed();
    return 1;
}

int CKflTraceItem::ParseDataLine(std::string_view text, int lineType) {
    if (!IsSampleCode(lineType)) {
        SetStatusAndType(kItemUnknownIdentifier, lineType);
        return 0;
    }
    CStringSplitter splitter;
    const int n = splitter.Split(text, "\t");
    // "0\t12\t15" gives n = 3: line index 0 and two samples. An index without samples is refused.
    if (n < 2 || n > kMaxSampleFields) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    const int index = itemfields::ToInt(splitter.GetAt(0));
    // Until a set line raises the limit, only index 0 passes. Just the range is checked here; a
    // missing line shows up in IsComplete as too few samples.
    if (index < 0 || index > m_lastLineIndex) {
        SetStatus(kItemInvalidBlock);
        return 0;
    }
    if (Grow(n - 1) == 0) {
        // Drops the whole trace rather than keep one with a gap; the line still returns 1.
        Clear();
        return 1;
    }
    for (int i = 1; i < n; ++i) {
        m_samples.push_back(static_cast<int16_t>(itemfields::ToInt(splitter.GetAt(i))));
    }
    ++m_sampleLines;
    return 1;
}

int CKflTraceItem::IsComplete() const {
    // A trace written without samples ("0\t0") is complete and empty; one
    // whose set line was never read is not there at all.
    if (m_present == 0 || m_expectedSamples < 0) {
        return 0;
    }
    return m_expectedSamples == GetSampleCount() ? 1 : 0;
}

std::string CKflTraceItem::FormatSamples() const {
    if (IsComplete() == 0) {
        return {};
    }
    std::string text;
    // An estimate that saves reallocations, not a limit: "\t-32768" takes seven characters.
    text.reserve(m_samples.size() * 6);
    for (int16_t s : m_samples) {
        text += platform::Format("\t%d", s);
    }
    return text;
}

int CKflTraceItem::ParseTraceLine(std::string_view line, int lineType, const int* pLineNumber,
                                  int setCode, std::string_view setKey,
                                  std::string_view sampleKey) {
    // Relies on each sample code directly following its set code in DataLineType.
    const int sampleCode = setCode + 1;
    std::string values;
    int result = 0;
    // With one of the two codes the text goes to the parser as it is, so its key must already be
    // removed. For other codes the key is looked for in the line and stripped.
    if (lineType == setCode) {
        result = ParseSetLine(line, setCode);
    } else if (lineType == sampleCode) {
        result = ParseDataLine(line, sampleCode);
    } else if (StripLeadingKey(line, setKey, KeyRule::SetStatus, values)) {
        result = ParseSetLine(values, setCode);
    } else if (StripLeadingKey(line, sampleKey, KeyRule::SetStatus, values)) {
        result = ParseDataLine(values, sampleCode);
    } else {
        SetStatus(kItemLineNotFound);
    }
    // After the parse: a set line starts the item afresh.
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    return result;
}
