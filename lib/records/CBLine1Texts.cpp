/*
 * Turns the values of parameter block 1 into display texts and into its command line, and answers
 * two questions about what a probe permits. The methods keep no state: each result comes from the
 * arguments and, for most texts, the shared string table. Values outside the known range still
 * give a text that shows the number.
 */
#include "lib/records/CBLine1Texts.h"

#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

std::string CBLine1Texts::GetZeroTypeText(int type, int bShort) const {
    static const char* const shortTexts[] = {"Man [Warn]", "Auto", "Auto [SDB]", "Manual",
                                             "Off [5V]"};
    static const uint32_t longIds[] = {30300, 30301, 30302, 30303, 30309};
    const res::StringTable& strings = res::SharedStringTable();
    // The range check guards both arrays, which run in parallel; a new type needs an entry in each
    // and a higher limit.
    if (type >= 0 && type <= 4) {
        return bShort ? shortTexts[type] : strings.Get(longIds[type]);
    }
    return bShort ? platform::Format("ZT Err[%d]", type)
                  : platform::Format(strings.Get(30304).c_str(), type);
}

// The string ids run opposite to the modes: 0 takes 30307 and 1 takes 30306.
std::string CBLine1Texts::GetPumpModeText(int mode) const {
    const res::StringTable& strings = res::SharedStringTable();
    switch (mode) {
        case 0:
            return strings.Get(30307);
        case 1:
            return strings.Get(30306);
        default:
            return platform::Format(strings.Get(30308).c_str(), mode);
    }
}

std::string CBLine1Texts::GetRecordingIntervalText(int interval, int bShort) const {
    if (interval == 0) {
        return bShort ? "OFF" : "Not Enabled";
    }
    // The interval counts tens of seconds, so 3 reads "On (30 s)".
    return bShort ? platform::Format("On (%d s)", interval * 10)
                  : platform::Format("Recording at %d second intervals", interval * 10);
}

std::string CBLine1Texts::FormatBLine1(int16_t zeroType, int16_t averaging, int16_t analysisFlow,
                                       int16_t pumpMode, int16_t recordingInterval) const {
    return platform::Format(res::SharedStringTable().Get(30305).c_str(), zeroType, averaging,
                            analysisFlow, pumpMode, recordingInterval);
}

int CBLine1Texts::IsAveragingAllowed(int probeType) const {
    // A closed system chamber measures without averaging.
    return probeType >= 0 && probeType <= 7 && probeType != 5 ? 1 : 0;
}

int CBLine1Texts::GetMinAnalysisFlow(int probeClass) const {
    return probeClass < 3 ? 0 : 50;
}
