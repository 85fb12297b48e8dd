#include "analysis/model/CRecalLine.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "analysis/model/ByteBits.h"
#include "analysis/model/GasExchange.h"
#include "analysis/model/ItemFields.h"
#include "analysis/model/RowDigits.h"
#include "platform/core/Text.h"

namespace {

constexpr double kMinStomatalResistance = 0.10001;
// What the number parser takes as a number in a line.
constexpr float kFieldLimit = 1e7f;

// itemfields::TruncToInt32 in place: a row truncates several columns.
// Beyond the 32-bit range, infinite or no number: 0.
int Trunc(float value) {
    return std::fabs(value) < 2147483648.0f ? static_cast<int32_t>(value) : 0;
}

// A number of up to 15 digits with or without a fraction and no exponent,
// as a double: the digits as a whole number are exact, and one division
// by an exact power of ten is rounded once, as the full reader rounds.
// False for anything else.
bool ReadShortDecimal(const char* text, size_t length, double& value) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = text[0] == '-' ? 1 : 0;
    uint64_t whole = 0;
    int digits = 0;
    int fraction = -1;  // digits after the point, once there is one
    for (; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            fraction += fraction >= 0 ? 1 : 0;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15 || fraction == 0) {
        return false;
    }
    value = static_cast<double>(whole);
    if (fraction > 0) {
        value /= kPowers[fraction];
    }
    if (text[0] == '-') {
        value = -value;
    }
    return true;
}

// A number read as a field's value: 0 outside the range a field may hold.
float InFieldRange(double value) {
    const float f = static_cast<float>(value);
    const bool kept = std::isfinite(value) && std::fabs(value) <= FLT_MAX && f >= -kFieldLimit &&
                      f <= kFieldLimit;
    return kept ? f : 0.0f;
}

using bytebits::kHighBits;
using bytebits::ZeroBytes;

// The bytes of a field of n bytes (0 to 8) in a word: kInField[n].
constexpr auto kInField = [] {
    std::array<uint64_t, 9> masks{};
    for (size_t n = 0; n < 8; ++n) {
        masks[n] = (uint64_t{1} << (8 * n)) - 1;
    }
    masks[8] = ~uint64_t{0};
    return masks;
}();

// How a field's text stands beside the row's format of its value: as "%d"
// writes it (no point, no needless zero or sign, below 10^7, so the float
// is the number itself) or as "%.2f" writes it (two decimals, at most four
// digits before the point, no needless zero: the float is within 2^-12 of
// the text, which is then the nearest two-decimal number to it).
// Not read here at all: kNotShort.
enum TextForm : uint32_t { kNotShort, kOtherText, kWholeText, kTwoDecimalText };

// A field of `length` bytes, at most eight, held in the low bytes of the
// word (first byte lowest), read as ReadShortDecimal and InFieldRange read
// it: a minus, then up to eight digits with at most one point that is not
// the last byte. The bytes are checked and the digits gathered all at once
// rather than one by one. kNotShort for anything else.
__attribute__((always_inline)) inline TextForm ReadShortWord(uint64_t word, size_t length,
                                                             float& value) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    static constexpr double kInversePowers[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    const bool negative = (word & 0xFF) == '-';
    if (negative) {
        word >>= 8;
        --length;
    }
    if (length == 0) {
        return kNotShort;
    }
    const uint64_t inField = kInField[length];
    // Digits become 0 to 9, a point 0x1E, the bytes after the field 0.
    const uint64_t x = (word ^ 0x3030303030303030ULL) & inField;
    const auto allDigits = [](uint64_t bytes) {
        return (((bytes + 0x7676767676767676ULL) | bytes) & kHighBits) == 0;
    };
    // The digits to the top, zeros before them, then summed in pairs, fours
    // and eights.
    const auto sum = [](uint64_t digits, size_t count) {
        digits <<= 8 * (8 - count);
        digits = digits * 10 + (digits >> 8);
        digits = (((digits & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
                  (((digits >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
                 32;
        return static_cast<uint32_t>(digits);
    };
    const bool leadingZero = (x & 0xFF) == 0;
    // The two forms records mostly hold are told at once, and read as the
    // general way below reads them: digits only, and digits with the point
    // before the last two.
    if (allDigits(x)) {
        const uint32_t whole = sum(x, length);
        if (whole > static_cast<uint32_t>(kFieldLimit)) {
            value = 0.0f;
            return kOtherText;
        }
        const auto f = static_cast<float>(whole);
        value = negative ? -f : f;
        return length > 7 || (leadingZero && (length > 1 || negative)) ? kOtherText : kWholeText;
    }
    if (length >= 4) {
        const size_t at = length - 3;
        // The point read as a zero: then every byte is a digit, that one 0.
        const uint64_t y = x ^ (uint64_t{0x1E} << (8 * at));
        if (allDigits(y) && ((y >> (8 * at)) & 0xFF) == 0) {
            const uint64_t before = (uint64_t{1} << (8 * at)) - 1;
            const uint32_t whole = sum((y & before) | ((y >> 8) & ~before), length - 1);
            const auto f = static_cast<float>(static_cast<double>(whole) * kInversePowers[2]);
            value = negative ? -f : f;
            return at <= 4 && (at == 1 || !leadingZero) ? kTwoDecimalText : kOtherText;
        }
    }
    const uint64_t points = ZeroBytes(x ^ 0x1E1E1E1E1E1E1E1EULL) & inField;
    if ((points & (points - 1)) != 0) {
        return kNotShort;
    }
    uint64_t digits = x;
    size_t count = length;
    size_t fraction = 0;
    size_t at = 0;  // where the point stands
    if (points != 0) {
        at = static_cast<size_t>(std::countr_zero(points) >> 3);
        if (at + 1 == length) {
            return kNotShort;
        }
        // The point taken out: the bytes after it one place down.
        const uint64_t before = (uint64_t{1} << (8 * at)) - 1;
        digits = (x & before) | ((x >> 8) & ~before);
        --count;
        fraction = length - 1 - at;
    }
    if (!allDigits(digits)) {
        return kNotShort;  // a byte that is no digit
    }
    TextForm form = kOtherText;
    if (points == 0) {
        form = count > 7 || (leadingZero && (count > 1 || negative)) ? kOtherText : kWholeText;
    } else {
        form = fraction == 2 && at >= 1 && at <= 4 && (at == 1 || !leadingZero) ? kTwoDecimalText
                                                                                : kOtherText;
    }
    const uint32_t whole = sum(digits, count);
    if (whole < (uint32_t{1} << 24)) {
        // Such a number over a power of ten up to 10^7 lies further from
        // every halfway point between two floats (2^-49 of it) than its
        // product with the rounded inverse strays from it (2^-52), and is
        // no halfway point itself: the float is the one the division gives,
        // without the division's cost. A fraction keeps it in range.
        if (fraction == 0 && whole > static_cast<uint32_t>(kFieldLimit)) {
            value = 0.0f;
            return kOtherText;
        }
        const auto f = static_cast<float>(static_cast<double>(whole) * kInversePowers[fraction]);
        value = negative ? -f : f;
        return form;
    }
    double exact = static_cast<double>(whole);
    if (fraction > 0) {
        exact /= kPowers[fraction];
    }
    value = InFieldRange(negative ? -exact : exact);
    return kOtherText;
}

// The row's columns written "%d"; the others "%.2f".
constexpr bool kWholeColumn[] = {true, true,  true,  true,  true,  true,  false, false,
                                 true, false, false, false, false, false, false, false,
                                 true, false, false, false, true,  true};

// The form of a text the row writes as it stands, by column; none for the
// add-on columns, which the row leaves empty.
constexpr auto kRowForm = [] {
    std::array<TextForm, 32> forms{};
    for (size_t i = 0; i < std::size(kWholeColumn); ++i) {
        forms[i] = kWholeColumn[i] ? kWholeText : kTwoDecimalText;
    }
    return forms;
}();

// kRowForm two bits a column, for the row's columns.
constexpr uint64_t kRowFormBits = [] {
    uint64_t bits = 0;
    for (size_t i = 0; i < std::size(kWholeColumn); ++i) {
        bits |= uint64_t{kRowForm[i]} << (2 * i);
    }
    return bits;
}();
static_assert(kTwoDecimalText < 4, "a form fits two bits");

// Of forms gathered two bits a column: bit n set where column n's is the
// row's form. The add-on columns never are.
uint32_t SameForms(uint64_t forms) {
    uint64_t x = forms ^ kRowFormBits;
    // Each pair's low bit set where the pair is 0, then the pairs' bits
    // gathered into one half.
    x = ~(x | (x >> 1)) & 0x5555555555555555ULL;
    x = (x | (x >> 1)) & 0x3333333333333333ULL;
    x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0FULL;
    x = (x | (x >> 4)) & 0x00FF00FF00FF00FFULL;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
    x = (x | (x >> 16)) & 0x00000000FFFFFFFFULL;
    return static_cast<uint32_t>(x) & ((uint32_t{1} << std::size(kWholeColumn)) - 1);
}

// Where a field of n bytes (4 to 8, sign left out) has the point of two
// decimals: the byte there as a digit byte's 0x1E would stand, its bytes,
// and those before it. For fewer bytes 0x80, which no digit byte passes.
struct TwoDecimalPoint {
    uint64_t point;
    uint64_t byte;
    uint64_t before;
};
constexpr auto kTwoDecimalPoints = [] {
    std::array<TwoDecimalPoint, 9> at{};
    for (size_t n = 0; n <= 8; ++n) {
        at[n] = n < 4 ? TwoDecimalPoint{0x80, 0, 0}
                      : TwoDecimalPoint{uint64_t{0x1E} << (8 * (n - 3)),
                                        uint64_t{0xFF} << (8 * (n - 3)),
                                        (uint64_t{1} << (8 * (n - 3))) - 1};
    }
    return at;
}();

// How far the digits of a field of n bytes (1 to 8) go up to stand at the
// top of a word.
constexpr auto kTopShift = [] {
    std::array<uint8_t, 9> shifts{};
    for (size_t n = 1; n <= 8; ++n) {
        shifts[n] = static_cast<uint8_t>(8 * (8 - n));
    }
    return shifts;
}();

// How a field ReadPlainWord reads holds its digits: them as a whole
// number, its minus, its point, and the bytes after the minus.
struct PlainDigits {
    uint32_t whole;
    bool negative;
    bool pointed;
    size_t count;
};

// The two forms records mostly hold, read as ReadShortWord reads them with
// fewer steps: a minus or none, then one to seven digits, or four to eight
// bytes with the point before the last two. False for anything else, which
// ReadShortWord then reads. Where plain is given, the digits go there.
__attribute__((always_inline)) inline bool ReadPlainWord(uint64_t word, size_t length, float& value,
                                                         TextForm& form,
                                                         PlainDigits* plain = nullptr) {
    const bool negative = (word & 0xFF) == '-';
    word >>= negative ? 8 : 0;
    length -= negative ? 1 : 0;
    const uint64_t x = (word ^ 0x3030303030303030ULL) & kInField[length];
    const auto allDigits = [](uint64_t bytes) {
        return (((bytes + 0x7676767676767676ULL) | bytes) & kHighBits) == 0;
    };
    const bool leadingZero = (x & 0xFF) == 0;
    uint64_t digits = x;
    size_t count = length;
    double scale = 1.0;
    if (allDigits(x)) {
        if (length - 1 >= 7) {
            return false;  // none, or eight digits: maybe beyond the field range
        }
        form = leadingZero && (length > 1 || negative) ? kOtherText : kWholeText;
    } else {
        const TwoDecimalPoint& at = kTwoDecimalPoints[length];
        const uint64_t y = x ^ at.point;
        if (!allDigits(y) || (y & at.byte) != 0) {
            return false;
        }
        // The point taken out: the two decimals one place down.
        digits = (y & at.before) | ((y >> 8) & ~at.before);
        count = length - 1;
        scale = 0.01;
        form = length <= 7 && (length == 4 || !leadingZero) ? kTwoDecimalText : kOtherText;
    }
    // The digits to the top, zeros before them, then summed in pairs, fours
    // and eights.
    digits <<= kTopShift[count];
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
              (((digits >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
             32;
    // Below 10^7: as exact in a double as in a float, one rounding by the
    // product (see ReadShortWord).
    const auto f = static_cast<float>(static_cast<double>(static_cast<uint32_t>(digits)) * scale);
    value = negative ? -f : f;
    if (plain != nullptr) {
        *plain = {static_cast<uint32_t>(digits), negative, count != length, length};
    }
    return true;
}

// The weight of each byte of a field's digits (after its minus) in the
// whole number they make, with a point (1) or none (0), by their count: 0
// for the point, and for the first digit, whose change may make a leading
// zero.
constexpr auto kDigitWeights = [] {
    std::array<std::array<std::array<uint32_t, 8>, 9>, 2> weights{};
    for (size_t count = 1; count <= 8; ++count) {
        for (size_t pointed = 0; pointed < 2; ++pointed) {
            uint32_t weight = 1;
            for (size_t k = count; k-- > 1;) {
                if (pointed == 1 && k == count - 3) {
                    continue;
                }
                weights[pointed][count][k] = weight;
                weight *= 10;
            }
        }
    }
    return weights;
}();

// The line end, when the caller left it on, is no part of the last field.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// The tabs of a line: how many, and where the first `wanted` stand (at
// must hold that many). The walk's thread looks at every record this way:
// the tabs are found 16 bytes at a time until the wanted ones are found,
// then only counted, each byte's count kept in its own lane.
size_t FindTabs(std::string_view line, size_t wanted, uint32_t* at) {
    const char* const text = line.data();
    const size_t size = line.size();
    size_t tabs = 0;
    size_t i = 0;
    const auto take = [&](uint64_t found, size_t base) {
        for (; found != 0 && tabs < wanted; found &= found - 1) {
            at[tabs++] =
                static_cast<uint32_t>(base) + static_cast<uint32_t>(std::countr_zero(found));
        }
        tabs += bytebits::CountBits(found);
    };
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const auto load = [text](size_t from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    };
    for (; i + 16 <= size && tabs < wanted; i += 16) {
        take(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(i), tab))), i);
    }
    // A lane's count goes down by one for each TAB in it, 255 at most
    // before the lanes are summed.
    __m128i lanes = _mm_setzero_si128();
    size_t inLanes = 0;
    const auto sumLanes = [&] {
        const __m128i sums =
            _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), lanes), _mm_setzero_si128());
        tabs += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        lanes = _mm_setzero_si128();
        inLanes = 0;
    };
    for (; i + 16 <= size; i += 16) {
        lanes = _mm_add_epi8(lanes, _mm_cmpeq_epi8(load(i), tab));
        if (++inLanes == 255) {
            sumLanes();
        }
    }
    sumLanes();
    if (i < size && size >= 16) {
        // The last bytes as the end of the line's last 16, those before
        // them left out.
        const auto found =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(size - 16), tab)));
        take(found >> (16 - (size - i)), i);
        i = size;
    }
#endif
    for (; i < size; i += 64) {
        take(bytebits::MatchBits(text + i, std::min<size_t>(64, size - i), '\t'), i);
    }
    return tabs;
}

// Copies a line of 16 to 128 bytes into the kept line's room, 16 bytes at a
// time, the last 16 those that end where it ends.
void KeepLine(char* to, const char* from, size_t size) {
#if defined(__SSE2__)
    const auto move = [&](size_t at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
    };
    for (size_t i = 0; i + 16 < size; i += 16) {
        move(i);
    }
    move(size - 16);
#else
    std::memcpy(to, from, size);
#endif
}

// Bit i for byte i of a kept line of 16 to 128 bytes (its room has 128 to
// read) where match sets it, or where it does not (Unmatched); 0 past the
// line.
template <bool Unmatched, typename Match>
std::array<uint64_t, 2> BytesKept(size_t size, Match match) {
    const uint64_t inLow = size >= 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
    const uint64_t inHigh = size <= 64    ? 0
                            : size >= 128 ? ~uint64_t{0}
                                          : (uint64_t{1} << (size - 64)) - 1;
    uint64_t low = 0;
    uint64_t high = 0;
#if defined(__SSE2__)
    const auto bits = [&](size_t from) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(match(from))))
               << (from % 64);
    };
    low = bits(0) | bits(16) | bits(32) | bits(48);
    high = bits(64) | bits(80) | bits(96) | bits(112);
#else
    for (size_t i = 0; i < 128; ++i) {
        (i < 64 ? low : high) |= static_cast<uint64_t>(match(i) ? 1 : 0) << (i % 64);
    }
#endif
    if constexpr (Unmatched) {
        low = ~low;
        high = ~high;
    }
    return {low & inLow, high & inHigh};
}

// The TABs of a kept line, bit i for byte i.
std::array<uint64_t, 2> TabsKept(const char* line, size_t size) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    return BytesKept<false>(size, [&](size_t from) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + from)), tab);
    });
#else
    return BytesKept<false>(size, [&](size_t i) { return line[i] == '\t'; });
#endif
}

// Copies a line of 16 to 128 bytes to now (as KeepLine copies it), then
// tells which of its bytes differ from those of before, bit i for byte i:
// all 128 bytes of both compared 16 at a time without a loop, those past
// the line left out.
std::array<uint64_t, 2> ChangedBytesKept(const char* line, const char* before, char* now,
                                         size_t size) {
    KeepLine(now, line, size);
#if defined(__SSE2__)
    return BytesKept<true>(size, [&](size_t from) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(now + from)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + from)));
    });
#else
    return BytesKept<true>(size, [&](size_t i) { return now[i] == before[i]; });
#endif
}

// Copies size bytes 16 at a time, as many as 15 more read and written
// after them.
void CopyRun(char* to, const char* from, size_t size) {
#if defined(__SSE2__)
    for (size_t i = 0; i < size; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    }
#else
    std::memcpy(to, from, size);
#endif
}

}  // namespace

CRecalLine::CRecalLine() {
    Reset(1);
}

void CRecalLine::Reset(int withDefaults) {
    m_resultText.clear();
    m_recordedText.clear();
    SetLineType(kNoLineType);
    m_working.fill(0.0f);
    m_recorded.fill(0.0f);
    m_asWritten = 0;
    m_kept.size = 0;  // its values were m_recorded
    m_kept.wordsKnown = false;
    if (withDefaults == 1) {
        m_flags = 0;
        m_lar = 5.0f;
        m_par = 1222.0f;
        m_flow = 300.0f;
        m_rb = m_recordedRb = 0.3f;
        m_trans = m_recordedTrans = 0.17f;
        m_rsFract = m_recordedRsFract = 0.5f;
        m_unrecalculated = 0;
    }
}

int CRecalLine::Parse(std::string_view line, int /*lineType*/, const int* pLineNumber) {
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    return ReadRecorded(line, {});
}

int CRecalLine::ParseRecord(std::string_view line, std::span<const uint32_t> fieldEnds) {
    return ReadRecorded(line, fieldEnds);
}

int CRecalLine::ReadRecorded(std::string_view line, std::span<const uint32_t> fieldEnds) {
    // As Reset(0) leaves the line; the values, every one of which a read
    // that takes the line sets, are cleared only where it does not.
    m_resultText.clear();
    SetLineType(kNoLineType);
    m_asWritten = 0;
    m_recordedText.assign(line);
    if (ReadValues(m_recordedText, fieldEnds) != 1) {
        m_recordedText.clear();
        m_working.fill(0.0f);
        m_recorded.fill(0.0f);
        return 0;
    }
    return 1;
}

CRecalLine::FieldRead CRecalLine::ReadOtherField(std::string_view values, size_t i, size_t start,
                                                 size_t length) {
    if (length <= sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, values.data() + start, length);
        float value = 0.0f;
        if (const TextForm form = ReadShortWord(word, length, value); form != kNotShort) {
            return {value, form == kRowForm[i]};
        }
    }
    return {FieldValue(values.substr(start, length)), false};
}

int CRecalLine::ReadValues(std::string_view line, std::span<const uint32_t> fieldEnds) {
    const std::string_view values = WithoutLineEnd(line);
    const char* const text = values.data();
    const size_t size = values.size();
    // The ends the line's check found serve where they are this text's.
    // Those found here are only read where they were found (not cleared
    // first: a walk reads every record this way).
    std::array<uint32_t, kValueCount> found;
    const uint32_t* ends = fieldEnds.data();
    size_t fields = fieldEnds.size();
    if (fields == 0 || fieldEnds.back() != size) {
        fields = FindTabs(values, kValueCount, found.data()) + 1;
        if (fields <= size_t{kValueCount}) {
            found[fields - 1] = static_cast<uint32_t>(size);
        }
        ends = found.data();
    }
    if (fields != size_t{kFieldsWithoutAddOns} && fields != size_t{kValueCount}) {
        SetStatus(kItemFieldCount);
        m_kept.size = 0;
        m_kept.lineCopied = false;
        m_kept.wordsKnown = false;
        return 0;
    }
    uint32_t asWritten = 0;
    // A field of a plain number is read from its (at most) eight bytes at
    // once; any other goes the longer way, out of line. A line that fits is
    // read from its copy, where eight bytes may be read from any field;
    // else one near the end is read from the line's last eight bytes (a
    // line of a record's fields has more than 20), those before it shifted
    // out.
    const bool fits = size >= kMinKeptLine && size <= kKeptLineBytes;
    // A line of the size and field count of the one kept has its TABs where
    // that one had them unless a byte that was a TAB there changed (a TAB
    // elsewhere needs one of those gone): the line goes beside the one
    // before, its bytes compared with them.
    std::array<uint64_t, 2> changed{};
    bool sameLayout = false;
    if (fits && size == m_kept.size && fields == m_kept.fields) {
        const char* const before = m_kept.Line();
        m_kept.at ^= 1;
        changed = ChangedBytesKept(text, before, m_kept.lines[m_kept.at].data(), size);
        sameLayout = ((changed[0] & m_kept.tabs[0]) | (changed[1] & m_kept.tabs[1])) == 0;
    }
    if (sameLayout) {
        m_kept.layoutMisses = 0;
        m_kept.wordsKnown = false;  // the values move without them
        if (!m_kept.digitsKnown) {
            // None known: a field's digits are found when it is read again.
            m_kept.weight.fill(0);
            m_kept.digitsKnown = true;
        }
        // The fields stand where those of the line read last stood: only
        // those whose bytes changed are read, the others hold what they
        // held. A TAB stands where it stood: a changed byte is inside a
        // field.
        const char* const before = m_kept.lines[m_kept.at ^ 1].data();
        const char* const now = m_kept.Line();
        m_kept.lineCopied = true;
        // The digits of field i as ReadPlainWord found them, kept.
        const auto keepDigits = [this](size_t i, size_t start, const PlainDigits& plain) {
            uint32_t* const weights = m_kept.weight.data() + start;
            weights[0] = 0;  // a minus, or the first digit
            const std::array<uint32_t, 8>& digits =
                kDigitWeights[plain.pointed ? 1 : 0][plain.count];
            std::copy_n(digits.begin(), plain.count, weights + (plain.negative ? 1 : 0));
            m_kept.whole[i] = plain.whole;
            m_kept.scale[i] = plain.pointed ? 0.01 : 1.0;
            m_kept.sign[i] = plain.negative ? 0x80000000U : 0U;
        };
        // A number whose digits moved gets its value at once, as
        // ReadPlainWord makes it from the digits (again for each digit that
        // moved: a field mostly has one); fields read again, after.
        uint32_t reread = 0;
        const auto take = [&](uint64_t bits, size_t base) {
            for (; bits != 0; bits &= bits - 1) {
                const size_t at = base + static_cast<size_t>(std::countr_zero(bits));
                const size_t i = m_kept.fieldOf[at];
                const uint32_t weight = m_kept.weight[at];
                const auto byte = static_cast<uint8_t>(now[at]);
                if (weight != 0 && byte - uint32_t{'0'} <= 9) {
                    // Both digits: the difference of their bytes is theirs.
                    const uint32_t whole =
                        m_kept.whole[i] +
                        (byte - uint32_t{static_cast<uint8_t>(before[at])}) * weight;
                    m_kept.whole[i] = whole;
                    const auto f = static_cast<float>(static_cast<double>(whole) * m_kept.scale[i]);
                    m_recorded[i] =
                        std::bit_cast<float>(std::bit_cast<uint32_t>(f) ^ m_kept.sign[i]);
                } else {
                    reread |= uint32_t{1} << i;
                }
            }
        };
        take(changed[0], 0);
        take(changed[1], 64);
        asWritten = m_kept.asWritten;
        for (uint32_t left = reread; left != 0; left &= left - 1) {
            const auto i = static_cast<size_t>(std::countr_zero(left));
            const size_t start = m_kept.starts[i];
            const size_t length = m_fieldEnds[i] - start;
            float value = 0.0f;
            TextForm form = kNotShort;
            PlainDigits plain{};
            if (length - 1 < sizeof(uint64_t) &&
                ReadPlainWord(bytebits::Word(now + start), length, value, form, &plain)) {
                keepDigits(i, start, plain);
            } else {
                const FieldRead read = ReadOtherField(values, i, start, length);
                value = read.value;
                form = read.asWritten ? kRowForm[i] : kNotShort;
                std::fill_n(m_kept.weight.begin() + static_cast<std::ptrdiff_t>(start), length, 0U);
            }
            m_recorded[i] = value;
            asWritten =
                (asWritten & ~(uint32_t{1} << i)) | static_cast<uint32_t>(form == kRowForm[i]) << i;
        }
        m_working = m_recorded;
        m_asWritten = asWritten;
        m_kept.asWritten = asWritten;
        MarkParsed();  // a good line clears the failure of the one before
        return 1;
    }
    const char* const copy = m_kept.Line();
    // The fields no plain number holds, read after the others: no call in
    // the loop over the fields.
    uint32_t others = 0;
    // The field's text form beside the row's goes to note: as ReadPlainWord
    // tells it; for others later.
    const auto readField = [&](auto copied, auto repeats, size_t i, size_t start, size_t end,
                               auto note) __attribute__((always_inline)) {
        const size_t length = end - start;
        if (length - 1 < sizeof(uint64_t)) {
            uint64_t word = 0;
            if constexpr (decltype(copied)::value) {
                word = bytebits::Word(copy + start);
            } else {
                const size_t from = std::min(start, size - sizeof(uint64_t));
                word = bytebits::Word(text + from) >> (8 * (start - from));
            }
            if constexpr (decltype(repeats)::value) {
                // A field of the text it had in the line read whole before
                // holds what it held.
                word &= kInField[length];
                if (word == m_kept.words[i] && length == m_kept.lengths[i] && m_kept.wordsKnown) {
                    note(static_cast<TextForm>((m_kept.forms >> (2 * i)) & 3));
                    return m_recorded[i];
                }
                m_kept.words[i] = word;
                m_kept.lengths[i] = static_cast<uint8_t>(length);
            }
            float value = 0.0f;
            TextForm form = kNotShort;
            // The bytes past the field are left to the reading to mask.
            if (ReadPlainWord(word, length, value, form)) {
                note(form);
                return value;
            }
        } else if constexpr (decltype(repeats)::value) {
            m_kept.lengths[i] = 0;  // none
        }
        others |= uint32_t{1} << i;
        return 0.0f;
    };
    m_kept.layoutMisses += m_kept.layoutMisses < kLayoutMissesKept ? 1 : 0;
    // The fields read each where it stands in the line, apart from one
    // another.
    // The forms gathered two bits a column, compared with the row's at the
    // end.
    uint64_t forms = 0;
    const auto readAll = [&](auto copied) {
        size_t start = 0;
        const auto read = [&](size_t i, auto repeats) __attribute__((always_inline)) {
            const size_t end = ends[i];
            m_recorded[i] = readField(copied, repeats, i, start, end,
                                      [&](TextForm form) { forms |= uint64_t{form} << (2 * i); });
            m_fieldEnds[i] = static_cast<uint32_t>(end);
            start = end + 1;
        };
        // The date and time down to the minute mostly repeat the record
        // before's.
        for (size_t i = 0; i < kRepeatedColumns; ++i) {
            read(i, std::true_type{});
        }
        for (size_t i = kRepeatedColumns; i < fields; ++i) {
            read(i, std::false_type{});
        }
    };
    m_kept.lineCopied = fits;
    if (fits) {
        KeepLine(m_kept.lines[m_kept.at].data(), text, size);
        readAll(std::true_type{});
    } else {
        readAll(std::false_type{});
    }
    for (uint32_t left = others; left != 0; left &= left - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(left));
        const size_t start = i == 0 ? 0 : ends[i - 1] + 1;
        const FieldRead read = ReadOtherField(values, i, start, ends[i] - start);
        m_recorded[i] = read.value;
        forms |= uint64_t{read.asWritten ? kRowForm[i] : kNotShort} << (2 * i);
    }
    for (size_t i = fields; i < size_t{kValueCount}; ++i) {
        m_recorded[i] = 0.0f;
    }
    asWritten = SameForms(forms);
    m_kept.forms = forms;
    m_kept.wordsKnown = true;
    m_working = m_recorded;
    m_asWritten = asWritten;
    m_kept.asWritten = asWritten;
    m_kept.fields = fields;
    // Where records seldom have the TABs of the one before, the line is
    // kept only now and then, to find out whether that changed.
    const bool kept =
        fits && (m_kept.layoutMisses < kLayoutMissesKept || (++m_kept.keepTurn & 15) == 0);
    m_kept.size = kept ? size : 0;
    m_kept.digitsKnown = false;
    if (kept) {
        // Which field each byte of the line belongs to, its TAB with it,
        // and where each field starts (one more past the last). A field's
        // number goes eight bytes at a time; what runs past its TAB the
        // next field's number overwrites.
        size_t start = 0;
        m_kept.tabs = TabsKept(m_kept.Line(), size);
        for (size_t i = 0; i < fields; ++i) {
            m_kept.starts[i] = static_cast<uint8_t>(start);
            const uint64_t number = uint64_t{0x0101010101010101} * i;
            const size_t past = size_t{ends[i]} + 1;
            for (size_t at = start; at < past; at += sizeof number) {
                std::memcpy(m_kept.fieldOf.data() + at, &number, sizeof number);
            }
            start = past;
        }
        m_kept.starts[fields] = static_cast<uint8_t>(size + 1);
    }
    MarkParsed();  // a good line clears the failure of the one before
    return 1;
}

int CRecalLine::RecalculateInto(std::string_view line, std::string& out,
                                std::span<const uint32_t> fieldEnds) {
    // As Reset(0) leaves the line, the values set by the read that follows
    // (every one, when it takes the line) not cleared first.
    m_resultText.clear();
    m_recordedText.clear();
    SetLineType(kNoLineType);
    m_asWritten = 0;
    if (ReadValues(line, fieldEnds) != 1) {
        m_working.fill(0.0f);
        m_recorded.fill(0.0f);
        return 0;
    }
    // As Recalculate writes it, the line end added where the text has none.
    const auto asRecorded = [&] {
        out.append(line);
        if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") {
            out.append("\r\n");
        }
    };
    if (IsRecalculable() == 0) {
        asRecorded();
        return 1;
    }
    if (!Compute()) {
        m_working = m_recorded;
        ++m_unrecalculated;
        asRecorded();
        return 1;
    }
    AppendRow(out, line);
    return 1;
}

int CRecalLine::PeekColumns(std::string_view line, uint32_t columns,
                            std::array<float, kValueCount>& values,
                            std::span<const uint32_t> fieldEnds) {
    line = WithoutLineEnd(line);
    const int last = columns == 0 ? -1 : 31 - std::countl_zero(columns);
    // Only read where FindTabs wrote (the ends given mostly serve).
    std::array<uint32_t, kValueCount> found;
    const uint32_t* tabs = found.data();
    size_t fields = 0;
    // The ends a check found are the TABs where the last is the line's end.
    if (!fieldEnds.empty() && fieldEnds.back() == line.size()) {
        fields = fieldEnds.size();
        tabs = fieldEnds.data();
    } else {
        fields = FindTabs(line, static_cast<size_t>(last + 1), found.data()) + 1;
    }
    if (fields != size_t{kFieldsWithoutAddOns} && fields != size_t{kValueCount}) {
        return 0;
    }
    const size_t size = line.size();
    // Only the columns the line has.
    const uint32_t wanted = fields < 32 ? columns & ((uint32_t{1} << fields) - 1) : columns;
    for (uint32_t left = wanted; left != 0; left &= left - 1) {
        const auto index = static_cast<size_t>(std::countr_zero(left));
        const size_t start = index == 0 ? 0 : tabs[index - 1] + 1;
        const size_t end = index + 1 < fields ? tabs[index] : size;
        const size_t length = end - start;
        // A plain number is read from its eight bytes at once, as ReadValues
        // reads it (one near the end from the line's last eight).
        if (length - 1 < sizeof(uint64_t) && size >= sizeof(uint64_t)) {
            const size_t from = std::min(start, size - sizeof(uint64_t));
            const uint64_t word = bytebits::Word(line.data() + from) >> (8 * (start - from));
            float value = 0.0f;
            TextForm form = kNotShort;
            if (ReadPlainWord(word, length, value, form)) {
                values[index] = value;
                continue;
            }
        }
        values[index] = FieldValue(line.substr(start, length));
    }
    return 1;
}

bool CRecalLine::IsRunRecord(std::string_view line, const float* lar) {
    line = WithoutLineEnd(line);
    std::array<uint32_t, kColLar + 1> tabs{};
    const size_t count = FindTabs(line, lar != nullptr ? kColLar + 1 : kColPt + 1, tabs.data());
    if (!HasRecordFields(count)) {
        return false;
    }
    // Either column lies between two tabs: a good line has more than enough.
    const auto field = [&](size_t column) {
        const size_t start = tabs[column - 1] + 1;
        return line.substr(start, tabs[column] - start);
    };
    return IsRunProbeAndArea(field(kColPt), lar != nullptr ? field(kColLar) : std::string_view(),
                             lar);
}

bool CRecalLine::ReadRunRecord(std::string_view line, float& lar,
                               std::span<const uint32_t> fieldEnds) {
    line = WithoutLineEnd(line);
    std::array<uint32_t, kColLar + 1> found;
    const uint32_t* tabs = found.data();
    size_t count = 0;
    // The ends a check found are the TABs where the last is the line's end.
    if (!fieldEnds.empty() && fieldEnds.back() == line.size()) {
        count = fieldEnds.size() - 1;
        tabs = fieldEnds.data();
    } else {
        count = FindTabs(line, kColLar + 1, found.data());
    }
    // A line of either field count has the TABs around both columns.
    if (!HasRecordFields(count)) {
        return false;
    }
    const auto field = [&](size_t column) {
        const size_t start = tabs[column - 1] + 1;
        return line.substr(start, tabs[column] - start);
    };
    if (!IsRunProbe(field(kColPt))) {
        return false;
    }
    // Records mostly repeat the leaf area of the one before: a short text
    // (eight bytes are there to read, the fields after it being at least
    // nine TABs) is compared as a word with the one read last.
    const std::string_view area = field(kColLar);
    if (area.size() > sizeof(uint64_t)) {
        lar = FieldValue(area);
        return true;
    }
    const uint64_t word =
        bytebits::Word(area.data()) &
        (area.size() == sizeof(uint64_t) ? ~uint64_t{0} : (uint64_t{1} << (8 * area.size())) - 1);
    if (area.size() != m_runAreaLength || word != m_runAreaWord) {
        float value = 0.0f;
        TextForm form = kNotShort;
        m_runAreaValue = !area.empty() && ReadPlainWord(word, area.size(), value, form)
                             ? value
                             : FieldValue(area);
        m_runAreaWord = word;
        m_runAreaLength = area.size();
    }
    lar = m_runAreaValue;
    return true;
}

bool CRecalLine::IsRunRecord(std::string_view line, const bytebits::LineTabs& tabs,
                             const float* lar) {
    if (!HasRecordFields(tabs.Count())) {
        return false;
    }
    // The TABs around the probe type and the leaf area, taken one after
    // another from those of the line's first bytes without a loop (a loop's
    // end is mispredicted once a line); a TAB past them reads as byte 64.
    uint64_t left = tabs.Head();
    const auto skip = [&left](int count) {
        for (int i = 0; i < count; ++i) {
            left &= left - 1;
        }
    };
    const auto next = [&left] {
        const auto at = static_cast<uint32_t>(std::countr_zero(left));
        left &= left - 1;
        return at;
    };
    static_assert(kColPt == 5 && kColLar == 12, "the TABs taken below");
    skip(kColPt - 1);
    const uint32_t beforePt = next();
    const uint32_t afterPt = next();
    if (lar == nullptr) {
        if (afterPt >= bytebits::LineTabs::kHeadBytes) {
            return IsRunRecord(line, lar);
        }
        return IsRunProbeAndArea(line.substr(beforePt + 1, afterPt - beforePt - 1), {}, lar);
    }
    skip(kColLar - kColPt - 2);
    const uint32_t beforeLar = next();
    const uint32_t afterLar = next();
    if (afterLar >= bytebits::LineTabs::kHeadBytes) {
        return IsRunRecord(line, lar);
    }
    return IsRunProbeAndArea(line.substr(beforePt + 1, afterPt - beforePt - 1),
                             line.substr(beforeLar + 1, afterLar - beforeLar - 1), lar);
}

bool CRecalLine::IsRunProbe(std::string_view probe) {
    const int pt = probe.size() == 1 && probe[0] >= '0' && probe[0] <= '9'
                       ? probe[0] - '0'
                       : Trunc(FieldValue(probe));
    return pt == 4 || pt == 5;
}

bool CRecalLine::IsRunProbeAndArea(std::string_view probe, std::string_view area,
                                   const float* lar) {
    if (!IsRunProbe(probe)) {
        return false;
    }
    if (lar == nullptr) {
        return true;
    }
    // A text read before reads the same.
    if (!m_runLarRead || area != m_runLarText) {
        m_runLarValue = FieldValue(area);
        m_runLarText.assign(area);
        m_runLarRead = true;
    }
    return m_runLarValue == *lar;
}

float CRecalLine::FieldValue(std::string_view field) {
    // A plain decimal number is read at once; anything else (blanks, hex,
    // trailing text) goes to the number parser, whose reading it is.
    const char* text = field.data();
    const size_t length = field.size();
    if (length == 0) {
        return 0.0f;
    }
    if (length <= sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, text, length);
        if (float value = 0.0f; ReadShortWord(word, length, value) != kNotShort) {
            return value;
        }
    }
    if (double value = 0.0; ReadShortDecimal(text, length, value)) {
        return InFieldRange(value);  // the common case
    }
    const bool plain = std::all_of(text, text + length, [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    });
    if (plain) {
        // What strtod reads, read in place when the number starts as a
        // plain decimal; a plus sign or a number out of range goes to it.
        const char* digits = text[0] == '-' ? text + 1 : text;
        const char* const last = text + length;
        const auto isDigit = [last](const char* at) {
            return at < last && *at >= '0' && *at <= '9';
        };
        const bool fast =
            isDigit(digits) || (digits < last && *digits == '.' && isDigit(digits + 1));
        double value = 0.0;
        const char* end = nullptr;
        if (const std::from_chars_result read =
                fast ? std::from_chars(text, text + length, value) : std::from_chars_result{};
            fast && read.ec == std::errc()) {
            end = read.ptr;
        } else {
            // The full reader reads up to a NUL: the field on its own.
            m_scratch.assign(field);
            char* stop = nullptr;
            value = platform::CStrToD(m_scratch.c_str(), &stop);
            end = text + (stop - m_scratch.c_str());
        }
        if (end == text + length) {
            return InFieldRange(value);
        }
    }
    std::span<float> one(&m_fieldValue, 1);
    m_parser.ParseTabFields(std::string(text, length), 1, one);
    return m_fieldValue;
}

int CRecalLine::Recalculate() {
    if (m_recordedText.empty()) {
        return 0;
    }
    if (IsRecalculable() == 0) {
        m_resultText = m_recordedText;
        return 1;
    }
    m_working = m_recorded;
    if (!Compute()) {
        // Written as recorded rather than with values that are no numbers.
        m_working = m_recorded;
        m_resultText = m_recordedText;
        ++m_unrecalculated;
        return 1;
    }
    m_resultText.clear();
    AppendRow(m_resultText, m_recordedText);
    return 1;
}

void CRecalLine::AppendRow(std::string& out, std::string_view line) const {
    // The record format, "%d" for the whole-number columns and "%.2f" for
    // the others, written without the cost of a format string per line.
    // Every column's digits into one buffer, appended at once; values the
    // calculation left as read, whose texts are already what the format
    // writes, are copied, neighbours with the TABs between them at once.
    constexpr size_t kColumns = kColSc + 1;
    // The columns the calculation writes may hold other values than were
    // read; every other one holds the value read (they are compared one by
    // one: the calculation has only just stored them).
#if defined(__SSE2__)
    // They lie among columns 8 to 19: three groups of four, each compared
    // bit for bit at once.
    constexpr size_t kFirstGroup = 8;
    constexpr uint32_t kComputedBits = [] {
        uint32_t bits = 0;
        for (const Column c : kComputedColumns) {
            bits |= uint32_t{1} << c;
        }
        return bits;
    }();
    static_assert((kComputedBits & ~(uint32_t{0xFFF} << kFirstGroup)) == 0,
                  "the computed columns lie in the groups compared");
    const auto differs = [this](size_t first) {
        const __m128i working =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_working.data() + first));
        const __m128i recorded =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_recorded.data() + first));
        const auto same = static_cast<uint32_t>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(working, recorded))));
        return (~same & 0xFU) << first;
    };
    const uint32_t changed =
        (differs(kFirstGroup) | differs(kFirstGroup + 4) | differs(kFirstGroup + 8)) &
        kComputedBits;
#else
    const auto differs = [this](size_t i) {
        return static_cast<uint32_t>(std::bit_cast<uint32_t>(m_working[i]) !=
                                     std::bit_cast<uint32_t>(m_recorded[i]))
               << i;
    };
    // Unrolled: a loop's own steps cost as much as the comparisons.
    const uint32_t changed = [&]<size_t... k>(std::index_sequence<k...>) {
        return (differs(static_cast<size_t>(kComputedColumns[k])) | ...);
    }
    (std::make_index_sequence<std::size(kComputedColumns)>());
#endif
    const uint32_t copied = m_asWritten & ((uint32_t{1} << kColumns) - 1) & ~changed;
    char buffer[kColumns * rowdigits::kMaxBytes + 16];
    char* p = buffer;
    const char* const lineCopy = m_kept.lineCopied ? m_kept.Line() : nullptr;
    // Columns before `next` are written, each with the TAB after it. The
    // columns copied between two made ones go at once, with the TABs
    // between them as the line has them.
    size_t next = 0;
    const auto copyUpTo = [&](size_t end) {
        if (end > next) {
            const size_t from = next == 0 ? 0 : m_fieldEnds[next - 1] + 1;
            const size_t to = m_fieldEnds[end - 1];
            if (lineCopy != nullptr) {
                // From the line's copy, 16 bytes at a time: the copy and the
                // buffer have room for the bytes past the run.
                CopyRun(p, lineCopy + from, to - from);
            } else {
                std::memcpy(p, line.data() + from, to - from);
            }
            p += to - from;
            *p++ = '\t';
        }
    };
    for (uint32_t made = ~copied & ((uint32_t{1} << kColumns) - 1); made != 0; made &= made - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(made));
        copyUpTo(i);
        const float value = m_working[i];
        p = kWholeColumn[i] ? rowdigits::PutInt(p, Trunc(value))
                            : rowdigits::PutTwoDecimals(p, value);
        *p++ = '\t';
        next = i + 1;
    }
    copyUpTo(kColumns);
    // The add-on columns are left empty.
    static constexpr std::string_view kEnd = "\t\t\t\t\t\t\t\t\t\r\n";
    std::memcpy(p, kEnd.data(), kEnd.size());
    out.append(buffer, static_cast<size_t>(p + kEnd.size() - buffer));
}

bool CRecalLine::Compute() {
    // Worked out in double precision; the columns keep 32-bit values.
    auto& v = m_working;
    const double lar = (m_flags & kLar) != 0 ? m_lar : v[kColLar];
    const double par = (m_flags & kPar) != 0 ? m_par : v[kColPar];
    const double flow = (m_flags & kFlow) != 0 ? m_flow : v[kColFlow];
    const double atmp = v[kColAtmp];
    const double mbd = v[kColMbd];
    const double co2d = v[kColCo2d];
    const double rb = m_rb;
    const double rsFract = m_rsFract;

    const double k = rsFract * (1.0 - rsFract);
    const double ea =
        gasexchange::AnalysisAirValue(gasexchange::kFileTypeData, v[kColMbr], v[kColMbd]);
    // No leaf area, or no dry air to carry the water: nothing to work out.
    if (lar == 0.0 || atmp == 0.0 || atmp - ea == 0.0) {
        return false;
    }
    const double w = flow * 0.006844 / lar;
    const double e = w * mbd / (atmp - ea) + 0.0000001;

    const bool byBalance = (m_flags & kLeafTempByBalance) != 0 || v[kColLtc] == 0.0f;
    double tl = v[kColTl];
    if (byBalance) {
        const double tc = v[kColTc];
        const double lambda = 45064.3 - 42.9 * tc;
        tl = tc + (static_cast<double>(m_trans) * par - lambda * e) /
                      (27.2654 / rb + 2.0 * (4.639 + 0.058304 * tc));
    }
    // Records mostly repeat the leaf temperature of the one before.
    if (tl != m_lastTl) {
        m_lastEs = gasexchange::SaturationVapourPressure(tl);
        m_lastTl = tl;
    }
    const double es = m_lastEs;
    const double rt = (es - ea) / (e * atmp);
    double rs = (k - 0.25) / (0.25 / rb - k / rt) + (rt - rb);
    if (!(rs >= kMinStomatalResistance)) {  // also when rs is no number
        rs = kMinStomatalResistance;
    }
    const double gs = 1.0 / rs;
    const double ca =
        gasexchange::AnalysisAirValue(gasexchange::kFileTypeData, v[kColCo2r], v[kColCo2d]);
    const double pn = -(w * co2d + ca * e);
    const double gc = 1.0 / (1.37 * rb + 1.585 * rs);
    const double ci = ((gc - e / 2.0) * ca - pn) / (gc + e / 2.0);

    const auto pnValue = static_cast<float>(pn);
    const auto evapValue = static_cast<float>(e * 1000.0);
    const auto gsValue = static_cast<float>(gs * 1000.0);
    const auto tlValue = static_cast<float>(tl);
    const auto ciValue = static_cast<float>(ci);
    // x - x is 0 for a number and no number for an infinity or a no-number:
    // one comparison for all five.
    if ((pnValue - pnValue) + (evapValue - evapValue) + (gsValue - gsValue) + (tlValue - tlValue) +
            (ciValue - ciValue) !=
        0.0f) {
        return false;
    }
    // Only the columns of kComputedColumns are written.
    v[kColLar] = static_cast<float>(lar);
    v[kColFlow] = static_cast<float>(flow);
    v[kColPar] = static_cast<float>(par);
    v[kColPn] = pnValue;
    v[kColEvap] = evapValue;
    v[kColGs] = gsValue;
    v[kColTl] = tlValue;
    v[kColCi] = ciValue;
    v[kColLtc] = (m_flags & kLeafTempByBalance) != 0 ? 0.0f : static_cast<float>(Trunc(v[kColLtc]));
    return true;
}

void CRecalLine::SetValues(int set, int flags, float lar, float par, float rb, float trans,
                           float rsFract, float flow) {
    m_flags = flags;
    m_lar = lar;
    m_par = par;
    m_flow = flow;
    if (set == 1) {
        m_recordedRb = rb;
        m_recordedTrans = trans;
        m_recordedRsFract = rsFract;
    } else {
        m_rb = rb;
        m_trans = trans;
        m_rsFract = rsFract;
    }
}

float CRecalLine::GetValue(int code, int set, float fallback) const {
    const bool recorded = set == 1;
    switch (code) {
        case kLar:
            return recorded ? m_recorded[kColLar] : m_lar;
        case kRb:
            return recorded ? m_recordedRb : m_rb;
        case kRsFract:
            return recorded ? m_recordedRsFract : m_rsFract;
        case kTrans:
            return recorded ? m_recordedTrans : m_trans;
        case kPar:
            return recorded ? m_recorded[kColPar] : m_par;
        case kFlow:
            return recorded ? m_recorded[kColFlow] : m_flow;
        default:
            return fallback;
    }
}

int CRecalLine::GetLeafTempMethod() const {
    if ((m_flags & kLeafTempByBalance) != 0) {
        return 0;
    }
    return Trunc(m_recorded[kColLtc]);
}

std::string CRecalLine::FormatDateTime() const {
    const auto& r = m_recorded;
    return platform::Format("%02d/%02d %02d:%02d:%02d", Trunc(r[kColDay]), Trunc(r[kColMth]),
                            Trunc(r[kColHr]), Trunc(r[kColMin]), Trunc(r[kColSec]));
}

std::string CRecalLine::FormatRecalVarsLine() const {
    return platform::Format(";RecalVars=%.2f\t%.2f\t%.2f\r\n", m_trans, m_rb, m_rsFract);
}
