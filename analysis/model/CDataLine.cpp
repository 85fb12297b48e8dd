#include "analysis/model/CDataLine.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CFileLineItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/GasExchange.h"
#include "analysis/model/ItemFields.h"
#include "analysis/model/RowDigits.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"

using namespace gasexchange;

// Where the columns of one file type stand.
struct CDataLine::Layout {
    int fileType;
    int lineType;     // line-type code of the file's data lines
    int monthSlot;    // MTH; DAY, HR, MIN and SEC follow it
    int recordSlot;   // RECORD of a dump, else -1
    int firstColumn;  // PT
    int endColumn;    // one past the last exported column
    const int* bits;  // selection bit of each column from firstColumn on
    bool computed;    // Ca, Ha, VPD and RH apply
    int co2r, co2d, mbr, mbd, tc, tl;
};

namespace {

constexpr int kDataBits[] = {CDataLine::kColPt,   CDataLine::kColCo2r, CDataLine::kColCo2d,
                             CDataLine::kColPar,  CDataLine::kColMbr,  CDataLine::kColMbd,
                             CDataLine::kColTc,   CDataLine::kColLar,  CDataLine::kColFlow,
                             CDataLine::kColEvap, CDataLine::kColGs,   CDataLine::kColLtc,
                             CDataLine::kColTl,   CDataLine::kColPn,   CDataLine::kColCi,
                             CDataLine::kColAtmp, CDataLine::kColSc};
constexpr int kClosedBits[] = {CDataLine::kColPt,  CDataLine::kColCo2r, CDataLine::kColCo2d,
                               CDataLine::kColPar, CDataLine::kColMbr,  CDataLine::kColMbd,
                               CDataLine::kColTc,  CDataLine::kColPn,   CDataLine::kColEvap,
                               CDataLine::kColGs,  CDataLine::kColAtmp, CDataLine::kColSc};

// Add-on columns (22 on) of a data line are never exported.
constexpr CDataLine::Layout kDataLayout{
    kFileTypeData, DataLineType::kCurrentData, 0, -1, 5, 22, kDataBits, true, 6, 7, 9, 10, 11, 17};
constexpr CDataLine::Layout kDumpLayout{
    kFileTypeDump, DataLineType::kDataDump, 1, 0, 6, 21, kDataBits, true, 7, 8, 10, 11, 12, 18};
constexpr CDataLine::Layout kClosedLayout{kFileTypeClosedSystem,
                                          DataLineType::kClosedSystemMeasurement,
                                          0,
                                          -1,
                                          5,
                                          17,
                                          kClosedBits,
                                          false,
                                          -1,
                                          -1,
                                          -1,
                                          -1,
                                          -1,
                                          -1};

const CDataLine::Layout* LayoutOf(int fileType) {
    switch (fileType) {
        case kFileTypeData:
        case kFileTypeRecalculated:
            return &kDataLayout;
        case kFileTypeDump:
            return &kDumpLayout;
        case kFileTypeClosedSystem:
            return &kClosedLayout;
        default:
            return nullptr;
    }
}

bool CaReplaces(int flags) {
    return (flags & CDataLine::kColAll) == 0 && (flags & CDataLine::kColCa) != 0;
}
bool HaReplaces(int flags) {
    return (flags & CDataLine::kColAll) == 0 && (flags & CDataLine::kColHa) != 0;
}

// Whether a column goes into the export. Ca (Ha) stands in the place of the
// difference column and hides the reference column; the placeholder of a
// missing line asks the same question, so both have the same columns.
bool IsSelected(const CDataLine::Layout& l, int slot, int flags) {
    if ((flags & CDataLine::kColAll) != 0) {
        return true;
    }
    if (l.computed) {
        if (CaReplaces(flags) && (slot == l.co2r || slot == l.co2d)) {
            return slot == l.co2d;
        }
        if (HaReplaces(flags) && (slot == l.mbr || slot == l.mbd)) {
            return slot == l.mbd;
        }
    }
    return (flags & l.bits[slot - l.firstColumn]) != 0;
}

// A column of the row that starts at rowStart in out.
void AppendColumn(std::string& out, size_t rowStart, std::string_view column) {
    if (out.size() > rowStart) {
        out += '\t';
    }
    out += column;
}

// printf's "%.2f" of the value: to_chars gives the same digits without the
// general formatter, which a row with these columns would call per record.
void AppendTwoDecimals(std::string& out, double value) {
    char text[32];
    const std::to_chars_result made =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (made.ec != std::errc()) {
        out += platform::Format("%.2f", value);
        return;
    }
    out.append(text, static_cast<size_t>(made.ptr - text));
}

// Copies text to to and gives the place after it: the short fields of a
// date in one or two moves each, not a call to the general copy.
[[gnu::always_inline]] inline char* PutText(char* to, std::string_view text) {
    const char* const from = text.data();
    const size_t n = text.size();
    if (n > 8) {
        std::memcpy(to, from, n);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + n - 2, from + n - 2, 2);
    } else if (n == 1) {
        *to = *from;
    }
    return to + n;
}

// Where the TABs of found (a word of a line's TABs, bit i for byte i of the
// word that starts at byte base) are, as the ends of fields first to first +
// count - 1. Four places a turn, whether or not there are four TABs left:
// the places have room for a word's TABs and a turn's beyond the fields, so
// that the turns end after a count that a line's words repeat, not TAB by
// TAB.
[[gnu::always_inline]] inline void PlaceTabs(unsigned* ends, uint64_t found, unsigned base,
                                             unsigned first, unsigned count) {
    const unsigned end = first + count;
    const auto one = [&](unsigned i) __attribute__((always_inline)) {
        // The top bit set too: a place past the TABs is any place, with no
        // test for none left.
        ends[i] = base + static_cast<unsigned>(std::countr_zero(found | (uint64_t{1} << 63)));
        found &= found - 1;
    };
    for (; first < end; first += 4) {
        one(first);
        one(first + 1);
        one(first + 2);
        one(first + 3);
    }
}

uint16_t DayOfWeek(int year, int month, int day) {
    // 1 January 1970 was a Thursday; Sunday is 0.
    const int64_t days = platform::DaysFromCivil(year, month, day);
    return static_cast<uint16_t>(((days % 7) + 11) % 7);
}

// The TABs of a line of up to 128 bytes (bit i of word i / 64 for byte i),
// and whether a NUL is among its bytes: 16 bytes at a time, those of a line
// of 16 bytes or more that do not fill 16 as the end of the 16 that end
// where it ends.
void ShortLineTabs(const char* text, size_t size, std::array<uint64_t, 2>& tabs, bool& nul) {
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i zero = _mm_setzero_si128();
        __m128i nuls = zero;
        const auto tabsAt = [&](size_t at) __attribute__((always_inline)) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(bytes, zero));
            return static_cast<uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab))));
        };
        // The whole 16s gathered in a register for each word.
        const size_t whole = size / 16 * 16;
        uint64_t low = 0;
        uint64_t high = 0;
        size_t i = 0;
        for (; i < std::min<size_t>(whole, 64); i += 16) {
            low |= tabsAt(i) << i;
        }
        for (; i < whole; i += 16) {
            high |= tabsAt(i) << (i - 64);
        }
        tabs[0] |= low;
        tabs[1] |= high;
        unsigned lastNuls = 0;
        if (i < size) {
            const size_t before = 16 - (size - i);  // bytes of the 16 already looked at
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
            tabs[i / 64] |=
                static_cast<uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab))) >> before)
                << (i % 64);
            lastNuls =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) >> before;
        }
        nul = lastNuls != 0 || _mm_movemask_epi8(nuls) != 0;
        return;
    }
#endif
    unsigned count = 0;
    bool blockNul = false;
    bytebits::TabBits(text, text, std::min<size_t>(64, size), tabs[0], count, blockNul);
    nul = blockNul;
    if (size > 64) {
        bytebits::TabBits(text, text + 64, size - 64, tabs[1], count, blockNul);
        nul = nul || blockNul;
    }
}

// A run's next line in text[0, size): where its CR is (size when there is
// none), its TABs as ShortLineTabs gives them while it is no longer than 128
// bytes, and whether a ';' or a NUL is among its bytes (odd). Each byte up
// to the CR is looked at once for all four; the bytes from readable up to
// text + size may be read. The first `plain` bytes (0, or 128 of a line
// longer than that) are known to hold no CR, ';' or NUL, their TABs in
// tabs.
[[gnu::always_inline]] inline size_t ScanRunLine(const char* readable, const char* text,
                                                 size_t size, size_t plain,
                                                 std::array<uint64_t, 2>& tabs, bool& odd) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i zero = _mm_setzero_si128();
    const auto bitsOf = [](__m128i bytes, __m128i wanted) __attribute__((always_inline)) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    };
    const auto oddOf = [&](__m128i bytes) __attribute__((always_inline)) {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon), _mm_cmpeq_epi8(bytes, zero));
    };
    // The odd bytes of the whole 16s before the one with the CR, gathered;
    // those of that one before the CR.
    __m128i odds = zero;
    unsigned lastOdds = 0;
    size_t end = size;
    size_t at = plain;
    const size_t whole = size >= 16 ? size - 15 : 0;  // where a whole 16 may start
    // The whole 16s from at up to stop, their TABs into word (bit 0 for
    // byte base) while kTabs: true at the CR.
    const auto sixteens = [&]<bool kTabs>(uint64_t & word, size_t base, size_t stop)
        __attribute__((always_inline)) {
        for (const size_t last = std::min(stop, whole); at < last; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const unsigned crs = bitsOf(bytes, cr);
            if (crs != 0) {
                const unsigned before = (1u << std::countr_zero(crs)) - 1;
                if constexpr (kTabs) {
                    word |= static_cast<uint64_t>(bitsOf(bytes, tab) & before) << (at - base);
                }
                lastOdds = static_cast<unsigned>(_mm_movemask_epi8(oddOf(bytes))) & before;
                end = at + static_cast<size_t>(std::countr_zero(crs));
                return true;
            }
            if constexpr (kTabs) {
                word |= static_cast<uint64_t>(bitsOf(bytes, tab)) << (at - base);
            }
            odds = _mm_or_si128(odds, oddOf(bytes));
        }
        return false;
    };
    uint64_t low = plain > 0 ? tabs[0] : 0;
    uint64_t high = plain > 0 ? tabs[1] : 0;
    const bool found = sixteens.template operator()<true>(low, 0, 64) ||
                       sixteens.template operator()<true>(high, 64, 128) ||
                       sixteens.template operator()<false>(high, 0, size);
    if (!found && at < size) {
        // Fewer than 16 bytes left at the end of the run.
        const auto addTab = [&](uint64_t bits, size_t from) {
            if (from < 64) {
                low |= bits << from;
            } else if (from < 128) {
                high |= bits << (from - 64);
            }
        };
        if (static_cast<size_t>(text + size - readable) >= 16) {
            // As the end of the 16 that end where they end.
            const unsigned shift = static_cast<unsigned>(16 - (size - at));
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
            const unsigned crs = bitsOf(bytes, cr) >> shift;
            const unsigned before = crs != 0 ? (1u << std::countr_zero(crs)) - 1 : ~0u;
            addTab(bitsOf(bytes, tab) >> shift & before, at);
            lastOdds = (static_cast<unsigned>(_mm_movemask_epi8(oddOf(bytes))) >> shift) & before;
            end = crs != 0 ? at + static_cast<size_t>(std::countr_zero(crs)) : size;
        } else {
            for (; at < size; ++at) {
                const char c = text[at];
                if (c == '\r') {
                    end = at;
                    break;
                }
                addTab(c == '\t' ? 1 : 0, at);
                lastOdds |= c == ';' || c == '\0' ? 1 : 0;
            }
        }
    }
    tabs = {low, high};
    odd = lastOdds != 0 || _mm_movemask_epi8(odds) != 0;
    return end;
#else
    const void* found = std::memchr(text, '\r', size);
    const size_t end =
        found == nullptr ? size : static_cast<size_t>(static_cast<const char*>(found) - text);
    bool nul = false;
    tabs = {};
    if (end <= 128) {
        ShortLineTabs(text, end, tabs, nul);
    }
    odd = std::memchr(text, ';', end) != nullptr || std::memchr(text, '\0', end) != nullptr;
    (void)readable;
    (void)plain;
    return end;
#endif
}

}  // namespace

CDataLine::CDataLine() : CDataLine(platform::SteadyClock()) {}

CDataLine::CDataLine(const platform::Clock& clock) {
    m_year = platform::LocalNow(clock).year;
}

int CDataLine::Split(std::string_view line) {
    if (line.size() <= kPlacedBytes) {
        // A record mostly has its TABs where the record cut before had
        // them: its blocks' TABs are found first, and where they are those
        // of the line placed last, the ends stand in place already.
        std::array<uint64_t, 2> found{};
        bool nuls = false;
        ShortLineTabs(line.data(), line.size(), found, nuls);
        return SplitShort(line, found, nuls);
    }
    m_fieldCount = 0;
    m_hasNul = false;
    m_allEndsRead = false;
    m_placedSize = 0;
    const char* const text = line.data();
    const size_t size = line.size();
    // The fields' ends are found in the pass that counts them, the TABs of
    // 64 bytes at a time. Where a field starts follows from the end before
    // it.
    unsigned tabs = 0;
    bool nuls = false;
    for (size_t block = 0; block < size; block += 64) {
        uint64_t found = 0;
        unsigned count = 0;
        bool nul = false;
        bytebits::TabBits(text, text + block, std::min<size_t>(64, size - block), found, count,
                          nul);
        nuls = nuls || nul;
        PlaceTabs(m_ends.data(), found, static_cast<unsigned>(block), tabs, count);
        tabs += count;
        if (tabs >= static_cast<unsigned>(kMaxFields)) {
            return -1;
        }
    }
    if (tabs == 0) {
        return 0;
    }
    m_ends[tabs] = static_cast<unsigned>(size);
    m_fieldCount = static_cast<int>(tabs) + 1;
    m_endsPlaced = tabs + 1;
    m_hasNul = nuls;
    if (m_hasNul) {
        PlaceNulEnds(line, tabs);
    }
    return m_fieldCount;
}

[[gnu::always_inline]] inline int CDataLine::SplitShort(std::string_view line,
                                                        const std::array<uint64_t, 2>& found,
                                                        bool nuls) {
    m_fieldCount = 0;
    m_hasNul = false;
    // A walk that reads every end of its lines gets them all at once.
    const bool allRead = m_allEndsRead;
    m_allEndsRead = false;
    const size_t size = line.size();
    const auto place = [this](uint64_t bits, size_t block, unsigned first, unsigned count)
        __attribute__((always_inline)) {
        PlaceTabs(m_ends.data(), bits, static_cast<unsigned>(block), first, count);
    };
    if (!nuls && size == m_placedSize && found[0] == m_placedTabs[0] &&
        found[1] == m_placedTabs[1]) {
        m_fieldCount = static_cast<int>(m_placedCount) + 1;
        m_placedAgain = true;
        return m_fieldCount;
    }
    const std::array<unsigned, 2> count = bytebits::CountPair(found);
    const unsigned tabs = count[0] + count[1];
    if (tabs >= static_cast<unsigned>(kMaxFields)) {
        return -1;
    }
    if (tabs == 0) {
        return 0;
    }
    m_fieldCount = static_cast<int>(tabs) + 1;
    if (nuls || allRead) {
        place(found[0], 0, 0, count[0]);
        place(found[1], 64, count[0], count[1]);
        m_ends[tabs] = static_cast<unsigned>(size);
        m_endsPlaced = tabs + 1;
    } else {
        // The first ends only: LaterEnd places the others from the TABs
        // kept here.
        if (count[0] >= kFirstEnds) {
            // Mostly: the first word has them all, two ends stored at once
            // (the top bit set: no test for a word of none).
            uint64_t bits = found[0];
            const auto next = [&bits]() __attribute__((always_inline)) {
                const auto end =
                    static_cast<uint64_t>(std::countr_zero(bits | (uint64_t{1} << 63)));
                bits &= bits - 1;
                return end;
            };
            const auto pair = [&](size_t i) __attribute__((always_inline)) {
                const uint64_t first = next();
                const uint64_t both = first | next() << 32;
                std::memcpy(&m_ends[i], &both, sizeof both);
            };
            static_assert(kFirstEnds == 8);
            pair(0);
            pair(2);
            pair(4);
            pair(6);
        } else {
            place(found[0], 0, 0, count[0]);
            place(found[1], 64, count[0], std::min(count[1], kFirstEnds - count[0]));
        }
        m_endsPlaced = std::min(tabs, kFirstEnds);
        if (tabs < kFirstEnds) {
            m_ends[tabs] = static_cast<unsigned>(size);
            m_endsPlaced = tabs + 1;
        }
    }
    if (!nuls) {
        m_placedSize = size;
        m_placedTabs = found;
        m_placedCount = tabs;
        m_placedLow = count[0];
        m_placedAgain = false;
        return m_fieldCount;
    }
    m_placedSize = 0;
    m_hasNul = true;
    PlaceNulEnds(line, tabs);
    return m_fieldCount;
}

void CDataLine::PlaceNulEnds(std::string_view line, unsigned tabs) {
    // A field read as a C string ends at its first NUL: its start is then
    // kept apart.
    unsigned start = 0;
    for (size_t f = 0; f <= tabs; ++f) {
        const unsigned tab = m_ends[f];
        const std::string_view field = line.substr(start, tab - start);
        m_nulStarts[f] = start;
        m_ends[f] = start + static_cast<unsigned>(std::min(field.find('\0'), field.size()));
        start = tab + 1;
    }
}

unsigned CDataLine::LaterEnd(size_t i) const {
    if (i >= m_placedCount) {
        return static_cast<unsigned>(m_placedSize);  // the last field ends with the line
    }
    PlaceAllEnds();
    return m_ends[i];
}

void CDataLine::PlaceAllEnds() const {
    m_allEndsRead = true;
    const unsigned low = m_placedLow;
    const unsigned tabs = m_placedCount;
    PlaceTabs(m_ends.data(), m_placedTabs[0], 0, 0, low);
    PlaceTabs(m_ends.data(), m_placedTabs[1], 64, low, tabs - low);
    m_ends[tabs] = static_cast<unsigned>(m_placedSize);
    m_endsPlaced = tabs + 1;
}

unsigned CDataLine::LaterEndOnly(size_t i) const {
    if (i >= m_placedCount) {
        return static_cast<unsigned>(m_placedSize);
    }
    if (m_placedAgain) {
        // Lines of the same TABs come in runs: the ends serve those after.
        PlaceAllEnds();
        return m_ends[i];
    }
    // TAB i of the line, from the word it is in.
    auto tab = static_cast<unsigned>(i);
    uint64_t found = m_placedTabs[0];
    unsigned base = 0;
    if (tab >= m_placedLow) {
        tab -= m_placedLow;
        found = m_placedTabs[1];
        base = 64;
    }
    for (; tab > 0; --tab) {
        found &= found - 1;
    }
    return base + static_cast<unsigned>(std::countr_zero(found));
}

// Every record of a walk is cut: no calls between the cut and its TAB search.
template <typename SplitLine>
[[gnu::always_inline]] inline int CDataLine::CheckFileType(SplitLine&& split, int required1,
                                                           int required2, int failLineType,
                                                           int storedType) {
    m_fileType = kNoFileType;
    const int count = split();
    if (count != required1 && count != required2) {
        SetStatusAndType(kItemFieldCount, failLineType);
        return 0;
    }
    m_fileType = storedType;
    return 1;
}

template <typename SplitLine>
[[gnu::always_inline]] inline int CDataLine::CutWith(int fileType, SplitLine&& split) {
    switch (fileType) {
        case kFileTypeData:
        case kFileTypeRecalculated:
            // Older files were written without the ten add-on columns.
            return CheckFileType(split, 22, 32, DataLineType::kCurrentData, kFileTypeData);
        case kFileTypeDump:
            return CheckFileType(split, 21, 21, DataLineType::kDataDump, kFileTypeDump);
        case kFileTypeClosedSystem:
            return CheckFileType(split, 17, 17, DataLineType::kClosedSystemMeasurement,
                                 kFileTypeClosedSystem);
        default:
            SetStatusAndType(kItemUnknownFileType, kNoLineType);
            return 0;
    }
}

[[gnu::always_inline]] inline int CDataLine::Cut(std::string_view line, int fileType) {
    return CutWith(
        fileType, [&]() __attribute__((always_inline)) { return Split(line); });
}

int CDataLine::Tokenize(std::string_view line, int fileType) {
    m_buffer.assign(line);
    m_isInPlace = false;
    return Cut(m_buffer, fileType);
}

int CDataLine::TokenizeInPlace(std::string_view line, int fileType) {
    m_inPlace = line;
    m_isInPlace = true;
    return Cut(line, fileType);
}

int CDataLine::CutShortRunLine(std::string_view line, std::array<uint64_t, 2> tabs, int fileType) {
    return CutWith(
        fileType, [&]() __attribute__((always_inline)) { return SplitShort(line, tabs, false); });
}

int CDataLine::CutAnyRunLine(const char* readable, std::string_view& rest, int fileType,
                             std::string_view& line, size_t plain, std::array<uint64_t, 2> tabs) {
    bool odd = false;
    const size_t end = ScanRunLine(readable, rest.data(), rest.size(), plain, tabs, odd);
    line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 2, rest.size()));
    bool nul = false;
    if (odd) {
        if (line.find(';') != std::string_view::npos) {
            return kSemicolonLine;
        }
        nul = true;
    }
    m_inPlace = line;
    m_isInPlace = true;
    if (line.size() > kPlacedBytes) {
        return CutWith(
            fileType, [&]() __attribute__((always_inline)) { return Split(line); });
    }
    return CutWith(
        fileType, [&]() __attribute__((always_inline)) { return SplitShort(line, tabs, nul); });
}

void CDataLine::SetStartYear(const CSessionTimeItem& sessionTime) {
    m_year = sessionTime.GetYear();
    m_lastMonth = 0;
}

int CDataLine::PeekMonth(std::string_view line, int fileType, int& month) {
    const Layout* layout = LayoutOf(fileType);
    if (layout == nullptr) {
        return -1;
    }
    const char* at = line.data();
    const char* const end = at + line.size();
    for (int skip = 0; skip < layout->monthSlot; ++skip) {
        const void* tab = std::memchr(at, '\t', static_cast<size_t>(end - at));
        if (tab == nullptr) {
            return -1;
        }
        at = static_cast<const char*>(tab) + 1;
    }
    // 1 to 7 digits and a TAB, read as GetIntField reads them.
    const char* const first = at;
    int value = 0;
    while (at < end && static_cast<unsigned>(*at - '0') <= 9) {
        value = value * 10 + (*at - '0');
        ++at;
        if (at - first > 7) {
            return -1;
        }
    }
    if (at == first || at == end || *at != '\t') {
        return -1;
    }
    if (value < 1 || value > 12) {
        return 0;
    }
    month = value;
    return 1;
}

int CDataLine::CheckMonth(const std::string& text) {
    int32_t month = 0;
    if (m_parser.CheckInt(text, 12, 1, 0, 0, &month) != CValueParser::kGood) {
        return 0;
    }
    return CheckMonth(month);
}

std::string_view CDataLine::GetFieldText(int index) const {
    if (index < 0 || index >= m_fieldCount) {
        return {};
    }
    return Field(static_cast<size_t>(index));
}

float CDataLine::GetField(int index) const {
    if (index < 0 || index > m_fieldCount) {
        return kNoField;
    }
    if (index == m_fieldCount) {
        return 0.0f;  // one past the last field is empty, never an older line's
    }
    return static_cast<float>(platform::CStrToD(GetFieldText(index)));
}

int CDataLine::GetIntFieldAsFloat(int index) const {
    return itemfields::TruncToInt32(GetField(index));
}

int CDataLine::IsCuvetteLine() const {
    if (m_fileType != kFileTypeData || m_fieldCount <= 5) {
        return 0;
    }
    const int pt = ShortIntField(5);
    return pt == 4 || pt == 5 ? 1 : 0;
}

int CDataLine::GetMonth() const {
    const Layout* layout = LayoutOf(m_fileType);
    if (layout == nullptr || m_fieldCount <= layout->monthSlot) {
        return 0;
    }
    return ShortIntField(static_cast<size_t>(layout->monthSlot));
}

int CDataLine::OtherIntField(size_t index) const {
    return GetIntField(static_cast<int>(index));
}

FluorSystemTime CDataLine::GetDateTime() const {
    FluorSystemTime t;
    ReadDateTime(t);
    return t;
}

void CDataLine::ReadDateTimeAnew(FluorSystemTime& t) const {
    const Layout* layout = LayoutOf(m_fileType);
    if (layout == nullptr || m_fieldCount < layout->monthSlot + 5) {
        t = {};
        return;
    }
    // The month's place known here, its fields' places are found at once.
    if (layout->monthSlot == 0) {
        DateTimeAt<0>(t);
    } else {
        DateTimeAt<1>(t);
    }
}

template <size_t slot>
void CDataLine::DateTimeAt(FluorSystemTime& t) const {
    // Records come second after second: where the text from the month to
    // the seconds is that of the date read last, in the same year, only the
    // seconds are read. The text's bytes are compared as two words, read
    // where the line has them.
    const std::string_view text = Text();
    const size_t from = FirstStart(slot);
    const size_t length = FirstStart(slot + 4) - from;
    bool same = false;
    uint64_t low = 0;
    uint64_t high = 0;
    uint64_t maskLow = ~uint64_t{0};
    uint64_t maskHigh = ~uint64_t{0};
    if (!m_hasNul && length <= 16 && from + 16 <= text.size()) {
        if (length < 8) {
            maskLow = (uint64_t{1} << (8 * length)) - 1;
        }
        if (length <= 8) {
            maskHigh = 0;
        } else if (length < 16) {
            maskHigh = (uint64_t{1} << (8 * (length - 8))) - 1;
        }
        low = bytebits::Word(text.data() + from) & maskLow;
        high = bytebits::Word(text.data() + from + 8) & maskHigh;
        same = m_dateKnown && low == m_dateLow && high == m_dateHigh && length == m_dateLength &&
               m_year == m_dateTime.wYear;
    }
    if (same) {
        SameMinuteDate(slot + 4, t);
        return;
    }
    platform::DateTime dt;
    dt.year = m_year;
    dt.month = ShortIntField(slot);
    dt.day = ShortIntField(slot + 1);
    dt.hour = ShortIntField(slot + 2);
    dt.minute = ShortIntField(slot + 3);
    dt.second = ShortIntField(slot + 4);
    if (dt.year < 0 || dt.year > 9999 || !platform::IsValidDateTime(dt)) {
        t = {};
        return;
    }
    t = {};
    t.wYear = static_cast<uint16_t>(dt.year);
    t.wMonth = static_cast<uint16_t>(dt.month);
    // A file's records run day after day: the weekday is worked out once a day.
    const int date = (dt.year * 16 + dt.month) * 32 + dt.day;
    if (date != m_weekdayDate) {
        m_weekday = DayOfWeek(dt.year, dt.month, dt.day);
        m_weekdayDate = date;
    }
    t.wDayOfWeek = m_weekday;
    t.wDay = static_cast<uint16_t>(dt.day);
    t.wHour = static_cast<uint16_t>(dt.hour);
    t.wMinute = static_cast<uint16_t>(dt.minute);
    t.wSecond = static_cast<uint16_t>(dt.second);
    // Kept for the next record when the text was read as words: a valid
    // date, so any second of its minute is one too.
    m_dateKnown = length <= 16 && from + 16 <= text.size() && !m_hasNul;
    m_dateLow = low;
    m_dateHigh = high;
    m_dateMaskLow = maskLow;
    m_dateMaskHigh = maskHigh;
    m_dateLength = length;
    m_dateTime = t;
}

void CDataLine::AppendDatePart(std::string& out, size_t rowStart, const Layout& l, int dateLayout,
                               int isValues, int year) const {
    const bool afterColumn = out.size() > rowStart;
    // A row is made only of a line with its date fields.
    const auto slot = static_cast<size_t>(l.monthSlot);
    if (isValues == 1 && !m_hasNul &&
        AppendDateOfFields(out, afterColumn, slot, dateLayout, year)) {
        return;
    }
    const std::string_view mth = Field(slot);
    const std::string_view day = Field(slot + 1);
    const std::string_view hr = Field(slot + 2);
    const std::string_view min = Field(slot + 3);
    const std::string_view sec = Field(slot + 4);
    if (isValues == 0 && dateLayout != kDateColumns) {
        AppendColumn(out, rowStart, dateLayout == kDateDmy ? "DMY" : "MDY");
        return;
    }
    const bool yearInFour = dateLayout != kDateColumns && year >= 0 && year <= 9999;
    if (dateLayout != kDateColumns && !yearInFour) {
        const std::string_view first = dateLayout == kDateDmy ? day : mth;
        const std::string_view second = dateLayout == kDateDmy ? mth : day;
        AppendColumn(out, rowStart, {});
        out.append(first).append(1, '/').append(second).append(1, '/');
        out += platform::Format("%04d", year);
        out.append(1, ' ').append(hr).append(1, ':').append(min).append(1, ':').append(sec);
        return;
    }
    // Written for every record: the part is put together on the stack,
    // field by field in a few moves, and appended at once.
    const size_t length = (afterColumn ? 1 : 0) + day.size() + mth.size() + hr.size() + min.size() +
                          sec.size() + (yearInFour ? 9 : 4);
    constexpr size_t kRoom = 64;
    constexpr size_t kMove = 8;
    // Beyond the room, space for the last field's whole move.
    char small[kRoom + kMove];
    std::string large;
    const bool onStack = length <= kRoom;
    if (!onStack) {
        large.resize(length);
    }
    char* const begin = onStack ? small : large.data();
    char* to = begin;
    // A field of up to eight bytes is moved as eight: the line goes on
    // after its date fields, and the bytes after the field are written over
    // by what follows it.
    const char* const lineEnd = Text().data() + Text().size();
    const auto put = [&to, onStack, lineEnd](std::string_view field, char after) {
        if (onStack && field.size() <= kMove &&
            static_cast<size_t>(lineEnd - field.data()) >= kMove) {
            std::memcpy(to, field.data(), kMove);
            to += field.size();
        } else {
            to = PutText(to, field);
        }
        if (after != '\0') {
            *to++ = after;
        }
    };
    if (afterColumn) {
        *to++ = '\t';
    }
    if (dateLayout == kDateColumns) {
        put(day, '\t');
        put(mth, '\t');
        put(hr, '\t');
        put(min, '\t');
        put(sec, '\0');
    } else {
        put(dateLayout == kDateDmy ? day : mth, '/');
        put(dateLayout == kDateDmy ? mth : day, '/');
        *to++ = static_cast<char>('0' + year / 1000);
        *to++ = static_cast<char>('0' + year / 100 % 10);
        *to++ = static_cast<char>('0' + year / 10 % 10);
        *to++ = static_cast<char>('0' + year % 10);
        *to++ = ' ';
        put(hr, ':');
        put(min, ':');
        put(sec, '\0');
    }
    out.append(begin, length);
}

size_t CDataLine::DateOfFieldsLength(bool afterColumn, size_t slot, int dateLayout,
                                     int year) const {
    const bool columns = dateLayout == kDateColumns;
    if (!columns &&
        (year < 0 || year > 9999 || (dateLayout != kDateDmy && dateLayout != kDateMdy))) {
        return 0;
    }
    // The fields' text with its four TABs; a time adds "/YYYY " and a TAB
    // less.
    const unsigned mthStart = FirstStart(slot);
    const unsigned secEnd = FirstEnd(slot + 4);
    const size_t length = (afterColumn ? 1 : 0) + (secEnd - mthStart) + (columns ? 0 : 5);
    if (length > kDateRoom || secEnd > Text().size()) {
        return 0;
    }
    return length;
}

char* CDataLine::PutDateOfFields(char* to, bool afterColumn, size_t slot, int dateLayout,
                                 int year) const {
    // The five fields stand one after another with a TAB between them: the
    // hour, minute and second go at once, their TABs made colons where the
    // layout writes a time.
    const bool columns = dateLayout == kDateColumns;
    const unsigned mthStart = FirstStart(slot);
    const unsigned mthEnd = FirstEnd(slot);
    const unsigned dayEnd = FirstEnd(slot + 1);
    const unsigned timeStart = dayEnd + 1;
    const unsigned secEnd = FirstEnd(slot + 4);
    const char* const text = Text().data();
    const std::string_view mth(text + mthStart, mthEnd - mthStart);
    const std::string_view day(text + mthEnd + 1, dayEnd - mthEnd - 1);
    if (afterColumn) {
        *to++ = '\t';
    }
    const bool dayFirst = columns || dateLayout == kDateDmy;
    to = PutText(to, dayFirst ? day : mth);
    *to++ = columns ? '\t' : '/';
    to = PutText(to, dayFirst ? mth : day);
    if (columns) {
        *to++ = '\t';
        return PutText(to, std::string_view(text + timeStart, secEnd - timeStart));
    }
    *to++ = '/';
    to = rowdigits::PutFourDigits(to, static_cast<uint32_t>(year));
    *to++ = ' ';
    char* const time = to;
    to = PutText(to, std::string_view(text + timeStart, secEnd - timeStart));
    time[FirstEnd(slot + 2) - timeStart] = ':';
    time[FirstEnd(slot + 3) - timeStart] = ':';
    return to;
}

bool CDataLine::AppendDateOfFields(std::string& out, bool afterColumn, size_t slot, int dateLayout,
                                   int year) const {
    const size_t length = DateOfFieldsLength(afterColumn, slot, dateLayout, year);
    if (length == 0) {
        return false;
    }
    char part[kDateRoom];
    out.append(part, static_cast<size_t>(
                         PutDateOfFields(part, afterColumn, slot, dateLayout, year) - part));
    return true;
}

int CDataLine::FormatExportLineWithDate(std::string& line, int fileType, int dateLayout,
                                        int columnFlags, int isValues) {
    const Layout* layout = LayoutOf(fileType);
    if (layout == nullptr) {
        SetStatusAndType(kItemUnknownFileType, kNoLineType);
        return 0;
    }
    const Layout& l = *layout;
    // The line's text becomes this object's copy without copying, and the
    // row is written into the caller's string in its place. A refusal gives
    // the caller its line back.
    m_buffer.swap(line);
    m_isInPlace = false;
    const auto refuse = [this, &line]() {
        line.assign(m_buffer);
        return 0;
    };
    if (Cut(m_buffer, fileType) != 1 || m_fieldCount <= 6) {
        return refuse();
    }
    if (isValues == 1 && CheckMonth(std::string(GetFieldText(l.monthSlot))) == 0) {
        // Said in the status, so that the refusal is not taken for success.
        SetStatusAndType(kItemInvalidValues, l.lineType);
        return refuse();
    }
    std::string& out = line;
    out.clear();
    out.reserve(m_buffer.size() + 64);
    switch (AppendRow(out, l, dateLayout, columnFlags, isValues, m_year)) {
        case kRowMade:
            return 1;
        case kRowNoDateLayout:
            if (isValues == 0) {
                line = "DMY Error";
                return 0;
            }
            return refuse();
    }
    return 0;
}

int CDataLine::FormatCutExportLine(std::string& row, int fileType, int dateLayout, int columnFlags,
                                   int year) {
    row.clear();
    return AppendCutExportLine(row, fileType, dateLayout, columnFlags, year);
}

int CDataLine::AppendCutExportLine(std::string& row, int fileType, int dateLayout, int columnFlags,
                                   int year) {
    const Layout* layout = LayoutOf(fileType);
    if (layout == nullptr) {
        SetStatusAndType(kItemUnknownFileType, kNoLineType);
        return 0;
    }
    const Layout& l = *layout;
    // Cut for another layout: cut again for this one.
    if ((m_fileType != l.fileType && Cut(Text(), fileType) != 1) || m_fieldCount <= 6) {
        return 0;
    }
    // Plain digits are read at once; any other text as the parser reads it.
    const std::string_view monthText = FirstField(static_cast<size_t>(l.monthSlot));
    int month = 0;
    const bool plain = ReadDigits(monthText, month);
    if ((!plain &&
         m_parser.CheckInt(std::string(monthText), 12, 1, 0, 0, &month) != CValueParser::kGood) ||
        month < 1 || month > 12) {
        SetStatusAndType(kItemInvalidValues, l.lineType);
        return 0;
    }
    return AppendRow(row, l, dateLayout, columnFlags, 1, year) == kRowMade ? 1 : 0;
}

[[gnu::always_inline]] inline bool CDataLine::IsCommonRow(const Layout& l, int dateLayout,
                                                          int columnFlags, int year) const {
    return (columnFlags & kColAll) != 0 && l.recordSlot < 0 && !m_hasNul &&
           l.firstColumn < m_fieldCount &&
           (dateLayout == kDateColumns ||
            ((dateLayout == kDateDmy || dateLayout == kDateMdy) && year >= 0 && year <= 9999));
}

char* CDataLine::PutDayPartAnew(char* to, std::string_view text, unsigned timeStart, int dateLayout,
                                int year, bool checkMonth) {
    constexpr size_t slot = kCommonDateSlot;
    const unsigned mthStart = FirstStart(slot);
    const unsigned length = timeStart - mthStart;
    const bool keyed = length <= 8 && mthStart + 8 <= text.size();
    int month = 0;
    if (checkMonth && (!ShortDigits(slot, month) || month < 1 || month > 12)) {
        return nullptr;
    }
    const unsigned mthEnd = FirstEnd(slot);
    const std::string_view mth(text.data() + mthStart, mthEnd - mthStart);
    const std::string_view day(text.data() + mthEnd + 1, timeStart - mthEnd - 2);
    const bool columns = dateLayout == kDateColumns;
    const bool dayFirst = columns || dateLayout == kDateDmy;
    char* const start = to;
    to = PutText(to, dayFirst ? day : mth);
    *to++ = columns ? '\t' : '/';
    to = PutText(to, dayFirst ? mth : day);
    if (columns) {
        *to++ = '\t';
    } else {
        *to++ = '/';
        to = rowdigits::PutFourDigits(to, static_cast<uint32_t>(year));
        *to++ = ' ';
    }
    if (keyed) {
        // A key of up to eight bytes gives up to thirteen: they fit.
        m_dayKeyLength = length;
        m_dayKeyMask = ~uint64_t{0} >> (64 - 8 * length);
        m_dayKey = bytebits::Word(text.data() + mthStart) & m_dayKeyMask;
        m_dayYear = year;
        m_dayLayout = dateLayout;
        m_dayLength = static_cast<size_t>(to - start);
        std::memcpy(m_dayText.data(), start, m_dayLength);
    }
    return to;
}

CDataLine::CommonRows CDataLine::CommonRowsOf(int fileType, int dateLayout, int columnFlags) {
    // The date's fields stand right before the first column, and the first
    // ends are always placed.
    static_assert(kDataLayout.monthSlot == kCommonDateSlot &&
                  kClosedLayout.monthSlot == kCommonDateSlot);
    static_assert(kDataLayout.firstColumn == kDataLayout.monthSlot + 5 &&
                  kClosedLayout.firstColumn == kClosedLayout.monthSlot + 5);
    static_assert(kDataLayout.monthSlot + 4 < static_cast<int>(kFirstEnds) &&
                  kClosedLayout.monthSlot + 4 < static_cast<int>(kFirstEnds));
    // A line of more than 6 fields has the first column.
    static_assert(kDataLayout.firstColumn <= 6 && kClosedLayout.firstColumn <= 6);
    static_assert(kFileTypeData != 0 && kFileTypeClosedSystem != 0);
    CommonRows rows;
    const Layout* const layout = LayoutOf(fileType);
    if (layout == nullptr || (columnFlags & kColAll) == 0 || layout->recordSlot >= 0 ||
        (dateLayout != kDateColumns && dateLayout != kDateDmy && dateLayout != kDateMdy)) {
        return rows;
    }
    rows.fileType = layout->fileType;
    rows.dateLayout = dateLayout;
    rows.endColumn = layout->endColumn;
    rows.lastYear = dateLayout == kDateColumns ? ~0u : 9999;
    rows.cuvetteColumns = layout->computed && (columnFlags & kColVpdRh) != 0;
    return rows;
}

int CDataLine::AppendRow(std::string& out, const Layout& l, int dateLayout, int columnFlags,
                         int isValues, int year) {
    // The date's ends and the one before the first column are among the
    // ends a cut places first.
    static_assert(kDataLayout.monthSlot + 4 < static_cast<int>(kFirstEnds) &&
                  kDumpLayout.monthSlot + 4 < static_cast<int>(kFirstEnds) &&
                  kClosedLayout.monthSlot + 4 < static_cast<int>(kFirstEnds));
    static_assert(kDataLayout.firstColumn <= static_cast<int>(kFirstEnds) &&
                  kDumpLayout.firstColumn <= static_cast<int>(kFirstEnds) &&
                  kClosedLayout.firstColumn <= static_cast<int>(kFirstEnds));
    const size_t rowStart = out.size();
    const int end = std::min(l.endColumn, m_fieldCount);
    int slot = l.firstColumn;
    // A record's row of every column fits the stack and goes out in one
    // append.
    constexpr size_t kRowRoom = 320;
    if (isValues == 1 && CutExportRowRoom() <= kRowRoom &&
        IsCommonRow(l, dateLayout, columnFlags, year)) {
        char row[kRowRoom];
        const char* const rowEnd = PutCommonRow(row, l.endColumn, dateLayout, year, false);
        out.append(row, static_cast<size_t>(rowEnd - row));
        AppendVpdRh(out, rowStart, l, columnFlags, isValues);
        return kRowMade;
    }
    if (l.recordSlot >= 0 && (columnFlags & (kColAll | kColRecordNo)) != 0) {
        out += GetFieldText(l.recordSlot);
    }
    if ((columnFlags & (kColAll | kColDate)) != 0) {
        if (dateLayout != kDateColumns && dateLayout != kDateDmy && dateLayout != kDateMdy) {
            SetStatus(kItemProgramming);
            return kRowNoDateLayout;
        }
        AppendDatePart(out, rowStart, l, dateLayout, isValues, year);
    }
    if ((columnFlags & kColAll) != 0 && out.size() > rowStart && !m_hasNul && slot > 0 &&
        slot < end) {
        // Every column, each after a TAB: the line's own run of them, from
        // the TAB that ends the field before.
        const size_t from = FirstEnd(static_cast<size_t>(slot - 1));
        out += Text().substr(from, EndOnly(static_cast<size_t>(end - 1)) - from);
        slot = end;
    }
    for (; slot < end; ++slot) {
        if (!IsSelected(l, slot, columnFlags)) {
            continue;
        }
        if (l.computed && slot == l.co2d && CaReplaces(columnFlags)) {
            if (isValues == 1) {
                AppendColumn(out, rowStart, {});
                AppendTwoDecimals(out,
                                  AnalysisAirValue(l.fileType, GetField(l.co2r), GetField(l.co2d)));
            } else {
                AppendColumn(out, rowStart, "CA");
            }
        } else if (l.computed && slot == l.mbd && HaReplaces(columnFlags)) {
            if (isValues == 1) {
                AppendColumn(out, rowStart, {});
                AppendTwoDecimals(out,
                                  AnalysisAirValue(l.fileType, GetField(l.mbr), GetField(l.mbd)));
            } else {
                AppendColumn(out, rowStart, "HA");
            }
        } else {
            AppendColumn(out, rowStart, Field(static_cast<size_t>(slot)));
        }
    }
    AppendVpdRh(out, rowStart, l, columnFlags, isValues);
    return kRowMade;
}

void CDataLine::AppendVpdRh(std::string& out, size_t rowStart, const Layout& l, int columnFlags,
                            int isValues) const {
    if (l.computed && (columnFlags & kColVpdRh) != 0) {
        if (isValues == 0) {
            AppendColumn(out, rowStart, "VPD\t%RH");
        } else if (IsCuvetteLine() == 1) {
            // Only data-file records of a leaf cuvette get values; a dump's
            // records carry the columns in the header alone.
            const double ea = AnalysisAirValue(l.fileType, GetField(l.mbr), GetField(l.mbd));
            const double vpd = SaturationVapourPressure(GetField(l.tl)) - ea;
            double esCuvette = SaturationVapourPressure(GetField(l.tc));
            if (esCuvette == 0.0) {
                esCuvette = 0.001;
            }
            // Relative humidity in percent, as the column's name says.
            AppendColumn(out, rowStart, {});
            AppendTwoDecimals(out, vpd);
            out += '\t';
            AppendTwoDecimals(out, ea / esCuvette * 100.0);
        }
    }
}

int CDataLine::FormatEmptyFields(std::string& out, int fileType, int dateLayout,
                                 int columnFlags) const {
    if (fileType != kFileTypeData && fileType != kFileTypeRecalculated) {
        return 0;
    }
    const Layout& l = kDataLayout;
    out.clear();
    const bool withDate = (columnFlags & (kColAll | kColDate)) != 0;
    if (withDate) {
        if (dateLayout == kDateColumns) {
            out = "\t\t\t\t";
        } else if (dateLayout != kDateDmy && dateLayout != kDateMdy) {
            return 0;
        }
    }
    for (int slot = l.firstColumn; slot < l.endColumn; ++slot) {
        if (IsSelected(l, slot, columnFlags)) {
            out += '\t';
        }
    }
    // The cuvette lines of such an export carry VPD and RH whatever else is
    // chosen, so their placeholder does too.
    if ((columnFlags & kColVpdRh) != 0) {
        out += "\t\t";
    }
    if (!withDate && !out.empty()) {
        out.erase(0, 1);
    }
    return 1;
}
