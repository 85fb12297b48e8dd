// Where a line may stand: the line-order slots that a session's header lines
// mark, the rules the store handlers test them by (IsLineAllowed,
// IsColumnLineAllowed, IsOrderAt), and whether a file may hold add-on lines.
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"

namespace {

using namespace DataLineType;
using namespace readercodes;

}  // namespace

// Slots before n must all be filled and slots after n all empty; slot n itself is not looked at,
// so the answer is the same just before and just after its own line marks it. With only slots 0
// and 1 filled, n of 1 or 2 gives 1, while 0 and 3 give 0. An n outside 0 to 7, such as the -1 of
// GetHeaderSlotCount, gives 0.
int CRecordFileReader::IsOrderAt(int n) const {
    if (n < 0 || n > 7) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (m_lineOrder[static_cast<size_t>(i)] == 0) {
            return 0;
        }
    }
    for (int i = n + 1; i < kSlotCount; ++i) {
        if (m_lineOrder[static_cast<size_t>(i)] != 0) {
            return 0;
        }
    }
    return 1;
}

// The count is also the index of the column line's slot, the columnSlot of kSectionKinds.
// StoreSessionTime hands it to IsOrderAt, which asks for all slots before that one, so the two
// places must change together.
int CRecordFileReader::GetHeaderSlotCount() const {
    switch (m_fileType) {
        case kData:
        case kRecalculated:
            return 7;
        case kDump:
            return 4;
        case kClosedSystem:
            return 5;
        default:
            return -1;
    }
}

// Judges a line by the slots filled so far and the previous line type, before the line marks its
// own slot. Callers must ask first and call Slot afterwards.
int CRecordFileReader::IsLineAllowed(int lineType) const {
    const int prev = m_previousLineType;
    if (lineType == kHeader) {
        return (SlotIs(0, 20) == 1 || IsOrderAt(1) == 1) &&
                       (prev == kSessionTime || (prev == kNewSession && m_fileType != kDump))
                   ? 1
                   : 0;
    }
    if (IsFileType(kData, kRecalculated) == 1) {
        // Each term adds the next slot of the header to the ones before.
        auto upTo = [&](int last) {
            static const int kMarks[] = {20, 4, 5, 70, 71, 7, 100};
            // One slot holding its mark is enough: upTo(1) holds when slot 0 is 20, or slot 1 is
            // 4, or IsOrderAt(2) gives 1. kMarks has seven entries, so last may be 6 at most.
            for (int i = 0; i <= last; ++i) {
                if (SlotIs(i, kMarks[i]) == 1) {
                    return true;
                }
            }
            return IsOrderAt(last + 1) == 1;
        };
        switch (lineType) {
            case kGeneral:
                return upTo(1) && prev == kHeader ? 1 : 0;
            case kProbeInfoGeneral:
                return upTo(2) && prev == kGeneral ? 1 : 0;
            case kProbeInfoVars:
                return upTo(3) && prev == kProbeInfoGeneral ? 1 : 0;
            case kRecording:
                return upTo(4) ? 1 : 0;
            case DataLineType::kCurrentData:
                return upTo(5) ? 1 : 0;
            case kColumnsData:
                return upTo(5) || SlotIs(6, 100) == 1 ? 1 : 0;
            default:
                return 0;
        }
    }
    if (m_fileType == kDump) {
        switch (lineType) {
            case kSystemSettingsDump:
                return SlotIs(2, 0) || IsOrderAt(2) || prev == kHeader ? 1 : 0;
            case DataLineType::kDataDump:
                return SlotIs(2, 61) || SlotIs(3, 0) || IsOrderAt(3) || prev == kSystemSettingsDump
                           ? 1
                           : 0;
            case kColumnsDump:
                return SlotIs(2, 61) || SlotIs(3, 102) || SlotIs(4, 2002) || IsOrderAt(4) ||
                               prev == DataLineType::kDataDump
                           ? 1
                           : 0;
            default:
                return 0;
        }
    }
    if (m_fileType == kClosedSystem) {
        switch (lineType) {
            case kGeneral:
                return SlotIs(2, 0) || IsOrderAt(2) || prev == kHeader ? 1 : 0;
            case kClosedSystemInfo:
                return SlotIs(2, 5) || SlotIs(3, 0) || IsOrderAt(3) || prev == kGeneral ? 1 : 0;
            case kClosedSystemMeasurement:
                return SlotIs(2, 5) || SlotIs(3, 2300) || SlotIs(4, 0) || IsOrderAt(4) ||
                               prev == kClosedSystemInfo
                           ? 1
                           : 0;
            case kColumnsClosedSystem:
                return SlotIs(2, 5) || SlotIs(3, 2300) || SlotIs(4, 103) || SlotIs(5, 0) ||
                               IsOrderAt(5) || prev == kClosedSystemMeasurement
                           ? 1
                           : 0;
            default:
                return 0;
        }
    }
    return 0;
}

// StoreSection asks this after the column line has marked its slot. It is refused at once only
// when both the session line's mark and the header line's mark are absent; then the slots of the
// file type decide.
int CRecordFileReader::IsColumnLineAllowed(int lineType) const {
    if (SlotIs(0, 20) == 0 && SlotIs(1, 4) == 0) {
        return 0;
    }
    if (IsFileType(kData, kRecalculated) == 1) {
        if (!(SlotIs(2, 5) || SlotIs(3, 70) || SlotIs(4, 71) || SlotIs(5, 7))) {
            return 0;
        }
        return lineType == kColumnsData && (SlotIs(6, 100) || SlotIs(7, 0) || IsOrderAt(7)) ? 1 : 0;
    }
    if (m_fileType == kDump) {
        if (SlotIs(2, 61) == 0) {
            return 0;
        }
        return lineType == kColumnsDump && (SlotIs(3, 102) || SlotIs(7, 0) || IsOrderAt(7)) ? 1 : 0;
    }
    if (m_fileType == kClosedSystem) {
        if (!(SlotIs(2, 5) || SlotIs(3, 2300))) {
            return 0;
        }
        // Slot 5 is already marked by the column line at this point, so slot 4 holding 103, or a
        // complete order before slot 5, is what lets the line through.
        return lineType == kColumnsClosedSystem && (SlotIs(4, 103) || SlotIs(5, 0) || IsOrderAt(5))
                   ? 1
                   : 0;
    }
    return 0;
}

// Gives 1 or records the failure through Fail. StoreAddOnLine tests for 1 and otherwise returns
// the status code left here, so a refusal that bypassed Fail would hand back a stale status.
int CRecordFileReader::CheckAddOnLine(int lineType) {
    if (IsFileType(kData, kRecalculated) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (m_addOnFlag != 1) {
        return Fail(kStatusProgramming, lineType);
    }
    return 1;
}
