/*
 * Combines a reference and a difference column with the sign the file type calls for, and computes
 * saturation vapour pressure from degrees Celsius.
 */
#include "analysis/model/GasExchange.h"

#include <cmath>

namespace gasexchange {

float AnalysisAirValue(int fileType, float reference, float difference) {
    if (fileType == kFileTypeDump) {
        return reference - difference;
    }
    return reference + difference;
}

double SaturationVapourPressure(double celsius) {
    return 6.1121 * std::exp(celsius * (18.564 - celsius / 254.4) / (celsius + 255.57));
}

}  // namespace gasexchange
