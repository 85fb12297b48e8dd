#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CFileLineItem.h"

// One fluorescence trace read back from a data file: its set line (how many
// sample lines and samples make the trace) and the samples of the sample
// lines that follow it.
class CKflTraceItem : public CFileLineItem {
public:
    CKflTraceItem() = default;
    CKflTraceItem(const CKflTraceItem& other) : CFileLineItem() { CopyFrom(other); }
    CKflTraceItem& operator=(const CKflTraceItem& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    ~CKflTraceItem() override = default;

    int IsIndexValid(int /*index*/) const override { return 0; }
    virtual int SetTraceCode(int value) = 0;

    void Clear();
    void CopyFrom(const CKflTraceItem& other);
    int Grow(int n);
    int ParseSetLine(std::string_view text, int lineType);
    int ParseDataLine(std::string_view text, int lineType);
    int IsComplete() const;
    std::string FormatSamples() const;

    int GetTraceCode() const { return m_traceCode; }
    int GetSampleCount() const { return static_cast<int>(m_samples.size()); }
    int GetExpectedSampleCount() const { return m_expectedSamples; }
    int GetSampleLineCount() const { return m_sampleLines; }
    int GetLastLineIndex() const { return m_lastLineIndex; }
    const std::vector<int16_t>& GetSamples() const { return m_samples; }

protected:
    // For the derived items: a set line or a sample line, with or without
    // its key, to the matching parse.
    int ParseTraceLine(std::string_view line, int lineType, const int* pLineNumber, int setCode,
                       std::string_view setKey, std::string_view sampleKey);

    int m_traceCode = -100;

private:
    int m_sampleLines = 0;
    int m_lastLineIndex = 0;
    int m_expectedSamples = 0;
    std::vector<int16_t> m_samples;
};
