#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/Canvas.h"

// Draws the names of fluorescence quantities and calculation types, with
// their subscripts and Greek letters, and the result-error lines of a
// status byte. Plain letters go in the canvas's current font; the capital
// and small phi in a symbol font two pixels taller than the painter's own
// Arial font, subscripts in a half-height copy of that Arial font.
class CFluorNamePainter {
public:
    // Quantity names that callers use by number.
    static constexpr int kNamePsii = 1;     // capital phi, "PSII"
    static constexpr int kNameFo = 5;       // F with subscript o
    static constexpr int kNameFs = 6;       // F with subscript s
    static constexpr int kNameFm = 8;       // F with subscript m
    static constexpr int kNameFoPrime = 9;  // F with subscript o'
    static constexpr int kNameFmPrime = 12;
    static constexpr int kNameFvFm = 16;
    static constexpr int kNameFvFmPrime = 17;
    static constexpr int kNamePsr = 19;  // capital phi, "PSR@"

    CFluorNamePainter();
    virtual ~CFluorNamePainter() = default;

    // Index 0 to 3 for heights 16, 18, 22 and 26 pixels; any other index is 0.
    void SetFontSize(int index);
    int GetFontSize() const { return m_iSize; }
    const platform::Font& GetFont() const { return m_font; }
    const platform::Font& GetSymbolFont() const { return m_symbol; }

    // Each draws with its top left at (x, y) on a line of the canvas's
    // current font and returns the size it took (0, 0 for nothing drawn).
    platform::Size DrawName(platform::Canvas& dc, int code, int x, int y) const;
    platform::Size DrawCalcName(platform::Canvas& dc, int type, int phase, int x, int y) const;
    // "HQV=" and the type's name; only "HQV=" and a size of 0 for the
    // paired type and types without a name.
    platform::Size DrawPlotLabel(platform::Canvas& dc, int type, int x, int y) const;
    platform::Size DrawSmallText(platform::Canvas& dc, std::string_view text, int subscript, int x,
                                 int y) const;
    // "Error" at the row's left and "None" at its right, or "Error" in red
    // and one blue line for each error bit below it. Lines are lineStep
    // apart; returns the lines drawn.
    int DrawStatusErrors(platform::Canvas& dc, uint8_t status, const platform::Rect& row,
                         int lineStep) const;

    // The width a name or a type's name takes in the canvas's current font.
    int NameWidth(const platform::Canvas& dc, int code) const;
    int CalcNameWidth(const platform::Canvas& dc, int type, int phase) const;

private:
    platform::Font SmallFont() const;
    // Draws (dc not null) or only measures a name; returns its width.
    int Name(platform::Canvas* dc, const platform::Font& current, int code, int x, int y) const;
    int CalcName(platform::Canvas* dc, const platform::Font& current, int type, int phase, int x,
                 int y) const;
    int Plain(platform::Canvas* dc, const platform::Font& current, std::string_view text, int x,
              int y) const;
    int Symbol(platform::Canvas* dc, std::string_view letter, int x, int y) const;
    int Small(platform::Canvas* dc, const platform::Font& current, std::string_view text,
              int subscript, int x, int y) const;

    platform::Font m_font;
    platform::Font m_symbol;
    int m_iSize = 0;
};
