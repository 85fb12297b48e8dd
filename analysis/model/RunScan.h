#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CRunMarks.h"

// Finding the lines of a run of plain records in bytes read ahead: where each
// line ends, whether it still is a record of the run, and the year its date
// falls in. Byte work alone, without the reader's state: the reader
// (CRecordFileReader::TakeDataRun) hands it the bytes and the year state and
// takes what it found.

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

// RunScan::SameMonth for a line whose month is its first field, as one compare of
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
    // RunScan::SameMonth(line, 0, month) for a line of two bytes or more that starts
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
// record of it or that a stop test refuses: where the walk stands, and the
// year and month after the lines. Kept apart from the reader so that it
// stays in registers.
struct RunScan {
    // Whether a run ends before this line, given the line's TABs found with
    // its line end.
    using Stop = std::function<bool(std::string_view line, const bytebits::LineTabs& tabs)>;
    // Whether a stretch a load found may be taken whole, by its facts.
    using Marked = std::function<bool(const CRunMarks::Facts& facts)>;

    // Where the next line starts, and where the last line found starts.
    size_t at = 0;
    size_t lastStart = 0;
    uint32_t lines = 0;
    // The year state (CDataLine::SetYearState) after the lines found.
    int year = 0;
    int lastMonth = 0;

    // The lines of data[at, limit) of a file of fileType, one by one, as far
    // as they are records of the run and stopBefore (if given) lets them.
    // A line is a record of the run when it ends in CR LF before limit, is
    // neither empty nor keyed, and its month is plain (a month that is no
    // month leaves the year as it is; one that is no number ends the run).
    void Lines(const char* data, size_t limit, int fileType, const Stop* stopBefore);
    // The stretches marks holds from start + at on (start: where data
    // starts in the file), whole, as far as they fit in limit, follow the
    // year state and marked (if given) takes them. None taken, limit is cut
    // to the next stretch's edge, so that the lines found one by one end
    // where the walk can take stretches whole again. A stretch whose bytes
    // are not lines (the file changed in place) clears the marks.
    void TakeMarkedRuns(CRunMarks& marks, int64_t start, const char* data, size_t& limit,
                        const Marked* marked);

    // Whether the month field (the monthSlot-th) of a data line is month in
    // plain digits (1 to 12, one or two digits, a TAB after it).
    static bool SameMonth(std::string_view line, int monthSlot, int month) {
        if (month < 1 || month > 12) {
            return false;
        }
        size_t field = 0;
        if (monthSlot == 1) {
            field = line.find('\t');
            if (field == std::string_view::npos) {
                return false;
            }
            ++field;
        }
        const char tens = static_cast<char>('0' + month / 10);
        const char ones = static_cast<char>('0' + month % 10);
        if (month < 10) {
            return line.size() > field + 1 && line[field] == ones && line[field + 1] == '\t';
        }
        return line.size() > field + 2 && line[field] == tens && line[field + 1] == ones &&
               line[field + 2] == '\t';
    }

private:
    template <bool kWithTabs, int kMonthSlot>
    void LinesOf(const char* data, size_t limit, int fileType, const Stop* stopBefore);
};
