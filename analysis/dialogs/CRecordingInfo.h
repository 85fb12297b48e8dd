#pragma once

#include <cstdint>
#include <string>

#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "platform/ui/ListView.h"

// How a session was recorded: the type and settings of its ";Recording="
// line, named and laid out as labelled rows of a two-column list, with the
// response's name, description and settings for response and batch-response
// recordings.
class CRecordingInfo {
public:
    // Recording types.
    static constexpr int kKeypress = 0;
    static constexpr int kTimed = 2;
    static constexpr int kResponse = 3;
    static constexpr int kBatchResponse = 10;

    CRecordingInfo() { Reset(); }
    virtual ~CRecordingInfo() { Reset(); }

    void Reset();
    static int IsValidType(int type);
    // 0, and the description reset, when the item was not read or names no
    // recording type this system writes.
    int LoadFromItem(const CRecordingItem& item);

    static std::string GetTypeText(int type);
    static std::string GetRecordingModeText(int mode);
    static std::string GetResponseModeText(int flag);

    // Empties the list (items and columns) and fills it with the rows of
    // this recording.
    void FillRecordingList(platform::ListView* list, int recordingMode,
                           const CResponseDetailsItem& response,
                           const CBatchResponseDetailsItem& batch) const;
    // The four control rows from firstRow on.
    static void FillControlRows(platform::ListView* list, const CResponseDetailsItem& response,
                                int firstRow);
    // Rows at the counter, which is left after the last one written.
    static void AddNameAndDescription(platform::ListView* list, int& row, const std::string& name,
                                      const std::string& description);
    static void AddResponseRows(platform::ListView* list, int& row,
                                const CResponseDetailsItem& response);

    int GetRecordingType() const { return m_recordingType; }
    float GetInterval() const { return m_interval; }
    float GetSteadyPn() const { return m_steadyPn; }
    int GetRecordsPerBlock() const { return m_recordsPerBlock; }
    float GetBlockInterval() const { return m_blockInterval; }

private:
    static void AddRow(platform::ListView* list, int& row, const std::string& label,
                       const std::string& value = {});

    int32_t m_recordingType = -1;
    float m_interval = 0.0f;
    float m_steadyPn = 0.0f;
    int32_t m_recordsPerBlock = 0;
    float m_blockInterval = 0.0f;
};
