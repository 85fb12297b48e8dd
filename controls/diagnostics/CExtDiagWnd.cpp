/*
 * Draws the views of a diagnostics control into an offscreen bitmap, which OnDraw then copies to
 * the window. Each view begins with BeginDrawing, which swaps in a fresh bitmap of the client's
 * size, so a view has to draw itself whole. The time charts describe themselves in a Chart and
 * hand it to DrawTimeChart, which parses the tab-separated rows through a cache, fits one axis a
 * series, draws frame, curves, legends and axes, and fills the results table on the way. Stored
 * zeros, the analyser overview, the summary and the message view lay themselves out, the first of
 * these with the same frame, axis and curve helpers. Canvas settings such as pen, font and colours
 * are shared, so the helpers put back what they change.
 */
#include "controls/diagnostics/CExtDiagWnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "controls/diagnostics/CDiaFile.h"
#include "lib/records/CStringSplitter.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Messages.h"

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Point;
using platform::Rect;

namespace {

constexpr Color kWhite = platform::Rgb(255, 255, 255);
constexpr Color kBlack = platform::Rgb(0, 0, 0);
// Indexed by series number without a bounds check, so a chart can have at most four series. The
// three HQV events use the first three colours too.
constexpr std::array<Color, 4> kSeries = {platform::Rgb(255, 0, 0), platform::Rgb(0, 255, 0),
                                          platform::Rgb(0, 0, 255), platform::Rgb(0, 0, 0)};
constexpr Color kBand = platform::Rgb(85, 194, 251);
constexpr Color kArrow = platform::Rgb(255, 102, 0);
// A row with this value in field 1 marks a minute and carries no sample: it is counted for the
// time axis and left out of curves and results.
constexpr int kMinuteRow = 100;
// DT_VCENTER takes effect only together with DT_SINGLELINE, so text with line breaks needs other
// flags and its own vertical placing, as in DrawMessageView.
constexpr unsigned kCentred = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

// The scheme's menu colour is its face colour.
Color MenuColor() {
    return platform::GetSysColor(platform::COLOR_BTNFACE);
}

Color FaceColor() {
    return platform::GetSysColor(platform::COLOR_BTNFACE);
}

void Frame(Canvas& dc, const Rect& r) {
    dc.FrameRect(r, Brush::Solid(kBlack));
}

// Text on a filled background of the given colour.
void TextOn(Canvas& dc, const std::string& text, const Rect& r, unsigned format, Color back) {
    const Color old = dc.SetBkColor(back);
    dc.DrawText(text, r, format);
    dc.SetBkColor(old);
}

void Line(Canvas& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// Values from a file may be far off the chart: they are clamped to what a
// pixel position can hold.
int Trunc(double v) {
    // Well inside the range of a 32-bit int, so the casts below are defined and a little room is
    // left for adding offsets afterwards.
    constexpr double kLimit = 1e8;
    // Written as a negated comparison so that NaN lands here as well: NaN fails every ordering
    // test, and v != v then tells it from a very low value. NaN gives 0, -1e12 gives -100000000,
    // and 12.9 falls through to give 12.
    if (!(v > -kLimit)) {
        return v != v ? 0 : static_cast<int>(-kLimit);
    }
    return v < kLimit ? static_cast<int>(v) : static_cast<int>(kLimit);
}

// A row's fields; a missing field reads as empty, so as 0.
struct Fields {
    CStringSplitter split;
    CValueParser parser;
    // Splits once at construction; the readers below index into that result. Number and Int are
    // not const because they go through the parser member, which is why row formatters take a
    // Fields& that is not const.
    explicit Fields(const std::string& row) { split.Split(row, "\t"); }
    int Count() const { return split.GetSize(); }
    std::string Text(int i) const { return split.GetAt(i); }
    double Number(int i) { return static_cast<double>(parser.GetFloat(split.GetAt(i))); }
    int Int(int i) { return static_cast<int>(parser.GetInt(split.GetAt(i))); }
    // The fields from..to as they stand, each after a tab.
    std::string Tail(int from, int to) const {
        std::string out;
        for (int i = from; i <= to; ++i) {
            out += "\t" + Text(i);
        }
        return out;
    }
};

std::string Fmt(const std::string& format, double value) {
    return platform::Format(format.c_str(), value);
}

}  // namespace

// What sets one time chart apart from the others.
struct CExtDiagWnd::Chart {
    struct Series {
        // Index of the tab-separated field that holds the reading, counted as Fields counts it.
        int field;
        // Turns the stored reading into the plotted unit, such as 0.1 for readings kept in tenths.
        // It is applied while drawing; the parsed cache keeps the raw numbers.
        double factor;
        // A printf format for one double. It receives the span of the series' axis, top minus
        // bottom, not a reading.
        const char* legend;
    };
    Chart(std::vector<Series> s, double max, double stepSize, const char* unitText, bool reserve)
        : series(std::move(s)),
          defaultMax(max),
          step(stepSize),
          unit(unitText),
          reserveForSteps(reserve) {}
    std::vector<Series> series;
    // Starting top of the range when there is at most one row; with more rows the range comes from
    // the readings.
    double defaultMax;
    // Axis ends are fitted to multiples of this, so it must not be zero: FitAxisRange divides by
    // it.
    double step;
    const char* unit;
    // Asks for a row of step labels above the plot. The room is kept only if the caller also
    // passes steps.
    bool reserveForSteps;
    // Legend cells across the legend's row; 0 for one a series.
    int legendCells = 0;
    // The results row of a sample row (its fields).
    std::function<std::string(Fields&)> result;
    // Events of the HQV test.
    bool hqv = false;
    // Drawn after the curves' legends.
    std::function<void(Canvas&, const Rect& band, int cells)> extraLegend;
};

CExtDiagWnd::CExtDiagWnd() {
    SetKind(platform::ControlKind::Custom);
}

CExtDiagWnd::~CExtDiagWnd() = default;

// The bitmap is tied to the client size, so a size change drops it. The base class handles each
// message first; the bitmap is replaced or freed after that.
intptr_t CExtDiagWnd::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case platform::WM_SIZE: {
            const intptr_t result = Window::WindowProc(msg, wParam, lParam);
            m_pBitmap.reset();
            if (!m_szText.empty()) {
                // The argument is the member itself. Assigning a string to itself leaves it
                // unchanged, so this just redraws the message view at the new size.
                SetText(m_szText);
            }
            return result;
        }
        case platform::WM_DESTROY: {
            const intptr_t result = Window::WindowProc(msg, wParam, lParam);
            m_pBitmap.reset();
            return result;
        }
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}

void CExtDiagWnd::OnDraw(Canvas& dc) {
    const Rect client = GetClientRect();
    // After a resize without message text, or before any view was drawn, there is no bitmap yet;
    // one is made so that the copy below has a source.
    if (!m_pBitmap) {
        m_pBitmap = std::make_unique<platform::OffscreenSurface>(
            platform::Size{client.Width(), client.Height()});
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), *m_pBitmap, 0, 0);
}

// The returned canvas belongs to m_pBitmap and dies with it: keep the reference no longer than the
// current drawing, as the next call or a size change replaces the surface. A new surface each time
// means nothing of the previous view shows through.
Canvas& CExtDiagWnd::BeginDrawing() {
    const Rect client = GetClientRect();
    m_pBitmap = std::make_unique<platform::OffscreenSurface>(
        platform::Size{client.Width(), client.Height()});
    return *m_pBitmap;
}

// --- message view -----------------------------------------------------------

namespace {

// The prompt pictures: simple captioned drawings of what the operator does.
struct Prompt {
    int id;
    int width;
    int height;
    const char* caption;
};
constexpr std::array<Prompt, 8> kPrompts = {{
    {212, 300, 200, "Analyser interior"},
    {214, 340, 200, "External zero column on REF IN"},
    {215, 340, 200, "External zero column on AN IN"},
    {216, 340, 200, "Remove the external zero column"},
    {217, 340, 200, "Connect the cuvette gas lines"},
    {218, 340, 200, "Open the cuvette"},
    {219, 340, 200, "Close the cuvette"},
    {220, 340, 200, "Press and hold the record button"},
}};

// Points into the constant table, so the result stays valid. An id that is not listed, such as
// 213, gives null, and DrawMessageView then shows the text alone.
const Prompt* FindPrompt(int id) {
    for (const Prompt& p : kPrompts) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Positions derive from the prompt's rectangle. For a width of 340 the analyser box is 260 wide,
// which puts the REF IN inlet 126 pixels and the AN IN inlet 213 pixels from the picture's left
// edge.
void DrawPrompt(Canvas& dc, const Prompt& p, Point at) {
    const Rect r{at.x, at.y, at.x + p.width, at.y + p.height};
    dc.FillSolidRect(r, kWhite);
    // Transparent text keeps the grey of the box behind the inlet names instead of painting a
    // background patch over it.
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    // The analyser: a box with its two inlets on top.
    const Rect box{r.left + 40, r.top + 70, r.right - 40, r.bottom - 40};
    dc.FillSolidRect(box, platform::Rgb(200, 200, 200));
    Frame(dc, box);
    const Pen old = dc.SelectPen(Pen::Solid(3, kBlack));
    const int ref = box.left + box.Width() / 3;
    const int an = box.left + 2 * box.Width() / 3;
    Line(dc, ref, box.top, ref, box.top - 20);
    Line(dc, an, box.top, an, box.top - 20);
    dc.SelectPen(old);
    dc.DrawText("REF IN", Rect{ref - 40, box.top + 4, ref + 40, box.top + 18}, kCentred);
    dc.DrawText("AN IN", Rect{an - 40, box.top + 4, an + 40, box.top + 18}, kCentred);
    // What the prompt is about, drawn at the inlet it concerns.
    if (p.id == 214 || p.id == 215 || p.id == 216) {
        // Prompt 215 concerns the AN IN inlet, 214 and 216 the REF IN inlet. The column ends at
        // box.top - 20, exactly where the inlet's line begins.
        const int x = p.id == 215 ? an : ref;
        const Rect column{x - 8, r.top + 8, x + 8, box.top - 20};
        // For the removal prompt the column is filled white, leaving just its outline; the other
        // two show it coloured.
        dc.FillSolidRect(column, p.id == 216 ? kWhite : platform::Rgb(255, 220, 120));
        Frame(dc, column);
    }
    dc.DrawText(p.caption, Rect{r.left, r.bottom - 30, r.right, r.bottom - 6}, kCentred);
    dc.SetBkMode(oldMode);
}

}  // namespace

void CExtDiagWnd::SetText(const std::string& text) {
    m_szText = text;
    DrawMessageView();
}

// Text and picture are kept separately and drawn together, so setting one leaves the other on
// view. An id of 0 means no picture.
void CExtDiagWnd::SetPicture(int iPictureId) {
    m_iPictureId = iPictureId;
    DrawMessageView();
}

// Shows the picture above the text, either one alone, or just an empty frame when both are
// missing. The text height is measured first because the picture's position depends on it.
void CExtDiagWnd::DrawMessageView() {
    Canvas& dc = BeginDrawing();
    const Rect client = GetClientRect();
    const int W = client.Width();
    const int H = client.Height();
    const int m = m_iMargin;
    dc.FillSolidRect(client, kWhite);
    Frame(dc, client);
    if (m_iPictureId == 0 && m_szText.empty()) {
        return;
    }
    Rect box = client;
    int th = 0;
    if (!m_szText.empty()) {
        Rect measure = client;
        // DT_CALCRECT measures without drawing and may alter the rectangle it is given, hence the
        // copy of the client area.
        th = dc.DrawText(m_szText, measure, platform::DT_CALCRECT);
    }
    if (const Prompt* p = m_iPictureId != 0 ? FindPrompt(m_iPictureId) : nullptr) {
        const int x = (W - p->width) / 2;
        // Splits the height left over after picture, text and three margins into equal gaps above
        // and below the picture. With a height of 400, text of 40, a picture of 200 and a margin
        // of 5, y is 72.
        const int y = (H - th - p->height - 3 * m) / 2;
        DrawPrompt(dc, *p, {x, y});
        Frame(dc, Rect{x, y, x + p->width, y + p->height});
        // The text box starts one gap y below the picture and runs to the bottom. In the example
        // above it starts at 344 and is 56 high, enough for the 40 of text.
        box = Rect{client.left, 2 * y + p->height, client.right, client.bottom};
    }
    if (!m_szText.empty()) {
        Frame(dc, box);
        // Shrinks the box by one pixel on each side so that the fill does not cover the frame just
        // drawn.
        box.Inflate(-1, -1);
        dc.FillSolidRect(box, MenuColor());
        // Each line centred; the block centred vertically.
        Rect block = box;
        const int height = dc.DrawText(m_szText, block, platform::DT_CALCRECT);
        // DT_VCENTER does not work for text of several lines, so the block's top is worked out
        // from its measured height.
        Rect placed{box.left, box.top + (box.Height() - height) / 2, box.right,
                    box.top + (box.Height() - height) / 2 + height};
        TextOn(dc, m_szText, placed, platform::DT_CENTER, MenuColor());
    }
}

// --- shared chart steps -----------------------------------------------------

CExtDiagWnd::Axis CExtDiagWnd::FitAxisRange(double maximum, double minimum, double step,
                                            int iPlotHeight) {
    // Shift applied to both ends after rounding: a positive d draws them together, a negative d
    // moves them apart. In the ordinary case it stays 0, and readings from 112 to 437 with step
    // 100 give an axis from 100 to 500.
    double d = 0;
    if (maximum == minimum) {
        // A constant reading has no span, so one is made up around it. With step 1, a constant
        // 12.4 becomes 11.9 to 12.9 and ends as 11.5 to 12.5; a constant 0 ends as 0 to 1.
        d = maximum == 0 ? step : step / 2;
        maximum += d;
        minimum -= d;
    } else if (maximum - minimum < 0.1 * step) {
        // Readings that differ by less than a tenth of a step get a wider axis, or small jitter
        // would fill the plot. With step 10, readings from 102.9 to 103.2 give h = -5, r = -1 and
        // d = -6, so the axis runs from 94 to 116.
        const double h = -step / 2;
        const double r = std::fmod(h, 2.0);
        d = r != 0 ? r + h : h;
        if (d == 0) {
            d = 1.0;
        }
    }
    Axis axis;
    // Truncating and adding one step puts the top above a positive maximum even when it is an
    // exact multiple: 400 with step 100 gives 500, so the curve does not run along the frame.
    axis.top = (std::trunc(maximum / step) + 1) * step - d;
    axis.bottom = std::trunc(minimum / step) * step + d;
    const double range = axis.top - axis.bottom;
    // Pixels per unit. A span of zero gives 0 instead of a division by zero, and the curve then
    // lies on the plot's bottom edge.
    axis.scale = range != 0 ? iPlotHeight / range : 0;
    return axis;
}

std::pair<std::string, std::string> CExtDiagWnd::FormatAxisEnds(const Axis& axis) {
    static constexpr std::array<const char*, 7> kFormats = {"%.0f", "%.1f", "%.2f", "%.3f",
                                                            "%.4f", "%.5f", "%.6f"};
    static constexpr std::array<double, 7> kScales = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    constexpr int kMostDecimals = 6;
    auto format = [](double v, int decimals) {
        // An end at zero reads "0", never "-0".
        return platform::Format(kFormats[static_cast<size_t>(decimals)], v == 0 ? 0.0 : v);
    };
    // Whether v shows whole with these decimals.
    auto whole = [](double v, int decimals) {
        const double scaled = v * kScales[static_cast<size_t>(decimals)];
        // The tolerance grows with the value and absorbs binary rounding: 0.1 * 3 is not exactly
        // 0.3, yet it should count as whole with one decimal.
        return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled));
    };
    // An axis between whole numbers (a constant 12.4 V spans 11.5 to 12.5)
    // must not read "12" at both ends: its ends as they are, else the fewest
    // decimals that tell them apart.
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        if (whole(axis.top, decimals) && whole(axis.bottom, decimals)) {
            std::string top = format(axis.top, decimals);
            std::string bottom = format(axis.bottom, decimals);
            if (top != bottom || axis.top == axis.bottom) {
                return {std::move(top), std::move(bottom)};
            }
        }
    }
    // Reached when no allowed number of decimals shows both ends exactly. Rounded ends are
    // accepted as soon as they differ; at six decimals they are returned even if they read the
    // same.
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        std::string top = format(axis.top, decimals);
        std::string bottom = format(axis.bottom, decimals);
        if (top != bottom || decimals == kMostDecimals) {
            return {std::move(top), std::move(bottom)};
        }
    }
    return {};
}

// Minutes are named once at least one minute row was seen, else the records. iRows counts sample
// rows without the minute rows: 3 minutes and 40 samples give "3 minute(s)", the record rate and
// "(40 total)".
std::string CExtDiagWnd::FormatTimeCaption(int iMinutes, int iRows) {
    std::string text =
        iMinutes >= 1
            ? platform::Format("%d minute(s) (%d records/min)", iMinutes, kRecordsPerMinute)
            : platform::Format("%d record(s) (%d records/min)", iRows, kRecordsPerMinute);
    return text + platform::Format(" (%d total)", iRows);
}

// Cuts at the first blank, so "05/03 14:00:00" gives "14:00:00". Text without a blank comes back
// whole.
std::string CExtDiagWnd::StripDate(const std::string& text) {
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// Expects an hour from 0 to 23. Midnight and noon are handled first because the subtraction would
// give "0pm" for 12; 14 gives "2pm".
std::string CExtDiagWnd::HourLabel(int iHour) {
    if (iHour == 0) {
        return "12am";
    }
    if (iHour == 12) {
        return "12pm";
    }
    return iHour < 12 ? platform::Format("%dam", iHour) : platform::Format("%dpm", iHour - 12);
}

namespace {

struct Layout {
    Rect plot;
    // The row above the plot that holds the legend: never the title's row,
    // so that neither covers the other.
    Rect legend;
    // With room kept for step labels, the top of their row (below the
    // legend's); else the plot's top.
    int stepsTop = 0;
    int cx = 0;
    int cy = 0;
};

Layout DrawChartFrame(Canvas& dc, const Rect& client, const std::string& title, bool reserve,
                      int m) {
    dc.FillSolidRect(client, kWhite);
    Frame(dc, client);
    // The sample text sets the width kept free on both sides of the plot for axis numbers, and the
    // row height for title, legend and caption.
    const platform::Size label = dc.GetTextExtent("600000");
    Layout out;
    out.cx = label.cx;
    out.cy = label.cy;
    const int L = client.left;
    const int T = client.top;
    const int R = client.right;
    const int B = client.bottom;
    const int cx = out.cx;
    const int cy = out.cy;
    Frame(dc, Rect{L, T + cy + 2 * m, R, B});
    if (!title.empty()) {
        const Rect strip{L + 1, T + 1, R - 1, T + cy + 2 * m};
        dc.FillSolidRect(strip, FaceColor());
        TextOn(dc, title, strip, kCentred, FaceColor());
    }
    // Stacks title, legend and plot with margins between. With a text height of 16 and a margin of
    // 4, the title ends at 24, the legend takes 32 to 48 and the plot starts at 52. Below the plot
    // a row stays free for the caption.
    out.plot = Rect{L + cx + 2 * m, T + 2 * cy + 5 * m, R - cx - 2 * m, B - cy - 3 * m};
    Frame(dc, out.plot);
    out.legend = Rect{out.plot.left, out.plot.top - m - cy, out.plot.right, out.plot.top - m};
    out.stepsTop = out.plot.top;
    if (reserve) {
        // Done after the frame and the legend's place are fixed: the frame then encloses the label
        // row as well as the plot, and the legend stays above both. Callers must fit their axes to
        // this reduced height.
        out.plot.top += cy + 2 * m;
    }
    return out;
}

void DrawLegendItem(Canvas& dc, const std::string& text, const Rect& band, int i, int n,
                    Color color) {
    // Equal cells by whole-number division; pixels left over stay unused at the right. A count of
    // 0 gives cells of no width instead of a division by zero.
    const int width = n > 0 ? (band.right - band.left) / n : 0;
    const Rect cell{band.left + i * width, band.top, band.left + i * width + width, band.bottom};
    const Color oldText = dc.SetTextColor(color);
    const Color oldBack = dc.SetBkColor(kWhite);
    const int oldMode = dc.SetBkMode(platform::OPAQUE);
    dc.DrawText(text, cell, kCentred);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
}

struct AxesArgs {
    std::vector<CExtDiagWnd::Axis> axes;
    // Where the step labels' cells begin.
    int stepsTop = 0;
    // One format for each entry of axes, in the same order; DrawAxes indexes both with the same
    // number.
    std::vector<std::string> formats;
    std::string caption;
    std::string unit;
    // Width of one interval on the horizontal axis. Stored zeros use it for a column's width and
    // set minutes to the number of columns.
    double pixelsPerMinute = 0;
    int minutes = 0;
    // Not owned: the list must outlive the DrawAxes call. Null or empty means plain minute lines.
    const std::vector<std::string>* steps = nullptr;
};

void DrawAxes(Canvas& dc, const Rect& client, const Rect& plot, const AxesArgs& a, int m) {
    const int cy = dc.GetTextExtent("Arbitary").cy;
    const bool hasSteps = a.steps != nullptr && !a.steps->empty();
    const int P = plot.Height();
    const Color oldText = dc.GetTextColor();
    // Each series writes its axis ends in its own colour. The upper numbers stack downwards from
    // the plot's top and the lower ones upwards from its bottom, so the first series stands
    // outermost at both ends.
    for (size_t j = 0; j < a.axes.size(); ++j) {
        const int jj = static_cast<int>(j);
        const auto [top, bottom] = CExtDiagWnd::FormatAxisEnds(a.axes[j]);
        dc.SetTextColor(kSeries[j]);
        dc.DrawText(top,
                    Rect{client.left, plot.top - cy / 2 + jj * cy, plot.left - m,
                         plot.top - cy / 2 + (jj + 1) * cy},
                    platform::DT_RIGHT | platform::DT_SINGLELINE);
        dc.DrawText(bottom,
                    Rect{client.left, plot.bottom + cy / 2 - (jj + 1) * cy, plot.left - m,
                         plot.bottom + cy / 2 - jj * cy},
                    platform::DT_RIGHT | platform::DT_BOTTOM | platform::DT_SINGLELINE);
    }
    dc.SetTextColor(kBlack);
    const Pen oldPen = dc.SelectPen(Pen::Solid(1, kBlack));
    // Nine lines make ten equal divisions, which is why the value printed for each series further
    // down is a tenth of its axis span.
    for (int i = 1; i <= 9; ++i) {
        const int y = plot.top + i * P / 10;
        Line(dc, plot.left, y, plot.right, y);
    }
    if (!a.unit.empty()) {
        dc.DrawText(a.unit, Rect{plot.right + m, plot.top + 1, client.right - m, plot.top + cy},
                    kCentred);
    }
    for (size_t j = 0; j < a.axes.size(); ++j) {
        // Series cells start three tenths down the plot, which leaves the space above them to the
        // unit.
        const int jj = static_cast<int>(j) + 1;
        Rect cell{plot.right + m, plot.top + (jj + 2) * P / 10, client.right - m,
                  plot.top + (jj + 3) * P / 10};
        dc.SetTextColor(kSeries[j]);
        // What one grid division is worth: an axis from 100 to 500 prints 40.
        dc.DrawText(Fmt(a.formats[j], (a.axes[j].top - a.axes[j].bottom) * 0.1), cell,
                    platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
        dc.DrawEdge(cell, platform::EDGE_BUMP,
                    platform::BF_TOP | platform::BF_RIGHT | platform::BF_BOTTOM);
    }
    dc.SetTextColor(kBlack);
    // Labels are used only if there is at least one for each interval, because the loop reads
    // label i - 1 for each i up to minutes. Otherwise plain lines are drawn.
    const bool useSteps =
        hasSteps && static_cast<int>(a.steps->size()) >= a.minutes && a.minutes > 0;
    platform::Font oldFont = dc.GetFont();
    // Only the first label is measured. If it does not fit an interval with its margins, the
    // smaller font is used for all of them.
    if (useSteps && dc.GetTextExtent((*a.steps)[0]).cx + 4 * m > a.pixelsPerMinute) {
        dc.SelectFont(platform::Font::FromPoints("Ariel", 8));
    }
    int previous = plot.left;
    for (int i = 1; i <= a.minutes; ++i) {
        // Computed from i each time rather than by adding widths up, so rounding errors do not
        // gather towards the right.
        int x = Trunc(i * a.pixelsPerMinute + plot.left);
        if (x >= plot.right) {
            if (!useSteps) {
                break;
            }
            // The last label's cell ends just inside the frame. For later steps previous is
            // already at this place, so their cells have no width and are skipped.
            x = plot.right - 1;
        }
        if (!useSteps) {
            Line(dc, x, plot.top, x, plot.bottom);
            continue;
        }
        Line(dc, x, a.stepsTop, x, plot.bottom);
        const Rect cell{previous + 1, a.stepsTop + 1, x, plot.top};
        // Steps past the plot's right edge have no room: their labels would
        // only pile up there, unseen.
        if (cell.Width() > 0) {
            dc.FillSolidRect(cell, MenuColor());
            TextOn(dc, (*a.steps)[static_cast<size_t>(i - 1)], cell, kCentred, MenuColor());
        }
        previous = x;
    }
    dc.SelectFont(oldFont);
    if (useSteps) {
        // The frame surrounds labels and plot together, so this line separates the two.
        Line(dc, plot.left, plot.top, plot.right, plot.top);
    }
    dc.DrawText(a.caption, Rect{plot.left, plot.bottom + m, plot.right, plot.bottom + 2 * m + cy},
                kCentred);
    dc.SelectPen(oldPen);
    dc.SetTextColor(oldText);
}

// The printed value is a tenth of the span, which is whole only if the span is a multiple of 10:
// 400 prints as "40", while 25 needs the decimal to read "2.5".
std::string DivisionFormat(const CExtDiagWnd::Axis& axis) {
    return std::fmod(axis.top - axis.bottom, 10.0) != 0 ? "%.1f" : "%.0f";
}

void DrawCurve(Canvas& dc, const std::vector<Point>& points, Color color) {
    // A line needs two points, so a chart with a single sample shows frame and axes without a
    // curve.
    if (points.size() < 2) {
        return;
    }
    const Pen old = dc.SelectPen(Pen::Solid(3, color));
    dc.Polyline(points);
    dc.SelectPen(old);
}

}  // namespace

// --- time charts ------------------------------------------------------------

const CExtDiagWnd::ParsedRows& CExtDiagWnd::ParseRows(const Chart& chart, const Strings& rows) {
    // The result lives in this member: the returned reference shows other content after the next
    // call. Values are stored raw, so the factors of a chart play no part in whether the cache
    // fits.
    ParsedRows& p = m_parsed;
    std::vector<int> fields;
    for (const Chart::Series& series : chart.series) {
        fields.push_back(series.field);
    }
    // A run adds one row at a time to the section it shows: only the new
    // rows are split.
    const bool sameStart = p.fields == fields && p.count > 0 && rows.size() >= p.count &&
                           rows.front() == p.first && rows[p.count - 1] == p.last;
    if (!sameStart) {
        p = ParsedRows{};
        p.fields = fields;
    }
    // After a reset count is 0 and all rows are parsed; otherwise parsing resumes after the cached
    // ones. Growing from 100 rows to 101 splits a single row.
    for (size_t r = p.count; r < rows.size(); ++r) {
        Fields f(rows[r]);
        if (f.Int(1) == kMinuteRow) {
            ++p.minutes;
            continue;
        }
        std::vector<double> values;
        values.reserve(fields.size());
        for (int field : fields) {
            values.push_back(f.Number(field));
        }
        p.values.push_back(std::move(values));
    }
    p.count = rows.size();
    if (!rows.empty()) {
        // Remembers both ends for the comparison in the next call. An empty list leaves count at
        // 0, which forces a fresh start.
        p.first = rows.front();
        p.last = rows.back();
    }
    return p;
}

void CExtDiagWnd::DrawTimeChart(const Chart& chart, const std::string& title, const Strings& rows,
                                Strings* results, const Strings& steps) {
    // Cleared before anything else, so the table never keeps rows of an earlier section even if no
    // sample follows.
    if (results) {
        results->clear();
    }
    const size_t k = chart.series.size();
    const bool several = rows.size() > 1;
    // With several rows the range starts inside out, so the first reading replaces both ends. This
    // holds for scaled readings between -60000 and 60000. With one row or none, it starts as 0 to
    // defaultMax.
    std::vector<double> maxima(k, several ? -60000.0 : chart.defaultMax);
    std::vector<double> minima(k, several ? 60000.0 : 0.0);
    const ParsedRows& parsed = ParseRows(chart, rows);
    const int minutes = parsed.minutes;
    for (const std::vector<double>& values : parsed.values) {
        for (size_t i = 0; i < k; ++i) {
            const double v = values[i] * chart.series[i].factor;
            maxima[i] = std::max(maxima[i], v);
            minima[i] = std::min(minima[i], v);
        }
    }
    // HQV events: open (0), closed (1), record (2); the sample row where seen.
    std::array<int, 3> seenAt = {-1, -1, -1};
    int sample = 0;
    // Splits the rows once more because the cache holds only the plotted fields, while results and
    // events need the others. Without results and outside the HQV test the loop runs over an empty
    // list.
    for (const std::string& row : results || chart.hqv ? rows : Strings{}) {
        Fields f(row);
        if (f.Int(1) == kMinuteRow) {
            continue;
        }
        std::string state;
        if (chart.hqv) {
            const int s = f.Int(8);
            state = f.Text(8);
            // Each event counts once and in order: closed needs open before it, and record needs
            // both. Field 8 reading 1, 0, 0, 1, 2 gives the states "1", "Open", "0", "Closed",
            // "Record" and seenAt {1, 3, 4}.
            if (s == 0 && seenAt[0] < 0) {
                seenAt[0] = sample;
                state = "Open";
            } else if (s == 1 && seenAt[0] >= 0 && seenAt[1] < 0) {
                seenAt[1] = sample;
                state = "Closed";
            } else if (s == 2 && seenAt[0] >= 0 && seenAt[1] >= 0 && seenAt[2] < 0) {
                seenAt[2] = sample;
                state = "Record";
            } else if (s < 0 || s > 2) {
                state = "Error";
            }
            if (results) {
                results->push_back(chart.result(f) + "\t" + state + "\t" + f.Text(9));
            }
        } else if (results && chart.result) {
            results->push_back(chart.result(f));
        }
        // Counts samples only, so that seenAt matches the sample positions used for the curves' x.
        ++sample;
    }
    Canvas& dc = BeginDrawing();
    const Rect client = GetClientRect();
    const int m = m_iMargin;
    const bool reserve = chart.reserveForSteps && !steps.empty();
    // An HQV chart gets no title, since its event strip is drawn in the title's row.
    const Layout layout = DrawChartFrame(dc, client, chart.hqv ? std::string() : title, reserve, m);
    const Rect& plot = layout.plot;
    std::vector<Axis> axes(k);
    for (size_t i = 0; i < k; ++i) {
        // Each series has its own axis, fitted to the plot's height after any room for step labels
        // was taken off.
        axes[i] = FitAxisRange(maxima[i], minima[i], chart.step, plot.Height());
    }
    const int n = static_cast<int>(rows.size()) - minutes;
    // A file from disk may hold a single sample row, or none.
    const double xStep = n > 1 ? static_cast<double>(plot.Width()) / (n - 1) : 0.0;
    std::vector<std::vector<Point>> points(k);
    if (n > 1) {
        int j = 0;
        for (const std::vector<double>& values : parsed.values) {
            const int x = Trunc(j * xStep + plot.left);
            for (size_t i = 0; i < k; ++i) {
                const double v = values[i] * chart.series[i].factor;
                // Pixel rows count downwards, so the height above the axis bottom is subtracted.
                // On an axis from 100 to 500 with one pixel a unit, a reading of 437 lies 337
                // pixels above the plot's bottom.
                points[i].push_back({x, Trunc(plot.bottom - (v - axes[i].bottom) * axes[i].scale)});
            }
            ++j;
        }
    }
    const int T = client.top;
    const Rect& band = layout.legend;
    if (chart.hqv) {
        static constexpr std::array<const char*, 3> kEvents = {"Open", "Closed", "Record"};
        const Rect strip{client.left, T, client.right, T + m + layout.cy};
        for (int e = 0; e < 3; ++e) {
            const bool seen = seenAt[static_cast<size_t>(e)] >= 0;
            DrawLegendItem(
                dc, platform::Format(seen ? "%s=OK" : "%s=?", kEvents[static_cast<size_t>(e)]),
                strip, e, 3, kSeries[static_cast<size_t>(e)]);
            // The dashed marker needs a horizontal scale, which exists from two samples on; the
            // "=OK" text appears without it.
            if (seen && n > 1) {
                const int x = Trunc(seenAt[static_cast<size_t>(e)] * xStep + plot.left);
                const Pen old = dc.SelectPen(Pen::Dashed(kSeries[static_cast<size_t>(e)]));
                Line(dc, x, plot.top, x, plot.bottom);
                dc.SelectPen(old);
            }
        }
    }
    const int cells = chart.legendCells > 0 ? chart.legendCells : static_cast<int>(k);
    for (size_t i = 0; i < k; ++i) {
        DrawCurve(dc, points[i], kSeries[i]);
        // The number in the legend is the axis span, telling how much the full height stands for,
        // not the latest reading.
        DrawLegendItem(dc, Fmt(chart.series[i].legend, axes[i].top - axes[i].bottom), band,
                       static_cast<int>(i), cells, kSeries[i]);
    }
    if (chart.extraLegend) {
        chart.extraLegend(dc, band, cells);
    }
    AxesArgs args;
    args.axes = axes;
    for (const Axis& axis : axes) {
        args.formats.push_back(DivisionFormat(axis));
    }
    args.caption = FormatTimeCaption(minutes, n);
    args.unit = chart.unit;
    // Gap between samples times the samples in a minute. It is 0 with fewer than two samples, and
    // DrawAxes then finds no room for step labels.
    args.pixelsPerMinute = xStep * kRecordsPerMinute;
    args.minutes = minutes;
    args.steps = &steps;
    args.stepsTop = layout.stepsTop;
    DrawAxes(dc, client, plot, args, m);
}

namespace {

// Readings stored as whole tenths: 253 prints as "25.3".
std::string Tenths(Fields& f, int i) {
    return platform::Format("%.1f", f.Number(i) * 0.1);
}

// The time of day and the four readings in tenths from field 3 on.
std::string TenthsRow(Fields& f) {
    return CExtDiagWnd::StripDate(f.Text(2)) + "\t" + Tenths(f, 3) + "\t" + Tenths(f, 4) + "\t" +
           Tenths(f, 5) + "\t" + Tenths(f, 6);
}

// Shared by the light unit and the temperature control: the time, field 3 as it stands, field 4 in
// tenths and fields 5 to 8 unchanged, seven columns in all.
std::string LightResult(Fields& f) {
    return CExtDiagWnd::StripDate(f.Text(2)) + "\t" + f.Text(3) + "\t" + Tenths(f, 4) +
           f.Tail(5, 8);
}

}  // namespace

// Passes no results list and no steps, so the rows are read for their curves alone.
void CExtDiagWnd::PlotAnalyserPhase(const std::string& title, const Strings& rows) {
    Chart chart(
        {{4, 1, "RH (%.0f)"}, {5, 1, "AH (%.0f)"}, {6, 1, "RC (%.0f)"}, {7, 1, "AC (%.0f)"}}, 55000,
        100, "bits/", false);
    DrawTimeChart(chart, title, rows, nullptr, {});
}

void CExtDiagWnd::PlotFlows(const std::string& title, const Strings& rows, Strings& results,
                            const Strings& steps) {
    Chart chart(
        {{3, 1, "AF (%.0f)"}, {4, 1, "RF (%.0f)"}, {6, 1, "FF (%.0f)"}, {7, 1, "CF (%.0f)"}}, 200,
        10, "cc/", true);
    // The table copies fields 3 to 12, including field 5, which has no curve.
    chart.result = [](Fields& f) { return StripDate(f.Text(2)) + f.Tail(3, 12); };
    DrawTimeChart(chart, title, rows, &results, steps);
}

void CExtDiagWnd::PlotLightUnit(const std::string& title, const Strings& rows, Strings& results,
                                const Strings& steps) {
    Chart chart({{3, 1, "PAR (%.0f)"}}, 2000, 10, "µmol/", true);
    chart.result = LightResult;
    DrawTimeChart(chart, title, rows, &results, steps);
}

void CExtDiagWnd::PlotTemperatureControl(const std::string& title, const Strings& rows,
                                         Strings& results, const Strings& steps, float fAmbient) {
    Chart chart({{4, 0.1, "Temp (%.0f)"}}, 30, 1, "°C/", true);
    // Two cells for one curve: the curve's legend takes the left half and the ambient temperature
    // the right.
    chart.legendCells = 2;
    chart.result = LightResult;
    // fAmbient is in tenths, as the readings are: 230 is shown as 23°C.
    const double ambient = static_cast<double>(fAmbient) * 0.1;
    // Captures the value by copy and draws in cell 1 with the second colour, since the only curve
    // uses cell 0 and the first.
    chart.extraLegend = [ambient](Canvas& dc, const Rect& band, int cells) {
        DrawLegendItem(dc, Fmt("-< TAmb %.0f°C >-", ambient), band, 1, cells, kSeries[1]);
    };
    DrawTimeChart(chart, title, rows, &results, steps);
}

// The title is passed on but not shown, because the event strip takes its row. Field 6 goes into
// the table in tenths but has no curve. DrawTimeChart adds the event state and field 9 to each
// results row.
void CExtDiagWnd::PlotHqvTest(const std::string& title, const Strings& rows, Strings& results,
                              const Strings& steps) {
    Chart chart({{3, 0.1, "Ta (%.0f °C)"},
                 {4, 0.1, "Tc (%.0f °C)"},
                 {5, 0.1, "Tl (%.0f °C)"},
                 {7, 1, "RAD (%.0f bits)"}},
                30, 1, "", false);
    chart.hqv = true;
    chart.result = [](Fields& f) { return TenthsRow(f) + "\t" + Fmt("%.0f", f.Number(7)); };
    DrawTimeChart(chart, title, rows, &results, steps);
}

void CExtDiagWnd::PlotVoltages(const std::string& title, const Strings& rows, Strings& results) {
    Chart chart({{3, 0.1, "BrdV (%.1f)"},
                 {4, 0.1, "CuvV (%.1f)"},
                 {5, 0.1, "LB (%.1f)"},
                 {6, 0.1, "RB (%.1f)"}},
                15, 1, "volt", false);
    chart.result = [](Fields& f) {
        // Starts as the field's own text, so a code other than 1, 2 or 3 appears in the table
        // unchanged.
        std::string source = f.Text(7);
        switch (f.Int(7)) {
            case 1:
                source = "Left";
                break;
            case 2:
                source = "Right";
                break;
            case 3:
                source = "EXT";
                break;
            default:
                break;
        }
        return TenthsRow(f) + "\t" + source;
    };
    DrawTimeChart(chart, title, rows, &results, {});
}

// Draws each stored reading as a level step one column wide instead of a point on a time line, so
// it does not go through DrawTimeChart. The range is taken from all rows, but only the first seven
// are drawn and listed.
void CExtDiagWnd::PlotStoredZeros(const std::string& title, const Strings& rows, Strings& results) {
    results.clear();
    const bool several = rows.size() > 1;
    std::array<double, 4> maxima{};
    std::array<double, 4> minima{};
    maxima.fill(several ? -60000.0 : 55000.0);
    minima.fill(several ? 60000.0 : 0.0);
    for (const std::string& row : rows) {
        Fields f(row);
        if (f.Int(1) == kMinuteRow) {
            continue;
        }
        for (size_t i = 0; i < 4; ++i) {
            const double v = f.Number(static_cast<int>(i) + 3);
            maxima[i] = std::max(maxima[i], v);
            minima[i] = std::min(minima[i], v);
        }
    }
    Canvas& dc = BeginDrawing();
    const Rect client = GetClientRect();
    const int m = m_iMargin;
    const Layout layout = DrawChartFrame(dc, client, title, true, m);
    const Rect& plot = layout.plot;
    std::vector<Axis> axes(4);
    for (size_t i = 0; i < 4; ++i) {
        axes[i] = FitAxisRange(maxima[i], minima[i], 100, plot.Height());
    }
    // A seventh of the plot for each column, whatever the number of rows; fewer rows leave the
    // right part empty.
    const double columnWidth = plot.Width() * 0.14285715;
    std::vector<std::vector<Point>> points(4);
    Strings steps;
    const size_t shown = std::min<size_t>(rows.size(), 7);
    for (size_t i = 0; i < shown; ++i) {
        Fields f(rows[i]);
        if (f.Int(1) == kMinuteRow) {
            // Columns follow the row index, so a skipped marker row leaves its column without a
            // step of its own.
            continue;
        }
        std::string time = f.Text(2);
        // Shortens a full hour for the label: "05/03 14:00:00" becomes "05/03 14" and then "05/03
        // 2pm". For the table ":00" is put back further down, giving "05/03 14:00".
        if (const size_t at = time.find(":00:00"); at != std::string::npos) {
            time.erase(at, 6);
        }
        CStringSplitter parts;
        // Only a text with both a day and an hour gets the hour rewritten; the check also guards
        // the access to p[1].
        if (parts.Split(time, " ") >= 2) {
            CValueParser parser;
            std::vector<std::string> p = parts.GetParts();
            p[1] = HourLabel(parser.GetInt(p[1]));
            parts.SetParts(p);
            steps.push_back(parts.Join(" "));
        } else {
            steps.push_back(time);
        }
        time += ":00";
        const int ii = static_cast<int>(i);
        for (size_t s = 0; s < 4; ++s) {
            const double v = f.Number(static_cast<int>(s) + 3);
            const int y = Trunc(plot.bottom - (v - axes[s].bottom) * axes[s].scale);
            // Two points at the same height make the level part of the step; the line to the next
            // row's first point makes the riser.
            points[s].push_back({Trunc(ii * columnWidth + plot.left), y});
            points[s].push_back({Trunc((ii + 1) * columnWidth + plot.left), y});
        }
        results.push_back(f.Text(1) + "\t" + time + f.Tail(3, 6));
    }
    static constexpr std::array<const char*, 4> kLegends = {"RH (%.0f)", "AH (%.0f)", "RC (%.0f)",
                                                            "AC (%.0f)"};
    const Rect& band = layout.legend;
    for (size_t i = 0; i < 4; ++i) {
        DrawCurve(dc, points[i], kSeries[i]);
        DrawLegendItem(dc, Fmt(kLegends[i], axes[i].top - axes[i].bottom), band,
                       static_cast<int>(i), 4, kSeries[i]);
    }
    AxesArgs args;
    args.axes = axes;
    for (const Axis& axis : axes) {
        args.formats.push_back(DivisionFormat(axis));
    }
    args.caption = "Zero Readings [Day/Month Hour]";
    args.unit = "bits/";
    args.pixelsPerMinute = columnWidth;
    // Always seven columns. DrawAxes wants a label for each, so with fewer than seven steps it
    // draws plain column lines without labels.
    args.minutes = 7;
    args.steps = &steps;
    args.stepsTop = layout.stepsTop;
    DrawAxes(dc, client, plot, args, m);
}

// --- analyser overview ------------------------------------------------------

namespace {

// Points down to the middle of the lower edge, or up to the middle of the upper one. The outline
// uses whatever pen the caller has selected.
void DrawTriangle(Canvas& dc, int x0, int y0, int x1, int y1, bool down) {
    const int middle = Trunc(x0 + (x1 - x0) * 0.5);
    std::vector<Point> corners = down ? std::vector<Point>{{x0, y0}, {x1, y0}, {middle, y1 - 1}}
                                      : std::vector<Point>{{x1, y1}, {middle, y0 + 1}, {x0, y1}};
    dc.FillRgn(platform::Region::FromPolygon(corners), Brush::Solid(kArrow));
    // Polyline does not close a shape by itself, so the first corner is repeated. The fill above
    // is made from the three corners alone.
    corners.push_back(corners.front());
    dc.Polyline(corners);
}

// The name of column i of n, counted so that the last is "M".
std::string ColumnName(int i, int n) {
    static constexpr std::array<const char*, 5> kLast = {"ZR", "DR", "MR", "MA", "M"};
    // Counting from the end keeps the last five names in place however many columns there are:
    // nine columns read Z, Z, Z, Z, ZR, DR, MR, MA, M.
    const int fromEnd = n - 1 - i;
    return fromEnd < 5 ? kLast[static_cast<size_t>(4 - fromEnd)] : "Z";
}

}  // namespace

// Shows four panels in two rows, each with a strip above it for title and column names. Each row
// of data fills one column by its index, so rows past the last column would be drawn outside the
// panel; iLastRow should be the index of the last row.
void CExtDiagWnd::PlotAnalyserOverview(const Strings& rows, int iLastRow) {
    Canvas& dc = BeginDrawing();
    const Rect client = GetClientRect();
    const int m = m_iMargin;
    const int L = client.left;
    const int T = client.top;
    const int R = client.right;
    const int B = client.bottom;
    dc.FillSolidRect(client, kWhite);
    const int cy = dc.GetTextExtent("Analyser Diagnostics").cy;
    // Strip height: two lines of text with margins, one for the title and one for the column
    // names.
    const int S = 2 * (m + cy) + 4;
    const int half = Trunc((R - L) * 0.5);
    // What two strips leave, halved. With a height of 600 and strips of 44, each panel is 256
    // high: the upper ones span 44 to 300, the lower ones 344 to the bottom.
    const int P = Trunc(((B - T) - 2 * S) * 0.5);
    struct Panel {
        Rect rect;
        const char* title;
        int field;
        bool reference;
    };
    const std::array<Panel, 4> panels = {{
        {{L, T + S, L + half, T + S + P}, "CO2 Reference", 6, true},
        {{L + half, T + S, R, T + S + P}, "H2O Reference", 4, true},
        {{L, T + 2 * S + P, L + half, B}, "CO2 Analysis", 7, false},
        {{L + half, T + 2 * S + P, R, B}, "H2O Analysis", 5, false},
    }};
    for (const Panel& p : panels) {
        Rect edge = p.rect;
        dc.DrawEdge(edge, platform::EDGE_SUNKEN, platform::BF_RECT);
    }
    // The panel edges are already drawn, so without data four empty panels remain.
    if (rows.empty()) {
        return;
    }
    // At least nine columns, and one more for each row past index 8: iLastRow = 10 gives E = 2 and
    // N = 11, so row 10 falls in the last column.
    const int E = std::max(iLastRow - 8, 0);
    const int N = 9 + E;
    const int edgeX = 2;
    const int edgeY = 2;
    for (const Panel& p : panels) {
        Rect edge = p.rect;
        dc.DrawEdge(edge, platform::EDGE_SUNKEN, platform::BF_RECT);
        Rect inner = p.rect;
        inner.Inflate(-2, -2);
        const double width = static_cast<double>(inner.Width()) / N;
        // Pixels per unit for a fixed span of 20000: the panel's top stands for 55000 and its
        // bottom for 35000. The scale does not follow the readings, so the shaded bands stay in
        // place.
        const double s = inner.Height() * 0.00005;
        auto yOf = [&](double v) { return inner.top + Trunc((55000 - v) * s); };
        const Pen oldPen = dc.SelectPen(Pen::Solid(1, kBlack));
        for (int c = 0; c < N; ++c) {
            const int x0 = Trunc(inner.left + c * width);
            const int x1 = Trunc(inner.left + (c + 1) * width);
            const std::string name = ColumnName(c, N);
            // Extra depth of the upper band. With 0 the band covers 55000 to 52500, with 2500 it
            // reaches down to 50000. Where a lower band is drawn level is 0, so that one covers
            // 37500 to 35000.
            int level = 0;
            bool upperArrow = false;
            bool lowerBand = false;
            bool lowerArrow = false;
            if (name == "Z" || name == "ZR" || name == "DR") {
                lowerBand = true;
            } else if (name == "MR") {
                // MR and MA mirror each other between the panels: the reference panels deepen the
                // upper band at MA, the analysis panels already at MR.
                lowerBand = p.reference;
                level = p.reference ? 0 : 2500;
                upperArrow = !p.reference;
            } else if (name == "MA") {
                level = p.reference ? 2500 : 0;
                upperArrow = p.reference;
                lowerBand = !p.reference;
                lowerArrow = !p.reference;
            } else {
                level = 2500;
            }
            dc.FillSolidRect(Rect{x0, inner.top, x1, Trunc(inner.top + (level + 2500) * s)}, kBand);
            if (upperArrow) {
                // The arrow fills the deeper half of the band, from 52500 down to 50000.
                DrawTriangle(dc, x0, yOf(52500), x1, yOf(50000), true);
            }
            if (lowerBand) {
                const int bandTop = Trunc(inner.bottom - (2500 - level) * s);
                dc.FillSolidRect(Rect{x0, bandTop, x1, inner.bottom}, kBand);
                if (lowerArrow) {
                    DrawTriangle(dc, x0, bandTop, x1, inner.bottom - 2, false);
                }
            }
        }
        // Drawn after the bands, which would otherwise cover the column lines.
        for (int c = 1; c < N; ++c) {
            const int x = Trunc(inner.left + c * width);
            Line(dc, x, inner.top, x, inner.bottom);
        }
        // The label strip above the panel.
        const int stripTop = p.rect.top - S;
        Rect strip{inner.left - edgeX, stripTop, inner.right + edgeX, p.rect.top - edgeY};
        Rect stripEdge = strip;
        dc.DrawEdge(stripEdge, platform::EDGE_SUNKEN, platform::BF_RECT);
        const int middle = strip.bottom - strip.Height() / 2;
        Line(dc, strip.left + 2, middle, strip.right - 2, middle);
        const platform::Font oldFont = dc.GetFont();
        // More than nine columns make the name cells narrower, so a smaller font is used for the
        // names and the panel title.
        if (E > 0) {
            platform::Font small = platform::Font::FromPoints("MS Sans Serif", 8);
            dc.SelectFont(small);
        }
        for (int i = 0; i <= N; ++i) {
            const int x = Trunc(i * width + inner.left);
            if (i > 0 && i < N) {
                Line(dc, x, strip.bottom, x, middle);
            }
            if (i < N) {
                Rect cell{x, middle, Trunc(x + width), strip.bottom};
                cell.Inflate(-1, -1);
                TextOn(dc, ColumnName(i, N), cell, kCentred, kWhite);
            }
        }
        dc.SelectFont(oldFont);
        const Rect titleBox{inner.left, stripTop + edgeY, inner.right, middle};
        dc.FillSolidRect(titleBox, FaceColor());
        TextOn(dc, p.title, titleBox, kCentred, FaceColor());
        // The readings: one level step a column.
        std::vector<Point> points;
        for (size_t i = 0; i < rows.size(); ++i) {
            Fields f(rows[i]);
            // A short row holds no usable reading: the curve so far is drawn and a new one begun,
            // which leaves a gap instead of a line across it.
            if (f.Count() < 13) {
                DrawCurve(dc, points, kBlack);
                points.clear();
                continue;
            }
            const int v = Trunc(f.Number(p.field));
            const int y = Trunc((55000 - v) * s) + inner.top;
            const int ii = static_cast<int>(i);
            // Each row spans its whole column with two points, so even a single row is enough for
            // DrawCurve to draw a step.
            points.push_back({Trunc(width * ii) + inner.left, y});
            points.push_back({Trunc(width * (ii + 1)) + inner.left, y});
        }
        DrawCurve(dc, points, kBlack);
        dc.SelectPen(oldPen);
    }
}

// --- summary ----------------------------------------------------------------

void CExtDiagWnd::ShowSummary(const std::string& software, const std::string& hardware,
                              const std::string& comment, const std::string& path,
                              const std::string& note) {
    // Laid out from the bottom up: the hint takes its own height, the comments sit above it, and
    // the header is centred in what remains.
    Canvas& dc = BeginDrawing();
    const Rect client = GetClientRect();
    const int m = m_iMargin;
    const int L = client.left;
    const int T = client.top;
    const int R = client.right;
    const int B = client.bottom;
    dc.FillSolidRect(client, kWhite);
    const std::string hint = "Please select from the list on the left.";
    const int t1 = dc.GetTextExtent(hint).cy;
    Rect hintBox{L, B - t1 - 2 * m, R, B};
    dc.FillSolidRect(hintBox, FaceColor());
    TextOn(dc, hint, hintBox, kCentred, FaceColor());
    dc.DrawEdge(hintBox, platform::EDGE_SUNKEN, platform::BF_RECT);
    Frame(dc, Rect{L, T, R, B - t1 - 2 * m});

    CStringSplitter fields;
    std::string header = software;
    // Only a line with exactly four fields is reworded; anything else is shown as it came. The
    // splitter is reused for each text, so the fields must be read before the next Split.
    if (fields.Split(software, "\t") == 4) {
        header = "Diagnostics performed on " + fields.GetAt(2) + "\r\n(Software Version " +
                 fields.GetAt(3) + ")\r\n";
    }
    if (fields.Split(hardware, "\t") == 6) {
        header += "\r\nPELNO SN " + fields.GetAt(3) + " with Firmware Version " + fields.GetAt(5);
    } else {
        header += hardware;
    }
    if (!path.empty()) {
        header += "\r\n\r\nFrom file :\r\n'" + CFileHelper::GetNameFromPath(path) +
                  "'\r\n(Located :'" + CFileHelper::GetFolderFromPath(path, 1) + "')";
    }
    // Appended without a separator, so a note that should start on a new line has to bring its own
    // line break.
    header += note;
    std::string text = comment;
    if (fields.Split(comment, "\t") == 4) {
        text = fields.GetAt(3);
    }
    // Unescaped before it is measured, so that tc is the height of the text actually drawn.
    text = "Comments:-\r\n" + CDiaFile::UnescapeComment(text);
    Rect measure = client;
    const int tc = dc.DrawText(text, measure, platform::DT_CALCRECT);
    // Leaves room for the comments with two margins and the hint with two. With B = 400, t1 = 16,
    // tc = 48 and m = 4, the header ends at 320, the comments at 376, and the hint fills the rest.
    Rect headerBox{L, T, R, B - t1 - tc - 4 * m};
    // A copy goes to the measuring call, because headerBox is still needed for centring and for
    // the edge.
    Rect headerMeasure = headerBox;
    const int th = dc.DrawText(header, headerMeasure, platform::DT_CALCRECT);
    const int headerTop = headerBox.top + (headerBox.Height() - th) / 2;
    dc.SetBkColor(kWhite);
    dc.DrawText(header, Rect{L, headerTop, R, headerTop + th}, platform::DT_CENTER);
    Rect headerEdge = headerBox;
    dc.DrawEdge(headerEdge, platform::EDGE_SUNKEN, platform::BF_RECT);
    const int bottom = headerBox.bottom;
    dc.DrawText(text, Rect{L, bottom + m, R, bottom + m + tc}, platform::DT_CENTER);
    Rect commentEdge{L, bottom, R, bottom + tc + 2 * m};
    dc.DrawEdge(commentEdge, platform::EDGE_SUNKEN, platform::BF_RECT);
}
