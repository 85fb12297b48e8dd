#pragma once

// Quantities of the analysis air that the export and the recalculation share,
// so that both read a record's columns the same way.
namespace gasexchange {

inline constexpr int kFileTypeData = 8000;
inline constexpr int kFileTypeDump = 9000;
inline constexpr int kFileTypeRecalculated = 10000;
inline constexpr int kFileTypeClosedSystem = 11000;

// The analysis air's value from a reference and a difference column: Ca from
// CO2R and CO2D, Ha (the vapour pressure ea) from MBR and MBD. Data and
// recalculated files record the difference as analysis minus reference; the
// analyser's internal records (dumps) as reference minus analysis.
float AnalysisAirValue(int fileType, float reference, float difference);

// Saturation vapour pressure in mb at a temperature in degrees C (Buck).
double SaturationVapourPressure(double celsius);

}  // namespace gasexchange
