// The store handlers, one for each kind of line: whether the line may stand
// in this kind of file and at this place (the rules of
// CRecordFileReaderOrder.cpp), what the load keeps of it in the current
// session, and what a walk compares with what was loaded or moves along.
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

// A fresh item of the line's class parses the body: 1, or the item's status
// (never 1), which status takes.
template <typename Item>
int ParseInto(Item& item, const std::string& body, int lineType, int offset, CDataStatus& status) {
    // Parse gets the address of this function's own copy of offset, so nothing it might write
    // there reaches the caller.
    if (item.Parse(body, lineType, &offset) == 1) {
        return 1;
    }
    status.CopyStatus(item);
    // Callers take 1 as success, so a failed parse whose item still carries status 1 is returned
    // as kStatusLineNotFound instead.
    const int code = item.GetStatusCode();
    return code == 1 ? kStatusLineNotFound : code;
}

// The same for a line that belongs to a session: before the first one it is
// out of its place (21, with lineType).
template <typename Item>
int ParseForSession(Item& item, const std::string& body, int parseType, int lineType, int offset,
                    const CDataSession* session, CDataStatus& status) {
    // The body is parsed before the session is looked at, so a malformed line reports its parse
    // error even when it also stands before the first session. parseType steers the parse, while
    // lineType is what the missing session is reported with.
    const int parsed = ParseInto(item, body, parseType, offset, status);
    if (parsed != 1) {
        return parsed;
    }
    if (session == nullptr) {
        status.SetStatusAndType(kStatusInvalidRange, lineType);
        return kStatusInvalidRange;
    }
    // A result of 1 also promises that session is not null; callers dereference it, or Current(),
    // without another test.
    return 1;
}

// A header line's place in the session header: the slot it marks, where the
// load keeps it, and what a walk compares it with.
template <typename HeaderItem>
struct HeaderRow {
    using Item = HeaderItem;
    // Must be the slot that IsLineAllowed tests for this line in the same file type;
    // StoreHeaderItem fills it with the line type the item was parsed as.
    int slot;
    // Setter and getter must name the same part of the header, or a walk would compare the line
    // with something the load never put there.
    void (CSessionHeader::*keep)(const Item&);
    const Item& (CSessionHeader::*loaded)() const;
    // Compared in the export walk only; the recalculation walk refuses it.
    bool exportWalkOnly = false;
    // Refused once the session's header is closed or its data started.
    bool beforeData = false;
};

// Whether a walk finds a header line as it was loaded.
template <typename Item>
bool SameAsLoaded(const Item& loaded, const Item& item) {
    return loaded.IsEqual(item);
}
// The general line is the same when its user is.
bool SameAsLoaded(const CGeneralItem& loaded, const CGeneralItem& item) {
    // As a plain function this is preferred to the template above for a CGeneralItem, so
    // StoreHeaderItem compares each kind of header line with the same call and needs no special
    // case.
    return loaded.IsSameUser(item) == 1;
}

// The three kinds of section: the section line, the file type it stands in,
// the slot it marks and the session's section kind it sets; then the column
// line that must follow it and the slot that marks.
struct SectionKind {
    int section;
    int fileType;
    int sectionSlot;
    int kind;
    int columns;
    int columnSlot;

    // A data file's section stands in a recalculated file too.
    bool StandsIn(int type) const {
        return type == fileType || (fileType == kData && type == kRecalculated);
    }
};
// There is no row for kRecalculated: StandsIn lets the kData row serve it. In each row the column
// slot directly follows the section slot, as in 6 and 7 for data files, and equals what
// GetHeaderSlotCount gives for that file type.
constexpr SectionKind kSectionKinds[] = {
    {DataLineType::kCurrentData, kData, 6, CDataSession::kSectionData, kColumnsData, 7},
    {DataLineType::kDataDump, kDump, 3, CDataSession::kSectionDump, kColumnsDump, 4},
    {kClosedSystemMeasurement, kClosedSystem, 4, CDataSession::kSectionClosedSystem,
     kColumnsClosedSystem, 5},
};

// The kind of section of its section line or its column line.
const SectionKind* SectionKindOf(int lineType) {
    // A type can match as section or as column line, so the caller still has to tell which of the
    // two it holds. The pointer is into the constant table and stays valid; any other type gives
    // null, which StoreSection refuses.
    for (const SectionKind& s : kSectionKinds) {
        if (s.section == lineType || s.columns == lineType) {
            return &s;
        }
    }
    return nullptr;
}

// A treatment item that can take the parse of an earlier line of the same
// text.
class RepeatedTreatment : public CTreatmentItem {
public:
    // The assignment copies the whole earlier item with its position, so m_lineNumber has to be
    // set after it; in the other order the item would claim to stand where the earlier line stood.
    void TakeParse(const CTreatmentItem& parsed, int lineNumber) {
        static_cast<CTreatmentItem&>(*this) = parsed;
        m_lineNumber = lineNumber;
    }
};

}  // namespace

// Sends a line to the handler of its kind. Each handler tests the file type, the place and the
// mode for itself, because the order of those tests decides which status a line with several
// faults reports. Handlers end in Succeed or Fail, or pass on the status of a failed parse.
int CRecordFileReader::Store(int lineType, int mode, uint32_t offset, FluorSystemTime* dateTime) {
    // The items take their position as an int. StoreSessionTime gets the unsigned offset instead,
    // since the session records its place in the file from it.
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
        case kColumnsData:
        case kColumnsClosedSystem:
        case kColumnsDump:
            return StoreSection(lineType);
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

// Opens a session in the load, or moves a walk to the next one. The order test needs the slots of
// the session before, so it comes first; only then are the slots cleared and slot 0 marked for the
// new header.
int CRecordFileReader::StoreSessionTime(int lineType, int mode, uint32_t offset) {
    // An export walk held to a single session does not move on: with advance 0 the order tests
    // below are waived, m_currentSession stays and the session time is not compared.
    const int advance = mode == kExportWalk && m_singleSessionWalk != 0 ? 0 : 1;
    bool placed = false;
    if (mode == kLoaded) {
        // In the load a kSessionTime line can only open the first session, and kNewSession needs
        // an earlier session whose header slots are filled.
        placed = lineType == kSessionTime
                     ? IsOrderAt(0) == 1 && m_sessionCount == 0
                     : IsOrderAt(GetHeaderSlotCount()) == 1 && m_sessionCount >= 1;
    } else if (IsWalk(mode) == 1) {
        // A walk has to begin with m_currentSession at 0, whichever session line it meets first; a
        // negative index, as before any session, refuses both kinds.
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
    // From here the old order is gone, even if the line then fails to parse.
    ClearLineOrder();
    CSessionTimeItem item;
    const int parsed = ParseInto(item, m_body, lineType, static_cast<int>(offset), *this);
    if (parsed != 1) {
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
        // The session after the current one must still have a place in m_sessions. This also
        // covers the index m_currentSession + 1 used just below, so it has to stay ahead of that
        // access.
        if (m_currentSession + 1 >= kMaxSessions) {
            return Fail(kStatusTooManySessions, kNewSession);
        }
        if (advance == 1 && mode == kRecalculationWalk) {
            // The run shows the graph of the session it is in; the points of
            // the one it leaves would only make memory grow with the file.
            // The next session fills the same storage again.
            const auto& next = m_sessions[static_cast<size_t>(m_currentSession + 1)];
            // next is empty when the file holds more sessions than were loaded. There is then
            // nobody to pass the storage to, so the points are freed, and the test for a changed
            // file further down ends the walk.
            if (CDataSession* left = Current(); left != nullptr && next) {
                left->PassRecalculatedStorage(*next);
            } else if (left != nullptr) {
                left->FreeRecalculatedPoints();
            }
            FreeShownPoints();
        }
        // Comes after the storage was passed on, because Current() must still give the session
        // being left until then.
        if (advance == 1) {
            ++m_currentSession;
        }
    }
    if (mode == kLoaded) {
        // In the load the count stays one ahead of the index: the first session has index 0 and
        // count 1, the next index 1 and count 2. The new session is put at the index, and its
        // header is filled by the lines that follow.
        ++m_sessionCount;
        auto session = std::make_unique<CDataSession>(m_currentSession);
        if (m_probe) {
            session->SetMemoryProbe(m_probe);
        }
        session->DeferMeasuredPoints();
        m_sessions[static_cast<size_t>(m_currentSession)] = std::move(session);
    }
    CDataSession* session = Current();
    // With two sessions loaded, a third session line passes the order test while m_currentSession
    // is 1, which is below 2; the step makes it 2, and the line is refused here.
    if (session == nullptr || m_currentSession >= m_sessionCount) {
        // A walk that finds more sessions than were loaded.
        return Fail(kStatusFileChanged, lineType);
    }
    // Both kinds of session line leave the same mark, so the order rules can test slot 0 for 20
    // without asking which of them opened the session.
    Slot(0, 20);
    if (mode == kLoaded) {
        session->MutableHeader().SetSessionTime(item);
        session->SetFileOffset(&offset);
    } else if (advance == 1 && !item.IsEqual(session->Header().SessionTime())) {
        return Fail(kStatusFileChanged, lineType);
    }
    session->RestartPass(1);
    // Reopens the header for the pass. Until the column line closes it again, section lines are
    // accepted, comments go to the header, and treatments are refused.
    session->SetHeaderClosed(0);
    // Treatment blocks are numbered anew in each session: the counter is raised before it is used,
    // so the first block gets 1. m_responseCounter is not reset here.
    m_trtBlockCounter = 0;
    // Records carry no year: theirs is the session's, from January on the next.
    m_tokenizer.SetStartYear(item);
    return Succeed(item.GetLineType());
}

template <typename Item>
int CRecordFileReader::ParseLine(Item& item, int lineType, int offset) {
    // Parses into the caller's item for the current session; after a result of 1 the caller may
    // use Current() without testing it.
    return ParseForSession(item, m_body, lineType, lineType, offset, Current(), *this);
}

template <typename Item>
int CRecordFileReader::KeepInSession(int lineType, int offset,
                                     void (CDataSession::*keep)(const Item&)) {
    // Works the same in the load and in walks, since it is not told the mode. Kinds that need a
    // comparison or a refusal by mode go through byMode in StoreSessionLine instead.
    Item item;
    if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
        return parsed;
    }
    // A null keep means that the line is parsed and checked but nothing of it is kept, as for key
    // presses and add-on phases.
    if (keep != nullptr) {
        (Current()->*keep)(item);
    }
    return Succeed(lineType);
}

template <typename Row>
int CRecordFileReader::StoreHeaderItem(int lineType, int parseType, int mode, int offset,
                                       const Row& row) {
    // The shared path of the header lines that carry an item: parse, test the place, mark the
    // slot, then keep or compare. parseType differs from lineType only for a dump's system
    // settings, which are parsed and ordered as kSystemSettingsDump; lineType then serves just to
    // report a missing session.
    CDataSession* session = Current();
    typename Row::Item item;
    const int parsed = ParseForSession(item, m_body, parseType, lineType, offset, session, *this);
    if (parsed != 1) {
        return parsed;
    }
    // Session is known to be there, as the parse above gave 1. Rows without beforeData rely on the
    // order rules alone.
    if (row.beforeData && (session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1)) {
        return Fail(kStatusInvalidRange, parseType);
    }
    // Has to be asked before Slot: the rules look at the slots as the earlier lines left them, and
    // the line's own mark could change the answer.
    if (IsLineAllowed(parseType) == 0) {
        return Fail(kStatusInvalidRange, parseType);
    }
    // Marked in walks as well as in the load, so that a walk meets the same order rules for the
    // lines after this one.
    Slot(row.slot, parseType);
    if (mode == kLoaded) {
        (session->MutableHeader().*row.keep)(item);
    } else if (mode == kExportWalk || (mode == kRecalculationWalk && !row.exportWalkOnly)) {
        if (!SameAsLoaded((session->Header().*row.loaded)(), item)) {
            return Fail(kStatusFileChanged, parseType);
        }
    } else {
        return Fail(kStatusInvalidAction, parseType);
    }
    return Succeed(parseType);
}

int CRecordFileReader::StoreHeaderLine(int lineType, int mode, int offset) {
    // The header line carries no item: its place is tested and slot 1 marked, alike in every mode.
    // That mark is the 4 that upTo and IsColumnLineAllowed look for.
    if (lineType == kHeader) {
        if (IsLineAllowed(kHeader) == 0) {
            return Fail(kStatusInvalidRange, kHeader);
        }
        Slot(1, 4);
        return Succeed(kHeader);
    }
    const bool closedSystem = lineType == kClosedSystemInfo;
    // The comparison with 0 belongs to the second branch only. A closed-system line is refused by
    // the inequality itself, the other kinds when IsFileType gives 0; the general line is the one
    // that both data and closed-system files may hold.
    if (closedSystem ? m_fileType != kClosedSystem
                     : (lineType == kGeneral ? IsFileType(kData, kRecalculated, kClosedSystem)
                                             : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    using H = CSessionHeader;
    switch (lineType) {
        case kGeneral:
            return StoreHeaderItem(lineType, lineType, mode, offset,
                                   HeaderRow<CGeneralItem>{2, &H::SetGeneral, &H::General});
        case kRecording:
            return StoreHeaderItem(lineType, lineType, mode, offset,
                                   HeaderRow<CRecordingItem>{5, &H::SetRecording, &H::Recording});
        case kProbeInfoGeneral:
            return StoreHeaderItem(
                lineType, lineType, mode, offset,
                HeaderRow<CProbeInfoGeneralItem>{3, &H::SetProbeInfoGeneral, &H::ProbeInfoGeneral});
        case kProbeInfoVars:
            return StoreHeaderItem(
                lineType, lineType, mode, offset,
                HeaderRow<CProbeInfoVarsItem>{4, &H::SetProbeInfoVars, &H::ProbeInfoVars});
        // Only kClosedSystemInfo arrives here, as Store sends no further kind to this handler.
        default:
            return StoreHeaderItem(lineType, lineType, mode, offset,
                                   HeaderRow<CClosedSystemInfoItem>{.slot = 3,
                                                                    .keep = &H::SetClosedSystemInfo,
                                                                    .loaded = &H::ClosedSystemInfo,
                                                                    .exportWalkOnly = true,
                                                                    .beforeData = true});
    }
}

// The first switch decides by file type alone, before anything is parsed, so a line in the wrong
// kind of file is reported as such even if its body is malformed. The second does the work of the
// line.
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
        // Covers kSteadyPn, kControlB2, kControlB4 and kKeyPress. A new kind of line sent here by
        // Store falls under this rule too unless it gets a case of its own.
        default:
            allowed = IsFileType(kData, kRecalculated);
            break;
    }
    if (allowed == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    const bool walk = IsWalk(mode) == 1;
    // The lines whose load and walk differ: parsed, then what the mode does
    // with them (1, or the status); any other mode is refused.
    auto byMode = [&](auto item, auto&& load, auto&& walked) {
        // The item passed in gives the lambda its type and is parsed in place. A malformed line
        // thus fails with its parse status in any mode, before the mode is looked at.
        if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
            return parsed;
        }
        CDataSession& session = *Current();
        // Only the chosen branch runs. The two functions must return 1 or a status they have
        // already recorded, because any other value goes back to the caller as it is.
        const int result = mode == kLoaded ? load(session, item)
                           : walk          ? walked(session, item)
                                           : Fail(kStatusInvalidAction, lineType);
        return result == 1 ? Succeed(lineType) : result;
    };
    switch (lineType) {
        // Parsed without asking for a session, unlike the other lines here, since the item belongs
        // to the reader and not to a session.
        case kReceived: {
            // The dump's end item itself parses the line: it is the one kept.
            const int parsed = ParseInto(m_dumpEnd, m_body, lineType, offset, *this);
            return parsed == 1 ? Succeed(kReceived) : parsed;
        }
        // This and the next three kinds do the same in the load and in walks, so during a walk a
        // setter is called again for each such line.
        case kResponseControl:
            return KeepInSession(lineType, offset, &CDataSession::SetResponseControl);
        case kSteadyPn:
            return KeepInSession(lineType, offset, &CDataSession::SetSteadyPn);
        case kClosedSystemSettings:
            return KeepInSession(lineType, offset, &CDataSession::SetClosedSystemSettings);
        case kKeyPress:
            return KeepInSession<CKeyPressItem>(lineType, offset, nullptr);
        case kComment:
            return byMode(
                CCommentItem(),
                [&](CDataSession& session, const CCommentItem& item) {
                    // After the column line a comment belongs to the session's data. Before it,
                    // the header takes one comment, and a second one is refused while loading.
                    if (session.IsHeaderClosed() == 1) {
                        session.SetComment(item);
                    } else if (session.Header().Comment().IsPresent() == 1) {
                        return Fail(kStatusInvalidRange, lineType);
                    } else {
                        session.MutableHeader().SetComment(item);
                    }
                    return 1;
                },
                [&](CDataSession& session, const CCommentItem& item) {
                    // A comment among the data is handed to the session again as the walk passes
                    // it, without a comparison; only the header's comment has to have the loaded
                    // text.
                    if (session.IsHeaderClosed() == 1) {
                        session.SetComment(item);
                    } else if (!session.Header().Comment().IsSameText(item)) {
                        return Fail(kStatusFileChanged, lineType);
                    }
                    return 1;
                });
        case kSystemSettings:
            return StoreSystemSettings(mode, offset);
        case kControlB2:
            return byMode(
                CControlB2Item(),
                [](CDataSession& session, const CControlB2Item& item) {
                    // The first of a session is the one the session keeps.
                    if (session.GetControlB2().IsPresent() == 0) {
                        session.SetControlB2(item);
                        session.MutableHeader().SetControlB2(item);
                    }
                    return 1;
                },
                [](CDataSession& session, const CControlB2Item& item) {
                    // In a walk each line replaces the session's item, so the session follows the
                    // walk's position; the header's copy from the load stays as it is.
                    session.SetControlB2(item);
                    return 1;
                });
        case kControlB4:
            return byMode(
                CControlB4Item(),
                [](CDataSession& session, const CControlB4Item& item) {
                    // Unlike B2, only the header holds on to the first one here; the session takes
                    // each line, so after the load it has the last.
                    if (session.Header().ControlB4().IsPresent() == 0) {
                        session.MutableHeader().SetControlB4(item);
                    }
                    session.SetControlB4(item);
                    return 1;
                },
                [](CDataSession& session, const CControlB4Item& item) {
                    session.SetControlB4(item);
                    return 1;
                });
        default:  // kRecalVars
            return byMode(
                CRecalVarsItem(),
                [](CDataSession& session, const CRecalVarsItem& item) {
                    // The load keeps the first line of the session, while an export walk sets each
                    // one it meets.
                    if (session.GetRecalcVars().IsPresent() == 0) {
                        session.SetRecalcVars(item);
                    }
                    return 1;
                },
                [&](CDataSession& session, const CRecalVarsItem& item) {
                    // The recalculation walk writes its own.
                    if (mode != kExportWalk) {
                        return Fail(kStatusInvalidAction, lineType);
                    }
                    session.SetRecalcVars(item);
                    return 1;
                });
    }
}

// The same line has two places: in a dump it is a header line with a slot, in data and
// recalculated files it stands among the data and may come repeatedly. Closed-system files were
// refused by StoreSessionLine before this point.
int CRecordFileReader::StoreSystemSettings(int mode, int offset) {
    using H = CSessionHeader;
    if (m_fileType == kDump) {
        // A dump's system settings stand in its header.
        return StoreHeaderItem(kSystemSettings, kSystemSettingsDump, mode, offset,
                               HeaderRow<CSystemSettingsItem>{.slot = 2,
                                                              .keep = &H::SetSystemSettings,
                                                              .loaded = &H::SystemSettings,
                                                              .exportWalkOnly = true});
    }
    CSystemSettingsItem item;
    if (const int parsed = ParseLine(item, kSystemSettings, offset); parsed != 1) {
        return parsed;
    }
    CDataSession& session = *Current();
    // Outside a dump the line may only come once the column line has closed the header, the
    // reverse of what StoreSection asks.
    if (session.IsHeaderClosed() == 0) {
        return Fail(kStatusInvalidRange, kSystemSettings);
    }
    if (mode == kLoaded) {
        // The load adds each line to those of the session, and a walk looks for a match among
        // them, so a line without one means that the file is no longer as it was loaded.
        session.AddSystemSettings(item);
    } else if (IsWalk(mode) == 1) {
        if (session.MatchSystemSettings(item) == 0) {
            return Fail(kStatusFileChanged, kSystemSettings);
        }
    } else {
        return Fail(kStatusInvalidAction, kSystemSettings);
    }
    return Succeed(kSystemSettings);
}

// Handles the lines that build the session's blocks and levels. The load adds to that structure
// and a walk moves along it; the session's methods answer 0 when a line does not fit, which is
// reported as kStatusInvalidBlock.
int CRecordFileReader::StoreStructureLine(int lineType, int mode, int offset) {
    // These three kinds are also found in closed-system files; the response and batch lines are
    // not.
    const bool anyRecording =
        lineType == kTreatment || lineType == kTrtBlock || lineType == kTrtBlockInfo;
    if ((anyRecording ? IsFileType(kData, kRecalculated, kClosedSystem)
                      : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    const bool walk = IsWalk(mode) == 1;
    // The mode is refused before the parse here, so below this point a line that is not in a walk
    // is being loaded, and !walk can stand for the load.
    if (mode != kLoaded && !walk) {
        return Fail(kStatusInvalidAction, lineType);
    }
    // A walk held to one session passes over these lines without moving the session's structure;
    // they are still parsed, and numbered blocks are still counted.
    const bool stepping = walk && m_singleSessionWalk == 0;
    auto refused = [&](int result) {
        return result == 0 ? Fail(kStatusInvalidBlock, lineType) : Succeed(lineType);
    };
    if (lineType == kTreatment) {
        return StoreTreatment(offset, walk, stepping);
    }
    // A block numbered by a counter of the session's: counted in every mode,
    // added to the session in the load.
    auto numbered = [&](auto item, int& counter, auto&& add) {
        if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
            return parsed;
        }
        // Counted in walks too, because a later response level hands m_responseCounter to
        // NextResponseLevel and needs the number that the load gave the same block. The first
        // block after a reset gets 1, the second 2, and a refused block has used its number.
        ++counter;
        return walk ? Succeed(lineType) : refused(add(*Current(), item, counter));
    };
    // A line the session's structure takes: load in the load, step in a walk
    // that steps it on (without, a walk takes the line as it is).
    auto take = [&](auto item, auto&& load, auto&& step) {
        // The parse runs in every case, so a malformed line ends even a walk that would not have
        // used it.
        if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
            return parsed;
        }
        CDataSession& session = *Current();
        return !walk      ? refused(load(session, item))
               : stepping ? refused(step(session, item))
                          : Succeed(lineType);
    };
    switch (lineType) {
        case kResponseDetails:
            return numbered(CResponseDetailsItem(), m_responseCounter,
                            [](CDataSession& session, const CResponseDetailsItem& item,
                               int number) { return session.AddResponseBlock(item, number); });
        case kTrtBlock:
            return numbered(CTrtBlockItem(), m_trtBlockCounter,
                            [](CDataSession& session, const CTrtBlockItem& item, int number) {
                                return session.AddTrtBlock(item, number);
                            });
        case kResponseLevel: {
            CResponseLevelItem item;
            if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
                return parsed;
            }
            CDataSession& session = *Current();
            // Levels belong only to response and batch recordings. The type is asked of the
            // session, so it has to be known by the time the first level line comes.
            const int type = session.GetRecordingType();
            if (type != CDataSession::kRecordingResponse && type != CDataSession::kRecordingBatch) {
                return Fail(kStatusWrongRecordingType, lineType);
            }
            if (!walk) {
                // The level joins the block counted last, so the kResponseDetails line of its
                // block must have come before it.
                return refused(session.AddResponseLevel(item, m_responseCounter));
            }
            return stepping ? refused(session.NextResponseLevel(item, m_responseCounter))
                            : Succeed(lineType);
        }
        case kTrtBlockInfo:
            return take(
                CTrtBlockInfoItem(),
                [&](CDataSession& session, const CTrtBlockInfoItem& item) {
                    // Files of head 1.0 wrote treatments without their block.
                    if (GetHeadValue(0) == 1 && GetHeadValue(1) == 0 &&
                        session.GetRecordingType() != CDataSession::kRecordingBatch &&
                        m_previousLineType != kTrtBlockInfo && m_previousLineType != kTrtBlock) {
                        // Raised as a real block line would have done, so that the info line added
                        // below, and the blocks after it, get the right number.
                        ++m_trtBlockCounter;
                        CTrtBlockItem block;
                        // The body is laid out as a block line has it, in three fields parted by
                        // tabs, with the number that the info line names. This number is separate
                        // from m_trtBlockCounter, which says how many blocks the session has had.
                        block.Parse(std::to_string(item.GetBlockNumber()) +
                                        "\tAutoFixed Treatment\tAutoFixed Treatment Description",
                                    kTrtBlock, nullptr);
                        // Returning 0 lets refused report the info line as an invalid block, just
                        // as if its own addition had failed.
                        if (session.AddTrtBlock(block, m_trtBlockCounter) == 0) {
                            return 0;
                        }
                    }
                    return session.AddTrtBlockInfo(item, m_trtBlockCounter);
                },
                // Walks take it as it is.
                [](CDataSession&, const CTrtBlockInfoItem&) { return 1; });
        // The load sets the details in the session. A stepping walk uses the line only as the
        // signal to rewind the batch response, and does not compare its contents.
        case kBatchResponseDetails:
            return take(
                CBatchResponseDetailsItem(),
                [](CDataSession& session, const CBatchResponseDetailsItem& item) {
                    return session.SetBatchResponseDetails(item);
                },
                [](CDataSession& session, const CBatchResponseDetailsItem&) {
                    return session.RewindBatchResponse();
                });
        // Only kBatchResponseLevel arrives here. The load adds the level, and a stepping walk
        // selects the same one, so a level that the session does not find is an invalid block.
        default:  // kBatchResponseLevel
            return take(
                CBatchResponseLevelItem(),
                [](CDataSession& session, const CBatchResponseLevelItem& item) {
                    return session.AddBatchLevel(item);
                },
                [](CDataSession& session, const CBatchResponseLevelItem& item) {
                    return session.SelectBatchLevel(item);
                });
    }
}

// Keeps the last parsed treatment with its text, since files repeat the same treatment line: an
// equal body costs a comparison and a copy and not a new parse. The position is this line's own in
// either case.
int CRecordFileReader::StoreTreatment(int offset, bool walk, bool stepping) {
    RepeatedTreatment item;
    if (m_treatmentKept && m_body == m_treatmentText) {
        item.TakeParse(m_treatment, offset);
    } else {
        const int parsed = ParseInto(item, m_body, kTreatment, offset, *this);
        if (parsed != 1) {
            return parsed;
        }
        // Cleared before the copies and set after both. If one of them throws, text and item may
        // no longer belong together, and the flag keeps the next line from using them. A line that
        // failed to parse has returned already and leaves the kept pair as it was.
        m_treatmentKept = false;
        try {
            m_treatmentText = m_body;
            m_treatment = item;
            m_treatmentKept = true;
        } catch (const std::bad_alloc&) {
            // Parsed again next time.
        }
    }
    CDataSession* session = Current();
    // Treatments belong to the data, so the column line must have closed the header first.
    if (session == nullptr || session->IsHeaderClosed() == 0) {
        return Fail(kStatusInvalidRange, kTreatment);
    }
    // A walk that does not step the session on, or finds the treatment it
    // is in, takes the line as it is.
    if (walk && (!stepping || session->GetCurrentTreatment().IsEqual(item))) {
        return Succeed(kTreatment);
    }
    // The load comes here for each treatment line, even when it repeats the current one; the
    // shortcut above is for walks alone.
    return session->SelectTreatment(item) == 0 ? Fail(kStatusInvalidBlock, kTreatment)
                                               : Succeed(kTreatment);
}

// Takes the section line and then the column line, alike in every mode. Between the two the header
// stays open, and the kind set by the first is what the second is checked against.
int CRecordFileReader::StoreSection(int lineType) {
    // Both stand in the header of a session, in a file of their kind.
    CDataSession* session = Current();
    if (session == nullptr || session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1) {
        return Fail(kStatusInvalidRange, lineType);
    }
    // One row serves both lines, so a column line is tested against the section, the kind and the
    // file type that go with it.
    const SectionKind* s = SectionKindOf(lineType);
    if (s == nullptr || !s->StandsIn(m_fileType)) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (lineType == s->section) {
        if (IsLineAllowed(lineType) == 0) {
            return Fail(kStatusInvalidRange, lineType);
        }
        // The slot is what IsLineAllowed and IsColumnLineAllowed will see for the column line, and
        // the kind is what the session is asked for; both have to be set before the section line
        // succeeds.
        Slot(s->sectionSlot, lineType);
        session->SetSectionKind(s->kind);
        return Succeed(lineType);
    }
    // The column line, right after its section line, closes the header.
    if (IsLineAllowed(lineType) == 0 || m_previousLineType != s->section) {
        return Fail(kStatusInvalidRange, lineType);
    }
    // The previous line was the right section line, and the session must agree about its kind; a
    // difference is reported as an invalid block and not as a misplaced line.
    if (session->GetSectionKind() != s->kind) {
        return Fail(kStatusInvalidBlock, lineType);
    }
    // Marked before the last test, so IsColumnLineAllowed judges the order with the column slot
    // already filled. If it refuses, the mark stays, but the header is not closed.
    Slot(s->columnSlot, lineType);
    if (IsColumnLineAllowed(lineType) == 0) {
        return Fail(kStatusInvalidRange, lineType);
    }
    session->RestartPass(0);
    // Loading made the last entry of each treatment block current; records
    // met before a treatment line are counted where a later pass counts
    // them.
    session->RewindTrtBlocks();
    // From here header and section lines that must precede the data are refused, while treatments,
    // and system settings outside a dump, are accepted. Set last, when nothing more can fail.
    session->SetHeaderClosed(1);
    return Succeed(lineType);
}

// Takes one record through TakeRecord with the reader's own tokenizer, and reports into the reader
// itself. TakeDataRun does the same for many records at once, and relies on a data line taken
// before it.
int CRecordFileReader::StoreDataLine(int mode, FluorSystemTime* dateTime) {
    CDataSession* session = Current();
    if (session == nullptr) {
        return Fail(kStatusInvalidOrder, kDataLine);
    }
    // The header's order is tested at the first record of a pass only; later records go straight
    // to the cut. In a closed-system file, for example, slots 0 to 4 must be filled and those
    // after 5 empty.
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
    // Gives TakeRecord a time to write to when the caller does not ask for it.
    FluorSystemTime local{};
    FluorSystemTime& time = dateTime != nullptr ? *dateTime : local;
    const int taken =
        TakeRecord(m_tokenizer, m_lineBody, *session, mode, m_previousLineType, time, *this);
    if (taken != 1) {
        return taken;
    }
    // Tested after the record was cut. TakeRecord adds nothing to the session in such a mode, so
    // what remains is to report it, and a malformed record reports its own failure first.
    if (mode != kLoaded && mode != kRecalculationWalk && mode != kExportWalk) {
        return Fail(kStatusInvalidAction, kDataLine);
    }
    return Succeed(kDataLine);
}

int CRecordFileReader::CutRecord(CDataLine& tokenizer, std::string_view body,
                                 FluorSystemTime* time) const {
    // Works on the tokenizer passed in and takes just the file type from the reader, so a record
    // can be cut without touching m_tokenizer.
    return CheckCut(tokenizer, tokenizer.TokenizeInPlace(body, m_fileType), time);
}

int CRecordFileReader::CutFailure(const CDataLine& tokenizer) {
    const int code = tokenizer.GetStatusCode();
    // A failure must not be returned as 1, which callers read as success; a tokenizer whose status
    // is still 1 gives kStatusInvalidRange.
    return code == 1 ? kStatusInvalidRange : code;
}

int CRecordFileReader::TakeRecord(CDataLine& tokenizer, std::string_view body,
                                  CDataSession& session, int mode, int prevType,
                                  FluorSystemTime& time, CDataStatus& status) const {
    // Cut first, so a malformed record changes nothing in the session. The tokenizer's status is
    // copied to the one passed in, which need not be the reader's.
    const int cut = CutRecord(tokenizer, body, &time);
    if (cut != 1) {
        status.CopyStatus(tokenizer);
        return cut;
    }
    // One cuvette line is enough to make the session recalculable, and it is never taken back
    // here. The test spares the later records the call.
    if (tokenizer.IsCuvetteLine() == 1 && session.IsRecalculable() == 0) {
        session.SetRecalculable(1);
    }
    // The load hands the cut fields to the session, while the recalculation walk passes null and
    // adds the record without them. The export walk adds nothing, just as TakeDataRun leaves its
    // records uncounted.
    if (mode == kLoaded) {
        session.AddRecord(kLoaded, prevType, &tokenizer, m_fileType, time);
    } else if (mode == kRecalculationWalk) {
        session.AddRecord(kRecalculationWalk, prevType, nullptr, m_fileType, time);
    }
    return 1;
}

int CRecordFileReader::StoreAddOnLine(int lineType, int mode, int offset,
                                      FluorSystemTime* dateTime) {
    // The status code was left by Fail in CheckAddOnLine, so it is still the right one to return.
    if (CheckAddOnLine(lineType) != 1) {
        return GetStatusCode();
    }
    // Comes before the shortcut for walks, so this line is parsed in them too, although nothing of
    // it is kept.
    if (lineType == kAddOnPhase) {
        return KeepInSession<CAddOnPhaseItem>(lineType, offset, nullptr);
    }
    if (IsWalk(mode) == 1) {
        // Walks take these lines as they are; they were checked on loading.
        return Succeed(lineType);
    }
    if (mode != kLoaded) {
        return Fail(kStatusInvalidAction, lineType);
    }
    // The module's lines of the header: each a part of the header's add-on
    // item.
    auto addOnPart = [&](auto item, auto&& part) {
        if (const int parsed = ParseLine(item, lineType, offset); parsed != 1) {
            return parsed;
        }
        // Current() is there, as ParseLine gave 1. The add-on item is copied, changed in one part
        // and set back, so the parts from earlier lines are kept.
        CSessionHeader& header = Current()->MutableHeader();
        CAddOnItem addOn = header.GetAddOn();
        part(addOn, item);
        header.SetAddOn(addOn);
        return Succeed(lineType);
    };
    switch (lineType) {
        // This line assigns the whole item, while the info and settings lines set just their own
        // part. They have to come after it, or their parts would be replaced.
        case kAddOn:
            return addOnPart(CAddOnItem(),
                             [](CAddOnItem& addOn, const CAddOnItem& item) { addOn = item; });
        case kKflInfo:
            return addOnPart(CKflInfoItem(), [](CAddOnItem& addOn, const CKflInfoItem& item) {
                addOn.SetKflInfo(item);
            });
        case kKflSettings:
            return addOnPart(CKflSettingsItem(),
                             [](CAddOnItem& addOn, const CKflSettingsItem& item) {
                                 addOn.SetKflSettings(item);
                             });
        default: {
            // The remaining kinds are results, parameters and traces. A caller without a time
            // passes a zeroed one on, and only the calculated results use it.
            const int r = StoreKflLine(Current(), lineType, m_body, offset,
                                       dateTime != nullptr ? *dateTime : FluorSystemTime{}, *this);
            return r == 1 ? Succeed(lineType) : r;
        }
    }
}

// Uses only its parameters and no member of the reader, so session, text and status can come from
// elsewhere. Results and parameters build up the session's phase, and the trace lines then fill
// it.
int CRecordFileReader::StoreKflLine(CDataSession* session, int lineType, const std::string& body,
                                    int offset, const FluorSystemTime& time, CDataStatus& status) {
    auto refused = [&](int result) {
        // Turns the 0 of a session method into the recorded status and its code, so that callers
        // below can return the value directly.
        if (result == 0) {
            status.SetStatusAndType(kStatusInvalidBlock, lineType);
            return kStatusInvalidBlock;
        }
        return 1;
    };
    auto parse = [&](auto& item) {
        // Also refuses a missing session, so after a result of 1 the cases below may use it
        // freely.
        return ParseForSession(item, body, lineType, lineType, offset, session, status);
    };
    switch (lineType) {
        case kKflCalcResults:
        case kKflRecalcResults: {
            CKflCalcResultsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            // The two kinds share one item class and differ in where it goes: recalculated results
            // are stored as a measurement, the calculated ones are added together with the time.
            return refused(lineType == kKflRecalcResults ? session->StoreKflMeasurement(item)
                                                         : session->AddKflResults(item, time));
        }
        case kKflCalcParam: {
            CKflCalcParamItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (refused(session->SetKflCalcParams(item)) != 1) {
                return kStatusInvalidBlock;
            }
            // The flags come from the header's settings, so the settings line must have been taken
            // before the first parameter line.
            const int flags = session->Header().AddOn().GetKflAddOn().GetSettings().Get(
                CKflSettingsItem::kTraceFlags);
            if (CKflPhaseData::WantsTraces(flags) == 0) {
                // No trace lines follow: the phase is finished now.
                session->UpdateKflPhase(session->GetKflPhase());
            }
            return 1;
        }
        default: {  // trace set and sample lines
            // Needs its own test, because the trace lines are parsed by the phase and do not pass
            // through the parse above.
            if (session == nullptr) {
                status.SetStatusAndType(kStatusInvalidRange, lineType);
                return kStatusInvalidRange;
            }
            // Parsed into a copy that is written back only on success, so a refused trace line
            // does not reach the session through UpdateKflPhase.
            CKflPhaseData phase = session->GetKflPhase();
            if (refused(phase.ParseTraceLine(lineType, body, &offset)) != 1) {
                return kStatusInvalidBlock;
            }
            session->UpdateKflPhase(phase);
            return 1;
        }
    }
}
