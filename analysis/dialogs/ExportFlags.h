#pragma once

#include <cstdint>

// The export's option words: the field flags (one bit per column), the
// information flags (what file information goes with the records), the date
// format and the data format.
namespace exportflags {

// Field flags.
inline constexpr int32_t kAllFields = 0x1;
inline constexpr int32_t kDateTime = 0x2;
inline constexpr int32_t kProbeType = 0x4;
inline constexpr int32_t kCr = 0x8;
inline constexpr int32_t kCd = 0x10;
inline constexpr int32_t kCa = 0x20;
inline constexpr int32_t kPar = 0x40;
inline constexpr int32_t kHr = 0x80;
inline constexpr int32_t kHd = 0x100;
inline constexpr int32_t kHa = 0x200;
inline constexpr int32_t kTc = 0x400;
inline constexpr int32_t kLar = 0x800;
inline constexpr int32_t kEvap = 0x1000;
inline constexpr int32_t kFlow = 0x2000;
inline constexpr int32_t kGs = 0x4000;
inline constexpr int32_t kRecordNo = 0x8000;
inline constexpr int32_t kLtc = 0x10000;
inline constexpr int32_t kTl = 0x20000;
inline constexpr int32_t kPn = 0x40000;
inline constexpr int32_t kCi = 0x80000;
inline constexpr int32_t kAtmp = 0x100000;
inline constexpr int32_t kSc = 0x200000;
inline constexpr int32_t kVpdRh = 0x400000;

// Information flags.
inline constexpr int32_t kDataOnly = 0x1;
inline constexpr int32_t kSessionInfo = 0x2;
inline constexpr int32_t kUserInfo = 0x4;
inline constexpr int32_t kUserName = 0x8;
inline constexpr int32_t kHeaderComment = 0x10;
inline constexpr int32_t kSystemInfo = 0x20;
inline constexpr int32_t kInstrument = 0x40;
inline constexpr int32_t kProbe = 0x80;
inline constexpr int32_t kSessionTime = 0x100;
inline constexpr int32_t kBodyInfo = 0x200;
inline constexpr int32_t kComments = 0x400;
inline constexpr int32_t kTreatments = 0x800;
inline constexpr int32_t kGroupByTreatment = 0x1000;
inline constexpr int32_t kDropKflTraces = 0x2000;

// Date formats.
inline constexpr int kDateNone = 0;
inline constexpr int kDateDmy = 1;
inline constexpr int kDateMdy = 2;

// Data formats.
inline constexpr int kTabDot = 0;
inline constexpr int kCsvDot = 1;
inline constexpr int kTabComma = 2;

constexpr bool Has(int32_t value, int32_t mask) {
    return (value & mask) == mask;
}

}  // namespace exportflags

// The choices one export run follows.
struct ExportChoices {
    int fileType = 8000;
    int32_t fieldFlags = exportflags::kAllFields;
    int32_t infoFlags = exportflags::kBodyInfo | exportflags::kTreatments;
    int dateFormat = exportflags::kDateDmy;
    int dataFormat = exportflags::kTabDot;
};
