/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and formats and parses numbers
 * independently of the user's locale. Conversions go one character at a time through a code point:
 * DecodeUtf8 or the surrogate and table lookups produce it, AppendUtf8 or AppendUtf16 writes it
 * out. Malformed input becomes U+FFFD instead of stopping a conversion. Number parsing tries a
 * quick decimal reader first and falls back to the C library with an explicit "C" locale, while
 * formatting switches the calling thread's locale for the length of the call. The one shared
 * object is that locale, built on first use.
 */
#include "platform/core/Text.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Created once and never changed; uselocale switches only this thread.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Holds the thread's previous locale and puts it back on scope exit, so the early returns in
// FormatV restore it too. Not copyable, as a copy would restore it twice.
class ScopedCLocale {
public:
    ScopedCLocale() : old_(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(old_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t old_;
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at s[i]; advances i. Invalid input gives U+FFFD
// and advances by one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // The caller must ensure i < s.size(). The lead byte gives the length and the top bits, and
    // each continuation byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the byte that broke the sequence be read
            // afresh: E2 41 gives U+FFFD and then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Each length has a smallest code point that needs it. C0 80 would decode to 0, which fits one
    // byte, so it is refused; surrogates and values above 0x10FFFF are refused below.
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Does not check cp: a surrogate would be written as three bytes, so Utf16ToUtf8 replaces lone
// ones before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // The 20 bits left are split into two tens: 0x1F600 becomes 0xF600, giving D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::string FormatV(const char* format, va_list args) {
    ScopedCLocale c;
    char small[256];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it works on a copy and args stays fresh
    // for the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) {
        return {};
    }
    // n leaves out the terminator: 255 characters still fit the buffer, 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        return std::string(small, static_cast<size_t>(n));
    }
    // One extra byte takes the terminator vsnprintf writes; the resize removes it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return out;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal numbers, which is nearly every field of a data file, are
// read without strtod's locale and multi-precision machinery. Anything
// else (blanks, '+', hexadecimal, inf and nan, out of range) goes to strtod,
// so the value and the end are always strtod's.
bool FastDecimal(const char* text, const char* last, double& value, const char*& stop) {
    const char* p = text != last && text[0] == '-' ? text + 1 : text;
    // Looking past the end yields a zero character, so the checks below need no terminator and
    // stay inside the view.
    const auto at = [&](const char* q) { return q < last ? *q : '\0'; };
    if (!(IsDigit(at(p)) || (at(p) == '.' && IsDigit(at(p + 1))))) {
        return false;
    }
    // from_chars would stop after the 0 of "0x1F" and report 0, where strtod reads 31.
    if (at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X')) {
        return false;
    }
    // Parsing starts at text, not p, so that the minus sign counts. An out-of-range number is
    // reported as an error and left to strtod.
    const auto [ptr, ec] = std::from_chars(text, last, value);
    if (ec != std::errc()) {
        return false;
    }
    stop = ptr;
    return true;
}

}  // namespace

double CStrToD(const char* text, char** end) {
    double value = 0.0;
    const char* stop = nullptr;
    if (FastDecimal(text, text + std::strlen(text), value, stop)) {
        if (end != nullptr) {
            *end = const_cast<char*>(stop);
        }
        return value;
    }
    return strtod_l(text, end, CLocale());
}

double CStrToD(std::string_view text) {
    double value = 0.0;
    const char* stop = nullptr;
    if (FastDecimal(text.data(), text.data() + text.size(), value, stop)) {
        return value;
    }
    // strtod wants a terminator: the rare text the quick path leaves gets a
    // copy with one.
    char small[64];
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        return strtod_l(small, nullptr, CLocale());
    }
    return strtod_l(std::string(text).c_str(), nullptr, CLocale());
}

long CStrToL(const char* text, char** end, int base) {
    return strtol_l(text, end, base, CLocale());
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes or an invalid byte give one unit, four bytes give
    // two.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        AppendUtf16(out, DecodeUtf8(utf8, i));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. Any other surrogate, such as a high one ending the text, is
        // replaced below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

size_t Utf16Length(std::string_view utf8) {
    // The terminator is not counted, and each invalid byte counts as one unit.
    return Utf8ToUtf16(utf8).size();
}

void WriteUtf16Field(std::string_view utf8, size_t fieldChars, uint8_t* out) {
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        std::u16string one;
        AppendUtf16(one, DecodeUtf8(utf8, i));
        // Keep room for the terminator; never split a surrogate pair.
        if (units.size() + one.size() + 1 > fieldChars) {
            break;
        }
        units += one;
    }
    // Writes exactly 2 * fieldChars bytes, low byte first on any machine; with fieldChars 0 it
    // writes none.
    for (size_t k = 0; k < fieldChars; ++k) {
        const char16_t u = k < units.size() ? units[k] : 0;
        out[2 * k] = static_cast<uint8_t>(u & 0xFF);
        out[2 * k + 1] = static_cast<uint8_t>(u >> 8);
    }
}

std::string MakeUtf16Field(std::string_view utf8, size_t fieldChars) {
    std::string bytes(2 * fieldChars, '\0');
    WriteUtf16Field(utf8, fieldChars, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

std::string ReadUtf16Field(const uint8_t* field, size_t fieldChars) {
    std::u16string units;
    for (size_t k = 0; k < fieldChars; ++k) {
        // Joining single bytes puts no alignment demand on field.
        const auto u = static_cast<char16_t>(field[2 * k] | (field[2 * k + 1] << 8));
        if (u == 0) {
            break;
        }
        units.push_back(u);
    }
    return Utf16ToUtf8(units);
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const size_t before = i;
        const char32_t cp = DecodeUtf8(bytes, i);
        // A genuine U+FFFD in the text (EF BF BD) decodes to the same value but advances three
        // bytes; a step of one marks an error.
        if (cp == kReplacement && i == before + 1) {
            return false;
        }
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    // 0x80..0x9F differ from Latin-1; undefined positions map to U+FFFD.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Outside the table the byte is its own code point: 0xE9 becomes U+00E9, while 0x80
        // becomes U+20AC.
        const char32_t cp = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
        AppendUtf8(out, cp);
    }
    return out;
}

std::string ToDisplayText(std::string_view bytes) {
    // The choice covers the whole text: one invalid byte makes every multi-byte sequence in it
    // come out as separate Windows-1252 characters.
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

namespace {
// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters survive.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Folding to lower case affects order: '_' (0x5F) sorts before 'A', which compares as
        // 0x61. The unsigned type puts bytes from 0x80 up after ASCII.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = UpperAscii(c);
    }
    return out;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = LowerAscii(c);
    }
    return out;
}

// The result points into the caller's text and is valid only as long as that is; Trim returns a
// copy of its own.
std::string_view TrimView(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

}  // namespace platform
