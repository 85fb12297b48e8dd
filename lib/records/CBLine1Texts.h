#pragma once

#include <cstdint>
#include <string>

// Texts and the command line of parameter block 1 (zero mode, averaging,
// analysis flow, pump, internal recording).
class CBLine1Texts {
public:
    virtual ~CBLine1Texts() = default;

    std::string GetZeroTypeText(int type, int bShort) const;
    std::string GetPumpModeText(int mode) const;
    // interval in tens of seconds.
    std::string GetRecordingIntervalText(int interval, int bShort) const;
    std::string FormatBLine1(int16_t zeroType, int16_t averaging, int16_t analysisFlow,
                             int16_t pumpMode, int16_t recordingInterval) const;
    int IsAveragingAllowed(int probeType) const;
    int GetMinAnalysisFlow(int probeClass) const;
};
