#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/GasExchange.h"
#include "controls/fluorescence/results/FluorParamBlock.h"
#include "lib/records/CValueParser.h"

namespace platform {
class Clock;
}
class CSessionTimeItem;

// One data line of a data file, a data dump or a closed-system file cut into
// its fields, and its export line: the chosen columns, the date in one of
// three layouts, and the computed columns Ca, Ha, VPD and RH.
class CDataLine : public CDataStatus {
public:
    static constexpr int kMaxFields = 39;
    static constexpr int kNoFileType = -1000;
    static constexpr float kNoField = -32000.0f;

    // Date layouts of the export.
    static constexpr int kDateColumns = 0;
    static constexpr int kDateDmy = 1;
    static constexpr int kDateMdy = 2;

    // Column selection word of the export.
    static constexpr int kColAll = 0x1;
    static constexpr int kColDate = 0x2;
    static constexpr int kColPt = 0x4;
    static constexpr int kColCo2r = 0x8;
    static constexpr int kColCo2d = 0x10;
    static constexpr int kColCa = 0x20;
    static constexpr int kColPar = 0x40;
    static constexpr int kColMbr = 0x80;
    static constexpr int kColMbd = 0x100;
    static constexpr int kColHa = 0x200;
    static constexpr int kColTc = 0x400;
    static constexpr int kColLar = 0x800;
    static constexpr int kColEvap = 0x1000;
    static constexpr int kColFlow = 0x2000;
    static constexpr int kColGs = 0x4000;
    static constexpr int kColRecordNo = 0x8000;
    static constexpr int kColLtc = 0x10000;
    static constexpr int kColTl = 0x20000;
    static constexpr int kColPn = 0x40000;
    static constexpr int kColCi = 0x80000;
    static constexpr int kColAtmp = 0x100000;
    static constexpr int kColSc = 0x200000;
    static constexpr int kColVpdRh = 0x400000;

    // The year of dates starts as the current year of the local clock.
    CDataLine();
    explicit CDataLine(const platform::Clock& clock);
    ~CDataLine() override = default;

    int Tokenize(std::string_view line, int fileType);
    // The same without a copy of the line: the fields are read from it, so
    // it must stay unchanged while they are used.
    int TokenizeInPlace(std::string_view line, int fileType);
    // The next line of a run's lines (each ended by CR LF): up to its first
    // CR, or all of rest when it has none. Unless it holds a ';'
    // (kSemicolonLine, not cut), it is cut as TokenizeInPlace cuts it. rest
    // moves past the line's CR and the byte after it. The line's bytes are
    // looked at once for its end, a ';' and its TABs; the bytes from
    // readable up to rest's end may be read.
    static constexpr int kSemicolonLine = -2;
    // In line: every record of a walk is cut here, mostly a short line of
    // plain bytes with the TABs of the line before.
    [[gnu::always_inline]] int CutRunLine(const char* readable, std::string_view& rest,
                                          int fileType, std::string_view& line) {
        std::array<uint64_t, 2> tabs;
        size_t end;
        int result;
        if (!TakeShortRunLine(readable, rest, fileType, line, tabs, end, result)) [[unlikely]] {
            return result;
        }
        m_inPlace = line;
        m_isInPlace = true;
        // A data line's field counts, 22 or 32, as its cut checks them.
        if ((fileType == gasexchange::kFileTypeData ||
             fileType == gasexchange::kFileTypeRecalculated) &&
            end == m_placedSize && tabs == m_placedTabs &&
            (m_placedCount == 21 || m_placedCount == 31)) {
            m_fileType = gasexchange::kFileTypeData;
            m_fieldCount = static_cast<int>(m_placedCount) + 1;
            m_hasNul = false;
            m_allEndsRead = false;
            m_placedAgain = true;
            return 1;
        }
        return CutShortRunLine(line, tabs, fileType);
    }
    // The same check of the next line without keeping its fields: 1 when
    // CutRunLine would give 1, else what it gives, with the line then cut as
    // it cuts it. A data line of up to 128 plain bytes is told by its TABs
    // alone: no field of it can be read after a 1 (nor of the line before).
    // In line: a load tests every record here once it needs none of their
    // fields.
    [[gnu::always_inline]] int TestRunLine(const char* readable, std::string_view& rest,
                                           int fileType, std::string_view& line) {
        std::array<uint64_t, 2> tabs;
        size_t end;
        int result;
        if (!TakeShortRunLine(readable, rest, fileType, line, tabs, end, result)) [[unlikely]] {
            return result;
        }
        if (fileType == gasexchange::kFileTypeData ||
            fileType == gasexchange::kFileTypeRecalculated) {
            // The TABs of the data line before that passed: the same count.
            if (tabs == m_checkedTabs) {
                return 1;
            }
            // A data line's field counts, 22 or 32, as its cut checks them.
            const std::array<unsigned, 2> count = bytebits::CountPair(tabs);
            if (count[0] + count[1] == 21 || count[0] + count[1] == 31) [[likely]] {
                m_checkedTabs = tabs;
                return 1;
            }
        }
        m_inPlace = line;
        m_isInPlace = true;
        return CutShortRunLine(line, tabs, fileType);
    }
    void SetStartYear(const CSessionTimeItem& sessionTime);
    // The year of the next dates, as a walk that tracked it elsewhere knows
    // it; a later month check starts from no month.
    void SetYear(int year) {
        m_year = year;
        m_lastMonth = 0;
    }
    // The year state a stretch of lines read elsewhere left: the year of
    // the next dates and the month of the record before (GetLastMonth).
    void SetYearState(int year, int lastMonth) {
        m_year = year;
        m_lastMonth = lastMonth;
    }
    // The month of a line's date as GetMonth reads it after TokenizeInPlace,
    // without cutting the line: 1 with the month, 0 when it is no month (1
    // to 12), -1 when the field is not plain digits (only the full cut reads
    // it as it does).
    static int PeekMonth(std::string_view line, int fileType, int& month);
    int CheckMonth(const std::string& text);
    // A month of 1 to 12 moves the year on when it is lower than the one
    // before, whatever the rest of the date says; anything else changes
    // nothing (0).
    int CheckMonth(int month) {
        if (month < 1 || month > 12) {
            return 0;
        }
        if (month < m_lastMonth) {
            ++m_year;  // the session ran into a new year
        }
        m_lastMonth = month;
        return 1;
    }
    // CheckMonth(GetMonth()) of the line cut last. In line: every record of
    // a walk, the month of a data file's record (its first field) read here.
    int CheckCutMonth() {
        return CheckMonth(m_fileType == gasexchange::kFileTypeData && !m_hasNul && m_fieldCount > 0
                              ? ShortIntField(0)
                              : GetMonth());
    }
    // The month field of the line cut last as its date reads it; 0 when the
    // line has none.
    int GetMonth() const;
    float GetField(int index) const;
    // The field's text; empty for an index that names no field.
    std::string_view GetFieldText(int index) const;
    int IsCuvetteLine() const;
    FluorSystemTime GetDateTime() const;
    // The same into time: a walk's records give theirs this way. In line:
    // a data line of the minute the date read last was of, as records
    // mostly are, has only its seconds read.
    [[gnu::always_inline]] void ReadDateTime(FluorSystemTime& time) const {
        if (m_fileType == gasexchange::kFileTypeData && m_dateKnown && !m_hasNul &&
            m_fieldCount >= 5) {
            const std::string_view text = Text();
            if (FirstEnd(3) + 1 == m_dateLength && text.size() >= 16 &&
                m_year == m_dateTime.wYear &&
                (bytebits::Word(text.data()) & m_dateMaskLow) == m_dateLow &&
                (bytebits::Word(text.data() + 8) & m_dateMaskHigh) == m_dateHigh) {
                SameMinuteDate(4, time);
                return;
            }
        }
        ReadDateTimeAnew(time);
    }

    int FormatExportLineWithDate(std::string& line, int fileType, int dateLayout, int columnFlags,
                                 int isValues);
    int FormatExportLine(std::string& line, int fileType, int dateLayout, int columnFlags) {
        return FormatExportLineWithDate(line, fileType, dateLayout, columnFlags, 0);
    }
    // The export row of the line cut last (TokenizeInPlace or Tokenize),
    // its date in the given year, into row in place of what it held: the
    // values FormatExportLineWithDate gives after SetYear(year), without
    // cutting the line again. 1, or 0 with the status set.
    int FormatCutExportLine(std::string& row, int fileType, int dateLayout, int columnFlags,
                            int year);
    // The same row appended to out.
    int AppendCutExportLine(std::string& out, int fileType, int dateLayout, int columnFlags,
                            int year);
    // What PutCutExportRow reads of an export's choices, found once for all
    // its rows.
    struct CommonRows {
        // The type of the cut lines (GetFileType) whose rows can be common;
        // 0, which no cut gives, when no row of the export can be.
        int fileType = 0;
        int dateLayout = 0;
        // The column the row ends before.
        int endColumn = 0;
        // The last year the layout writes (in four digits); any for dates
        // in columns.
        unsigned lastYear = 0;
        // VPD and RH are chosen: a cuvette line's row has them.
        bool cuvetteColumns = false;
    };
    static CommonRows CommonRowsOf(int fileType, int dateLayout, int columnFlags);
    // The same row written at to, when it is of the kind nearly every record
    // gives: every column chosen (with VPD and RH only where the line has
    // none), a data or closed-system line without a NUL, a month of one or
    // two plain digits, dates in columns or with a four-digit year. Its end;
    // nullptr for any other row, with nothing set: AppendCutExportLine makes
    // those. to has room for CutExportRowRoom() bytes. In line: an export
    // writes every record's row here.
    [[gnu::always_inline]] char* PutCutExportRow(char* to, const CommonRows& rows, int year) {
        if (m_fileType != rows.fileType || m_fieldCount <= 6 || m_hasNul ||
            static_cast<unsigned>(year) > rows.lastYear ||
            (rows.cuvetteColumns && IsCuvetteLine() == 1)) [[unlikely]] {
            return nullptr;
        }
        return PutCommonRow(to, rows.endColumn, rows.dateLayout, year, true);
    }
    size_t CutExportRowRoom() const { return CutExportRowRoom(Text().size()); }
    // The same for a line of the given size (that cut last).
    static constexpr size_t CutExportRowRoom(size_t lineSize) { return lineSize + kRowSlack; }
    int FormatEmptyFields(std::string& out, int fileType, int dateLayout, int columnFlags) const;

    int GetFileType() const { return m_fileType; }
    int GetFieldCount() const { return m_fieldCount; }
    // Where the fields of the line cut last end (at their TABs, the last at
    // the line's end); none when a field holds a NUL and ends there instead.
    std::span<const unsigned> GetFieldEnds() const {
        if (m_hasNul) {
            return {};
        }
        const auto count = static_cast<unsigned>(m_fieldCount);
        m_allEndsRead = true;
        if (m_endsPlaced < count) {
            PlaceAllEnds();
        }
        return {m_ends.data(), count};
    }
    // The text of the line cut last, as the field ends count in it.
    std::string_view GetText() const { return Text(); }
    int GetYear() const { return m_year; }
    int GetLastMonth() const { return m_lastMonth; }

    struct Layout;

private:
    // CutRunLine of any line, its first `plain` bytes found to hold no CR,
    // ';' or NUL and their TABs in tabs (bytebits::ShortRunLine), and of a
    // short plain line whose TABs moved.
    int CutAnyRunLine(const char* readable, std::string_view& rest, int fileType,
                      std::string_view& line, size_t plain, std::array<uint64_t, 2> tabs);
    int CutShortRunLine(std::string_view line, std::array<uint64_t, 2> tabs, int fileType);
    // The next line of a run when it is short and plain (ShortRunLine): it
    // in line, its TABs and length, rest moved past it. Else false, the
    // line cut the long way and its result in result.
    [[gnu::always_inline]] bool TakeShortRunLine(const char* readable, std::string_view& rest,
                                                 int fileType, std::string_view& line,
                                                 std::array<uint64_t, 2>& tabs, size_t& end,
                                                 int& result) {
        if (!bytebits::ShortRunLine(rest.data(), rest.size(), tabs, end)) [[unlikely]] {
            // Through copies: the caller's views stay out of memory.
            std::string_view restLeft = rest;
            std::string_view cut;
            result = CutAnyRunLine(readable, restLeft, fileType, cut, end, tabs);
            rest = restLeft;
            line = cut;
            return false;
        }
        line = std::string_view(rest.data(), end);
        rest.remove_prefix(std::min(end + 2, rest.size()));
        return true;
    }
    // Cuts the line into its fields (at TABs): the count, 0 without a TAB,
    // -1 when more than kMaxFields.
    int Split(std::string_view line);
    // The same for a line of up to kPlacedBytes whose TABs (bit i of word
    // i / 64 for byte i) and NULs were found.
    int SplitShort(std::string_view line, const std::array<uint64_t, 2>& found, bool nuls);
    // A line with a NUL: its fields end at their first NUL.
    void PlaceNulEnds(std::string_view line, unsigned tabs);
    // Field i of the line cut last; i below the field count.
    std::string_view Field(size_t i) const {
        const unsigned start = Start(i);
        return Text().substr(start, End(i) - start);
    }
    // Where field i starts: after the TAB that ends the field before, unless
    // a NUL ended that field earlier.
    unsigned Start(size_t i) const {
        return m_hasNul ? m_nulStarts[i] : i == 0 ? 0 : End(i - 1) + 1;
    }
    // Where field i (below the field count) ends.
    [[gnu::always_inline]] unsigned End(size_t i) const {
        return i < m_endsPlaced ? m_ends[i] : LaterEnd(i);
    }
    // The same for a field among the first kFirstEnds, always placed.
    unsigned FirstEnd(size_t i) const { return m_ends[i]; }
    unsigned FirstStart(size_t i) const {
        return m_hasNul ? m_nulStarts[i] : i == 0 ? 0 : m_ends[i - 1] + 1;
    }
    std::string_view FirstField(size_t i) const {
        const unsigned start = FirstStart(i);
        return Text().substr(start, m_ends[i] - start);
    }
    // The end of a field not yet placed: the others are placed with it,
    // unless it is the last.
    unsigned LaterEnd(size_t i) const;
    void PlaceAllEnds() const;
    // The end of a field below the field count, without placing any.
    unsigned EndOnly(size_t i) const { return i < m_endsPlaced ? m_ends[i] : LaterEndOnly(i); }
    unsigned LaterEndOnly(size_t i) const;
    int Cut(std::string_view line, int fileType);
    // The same where split() cuts the line and gives Split's count.
    template <typename SplitLine>
    int CutWith(int fileType, SplitLine&& split);
    template <typename SplitLine>
    int CheckFileType(SplitLine&& split, int required1, int required2, int failLineType,
                      int storedType);
    // A whole-number field as TruncToInt32(GetField(index)) gives it; dates
    // and probe types are short runs of digits, read here at once.
    int GetIntField(int index) const {
        int value = 0;
        if (index >= 0 && index < m_fieldCount &&
            ReadDigits(Field(static_cast<size_t>(index)), value)) {
            return value;
        }
        return GetIntFieldAsFloat(index);
    }
    // Any other text: through its value as GetField reads it.
    int GetIntFieldAsFloat(int index) const;
    // GetIntField of a field below the count and among the first
    // kFirstEnds, one or two digits read at once.
    [[gnu::always_inline]] int ShortIntField(size_t index) const {
        int value = 0;
        return ShortDigits(index, value) ? value : OtherIntField(index);
    }
    // GetIntField of a field that is not one or two plain digits.
    int OtherIntField(size_t index) const;
    // The date read last with the seconds of the field at index: that of a
    // record of the same minute; no date when the seconds are none.
    [[gnu::always_inline]] void SameMinuteDate(size_t index, FluorSystemTime& time) const {
        const int second = ShortIntField(index);
        if (second < 0 || second > 59) {
            time = {};
            return;
        }
        time = m_dateTime;
        time.wSecond = static_cast<uint16_t>(second);
    }
    // ReadDateTime of any line.
    void ReadDateTimeAnew(FluorSystemTime& time) const;
    // GetDateTime of a line of all the date fields, the month the slot-th.
    template <size_t slot>
    void DateTimeAt(FluorSystemTime& time) const;
    // Its one or two plain digits, read in line: false for any other text.
    [[gnu::always_inline]] bool ShortDigits(size_t index, int& value) const {
        const unsigned start = FirstStart(index);
        const char* const at = Text().data() + start;
        const unsigned size = FirstEnd(index) - start;
        if (size - 1 > 1) {
            return false;
        }
        const unsigned first = static_cast<unsigned char>(at[0]) - unsigned{'0'};
        if (size == 1) {
            value = static_cast<int>(first);
            return first <= 9;
        }
        const unsigned second = static_cast<unsigned char>(at[1]) - unsigned{'0'};
        value = static_cast<int>(first * 10 + second);
        return first <= 9 && second <= 9;
    }
    // 1 to 7 plain digits: true with their value.
    static bool ReadDigits(std::string_view text, int& value) {
        if (text.empty() || text.size() > 7) {
            return false;
        }
        int v = 0;
        for (const char c : text) {
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            if (digit > 9) {
                return false;
            }
            v = v * 10 + static_cast<int>(digit);
        }
        value = v;
        return true;
    }
    // The date column(s) after a TAB (none at the row's start).
    void AppendDatePart(std::string& out, size_t rowStart, const Layout& layout, int dateLayout,
                        int isValues, int year) const;
    // The same for a record's values on a line without a NUL, in a date
    // layout of a four-digit year or in columns: false, with nothing
    // appended, for any other.
    bool AppendDateOfFields(std::string& out, bool afterColumn, size_t slot, int dateLayout,
                            int year) const;
    // The length of what AppendDateOfFields appends, 0 when it appends
    // nothing; PutDateOfFields writes it (when not 0) and gives its end.
    static constexpr size_t kDateRoom = 64;
    size_t DateOfFieldsLength(bool afterColumn, size_t slot, int dateLayout, int year) const;
    char* PutDateOfFields(char* to, bool afterColumn, size_t slot, int dateLayout, int year) const;
    // The VPD and RH columns when chosen (a record's values, or their
    // names).
    void AppendVpdRh(std::string& out, size_t rowStart, const Layout& layout, int columnFlags,
                     int isValues) const;
    // Whether the row of a line (its layout's, with its fields cut) is of
    // the kind PutCutExportRow writes, but for its month and VPD and RH.
    bool IsCommonRow(const Layout& layout, int dateLayout, int columnFlags, int year) const;
    // Such a row written at to, without VPD and RH, its columns up to
    // endColumn; checkMonth: nullptr when its month is not one of one or two
    // plain digits from 1 to 12. The date's fields are the line's first
    // five (as they are of every layout with such rows).
    static constexpr size_t kCommonDateSlot = 0;
    [[gnu::always_inline]] char* PutCommonRow(char* to, int endColumn, int dateLayout, int year,
                                              bool checkMonth) {
        // The date's fields stand right before the first column: the time,
        // its TABs made colons where the layout writes one, and the columns
        // after it go in one move, from the line's own run of them.
        constexpr size_t slot = kCommonDateSlot;
        const std::string_view text = Text();
        const unsigned timeStart = FirstEnd(slot + 1) + 1;
        // The last field ends with the line.
        const unsigned rowEnd = endColumn >= m_fieldCount
                                    ? static_cast<unsigned>(text.size())
                                    : EndOnly(static_cast<size_t>(endColumn - 1));
        to = PutDayPart(to, text, timeStart, dateLayout, year, checkMonth);
        if (to == nullptr) {
            return nullptr;
        }
        std::memcpy(to, text.data() + timeStart, rowEnd - timeStart);
        if (dateLayout != kDateColumns) {
            to[FirstEnd(slot + 2) - timeStart] = ':';
            to[FirstEnd(slot + 3) - timeStart] = ':';
        }
        return to + (rowEnd - timeStart);
    }
    // The date's text before the time ("14/3/2024 ", or "14<TAB>3<TAB>" in
    // columns), from the month and day fields that end before timeStart.
    // Records run day after day: the text of the row before is used again
    // when the fields' bytes, the year and the layout are the same.
    [[gnu::always_inline]] char* PutDayPart(char* to, std::string_view text, unsigned timeStart,
                                            int dateLayout, int year, bool checkMonth) {
        // The month starts the line.
        static_assert(kCommonDateSlot == 0);
        if (timeStart == m_dayKeyLength && 8 <= text.size() &&
            (bytebits::Word(text.data()) & m_dayKeyMask) == m_dayKey && year == m_dayYear &&
            dateLayout == m_dayLayout) {
            // The month's bytes are those of the day's text made last: they
            // were checked then.
            std::memcpy(to, m_dayText.data(), m_dayText.size());
            return to + m_dayLength;
        }
        return PutDayPartAnew(to, text, timeStart, dateLayout, year, checkMonth);
    }
    // The same made from the fields.
    char* PutDayPartAnew(char* to, std::string_view text, unsigned timeStart, int dateLayout,
                         int year, bool checkMonth);
    // Beyond a line's size, what its row may need: the year and its marks,
    // and a whole word of the day's text written at once.
    static constexpr size_t kRowSlack = 24;
    // The row of a cut line after its month was checked, appended to out:
    // kRowMade, or kRowNoDateLayout for a date layout there is none of.
    static constexpr int kRowMade = 1;
    static constexpr int kRowNoDateLayout = 2;
    int AppendRow(std::string& out, const Layout& layout, int dateLayout, int columnFlags,
                  int isValues, int year);

    int m_lastMonth = 0;
    int m_year = 0;
    // The line the fields are cut from: the copy Tokenize keeps (so that a
    // copy of this object has its own), or the line TokenizeInPlace was
    // given. Where each field starts and ends in it (a field ends at its
    // TAB, or at a NUL inside it).
    [[gnu::always_inline]] std::string_view Text() const {
        return m_isInPlace ? m_inPlace : m_buffer;
    }
    std::string m_buffer;
    std::string_view m_inPlace;
    bool m_isInPlace = false;
    // Split finds the TABs of 64 bytes at once and places four a turn: room
    // for them beyond the fields a line may have.
    static constexpr size_t kPlaces = kMaxFields + 64 + 4;
    // Of a line of up to kPlacedBytes without a NUL, Split places only the
    // first ends, where the date and the probe type end, which every walk
    // reads; the others are placed from the line's TABs when first asked
    // for. m_endsPlaced: how many of the first ends are in place.
    static constexpr unsigned kFirstEnds = 8;
    mutable std::array<unsigned, kPlaces> m_ends{};
    mutable unsigned m_endsPlaced = 0;
    // Where each field starts, kept only for a line with a NUL.
    std::array<unsigned, kMaxFields> m_nulStarts{};
    // The size and TABs (bit i for byte i) of the line of up to
    // kPlacedBytes without a NUL whose ends m_ends holds, as far as they are
    // placed; size 0: none. The count of its TABs, and of those in the first
    // word.
    static constexpr size_t kPlacedBytes = 128;
    size_t m_placedSize = 0;
    std::array<uint64_t, 2> m_placedTabs{};
    unsigned m_placedCount = 0;
    unsigned m_placedLow = 0;
    // The line cut last had the TABs of the one before.
    bool m_placedAgain = false;
    // The TABs of the short plain data line TestRunLine passed last: all
    // set (no line has 128 TABs) for none.
    std::array<uint64_t, 2> m_checkedTabs{~uint64_t{0}, ~uint64_t{0}};
    // All the ends of the line cut last were read (GetFieldEnds, or a field
    // not among the first): those of the next line are placed at once.
    mutable bool m_allEndsRead = false;
    bool m_hasNul = false;
    int m_fileType = kNoFileType;
    int m_fieldCount = 0;
    CValueParser m_parser;
    // The date GetDateTime last found the weekday of (year, month and day
    // in one number), and that weekday.
    mutable int m_weekdayDate = -1;
    mutable uint16_t m_weekday = 0;
    // The text from the month to the seconds of the date GetDateTime read
    // last (up to 16 bytes as two words, the bytes after it zero; the masks
    // keep its bytes of a word), and that date, valid: known only when it
    // was read so.
    mutable bool m_dateKnown = false;
    mutable uint64_t m_dateLow = 0;
    mutable uint64_t m_dateHigh = 0;
    mutable uint64_t m_dateMaskLow = 0;
    mutable uint64_t m_dateMaskHigh = 0;
    mutable size_t m_dateLength = 0;
    mutable FluorSystemTime m_dateTime{};
    // The day's text PutDayPart wrote last (m_dayLength of its 16 bytes), and
    // what it was made of: the bytes of the month and day fields with their
    // TABs as a word (the bytes after them zero), the year and the layout;
    // layout -1: none.
    uint64_t m_dayKey = 0;
    // The key's bytes (up to eight; 0: no key), and the mask that keeps them.
    unsigned m_dayKeyLength = 0;
    uint64_t m_dayKeyMask = 0;
    int m_dayYear = 0;
    int m_dayLayout = -1;
    size_t m_dayLength = 0;
    std::array<char, 16> m_dayText{};
};
