/*
 * Reads one recording line into typed fields. Parse resets the item before anything else and
 * returns 0 at the first check that fails, so values from an earlier line don't survive a failed
 * read.
 */
#include "analysis/model/CRecordingItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CRecordingItem::Reset() {
    ResetItem();
    m_recordingType = -1;
    m_interval = m_steadyPn = m_blockInterval = 0.0f;
    m_recordsPerBlock = 0;
}

int CRecordingItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kRecording, datakeys::kRecording,
                    KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kRecording);
    CStringSplitter s;
    const int n = s.Split(values, "\t");
    // Lines of three or five fields are accepted, but the options come only from the longer form:
    // with 3 fields the two after the type are ignored, and the options stay 0 from Reset.
    if (n != 3 && n != 5) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    m_recordingType = itemfields::ToInt(s.GetAt(0));
    if (n == 5) {
        m_interval = itemfields::ToFloat(s.GetAt(1));
        m_steadyPn = itemfields::ToFloat(s.GetAt(2));
        m_recordsPerBlock = itemfields::ToInt(s.GetAt(3));
        m_blockInterval = itemfields::ToFloat(s.GetAt(4));
    }
    MarkParsed();
    return 1;
}

// Compares the recording values alone, not the line state held by the base class. Floats must
// match exactly.
bool CRecordingItem::IsEqual(const CRecordingItem& o) const {
    return m_recordingType == o.m_recordingType && m_interval == o.m_interval &&
           m_steadyPn == o.m_steadyPn && m_recordsPerBlock == o.m_recordsPerBlock &&
           m_blockInterval == o.m_blockInterval;
}
