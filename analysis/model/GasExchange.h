#pragma once

#include <cmath>

// Quantities of the analysis air that the export and the recalculation share,
// so that both read a record's columns the same way. Inline: the walks work
// them out for every record.
namespace gasexchange {

inline constexpr int kFileTypeData = 8000;
inline constexpr int kFileTypeDump = 9000;
inline constexpr int kFileTypeRecalculated = 10000;
inline constexpr int kFileTypeClosedSystem = 11000;

// The analysis air's value from a reference and a difference column: Ca from
// CO2R and CO2D, Ha (the vapour pressure ea) from MBR and MBD. Data and
// recalculated files record the difference as analysis minus reference; the
// analyser's internal records (dumps) as reference minus analysis.
inline float AnalysisAirValue(int fileType, float reference, float difference) {
    if (fileType == kFileTypeDump) {
        return reference - difference;
    }
    return reference + difference;
}

// Saturation vapour pressure in mb at a temperature in degrees C (Buck).
inline double SaturationVapourPressure(double celsius) {
    return 6.1121 * std::exp(celsius * (18.564 - celsius / 254.4) / (celsius + 255.57));
}

}  // namespace gasexchange
