/*
 * Holds the texts of the soil chamber control as compile-time constants, and declares the table
 * that makes some of them available by id. Many are printf-style formats, so the caller's
 * arguments must agree with the conversions in number, order and type. Only the range warnings
 * have ids here; the other texts are reached by their constant. Line breaks inside the texts are
 * written as \r\n.
 */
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
// Takes the current count only. The total of 15 is part of the text, so a change to the number of
// steps must be made here as well; the same holds for the 8 below.
inline constexpr const char* kFlushing = "Hold Chamber in air to flush [%d of 15]";
inline constexpr const char* kEquilibrating = "Equilibrating [%d of 8]";
inline constexpr const char* kStartingEquilibration = "Starting Equilibration...";
inline constexpr const char* kCalculationsStarted = "Calculations Started";
inline constexpr const char* kCalculating = "Calculating";
// Two doubles, each shown to one decimal: 12.34 and 60 give "12.3 of 60.0 s".
inline constexpr const char* kElapsed = "%.1f of %.1f s";
// Two strings, the second in brackets: "12.3 of 60.0 s" and kLinear give "12.3 of 60.0 s [Linear
// Response]".
inline constexpr const char* kElapsedWithLinearity = "%s [%s]";
inline constexpr const char* kLinear = "Linear Response";
inline constexpr const char* kNonLinear = "Non Linear Response";
inline constexpr const char* kCompleted = "Measurement Completed.";
inline constexpr const char* kEndMeasurement = "End current Closed System measurement?";
// Five integers, padded with zeros to two digits: 3, 7, 9, 5, 0 give "03/07 09:05:00".
inline constexpr const char* kClock = "%02d/%02d %02d:%02d:%02d";

// Units of the results.
inline constexpr const char* kUnitsGrams = "g/m\xc2\xb2/h";
// The escapes are the UTF-8 bytes of the micro sign and the superscript two. A hex escape runs on
// while hex digits follow; here "m" and "/" end it, but a letter from a to f directly after it
// would be swallowed.
inline constexpr const char* kUnitsMicromoles = "\xc2\xb5mol/m\xc2\xb2/s";
inline constexpr const char* kUnitsMillimoles = "mmol/m\xc2\xb2/s";

// The results dialog's lines.
inline constexpr const char* kResultSr = "Soil Respiration\t= %.2f %s\r\n";
// A double, then the unit as a string, so the number must already be in that unit.
inline constexpr const char* kResultEvap = "Evaporation\t= %.2f %s\r\n";
inline constexpr const char* kResultDeltaCO2 = "Delta CO2\t= %.2f ppm\t[Max = %.2f]\r\n";
inline constexpr const char* kResultDeltaMb = "Delta Mb\t= %.2f Mb\r\n";
// The elapsed value comes first and its maximum second; both are doubles.
inline constexpr const char* kResultTime = "Elapsed Time\t= %.1f sec\t[Max = %.1f]\r\n";

// The information dialog.
inline constexpr const char* kRecordsTaken =
    "%d Records taken\r\nCurrent Treatment\r\n\t%s [%d Records]\r\n";
inline constexpr const char* kNoRecordsTaken = "No Records Taken";

// The graphing options' range warnings (minimum and maximum).
inline constexpr const char* kCrRangeError =
    "Reference CO2 Error\r\nValue must be between %d and %d";
// Both limits are integers here, unlike the %f limits of the setup warnings further down; a double
// passed for %d is undefined behaviour in printf.
inline constexpr const char* kDcRangeError = "Delta CO2 Error\r\nValue must be between %d and %d";
inline constexpr const char* kSrRangeError =
    "Soil Respiration Error\r\nValue must be between %d and %d";

// The closed-system data file.
inline constexpr const char* kAppendTo = "Append Data to\r\n\"%s\" ?";
inline constexpr const char* kOverwrite = "Overwrite\r\n\"%s\" ?";
inline constexpr const char* kCreate = "Create\r\n\"%s\" ?";
inline constexpr const char* kUseNewFileName = "Use new filename?\r\n'%s'";
inline constexpr const char* kLastSplitFile =
    "'%s'\r\nThis file is the last in a series of 'split' files.\r\nIt is not reccomended to "
    "continue using this file.\r\n\tUse Anyway?";
inline constexpr const char* kOpenNewDataFile = "Open New Data File... ";
// A description and its pattern, separated by a bar, with a double bar ending the list. This is a
// single filter, so its only index is 0.
inline constexpr const char* kCscFilter = "Data Files (*.csc)|*.csc||";
inline constexpr const char* kSetNotSaved =
    "The settings set '%s' could not be read.\r\nThe data file name has not been saved in it.";

// The Closed System Setup dialog.
inline constexpr const char* kAppendMode = "Append to Data File";
inline constexpr const char* kOverwriteMode = "Overwrite Data File";
inline constexpr const char* kPromptMode = "Always prompt for new  Data File";
inline constexpr const char* kCreateNewFile = "[Create New File]";
inline constexpr const char* kFileNotSet = "File not set";
inline constexpr const char* kNotUsingTreatments = "[Not Using Treatments]";
inline constexpr const char* kTrtFileNotSet = "File Not set";
inline constexpr const char* kTrtFileNotFound = "File Not Found!";
inline constexpr const char* kStopRecording = "Stop current recording";
inline constexpr const char* kNoTreatmentFile = "No Treatment file specified";
inline constexpr const char* kTreatmentNotFound = "Treatment file not found";
inline constexpr const char* kTreatmentErrors = "Treatment File contains errors.";
inline constexpr const char* kSaveRecordingOptions = "Save Changes to Recording Options";
inline constexpr const char* kSetupSetNotRead =
    "The settings set '%s' could not be read.\r\nThe changes apply until the program ends but "
    "are not saved.";
// Doubles, minimum first: 100 and 1000.5 read "between 100.00 and 1000.50 ml".
inline constexpr const char* kVolumeError =
    "Closed System Volume Error.\r\nVoume must be between %.2f and %.2f ml";
inline constexpr const char* kAreaError =
    "Closed System Area Error\r\nArea must be between %.2f and %.2f";
// %.0f rounds to a whole number, so a limit of 49.6 would be shown as 50.
inline constexpr const char* kTemperatureError =
    "System Temperature Error\r\nTemperature must be between %.0f and %.0f";
inline constexpr const char* kTimeError =
    "Time Error\r\nMaximum Time must be between %.0f and %.0f";
inline constexpr const char* kCO2ChangeError =
    "Change in CO2 Error\r\nChange in CO2 must be between %.0f and %.0f";

// The string ids of the warnings above in the control's table.
inline constexpr uint32_t kIdCrRangeError = 301;
// Ids must stay unique within the table, which also uses 1 and 2 for the control's names.
inline constexpr uint32_t kIdDcRangeError = 302;
inline constexpr uint32_t kIdSrRangeError = 303;
inline constexpr uint32_t kIdVolumeError = 304;
inline constexpr uint32_t kIdAreaError = 305;
inline constexpr uint32_t kIdTemperatureError = 306;
inline constexpr uint32_t kIdTimeError = 307;
inline constexpr uint32_t kIdCO2ChangeError = 308;

}  // namespace brevik
}  // namespace res
