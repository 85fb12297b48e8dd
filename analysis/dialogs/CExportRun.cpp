// The export run's walk of a loaded file, line by line: the session lines
// and the session information cell, the column header, the records, the
// comments, and the fluorescence rows that stay open for the columns of the
// lines after them. The rows of the records are made and written apart
// (CExportRunRows.cpp); grouping records by treatment, batch level and repeat
// reads a session again for each (CExportRunGroups.cpp).
#include "analysis/dialogs/CExportRun.h"

#include <algorithm>
#include <cstdio>

#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/COrderedWriter.h"
#include "platform/core/OrderedWork.h"
#include "platform/core/Text.h"

namespace {

// File types with their own branch in WriteSessionInfo. Every other value takes the instrument and
// probe branch there, and only kClosedSystemFile adds settings columns to the header and the rows.
constexpr int kDumpFile = 9000;
constexpr int kClosedSystemFile = 11000;
constexpr int kBatchRecording = CDataSession::kRecordingBatch;

}  // namespace

using namespace exportflags;
namespace LT = DataLineType;

CExportRun::CExportRun(CRecordFileReader& reader, CRecordFile& out, const ExportChoices& choices)
    : m_reader(reader),
      m_out(out),
      m_choices(choices),
      m_workers(platform::OrderedWork::DefaultLightWorkers()) {}

CExportRun::~CExportRun() = default;

// Returns kFailed in both cases, so a caller can return the call itself. The code and line type
// given are kept only when Settle finds the earlier output good; otherwise the error set by the
// earlier row or write stands.
CExportRun::Step CExportRun::Fail(int code, int lineType) {
    // What came before is written first; a row of it that failed is the
    // failure to report.
    if (Settle() != Step::kGoOn) {
        return Step::kFailed;
    }
    m_errorCode = code;
    m_errorLineType = lineType;
    return Step::kFailed;
}

// Sets up the workers and the writer, lets Walk do the export, and takes them down again whichever
// way Walk ended. Walk leaves by plain returns, so the teardown here is the one place that has to
// undo the setup.
int CExportRun::Run() {
    m_outputFailed = false;
    m_batch.reset();
    m_formats = std::make_unique<platform::OrderedWork>(m_workers);
    m_writer = std::make_unique<COrderedWriter>(m_out, m_workers != 0);
    // Lines of runs handed out are checked before the reader takes a
    // session's line or shows a line's error, so that the first line that
    // fails is the one reported. The blocks made go on being written
    // meanwhile: waiting for the disk there too would stall the walk at
    // every session.
    m_reader.SetWalkBarrier([this] {
        SubmitBatch(true);
        m_formats->Drain();
    });
    const int result = Walk();
    // The barrier captures this and uses m_formats, so it has to be gone from the reader before
    // m_formats is reset below.
    m_reader.SetWalkBarrier(nullptr);
    // Whatever was made before a failure is written; the failure itself
    // was settled when it was found.
    Settle();
    m_formats.reset();
    m_writer.reset();
    m_batch.reset();
    m_spare.clear();
    return result;
}

// The main loop: each line read goes through Handle, and the Step that comes back decides whether
// to go on. A handler may move the reader back to the session's start (see Rewind), so the next
// ReadLine need not return the line that follows in the file.
int CExportRun::Walk() {
    const int32_t info = m_choices.infoFlags;
    m_dataOnly = (info & kDataOnly) != 0;
    // The two treatment modes exclude each other through kGroupByTreatment, and kDataOnly turns
    // off both of them and the prefix column. Later code relies on this: Treatment tests
    // m_prefixTreatments first and treats what is left as grouping.
    m_grouping = !m_dataOnly && Has(info, kBodyInfo | kTreatments | kGroupByTreatment);
    m_prefixTreatments =
        !m_dataOnly && Has(info, kBodyInfo | kTreatments) && (info & kGroupByTreatment) == 0;
    // One of the two flags is enough. The leading column is kept in the header and in each row
    // even where no text fills it, so that the data columns stay aligned.
    m_prefixColumn = !m_dataOnly && (info & (kSessionInfo | kBodyInfo)) != 0;
    m_separator = m_choices.dataFormat == kCsvDot ? "," : "\t";
    m_cursor.Reset();
    m_cursor.SetGroupByTreatment(m_grouping ? 1 : 0);

    // One session at a time: the run makes each session current itself, so
    // that a session can be read again from its start.
    if (m_reader.SetMode(ReaderMode::kExportWalk, 1) == 0) {
        Fail(m_reader.GetStatusCode(), m_reader.GetLineType());
        return 0;
    }
    if (m_reader.Rewind() == 0) {
        Fail(kErrorSeek, -100);
        return 0;
    }
    m_total = m_reader.GetTotalRecordCount();
    m_sessionCount = m_reader.GetSessionCount();
    m_sessionIndex = 0;
    m_cursor.BeginSession(0);
    m_cursor.m_sectionCount = m_sessionCount;
    m_cursor.m_recordTotal = m_total;
    // The first session's line is written here because its start arrives as kSessionTime, for
    // which StartSession writes no such line. Sessions after it arrive as kNewSession and get
    // theirs there.
    if (WriteLine("\"Session : 1\"") != Step::kGoOn) {
        return 0;
    }
    for (;;) {
        const int type = ReadLine(&m_dateTime);
        Step step = Handle(type);
        // The record goes through Handle first, so that Record has written a column header still
        // due before the records after it are taken as runs.
        if (step == Step::kGoOn && type == LT::kDataLine && RunsAllowed()) {
            step = TakeRuns();
        }
        // Reaching the end is a success only once all rows handed out are made and written. If
        // Settle finds a failure, step becomes kFailed and the test below returns 0.
        if (step == Step::kFinished) {
            step = Settle();
            if (step == Step::kGoOn) {
                return 1;
            }
        }
        // m_outputFailed is tested as well because a row made on a worker can fail while the line
        // handled just now went well.
        if (step == Step::kFailed || m_outputFailed) {
            return 0;
        }
        // Treatment uses this to tell whether a record came right before it. After TakeRuns it is
        // still kDataLine, which fits, as runs hold records only.
        m_previousType = type;
        // A record's progress comes with its batch's output.
        if (onProgress && type != LT::kDataLine && m_cursor.UpdateProgressText() == 1) {
            onProgress(m_cursor.m_progressText);
        }
    }
}

// After a record m_full and m_body still hold the text of an earlier line, so code that handles
// records has to use m_view.
int CExportRun::ReadLine(FluorSystemTime* dateTime) {
    const int type = m_reader.ProcessNextLine(ReaderMode::kExportWalk, m_view, dateTime);
    m_offset = m_view.offset;
    // A record's line goes into its batch from the reader's own buffer;
    // the few other lines are kept for the items that parse them.
    if (type != LT::kDataLine) {
        m_full.assign(m_view.full);
        m_body.assign(m_view.body);
    }
    return type;
}

// Sends the line to the handler for its type. Types without a case are passed over and leave no
// trace in the output.
CExportRun::Step CExportRun::Handle(int lineType) {
    switch (lineType) {
        case LT::kSessionTime:
            return StartSession(LT::kSessionTime);
        case LT::kNewSession:
            return EndOfSession();
        case LT::kColumnsData:
        case LT::kColumnsClosedSystem:
            return ColumnHeader();
        // A dump's column line is written at once and switches the export on, whatever the
        // grouping: it loads no treatment block and does not wait for a treatment line.
        case LT::kColumnsDump: {
            m_header = BuildHeader();
            m_pastColumnHeader = true;
            m_exporting = true;
            m_headerWritten = true;
            return WriteLine(m_header);
        }
        case LT::kDataLine:
            return Record();
        case LT::kComment:
            return Comment();
        case LT::kTreatment:
            return Treatment();
        case LT::kBatchResponseLevel:
            return BatchLevel();
        case LT::kAddOnPhase:
            return AddOnPhase();
        case LT::kKflCalcResults:
            return KflResults(0);
        case LT::kKflRecalcResults:
            return KflResults(1);
        case LT::kKflPreDataSet:
        case LT::kKflPreData:
        case LT::kKflDataSet:
        case LT::kKflData:
        case LT::kKflPostDataSet:
        case LT::kKflPostData:
            return KflTrace(lineType);
        // Output is settled before the reader reports its error: a row that failed earlier in the
        // file is the one to report, and then the reader's error is not raised at all.
        case CRecordFileReader::kLineFailed:
            if (Settle() != Step::kGoOn) {
                return Step::kFailed;
            }
            m_reader.ReportError();
            return Fail(m_reader.GetStatusCode(), m_reader.GetLineType());
        case CRecordFileReader::kEndOfFile:
            return EndOfFile();
        default:
            return Step::kGoOn;
    }
}

// lineEnd 0 leaves the row open for a later call with continuation set. The result also tells of
// failures in output handed over earlier, so kFailed need not mean that this text was the cause.
CExportRun::Step CExportRun::WriteLine(const std::string& text, int lineEnd, bool continuation) {
    // A row left open for fluorescence columns that did not come is ended
    // before anything else, so that no two lines run into one.
    if (!continuation) {
        CloseRow();
    }
    m_lineEnded = true;
    // An empty text without a line end leaves no open row behind, so a record whose row came out
    // empty makes no blank line when CloseRow runs next.
    if (text.empty() && lineEnd == 0) {
        return Step::kGoOn;
    }
    Emit(text, lineEnd);
    // For example, a fluorescence record is written with lineEnd 0 and leaves false here. If its
    // results follow with lineEnd 1, this turns true and CloseRow has nothing to do; if another
    // line comes instead, CloseRow first emits the missing line end.
    m_lineEnded = lineEnd == 1;
    return m_outputFailed ? Step::kFailed : Step::kGoOn;
}

bool CExportRun::Dropping() const {
    return (m_choices.infoFlags & kDropKflTraces) != 0;
}

// Closing a row and the header count the drop option only when the export
// is not of the data alone.
bool CExportRun::DropForRow() const {
    return Dropping() && !m_dataOnly;
}

// Tells KflResults whether to leave its row open for trace columns. Bit 0 of the flags rules
// traces out whatever else is set: flags 6 give true, while 7, 1 and 0 give false.
bool CExportRun::TracesFollow() const {
    return (m_traceFlags & 1) == 0 && m_traceFlags != 0 && !Dropping() && m_choices.infoFlags != 0;
}

// Can be called any number of times: the flag is set before the line end goes out, so a second
// call emits nothing. That is why callers need not check whether a row is open.
void CExportRun::CloseRow() {
    if (!m_lineEnded) {
        m_lineEnded = true;
        Emit(std::string(), 1);
    }
}

// Merges quoted cells that stand on lines of their own into one cell of several lines, by dropping
// the closing and opening quotes around each line break. "A" and "B" on two lines become one cell
// that opens before A and closes after B.
void CExportRun::JoinCells(std::string& text) {
    for (size_t at = text.find("\"\n\""); at != std::string::npos; at = text.find("\"\n\"", at)) {
        text.replace(at, 3, "\n");
        // Steps over the line break only, so that a quote right after it can begin the next match.
        // An empty cell between two others is joined correctly this way.
        ++at;
    }
}

// Resets what belongs to one session and writes its opening lines. Called with kSessionTime for
// the first session, where the index stays 0, and with kNewSession for a later one, where the
// index has to move on before TakeSession fetches by it.
CExportRun::Step CExportRun::StartSession(int beginType) {
    if (beginType == LT::kNewSession) {
        CloseRow();
        m_lineEnded = true;
        ++m_sessionIndex;
        m_cursor.BeginSession(m_sessionIndex);
        if (m_grouping) {
            m_cursor.BeginBatchLevels(0);
            m_cursor.ResetTreatment(1);
            // Makes the next ColumnHeader load this session's block and write its heading. While
            // the same session is read again the flag stays set, so the heading is not repeated.
            m_blockLoaded = false;
            m_block.Reset();
            m_treatmentTexts.clear();
        }
    }
    TakeSession();
    const int recordingType = m_session.GetRecordingType();
    m_cursor.SetRecordingType(recordingType);
    const CAddOnItem& addOn = m_session.Header().AddOn();
    m_kflSession = addOn.IsPresent() == 1 && addOn.GetAddOnType() == 1;
    // 0 outside a fluorescence session, so TracesFollow is false there.
    m_traceFlags =
        m_kflSession ? addOn.GetKflAddOn().GetSettings().Get(CKflSettingsItem::kTraceFlags) : 0;
    m_phase.Reset();
    // Comments that no record took up do not carry over into the next session.
    m_pending.clear();
    m_headerWritten = false;
    m_pastColumnHeader = false;

    if (m_grouping) {
        CloseRow();
        m_exporting = false;
        m_matched = false;
        if (recordingType == kBatchRecording) {
            const CBatchResponseBlock& batch = m_session.GetBatchResponse();
            m_cursor.BeginBatchLevels(batch.GetLevelCount());
            m_cursor.BeginLevelRepeats(batch.GetLevel(0).GetRepeatCount());
            m_cursor.ResetTreatment(0);
        }
    }
    m_cursor.ClearProgress();
    m_currentTreatment.Reset();
    m_lastTreatment.Reset();
    // No level line has been read yet. Levels are counted from 0 here, so -1 matches none.
    m_lastLevel = m_lastRepeat = -1;
    if (beginType == LT::kNewSession) {
        if (WriteLine(platform::Format("\"Session : %d\"", m_sessionIndex + 1)) != Step::kGoOn) {
            return Step::kFailed;
        }
    }
    // Rewind compares the line it finds at the session's offset with this type.
    m_beginType = beginType;
    if (m_grouping && recordingType == kBatchRecording &&
        WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
        return Step::kFailed;
    }
    return WriteSessionInfo(m_body, beginType);
}

// Gathers the chosen items and writes them as one cell. The session line is parsed before the
// flags are looked at, so a line that cannot be parsed stops the export even when no session
// information was asked for.
CExportRun::Step CExportRun::WriteSessionInfo(const std::string& body, int beginType) {
    CSessionTimeItem time;
    int lineNumber = static_cast<int>(m_offset);
    if (time.Parse(body, beginType, &lineNumber) != 1) {
        return Fail(time.GetStatusCode(), beginType);
    }
    const int32_t info = m_choices.infoFlags;
    if ((info & kSessionInfo) == 0 || m_dataOnly) {
        return Step::kGoOn;
    }
    const CSessionHeader& header = m_session.Header();
    std::vector<std::string> items;
    if ((info & kSessionTime) != 0) {
        items.push_back(CFileLineItem::FormatInfoLine(
            m_choices.fileType == kDumpFile ? "Data Dumped On" : "Recorded On",
            time.FormatTime(m_choices.dateFormat == kDateDmy ? 1 : 0, 0)));
    }
    if (Has(info, kUserInfo | kUserName)) {
        items.push_back(header.General().FormatUserInfo("Recorded By"));
    }
    if (Has(info, kUserInfo | kHeaderComment) && !header.Comment().GetText(0).empty()) {
        items.push_back(header.Comment().FormatInfoLine());
    }
    if ((info & kSystemInfo) != 0) {
        if (m_choices.fileType == kDumpFile) {
            items.push_back(header.SystemSettings().FormatInfoLine("PELNO"));
        } else if (m_choices.fileType == kClosedSystemFile) {
            items.push_back(header.ClosedSystemInfo().FormatInfoLine("Chamber"));
        } else {
            if ((info & kInstrument) != 0) {
                items.push_back(header.General().FormatInstrumentInfo("PELNO"));
            }
            if ((info & kProbe) != 0) {
                items.push_back(header.ProbeInfoGeneral().FormatInfoLine("Probe"));
                if (m_kflSession) {
                    items.push_back(header.FormatKflInfo());
                }
            }
        }
    }
    std::string cell;
    for (const std::string& item : items) {
        if (!cell.empty()) {
            cell += '\n';
        }
        cell += item;
    }
    // The items are quoted one by one; joined, they fill a single cell, whose line breaks stay
    // inside its quotes and do not start new rows.
    JoinCells(cell);
    return cell.empty() ? Step::kGoOn : WriteLine(cell);
}

// Turns the column line just read into the export's header, limited to the chosen fields. It has
// to be called while m_full still holds that line; later passes write the result again from
// m_header.
std::string CExportRun::BuildHeader() {
    std::string line = m_full;
    std::erase(line, ';');
    if (m_line.FormatExportLine(line, m_choices.fileType, m_choices.dateFormat,
                                m_choices.fieldFlags) != 1) {
        return {};
    }
    if (m_choices.fileType == kClosedSystemFile) {
        line += m_session.GetClosedSystemSettings().FormatExportColumns(0);
    }
    ToDataFormat(line, false);
    // Inserted after the conversion, because m_separator is already in the chosen data format.
    // With tabs, columns A and B become an empty cell, A and B.
    if (m_prefixColumn) {
        line.insert(0, m_separator);
    }
    if (m_kflSession) {
        std::string kfl =
            CKflCalcResultsItem::FormatExportHeader(1, m_traceFlags, DropForRow() ? 1 : 0);
        line += ToDataFormat(kfl, false);
    }
    return line;
}

// Decides when the header goes out: at once in a plain export, under the block's heading when
// grouping, and held back until the first treatment line or record when treatments are prefixed.
CExportRun::Step CExportRun::ColumnHeader() {
    m_header = BuildHeader();
    m_pastColumnHeader = true;
    CloseRow();
    m_exporting = false;
    if (m_grouping) {
        // No batch level is left to export, which ends the whole run and not just this session.
        if (m_cursor.m_recordingType == kBatchRecording &&
            m_cursor.HasBatchLevel() == CExportCursor::kLoopEnded) {
            return Step::kFinished;
        }
        // A repeated pass over the same session: its heading is in the output already. Exporting
        // was switched off above and stays off until Treatment or BatchLevel finds the place this
        // pass is after.
        if (m_blockLoaded) {
            return Step::kGoOn;
        }
        if (LoadBlock(m_cursor.m_batchLevel, m_cursor.m_repeat) != Step::kGoOn) {
            return Step::kFailed;
        }
        return WriteHeading();
    }
    if (m_prefixTreatments) {
        SetBlock(m_session.GetCurrentTrtBlock());
        m_blockLoaded = true;
        m_currentTreatment.Reset();
        m_exporting = true;
        return Step::kGoOn;
    }
    m_exporting = true;
    m_headerWritten = true;
    return WriteLine(m_header);
}

// Writes the record if the current pass wants it. Fluorescence records are made and left open on
// this thread; the others go to a batch.
CExportRun::Step CExportRun::Record() {
    if (!m_exporting) {
        // Comments gathered before a skipped record are dropped with it. They are kept while
        // m_matched is set, when the treatment fits and only the level line that starts the export
        // is still awaited.
        if (!m_matched) {
            m_pending.clear();
        }
        return Step::kGoOn;
    }
    if (!m_headerWritten) {
        // A session without treatment lines still gets its column names.
        m_headerWritten = true;
        if (WriteLine(m_header) != Step::kGoOn) {
            return Step::kFailed;
        }
    }
    ++m_written;
    if (m_kflSession) {
        // Its row stays open for the fluorescence columns: made here, so
        // that the walk knows whether it is empty.
        m_row.assign(m_view.full);
        if (MakeRowHere(m_row) != 1) {
            return Fail(m_line.GetStatusCode(), LT::kDataLine);
        }
        // MakeRowHere has put the pending text into the row's first column, so it must not appear
        // again with the next record.
        if (m_prefixColumn) {
            m_pending.clear();
        }
        return WriteLine(m_row, 0);
    }
    return AddRecord();
}

bool CExportRun::RunsAllowed() const {
    // Fluorescence rows stay open for columns of the lines after them.
    return m_exporting && !m_kflSession && m_runBytes > 0;
}

// Takes records in bulk until the reader has no further run to give; Walk then goes on line by
// line. The failure flag is tested before each run, so a failed row or write stops the reading
// early.
CExportRun::Step CExportRun::TakeRuns() {
    DataRun run;
    while (!m_outputFailed && m_reader.TakeDataRun(ReaderMode::kExportWalk, run, m_runBytes) > 0) {
        AddRun(run);
    }
    return m_outputFailed ? Step::kFailed : Step::kGoOn;
}

// Collects the comment for the first column of a record's row instead of writing it. Several
// comments in a row end up in one cell, one below the other.
CExportRun::Step CExportRun::Comment() {
    const int32_t info = m_choices.infoFlags;
    if (!Has(info, kBodyInfo | kComments) || m_dataOnly || !m_pastColumnHeader) {
        return Step::kGoOn;
    }
    CCommentItem comment;
    int lineNumber = static_cast<int>(m_offset);
    if (comment.Parse(m_body, LT::kComment, &lineNumber) != 1) {
        return Fail(comment.GetStatusCode(), LT::kComment);
    }
    if (m_pending.empty()) {
        m_pending = comment.FormatInfoLine();
    } else {
        m_pending += '\n' + comment.FormatInfoLine();
        JoinCells(m_pending);
    }
    return Step::kGoOn;
}

// Opens a row for a phase that has no record of its own: its data cells are blank, so that the
// fluorescence columns that follow land under their headings. A phase that is incomplete or cannot
// be parsed is passed over, not reported.
CExportRun::Step CExportRun::AddOnPhase() {
    if (!m_exporting) {
        return Step::kGoOn;
    }
    CAddOnPhaseItem phase;
    int lineNumber = static_cast<int>(m_offset);
    if (phase.Parse(m_body, LT::kAddOnPhase, &lineNumber) != 1 || phase.IsComplete() == 0) {
        return Step::kGoOn;
    }
    std::string empty;
    m_line.FormatEmptyFields(empty, m_choices.fileType, m_choices.dateFormat, m_choices.fieldFlags);
    ToDataFormat(empty, false);
    if (m_prefixColumn) {
        empty = m_separator + empty;
    }
    // With no data columns and no prefix the row starts out empty. WriteLine would count it as
    // ended, so it is marked open by hand, and CloseRow will still end it if nothing follows.
    if (empty.empty()) {
        CloseRow();
        m_lineEnded = false;
        return Step::kGoOn;
    }
    return WriteLine(empty, 0);
}

CExportRun::Step CExportRun::KflResults(int recalculated) {
    if (!m_exporting) {
        return Step::kGoOn;
    }
    CKflCalcResultsItem results;
    int lineNumber = static_cast<int>(m_offset);
    const int type = recalculated == 1 ? LT::kKflRecalcResults : LT::kKflCalcResults;
    if (results.Parse(m_body, type, &lineNumber) != 1) {
        return Fail(results.GetStatusCode(), type);
    }
    // Recalculated results get a row of their own, with blank data cells in front to reach the
    // fluorescence columns. Results calculated at recording time go on the row left open by Record
    // or AddOnPhase.
    if (recalculated == 1) {
        std::string empty;
        m_line.FormatEmptyFields(empty, m_choices.fileType, m_choices.dateFormat,
                                 m_choices.fieldFlags);
        std::string row = empty + results.FormatExportColumns(1, 1);
        ToDataFormat(row, true);
        if (m_prefixColumn) {
            row = m_separator + row;
        }
        return WriteLine(row);
    }
    std::string columns = results.FormatExportColumns(0, 1);
    ToDataFormat(columns, true);
    // Stays open when trace columns are still to come; KflTrace then ends the row.
    return WriteLine(columns, TracesFollow() ? 0 : 1, true);
}

// The traces are spread over several lines. m_phase gathers them, and only when it holds what the
// trace flags ask for are the columns added to the open row and m_phase emptied for the next
// phase.
CExportRun::Step CExportRun::KflTrace(int lineType) {
    if (!m_exporting || Dropping()) {
        return Step::kGoOn;
    }
    int lineNumber = static_cast<int>(m_offset);
    if (m_phase.ParseTraceLine(lineType, m_body, &lineNumber) != 1) {
        return Fail(m_phase.GetStatusCode(), lineType);
    }
    if (m_phase.HasTraces(m_traceFlags) == 1) {
        std::string traces = m_phase.FormatTraceColumns(m_traceFlags);
        ToDataFormat(traces, true);
        m_phase.Reset();
        return WriteLine(traces, 1, true);
    }
    return Step::kGoOn;
}

// The line just read opens the next session. When grouping, PassOn first decides whether the
// session that ended needs another pass, and starts the next one only when it does not.
CExportRun::Step CExportRun::EndOfSession() {
    if (!m_grouping) {
        CloseRow();
        return StartSession(LT::kNewSession);
    }
    return PassOn(PassFrom::kEndOfSession);
}

// The last session ends here and not at a new session's line, so it too may need further passes
// when grouping; the run is over once PassOn returns kFinished.
CExportRun::Step CExportRun::EndOfFile() {
    if (!m_grouping) {
        CloseRow();
        return Step::kFinished;
    }
    CloseRow();
    m_exporting = false;
    m_matched = false;
    const Step step = PassOn(PassFrom::kEndOfFile);
    m_cursor.ClearProgress();
    return step;
}

// Has to be called again after each Rewind as well as for a new session, so that the run's copy
// and the settings columns made from it follow the reader.
void CExportRun::TakeSession() {
    // A batch's rows share one session's settings columns.
    SubmitBatch();
    m_session = m_reader.GetSession(m_sessionIndex, 1, 1);
    // Every record of a session gets the same settings columns.
    m_closedSystemColumns = m_choices.fileType == kClosedSystemFile
                                ? m_session.GetClosedSystemSettings().FormatExportColumns(1)
                                : std::string();
}
