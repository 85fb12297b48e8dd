// The store handlers, one for each kind of line, and the line-order rules
// they apply: whether a line may stand in this kind of file and at this
// place, what the load keeps of it in the current session, and what a walk
// compares with what was loaded or moves along.
#include <memory>
#include <new>
#include <string>

#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CClosedSystemInfoItem.h"
#include "analysis/model/CClosedSystemSettingsItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CKeyPressItem.h"
#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflInfoItem.h"
#include "analysis/model/CKflSettingsItem.h"
#include "analysis/model/CProbeInfoGeneralItem.h"
#include "analysis/model/CProbeInfoVarsItem.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CResponseControlItem.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CResponseLevelItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CSteadyPnItem.h"
#include "analysis/model/CSystemSettingsItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "analysis/model/CTrtBlockItem.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

// A fresh item of the line's class parses the body; on failure the item's
// status is the result (never 1).
template <typename Item>
int ParseInto(Item& item, const std::string& body, int lineType, int offset) {
    if (item.Parse(body, lineType, &offset) == 1) {
        return 1;
    }
    const int status = item.GetStatusCode();
    return status == 1 ? kStatusLineNotFound : status;
}

// A treatment item that can take the parse of an earlier line of the same
// text.
class RepeatedTreatment : public CTreatmentItem {
public:
    void TakeParse(const CTreatmentItem& parsed, int lineNumber) {
        static_cast<CTreatmentItem&>(*this) = parsed;
        m_lineNumber = lineNumber;
    }
};

}  // namespace

// --- Line-order rules ------------------------------------------------------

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
        return lineType == kColumnsClosedSystem && (SlotIs(4, 103) || SlotIs(5, 0) || IsOrderAt(5))
                   ? 1
                   : 0;
    }
    return 0;
}

int CRecordFileReader::CheckAddOnLine(int lineType) {
    if (IsFileType(kData, kRecalculated) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (m_addOnFlag != 1) {
        return Fail(kStatusProgramming, lineType);
    }
    return 1;
}

// --- Store handlers --------------------------------------------------------

int CRecordFileReader::Store(int lineType, int mode, uint32_t offset, FluorSystemTime* dateTime) {
    const int position = static_cast<int>(offset);
    switch (lineType) {
        case kFileHead:
        case kRecordingReset:
        case kKflAdapt:
            // Nothing to keep; the previous line type stays as it was.
            return 1;
        case kSessionTime:
        case kNewSession:
            return StoreSessionTime(lineType, mode, offset);
        case kHeader:
        case kGeneral:
        case kRecording:
        case kProbeInfoGeneral:
        case kProbeInfoVars:
        case kClosedSystemInfo:
            return StoreHeaderLine(lineType, mode, position);
        case kComment:
        case kResponseControl:
        case kSteadyPn:
        case kSystemSettings:
        case kControlB2:
        case kControlB4:
        case kClosedSystemSettings:
        case kKeyPress:
        case kReceived:
        case kRecalVars:
            return StoreSessionLine(lineType, mode, position);
        case kResponseDetails:
        case kResponseLevel:
        case kTreatment:
        case kTrtBlock:
        case kTrtBlockInfo:
        case kBatchResponseDetails:
        case kBatchResponseLevel:
            return StoreStructureLine(lineType, mode, position);
        case DataLineType::kCurrentData:
        case DataLineType::kDataDump:
        case kClosedSystemMeasurement:
            return StoreSection(lineType);
        case kColumnsData:
        case kColumnsClosedSystem:
        case kColumnsDump:
            return StoreColumns(lineType);
        case kDataLine:
            return StoreDataLine(mode, dateTime);
        case kAddOn:
        case kKflInfo:
        case kKflSettings:
        case kAddOnPhase:
        case kKflCalcResults:
        case kKflCalcParam:
        case kKflPreDataSet:
        case kKflPreData:
        case kKflDataSet:
        case kKflData:
        case kKflPostDataSet:
        case kKflPostData:
        case kKflRecalcResults:
            return StoreAddOnLine(lineType, mode, position, dateTime);
        default:
            return Fail(kStatusLineTypeInvalid, lineType);
    }
}

int CRecordFileReader::StoreSessionTime(int lineType, int mode, uint32_t offset) {
    const int advance = mode == kExportWalk && m_singleSessionWalk != 0 ? 0 : 1;
    bool placed = false;
    if (mode == kLoaded) {
        placed = lineType == kSessionTime
                     ? IsOrderAt(0) == 1 && m_sessionCount == 0
                     : IsOrderAt(GetHeaderSlotCount()) == 1 && m_sessionCount >= 1;
    } else if (IsWalk(mode) == 1) {
        placed = lineType == kSessionTime
                     ? (IsOrderAt(0) == 1 || advance == 0) && m_currentSession == 0
                     : (IsOrderAt(GetHeaderSlotCount()) == 1 || advance == 0) &&
                           m_currentSession >= 0 && m_currentSession < m_sessionCount;
    } else {
        return Fail(kStatusInvalidAction, lineType);
    }
    if (!placed) {
        return Fail(kStatusInvalidOrder, lineType);
    }
    ClearLineOrder();
    CSessionTimeItem item;
    const int parsed = ParseInto(item, m_body, lineType, static_cast<int>(offset));
    if (parsed != 1) {
        CopyStatus(item);
        return parsed;
    }
    if (lineType == kSessionTime) {
        if (mode == kLoaded) {
            FreeSessions(0);
        }
        if (advance == 1) {
            m_currentSession = 0;
        }
    } else {
        if (m_fileType == kDump) {
            return Fail(kStatusLineTypeInvalid, kNewSession);
        }
        if (m_currentSession + 1 >= kMaxSessions) {
            return Fail(kStatusTooManySessions, kNewSession);
        }
        if (advance == 1 && mode == kRecalculationWalk) {
            // The run shows the graph of the session it is in; the points of
            // the one it leaves would only make memory grow with the file.
            // The next session fills the same storage again.
            const auto& next = m_sessions[static_cast<size_t>(m_currentSession + 1)];
            if (CDataSession* left = Current(); left != nullptr && next) {
                left->PassRecalculatedStorage(*next);
            } else if (left != nullptr) {
                left->FreeRecalculatedPoints();
            }
            FreeShownPoints();
        }
        if (advance == 1) {
            ++m_currentSession;
        }
    }
    if (mode == kLoaded) {
        ++m_sessionCount;
        auto session = std::make_unique<CDataSession>(m_currentSession);
        if (m_probe) {
            session->SetMemoryProbe(m_probe);
        }
        session->DeferMeasuredPoints();
        m_sessions[static_cast<size_t>(m_currentSession)] = std::move(session);
    }
    CDataSession* session = Current();
    if (session == nullptr || m_currentSession >= m_sessionCount) {
        // A walk that finds more sessions than were loaded.
        return Fail(kStatusFileChanged, lineType);
    }
    Slot(0, 20);
    if (mode == kLoaded) {
        session->MutableHeader().SetSessionTime(item);
        session->SetFileOffset(&offset);
    } else if (advance == 1 && !item.IsEqual(session->Header().SessionTime())) {
        return Fail(kStatusFileChanged, lineType);
    }
    session->RestartPass(1);
    session->SetHeaderClosed(0);
    m_trtBlockCounter = 0;
    // Records carry no year: theirs is the session's, from January on the next.
    m_tokenizer.SetStartYear(item);
    return Succeed(item.GetLineType());
}

int CRecordFileReader::StoreHeaderLine(int lineType, int mode, int offset) {
    if (lineType == kHeader) {
        if (IsLineAllowed(kHeader) == 0) {
            return Fail(kStatusInvalidRange, kHeader);
        }
        Slot(1, 4);
        return Succeed(kHeader);
    }
    const bool closedSystem = lineType == kClosedSystemInfo;
    if (closedSystem ? m_fileType != kClosedSystem
                     : (lineType == kGeneral ? IsFileType(kData, kRecalculated, kClosedSystem)
                                             : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    CDataSession* session = Current();
    auto store = [&](auto& item, int slot, auto keep, auto same) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        if (session == nullptr) {
            return Fail(kStatusInvalidRange, lineType);
        }
        if (closedSystem && (session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1)) {
            return Fail(kStatusInvalidRange, lineType);
        }
        if (IsLineAllowed(lineType) == 0) {
            return Fail(kStatusInvalidRange, lineType);
        }
        Slot(slot, lineType);
        if (mode == kLoaded) {
            keep(session->MutableHeader(), item);
        } else if (mode == kExportWalk || (mode == kRecalculationWalk && !closedSystem)) {
            if (!same(session->Header(), item)) {
                return Fail(kStatusFileChanged, lineType);
            }
        } else {
            return Fail(kStatusInvalidAction, lineType);
        }
        return Succeed(lineType);
    };
    switch (lineType) {
        case kGeneral: {
            CGeneralItem item;
            return store(
                item, 2, [](CSessionHeader& h, const CGeneralItem& i) { h.SetGeneral(i); },
                [](const CSessionHeader& h, const CGeneralItem& i) {
                    return h.General().IsSameUser(i) == 1;
                });
        }
        case kRecording: {
            CRecordingItem item;
            return store(
                item, 5, [](CSessionHeader& h, const CRecordingItem& i) { h.SetRecording(i); },
                [](const CSessionHeader& h, const CRecordingItem& i) {
                    return h.Recording().IsEqual(i);
                });
        }
        case kProbeInfoGeneral: {
            CProbeInfoGeneralItem item;
            return store(
                item, 3,
                [](CSessionHeader& h, const CProbeInfoGeneralItem& i) { h.SetProbeInfoGeneral(i); },
                [](const CSessionHeader& h, const CProbeInfoGeneralItem& i) {
                    return h.ProbeInfoGeneral().IsEqual(i);
                });
        }
        case kProbeInfoVars: {
            CProbeInfoVarsItem item;
            return store(
                item, 4,
                [](CSessionHeader& h, const CProbeInfoVarsItem& i) { h.SetProbeInfoVars(i); },
                [](const CSessionHeader& h, const CProbeInfoVarsItem& i) {
                    return h.ProbeInfoVars().IsEqual(i);
                });
        }
        default: {
            CClosedSystemInfoItem item;
            return store(
                item, 3,
                [](CSessionHeader& h, const CClosedSystemInfoItem& i) { h.SetClosedSystemInfo(i); },
                [](const CSessionHeader& h, const CClosedSystemInfoItem& i) {
                    return h.ClosedSystemInfo().IsEqual(i);
                });
        }
    }
}

int CRecordFileReader::StoreSessionLine(int lineType, int mode, int offset) {
    int allowed = 0;
    switch (lineType) {
        case kComment:
        case kResponseControl:
            allowed = IsFileType(kData, kRecalculated, kClosedSystem);
            break;
        case kSystemSettings:
            allowed = IsFileType(kData, kRecalculated, kDump);
            break;
        case kClosedSystemSettings:
            allowed = m_fileType == kClosedSystem ? 1 : 0;
            break;
        case kReceived:
            allowed = m_fileType == kDump ? 1 : 0;
            break;
        case kRecalVars:
            allowed = m_fileType == kRecalculated ? 1 : 0;
            break;
        default:
            allowed = IsFileType(kData, kRecalculated);
            break;
    }
    if (allowed == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (lineType == kReceived) {
        const int parsed = ParseInto(m_dumpEnd, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(m_dumpEnd);
            return parsed;
        }
        return Succeed(kReceived);
    }
    CDataSession* session = Current();
    // Every other line belongs to a session; before the first one it is out
    // of its place.
    auto parse = [&](auto& item, int type) {
        const int parsed = ParseInto(item, m_body, type, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    const bool walk = IsWalk(mode) == 1;
    switch (lineType) {
        case kComment: {
            CCommentItem item;
            if (const int r = parse(item, kComment); r != 1) {
                return r;
            }
            if (mode != kLoaded && !walk) {
                return Fail(kStatusInvalidAction, lineType);
            }
            if (session->IsHeaderClosed() == 1) {
                session->SetComment(item);
            } else if (mode == kLoaded) {
                if (session->Header().Comment().IsPresent() == 1) {
                    return Fail(kStatusInvalidRange, lineType);
                }
                session->MutableHeader().SetComment(item);
            } else if (!session->Header().Comment().IsSameText(item)) {
                return Fail(kStatusFileChanged, lineType);
            }
            break;
        }
        case kResponseControl: {
            CResponseControlItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetResponseControl(item);
            break;
        }
        case kSteadyPn: {
            CSteadyPnItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetSteadyPn(item);
            break;
        }
        case kSystemSettings: {
            const int type = m_fileType == kDump ? kSystemSettingsDump : kSystemSettings;
            CSystemSettingsItem item;
            if (const int r = parse(item, type); r != 1) {
                return r;
            }
            if (type == kSystemSettingsDump) {
                if (IsLineAllowed(kSystemSettingsDump) == 0) {
                    return Fail(kStatusInvalidRange, type);
                }
                Slot(2, kSystemSettingsDump);
                if (mode == kLoaded) {
                    session->MutableHeader().SetSystemSettings(item);
                } else if (mode == kExportWalk) {
                    if (!session->Header().SystemSettings().IsEqual(item)) {
                        return Fail(kStatusFileChanged, type);
                    }
                } else {
                    return Fail(kStatusInvalidAction, type);
                }
                return Succeed(kSystemSettingsDump);
            }
            if (session->IsHeaderClosed() == 0) {
                return Fail(kStatusInvalidRange, type);
            }
            if (mode == kLoaded) {
                session->AddSystemSettings(item);
            } else if (walk) {
                if (session->MatchSystemSettings(item) == 0) {
                    return Fail(kStatusFileChanged, type);
                }
            } else {
                return Fail(kStatusInvalidAction, type);
            }
            break;
        }
        case kControlB2: {
            CControlB2Item item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                // The first of a session is the one the session keeps.
                if (session->GetControlB2().IsPresent() == 0) {
                    session->SetControlB2(item);
                    session->MutableHeader().SetControlB2(item);
                }
            } else if (walk) {
                session->SetControlB2(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
        case kControlB4: {
            CControlB4Item item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                if (session->Header().ControlB4().IsPresent() == 0) {
                    session->MutableHeader().SetControlB4(item);
                }
                session->SetControlB4(item);
            } else if (walk) {
                session->SetControlB4(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
        case kClosedSystemSettings: {
            CClosedSystemSettingsItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetClosedSystemSettings(item);
            break;
        }
        case kKeyPress: {
            CKeyPressItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            break;
        }
        default: {  // kRecalVars
            CRecalVarsItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                if (session->GetRecalcVars().IsPresent() == 0) {
                    session->SetRecalcVars(item);
                }
            } else if (mode == kExportWalk) {
                session->SetRecalcVars(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
    }
    return Succeed(lineType);
}

int CRecordFileReader::StoreStructureLine(int lineType, int mode, int offset) {
    const bool anyRecording =
        lineType == kTreatment || lineType == kTrtBlock || lineType == kTrtBlockInfo;
    if ((anyRecording ? IsFileType(kData, kRecalculated, kClosedSystem)
                      : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    CDataSession* session = Current();
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    const bool walk = IsWalk(mode) == 1;
    if (mode != kLoaded && !walk) {
        return Fail(kStatusInvalidAction, lineType);
    }
    const bool stepping = walk && m_singleSessionWalk == 0;
    auto refused = [&](int result) {
        return result == 0 ? Fail(kStatusInvalidBlock, lineType) : Succeed(lineType);
    };
    switch (lineType) {
        case kResponseDetails: {
            CResponseDetailsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            ++m_responseCounter;
            return walk ? Succeed(lineType)
                        : refused(session->AddResponseBlock(item, m_responseCounter));
        }
        case kResponseLevel: {
            CResponseLevelItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            const int type = session->GetRecordingType();
            if (type != CDataSession::kRecordingResponse && type != CDataSession::kRecordingBatch) {
                return Fail(kStatusWrongRecordingType, lineType);
            }
            if (!walk) {
                return refused(session->AddResponseLevel(item, m_responseCounter));
            }
            return stepping ? refused(session->NextResponseLevel(item, m_responseCounter))
                            : Succeed(lineType);
        }
        case kTreatment: {
            RepeatedTreatment item;
            if (m_treatmentKept && m_body == m_treatmentText) {
                item.TakeParse(m_treatment, offset);
            } else {
                const int parsed = ParseInto(item, m_body, lineType, offset);
                if (parsed != 1) {
                    CopyStatus(item);
                    return parsed;
                }
                m_treatmentKept = false;
                try {
                    m_treatmentText = m_body;
                    m_treatment = item;
                    m_treatmentKept = true;
                } catch (const std::bad_alloc&) {
                    // Parsed again next time.
                }
            }
            if (session == nullptr) {
                return Fail(kStatusInvalidRange, lineType);
            }
            if (session->IsHeaderClosed() == 0) {
                return Fail(kStatusInvalidRange, lineType);
            }
            if (!walk) {
                return refused(session->SelectTreatment(item));
            }
            if (!stepping || session->GetCurrentTreatment().IsEqual(item)) {
                return Succeed(lineType);
            }
            return refused(session->SelectTreatment(item));
        }
        case kTrtBlock: {
            CTrtBlockItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            ++m_trtBlockCounter;
            return walk ? Succeed(lineType)
                        : refused(session->AddTrtBlock(item, m_trtBlockCounter));
        }
        case kTrtBlockInfo: {
            CTrtBlockInfoItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (walk) {
                return Succeed(lineType);
            }
            // Files of head 1.0 wrote treatments without their block.
            if (GetHeadValue(0) == 1 && GetHeadValue(1) == 0 &&
                session->GetRecordingType() != CDataSession::kRecordingBatch &&
                m_previousLineType != kTrtBlockInfo && m_previousLineType != kTrtBlock) {
                ++m_trtBlockCounter;
                CTrtBlockItem block;
                block.Parse(std::to_string(item.GetBlockNumber()) +
                                "\tAutoFixed Treatment\tAutoFixed Treatment Description",
                            kTrtBlock, nullptr);
                if (session->AddTrtBlock(block, m_trtBlockCounter) == 0) {
                    return Fail(kStatusInvalidBlock, lineType);
                }
            }
            return refused(session->AddTrtBlockInfo(item, m_trtBlockCounter));
        }
        case kBatchResponseDetails: {
            CBatchResponseDetailsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (!walk) {
                return refused(session->SetBatchResponseDetails(item));
            }
            return stepping ? refused(session->RewindBatchResponse()) : Succeed(lineType);
        }
        default: {  // kBatchResponseLevel
            CBatchResponseLevelItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (!walk) {
                return refused(session->AddBatchLevel(item));
            }
            return stepping ? refused(session->SelectBatchLevel(item)) : Succeed(lineType);
        }
    }
}

int CRecordFileReader::StoreSection(int lineType) {
    CDataSession* session = Current();
    if (session == nullptr || session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1) {
        return Fail(kStatusInvalidRange, lineType);
    }
    struct Section {
        int type, fileType, slot, kind;
    };
    static const Section kSections[] = {
        {DataLineType::kCurrentData, kData, 6, CDataSession::kSectionData},
        {DataLineType::kDataDump, kDump, 3, CDataSession::kSectionDump},
        {kClosedSystemMeasurement, kClosedSystem, 4, CDataSession::kSectionClosedSystem},
    };
    for (const Section& s : kSections) {
        if (s.type != lineType) {
            continue;
        }
        const bool fits =
            m_fileType == s.fileType || (s.fileType == kData && m_fileType == kRecalculated);
        if (!fits) {
            return Fail(kStatusLineTypeInvalid, lineType);
        }
        if (IsLineAllowed(lineType) == 0) {
            return Fail(kStatusInvalidRange, lineType);
        }
        Slot(s.slot, lineType);
        session->SetSectionKind(s.kind);
        return Succeed(lineType);
    }
    return Fail(kStatusLineTypeInvalid, lineType);
}

int CRecordFileReader::StoreColumns(int lineType) {
    CDataSession* session = Current();
    if (session == nullptr || session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1) {
        return Fail(kStatusInvalidRange, lineType);
    }
    struct Columns {
        int type, section, slot, kind;
    };
    static const Columns kColumns[] = {
        {kColumnsData, DataLineType::kCurrentData, 7, CDataSession::kSectionData},
        {kColumnsClosedSystem, kClosedSystemMeasurement, 5, CDataSession::kSectionClosedSystem},
        {kColumnsDump, DataLineType::kDataDump, 4, CDataSession::kSectionDump},
    };
    const Columns* c = nullptr;
    for (const Columns& entry : kColumns) {
        if (entry.type == lineType) {
            c = &entry;
        }
    }
    const bool fits = lineType == kColumnsData           ? IsFileType(kData, kRecalculated) == 1
                      : lineType == kColumnsClosedSystem ? m_fileType == kClosedSystem
                                                         : m_fileType == kDump;
    if (c == nullptr || !fits) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (IsLineAllowed(lineType) == 0 || m_previousLineType != c->section) {
        return Fail(kStatusInvalidRange, lineType);
    }
    if (session->GetSectionKind() != c->kind) {
        return Fail(kStatusInvalidBlock, lineType);
    }
    Slot(c->slot, lineType);
    if (IsColumnLineAllowed(lineType) == 0) {
        return Fail(kStatusInvalidRange, lineType);
    }
    session->RestartPass(0);
    // Loading made the last entry of each treatment block current; records
    // met before a treatment line are counted where a later pass counts
    // them.
    session->RewindTrtBlocks();
    session->SetHeaderClosed(1);
    return Succeed(lineType);
}

int CRecordFileReader::StoreDataLine(int mode, FluorSystemTime* dateTime) {
    CDataSession* session = Current();
    if (session == nullptr) {
        return Fail(kStatusInvalidOrder, kDataLine);
    }
    if (session->GetPassRecordCount() == 0) {
        int order = 0;
        if (IsFileType(kData, kRecalculated) == 1) {
            order = IsOrderAt(7);
        } else if (m_fileType == kDump) {
            order = IsOrderAt(4);
        } else if (m_fileType == kClosedSystem) {
            order = IsOrderAt(5);
        } else {
            return Fail(kStatusLineTypeInvalid, kDataLine);
        }
        if (order == 0) {
            return Fail(kStatusInvalidOrder, kDataLine);
        }
    }
    SetLineType(kDataLine);
    FluorSystemTime local{};
    FluorSystemTime& time = dateTime != nullptr ? *dateTime : local;
    const int taken =
        TakeRecord(m_tokenizer, m_lineBody, *session, mode, m_previousLineType, time, *this);
    if (taken != 1) {
        return taken;
    }
    if (mode != kLoaded && mode != kRecalculationWalk && mode != kExportWalk) {
        return Fail(kStatusInvalidAction, kDataLine);
    }
    return Succeed(kDataLine);
}

int CRecordFileReader::CutRecord(CDataLine& tokenizer, std::string_view body,
                                 FluorSystemTime* time) const {
    return CheckCut(tokenizer, tokenizer.TokenizeInPlace(body, m_fileType), time);
}

int CRecordFileReader::CutFailure(const CDataLine& tokenizer) {
    const int code = tokenizer.GetStatusCode();
    return code == 1 ? kStatusInvalidRange : code;
}

int CRecordFileReader::TakeRecord(CDataLine& tokenizer, std::string_view body,
                                  CDataSession& session, int mode, int prevType,
                                  FluorSystemTime& time, CDataStatus& status) const {
    const int cut = CutRecord(tokenizer, body, &time);
    if (cut != 1) {
        status.CopyStatus(tokenizer);
        return cut;
    }
    if (tokenizer.IsCuvetteLine() == 1 && session.IsRecalculable() == 0) {
        session.SetRecalculable(1);
    }
    if (mode == kLoaded) {
        session.AddRecord(kLoaded, prevType, &tokenizer, m_fileType, time);
    } else if (mode == kRecalculationWalk) {
        session.AddRecord(kRecalculationWalk, prevType, nullptr, m_fileType, time);
    }
    return 1;
}

int CRecordFileReader::StoreAddOnLine(int lineType, int mode, int offset,
                                      FluorSystemTime* dateTime) {
    if (CheckAddOnLine(lineType) != 1) {
        return GetStatusCode();
    }
    CDataSession* session = Current();
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    if (lineType == kAddOnPhase) {
        CAddOnPhaseItem item;
        const int r = parse(item);
        return r == 1 ? Succeed(lineType) : r;
    }
    if (IsWalk(mode) == 1) {
        // Walks take these lines as they are; they were checked on loading.
        return Succeed(lineType);
    }
    if (mode != kLoaded) {
        return Fail(kStatusInvalidAction, lineType);
    }
    switch (lineType) {
        case kAddOn: {
            CAddOnItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            session->MutableHeader().SetAddOn(item);
            return Succeed(lineType);
        }
        case kKflInfo: {
            CKflInfoItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            CAddOnItem addOn = session->Header().GetAddOn();
            addOn.SetKflInfo(item);
            session->MutableHeader().SetAddOn(addOn);
            return Succeed(lineType);
        }
        case kKflSettings: {
            CKflSettingsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            CAddOnItem addOn = session->Header().GetAddOn();
            addOn.SetKflSettings(item);
            session->MutableHeader().SetAddOn(addOn);
            return Succeed(lineType);
        }
        default: {
            const int r = StoreKflLine(session, lineType, m_body, offset,
                                       dateTime != nullptr ? *dateTime : FluorSystemTime{}, *this);
            return r == 1 ? Succeed(lineType) : r;
        }
    }
}

int CRecordFileReader::StoreKflLine(CDataSession* session, int lineType, const std::string& body,
                                    int offset, const FluorSystemTime& time, CDataStatus& status) {
    auto fail = [&](int code) {
        status.SetStatusAndType(code, lineType);
        return code;
    };
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, body, lineType, offset);
        if (parsed != 1) {
            status.CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? fail(kStatusInvalidRange) : 1;
    };
    auto refused = [&](int result) { return result == 0 ? fail(kStatusInvalidBlock) : 1; };
    switch (lineType) {
        case kKflCalcResults:
        case kKflRecalcResults: {
            CKflCalcResultsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (lineType == kKflRecalcResults) {
                return refused(session->StoreKflMeasurement(item));
            }
            return refused(session->AddKflResults(item, time));
        }
        case kKflCalcParam: {
            CKflCalcParamItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (session->SetKflCalcParams(item) == 0) {
                return fail(kStatusInvalidBlock);
            }
            const int flags = session->Header().AddOn().GetKflAddOn().GetSettings().Get(
                CKflSettingsItem::kTraceFlags);
            if (CKflPhaseData::WantsTraces(flags) == 0) {
                // No trace lines follow: the phase is finished now.
                session->UpdateKflPhase(session->GetKflPhase());
            }
            return 1;
        }
        default: {  // trace set and sample lines
            if (session == nullptr) {
                return fail(kStatusInvalidRange);
            }
            CKflPhaseData phase = session->GetKflPhase();
            if (phase.ParseTraceLine(lineType, body, &offset) == 0) {
                return fail(kStatusInvalidBlock);
            }
            session->UpdateKflPhase(phase);
            return 1;
        }
    }
}
