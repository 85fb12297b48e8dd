#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The soil chamber control's own string table (its type names).
std::span<const StringEntry> BrevikStrings();

// The soil chamber control's texts, as the person reads them.
namespace brevik {

inline constexpr const char* kOnline = "ONLINE";
inline constexpr const char* kOffline = "OFFLINE";
inline constexpr const char* kPleaseWait = "Please Wait...";
inline constexpr const char* kPlaceOnSoil = "Place on soil. \"Ready\" to continue...";
inline constexpr const char* kRemoveFromSoil = "Remove from soil. Press \"Start\" to begin.";
inline constexpr const char* kFlushing = "Hold Chamber in air to flush [%d of 15]";
inline constexpr const char* kEquilibrating = "Equilibrating [%d of 8]";
inline constexpr const char* kStartingEquilibration = "Starting Equilibration...";
inline constexpr const char* kCalculationsStarted = "Calculations Started";
inline constexpr const char* kCalculating = "Calculating";
inline constexpr const char* kElapsed = "%.1f of %.1f s";
inline constexpr const char* kElapsedWithLinearity = "%s [%s]";
inline constexpr const char* kLinear = "Linear Response";
inline constexpr const char* kNonLinear = "Non Linear Response";
inline constexpr const char* kCompleted = "Measurement Completed.";
inline constexpr const char* kEndMeasurement = "End current Closed System measurement?";
inline constexpr const char* kClock = "%02d/%02d %02d:%02d:%02d";

// Units of the results.
inline constexpr const char* kUnitsGrams = "g/m\xc2\xb2/h";
inline constexpr const char* kUnitsMicromoles = "\xc2\xb5mol/m\xc2\xb2/s";
inline constexpr const char* kUnitsMillimoles = "mmol/m\xc2\xb2/s";

// The results dialog's lines.
inline constexpr const char* kResultSr = "Soil Respiration\t= %.2f %s\r\n";
inline constexpr const char* kResultEvap = "Evaporation\t= %.2f %s\r\n";
inline constexpr const char* kResultDeltaCO2 = "Delta CO2\t= %.2f ppm\t[Max = %.2f]\r\n";
inline constexpr const char* kResultDeltaMb = "Delta Mb\t= %.2f Mb\r\n";
inline constexpr const char* kResultTime = "Elapsed Time\t= %.1f sec\t[Max = %.1f]\r\n";

// The information dialog.
inline constexpr const char* kRecordsTaken =
    "%d Records taken\r\nCurrent Treatment\r\n\t%s [%d Records]\r\n";
inline constexpr const char* kNoRecordsTaken = "No Records Taken";

// The graphing options' range warnings (minimum and maximum).
inline constexpr const char* kCrRangeError =
    "Reference CO2 Error\r\nValue must be between %d and %d";
inline constexpr const char* kDcRangeError = "Delta CO2 Error\r\nValue must be between %d and %d";
inline constexpr const char* kSrRangeError =
    "Soil Respiration Error\r\nValue must be between %d and %d";

// What the closed-system records and the Setup dialog say until they are built.
inline constexpr const char* kRecordingNotAvailable =
    "Recording closed-system measurements is not available yet.\r\nThe result has not been "
    "saved.";
inline constexpr const char* kSetupNotAvailable = "The Closed System Setup is not available yet.";

// The string ids of the warnings above in the control's table.
inline constexpr uint32_t kIdCrRangeError = 301;
inline constexpr uint32_t kIdDcRangeError = 302;
inline constexpr uint32_t kIdSrRangeError = 303;

}  // namespace brevik
}  // namespace res
