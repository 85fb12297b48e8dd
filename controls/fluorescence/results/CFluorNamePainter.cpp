/*
 * Draws or measures names made up of pieces in different fonts. The public drawing methods take
 * the canvas's current font and pass it down to Name and CalcName, which place the pieces from
 * left to right, each starting where the widths so far end. The width methods run the same code
 * with a null canvas, so measured and drawn widths agree. Helpers that change the font or
 * background mode put the old one back, so the next piece starts from the caller's settings.
 */
#include "controls/fluorescence/results/CFluorNamePainter.h"
#include "controls/fluorescence/results/FluorColours.h"

#include <cmath>

namespace {

constexpr int kHeights[] = {16, 18, 22, 26};
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kSymbolExtra = 2;
// The symbol font's two extra pixels go above the line, so that both fonts
// share their baseline.
constexpr int kSymbolRaise = kSymbolExtra;
using namespace fluorcolours;

// The capital and the small phi, as the symbol font shows F and f.
constexpr std::string_view kCapitalPhi = "\xCE\xA6";
constexpr std::string_view kSmallPhi = "\xCF\x86";

}  // namespace

CFluorNamePainter::CFluorNamePainter() {
    SetFontSize(0);
}

// Both fonts are rebuilt together, because the symbol font's height and its raise when drawn
// depend on the fixed difference of two pixels.
void CFluorNamePainter::SetFontSize(int index) {
    m_iSize = index >= 0 && index < 4 ? index : 0;
    const int height = kHeights[m_iSize];
    m_font = platform::Font{"Arial", height, platform::FW_BOLD};
    m_symbol = platform::Font{"Symbol", height + kSymbolExtra, platform::FW_BOLD};
}

// Half the main height is taken as points and converted to pixels at 96 dpi, which gives about two
// thirds of that height: 16 becomes 96 * 8 / 72 = 10.67, rounded to 11, and 26 becomes 17.
platform::Font CFluorNamePainter::SmallFont() const {
    platform::Font small = m_font;
    small.height =
        static_cast<int>(std::lround(kScreenDpi * (m_font.height / 2.0) / kPointsPerInch));
    return small;
}

int CFluorNamePainter::Plain(platform::Canvas* dc, const platform::Font& current,
                             std::string_view text, int x, int y) const {
    if (dc) {
        dc->TextOut(x, y, text);
    }
    return current.Width(text);
}

// Takes no current font, since the letter is drawn and measured in the painter's own symbol font.
int CFluorNamePainter::Symbol(platform::Canvas* dc, std::string_view letter, int x, int y) const {
    if (dc) {
        const platform::Font old = dc->SelectFont(m_symbol);
        dc->TextOut(x, y - kSymbolRaise, letter);
        dc->SelectFont(old);
    }
    return m_symbol.Width(letter);
}

int CFluorNamePainter::Small(platform::Canvas* dc, const platform::Font& current,
                             std::string_view text, int subscript, int x, int y) const {
    const platform::Font small = SmallFont();
    if (dc) {
        const platform::Font old = dc->SelectFont(small);
        // With an opaque background the small text's cell would be filled as well and could cover
        // what is already drawn there.
        const int oldMode = dc->SetBkMode(platform::TRANSPARENT);
        const int top = subscript ? y + current.Metrics().height - small.Metrics().height : y;
        dc->TextOut(x, top, text);
        dc->SetBkMode(oldMode);
        dc->SelectFont(old);
    }
    return small.Width(text);
}

// Unknown codes draw nothing and return 0, which DrawName turns into an empty size.
int CFluorNamePainter::Name(platform::Canvas* dc, const platform::Font& current, int code, int x,
                            int y) const {
    // F with a subscript: codes 5 to 8 plain, 9 to 12 primed.
    static constexpr std::string_view kSubscripts[] = {"o", "s", "v", "m", "o'", "s'", "v'", "m'"};
    int w = 0;
    switch (code) {
        case 0:
            return Plain(dc, current, "PSII", x, y);
        case 1:
            w = Symbol(dc, kCapitalPhi, x, y);
            return w + Plain(dc, current, "PSII", x + w, y);
        case 2:
            w = Symbol(dc, kSmallPhi, x, y);
            return w + Plain(dc, current, "PSII", x + w, y);
        case 3:
            return Symbol(dc, kCapitalPhi, x, y);
        case 4:
            return Symbol(dc, kSmallPhi, x, y);
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            w = Plain(dc, current, "F", x, y);
            // The table starts at code 5, so code 12 picks entry 7, the primed m. The case labels
            // keep the index within its eight entries.
            return w + Small(dc, current, kSubscripts[code - 5], 1, x + w, y);
        case 13:
            return Plain(dc, current, "qP", x, y);
        case 14:
            return Plain(dc, current, "qNP", x, y);
        case 15:
            return Plain(dc, current, "NPQ", x, y);
        case 16:
        case 17:
            // The ratios are built from the single names: 16 is Fv/Fm from codes 7 and 8, 17 is
            // Fv'/Fm' from codes 11 and 12. The recursion goes only one level deep.
            w = Name(dc, current, code == 16 ? 7 : 11, x, y);
            w += Plain(dc, current, "/", x + w, y);
            return w + Name(dc, current, code == 16 ? 8 : 12, x + w, y);
        case 18:
        case 19:
            w = Symbol(dc, kCapitalPhi, x, y);
            return w + Plain(dc, current, code == 18 ? "PSR" : "PSR@", x + w, y);
        default:
            return 0;
    }
}

int CFluorNamePainter::CalcName(platform::Canvas* dc, const platform::Font& current, int type,
                                int phase, int x, int y) const {
    switch (type) {
        case 0:
            return Name(dc, current, kNameFo, x, y);
        case 1:
            return Name(dc, current, kNameFs, x, y);
        case 2:
            return Name(dc, current, kNameFvFm, x, y);
        case 3:
        case 30:
            return Name(dc, current, kNamePsii, x, y);
        case 4:
        case 40:
            return Name(dc, current, kNameFoPrime, x, y);
        case 5: {
            int w = Symbol(dc, kCapitalPhi, x, y);
            w += Plain(dc, current, "PSR[", x + w, y);
            // Phase matters for this type only; 3 names PSII inside the brackets and any other
            // value names Fo'.
            w += Name(dc, current, phase == 3 ? kNamePsii : kNameFoPrime, x + w, y);
            return w + Plain(dc, current, "]", x + w, y);
        }
        default:
            return 0;
    }
}

platform::Size CFluorNamePainter::DrawName(platform::Canvas& dc, int code, int x, int y) const {
    // A copy: drawing selects other fonts into the canvas on the way.
    const platform::Font current = dc.GetFont();
    const int w = Name(&dc, current, code, x, y);
    return {w, w > 0 ? dc.GetTextMetrics().height : 0};
}

platform::Size CFluorNamePainter::DrawCalcName(platform::Canvas& dc, int type, int phase, int x,
                                               int y) const {
    const platform::Font current = dc.GetFont();
    const int w = CalcName(&dc, current, type, phase, x, y);
    return {w, w > 0 ? dc.GetTextMetrics().height : 0};
}

platform::Size CFluorNamePainter::DrawPlotLabel(platform::Canvas& dc, int type, int x,
                                                int y) const {
    const platform::Font current = dc.GetFont();
    const int w = Plain(&dc, current, "HQV=", x, y);
    int name = 0;
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            // The phase passed here has no effect, because types 0 to 4 do not look at it.
            name = CalcName(&dc, current, type, 100, x + w, y);
            break;
        case 30:
            name = Name(&dc, current, kNamePsii, x + w, y);
            break;
        case 40:
            name = Name(&dc, current, kNameFoPrime, x + w, y);
            break;
        default:
            return {0, 0};
    }
    return {w + name, dc.GetTextMetrics().height};
}

platform::Size CFluorNamePainter::DrawSmallText(platform::Canvas& dc, std::string_view text,
                                                int subscript, int x, int y) const {
    const platform::Font current = dc.GetFont();
    const int w = Small(&dc, current, text, subscript, x, y);
    return {w, SmallFont().Metrics().height};
}

// The count returned includes the "Error" line itself, so a caller can work out where the next
// free row starts.
int CFluorNamePainter::DrawStatusErrors(platform::Canvas& dc, uint8_t status,
                                        const platform::Rect& row, int lineStep) const {
    const platform::Font current = dc.GetFont();
    const int x = row.left;
    const int y = row.top;
    if (status == 0) {
        Plain(&dc, current, "Error", x, y);
        Plain(&dc, current, "None", row.right - current.Width("None"), y);
        return 1;
    }
    const platform::Color oldColour = dc.SetTextColor(kRed);
    Plain(&dc, current, "Error", x, y);
    dc.SetTextColor(kBlue);
    int lines = 1;
    // Draws one error line and moves the counter on, so the lines close up whatever bits are set.
    // A negative second code means that no name follows the text.
    auto line = [&](int first, std::string_view between, int second) {
        const int top = y + lines * lineStep;
        int w = Name(&dc, current, first, x, top);
        w += Plain(&dc, current, between, x + w, top);
        if (second >= 0) {
            Name(&dc, current, second, x + w, top);
        }
        ++lines;
    };
    // Each bit is tested on its own, so errors can add up: 0x41 gives "Fo low" one step down, "Fm'
    // <= Fs" two steps down and a return value of 3. A status with none of the tested bits leaves
    // just the red heading.
    if (status & 0x01) {
        line(kNameFo, " low", -1);
    }
    if (status & 0x02) {
        line(kNameFm, " low", -1);
    }
    if (status & 0x04) {
        line(kNameFm, " <= ", kNameFo);
    }
    if (status & 0x40) {
        line(kNameFmPrime, " <= ", kNameFs);
    }
    dc.SetTextColor(oldColour);
    return lines;
}

// The null canvas makes the helpers measure without drawing, so the position passed is irrelevant.
int CFluorNamePainter::NameWidth(const platform::Canvas& dc, int code) const {
    return Name(nullptr, dc.GetFont(), code, 0, 0);
}

int CFluorNamePainter::CalcNameWidth(const platform::Canvas& dc, int type, int phase) const {
    return CalcName(nullptr, dc.GetFont(), type, phase, 0, 0);
}
