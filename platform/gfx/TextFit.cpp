/*
 * Fits text into a width in pixels by measuring it with the font and cutting only between whole
 * UTF-8 characters. Breaking copies the text word by word with its separators, and a word goes on
 * to be cut only when it is too wide. Shortening a path takes characters off the end of its folder
 * part until the rest fits. The height comes from a recording canvas that measures the wrapped
 * text without drawing it.
 */
#include "platform/gfx/TextFit.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/RecordingCanvas.h"

namespace platform {

namespace {

// The bytes of the whole characters of word, from `from` on, that fit in
// width (at least one character, so that every piece moves on).
size_t FittingBytes(const std::string& word, size_t from, const Font& font, int width) {
    size_t end = from;
    size_t fit = 0;
    while (end < word.size()) {
        size_t next = end + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) {
            ++next;
        }
        // The test on fit lets the first character through even when it is wider than width: a
        // take of 0 would keep BreakWord looping for ever.
        if (fit != 0 && font.Width(std::string_view(word).substr(from, next - from)) > width) {
            break;
        }
        fit = next - from;
        end = next;
    }
    return fit;
}

std::string BreakWord(const std::string& word, const Font& font, int width) {
    std::string out;
    size_t at = 0;
    while (font.Width(std::string_view(word).substr(at)) > width) {
        size_t take = FittingBytes(word, at, font, width);
        const size_t slash = word.rfind('/', at + take - 1);
        // A slash in the first byte is passed over, as it would make a piece of "/" alone, and one
        // that already ends the piece needs no change. If "ab/cd" fits, take falls from 5 to 3 and
        // the line ends after "ab/".
        if (slash != std::string::npos && slash > at && slash + 1 < at + take) {
            take = slash + 1 - at;
        }
        out.append(word, at, take).append("\r\n");
        at += take;
    }
    return out.append(word, at, std::string::npos);
}

}  // namespace

std::string BreakLongWords(const std::string& text, const Font& font, int width) {
    std::string out;
    size_t at = 0;
    // With <=, a text that ends in a separator comes round once more with an empty word, which
    // then ends the loop.
    while (at <= text.size()) {
        const size_t end = text.find_first_of(" \r\n", at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(at, stop - at);
        out += font.Width(word) > width ? BreakWord(word, font, width) : word;
        if (end == std::string::npos) {
            break;
        }
        out += text[end];
        at = end + 1;
    }
    return out;
}

int TextHeight(const std::string& text, const Font& font, int width) {
    RecordingCanvas canvas;
    canvas.SelectFont(font);
    Rect r{0, 0, width, 0};
    return canvas.DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

std::string CompactPath(const std::string& path, const Font& font, int width) {
    if (font.Width(path) <= width) {
        return path;
    }
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return path;
    }
    const std::string name = path.substr(slash);  // "/leaf7.txt"
    // Whole characters of the folder part, from its start, while the rest fits.
    std::string head = path.substr(0, slash);
    while (!head.empty()) {
        // One whole character less (never half of a UTF-8 one).
        size_t cut = head.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        // When cut reaches 0 the shown text is already "..." and the name; if that is too wide as
        // well, the loop ends and the same text is returned below.
        head.resize(cut);
        const std::string shown = head + "..." + name;
        if (font.Width(shown) <= width) {
            return shown;
        }
    }
    return "..." + name;
}

}  // namespace platform
