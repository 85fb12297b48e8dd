/*
 * Draws the labels that mark where measurements start and end along the x axis of a plot. The
 * constructor draws one bitmap per label, its left half for starts and its right half for ends.
 * DrawStart and DrawEnd choose the labels, and Label copies the proper half to the spot found by
 * Place and drops a line to the plot's bottom. Place works from the label placed last, so the
 * order of the calls decides the rows, and Reset is needed before a new pass.
 */
#include "controls/fluorescence/CFluorMarkerPainter.h"

#include <array>
#include <string_view>

#include "controls/fluorescence/results/FluorColours.h"
#include "controls/fluorescence/results/FluorParamBlock.h"

namespace {

using namespace fluorcolours;
constexpr platform::Color kGreen = platform::Rgb(0, 160, 0);
constexpr platform::Color kCyan = platform::Rgb(0, 255, 255);
// The width of the tip, taken off the body so that both fit within the label's width.
constexpr int kTip = 7;

struct LabelLook {
    int id;
    std::string_view text;
    platform::Color body;
    platform::Color ink;
};

// Our own drawings of the label bitmaps. The yellow of the bitmaps is their
// transparent colour: here it is simply never painted.
constexpr LabelLook kLooks[] = {
    {CFluorMarkerPainter::kBitmapPhiPsii, "\xCE\xA6PSII", kWhite, kBlack},
    {CFluorMarkerPainter::kBitmapFo, "Fo", kWhite, kBlack},
    {CFluorMarkerPainter::kBitmapFs, "Fs", kWhite, kBlack},
    {CFluorMarkerPainter::kBitmapFvFm, "Fv/Fm", kWhite, kBlack},
    {CFluorMarkerPainter::kBitmapFoPrime, "Fo'", kWhite, kBlack},
    {CFluorMarkerPainter::kBitmapPhiPsr, "\xCE\xA6PSR", kCyan, kBlack},
    {CFluorMarkerPainter::kBitmapError, "Error!", kRed, kWhite},
};

// One half of a label bitmap: the body with its text and the tip that
// points at the sample, right for a start label and left for an end label.
// The error label's halves differ only in the side of their (red) tip.
void DrawHalf(platform::OffscreenSurface& s, const LabelLook& look, bool start) {
    const int left = start ? 0 : CFluorMarkerPainter::kLabelWidth;
    const int right = left + CFluorMarkerPainter::kLabelWidth;
    const int top = 1;
    const int bottom = CFluorMarkerPainter::kLabelHeight - 1;
    const int middle = (top + bottom) / 2;
    const platform::Rect body = start ? platform::Rect{left, top, right - kTip, bottom}
                                      : platform::Rect{left + kTip, top, right, bottom};
    const bool error = look.id == CFluorMarkerPainter::kBitmapError;
    // Start tips are green and end tips red; the error label is red on both halves.
    const platform::Color tip = error || !start ? kRed : kGreen;
    std::array<platform::Point, 3> triangle{};
    if (start) {
        triangle = {platform::Point{body.right, top}, platform::Point{right - 1, middle},
                    platform::Point{body.right, bottom - 1}};
    } else {
        triangle = {platform::Point{body.left - 1, top}, platform::Point{left, middle},
                    platform::Point{body.left - 1, bottom - 1}};
    }
    s.SelectPen(platform::Pen::Solid(1, tip));
    s.SelectBrush(platform::Brush::Solid(tip));
    s.Polygon(triangle);
    s.FillSolidRect(body, look.body);
    s.FrameRect(body, platform::Brush::Solid(kBlack));
    s.SetTextColor(look.ink);
    s.DrawText(look.text, body,
               platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                   platform::DT_NOPREFIX | platform::DT_NOCLIP);
}

}  // namespace

CFluorMarkerPainter::CFluorMarkerPainter() {
    for (const LabelLook& look : kLooks) {
        platform::OffscreenSurface& s =
            m_bitmaps.try_emplace(look.id, platform::Size{kBitmapWidth, kLabelHeight})
                .first->second;
        // Font and background mode must be set before the halves are drawn: transparent text
        // leaves the body colour visible behind the letters.
        s.SelectFont(platform::Font{"Arial", 9, platform::FW_NORMAL});
        s.SetBkMode(platform::TRANSPARENT);
        DrawHalf(s, look, true);
        DrawHalf(s, look, false);
    }
}

// A negative row means that no label has been placed yet, so Place puts the next one in the top
// row.
void CFluorMarkerPainter::Reset() {
    m_iRowY = -1;
    m_iLastRight = -1;
    m_lastRect = {-1, -1, -1, -1};
}

int CFluorMarkerPainter::BitmapOf(int type) {
    switch (type) {
        case kFluorTypePsii:
        case kFluorTypeLaPsii:
            return kBitmapPhiPsii;
        case kFluorTypeFo:
            return kBitmapFo;
        case kFluorTypeFs:
            return kBitmapFs;
        case kFluorTypeFvFm:
            return kBitmapFvFm;
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
            return kBitmapFoPrime;
        case kFluorTypePaired:
            return kBitmapPhiPsr;
        default:
            // DrawEnd stops on 0, before it would add an error or pair label to a type that has no
            // label of its own.
            return 0;
    }
}

const platform::OffscreenSurface* CFluorMarkerPainter::Bitmap(int id) const {
    auto it = m_bitmaps.find(id);
    return it == m_bitmaps.end() ? nullptr : &it->second;
}

// A start label lies left of x and an end label right of it, so that the tip touches x. A label
// asked to go below, or one that overlaps the last label, takes the next row. Otherwise an end
// label stays in the last row, while a start label goes back to the top. Just the last label is
// compared, not earlier ones.
platform::Rect CFluorMarkerPainter::Place(int x, bool start, bool below, int plotBottom) {
    auto at = [&](int y) {
        return start ? platform::Rect{x - kLabelWidth, y, x, y + kLabelHeight}
                     : platform::Rect{x, y, x + kLabelWidth, y + kLabelHeight};
    };
    auto next = [&](int y) {
        // Past the plot's bottom the rows start again at the top.
        return y + kRowStep + kLabelHeight > plotBottom ? kTopRow : y + kRowStep;
    };
    int y = kTopRow;
    if (m_iRowY >= 0) {
        const platform::Rect here = at(m_iRowY);
        // Edges that merely touch do not count. A start and an end label both at x = 200 meet
        // there without overlapping, so the end label keeps the row.
        const bool overlaps = here.left < m_lastRect.right && here.right > m_lastRect.left;
        if (below || overlaps) {
            y = next(m_iRowY);
        } else if (!start) {
            y = m_iRowY;
        }
    }
    const platform::Rect rect = at(y);
    m_iRowY = y;
    m_iLastRight = rect.right;
    m_lastRect = rect;
    return rect;
}

void CFluorMarkerPainter::Label(platform::Canvas& dc, int bitmap, bool start, int x, bool below,
                                int plotBottom) {
    const platform::OffscreenSurface* image = Bitmap(bitmap);
    // Leaving before Place keeps a label that is not drawn from using up a row.
    if (image == nullptr) {
        return;
    }
    const platform::Rect r = Place(x, start, below, plotBottom);
    dc.SelectPen(platform::Pen::Solid(1, kLightBlue));
    dc.MoveTo(x, r.bottom);
    dc.LineTo(x, plotBottom);
    // The source offset picks the half: 0 for the start drawing, one label width for the end
    // drawing.
    dc.BitBlt(r.left, r.top, kLabelWidth, kLabelHeight, *image, start ? 0 : kLabelWidth, 0);
}

void CFluorMarkerPainter::DrawStart(platform::Canvas& dc, int x, int type, int phase,
                                    int plotBottom) {
    if (type == kFluorTypePaired) {
        // The pair's own label appears once at its beginning, above the label of the phiPSII
        // phase; a later phase gets just its own label. DrawEnd closes the pair in the same way
        // after the Fo' phase.
        if (phase == kFluorTypePsii) {
            Label(dc, kBitmapPhiPsr, true, x, false, plotBottom);
            Label(dc, BitmapOf(phase), true, x, true, plotBottom);
        } else {
            Label(dc, BitmapOf(phase), true, x, false, plotBottom);
        }
        return;
    }
    Label(dc, BitmapOf(type), true, x, false, plotBottom);
}

void CFluorMarkerPainter::DrawEnd(platform::Canvas& dc, int x, int type, int phase, int marker,
                                  int plotBottom) {
    const int own = type == kFluorTypePaired ? BitmapOf(phase) : BitmapOf(type);
    if (own == 0) {
        return;
    }
    Label(dc, own, false, x, false, plotBottom);
    // Each extra label goes below the one before it. When the Fo' phase of a pair ends with a
    // nonzero marker, the rows are Fo', the error and then the pair's label, so the order of these
    // calls matters.
    if (marker != 0) {
        Label(dc, kBitmapError, false, x, true, plotBottom);
    }
    if (type == kFluorTypePaired && phase == kFluorTypeFoPrime) {
        Label(dc, kBitmapPhiPsr, false, x, true, plotBottom);
    }
}
