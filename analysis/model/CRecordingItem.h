/*
 * Declares the value object for one recording line; construction and Parse both go through Reset,
 * and the getters return plain copies.
 */
#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// How a session was recorded (";Recording="): key press, timed, response
// curve or batch response, with the recording options.
class CRecordingItem : public CFileLineItem {
public:
    CRecordingItem() { Reset(); }
    ~CRecordingItem() override = default;

    void Reset();
    // Assignment takes the base part along, so the copy carries the line state too.
    void CopyFrom(const CRecordingItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    bool IsEqual(const CRecordingItem& other) const;

    int GetRecordingType() const { return m_recordingType; }
    float GetInterval() const { return m_interval; }
    float GetSteadyPn() const { return m_steadyPn; }
    int GetRecordsPerBlock() const { return m_recordsPerBlock; }
    float GetBlockInterval() const { return m_blockInterval; }

private:
    // Stays -1 until Parse succeeds, which keeps an unread item apart from a line that gives type
    // 0.
    int m_recordingType = -1;
    float m_interval = 0.0f;
    float m_steadyPn = 0.0f;
    int m_recordsPerBlock = 0;
    float m_blockInterval = 0.0f;
};
