/*
 * Holds the strip's texts, highlight flags and counters, and paints them. Most Show methods just
 * change members and request no repaint; ShowRecording sets a button's caption instead. The first
 * draw measures the text, places the buttons and stores the layout, and later draws reuse it until
 * Reset(1). Clicks travel from the buttons through WindowProc to the parent as page requests. The
 * buttons work from SetSessionCount until a full reset.
 */
#include "analysis/dialogs/CRecalProgressWnd.h"

#include "analysis/dialogs/CRecordingInfo.h"
#include "analysis/dialogs/PanelDrawing.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CDataSession.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "platform/core/Text.h"
#include "platform/ui/Messages.h"

using platform::Rect;

namespace {

constexpr const char* kCaptions[] = {"Session", "Treatment", "Recording"};
// Indexed like kCaptions and m_buttons. The values are CInformationDlg's kPageGeneral,
// kPageTreatments and kPageGraphs, so they have to follow any renumbering of its pages.
constexpr intptr_t kPages[] = {0, 3, 4};

}  // namespace

CRecalProgressWnd::CRecalProgressWnd() {
    // Drawn by itself, as a hosted control is.
    SetKind(platform::ControlKind::Custom);
    // The button objects exist from here on, but their windows are made in OnCreate, once this
    // window can be their parent.
    for (auto& button : m_buttons) {
        button = std::make_unique<CRecalPanelButton>();
    }
}

CRecalProgressWnd::~CRecalProgressWnd() = default;

void CRecalProgressWnd::OnCreate() {
    using namespace platform;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // The rectangle is a placeholder: the real places depend on the text size, which DrawFrame
        // measures at the first draw. The identifiers must stay consecutive, as WindowProc
        // subtracts kSessionButton to get an index.
        m_buttons[i]->Create(*this, kSessionButton + static_cast<uint32_t>(i), Rect{0, 0, 10, 10},
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, kCaptions[i]);
        m_buttons[i]->EnableWindow(false);
    }
}

intptr_t CRecalProgressWnd::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == CRecalPanelButton::UM_PANEL_BUTTON) {
        // Keeps the index into kPages within 0 to 2. The Treatment button, 1024, gives 1024 - 1023
        // = 1 and so page 3.
        if (wParam < kSessionButton || wParam > kRecordingButton) {
            return 0;
        }
        if (platform::Window* parent = GetParent()) {
            // 100 is CInformationDlg::kViewOpenPage, and the message number is the same in both
            // classes. Posting lets this handler return before the parent acts on the request.
            parent->PostMessage(UM_SHOW_SESSION_VIEW, 100, kPages[wParam - kSessionButton]);
        }
        return 1;
    }
    return platform::Window::WindowProc(msg, wParam, lParam);
}

void CRecalProgressWnd::SetSessionCount(int count) {
    m_sessionCount = count;
    EnableButtons(1);
}

void CRecalProgressWnd::EnableButtons(int enable) {
    for (auto& button : m_buttons) {
        button->EnableWindow(enable != 0);
    }
}

// Changes the text of the first row and leaves the highlights as they are, unlike ShowSessionTime,
// which moves the highlight to that row.
void CRecalProgressWnd::ShowSession(const CDataSession& session) {
    m_lines[0] = session.Header().GetSessionTime().FormatTime(1, 1);
}

void CRecalProgressWnd::ShowSessionTime(int flag, const CSessionTimeItem& item) {
    ClearHighlights();
    m_highlights[0] = flag;
    m_lines[0] = item.FormatTime(1, 1);
}

// With keep nonzero the text alone changes and flag is ignored. The total is key presses plus
// records: 3 flagged, 2 key presses and 8 records give "[3 of 10]".
void CRecalProgressWnd::ShowTreatment(int flag, int keep, const CTrtBlockInfoItem& item) {
    if (keep == 0) {
        ClearHighlights();
        m_highlights[1] = flag;
    }
    m_lines[1] = platform::Format("%s [%d of %d]", item.GetName().c_str(), item.GetFlaggedCount(),
                                  item.GetKeyPressCount() + item.GetRecordCount());
}

// The other highlights are not cleared, so the comment can be lit together with the session or
// treatment row.
void CRecalProgressWnd::ShowComment(int flag, const CCommentItem& item) {
    m_highlights[2] = flag;
    m_lines[2] = item.GetText(1);
}

void CRecalProgressWnd::ShowCounters(const CDataSession& session, int keep) {
    if (keep == 0) {
        ClearHighlights();
    }
    // Indexes count from zero and are shown from one: index 0 in a file of five sessions reads
    // "Session 1 of 5". Every entry ends in "\r\n", the separator DrawTexts splits on.
    m_counters = platform::Format("Session %d of %d\r\n", session.GetIndex() + 1, m_sessionCount);
    m_counters += platform::Format("Record %d of %d\r\n", session.GetPassRecordCount(),
                                   session.GetRecordCount());
    // Batch response and response recordings add entries for their current position; other types
    // stop after the session and record counters.
    const int type = session.Header().GetRecording().GetRecordingType();
    if (type == CRecordingInfo::kBatchResponse) {
        const CBatchResponseBlock& batch = session.GetBatchResponse();
        const CBatchLevelGroup level = batch.GetCurrentLevel();
        m_counters += platform::Format("BL=%d of %d\r\n", batch.GetCurrentLevelIndex() + 1,
                                       batch.GetLevelCount());
        m_counters += platform::Format("BLR=%d of %d\r\n", level.GetCurrentRepeat() + 1,
                                       level.GetRepeatCount());
        const CResponseBlock response = level.GetCurrentBlock().GetResponseBlock();
        m_counters +=
            platform::Format("RL [%d] %d of %d\r\n", response.GetCurrentLevel().GetLevel(),
                             response.GetCurrentLevelIndex() + 1, response.GetLevelCount());
    } else if (type == CRecordingInfo::kResponse) {
        const CResponseBlock response = session.GetCurrentResponseBlock();
        m_counters += platform::Format("R %d of %d\r\n", session.GetCurrentResponseBlockIndex() + 1,
                                       session.GetResponseBlockCount());
        m_counters +=
            platform::Format("RL [%d] %d of %d\r\n", response.GetCurrentLevel().GetLevel() + 1,
                             response.GetCurrentLevelIndex() + 1, response.GetLevelCount());
    }
}

void CRecalProgressWnd::ShowRecording(const CRecordingItem& item) {
    CRecordingInfo info;
    info.LoadFromItem(item);
    const int type = info.GetRecordingType();
    const char* text = type == 0    ? "Keypress"
                       : type == 2  ? "Timed"
                       : type == 3  ? "Response"
                       : type == 10 ? "Batch Response"
                                    : "Recording Type not understood";
    m_buttons[2]->SetWindowText(text);
}

// Texts, counters and highlights go in either case. With full equal to 1 the layout is dropped as
// well, so the next draw measures and places the buttons again, and the buttons stay disabled
// until SetSessionCount.
void CRecalProgressWnd::Reset(int full, int /*redraw*/) {
    m_lines = {};
    m_counters.clear();
    ClearHighlights();
    if (full == 1) {
        m_sessionCount = 0;
        m_laidOut = 0;
        EnableButtons(0);
        m_buttons[2]->SetWindowText("Recording");
    }
}

void CRecalProgressWnd::OnDraw(platform::Canvas& dc) {
    // The first draw takes the whole client area; later ones repeat the rectangle kept in m_panel
    // and leave the buttons where they are.
    if (m_laidOut == 0) {
        m_laidOut = 1;
        DrawFrame(dc, GetClientRect(), 1);
    } else {
        DrawFrame(dc, m_panel, 0);
    }
    DrawTexts(dc);
}

void CRecalProgressWnd::DrawFrame(platform::Canvas& dc, const Rect& r, int placeButtons) {
    m_panel = r;
    dc.FillSolidRect(r, platform::Rgb(255, 255, 255));
    panel::FrameBlack(dc, r);
    const platform::Size cell = dc.GetTextExtent("System Info ");
    const int w = cell.cx;
    const int h = cell.cy;
    m_cellWidth = w;
    m_cellHeight = h;
    // The counters box is two and a half label widths wide. With w = 70, h = 13 and a right edge
    // of 600 it starts at 600 - 175 = 425, and its text area runs from 428 to 597, starting at y =
    // 19.
    const int boxLeft = r.right - static_cast<int>(2.5 * w);
    panel::FrameBlack(dc, Rect{boxLeft, r.top, r.right, r.bottom});
    m_countersRect = Rect{boxLeft + 3, h + 6, r.right - 3, r.bottom - 3};
    const int saved = dc.Save();
    dc.SelectFont(panel::ParentFont(*this));
    panel::Line(dc, w + 6, 0, w + 6, r.bottom);
    if (placeButtons == 1) {
        m_buttons[0]->MoveWindow(Rect{1, 1, w + 6, h + 5});
        m_buttons[1]->MoveWindow(Rect{1, h + 7, w + 6, 2 * h + 11});
        m_buttons[2]->MoveWindow(Rect{boxLeft + 1, 1, r.right, h + 5});
    }
    dc.DrawText("Comment", Rect{3, 2 * h + 15, w + 3, 3 * h + 15}, platform::DT_SINGLELINE);
    dc.Restore(saved);
}

void CRecalProgressWnd::DrawTexts(platform::Canvas& dc) {
    const int saved = dc.Save();
    const platform::Font font = panel::ParentFont(*this);
    dc.SelectFont(font);
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    // Undoes the 3 pixel inset that DrawFrame gave m_countersRect, so the two numbers must change
    // together. DrawFrame has to run first, since the cell size comes from it too.
    const int boxLeft = m_countersRect.left - 3;
    const Rect rows[] = {Rect{w + 9, 3, boxLeft, h + 3}, Rect{w + 9, h + 9, boxLeft, 2 * h + 9},
                         Rect{w + 9, 2 * h + 15, boxLeft, m_countersRect.bottom}};
    for (size_t i = 0; i < 3; ++i) {
        dc.FillSolidRect(rows[i], platform::Rgb(255, 255, 255));
        dc.SetTextColor(m_highlights[i] == 1 ? kHighlight : platform::Rgb(0, 0, 0));
        if (i == 0) {
            dc.DrawText(m_lines[i], rows[i], platform::DT_SINGLELINE);
            continue;
        }
        if (i == 1) {
            dc.DrawText(m_lines[i], rows[i], platform::DT_LEFT | platform::DT_TOP);
            continue;
        }
        // The comment, row by row, the last that fits cut with an ellipsis.
        std::string rest = m_lines[i];
        int y = rows[i].top;
        // A row is drawn if its full height fits. With h = 13, a top of 41 and a bottom of 97,
        // rows start at 41, 54, 67 and 80; the next would end at 106, so the remaining text is
        // left out.
        while (!rest.empty() && y + h <= rows[i].bottom) {
            const size_t end = rest.find('\n');
            std::string row = rest.substr(0, end);
            // Splitting on '\n' and dropping a trailing '\r' handles both kinds of line ending.
            if (!row.empty() && row.back() == '\r') {
                row.pop_back();
            }
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
            dc.DrawText(panel::Ellipsis(font, row, rows[i].Width()),
                        Rect{rows[i].left, y, rows[i].right, y + h}, platform::DT_SINGLELINE);
            y += h;
        }
    }
    dc.SetTextColor(platform::Rgb(0, 0, 0));
    dc.FillSolidRect(m_countersRect, platform::Rgb(255, 255, 255));
    int y = m_countersRect.top;
    size_t start = 0;
    while (start < m_counters.size()) {
        const size_t end = m_counters.find("\r\n", start);
        // When no separator is left, end is npos and the count is huge; substr cuts it to the rest
        // of the string.
        const std::string entry = m_counters.substr(start, end - start);
        dc.DrawText(entry, Rect{m_countersRect.left, y, m_countersRect.right, y + h},
                    platform::DT_RIGHT | platform::DT_SINGLELINE);
        y += h;
        start = end == std::string::npos ? m_counters.size() : end + 2;
    }
    dc.Restore(saved);
}
