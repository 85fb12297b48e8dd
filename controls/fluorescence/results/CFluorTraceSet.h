#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "controls/fluorescence/results/FluorParamBlock.h"
#include "controls/fluorescence/results/FluorTrace.h"
#include "platform/gfx/OffscreenSurface.h"

class CFluorNamePainter;
namespace platform {
class Window;
}

// One phase of a fluorescence measurement: its parameter block, a second
// block for recalculated results, and the pre, data and post traces.
class CFluorTraceSet {
public:
    enum TraceKind { kPre = 0, kData = 1, kPost = 2 };
    // Trace-recording option bits.
    static constexpr int kTraceFlagNone = 0x01;
    static constexpr int kTraceFlagData = 0x02;
    static constexpr int kTraceFlagPrePost = 0x04;
    // Value of GetSample past the last sample.
    static constexpr int kSampleBeyondEnd = -10;

    CFluorTraceSet();
    CFluorTraceSet(const CFluorTraceSet& other);
    CFluorTraceSet& operator=(const CFluorTraceSet& other);
    virtual ~CFluorTraceSet() = default;

    void Clear();
    int AllocSamples(int kind, int n, int exact);
    int GrowSamples(int kind, int n);
    int AppendSample(int kind, int16_t value);
    // Replaces a whole trace (room for exactly its samples); an empty span
    // leaves the trace missing.
    int SetTrace(int kind, std::span<const int16_t> samples);
    // Replaces the samples of an allocated trace within its room; 0 when it
    // has too little.
    int FillTrace(int kind, std::span<const int16_t> samples);
    void CopyFrom(const CFluorTraceSet& other);

    int GetTypeAndTime(std::string& typeText, std::string& timeText) const;
    std::string FormatRecordText(int flags) const;

    int GetTotalSamples() const;
    int GetSample(int index) const;
    void SetCursor(int index);
    int GetCursor() const { return m_cursor; }

    const FluorTrace& GetTrace(int kind) const;

    // The results panel: drawn into the set's own image, a fresh one the
    // size of the laid-out panel (at least its minimum, whatever the client
    // rectangle), for the caller to copy to its window. Gives where the
    // graph went and, when asked for, the slider's and the arrow button's
    // rectangles. 0 without a window.
    int DrawPanel(const platform::Window* window, const platform::Rect& client,
                  platform::Rect& graph, const CFluorNamePainter& painter, platform::Rect* slider,
                  platform::Rect* arrow);
    const platform::OffscreenSurface& PanelImage() const { return m_panel; }
    // The total samples, with the three counts and the graph's top value.
    int GetTraceScale(int& pre, int& data, int& post, int& top) const;

    // The name of a calculation type as the results list shows it; empty
    // for a type without one.
    static std::string GetTypeName(int16_t type, int16_t phase);
    // A results line (";KFLCalcResults=" or, recalculated, ";KFLRecalcResults=").
    static std::string FormatResultsLine(const FluorParamBlock& block, bool recalculated);
    static std::string FormatParamLine(const FluorParamBlock& block);

    FluorParamBlock m_params;
    FluorParamBlock m_recalc;

private:
    struct PanelLayout;

    FluorTrace* TraceOf(int kind);
    PanelLayout LayoutPanel(const platform::Rect& client, int topValue, const int counts[3],
                            bool wantSlider, bool wantArrow);
    void DrawGraphFrame(const PanelLayout& layout, int total);
    void DrawTraces(const PanelLayout& layout, const int counts[3], bool slider);
    void DrawResultsTable(const PanelLayout& layout, const CFluorNamePainter& painter);
    void DrawParamPanel(const PanelLayout& layout);
    static std::string FormatTraceLines(const FluorTrace& trace, const char* setKey,
                                        const char* sampleKey);

    FluorTrace m_pre;
    FluorTrace m_data;
    FluorTrace m_post;
    platform::OffscreenSurface m_panel;
    int m_cursor = -1;
};
