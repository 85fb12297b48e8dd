#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The treatment the records that follow belong to (";Treatment=").
class CTreatmentItem : public CFileLineItem {
public:
    CTreatmentItem() { Reset(); }
    ~CTreatmentItem() override = default;

    void Reset() {
        ResetItem();
        m_blockNumber = m_treatmentNumber = m_value3 = 0;
    }
    void CopyFrom(const CTreatmentItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    bool IsEqual(const CTreatmentItem& other) const {
        return m_blockNumber == other.m_blockNumber &&
               m_treatmentNumber == other.m_treatmentNumber && m_value3 == other.m_value3;
    }

    int GetBlockNumber() const { return m_blockNumber; }
    // 0-based; the file counts from 1.
    int GetTreatmentNumber() const { return m_treatmentNumber; }
    int GetValue3() const { return m_value3; }
    void Set(int blockNumber, int treatmentNumber, int value3) {
        m_blockNumber = blockNumber;
        m_treatmentNumber = treatmentNumber;
        m_value3 = value3;
    }
    // The third value doubles as the count of flagged records of a treatment.
    void AddToValue3(int n) { m_value3 += n; }

private:
    int m_blockNumber = 0;
    int m_treatmentNumber = 0;
    int m_value3 = 0;
};
