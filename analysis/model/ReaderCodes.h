#pragma once

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/GasExchange.h"

// The file types and status codes that the data-file reader's files share
// (CRecordFileReader*.cpp, one job a file).
namespace readercodes {

inline constexpr int kData = gasexchange::kFileTypeData;
inline constexpr int kDump = gasexchange::kFileTypeDump;
inline constexpr int kRecalculated = gasexchange::kFileTypeRecalculated;
inline constexpr int kClosedSystem = gasexchange::kFileTypeClosedSystem;
inline constexpr int kNoFileType = -1000;

// Status codes the reader and its handlers set.
inline constexpr int kReaderNotOpen = 7;
inline constexpr int kStatusLineNotFound = 8;
inline constexpr int kReaderCannotOpen = 13;
inline constexpr int kReaderNoMemory = CRecordFileReader::kNoMemory;
inline constexpr int kStatusInvalidRange = 21;
inline constexpr int kStatusWrongFileType = 23;
inline constexpr int kStatusLineTypeInvalid = 24;
inline constexpr int kStatusInvalidOrder = 25;
inline constexpr int kStatusInvalidBlock = 26;
inline constexpr int kStatusInvalidAction = 27;
inline constexpr int kStatusTooManySessions = 29;
inline constexpr int kStatusFileChanged = 30;
inline constexpr int kStatusProgramming = 32;
inline constexpr int kStatusWrongRecordingType = 34;
inline constexpr int kStatusHeadOnly = 40;
inline constexpr int kStatusSeekFailed = 106;

}  // namespace readercodes
