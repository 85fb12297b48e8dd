/*
 * Tracks an export's position in its nested loops and turns it into progress text. BeginSession
 * rewinds the treatment and batch counters and puts the recording type back to -1, so the type has
 * to be set after it. The treatment loop passes over block entries without records, while the
 * level and repeat loops count up to totals given by the caller. Their steps answer with the kLoop
 * codes, where kLoopNotApplied means that the current grouping or recording type does not use the
 * loop.
 */
#include "analysis/model/CExportCursor.h"

#include <vector>

#include "platform/core/Text.h"

namespace {
constexpr int kRecordingBatch = 10;
}

void CExportCursor::Reset() {
    m_recordingType = -1;
    m_progressCalls = m_secondProgressCounter = 0;
    m_recordNumber = m_recordTotal = 0;
    m_section = m_sectionCount = 0;
    m_groupByTreatment = m_groupByTreatmentCopy = 0;
    m_treatmentCount = m_treatment = 0;
    m_batchLevelCount = m_batchLevel = 0;
    m_repeatCount = m_repeat = 0;
    m_progressText.clear();
}

int CExportCursor::SetRecordingType(int type) {
    // Any other value, such as 1, is stored as -1 and answered with 0, while -1 itself is accepted
    // and answered with 1.
    if (type == 0 || type == 2 || type == 3 || type == kRecordingBatch || type == -1) {
        m_recordingType = type;
        return 1;
    }
    m_recordingType = -1;
    return 0;
}

int CExportCursor::UpdateProgressText() {
    const int before = m_progressCalls++;
    // Only calls 1, 11, 21 and so on after a clear rebuild the text; the 0 returned by the others
    // tells the caller that m_progressText is unchanged.
    if (before % 10 != 0) {
        return 0;
    }
    std::string text =
        platform::Format("Processing Section %d of %d", m_section + 1, m_sectionCount);
    if (m_groupByTreatment != 0) {
        if (m_recordingType == kRecordingBatch) {
            std::string position = FormatBatchPosition();
            std::erase(position, '"');
            text += "\r\n" + position;
        } else {
            text += "\r\n";
        }
        text += platform::Format("\r\n\tTreatment [%s] %d of %d", m_treatmentName.c_str(),
                                 m_treatment + 1, m_treatmentCount == 0 ? 1 : m_treatmentCount);
    } else {
        text += "\r\n\r\n";
    }
    text += platform::Format("\r\nRecord %d of %d", m_recordNumber, m_recordTotal);
    m_progressText = std::move(text);
    return 1;
}

int CExportCursor::BeginSession(int index) {
    m_section = index;
    ClearProgress();
    SetRecordingType(-1);
    ResetTreatment(0);
    return BeginBatchLevels(0);
}

void CExportCursor::TakeTreatment(const CTrtBlockItem& block, CTreatmentItem& treatment) const {
    std::vector<CTrtBlockInfoItem> entries;
    block.GetInfoItems(entries);
    // The index is not checked here: both callers first set m_treatment to an entry that has
    // records. The treatment's third value is handed back to it and so survives.
    const CTrtBlockInfoItem& entry = entries[static_cast<size_t>(m_treatment)];
    treatment.Set(entry.GetBlockNumber(), entry.GetTreatmentNumber(), treatment.GetValue3());
}

int CExportCursor::BeginTreatments(const CTrtBlockItem& block, CTreatmentItem& treatment) {
    m_treatment = 0;
    if (m_groupByTreatment != 0 || block.GetTreatmentCount() == 0) {
        m_treatmentCount = block.GetTreatmentCount();
        if (FindFirstTreatment(block) == 0) {
            return kLoopEnded;
        }
        TakeTreatment(block, treatment);
        return kLoopNext;
    }
    // With grouping off and treatments present, the caller's treatment is left untouched.
    m_treatmentCount = 0;
    return kLoopNotApplied;
}

int CExportCursor::NextTreatment(const CTrtBlockItem& block, CTreatmentItem& treatment) {
    if (m_groupByTreatment == 0) {
        return kLoopNotApplied;
    }
    m_treatmentName.clear();
    std::vector<CTrtBlockInfoItem> entries;
    block.GetInfoItems(entries);
    // Entries are read only below both the stored count and the list size. With records in entries
    // 0 and 2 of 3, a call at 0 skips 1 and takes 2, and the next call ends with m_treatment at 3.
    const int count = std::min(m_treatmentCount, static_cast<int>(entries.size()));
    for (;;) {
        ++m_treatment;
        if (m_treatment >= m_treatmentCount) {
            m_treatment = m_treatmentCount;
            return kLoopEnded;
        }
        if (m_treatment < count && HasRecords(entries[static_cast<size_t>(m_treatment)])) {
            break;
        }
    }
    m_treatmentName = entries[static_cast<size_t>(m_treatment)].GetName();
    TakeTreatment(block, treatment);
    return kLoopNext;
}

int CExportCursor::FindFirstTreatment(const CTrtBlockItem& block) {
    m_treatmentName.clear();
    std::vector<CTrtBlockInfoItem> entries;
    block.GetInfoItems(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (HasRecords(entries[i])) {
            m_treatment = static_cast<int>(i);
            m_treatmentName = entries[i].GetName();
            return 1;
        }
    }
    return 0;
}

void CExportCursor::ResetTreatment(int resetCount) {
    m_treatment = 0;
    m_treatmentName.clear();
    if (resetCount == 1) {
        m_treatmentCount = 0;
    }
}

int CExportCursor::BeginBatchLevels(int count) {
    // kLoopNext says only that the counters were started: for a batch recording with a count of 0,
    // HasBatchLevel still answers kLoopEnded.
    if (m_recordingType == kRecordingBatch || count <= 0) {
        m_batchLevel = m_repeat = m_repeatCount = 0;
        m_batchLevelCount = count;
        return kLoopNext;
    }
    m_batchLevelCount = 0;
    return kLoopNotApplied;
}

int CExportCursor::NextBatchLevel() {
    if (m_recordingType != kRecordingBatch) {
        m_batchLevel = 0;
        return kLoopNotApplied;
    }
    ++m_batchLevel;
    if (m_batchLevel >= m_batchLevelCount) {
        m_batchLevel = m_batchLevelCount;
        return kLoopEnded;
    }
    m_repeat = 0;
    return kLoopNext;
}

int CExportCursor::HasBatchLevel() const {
    if (m_recordingType != kRecordingBatch) {
        return kLoopNotApplied;
    }
    return m_batchLevel < m_batchLevelCount ? kLoopNext : kLoopEnded;
}

int CExportCursor::BeginLevelRepeats(int count) {
    if (m_recordingType == kRecordingBatch) {
        m_repeat = 0;
        m_repeatCount = count;
        return kLoopNext;
    }
    m_repeatCount = 0;
    return kLoopNotApplied;
}

int CExportCursor::NextLevelRepeat() {
    if (m_recordingType != kRecordingBatch) {
        return kLoopNotApplied;
    }
    ++m_repeat;
    if (m_repeat < m_repeatCount) {
        return kLoopNext;
    }
    // The repeat returns to 0 at the end, whereas level and treatment stay at their counts. With 3
    // repeats the calls leave 1, 2 and then 0 with kLoopEnded.
    m_repeat = 0;
    return kLoopEnded;
}

std::string CExportCursor::FormatBatchPosition() const {
    // Level 1 and repeat 0 of 3 give "BR : 2.1.3"; the quotes are part of the result, and
    // UpdateProgressText removes them.
    return platform::Format("\"BR : %d.%d.%d\"", m_batchLevel + 1, m_repeat + 1, m_repeatCount);
}
