#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/dialogs/CGraphCommandButton.h"
#include "analysis/model/CProcessingOptions.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/GraphPoint.h"
#include "controls/fluorescence/results/CFluorMeasurement.h"
#include "controls/fluorescence/results/CFluorSlider.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Window.h"

namespace platform {
class Canvas;
}

// The graph of one session's points: eleven measured and calculated traces
// against the record sequence (the time view), or one trace against another
// (the X-Y view), with the recalculated values over the stored ones. A
// cursor marks one point; its values fill the host's value list and its
// fluorescence measurement goes to the host's results window.
//
// The window keeps its own copies of the session's point lists: they share
// the session's storage, so nothing is copied, and the window never reads a
// list that the session has since replaced or freed.
class CDataSessionGraphWnd : public platform::Window {
public:
    // Posted by the window's own buttons: wParam the button's identifier.
    static constexpr uint32_t UM_GRAPH_COMMAND = 0x798;
    static constexpr uint32_t kModeButtonId = 20000;
    static constexpr uint32_t kTraceNameButtonId = 20001;
    static constexpr uint32_t kSliderId = 20002;
    static constexpr uint32_t kFirstColumnId = 10040;   // + trace
    static constexpr uint32_t kSecondColumnId = 15040;  // + trace

    static constexpr int kTraceCount = 11;
    static constexpr int kTimeView = 0;
    static constexpr int kXYView = 1;
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    // Images of the value list besides the trace colours 0 to 10.
    static constexpr int kImageBlank = 11;
    static constexpr int kImageCurrentTrace = 12;
    static constexpr int kImageXVariable = 13;
    static constexpr int kImageYVariable = 14;
    static constexpr int kImageCount = 15;

    using RangeTable = std::array<ViewLimitRow, kTraceCount>;
    // The host's fluorescence results window: shows the measurement it is
    // given, without keeping it.
    using ResultsWindow = std::function<void(CFluorMeasurement&)>;

    CDataSessionGraphWnd();
    ~CDataSessionGraphWnd() override;

    // What the host calls.
    void SetValueList(platform::ListView* list);
    void SetResultsWindow(ResultsWindow results);
    void LoadLimits(const ViewLimitRecord* record);
    void SaveLimits(ViewLimitRecord& record) const;
    // The session's stored points, record count and thinning factor.
    void SetGraphPoints(int fileType, const CSessionGraphPoints& points);
    // The session's recalculated points and recalculated record count.
    void SetRecalculatedPoints(int fileType, const CSessionGraphPoints& points);
    // The session's fluorescence measurements, one pair per stored point.
    void SetKflMeasurements(int fileType, const CSessionGraphPoints& points);
    // A row of the value list with item data 0 or more was picked.
    void SelectTrace(int trace);

    // The commands of the buttons and keys.
    void ToggleView();
    void NextTrace();
    void ToggleTrace(int trace);
    void ChooseAxisVariable(int axis, int trace);
    void SwapAxes();
    // A press, or a move with the button held, at a point of the client area.
    void MoveCursorTo(platform::Point point);

    // The traces.
    static int IsTraceAvailable(int fileType, int trace, int overlay);
    static int IsTraceOnByDefault(int trace);
    static platform::Color GetTraceColour(int trace);
    static std::string GetTraceLabel(int fileType, int trace);
    static void GetDefaultAxes(int fileType, int& x, int& y);
    static std::string GetModeButtonText(int view, int invert);
    // The value drawn and shown for a trace: for open-system files traces 0
    // and 2 are the analysis air's CO2 and H2O.
    static float GetTraceValue(const GraphPoint& point, int fileType, int trace);
    static void ComputeRanges(std::span<const GraphPoint> points, int fileType, RangeTable& table);
    static void RoundRanges(RangeTable& table);
    // The range a trace is drawn in: the main row, widened to the overlay
    // row while recalculated points are shown.
    ViewLimitRow GetRange(int trace) const;

    // State.
    int GetView() const { return m_view; }
    int GetCurrentTrace() const { return m_currentTrace; }
    int GetCursor() const { return m_cursor; }
    int GetXVariable() const { return m_xVariable; }
    int GetYVariable() const { return m_yVariable; }
    int GetFileType() const { return m_fileType; }
    platform::Rect GetPlotRect() const { return m_plot; }
    const RangeTable& GetMainRanges() const { return m_main; }
    const RangeTable& GetOverlayRanges() const { return m_overlay; }
    int GetPointCount() const { return static_cast<int>(Points().size()); }
    int GetRecalculatedPointCount() const { return static_cast<int>(RecalculatedPoints().size()); }
    CFluorSlider& GetSlider() { return m_slider; }
    const CFluorMeasurement& GetMeasurement() const { return m_measurement; }

    bool PreTranslateMessage(platform::Msg& msg) override;

protected:
    void OnCreate() override;
    void OnDraw(platform::Canvas& dc) override;

private:
    std::span<const GraphPoint> Points() const { return m_points.GetMeasuredPoints(); }
    std::span<const GraphPoint> RecalculatedPoints() const {
        return m_recalculated.GetRecalculatedPoints();
    }
    bool HasRecalculatedPoints() const { return !RecalculatedPoints().empty(); }
    bool IsValidTrace(int trace) const { return trace >= 0 && trace < kTraceCount; }
    bool IsOn(int trace) const;
    platform::Font ParentFont() const;
    CGraphCommandButton* First(int trace) const;
    CGraphCommandButton* Second(int trace) const;
    void SetTraceNameText();
    // Every paint draws from the state as it stands, so a change has no
    // picture to invalidate; kept where the window would ask for a repaint.
    void Redraw() {}

    // Children, layout and the commands' handler.
    void CreateChildren();
    void CreateImages();
    void OnSize(int cx, int cy);
    void Relayout();
    void SetAxisButtonStates();
    intptr_t OnGraphCommand(uint32_t id);
    void OnSliderMoved();

    // The value list and the fluorescence measurement.
    void RefreshValueList();
    int AddPointRows(const GraphPoint& point, int row);
    void ShowKflMeasurement();
    platform::ListView* ValueList() const;

    // Drawing.
    void DrawTrace(platform::Canvas& dc, int trace, bool selected, int overlay,
                   std::span<const GraphPoint> points) const;
    void DrawScatter(platform::Canvas& dc, int kind, std::span<const GraphPoint> points) const;
    void DrawTimeFrame(platform::Canvas& dc) const;
    void DrawScatterFrame(platform::Canvas& dc) const;
    void DrawButtonSwatches(platform::Canvas& dc) const;
    static void DrawMarker(platform::Canvas& dc, int x, int y, int kind, bool large, bool ring);

    // A trace's picture in the time view, reduced to a screen's worth of
    // points (TraceColumns). Kept while the points, the range and the plot
    // stay: a cursor move or a trace switched on draws the traces again
    // without going through every point.
    struct TraceShape {
        bool valid = false;
        uint64_t generation = 0;
        platform::Rect plot;
        int32_t minimum = 0;
        int32_t maximum = 0;
        int fileType = 0;
        std::vector<platform::Point> vertices;
        std::vector<platform::Rect> bands;
        std::vector<platform::Point> markers;
    };
    // Nullptr when there is no memory for it.
    const TraceShape* ShapeOf(int trace, int overlay, std::span<const GraphPoint> points,
                              const ViewLimitRow& range) const;

    platform::ListView* m_valueList = nullptr;
    std::weak_ptr<void> m_valueListAlive;
    ResultsWindow m_results;
    std::unique_ptr<CGraphCommandButton> m_traceNameButton;
    std::unique_ptr<CGraphCommandButton> m_modeButton;
    std::array<std::unique_ptr<CGraphCommandButton>, kTraceCount> m_firstColumn;
    std::array<std::unique_ptr<CGraphCommandButton>, kTraceCount> m_secondColumn;
    platform::ImageList m_images;
    CFluorMeasurement m_measurement;
    CSessionGraphPoints m_points;
    RangeTable m_main{};
    CSessionGraphPoints m_recalculated;
    RangeTable m_overlay{};
    platform::Rect m_plot{10, 10, 100, 100};
    int m_currentTrace = 0;
    int m_cursor = 0;
    int m_view = kTimeView;
    int m_xVariable = 9;
    int m_yVariable = 10;
    int m_fileType = 8000;
    CFluorSlider m_slider;
    std::optional<CSessionGraphPoints> m_kflPoints;
    // Counts the point lists given, so that shapes of older lists go.
    uint64_t m_generation = 0;
    mutable std::array<TraceShape, 2 * kTraceCount> m_shapes;
};
