/*
 * Pairs string ids with texts for the control's table. The warnings take both id and text from the
 * header, so a new one there also needs a row here.
 */
#include "resources/BrevikStrings.h"

namespace res {

std::span<const StringEntry> BrevikStrings() {
    static const StringEntry kStrings[] = {
        {1, "Brevik Control"},
        {2, "Brevik Property Page"},
        {brevik::kIdCrRangeError, brevik::kCrRangeError},
        {brevik::kIdDcRangeError, brevik::kDcRangeError},
        {brevik::kIdSrRangeError, brevik::kSrRangeError},
        {brevik::kIdVolumeError, brevik::kVolumeError},
        {brevik::kIdAreaError, brevik::kAreaError},
        {brevik::kIdTemperatureError, brevik::kTemperatureError},
        {brevik::kIdTimeError, brevik::kTimeError},
        {brevik::kIdCO2ChangeError, brevik::kCO2ChangeError},
    };
    // The span refers to the static array, so it outlives the call.
    return kStrings;
}

}  // namespace res
