// The results panel of one phase: the trace graph with its pre, data and
// post parts, the results table, the module settings and the start time.
#include <algorithm>
#include <vector>

#include "controls/fluorescence/results/CFluorNamePainter.h"
#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "controls/fluorescence/results/FluorColours.h"
#include "platform/core/Text.h"
#include "platform/ui/Window.h"

namespace {

using namespace fluorcolours;
constexpr platform::Color kGrid = platform::Rgb(192, 192, 192);
constexpr platform::Color kMagenta = platform::Rgb(255, 0, 255);

constexpr int kSliderHeight = 23;
constexpr int kSliderRightRoom = 6;
constexpr int kRowGap = 3;
constexpr int kHeadingGap = 6;
constexpr int kStripMargin = 6;
constexpr int kMsPerSample = 10;
constexpr int kNoSample = -999;

// Rounds up to a whole multiple (towards zero for negative values).
int RoundUpTo(int value, int step) {
    return value >= 0 ? (value + step - 1) / step * step : -((-value) / step * step);
}

// One row of the results table: a quantity's name (by its code, or a plain
// text), its value and, in the recalculated column, another.
struct ResultRow {
    int code = -1;
    const char* text = nullptr;
    std::string value;
    std::string recal;
};

// The rows of the results table of a set (its quantities, PAR and Pn), or
// none for a type without results. recal: the recalculated column is shown.
std::vector<ResultRow> TableRows(const FluorParamBlock& b, const FluorParamBlock& recalc,
                                 bool recal) {
    const int16_t rowsOf = b.type == kFluorTypePaired ? b.phase : b.type;
    std::vector<ResultRow> rows;
    auto whole = [](int v) { return platform::Format("%d", v); };
    auto fraction = [](float v) { return platform::Format("%.04f", static_cast<double>(v)); };
    switch (rowsOf) {
        case kFluorTypeFo:
            rows.push_back({CFluorNamePainter::kNameFo, nullptr, whole(b.resultA), {}});
            break;
        case kFluorTypeFs:
            rows.push_back({CFluorNamePainter::kNameFs, nullptr, whole(b.resultA), {}});
            break;
        case kFluorTypeFvFm:
            rows.push_back({CFluorNamePainter::kNameFo, nullptr, whole(b.resultA), {}});
            rows.push_back({CFluorNamePainter::kNameFm, nullptr, whole(b.resultB), {}});
            rows.push_back({7, nullptr, whole(b.resultC), {}});
            rows.push_back({CFluorNamePainter::kNameFvFm, nullptr, fraction(b.resultD), {}});
            break;
        case kFluorTypePsii:
        case kFluorTypeLaPsii: {
            const bool full = rowsOf == kFluorTypePsii;
            rows.push_back({CFluorNamePainter::kNameFs, nullptr, whole(b.resultA), {}});
            rows.push_back({CFluorNamePainter::kNameFmPrime, nullptr, whole(b.resultB), {}});
            rows.push_back({CFluorNamePainter::kNamePsii, nullptr, fraction(b.resultD), {}});
            rows.push_back({13, nullptr, fraction(b.qP), recal ? fraction(recalc.qP) : ""});
            rows.push_back(
                {14, nullptr, full ? fraction(b.qN) : "", recal ? fraction(recalc.qN) : ""});
            rows.push_back({15, nullptr, full ? fraction(b.npq) : "", {}});
            rows.push_back({-1, "ETR", platform::Format("%.4f", static_cast<double>(b.etr)), {}});
            break;
        }
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime: {
            const bool full = rowsOf == kFluorTypeFoPrime;
            rows.push_back({CFluorNamePainter::kNameFoPrime, nullptr, whole(b.resultA), {}});
            rows.push_back({11, nullptr, full ? whole(b.resultC) : "", {}});
            rows.push_back(
                {CFluorNamePainter::kNameFvFmPrime, nullptr, full ? fraction(b.resultD) : "", {}});
            break;
        }
        default:
            // No table for a type without results.
            return rows;
    }
    rows.push_back({-1, "PAR", whole(b.par), {}});
    rows.push_back({-1, "Pn", platform::Format("%.02f", static_cast<double>(b.pn)), {}});
    return rows;
}

// The lines of the status row: "Error", then one for each error reported.
int StatusLines(uint8_t status) {
    int lines = 1;
    for (uint8_t bit : {0x01, 0x02, 0x04, 0x40}) {
        lines += (status & bit) != 0 ? 1 : 0;
    }
    return lines;
}

// One row of the parameter strip: its half (0 left, 1 right), its line, the
// label and the value.
struct StripRow {
    int column = 0;
    int index = 0;
    const char* label = "";
    std::string value;
};

// The rows of the parameter strip of a set (none for type 100).
std::vector<StripRow> StripRows(const FluorParamBlock& b) {
    if (b.type == kFluorTypeNone) {
        return {};
    }
    std::vector<StripRow> rows = {
        {0, 0, "MODLed", b.modulatingLed ? "On" : "Off"},
        {0, 1, "Gain", platform::Format("%d%%", b.gain)},
        {0, 2, "MODLevel", platform::Format("%d", b.modulationLevel)},
        {1, 0, "Duration", platform::Format("%.1fs", b.duration * 0.1)},
    };
    if (b.type == kFluorTypeFvFm || b.type == kFluorTypePsii || b.type == kFluorTypeLaPsii) {
        rows.push_back(
            {1, 1, "Intensity", platform::Format("%d \xC2\xB5mol/m\xC2\xB2/s", b.pulseIntensity)});
        rows.push_back({1, 2, "Pulse Width", platform::Format("%.1fs", b.pulseWidth * 0.1)});
    }
    return rows;
}

// Half the strip's width that its widest row needs: its margins, the label,
// a gap and the value, so that no value runs into its label.
int StripHalfWidth(const FluorParamBlock& b, const platform::Font& font) {
    int widest = 0;
    for (const StripRow& row : StripRows(b)) {
        widest = std::max(widest, font.Width(row.label) + font.Width("  ") + font.Width(row.value));
    }
    return widest + 2 * kStripMargin;
}

}  // namespace

struct CFluorTraceSet::PanelLayout {
    platform::Font font;
    int t = 0;  // text height
    int topValue = 0;
    int topWidth = 0;  // width of the top value's text
    platform::Rect panel;
    platform::Rect results;  // the results column, the recalculated column included
    int valueRight = 0;      // right edge of the value column
    platform::Rect recal;    // empty without recalculated values
    platform::Rect strip;    // the parameter strip
    platform::Rect graph;
    platform::Rect slider;
    platform::Rect arrow;
};

int CFluorTraceSet::GetTraceScale(int& pre, int& data, int& post, int& top) const {
    pre = m_pre.Count();
    data = m_data.Count();
    post = m_post.Count();
    int largest = kNoSample;
    for (const FluorTrace* trace : {&m_pre, &m_data, &m_post}) {
        for (int16_t sample : trace->samples) {
            largest = std::max<int>(largest, sample);
        }
    }
    top = largest > 500 ? RoundUpTo(largest, 500) : RoundUpTo(largest, 100);
    return pre + data + post;
}

CFluorTraceSet::PanelLayout CFluorTraceSet::LayoutPanel(const platform::Rect& client, int topValue,
                                                        const int counts[3], bool wantSlider,
                                                        bool wantArrow) {
    PanelLayout l;
    l.font = m_panel.GetFont();
    l.t = l.font.Metrics().height;
    l.topValue = topValue;
    l.topWidth = l.font.Width(platform::Format("%d", topValue));
    const int t = l.t;
    const int w = l.font.Width("ModLed [Off]  Dur[5.6]");

    if (wantSlider) {
        if (m_cursor < 0) {
            m_cursor = 0;
        }
    } else {
        m_cursor = -1;
    }
    const bool recal = m_recalc.resultsPresent != 0 && m_recalc.type == m_params.type;
    // The results column holds its table: the heading, the rows, the status
    // lines, the selected sample and the time under them. A long table (a
    // phiPSII phase with its errors) makes the panel taller than the
    // minimum rather than run the time over the rows and the rows into the
    // settings below.
    int table = 0;
    if (const size_t rows = TableRows(m_params, m_recalc, recal).size(); rows > 0) {
        const int lines = static_cast<int>(rows) + StatusLines(m_params.status) + (m_cursor >= 0);
        table = 3 + t + kHeadingGap + lines * (t + kRowGap) + t + 3;
    }
    const int strip = 3 * t + 9;
    const int recalWidth = recal ? l.font.Width(" 99.9999   ") : 0;
    const int resultsWidth = w + 6 + (recal ? recalWidth + 3 : 0);
    // Nor do the graph's labels meet: the separators' boxes above it, the
    // first and last sample's numbers and the time unit under it.
    int graphWidth = 0;
    if (const int total = counts[0] + counts[1] + counts[2]; total > 0) {
        const double ms[2] = {counts[0] * static_cast<double>(kMsPerSample),
                              (counts[0] + counts[1]) * static_cast<double>(kMsPerSample)};
        const int boxes = l.font.Width(platform::Format("%.0fms>", ms[0])) +
                          l.font.Width(platform::Format("%.0fms>", ms[1])) + 12;
        const int ends = std::max(l.font.Width("0"), l.font.Width(platform::Format("%d", total)));
        const int gap = l.font.Width("  ");
        graphWidth = std::max(boxes, l.font.Width("[1000 ms]") + 2 * (ends + gap));
    }
    const int graphRoom =
        resultsWidth + l.topWidth + 6 + graphWidth + 3 + (wantSlider ? kSliderRightRoom : 0);
    l.panel = {0, 0,
               std::max({client.Width(), w + l.topWidth + w + 6,
                         2 * StripHalfWidth(m_params, l.font), graphRoom}),
               std::max({client.Height(), 13 * t + 48, table + strip})};
    l.strip = {l.panel.left, l.panel.bottom - strip, l.panel.right, l.panel.bottom};
    l.results = {l.panel.left, l.panel.top, l.panel.left + w + 6, l.strip.top};
    l.valueRight = l.results.right;
    if (recal) {
        l.recal = {l.results.right, l.results.top, l.results.right + recalWidth, l.results.bottom};
        l.results.right += recalWidth + 3;
    }
    l.graph = {l.results.right + l.topWidth + 6, l.panel.top + t + 6, l.panel.right - 3,
               l.strip.top - (t + 9)};
    if (wantSlider) {
        l.graph.bottom -= kSliderHeight;
        l.graph.right -= kSliderRightRoom;
        l.slider = {l.graph.left, l.strip.top - kSliderHeight, l.graph.right, l.strip.top - 3};
    }
    if (wantArrow) {
        l.arrow = {l.results.right - 2 * t, l.panel.top, l.results.right, l.panel.top + t + 6};
        l.arrow.Deflate(1, 1);
    }
    return l;
}

void CFluorTraceSet::DrawGraphFrame(const PanelLayout& l, int total) {
    platform::OffscreenSurface& dc = m_panel;
    const platform::Rect& g = l.graph;
    dc.FillSolidRect(l.panel, kWhite);
    dc.FrameRect(platform::Rect(g).Inflate(1, 1), platform::Brush::Solid(kBlack));
    dc.SelectPen(platform::Pen::Solid(1, kBlack));
    dc.MoveTo(l.results.right, l.panel.top);
    dc.LineTo(l.results.right, l.strip.top);
    if (!l.recal.IsEmpty()) {
        dc.MoveTo(l.recal.left, l.panel.top);
        dc.LineTo(l.recal.left, l.strip.top);
    }
    dc.MoveTo(l.panel.left, l.strip.top);
    dc.LineTo(l.panel.right, l.strip.top);

    const unsigned right = platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    const unsigned centre = platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    const int labelLeft = g.left - l.topWidth - 6;
    auto valueLabel = [&](const std::string& text, int y) {
        dc.DrawText(text, platform::Rect{labelLeft, y - l.t / 2, g.left - 3, y - l.t / 2 + l.t},
                    right);
    };
    if (l.topValue > 0) {
        valueLabel(platform::Format("%d", l.topValue), g.top);
        valueLabel("0", g.bottom);
        dc.SelectPen(platform::Pen::Solid(1, kGrid));
        for (int percent = 20; percent <= 80; percent += 20) {
            const int y = g.bottom - g.Height() * percent / 100;
            dc.MoveTo(g.left, y);
            dc.LineTo(g.right, y);
            valueLabel(platform::Format("%.0f", l.topValue * percent / 100.0), y);
        }
    }
    if (total > 0) {
        const int below = g.bottom + 3;
        const int labelWidth = l.font.Width(platform::Format("%d", total)) + 6;
        // The first sample's "0" starts at the graph's left end, clear of
        // the value axis's "0" beside the corner.
        dc.DrawText("0", platform::Rect{g.left, below, g.left + labelWidth, below + l.t},
                    platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        // The count ends at the graph's right end, inside the panel.
        dc.DrawText(platform::Format("%d", total),
                    platform::Rect{g.right - 2 * labelWidth, below, g.right + 2, below + l.t},
                    platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        // Ten samples are 100 ms; long traces get a line every second.
        const bool seconds = (total - 1) / 10.0 > 100;
        const int every = seconds ? 100 : 10;
        dc.DrawText(seconds ? "[1000 ms]" : "[100 ms]",
                    platform::Rect{g.left, below, g.right, below + l.t}, centre);
        if (total > 1) {
            const double step = static_cast<double>(g.Width()) / (total - 1);
            dc.SelectPen(platform::Pen::Solid(1, kGrid));
            for (int i = every; i < total - 1; i += every) {
                const int x = g.left + static_cast<int>(i * step);
                dc.MoveTo(x, g.top);
                dc.LineTo(x, g.bottom);
            }
        }
    }
}

void CFluorTraceSet::DrawTraces(const PanelLayout& l, const int counts[3], bool slider) {
    platform::OffscreenSurface& dc = m_panel;
    const platform::Rect& g = l.graph;
    const int total = counts[0] + counts[1] + counts[2];
    // A single sample stands at the left edge; a top value of 0 (all
    // samples 0) lays the trace along the bottom.
    const double step = total > 1 ? static_cast<double>(g.Width()) / (total - 1) : 0.0;
    const double scale = l.topValue > 0 ? static_cast<double>(g.Height()) / l.topValue : 0.0;
    auto xOf = [&](int i) { return g.left + static_cast<int>(i * step); };
    auto yOf = [&](int v) {
        return std::clamp(g.bottom - static_cast<int>(v * scale), g.top, g.bottom);
    };
    std::vector<platform::Point> line;
    line.reserve(static_cast<size_t>(total) + 1);
    if (counts[0] == 0) {
        line.push_back({g.left, g.bottom});
    }
    for (int i = 0; i < total; ++i) {
        line.push_back({xOf(i), yOf(GetSample(i))});
    }
    dc.SelectPen(platform::Pen::Solid(1, kBlack));
    dc.Polyline(line);

    // The separators after the pre and the data samples, each with its
    // label in a box above the graph: the pre trace's ends at its line
    // ("300ms>"), the data trace's starts at its line ("<620ms"), or ends
    // there when it would pass the graph's right edge ("620ms>"). Boxes that
    // would meet (short traces, a narrow graph) go side by side in their
    // order, as near their lines as the graph allows, and none passes the
    // graph's left edge into the top value.
    const int preEnd = xOf(std::max(counts[0] - 1, 0));
    const int dataEnd = xOf(std::max(counts[0] + counts[1] - 1, 0));
    const double preMs = counts[0] * static_cast<double>(kMsPerSample);
    const double dataMs = (counts[0] + counts[1]) * static_cast<double>(kMsPerSample);
    const int top = g.top - l.t - 5;
    const int preWidth = l.font.Width(platform::Format("%.0fms>", preMs)) + 6;
    const int dataWidth = l.font.Width(platform::Format("%.0fms>", dataMs)) + 6;
    platform::Rect preBox{std::max(preEnd - preWidth, g.left), top, 0, g.top - 2};
    preBox.right = preBox.left + preWidth;
    platform::Rect dataBox{dataEnd, top, dataEnd + dataWidth, g.top - 2};
    if (dataBox.right > g.right) {
        dataBox.Offset(-dataWidth, 0);
    }
    if (dataBox.left < preBox.right) {
        const int between = std::max(std::min(preEnd, g.right - dataWidth), g.left + preWidth);
        preBox.left = between - preWidth;
        preBox.right = between;
        dataBox.left = between;
        dataBox.right = between + dataWidth;
    }
    const unsigned centre = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                            platform::DT_NOPREFIX;
    auto separator = [&](int x, platform::Rect box, const std::string& text) {
        dc.SelectPen(platform::Pen::Solid(1, kLightBlue));
        dc.MoveTo(x, g.top);
        dc.LineTo(x, g.bottom);
        dc.FillSolidRect(box, kLightBlue);
        dc.DrawText(text, box, centre);
    };
    separator(preEnd, preBox, platform::Format("%.0fms>", preMs));
    // The arrow points from the box to its line.
    separator(dataEnd, dataBox,
              platform::Format(dataBox.left >= dataEnd ? "<%.0fms" : "%.0fms>", dataMs));
    if (slider && m_cursor >= 0) {
        dc.SelectPen(platform::Pen::Solid(1, kMagenta));
        const int x = xOf(std::min(m_cursor, std::max(total - 1, 0)));
        dc.MoveTo(x, g.top);
        dc.LineTo(x, l.slider.top);
    }
}

void CFluorTraceSet::DrawResultsTable(const PanelLayout& l, const CFluorNamePainter& painter) {
    const FluorParamBlock& b = m_params;
    const bool recal = !l.recal.IsEmpty();
    const std::vector<ResultRow> rows = TableRows(b, m_recalc, recal);
    if (rows.empty()) {
        return;
    }

    platform::OffscreenSurface& dc = m_panel;
    const int left = l.results.left + 3;
    const int valueRight = l.valueRight - 3;
    const unsigned rightAligned =
        platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    auto valueAt = [&](const std::string& text, int rightEdge, int y) {
        dc.DrawText(text, platform::Rect{left, y, rightEdge, y + l.t}, rightAligned);
    };

    int y = l.panel.top + 3;
    int x = left;
    if (b.type == kFluorTypePaired) {
        x += painter.DrawName(dc, CFluorNamePainter::kNamePsr, x, y).cx;
        painter.DrawName(dc,
                         b.phase == kFluorTypePsii ? CFluorNamePainter::kNamePsii
                                                   : CFluorNamePainter::kNameFoPrime,
                         x, y);
    } else {
        x += painter.DrawCalcName(dc, b.type, b.phase, x, y).cx;
        if (b.type == kFluorTypeLaPsii || b.type == kFluorTypeLaFoPrime) {
            dc.TextOut(x, y, "[LA]");
        }
    }
    if (recal) {
        valueAt("'Org'", valueRight, y);
        valueAt("Recal", l.recal.right - 3, y);
    }
    y += l.t + kHeadingGap;
    for (const ResultRow& row : rows) {
        if (row.code >= 0) {
            painter.DrawName(dc, row.code, left, y);
        } else {
            dc.TextOut(left, y, row.text);
        }
        valueAt(row.value, valueRight, y);
        if (recal && !row.recal.empty()) {
            valueAt(row.recal, l.recal.right - 3, y);
        }
        y += l.t + kRowGap;
    }
    const int lines = painter.DrawStatusErrors(
        dc, b.status, platform::Rect{left, y, valueRight, y + l.t}, l.t + kRowGap);
    y += lines * (l.t + kRowGap);
    if (m_cursor >= 0) {
        dc.TextOut(left, y, platform::Format("Fl[%d] = %d", m_cursor + 1, GetSample(m_cursor)));
    }
    const int bottom = l.results.bottom - 3;
    dc.DrawText(platform::Format("@ %02d:%02d:%02d", b.time.wHour, b.time.wMinute, b.time.wSecond),
                platform::Rect{l.results.left, bottom - l.t, l.results.right, bottom},
                platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

void CFluorTraceSet::DrawParamPanel(const PanelLayout& l) {
    platform::OffscreenSurface& dc = m_panel;
    const int middle = (l.strip.left + l.strip.right) / 2;
    const unsigned rightAligned =
        platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    for (const StripRow& row : StripRows(m_params)) {
        const int left = row.column == 0 ? l.strip.left + kStripMargin : middle + kStripMargin;
        const int right = row.column == 0 ? middle - kStripMargin : l.strip.right - kStripMargin;
        const int y = l.strip.top + 3 + row.index * (l.t + 3);
        dc.TextOut(left, y, row.label);
        dc.DrawText(row.value, platform::Rect{left, y, right, y + l.t}, rightAligned);
    }
}

int CFluorTraceSet::DrawPanel(const platform::Window* window, const platform::Rect& client,
                              platform::Rect& graph, const CFluorNamePainter& painter,
                              platform::Rect* slider, platform::Rect* arrow) {
    if (window == nullptr || !window->IsWindow()) {
        return 0;
    }
    int counts[3] = {0, 0, 0};
    int top = 0;
    const int total = GetTraceScale(counts[0], counts[1], counts[2], top);

    // A fresh image each time, in the painter's font, laid out for it.
    m_panel.Resize({});
    m_panel.SelectFont(painter.GetFont());
    m_panel.SetBkMode(platform::TRANSPARENT);
    m_panel.SetTextColor(kBlack);
    const PanelLayout l = LayoutPanel(client, top, counts, slider != nullptr, arrow != nullptr);
    m_panel.Resize({l.panel.Width(), l.panel.Height()});

    DrawGraphFrame(l, total);
    const unsigned centre = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                            platform::DT_NOPREFIX;
    if (total > 0) {
        DrawTraces(l, counts, slider != nullptr);
        DrawResultsTable(l, painter);
    } else if (m_params.type == kFluorTypeNone) {
        m_panel.DrawText("No Data", l.results, centre);
    } else {
        m_panel.DrawText("No Trace Data", l.graph, centre);
        DrawResultsTable(l, painter);
    }
    DrawParamPanel(l);

    graph = l.graph;
    if (slider) {
        *slider = l.slider;
    }
    if (arrow) {
        *arrow = l.arrow;
    }
    return 1;
}
