#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CDataSession.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CLineClassifier.h"
#include "analysis/model/CReceivedItem.h"
#include "analysis/model/CRunMarks.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/RunScan.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"

class CRecalLine;
namespace platform {
class OrderedWork;
}

// Reader modes.
namespace ReaderMode {
inline constexpr int kIdle = 1230;
inline constexpr int kLoaded = 1231;
inline constexpr int kExportWalk = 1232;
inline constexpr int kRecalculationWalk = 1233;
inline constexpr int kCheck = 1234;
}  // namespace ReaderMode

// Reads one file of the data-file family (data file, data dump,
// recalculated and closed-system file) into up to ten sessions, walks it
// again for the export or the recalculation, comparing every header line
// with what was loaded, and classifies it line by line for the quick check.
class CRecordFileReader : public CDataStatus, public CRecordFile {
public:
    static constexpr int kMaxSessions = 10;
    static constexpr int kSlotCount = 9;
    // Results of ProcessNextLine besides the line types.
    static constexpr int kEndOfFile = -1011;
    static constexpr int kLineFailed = -1012;
    // CheckRunLine's result for a line of a run that is no line of any type
    // (a ';' inside it); FailRunLine reports it as ProcessNextLine does.
    static constexpr int kRunLineInvalid = -1013;
    // The status when memory ran out.
    static constexpr int kNoMemory = 17;

    // Message boxes go to the host; with a loop, the progress window's show
    // message is posted, else sent.
    explicit CRecordFileReader(platform::Host& host, platform::EventLoop* loop = nullptr);
    ~CRecordFileReader() override;

    // The memory status that the sessions' graph points are thinned by.
    void SetMemoryProbe(CSessionGraphPoints::MemoryProbe probe) { m_probe = std::move(probe); }
    // The file is loaded for a recalculation: a data file's load also notes
    // what the recalculation's stop test asks of each run of records, so
    // that its walk takes them whole (only it needs that).
    void SetForRecalculation(bool recalculation) { m_forRecalculation = recalculation; }

    int Open(const std::string& fileName, int fileType);
    void Close();
    // The records are cut and checked on work's threads (nullptr: on as
    // many as OrderedWork::DefaultLightWorkers gives, 0 in this thread).
    int Load(platform::MessageTarget* progressWindow, uint32_t progressMessage,
             platform::OrderedWork* work = nullptr);
    int IsEndOfFile() const;
    std::string GetFileName() const;
    int CheckHasData();
    void ReportError();

    int ProcessNextLine(int mode, std::string* fullLine, std::string* body, uint32_t* lineOffset,
                        FluorSystemTime* dateTime);
    // The line as ProcessNextLine gives it, without copies: the views are
    // good until the next line is read (or the reader is rewound or closed).
    struct LineView {
        // With an old key spelling corrected.
        std::string_view full;
        // Without its key; the whole line for a data line.
        std::string_view body;
        // Where the line starts in the file.
        uint32_t offset = 0;
    };
    int ProcessNextLine(int mode, LineView& line, FluorSystemTime* dateTime);

    // Consecutive plain data lines of the current session, taken in one
    // step by a walk or the load; what is left of each record (cutting and
    // checking it, its date, its point) can then be done elsewhere.
    struct DataRun {
        // The lines as they stand in the file, each with its CR LF: good
        // while chunk is held (a copy of the run holds it too), on any
        // thread, however far the reader reads on.
        std::string_view bytes;
        ReadHold chunk;
        // Where the first line starts in the file.
        uint32_t offset = 0;
        // The first line's number as error reports count lines.
        uint32_t firstLine = 0;
        uint32_t lines = 0;
        // The year state before the first record (CDataLine::SetYearState):
        // a tokenizer set up with it tracks the same years over the run.
        int year = 0;
        int lastMonth = 0;
        // The type of the line before the run.
        int previousLineType = 0;
        // The year state after the last record.
        int yearAfter = 0;
        int lastMonthAfter = 0;
        // The load's record of the run (CRunMarks), or CRunMarks::kNone.
        uint32_t mark = CRunMarks::kNone;
    };
    // After ProcessNextLine gave a data line (kLoaded, kExportWalk,
    // kRecalculationWalk), takes the plain data lines that follow it, as far
    // as the read buffer holds them and up to maxBytes, doing for them what
    // ProcessNextLine would do in the reader (line count and order, year,
    // the session's record counts, previous line type). The number of
    // lines; 0 when the next line is to go through ProcessNextLine (no
    // plain data line, a fluorescence session, the end of what is read);
    // kLineFailed after FailRunLine. A run ends before a line that
    // stopBefore (if given) is true for: a walk that pauses at a record
    // takes that record through ProcessNextLine. The test is given the
    // line's TABs, found with its line end.
    //
    // A walk of the file a load found stretches of records in takes those
    // whole, without looking at their lines: without a stop test always,
    // with one only where marked (if given) tells from the stretch's facts
    // that the test is false for every line of it.
    using RunStop = RunScan::Stop;
    using MarkedRun = RunScan::Marked;
    int TakeDataRun(int mode, DataRun& run, size_t maxBytes, const RunStop& stopBefore = nullptr,
                    const MarkedRun& marked = nullptr);
    // Stretches found by the last load that the walks since took whole
    // (also once the file is closed).
    size_t GetMarkedRunsTaken() const { return m_marks.Taken(); }
    // The next line of a run's bytes, without its CR LF; rest moves past it.
    // (In line: the walks take every record this way.)
    static std::string_view NextRunLine(std::string_view& rest) {
        const size_t cr = rest.find('\r');
        const std::string_view line = rest.substr(0, cr);
        rest.remove_prefix(cr == std::string_view::npos ? rest.size() : cr + 2);
        return line;
    }
    // Cuts and checks one line of a run as ProcessNextLine does (the fields
    // cut in place, the date with the year the tokenizer tracks): 1, or the
    // status the walk fails with. Thread-safe: the tokenizer is the
    // caller's, set up with the run's year state before its first line and
    // given the run's lines in order.
    int CheckRunLine(CDataLine& tokenizer, std::string_view line, FluorSystemTime& time) const {
        return line.find(';') != std::string_view::npos ? kRunLineInvalid
                                                        : CutRecord(tokenizer, line, &time);
    }
    // The same without reading the date (time is left as it is): for a
    // walk that takes no record's date.
    int CheckRunLineNoDate(CDataLine& tokenizer, std::string_view line) const {
        return line.find(';') != std::string_view::npos ? kRunLineInvalid
                                                        : CutRecord(tokenizer, line, nullptr);
    }
    // The first line of a run that CheckRunLine refused: its status, its
    // text (a view of the run's bytes) and its number.
    struct RunLineFailure {
        int status = 1;
        std::string_view line;
        uint32_t number = 0;
    };
    // Checks a run's lines in order, the tokenizer set up with the run's
    // year state first, and hands each line that passes, cut in the
    // tokenizer, to take(line, time), which returns false to stop there.
    // True when every line passed and was taken; false when a line failed
    // its check (failure says which) or take stopped. Without kDates the
    // dates are not read (time is a zero date): the load and the export
    // take none. Without kYears (and dates) the months are not followed
    // either, and the tokenizer's year says nothing: the load reads none
    // (the reader follows the years as it finds the runs). Without kFields
    // (nor years) a line is only tested (CDataLine::TestRunLine): take
    // reads nothing of the tokenizer.
    template <bool kDates = true, bool kYears = true, bool kFields = true, typename Take>
    bool CheckRun(const DataRun& run, CDataLine& tokenizer, RunLineFailure& failure,
                  Take&& take) const {
        static_assert(kYears || !kDates, "a date is read with its year");
        static_assert(kFields || !kYears, "a month is read from its field");
        tokenizer.SetYearState(run.year, run.lastMonth);
        std::string_view rest = run.bytes;
        FluorSystemTime time{};
        for (uint32_t number = run.firstLine; !rest.empty(); ++number) {
            // As NextRunLine and CheckRunLine, each line's bytes looked at
            // once.
            std::string_view line;
            const int cut = kFields
                                ? tokenizer.CutRunLine(run.bytes.data(), rest, m_fileType, line)
                                : tokenizer.TestRunLine(run.bytes.data(), rest, m_fileType, line);
            const int checked = cut == CDataLine::kSemicolonLine ? kRunLineInvalid
                                : !kYears ? (cut == 1 ? 1 : CutFailure(tokenizer))
                                          : CheckCut(tokenizer, cut, kDates ? &time : nullptr);
            if (checked != 1) {
                failure = RunLineFailure{checked, line, number};
                return false;
            }
            if (!take(line, static_cast<const FluorSystemTime&>(time))) {
                return false;
            }
        }
        return true;
    }
    // A run's record that was a cuvette record (CDataLine::IsCuvetteLine):
    // its session becomes recalculable, as when the record is read here.
    void MarkRecalculable();
    // A line of a run found unreadable (CheckRunLine's status), reported in
    // order: the status is set, ReportError and GetLastLine give that line
    // and its number as for a line read here (kRunLineInvalid is reported
    // at once, as ProcessNextLine reports such a line), and every later
    // ProcessNextLine and TakeDataRun gives kLineFailed until the reader is
    // rewound.
    void FailRunLine(int status, std::string_view line, uint32_t lineNumber);
    int Rewind();
    int UnreadLine();
    int SeekTo(uint32_t position);
    int SeekToLine(uint32_t position);

    // The model of a file built while the file is written, from its lines
    // in order, by the same store code a load runs: a reader that opens the
    // file next takes it (LoadBuilt) instead of loading the file again. The
    // building reader is open on no file. A line or a step the model cannot
    // follow exactly as a load would gives the build up (0), and the file is
    // then loaded as any other.
    //
    // The head line written first, the file type the file will be opened
    // with and its add-on flag (the head's).
    int BeginBuild(int fileType, int addOnFlag, std::string_view headLine);
    // The next line as written, without its CR LF.
    int BuildLine(std::string_view line);
    // count plain records (bytes in all, each with its CR LF) that follow a
    // record, counted as a load counts a run of them; cuvette: one of them
    // is of a leaf cuvette.
    // lines: where the records' lines are known (their last line's start
    // and the year state before and after them, its start not used), the
    // model keeps them for the walks of the file as a load keeps its runs.
    int BuildRecords(uint32_t count, size_t bytes, bool cuvette,
                     const CRunMarks::Mark* lines = nullptr);
    // Every line is in, and the file stands complete as written: what tells
    // that very file (platform::File::GetIdentity) from any other.
    int EndBuild(const platform::File::Identity& file);
    bool IsBuilt() const { return m_build == Build::kBuilt; }
    // After Open, instead of Load: takes the model built of the file opened,
    // which built gives up; 0, with nothing taken, when the file is not the
    // one built (or not as it was written), or a load would refuse it: Load
    // then.
    int LoadBuilt(CRecordFileReader& built);

    int GetSessionCount() const;
    // The session as loaded. Loaded or in a recalculation, its graph points
    // are read again from its lines when not already held; the session
    // whose points were held before gives them up.
    CDataSession GetSession(int index, int makeCurrent, int restart);
    // Without its graph points; 0 for no session.
    int GetSessionRecordCount(int index) const;
    // The session whose graph points are held; -1 none.
    int GetShownSessionIndex() const { return m_shownSession; }
    // Loaded, with its graph points as GetSession gives them; in a walk as
    // the walk holds it.
    CDataSession GetCurrentSession();
    // The current session as held, without a copy and without reading its
    // graph points (a walk's panels read it for every record); nullptr when
    // there is none.
    const CDataSession* PeekCurrentSession() const {
        return GetSessionCount() > 0 ? Current() : nullptr;
    }
    int GetCurrentSessionIndex() const { return m_currentSession; }
    int SetCurrentSessionIndex(int index);
    int SetMode(int mode, int singleSession);
    int EndMode(int mode);
    void AddRecalculatedPoint(const CRecalLine* recalculatedLine, int fileType, int recalculated,
                              const FluorSystemTime& dateTime);
    // Points filled on other threads (CSessionGraphPoints::FillRecalculatedPoint),
    // one per record in order.
    void AddRecalculatedPoints(std::span<const GraphPoint> points);
    // A recalculation walk gives up the recalculated points of each session
    // it leaves; the file it writes (written, as far as it is written) holds
    // them. For a session that the walk passed and whose points it gave up,
    // they are read back from there: one for each record of the session's
    // part of that file that the walk takes as a leaf-cuvette record
    // (CRecalLine::IsRunRecord), as it took them. 1 when the
    // session holds them now, or needs none; 0 when the file does not hold
    // the records the walk counted (the session is left as it was).
    int ReadRecalculatedPoints(const std::string& written, CDataSession& session) const;
    // Called in a walk before a line that starts a session is taken and
    // before a line's error is shown: a walk that hands lines to other
    // threads applies what it has handed out first, so that their points
    // land in the session they belong to and what was written before the
    // error is in the file.
    void SetWalkBarrier(std::function<void()> barrier) { m_walkBarrier = std::move(barrier); }
    int CheckDumpComplete(int ask);
    std::string GetSessionListText(int index) const;
    int HasRecalculableSession() const;
    int HasRecords() const;
    int GetTotalRecordCount() const;
    void ClearLineOrder() { m_lineOrder.fill(0); }

    int GetMode() const { return m_mode; }
    int GetFileType() const { return m_fileType; }
    // The year of the record read or taken last (its line does not carry
    // it): the session's, one more from each record whose month is lower
    // than the one before.
    int GetRecordYear() const { return m_tokenizer.GetYear(); }
    // Where the fields of the record read last end (CDataLine::GetFieldEnds)
    // when body is the text they were cut from (a data line's body as
    // ProcessNextLine gave it, until the next line is read); none otherwise.
    std::span<const unsigned> GetRecordFieldEnds(std::string_view body) const {
        const std::string_view cut = m_tokenizer.GetText();
        return cut.data() == body.data() && cut.size() == body.size() ? m_tokenizer.GetFieldEnds()
                                                                      : std::span<const unsigned>{};
    }
    int GetAddOnFlag() const { return m_addOnFlag; }
    int GetSingleSessionWalk() const { return m_singleSessionWalk; }
    int GetPreviousLineType() const { return m_previousLineType; }
    const std::string& GetLastLine() const { return m_lastLine; }
    // The number of the first ";[FILEHEAD]=" line read after the file's
    // first line (two files one after the other), 0 when none was read.
    int GetSecondHeadLine() const { return m_secondHeadLine; }

    // Line-order tests of the store handlers.
    int IsLineAllowed(int lineType) const;
    int IsColumnLineAllowed(int lineType) const;
    int IsOrderAt(int n) const;
    int GetHeaderSlotCount() const;
    int CheckAddOnLine(int lineType);

private:
    int CheckHead(int major, int minor, int platformId, int reserved, int checkPlatform);
    int ReadAndClassifyLine(uint32_t& lineOffset);
    // The line type of m_lastLine, the views and the body set as for a line
    // read.
    int ClassifyLastLine();
    // line as the last line read: its text, the full line and the body.
    void TakeAsLastLine(std::string_view line);
    int GiveUpBuild();
    // The line loop of Load: 1 at the end of the file, 0 failed (status set).
    int LoadLines(platform::MessageTarget* progressWindow, uint32_t progressMessage,
                  platform::OrderedWork& work);
    class RunLoader;
    int ProcessLine(int mode, LineView& line, FluorSystemTime* dateTime);
    void FreeSessions(int resetAll);
    CDataSession* Current() const;
    int Fail(int status, int lineType);
    int Succeed(int lineType);
    int Slot(int index, int value) { return m_lineOrder[static_cast<size_t>(index)] = value; }
    int SlotIs(int index, int value) const {
        return m_lineOrder[static_cast<size_t>(index)] == value ? 1 : 0;
    }
    int IsWalk(int mode) const;
    int IsFileType(int a, int b = 0, int c = 0) const;

    // The store handlers, one for each kind of line.
    int Store(int lineType, int mode, uint32_t offset, FluorSystemTime* dateTime);
    int StoreSessionTime(int lineType, int mode, uint32_t offset);
    int StoreHeaderLine(int lineType, int mode, int offset);
    int StoreSessionLine(int lineType, int mode, int offset);
    int StoreStructureLine(int lineType, int mode, int offset);
    // Section and column lines.
    int StoreSection(int lineType);
    int StoreDataLine(int mode, FluorSystemTime* dateTime);
    int StoreAddOnLine(int lineType, int mode, int offset, FluorSystemTime* dateTime);
    int StoreSystemSettings(int mode, int offset);
    int StoreTreatment(int offset, bool walk, bool stepping);
    // The handlers' common steps. The line's body parsed into item for the
    // current session: 1, or the status set (the item's, or 21 without a
    // session).
    template <typename Item>
    int ParseLine(Item& item, int lineType, int offset);
    // A line the session keeps as it comes, alike in every mode (keep null:
    // nothing is kept of it).
    template <typename Item>
    int KeepInSession(int lineType, int offset, void (CDataSession::*keep)(const Item&));
    // A line of the session's header (parsed as parseType), kept in the
    // load and compared in a walk; row says where it stands.
    template <typename Row>
    int StoreHeaderItem(int lineType, int parseType, int mode, int offset, const Row& row);
    // The parts of the two above that a session's points are read again
    // with: 1, or the status (set in `status`).
    int TakeRecord(CDataLine& tokenizer, std::string_view body, CDataSession& session, int mode,
                   int prevType, FluorSystemTime& time, CDataStatus& status) const;
    // The cut and the date of TakeRecord: 1, or the status (the
    // tokenizer's own status tells the line type).
    // time: nullptr for no date.
    int CutRecord(CDataLine& tokenizer, std::string_view body, FluorSystemTime* time) const;
    // The same after the tokenizer's cut gave cut. In line: every record of
    // a run goes through it.
    int CheckCut(CDataLine& tokenizer, int cut, FluorSystemTime* time) const {
        if (cut != 1) {
            return CutFailure(tokenizer);
        }
        // A month lower than the last record's starts the session's next
        // year, whether or not the date is one of that year (29 February)
        // or of any.
        tokenizer.CheckCutMonth();
        if (time != nullptr) {
            tokenizer.ReadDateTime(*time);
        }
        return 1;
    }
    // The status of a line the tokenizer did not cut.
    static int CutFailure(const CDataLine& tokenizer);
    static int StoreKflLine(CDataSession* session, int lineType, const std::string& body,
                            int offset, const FluorSystemTime& time, CDataStatus& status);

    // The session's graph points, read from its lines; those of the session
    // that held them before are given up.
    void ShowSessionPoints(int index);
    void FreeShownPoints();
    bool ReadSessionPoints(const CDataSession& session, CDataSession& built) const;

    platform::Host& m_host;
    platform::EventLoop* m_loop;
    CSessionGraphPoints::MemoryProbe m_probe;
    std::function<void()> m_walkBarrier;

    std::array<std::unique_ptr<CDataSession>, kMaxSessions> m_sessions;
    std::string m_fileName;
    // The line last read, as it stands in the file.
    std::string m_lastLine;
    // Views of m_lastLine (or of m_correctedLine): the line with an old key
    // spelling corrected, and the line without its key.
    std::string_view m_lineFull;
    std::string_view m_lineBody;
    std::string m_correctedLine;
    // The body of a keyed line, for the items that parse it; empty for a
    // data line.
    std::string m_body;
    CLineClassifier m_classifier;
    // Cuts data lines in place: its fields are good until the next line.
    CDataLine m_tokenizer;
    int m_sessionCount = 0;
    int m_currentSession = 0;
    int m_previousLineType = -100;
    std::array<int, kSlotCount> m_lineOrder{};
    int m_trtBlockCounter = 0;
    int m_responseCounter = 0;
    int m_fileType = -1000;
    int m_mode = ReaderMode::kIdle;
    int m_addOnFlag = 0;
    int m_singleSessionWalk = 0;
    // A line of a run failed (FailRunLine): nothing more is read.
    bool m_runFailed = false;
    int m_secondHeadLine = 0;
    // The number of the first record counted since the last line of
    // another kind (0 none): records counted after a line of a run that
    // fails are taken back as far as there.
    uint32_t m_recordsSince = 0;
    // The session whose measured points are held; -1 none.
    int m_shownSession = -1;
    // Where the sessions of the file a recalculation writes begin, as far
    // as ReadRecalculatedPoints found them: that file only grows, and a
    // session is read from its own start, not from the file's.
    mutable std::string m_writtenFile;
    mutable std::vector<uint32_t> m_writtenStarts;
    CReceivedItem m_dumpEnd;
    // The last treatment line parsed and its text: files repeat the same few
    // treatment lines, whose parse is the same each time but for the line
    // number.
    std::string m_treatmentText;
    CTreatmentItem m_treatment;
    bool m_treatmentKept = false;

    // Building a model of a file as it is written.
    enum class Build { kNone, kBuilding, kBuilt, kGivenUp };
    Build m_build = Build::kNone;
    // The bytes of the lines taken: where the next one starts.
    uint64_t m_buildBytes = 0;
    // The date of the last record stored, as a load's line loop keeps it.
    FluorSystemTime m_buildTime{};
    // Records were counted in the session without their dates: the year a
    // load follows through them is not known here.
    bool m_buildYearUnknown = false;
    // m_buildTime is the one a load has at this point: its record was
    // stored by a load as well (one of a session whose records are never
    // taken as runs) with the year known.
    bool m_buildTimeKnown = true;
    platform::File::Identity m_builtFile;
    // The stretches of records the load took, for the walks of the file.
    CRunMarks m_marks;
    bool m_forRecalculation = false;
};
