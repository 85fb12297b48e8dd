#pragma once

#include <cstdint>
#include <span>

#include "resources/StringTable.h"

namespace res {

// Ids of the repair library's own strings.
namespace sorvik {
inline constexpr uint32_t kUserDir = 1;
inline constexpr uint32_t kSetFileLine = 2;
inline constexpr uint32_t kCannotFindDrive = 3;
inline constexpr uint32_t kCannotFindFile = 4;
inline constexpr uint32_t kFileHasErrors = 5;
inline constexpr uint32_t kSetCreateFailed = 6;
inline constexpr uint32_t kSetLoadFailed = 7;
inline constexpr uint32_t kSetCaption = 8;
inline constexpr uint32_t kUserCaption = 9;
inline constexpr uint32_t kUserFileLine = 10;
inline constexpr uint32_t kNoFileName = 11;
inline constexpr uint32_t kNotResolved = 12;
inline constexpr uint32_t kDrivePresent = 13;
inline constexpr uint32_t kDriveNotPresent = 14;
inline constexpr uint32_t kSelectOption = 15;
inline constexpr uint32_t kParamCaption = 16;
inline constexpr uint32_t kParamFileLine = 17;
inline constexpr uint32_t kParamLoadFailed = 18;
inline constexpr uint32_t kParamCreateFailed = 19;
inline constexpr uint32_t kResponseFileLine = 20;
inline constexpr uint32_t kResponseLoadFailed = 21;
inline constexpr uint32_t kResponseCreateFailed = 22;
inline constexpr uint32_t kTreatmentLoadFailed = 23;
inline constexpr uint32_t kTreatmentCreateFailed = 24;
inline constexpr uint32_t kTreatmentFileLine = 25;
// Shared: the folder names of a user's folder and the probe and chamber file.
inline constexpr uint32_t kSettingsFolder = 19008;
inline constexpr uint32_t kTabrixFolder = 19009;
inline constexpr uint32_t kHqvFileName = 20029;
}  // namespace sorvik

// The repair library's own strings: the texts of its error dialogs.
std::span<const StringEntry> SorvikStrings();

// The shared blocks and the repair library's own strings (built once, never
// changed).
const StringTable& SorvikStringTable();

}  // namespace res
