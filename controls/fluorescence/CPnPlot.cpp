/*
 * Plots stored points as small red squares, Pn upwards against phiPSII or ETR across, on a cached
 * offscreen image. AddPoint fills the buffer and Draw catches up, with m_iDrawn marking how far
 * the image has got. DrawAxes sets the plot rectangle and the pixel scales that PlacePoint reads,
 * so it has to run before points are placed. Changing the ranges or the axis, or dropping points,
 * goes through DiscardImage, and the next Draw then starts again with the axes.
 */
#include "controls/fluorescence/CPnPlot.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "controls/fluorescence/FluorAxisScale.h"
#include "controls/fluorescence/results/FluorColours.h"
#include "lib/settings/CKflFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Window.h"

namespace {

using namespace fluorcolours;

constexpr unsigned kSingle = platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_NOCLIP;
constexpr int kMarkHalf = 3;

// An axis given equal ends has no extent to divide by: it keeps its range.
void TakeRange(float minimum, float maximum, float& axisMin, float& axisMax) {
    if (minimum != maximum) {
        axisMin = minimum;
        axisMax = maximum;
    }
}

// Pixels per unit of value. The two ends must differ, which the defaults and TakeRange ensure;
// equal ends would divide by zero.
float ScaleOf(int pixels, float minimum, float maximum) {
    return static_cast<float>(pixels) / std::fabs(maximum - minimum);
}

// Pixels from the axis's start, kept within its length.
int Offset(float value, float minimum, float scale, int length) {
    // Clamped as a double, before the cast, because a far-off value could exceed what an int
    // holds. On 0 to 0.85 over 200 pixels, 1.0 gives about 235 and is kept at 200.
    const double offset = static_cast<double>(value - minimum) * scale;
    return static_cast<int>(std::clamp(offset, 0.0, static_cast<double>(length)));
}

}  // namespace

void CPnPlot::SetOptions(const KflDefinition& definition) {
    m_iAxis = definition.DataPlotType == kAxisEtr ? kAxisEtr : kAxisPhiPsii;
    // The defaults go back first, so an axis given equal ends gets them and not the range of the
    // previous definition.
    m_pn = {-100.0f, 100.0f};
    m_phiPsii = {0.0f, 0.85f};
    m_etr = {0.0f, 100.0f};
    TakeRange(static_cast<float>(definition.PnMin), static_cast<float>(definition.PnMax),
              m_pn.minimum, m_pn.maximum);
    TakeRange(definition.PhiPsiiMin, definition.PhiPsiiMax, m_phiPsii.minimum, m_phiPsii.maximum);
    TakeRange(static_cast<float>(definition.EtrMin), static_cast<float>(definition.EtrMax),
              m_etr.minimum, m_etr.maximum);
    DiscardImage();
}

int CPnPlot::AddPoint(float pn, float phiPsii, float etr, uint8_t status) {
    // The full capacity is allocated with the first point, so the number of valid points is
    // m_iCount, not the vector's size.
    if (m_points.empty()) {
        try {
            m_points.resize(kCapacity);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    if (m_iCount >= kCapacity) {
        // At 1000 points, entries 10 to 999 move to 0 to 989 and the new one goes in at 990. The
        // image still shows the dropped marks, so it is discarded too.
        std::move(m_points.begin() + kDropped, m_points.end(), m_points.begin());
        m_iCount = kCapacity - kDropped;
        DiscardImage();
    }
    m_points[static_cast<size_t>(m_iCount)] = {pn, phiPsii, etr, status};
    ++m_iCount;
    return 1;
}

platform::Point CPnPlot::PlacePoint(const PnPoint& point) const {
    const Axis& h = Horizontal();
    const float value = m_iAxis == kAxisEtr ? point.etr : point.phiPsii;
    // Screen y grows downwards, so Pn is measured up from the bottom: 0 on -100 to 100 over 200
    // pixels lies 100 above it.
    return {m_plot.left + Offset(value, h.minimum, h.scale, m_plot.Width()),
            m_plot.bottom - Offset(point.pn, m_pn.minimum, m_pn.scale, m_plot.Height())};
}

void CPnPlot::Draw(const platform::Window& window, const platform::Rect& area) {
    if (!window.IsWindow() || area.IsEmpty()) {
        return;
    }
    const platform::Size size{area.Width(), area.Height()};
    if (!m_bImage || m_image.GetSize() != size) {
        m_image.Resize(size);
        m_bImage = true;
        m_iDrawn = 0;
        DrawAxes({0, 0, size.cx, size.cy});
    }
    m_image.SelectPen(platform::Pen::Solid(1, kRed));
    m_image.SelectBrush(platform::Brush::Hollow());
    // The member itself is the loop counter, so the next call resumes after the last mark drawn.
    for (; m_iDrawn < m_iCount; ++m_iDrawn) {
        const platform::Point p = PlacePoint(m_points[static_cast<size_t>(m_iDrawn)]);
        m_image.Rectangle({p.x - kMarkHalf, p.y - kMarkHalf, p.x + kMarkHalf, p.y + kMarkHalf});
    }
}

void CPnPlot::DrawAxes(const platform::Rect& area) {
    platform::OffscreenSurface& dc = m_image;
    dc.SelectFont(platform::Font::FromPoints("MS Sans Serif", 8));
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.FillSolidRect(area, kWhite);
    dc.FrameRect(area, platform::Brush::Solid(kBlack));
    const platform::Size digits = dc.GetTextExtent("99999");
    // Leaves room for five digits of Pn label on the left and one row of labels below. In a small
    // area right can end up less than left, hence the normalizing.
    m_plot = {area.left + digits.cx + 6, area.top + 3, area.right - 3, area.bottom - digits.cy - 6};
    m_plot = m_plot.Normalized();
    const platform::Rect& p = m_plot;
    for (Axis* h : {&m_phiPsii, &m_etr}) {
        h->scale = ScaleOf(p.Width(), h->minimum, h->maximum);
    }
    m_pn.scale = ScaleOf(p.Height(), m_pn.minimum, m_pn.maximum);

    dc.SelectPen(platform::Pen::Solid(1, kBlack));
    dc.MoveTo(p.left, p.top);
    dc.LineTo(p.right, p.top);
    dc.LineTo(p.right, p.bottom);
    dc.LineTo(p.left - 3, p.bottom);
    dc.MoveTo(p.left, p.top);
    dc.LineTo(p.left, p.bottom + 3);

    // The horizontal axis: its labels under it.
    dc.SelectPen(platform::Pen::Solid(1, fluoraxis::kGrid));
    const Axis& h = Horizontal();
    const char* format = m_iAxis == kAxisEtr ? "%.0f" : "%.2f";
    const std::string first = platform::Format(format, h.minimum);
    const std::string last = platform::Format(format, h.maximum);
    const int labelHeight = dc.GetTextMetrics().height;
    const int a = std::max(dc.GetTextExtent(first).cx, dc.GetTextExtent(last).cx) + 6;
    // With a width of 300 and a of 30, (300 - 60) / 30 is 8, and ScaleFor gives 10 divisions with
    // every second one labelled.
    const fluoraxis::Scale across = fluoraxis::ScaleFor(std::max(0, (p.Width() - 2 * a) / a));
    const int below = p.bottom + 3;
    for (int i = 1; i < across.divisions; ++i) {
        const int x = p.left + i * p.Width() / across.divisions;
        dc.MoveTo(x, p.top);
        dc.LineTo(x, p.bottom + 3);
        if (across.labelStep > 0 && i % across.labelStep == 0) {
            const float value = h.minimum + static_cast<float>(i) * (h.maximum - h.minimum) /
                                                static_cast<float>(across.divisions);
            dc.DrawText(platform::Format(format, value),
                        platform::Rect{x - a, below, x + a, below + labelHeight},
                        kSingle | platform::DT_CENTER);
        }
    }
    dc.DrawText(first, platform::Rect{p.left, below, p.left + 2 * a, below + labelHeight},
                kSingle | platform::DT_LEFT);
    dc.DrawText(last, platform::Rect{p.right - 2 * a, below, p.right, below + labelHeight},
                kSingle | platform::DT_RIGHT);

    // Pn: its labels left of the axis.
    const fluoraxis::Scale up = fluoraxis::ScaleFor(
        std::max(0, static_cast<int>((p.Height() - 1.5 * labelHeight) / labelHeight)));
    auto pnLabel = [&](float value, int y) {
        dc.DrawText(platform::Format("%.0f", value),
                    platform::Rect{area.left, y - labelHeight / 2, p.left - 4,
                                   y - labelHeight / 2 + labelHeight},
                    kSingle | platform::DT_RIGHT);
    };
    for (int i = 1; i < up.divisions; ++i) {
        const int y = p.top + i * p.Height() / up.divisions;
        dc.MoveTo(p.left - 3, y);
        dc.LineTo(p.right - 1, y);
        if (up.labelStep > 0 && i % up.labelStep == 0) {
            // Lines are counted down from the top, so the values fall from the maximum: with -100
            // to 100 in 4 divisions, i = 1 is 50.
            pnLabel(m_pn.maximum - static_cast<float>(i) * (m_pn.maximum - m_pn.minimum) /
                                       static_cast<float>(up.divisions),
                    y);
        }
    }
    pnLabel(m_pn.maximum, p.top);
    pnLabel(m_pn.minimum, p.bottom);
}

void CPnPlot::DiscardImage() {
    m_image.Resize({});
    m_bImage = false;
    m_iDrawn = 0;
}

void CPnPlot::ToggleAxis() {
    m_iAxis = m_iAxis == kAxisEtr ? kAxisPhiPsii : kAxisEtr;
    DiscardImage();
}

std::string CPnPlot::Title(int other) const {
    const int choice = other == 1 ? (m_iAxis == kAxisEtr ? kAxisPhiPsii : kAxisEtr) : m_iAxis;
    switch (choice) {
        case kAxisPhiPsii:
            return "Pn/PSII";
        case kAxisEtr:
            return "Pn/ETR";
        default:
            return "Pn/???";
    }
}

void CPnPlot::PlaceTitle(platform::Window& button, int x, int y) const {
    if (!button.IsWindow()) {
        return;
    }
    button.SetWindowText(Title(0));
    const platform::Rect r = button.GetWindowRect();
    // m_plot comes from the last DrawAxes, so the title follows a new size only when it is placed
    // after Draw.
    button.MoveWindow(m_plot.right + x - r.Width(), y + 4, r.Width(), r.Height(),
                      button.IsWindowVisible());
}

void CPnPlot::FreePoints() {
    m_points.clear();
    // clear keeps the memory, so shrink_to_fit asks for its release; the empty vector makes the
    // next AddPoint allocate again.
    m_points.shrink_to_fit();
    m_iCount = 0;
    DiscardImage();
}
