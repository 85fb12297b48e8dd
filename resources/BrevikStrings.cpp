#include "resources/BrevikStrings.h"

namespace res {

std::span<const StringEntry> BrevikStrings() {
    static const StringEntry kStrings[] = {
        {1, "Brevik Control"},
        {2, "Brevik Property Page"},
        {brevik::kIdCrRangeError, brevik::kCrRangeError},
        {brevik::kIdDcRangeError, brevik::kDcRangeError},
        {brevik::kIdSrRangeError, brevik::kSrRangeError},
    };
    return kStrings;
}

}  // namespace res
