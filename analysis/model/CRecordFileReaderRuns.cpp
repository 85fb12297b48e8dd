// Runs of plain records taken in one step by a walk or the load
// (TakeDataRun): the reader's side of it, the session's counts, the year
// state and where the reader stands after the run; and a run's line found
// unreadable later, reported in its order (FailRunLine).
#include <algorithm>
#include <bit>
#include <cstring>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

// The CRs of a stretch of text, in order, found 64 bytes at a time: a run's
// lines are short, and a search per line costs more than the bytes. With
// tabs, the TABs of each line are found from the same bytes.
template <bool kWithTabs>
class CrFinder {
public:
    // The CRs of data[from, size).
    CrFinder(const char* data, size_t size, size_t from)
        : m_data(data),
          m_size(size),
          m_wholeBlocksEnd(size >= kBlock ? size - kBlock + 1 : 0),
          m_block(from) {
        if (m_block < m_wholeBlocksEnd) {
            LookWhole();
        } else {
            LookLast();
        }
    }

    // The next CR, or the size when there is none. Asked again only after
    // a CR LF: the LF is neither CR nor TAB, so what is still held is what
    // follows it. With tabs, tabs gets the TABs from lineStart (where the
    // line the CR ends starts) to the CR.
    size_t Next(size_t lineStart, bytebits::LineTabs* tabs = nullptr) {
        if constexpr (kWithTabs) {
            tabs->Clear();
        }
        while (m_crs == 0) {
            if constexpr (kWithTabs) {
                tabs->Add(m_tabs, m_block - lineStart);
            }
            m_block += kBlock;
            if (m_block < m_wholeBlocksEnd) [[likely]] {
                LookWhole();
            } else if (m_block < m_size) {
                LookLast();
            } else {
                return m_size;
            }
        }
        const auto bit = static_cast<size_t>(std::countr_zero(m_crs));
        m_crs &= m_crs - 1;
        if constexpr (kWithTabs) {
            tabs->Add(m_tabs & ((uint64_t{1} << bit) - 1), m_block - lineStart);
            m_tabs &= ~uint64_t{1} << bit;
        }
        return m_block + bit;
    }

private:
    static constexpr size_t kBlock = 64;
    static constexpr size_t kPrefetchAhead = 1024;

    // The CRs (and TABs) of the block at m_block, 64 bytes there. Nothing
    // is called here, so that the walk's state stays in registers.
    void LookWhole() {
        const char* text = m_data + m_block;
        // The bytes were just read on another processor: asking for those
        // a little further on now hides the wait for them. Asking past the
        // end does no harm (the address is only a hint, never read).
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(text) + kPrefetchAhead));
        if constexpr (kWithTabs) {
            bytebits::MatchBits64(text, '\r', '\t', m_crs, m_tabs);
        } else {
            m_crs = CrBits(text);
        }
    }
    // The same for the block of fewer than 64 bytes at the end: found in
    // the 64 bytes that end where it ends, those before it left out, when
    // the text is that long.
    void LookLast() {
        const size_t left = m_size - m_block;
        if (m_size < kBlock) {
            m_crs = 0;
            m_tabs = 0;
            for (size_t i = 0; i < left; ++i) {
                m_crs |= static_cast<uint64_t>(m_data[m_block + i] == '\r' ? 1 : 0) << i;
                m_tabs |= static_cast<uint64_t>(m_data[m_block + i] == '\t' ? 1 : 0) << i;
            }
            return;
        }
        const char* text = m_data + m_size - kBlock;
        if constexpr (kWithTabs) {
            bytebits::MatchBits64(text, '\r', '\t', m_crs, m_tabs);
            m_tabs >>= kBlock - left;
        } else {
            m_crs = CrBits(text);
        }
        m_crs >>= kBlock - left;
    }

    // The CRs of 64 bytes: each 16 looked at in turn, with no loop.
    static uint64_t CrBits(const char* text) {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const auto bits = [&](size_t at) __attribute__((always_inline)) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return static_cast<uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))));
        };
        return bits(0) | bits(16) << 16 | bits(32) << 32 | bits(48) << 48;
#else
        return bytebits::MatchBits(text, kBlock, '\r');
#endif
    }

    const char* m_data;
    size_t m_size;
    // Blocks that start before this one hold 64 bytes.
    size_t m_wholeBlocksEnd;
    // The block of 64 bytes whose CRs (and TABs) not yet given m_crs (and
    // m_tabs) hold.
    size_t m_block;
    uint64_t m_crs = 0;
    uint64_t m_tabs = 0;
};

// Whether the month field (the monthSlot-th) of a data line is month in
// plain digits (1 to 12, one or two digits, a TAB after it).
bool SameMonth(std::string_view line, int monthSlot, int month) {
    if (month < 1 || month > 12) {
        return false;
    }
    size_t at = 0;
    if (monthSlot == 1) {
        at = line.find('\t');
        if (at == std::string_view::npos) {
            return false;
        }
        ++at;
    }
    const char tens = static_cast<char>('0' + month / 10);
    const char ones = static_cast<char>('0' + month % 10);
    if (month < 10) {
        return line.size() > at + 1 && line[at] == ones && line[at + 1] == '\t';
    }
    return line.size() > at + 2 && line[at] == tens && line[at + 1] == ones && line[at + 2] == '\t';
}

// SameMonth for a line whose month is its first field, as one compare of
// the line's first four bytes: the month's digits and its TAB under a mask.
// Made once per month, not once per record.
class MonthStart {
public:
    explicit MonthStart(int month) {
        if (month < 1 || month > 12) {
            return;  // no line matches
        }
        const auto byte = [](int shift, char c) {
            return static_cast<uint32_t>(static_cast<unsigned char>(c)) << shift;
        };
        if (month < 10) {
            m_bytes = byte(0, static_cast<char>('0' + month)) | byte(8, '\t');
            m_mask = 0xFFFF;
        } else {
            m_bytes = byte(0, static_cast<char>('0' + month / 10)) |
                      byte(8, static_cast<char>('0' + month % 10)) | byte(16, '\t');
            m_mask = 0xFFFFFF;
        }
    }
    // SameMonth(line, 0, month) for a line of two bytes or more that starts
    // at text, four bytes readable there.
    bool Starts(const char* text) const {
        uint32_t word = 0;
        std::memcpy(&word, text, sizeof word);
        return (word & m_mask) == m_bytes;
    }

private:
    uint32_t m_bytes = 1;  // never a masked word: no bits outside the mask
    uint32_t m_mask = 0;
};

// The lines of a run found from its bytes, up to the first that is no
// record of it or that stopBefore refuses: where the walk stands, and the
// year and month after the lines. Kept apart from the reader so that it
// stays in registers.
struct RunScan {
    size_t at;
    size_t lastStart;
    uint32_t lines;
    int year;
    int lastMonth;

    template <bool kWithTabs>
    void Lines(const char* data, size_t limit, int fileType,
               const CRecordFileReader::RunStop* stopBefore) {
        if (fileType == kDump) {
            Lines<kWithTabs, 1>(data, limit, fileType, stopBefore);
        } else {
            Lines<kWithTabs, 0>(data, limit, fileType, stopBefore);
        }
    }

    template <bool kWithTabs, int kMonthSlot>
    void Lines(const char* data, size_t limit, int fileType,
               const CRecordFileReader::RunStop* stopBefore) {
        size_t at = this->at;
        size_t lastStart = this->lastStart;
        uint32_t lines = this->lines;
        int year = this->year;
        int lastMonth = this->lastMonth;
        CrFinder<kWithTabs> crs(data, limit, at);
        bytebits::LineTabs tabs;
        MonthStart monthStart(kMonthSlot == 0 ? lastMonth : 0);
        while (at < limit) {
            size_t cr = crs.Next(at, &tabs);
            if constexpr (!kWithTabs && kMonthSlot == 0) {
                // Most records are of the month of the one before, which
                // changes nothing whether or not the rest of the date is
                // valid: they are passed over here, with nothing called.
                while (cr + 1 < limit && data[cr + 1] == '\n' && cr - at >= 2 &&
                       monthStart.Starts(data + at)) {
                    lastStart = at;
                    at = cr + 2;
                    ++lines;
                    cr = crs.Next(at);
                }
                if (at >= limit) {
                    break;
                }
            }
            // No CR, or a CR without its LF, which is part of the line:
            // ReadLine finds that end.
            if (cr + 1 >= limit || data[cr + 1] != '\n') {
                break;
            }
            // A line of the month of the one before is neither empty nor
            // keyed.
            const bool sameMonth = kMonthSlot == 0 && cr - at >= 2 && monthStart.Starts(data + at);
            // A keyed line ends the run; a ';' further on makes no line at
            // all, which CheckRunLine finds.
            if (!sameMonth && (cr == at || data[at] == ';')) {
                break;
            }
            const std::string_view line(data + at, cr - at);
            if constexpr (kWithTabs) {
                if ((*stopBefore)(line, tabs)) {
                    break;
                }
            }
            if (!sameMonth && (kMonthSlot == 0 || !SameMonth(line, kMonthSlot, lastMonth))) {
                int month = 0;
                const int date = CDataLine::PeekMonth(line, fileType, month);
                if (date < 0) {
                    break;
                }
                if (date == 1) {
                    if (month < lastMonth) {
                        ++year;
                    }
                    if (month != lastMonth && kMonthSlot == 0) {
                        monthStart = MonthStart(month);
                    }
                    lastMonth = month;
                }
            }
            lastStart = at;
            at = cr + 2;
            ++lines;
        }
        this->at = at;
        this->lastStart = lastStart;
        this->lines = lines;
        this->year = year;
        this->lastMonth = lastMonth;
    }
};

}  // namespace

int CRecordFileReader::TakeDataRun(int mode, DataRun& run, size_t maxBytes,
                                   const RunStop& stopBefore, const MarkedRun& marked) {
    run = DataRun{};
    if (m_runFailed) {
        return kLineFailed;
    }
    if (mode != m_mode || (mode != kLoaded && IsWalk(mode) == 0)) {
        return 0;
    }
    // Only right after a data line that was taken: the session, its line
    // order and the previous line type are then what every record of the
    // run finds.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (GetStatusCode() != 1 || GetLineType() != kDataLine || session == nullptr ||
        !session->CountsRecordsOnly(mode)) {
        return 0;
    }
    const std::string_view ahead = PeekReadAhead();
    if (ahead.empty()) {
        return 0;
    }
    const char* const data = ahead.data();
    size_t limit = std::min(ahead.size(), maxBytes);
    const int64_t start = GetReadAheadStart();
    int year = m_tokenizer.GetYear();
    int lastMonth = m_tokenizer.GetLastMonth();
    run.year = year;
    run.lastMonth = lastMonth;
    run.previousLineType = kDataLine;
    size_t at = 0;
    size_t lastStart = 0;
    uint32_t lines = 0;
    if (mode != kLoaded && (!stopBefore || marked)) {
        TakeMarkedRuns(start, data, limit, at, lastStart, lines, year, lastMonth,
                       stopBefore ? &marked : nullptr);
    }
    if (lines == 0) {
        // The TABs are found only for a stop test: the load asks for none.
        RunScan scan{at, lastStart, lines, year, lastMonth};
        if (stopBefore) {
            scan.Lines<true>(data, limit, m_fileType, &stopBefore);
        } else {
            scan.Lines<false>(data, limit, m_fileType, nullptr);
        }
        at = scan.at;
        lastStart = scan.lastStart;
        lines = scan.lines;
        year = scan.year;
        lastMonth = scan.lastMonth;
    }
    if (lines == 0) {
        return 0;
    }
    if (mode == kLoaded) {
        run.mark = m_marks.Add(CRunMarks::Mark{start,
                                               static_cast<uint32_t>(at),
                                               lines,
                                               static_cast<uint32_t>(lastStart),
                                               run.year,
                                               year,
                                               run.lastMonth,
                                               lastMonth,
                                               {}});
    }
    run.bytes = ahead.substr(0, at);
    run.chunk = HoldReadAhead();
    run.offset = static_cast<uint32_t>(start);
    run.firstLine = static_cast<uint32_t>(GetLineCount()) + 1;
    run.lines = lines;
    m_tokenizer.SetYearState(year, lastMonth);
    run.yearAfter = year;
    run.lastMonthAfter = lastMonth;
    if (m_recordsSince == 0) {
        m_recordsSince = run.firstLine;
    }
    if (mode != kExportWalk) {
        session->AddRecords(mode, kDataLine, static_cast<int>(lines));
    }
    SkipReadAhead(at, static_cast<int>(lines),
                  static_cast<uint32_t>(start) + static_cast<uint32_t>(lastStart));
    // The reader stands after the run's last line as after reading it.
    TakeAsLastLine(run.bytes.substr(lastStart, at - 2 - lastStart));
    m_body.clear();
    m_previousLineType = kDataLine;
    Succeed(kDataLine);
    return static_cast<int>(lines);
}

void CRecordFileReader::TakeMarkedRuns(int64_t start, const char* data, size_t& limit, size_t& at,
                                       size_t& lastStart, uint32_t& lines, int& year,
                                       int& lastMonth, const MarkedRun* marked) {
    for (const CRunMarks::Mark* mark = m_marks.At(start); mark != nullptr; mark = m_marks.Next()) {
        if (mark->start != start + static_cast<int64_t>(at) || mark->yearIn != year ||
            mark->monthIn != lastMonth || mark->bytes > limit - at ||
            (marked != nullptr && !(*marked)(mark->facts))) {
            break;
        }
        const size_t end = at + mark->bytes;
        // Bytes that are not the lines found at the load (a file changed
        // in place, its size and times kept) are read line by line.
        if (mark->bytes < 2 || data[end - 2] != '\r' || data[end - 1] != '\n' || data[at] == ';') {
            m_marks.Clear();
            break;
        }
        lastStart = at + mark->lastStart;
        at = end;
        lines += mark->lines;
        year = mark->yearOut;
        lastMonth = mark->monthOut;
        m_marks.CountTaken(1);
    }
    if (lines > 0) {
        return;
    }
    // Lines read one by one here end where a stretch starts or ends, so
    // that the walk takes the stretches after them whole.
    const int64_t edge = m_marks.NextEdge(start);
    if (edge > start && static_cast<uint64_t>(edge - start) < limit) {
        limit = static_cast<size_t>(edge - start);
    }
}

void CRecordFileReader::MarkRecalculable() {
    if (CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr) {
        if (session->IsRecalculable() == 0) {
            session->SetRecalculable(1);
        }
    }
}

void CRecordFileReader::FailRunLine(int status, std::string_view line, uint32_t lineNumber) {
    // The records counted from that line on were not taken.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    const auto counted = static_cast<uint32_t>(GetLineCount());
    if (session != nullptr && (m_mode == kLoaded || m_mode == kRecalculationWalk) &&
        m_recordsSince != 0 && lineNumber > m_recordsSince && lineNumber <= counted) {
        session->AddRecords(m_mode, kDataLine, -static_cast<int>(counted - lineNumber + 1));
    }
    m_runFailed = true;
    TakeAsLastLine(line);
    SetLineCount(static_cast<int>(lineNumber));
    if (status == kRunLineInvalid) {
        // As for such a line read here: no line of any type, reported at once.
        SetStatusAndType(kStatusLineNotFound, kInvalid);
        ReportError();
        return;
    }
    SetStatusAndType(status, kDataLine);
}
