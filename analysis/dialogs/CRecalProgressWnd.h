#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/dialogs/CRecalPanelButton.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Window.h"

class CDataSession;
class CSessionTimeItem;
class CTrtBlockInfoItem;
class CCommentItem;
class CRecordingItem;

// The strip along the bottom of the recalculation dialog: the session
// time, the current treatment with its record counts, the current comment,
// and the counters of session, record, batch level, repeat and response
// level. Its Session, Treatment and Recording buttons ask the dialog for
// the Information dialog's General, Treatments and Graphs pages.
class CRecalProgressWnd : public platform::Window {
public:
    static constexpr const char* kClassName = "MFCCRecalProgressWnd";
    static constexpr uint32_t UM_SHOW_SESSION_VIEW = 0x786;
    static constexpr uint32_t kSessionButton = 1023;
    static constexpr uint32_t kTreatmentButton = 1024;
    static constexpr uint32_t kRecordingButton = 1025;
    static constexpr platform::Color kHighlight = platform::Rgb(0, 0, 255);

    CRecalProgressWnd();
    ~CRecalProgressWnd() override;

    void SetSessionCount(int count);
    void ShowSession(const CDataSession& session);
    void ShowSessionTime(int flag, const CSessionTimeItem& item);
    void ShowTreatment(int flag, int keep, const CTrtBlockInfoItem& item);
    void ShowComment(int flag, const CCommentItem& item);
    void ShowCounters(const CDataSession& session, int keep);
    void ShowRecording(const CRecordingItem& item);
    void Reset(int full, int redraw);
    void EnableButtons(int enable);

    const std::string& GetLine(int n) const { return m_lines[static_cast<size_t>(n)]; }
    int GetHighlight(int n) const { return m_highlights[static_cast<size_t>(n)]; }
    const std::string& GetCountersText() const { return m_counters; }
    int GetSessionCount() const { return m_sessionCount; }
    CRecalPanelButton& Button(int n) { return *m_buttons[static_cast<size_t>(n)]; }
    int IsLaidOut() const { return m_laidOut; }

protected:
    void OnCreate() override;
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnDraw(platform::Canvas& dc) override;

private:
    void ClearHighlights() { m_highlights = {0, 0, 0}; }
    void DrawFrame(platform::Canvas& dc, const platform::Rect& r, int placeButtons);
    void DrawTexts(platform::Canvas& dc);

    std::array<std::unique_ptr<CRecalPanelButton>, 3> m_buttons;
    int m_sessionCount = 0;
    std::array<std::string, 3> m_lines;
    std::array<int, 3> m_highlights{};
    platform::Rect m_panel{0, 0, 10, 10};
    int m_cellWidth = 10;
    int m_cellHeight = 10;
    int m_laidOut = 0;
    std::string m_counters;
    platform::Rect m_countersRect{};
};
