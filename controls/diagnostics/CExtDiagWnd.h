#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Window.h"

// The drawing surface of the extended diagnostics dialog: a message view
// (text under an optional prompt picture), the time charts of the single
// tests and the stored zeros, the overview of the analyser tests and the
// summary of a run. It keeps only the values of the section it drew last,
// so that a row added to it is the only one split; every operation draws
// the whole picture into an off-screen bitmap and the paint only copies it,
// so a chart redrawn for every line never flickers.
class CExtDiagWnd : public platform::Window {
public:
    using Strings = std::vector<std::string>;

    static constexpr const char* kClassName = "MFCEXTDIAGWnd";
    static constexpr int kRecordsPerMinute = 38;
    // Prompt pictures.
    static constexpr int kStartPicture = 212;
    static constexpr int kFirstPrompt = 214;
    static constexpr int kLastPrompt = 220;

    CExtDiagWnd();
    CExtDiagWnd(const CExtDiagWnd&) = delete;
    CExtDiagWnd& operator=(const CExtDiagWnd&) = delete;
    ~CExtDiagWnd() override;

    // Message view.
    void SetText(const std::string& text);
    void SetPicture(int iPictureId);
    const std::string& GetText() const { return m_szText; }
    int GetPictureId() const { return m_iPictureId; }

    // Time charts; results get one row per sample row for the list.
    void PlotAnalyserPhase(const std::string& title, const Strings& rows);
    void PlotFlows(const std::string& title, const Strings& rows, Strings& results,
                   const Strings& steps);
    void PlotLightUnit(const std::string& title, const Strings& rows, Strings& results,
                       const Strings& steps);
    void PlotTemperatureControl(const std::string& title, const Strings& rows, Strings& results,
                                const Strings& steps, float fAmbient);
    void PlotHqvTest(const std::string& title, const Strings& rows, Strings& results,
                     const Strings& steps);
    void PlotVoltages(const std::string& title, const Strings& rows, Strings& results);
    void PlotStoredZeros(const std::string& title, const Strings& rows, Strings& results);
    // Overview rows: D1 minute rows with the phase label appended.
    void PlotAnalyserOverview(const Strings& rows, int iLastRow);
    // A note (a run that ended early) closes the header's text.
    void ShowSummary(const std::string& software, const std::string& hardware,
                     const std::string& comment, const std::string& path,
                     const std::string& note = {});

    // The last picture drawn; null before the first drawing or after a size
    // change.
    const platform::OffscreenSurface* GetBitmap() const { return m_pBitmap.get(); }

    // Axis fitting of one series: the data's maximum and minimum become the
    // axis top and bottom, a multiple of the step apart.
    struct Axis {
        double top = 0;
        double bottom = 0;
        double scale = 0;  // pixels per unit
    };
    static Axis FitAxisRange(double maximum, double minimum, double step, int iPlotHeight);
    // The labels of an axis's top and bottom: as many decimals as the ends
    // have (a whole number has none), and never the same text for both.
    static std::pair<std::string, std::string> FormatAxisEnds(const Axis& axis);
    static std::string FormatTimeCaption(int iMinutes, int iRows);
    static std::string StripDate(const std::string& text);
    // "12am" for 0 and "12pm" for 12, as a clock shows the hours.
    static std::string HourLabel(int iHour);

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnDraw(platform::Canvas& dc) override;

private:
    struct Chart;
    // The chart values of a section's sample rows, kept between drawings.
    struct ParsedRows {
        std::vector<int> fields;
        size_t count = 0;  // rows taken, minute rows too
        std::string first;
        std::string last;
        int minutes = 0;
        std::vector<std::vector<double>> values;
    };
    const ParsedRows& ParseRows(const Chart& chart, const Strings& rows);
    // Starts a drawing: a new bitmap of the client size.
    platform::Canvas& BeginDrawing();
    void DrawMessageView();
    void DrawTimeChart(const Chart& chart, const std::string& title, const Strings& rows,
                       Strings* results, const Strings& steps);

    std::unique_ptr<platform::OffscreenSurface> m_pBitmap;
    int m_iPictureId = 0;
    const int m_iMargin = 3;
    std::string m_szText;
    ParsedRows m_parsed;
};
