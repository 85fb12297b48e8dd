/*
 * Holds loop counters as public members, so the export can write them as well as read them. It has
 * to: the methods give m_sectionCount and m_recordNumber no value but 0. Section, treatment, level
 * and repeat count from 0, and the texts add 1 to them. All three loop results are nonzero, so
 * they must be compared with the constants and not tested as true or false.
 */
#pragma once

#include <string>

#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockItem.h"

// Where the export stands in its nested loops (session, treatment, batch
// level, level repeat, record), and the progress text it shows. The export
// reads the members between the calls.
class CExportCursor {
public:
    // Results of the loop operations.
    static constexpr int kLoopNotApplied = 1000;
    static constexpr int kLoopEnded = 2000;
    static constexpr int kLoopNext = 3000;

    CExportCursor() { Reset(); }
    virtual ~CExportCursor() { Reset(); }

    void Reset();
    int SetRecordingType(int type);
    void SetGroupByTreatment(int flag) { m_groupByTreatment = m_groupByTreatmentCopy = flag; }
    // Zeroing the call count makes the next UpdateProgressText rebuild its text at once.
    void ClearProgress() { m_progressCalls = m_secondProgressCounter = 0; }
    int UpdateProgressText();
    int BeginSession(int index);
    // The progress text shows m_recordNumber without adding 1, so it reads 0 until the export
    // advances it.
    void BeginRecords(int total) {
        m_recordNumber = 0;
        m_recordTotal = total;
    }
    int BeginTreatments(const CTrtBlockItem& block, CTreatmentItem& treatment);
    int NextTreatment(const CTrtBlockItem& block, CTreatmentItem& treatment);
    int FindFirstTreatment(const CTrtBlockItem& block);
    void ResetTreatment(int resetCount);
    int BeginBatchLevels(int count);
    int NextBatchLevel();
    int HasBatchLevel() const;
    int BeginLevelRepeats(int count);
    int NextLevelRepeat();
    std::string FormatBatchPosition() const;

    int m_progressCalls = 0;
    std::string m_progressText;
    int m_recordNumber = 0;
    int m_recordingType = -1;
    int m_groupByTreatment = 0;
    int m_groupByTreatmentCopy = 0;
    int m_secondProgressCounter = 0;
    int m_section = 0;
    int m_sectionCount = 0;
    int m_recordTotal = 0;
    std::string m_treatmentName;
    int m_treatmentCount = 0;
    int m_treatment = 0;
    int m_batchLevelCount = 0;
    int m_batchLevel = 0;
    int m_repeatCount = 0;
    int m_repeat = 0;

private:
    // Either count is enough: an entry with key presses but no records still takes part in the
    // treatment loop.
    static bool HasRecords(const CTrtBlockInfoItem& entry) {
        return entry.GetKeyPressCount() + entry.GetRecordCount() > 0;
    }
    void TakeTreatment(const CTrtBlockItem& block, CTreatmentItem& treatment) const;
};
