// The data-file reader's lifetime, its file and its line access: opening a
// file and checking its head, reading one line, classifying it and handing it
// to its store handler, rewinding and seeking; and the sessions a load built
// (copies, their graph points, the walk modes; the recalculated points a
// walk gave up, read back from the file it wrote). The class's other jobs stand
// beside this file: the load (CRecordFileReaderLoad.cpp), the model built
// while a file is written (CRecordFileReaderBuild.cpp), the store handlers
// (CRecordFileReaderStore.cpp) and the line-order rules they apply
// (CRecordFileReaderOrder.cpp), and the runs of records taken in one step
// (CRecordFileReaderRuns.cpp, their bytes scanned by RunScan).
#include "analysis/model/CRecordFileReader.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "analysis/model/CLineErrorReport.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

}  // namespace

// FreeSessions(1) gives a new reader the same state Close leaves: no file type, idle mode, no
// sessions.
CRecordFileReader::CRecordFileReader(platform::Host& host, platform::EventLoop* loop)
    : m_host(host), m_loop(loop) {
    CDataStatus::Reset();
    FreeSessions(1);
}

CRecordFileReader::~CRecordFileReader() {
    CRecordFile::Close();
    FreeSessions(1);
}

// Hands back the status it sets, so a caller can record a failure and return it in one statement.
int CRecordFileReader::Fail(int status, int lineType) {
    SetStatusAndType(status, lineType);
    return status;
}

int CRecordFileReader::Succeed(int lineType) {
    SetStatusAndType(1, lineType);
    return 1;
}

int CRecordFileReader::IsWalk(int mode) const {
    return mode == kExportWalk || mode == kRecalculationWalk ? 1 : 0;
}

// A 0 for b or c means that type is not given; a is compared whatever its value.
int CRecordFileReader::IsFileType(int a, int b, int c) const {
    return m_fileType == a || (b != 0 && m_fileType == b) || (c != 0 && m_fileType == c) ? 1 : 0;
}

// Null for an index out of range and also for an empty slot, since SetCurrentSessionIndex checks
// the range only. Callers must test the result.
CDataSession* CRecordFileReader::Current() const {
    if (m_currentSession < 0 || m_currentSession >= kMaxSessions) {
        return nullptr;
    }
    return m_sessions[static_cast<size_t>(m_currentSession)].get();
}

// --- Lifetime and file -----------------------------------------------------

int CRecordFileReader::Open(const std::string& fileName, int fileType) {
    if (fileType != kData && fileType != kDump && fileType != kRecalculated &&
        fileType != kClosedSystem) {
        SetStatus(kStatusWrongFileType);
        return 0;
    }
    // What an earlier file left behind is dropped before the new one is opened. The classifier
    // holds its own add-on flag, so it has to be set each time m_addOnFlag is.
    m_addOnFlag = 0;
    m_runFailed = false;
    m_secondHeadLine = 0;
    m_classifier.SetAddOnFlag(0);
    m_fileType = fileType;
    m_fileName = fileName;
    if (CRecordFile::Open(fileName, platform::File::modeRead) != 1) {
        SetStatus(kReaderCannotOpen);
        return 0;
    }
    // A dump's head is checked against minor version 0, the other file types against kHeadMinor.
    // Any result but 1 is kept as the status and ends the opening.
    const int head = CheckOrWriteHead(kHeadMajor, fileType == kDump ? 0 : kHeadMinor, kHeadPlatform,
                                      kHeadReserved, 0);
    SetStatus(head);
    if (head != 1) {
        return 0;
    }
    if (fileType == kData || fileType == kRecalculated) {
        const int major = GetHeadValue(0);
        const int minor = GetHeadValue(1);
        // Heads from version 1.2 on have the add-on flag set: 1.2 and 2.0 give 1, 1.1 gives 0.
        // Dumps and closed-system files keep the 0 set above.
        m_addOnFlag = major > 1 || (major == 1 && minor >= 2) ? 1 : 0;
        m_classifier.SetAddOnFlag(m_addOnFlag);
    }
    return 1;
}

void CRecordFileReader::Close() {
    m_runFailed = false;
    FreeSessions(1);
    CRecordFile::Close();
}

int CRecordFileReader::CheckHead(int major, int minor, int platformId, int reserved,
                                 int checkPlatform) {
    const int result = CRecordFile::CheckHead(major, minor, platformId, reserved, checkPlatform);
    SetStatusAndType(result, kFileHead);
    return result;
}

// The full line and the body are views into m_lastLine, so both are set again after its text is
// replaced; the old views could point into freed storage.
void CRecordFileReader::TakeAsLastLine(std::string_view line) {
    m_lastLine.assign(line);
    m_lineFull = m_lastLine;
    m_lineBody = m_lastLine;
}

// A reader without an open file counts as being at the end, so a loop that reads until the end
// stops at once.
int CRecordFileReader::IsEndOfFile() const {
    return !IsOpen() || CRecordFile::IsEndOfFile() != 0 ? 1 : 0;
}

std::string CRecordFileReader::GetFileName() const {
    return IsOpen() ? platform::PathFileName(GetFilePath()) : std::string();
}

int CRecordFileReader::CheckHasData() {
    return CheckHeadOnly();
}

// The message is built from the status, the last line and the line count as they stand, so the
// status must be set before this is called.
void CRecordFileReader::ReportError() {
    CLineErrorReport(m_host).ShowMessage(GetStatus(), m_fileName, m_lastLine,
                                         static_cast<unsigned>(GetLineCount()));
}

// With resetAll 1 the file type, the mode and the marks go too; with another value they stay and
// only what was built from the lines is dropped. The starts found in a written file are forgotten
// in both cases, as they serve the sessions being freed.
void CRecordFileReader::FreeSessions(int resetAll) {
    if (resetAll == 1) {
        m_fileType = kNoFileType;
        m_mode = kIdle;
        m_marks.Clear();
    }
    for (auto& session : m_sessions) {
        session.reset();
    }
    m_sessionCount = 0;
    m_currentSession = 0;
    m_shownSession = -1;
    m_writtenFile.clear();
    m_writtenStarts.clear();
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_previousLineType = kNone;
    m_dumpEnd.Reset();
    ClearLineOrder();
}

// --- Line access -----------------------------------------------------------

int CRecordFileReader::ReadAndClassifyLine(uint32_t& lineOffset) {
    SetStatus(1);
    // Into the same string every line, so that its storage is reused; the
    // full line and the body are views of it.
    ReadLine(m_lastLine, &lineOffset);
    m_lineFull = m_lastLine;
    m_lineBody = m_lastLine;
    // GetLineType still gives the type left by the line before, because this line has not been
    // classified yet. Moved below the classification, this could pick up the new line's type
    // instead.
    m_previousLineType = GetLineType();
    // An empty string alone is no end: a blank line inside the file also reads as empty and goes
    // on to the classifier. Only together with the end of the file does it finish the reading.
    if (m_lastLine.empty() && CRecordFile::IsEndOfFile() != 0) {
        m_body.clear();
        const int readError = GetReadError();
        if (readError != 0) {
            // A read that failed is not the end of the file.
            Fail(readError, kNone);
            return kLineFailed;
        }
        return kEndOfFile;
    }
    return ClassifyLastLine();
}

// Sets the views for the line in m_lastLine and returns its type. The full line may be replaced by
// a corrected one, but the body is cut from the line as it was read.
int CRecordFileReader::ClassifyLastLine() {
    size_t keyLength = 0;
    std::string_view correctedKey;
    const int type = m_classifier.Classify(m_lastLine, keyLength, correctedKey);
    if (!correctedKey.empty()) {
        // The corrected key takes the place of the first keyLength characters and the rest of the
        // line is kept. The text needs a string of its own, because m_lineBody still points into
        // m_lastLine.
        m_correctedLine.assign(correctedKey).append(m_lastLine, keyLength);
        m_lineFull = m_correctedLine;
    }
    // An invalid line has its status set here and keeps its whole text as the body; other lines
    // lose their key from the front.
    if (type == kInvalid) {
        Fail(kStatusLineNotFound, kInvalid);
    } else {
        m_lineBody.remove_prefix(keyLength);
    }
    // The items of keyed lines parse a string of their own; a data line is
    // cut into fields where it stands.
    if (type == kDataLine) {
        m_body.clear();
    } else {
        m_body.assign(m_lineBody);
    }
    return type;
}

// Copies the views out for callers that keep the text, since the views hold only until the next
// line is read. Each output pointer may be null.
int CRecordFileReader::ProcessNextLine(int mode, std::string* fullLine, std::string* body,
                                       uint32_t* lineOffset, FluorSystemTime* dateTime) {
    LineView line;
    const int type = ProcessNextLine(mode, line, dateTime);
    if (fullLine != nullptr) {
        fullLine->assign(line.full);
    }
    if (body != nullptr) {
        body->assign(line.body);
    }
    if (lineOffset != nullptr) {
        *lineOffset = line.offset;
    }
    return type;
}

// Running out of memory in any step of the line becomes a status and kLineFailed, so that
// std::bad_alloc does not reach the caller.
int CRecordFileReader::ProcessNextLine(int mode, LineView& line, FluorSystemTime* dateTime) {
    try {
        return ProcessLine(mode, line, dateTime);
    } catch (const std::bad_alloc&) {
        SetStatus(kReaderNoMemory);
        return kLineFailed;
    }
}

// Takes one line through a fixed order: read and classify, wait at the barrier where one is due,
// report a bad line, then store. Returns the line's type, kEndOfFile, or kLineFailed with the
// cause in the status.
int CRecordFileReader::ProcessLine(int mode, LineView& line, FluorSystemTime* dateTime) {
    line = LineView{};
    // Once a run has failed, no further line is read until Open, Close or Rewind clears the flag.
    if (m_runFailed) {
        return kLineFailed;
    }
    // The caller must name the mode the reader is in; a mismatch is refused before a line is
    // consumed, so the read position stays where it was.
    if (mode != m_mode) {
        SetStatus(kStatusInvalidAction);
        return kLineFailed;
    }
    uint32_t offset = 0;
    const int type = ReadAndClassifyLine(offset);
    line.full = m_lineFull;
    line.body = m_lineBody;
    line.offset = offset;
    // A file head anywhere but at offset 0 is a second one. Only the first such line is
    // remembered, as 0 means none was found yet.
    if (type == kFileHead && offset != 0 && m_secondHeadLine == 0) {
        m_secondHeadLine = GetLineCount();
    }
    if (type == kEndOfFile && WasReadMapped()) {
        // What was handed to other threads is read before the end is taken:
        // bytes read after the file was cut shorter under them read as
        // zeros, and the read failed.
        if (m_walkBarrier && (IsWalk(mode) == 1 || mode == kLoaded)) {
            m_walkBarrier();
            if (m_runFailed) {
                return kLineFailed;
            }
        }
        // This test comes after the barrier, so that reads made by other threads are over when it
        // is asked. A cut file ends in kLineFailed and not in a normal end.
        if (ReadWasCut()) {
            Fail(kReadFailed, kNone);
            return kLineFailed;
        }
    }
    if (type == kEndOfFile || type == kLineFailed) {
        // A read that failed has its cause in the status; it is no line to report.
        return type;
    }
    // The barrier is due at lines that begin a session and at lines that will be reported as
    // errors, in the two walks and in loaded mode. Other lines pass without waiting.
    const bool barrier = m_walkBarrier && (IsWalk(mode) == 1 || mode == kLoaded) &&
                         (type == kSessionTime || type == kNewSession || type == kInvalid ||
                          type == kNone || type == kNoneAlt);
    if (barrier) {
        m_walkBarrier();
        // A line of a run before this one failed there: it is the one
        // reported, and this line is not taken.
        if (m_runFailed) {
            return kLineFailed;
        }
    }
    if (type == kInvalid || type == kNone || type == kNoneAlt) {
        ReportError();
        return kLineFailed;
    }
    // Checking stops here: the line has been read and classified, and the sessions are left
    // untouched.
    if (mode == kCheck) {
        return type;
    }
    const int result = Store(type, mode, offset, dateTime);
    if (result == 1) {
        // m_recordsSince is the line count at the first data line of an unbroken stretch. With
        // data lines at 41, 42 and 43 it stays 41; the next stored line of another type sets it
        // back to 0.
        if (type != kDataLine) {
            m_recordsSince = 0;
        } else if (m_recordsSince == 0) {
            m_recordsSince = static_cast<uint32_t>(GetLineCount());
        }
        return type;
    }
    // Any result but 1 is the store handler's status code. It is recorded with the line's type,
    // and the caller sees just kLineFailed.
    SetStatusAndType(result, type);
    return kLineFailed;
}

// Makes the reader ready to go through the file again. The failure flag is cleared even when the
// seek then fails; the sessions' control items are reset and the first session made current only
// after it succeeded.
int CRecordFileReader::Rewind() {
    m_runFailed = false;
    m_recordsSince = 0;
    m_marks.StartWalk(GetFileIdentity());
    if (CRecordFile::Rewind() == 0) {
        SetStatus(kStatusSeekFailed);
        return 0;
    }
    for (auto& session : m_sessions) {
        if (session) {
            session->ResetControlItems();
        }
    }
    m_currentSession = 0;
    return 1;
}

int CRecordFileReader::UnreadLine() {
    if (StepBack() == 0) {
        SetStatus(kStatusSeekFailed);
        return 0;
    }
    return 1;
}

// Success is exactly 1. Failures come back as a status code or, after a file exception, as 0, so
// the result has to be compared with 1.
int CRecordFileReader::SeekTo(uint32_t position) {
    if (!IsOpen()) {
        return kReaderNotOpen;
    }
    try {
        const int64_t length = GetFileLength();
        // A position equal to the file's length is accepted; one beyond it, or any position in an
        // empty file, is refused.
        if (length == 0 || length < static_cast<int64_t>(position)) {
            return kStatusSeekFailed;
        }
        SeekRead(position);
    } catch (const platform::FileException&) {
        return 0;
    }
    if (GetReadPosition() != static_cast<int64_t>(position)) {
        SetStatus(kStatusSeekFailed);
        return kStatusSeekFailed;
    }
    return 1;
}

// Unlike SeekTo, this answers only 0 or 1, sets no status of its own and does not compare the
// position with the file's length first.
int CRecordFileReader::SeekToLine(uint32_t position) {
    if (!IsOpen()) {
        return 0;
    }
    try {
        SeekRead(position);
    } catch (const platform::FileException&) {
        return 0;
    }
    if (GetReadPosition() != static_cast<int64_t>(position)) {
        return 0;
    }
    // The position is also given to the line reader as the start of a line, which a bare seek does
    // not do.
    SetLineStarts(position);
    return 1;
}

// --- Sessions and modes ----------------------------------------------------

int CRecordFileReader::GetSessionCount() const {
    return m_sessionCount >= 1 && m_sessionCount <= kMaxSessions ? m_sessionCount : 0;
}

// Returns a copy, so changes the caller makes to it do not reach the reader's session. An index
// out of range or an empty slot gives CDataSession(0).
CDataSession CRecordFileReader::GetSession(int index, int makeCurrent, int restart) {
    if (index < 0 || index >= kMaxSessions || !m_sessions[static_cast<size_t>(index)]) {
        return CDataSession(0);
    }
    // Done before the copy is made, so that the copy carries the measured points. Showing this
    // session frees the points of the one shown before.
    if (m_mode == kLoaded || m_mode == kRecalculationWalk) {
        ShowSessionPoints(index);
    }
    CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    if (makeCurrent == 1) {
        m_currentSession = index;
        // Restarting acts on the stored session, only in a single-session walk and only when it is
        // also made current. The copy returned below already has the restarted state.
        if (m_singleSessionWalk == 1 && restart == 1) {
            session.RestartPass(1);
            session.SetHeaderClosed(0);
        }
    }
    return session;
}

int CRecordFileReader::GetSessionRecordCount(int index) const {
    if (index < 0 || index >= kMaxSessions || !m_sessions[static_cast<size_t>(index)]) {
        return 0;
    }
    return m_sessions[static_cast<size_t>(index)]->GetRecordCount();
}

// The slot may have been emptied since, so it is tested before its points are freed. Afterwards -1
// says that no session is shown.
void CRecordFileReader::FreeShownPoints() {
    if (m_shownSession >= 0 && m_shownSession < kMaxSessions) {
        if (const auto& shown = m_sessions[static_cast<size_t>(m_shownSession)]) {
            shown->FreeMeasuredPoints();
        }
    }
    m_shownSession = -1;
}

// Reads the session's measured points back from the file. The index must name an existing session:
// both callers check this, and it is not tested again here.
void CRecordFileReader::ShowSessionPoints(int index) {
    if (index == m_shownSession) {
        return;
    }
    FreeShownPoints();
    CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    // Set before the reading, so a session whose points could not be read is not tried again at
    // each call; another session must be shown or the points freed first.
    m_shownSession = index;
    if (session.GetRecordCount() == 0) {
        return;
    }
    try {
        // The points are collected in a copy and taken over only if the file still gives the same
        // record count. A reading that breaks off halfway leaves no partial points in the session.
        CDataSession built(session);
        built.RestartMeasuredPoints();
        // Other records than were loaded: the file changed since.
        if (ReadSessionPoints(session, built) &&
            built.GetRecordCount() == session.GetRecordCount()) {
            session.TakeMeasuredPoints(built);
        }
    } catch (const std::bad_alloc&) {
        // Shown without its points, as a session whose points ran out of
        // memory while loading was.
    }
}

namespace {

// The reader's own file keeps its place for the walk; the session's lines
// are read through a second handle.
class SessionLines : public CRecordFile {
public:
    bool OpenAt(const std::string& path, uint32_t offset) {
        if (Open(path, platform::File::modeRead) != 1) {
            return false;
        }
        try {
            SeekRead(offset);
        } catch (const platform::FileException&) {
            return false;
        }
        SetLineStarts(offset);
        return true;
    }
};

}  // namespace

// Starts at the session's own offset and stores records and KFL results into built until the next
// session line. Returns false when the file cannot be opened, a line cannot be stored or a read
// fails; built may then be partly filled.
bool CRecordFileReader::ReadSessionPoints(const CDataSession& session, CDataSession& built) const {
    SessionLines lines;
    if (!lines.OpenAt(GetFilePath(), static_cast<uint32_t>(session.GetFileOffset()))) {
        return false;
    }
    CLineClassifier classifier;
    classifier.SetAddOnFlag(m_addOnFlag);
    CDataLine tokenizer;
    // The tokenizer gets its starting year from the session's header time before it sees the first
    // record.
    tokenizer.SetStartYear(session.Header().SessionTime());
    CDataStatus status;
    FluorSystemTime time{};
    std::string body;
    std::string fullLine;
    uint32_t offset = 0;
    int previous = kNone;
    bool first = true;
    while (lines.ReadLine(body, &offset)) {
        fullLine = body;
        const int type = classifier.Classify(body, 1, fullLine);
        if (type == kSessionTime || type == kNewSession) {
            // The offset points at the session's own opening line, so a session line read first is
            // passed over; a later one belongs to the next session and ends the loop.
            if (!first) {
                break;
            }
        } else if (type == kDataLine) {
            if (TakeRecord(tokenizer, body, built, kLoaded, previous, time, status) != 1) {
                // Chosen by range, so each line type numbered between these two must stay one that
                // StoreKflLine can take.
                return false;
            }
        } else if (type >= kKflCalcResults && type <= kKflRecalcResults) {
            if (StoreKflLine(&built, type, body, static_cast<int>(offset), time, status) != 1) {
                return false;
            }
        }
        first = false;
        previous = type;
    }
    // The loop ends in the same way at the end of the file and at a failed read; the error code
    // tells them apart.
    return lines.GetReadError() == 0;
}

// Fills the session's recalculated points again from the file a walk wrote. Returns 1 when they
// are there or none were counted, and 0 with the session as it was before. The number counted
// earlier is kept first, to check the points read back against it.
int CRecordFileReader::ReadRecalculatedPoints(const std::string& written,
                                              CDataSession& session) const {
    const int counted = session.GetRecalculatedPointCounter();
    if (counted == 0 || session.GetRecalculatedPointCount() > 0) {
        return 1;
    }
    const int index = session.GetIndex();
    if (index < 0) {
        return 0;
    }
    // The session-line offsets found so far belong to one written file; another name starts the
    // list anew.
    if (m_writtenFile != written) {
        m_writtenFile = written;
        m_writtenStarts.clear();
    }
    // A full copy taken before the points are restarted, so that each failure below can put the
    // session back.
    const CDataSession before(session);
    const auto restore = [&] {
        session = before;
        return 0;
    };
    const auto isSessionLine = [](const std::string& line) {
        return line.starts_with(datakeys::kSessionTime) || line.starts_with(datakeys::kNewSession);
    };
    // The session's lines follow its session line, the index-th of the file;
    // the reading starts at the last session line known up to there.
    const auto known =
        static_cast<int>(std::min(m_writtenStarts.size(), static_cast<size_t>(index) + 1));
    int sessionLines = known > 0 ? known - 1 : 0;
    SessionLines lines;
    if (!lines.OpenAt(written, known > 0 ? m_writtenStarts[static_cast<size_t>(known - 1)] : 0)) {
        return 0;
    }
    session.RestartRecalculatedPoints();
    std::string line;
    uint32_t offset = 0;
    bool inSession = false;
    CDataLine tokenizer;
    tokenizer.SetStartYear(session.Header().SessionTime());
    CRecalLine recal;
    FluorSystemTime time{};
    // Handed over in blocks: the session thins them as a walk's.
    constexpr size_t kBlock = 4096;
    std::vector<GraphPoint> points;
    points.reserve(kBlock);
    try {
        bool first = true;
        while (lines.ReadLine(line, &offset)) {
            if (isSessionLine(line)) {
                // A start is added only when this line is the next one not yet in the list, so
                // entry n stays the offset of session line n even when reading began at a known
                // start.
                if (static_cast<size_t>(sessionLines) == m_writtenStarts.size()) {
                    m_writtenStarts.push_back(offset);
                }
                if (inSession) {
                    break;
                }
                // The number is compared before it is raised: the first session line of the file
                // is 0 and matches index 0.
                inSession = sessionLines++ == index;
                first = false;
                continue;
            }
            if (first && known > 0) {
                break;  // no session line where one was found before
            }
            first = false;
            // Lines before the wanted session, blank lines and lines beginning with a semicolon
            // hold no record to plot.
            if (!inSession || line.empty() || line.front() == ';') {
                continue;
            }
            // Counted as the walk counted: a record whose probe type it did
            // not read as 4 or 5 ("4 ", "4x") was copied through uncounted,
            // though the tokenizer reads it as a leaf-cuvette line.
            const bool counted = recal.IsRunRecord(line, nullptr);
            // Records that are not counted are tokenized as well, so a bad one among them also
            // undoes the whole reading.
            if (CheckCut(tokenizer, tokenizer.TokenizeInPlace(line, kRecalculated), &time) != 1) {
                return restore();
            }
            if (!counted) {
                continue;
            }
            CSessionGraphPoints::FillGraphPoint(points.emplace_back(), tokenizer, kRecalculated,
                                                time);
            if (points.size() == kBlock) {
                session.AddRecalculatedPoints(points);
                points.clear();
            }
        }
        // Also reached when the file ended without a line at the known start. With the list
        // cleared, known is 0 in the second call, so it cannot come back here and the recursion
        // ends.
        if (first && known > 0) {
            // The file changed under that name: read it from its start.
            m_writtenStarts.clear();
            restore();
            return ReadRecalculatedPoints(written, session);
        }
        // Hands over the last, partly filled block: of 10000 points, two blocks of 4096 went in
        // the loop and 1808 are left.
        session.AddRecalculatedPoints(points);
    } catch (const std::bad_alloc&) {
        return restore();
    }
    // Other records than the walk counted: not the file it wrote.
    if (lines.GetReadError() != 0 || session.GetRecalculatedPointCounter() != counted) {
        return restore();
    }
    return 1;
}

// Returns a copy with its points shown in loaded mode only; GetSession does so in the
// recalculation walk too. Without a current session the result is CDataSession(0).
CDataSession CRecordFileReader::GetCurrentSession() {
    const CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (session != nullptr && m_mode == kLoaded) {
        ShowSessionPoints(m_currentSession);
    }
    return session != nullptr ? *session : CDataSession(0);
}

// Accepts any slot in range, even one that holds no session yet; Current then returns null.
int CRecordFileReader::SetCurrentSessionIndex(int index) {
    if (index < 0 || index >= kMaxSessions) {
        return 0;
    }
    m_currentSession = index;
    return 1;
}

// Moves between modes by fixed steps: from idle to any mode, from loaded to idle or to either
// walk, and from a walk or the check back to loaded. Everything else, including a walk straight
// into the other walk, is refused and changes only the status.
int CRecordFileReader::SetMode(int mode, int singleSession) {
    if (mode < kIdle || mode > kCheck) {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    if (m_mode == kIdle) {
        m_mode = mode;
        m_singleSessionWalk = 0;
        return 1;
    }
    int single = 0;
    if (m_mode == kLoaded && (mode == kIdle || mode == kRecalculationWalk)) {
        single = 0;
    } else if (m_mode == kLoaded && mode == kExportWalk) {
        // Only an export walk can be limited to one session; the other steps set the limit to 0
        // whatever the caller passed.
        single = singleSession;
    } else if ((m_mode == kExportWalk || m_mode == kRecalculationWalk || m_mode == kCheck) &&
               mode == kLoaded) {
        single = 0;
    } else {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    // The line-order state and both counters start afresh, so what the last pass left does not
    // affect the next one. The step out of idle returns above without doing this.
    ClearLineOrder();
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_singleSessionWalk = single;
    m_mode = mode;
    if (IsWalk(mode) == 1) {
        // A walk holds the points of the session it is in, no others.
        FreeShownPoints();
    }
    return 1;
}

// Ends the walk named by mode, which must be the one running, and goes back to loaded mode with
// the first session current.
int CRecordFileReader::EndMode(int mode) {
    if ((mode != kExportWalk && mode != kRecalculationWalk) || mode != m_mode) {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    m_mode = kLoaded;
    m_currentSession = 0;
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_singleSessionWalk = 0;
    int result = 1;
    // Each session's pass is ended even after one has failed. The result is then 0, but the reader
    // is back in loaded mode all the same.
    for (auto& session : m_sessions) {
        if (session && session->EndPass() != 1) {
            result = 0;
        }
    }
    return result;
}

void CRecordFileReader::AddRecalculatedPoint(const CRecalLine* recalculatedLine, int fileType,
                                             int recalculated, const FluorSystemTime& dateTime) {
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (session != nullptr) {
        session->AddRecalculatedPoint(recalculatedLine, fileType, recalculated, dateTime);
    }
}

// With no current session the points are dropped without an error, as in AddRecalculatedPoint.
void CRecordFileReader::AddRecalculatedPoints(std::span<const GraphPoint> points) {
    if (CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr) {
        session->AddRecalculatedPoints(points);
    }
}

int CRecordFileReader::CheckDumpComplete(int ask) {
    return m_dumpEnd.CheckComplete(ask, m_host);
}

std::string CRecordFileReader::GetSessionListText(int index) const {
    if (index < 0 || index >= GetSessionCount() || !m_sessions[static_cast<size_t>(index)]) {
        return "Error";
    }
    const CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    // The count is padded to four places: 37 records give "[  37 Recs.]" after the session's time.
    return platform::Format("%s [%4d Recs.]",
                            session.Header().SessionTime().FormatTime(0, 0).c_str(),
                            session.GetRecordCount());
}

int CRecordFileReader::HasRecalculableSession() const {
    for (int i = 0; i < GetSessionCount(); ++i) {
        const auto& session = m_sessions[static_cast<size_t>(i)];
        if (session && session->IsRecalculable() == 1) {
            return 1;
        }
    }
    return 0;
}

int CRecordFileReader::HasRecords() const {
    for (int i = 0; i < GetSessionCount(); ++i) {
        const auto& session = m_sessions[static_cast<size_t>(i)];
        if (session && session->GetRecordCount() > 0) {
            return 1;
        }
    }
    return 0;
}

// Adds up all slots that hold a session, while HasRecords and HasRecalculableSession look only at
// the slots below the session count.
int CRecordFileReader::GetTotalRecordCount() const {
    int total = 0;
    for (const auto& session : m_sessions) {
        if (session) {
            total += session->GetRecordCount();
        }
    }
    return total;
}
