// The session graph's child controls, their layout, its images and keys.
#include <new>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "platform/gfx/OffscreenSurface.h"
#include "resources/TabrixBitmaps.h"

using platform::Rect;

namespace {

// The steps follow from kTraceButtonRect: a trace button is 29 wide (3 to 32) and 20 high (3 to
// 23), so steps of 32 and 23 leave 3 pixels between neighbours. Change the rectangle and the steps
// together.
constexpr int kColumnStepX = 32;
constexpr int kColumnStepY = 23;
constexpr Rect kModeRect{3, 3, 32, 29};
constexpr Rect kTraceButtonRect{3, 3, 32, 23};

}  // namespace

// Null comes back both for a trace out of range and for a button CreateChildren did not get to
// make, so callers test the pointer before using it.
CGraphCommandButton* CDataSessionGraphWnd::First(int trace) const {
    return IsValidTrace(trace) ? m_firstColumn[static_cast<size_t>(trace)].get() : nullptr;
}

CGraphCommandButton* CDataSessionGraphWnd::Second(int trace) const {
    return IsValidTrace(trace) ? m_secondColumn[static_cast<size_t>(trace)].get() : nullptr;
}

// WM_GETFONT is answered here with the address of a platform::Font, which is copied out. Without a
// parent, or when the answer is 0, a default font stands in, so OnSize can measure text either
// way.
platform::Font CDataSessionGraphWnd::ParentFont() const {
    if (platform::Window* parent = GetParent()) {
        if (const intptr_t font = parent->SendMessage(platform::WM_GETFONT); font != 0) {
            return *reinterpret_cast<const platform::Font*>(font);
        }
    }
    return platform::Font{};
}

void CDataSessionGraphWnd::SetTraceNameText() {
    if (m_traceNameButton) {
        m_traceNameButton->SetWindowText(GetTraceLabel(m_fileType, m_currentTrace));
    }
}

void CDataSessionGraphWnd::OnCreate() {
    // Its buttons are the page's: "&Plot" answers wherever the focus is in
    // the dialog.
    ModifyStyleEx(0, platform::WS_EX_CONTROLPARENT);
    // The children come before OnSize, because OnSize ends in Relayout, which can place only
    // buttons that exist.
    CreateChildren();
    // The size the window came with, as a new window hears of it.
    const Rect client = GetClientRect();
    OnSize(client.Width(), client.Height());
}

void CDataSessionGraphWnd::CreateChildren() {
    using namespace platform;
    // The mode button is the first child made, so its presence marks the whole set as made and a
    // second call does nothing.
    if (m_modeButton) {
        return;
    }
    try {
        m_modeButton = std::make_unique<CGraphCommandButton>(UM_GRAPH_COMMAND);
        m_modeButton->Create(*this, kModeButtonId, kModeRect,
                             WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON,
                             GetModeButtonText(m_view, 1));
        if (m_traceNameButton) {
            return;
        }
        m_traceNameButton = std::make_unique<CGraphCommandButton>(UM_GRAPH_COMMAND);
        m_traceNameButton->Create(*this, kTraceNameButtonId, kModeRect,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  GetTraceLabel(m_fileType, m_currentTrace));
        m_slider.Create(*this, kSliderId, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);

        // WS_VISIBLE is left out of the shared style: the first row adds it, while the second
        // column stays hidden until Relayout finds the XY view. WS_GROUP on button 0 alone makes
        // each set one group for the keyboard.
        const uint32_t pushLikeCheck = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
        Rect slot = kTraceButtonRect;
        for (int i = 0; i < kTraceCount; ++i) {
            auto& first = m_firstColumn[static_cast<size_t>(i)];
            first = std::make_unique<CGraphCommandButton>(UM_GRAPH_COMMAND);
            first->Create(*this, kFirstColumnId + static_cast<uint32_t>(i), slot,
                          pushLikeCheck | WS_VISIBLE | (i == 0 ? WS_GROUP : 0),
                          GetTraceLabel(m_fileType, i));
            slot.Offset(kColumnStepX, 0);
            // Availability is asked separately for the main and the overlay traces, but only the
            // main answer decides whether the button starts checked or hidden.
            m_main[static_cast<size_t>(i)].enabled = IsTraceAvailable(m_fileType, i, 0);
            m_overlay[static_cast<size_t>(i)].enabled = IsTraceAvailable(m_fileType, i, 1);
            if (m_main[static_cast<size_t>(i)].enabled != 0) {
                first->SetCheck(BST_CHECKED);
            } else {
                first->ShowWindow(SW_HIDE);
            }
        }
        slot = kTraceButtonRect;
        for (int i = 0; i < kTraceCount; ++i) {
            auto& second = m_secondColumn[static_cast<size_t>(i)];
            second = std::make_unique<CGraphCommandButton>(UM_GRAPH_COMMAND);
            second->Create(*this, kSecondColumnId + static_cast<uint32_t>(i), slot,
                           pushLikeCheck | (i == 0 ? WS_GROUP : 0), GetTraceLabel(m_fileType, i));
            slot.Offset(0, kColumnStepY);
        }
    } catch (const std::bad_alloc&) {
        // What was made stays; the graph works with the buttons it has.
        return;
    }
    CreateImages();
    Relayout();
}

// Images 0 to 10 the trace colours in a white square, 11 blank, 12 to 14 the
// marks of the current trace and the X and Y variables.
void CDataSessionGraphWnd::CreateImages() {
    using namespace platform;
    constexpr int kSize = res::tabrix::kBitmapSize;
    // An image's index is simply its place in the order of the Add calls below, and the value list
    // uses a trace's number as its image index. Reordering the calls would put wrong colours and
    // marks beside the traces.
    if (!m_images.Create(kSize, kSize, ILC_COLORDDB | ILC_MASK, 0, 1)) {
        return;
    }
    const Color mask = GetSysColor(COLOR_HIGHLIGHT);
    for (int i = 0; i <= kImageBlank; ++i) {
        OffscreenSurface bitmap({kSize, kSize});
        bitmap.FillSolidRect({0, 0, kSize, kSize}, Rgb(255, 255, 255));
        if (i < kTraceCount) {
            bitmap.FillSolidRect({3, 3, 13, 13}, GetTraceColour(i));
        }
        m_images.Add(bitmap, mask);
    }
    for (uint32_t id :
         {res::tabrix::kBitmapCurrentTrace, res::tabrix::kBitmapXAxis, res::tabrix::kBitmapYAxis}) {
        OffscreenSurface bitmap;
        res::LoadTabrixBitmap(id, bitmap);
        m_images.Add(bitmap, mask);
    }
}

void CDataSessionGraphWnd::OnSize(int cx, int cy) {
    // These margins hold only while there is no window; with one, the plot is measured from the
    // parent's font instead.
    m_plot = {10, 10, cx - 20, cy - 20};
    if (IsWindow()) {
        const platform::Size text = ParentFont().Extent("9999.99");
        // The left margin fits the widest expected axis label plus 12 pixels, and the bottom
        // leaves room for a line of text and the slider. With text 40 wide and 13 high in a client
        // of 400 by 300, the plot runs from 52 to 391 across and from 32 to 255 down.
        m_plot = {text.cx + 12, 32, cx - 9, cy - text.cy - 32};
        // The XY view shows the second column left of the plot, so the plot moves right by the
        // width of one trace button, 29 pixels.
        if (m_view == kXYView) {
            m_plot.left += 29;
        }
    }
    Relayout();
}

// Places every child from m_plot, the file type and the view, so it has to run again after any of
// them changes. It creates nothing and skips children that are not there.
void CDataSessionGraphWnd::Relayout() {
    using namespace platform;
    if (m_traceNameButton) {
        // Only the size is taken from this rectangle; the position is worked out afresh, with the
        // button's right edge on the plot's right edge.
        const Rect r = m_traceNameButton->GetWindowRect();
        m_traceNameButton->MoveWindow(m_plot.right - r.Width(), 3, r.Width(), r.Height());
        SetTraceNameText();
    }
    if (m_modeButton) {
        m_modeButton->MoveWindow(3, 3, m_plot.left - 6, 26);
    }
    Point firstSlot{m_plot.left, 3};
    Point secondSlot{3, m_plot.top};
    for (int i = 0; i < kTraceCount; ++i) {
        CGraphCommandButton* first = First(i);
        CGraphCommandButton* second = Second(i);
        if (!first || !second) {
            continue;
        }
        // An unavailable trace leaves the loop before the slots advance, so the shown buttons
        // close up. If trace 1 is unavailable, trace 2 takes the place 32 pixels right of trace 0.
        if (!IsTraceAvailable(m_fileType, i, 0)) {
            first->ShowWindow(SW_HIDE);
            second->ShowWindow(SW_HIDE);
            continue;
        }
        const std::string label = GetTraceLabel(m_fileType, i);
        const Rect r1 = first->GetWindowRect();
        first->MoveWindow(firstSlot.x, firstSlot.y, r1.Width(), r1.Height());
        first->ShowWindow(SW_SHOW);
        first->SetWindowText(label);
        // The check marks are set from the traces' on state in the time view only; in the XY view
        // they are left as they are.
        if (m_view == kTimeView) {
            first->SetCheck(IsOn(i) ? BST_CHECKED : BST_UNCHECKED);
        }
        const Rect r2 = second->GetWindowRect();
        second->MoveWindow(secondSlot.x, secondSlot.y, r2.Width(), r2.Height());
        if (m_view == kXYView) {
            second->ShowWindow(SW_SHOW);
            second->SetWindowText(label);
        } else {
            second->ShowWindow(SW_HIDE);
        }
        firstSlot.x += kColumnStepX;
        secondSlot.y += kColumnStepY;
    }
    if (m_slider.IsWindow()) {
        const int bottom = GetClientRect().bottom;
        m_slider.AlignToRect(0, m_plot.left, bottom - 23, m_plot.right, bottom - 3);
    }
}

// Takes the graph's keys before normal handling: End, Home, Up and Down go to the slider wherever
// the focus is, and D or P switches the view with or without Alt. Returning true ends the
// message's handling.
bool CDataSessionGraphWnd::PreTranslateMessage(platform::Msg& msg) {
    using namespace platform;
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
            case VK_END:
            case VK_HOME:
            case VK_UP:
            case VK_DOWN:
                if (m_slider.IsWindow()) {
                    return m_slider.SendMessage(WM_KEYDOWN, msg.wParam, msg.lParam) != 0;
                }
                return false;
            case 'D':
            case 'P':
                ToggleView();
                return true;
            default:
                break;
        }
    } else if (msg.message == WM_SYSCHAR || msg.message == WM_SYSKEYDOWN) {
        // The layer delivers Alt+letter as the letter's key, with no
        // character after it.
        const bool letter = msg.wParam == 'D' || msg.wParam == 'P';
        // Lower case counts only for WM_SYSCHAR, which carries a character. In WM_SYSKEYDOWN the
        // value is a key code, and letter keys have the codes of the capitals.
        const bool lower = msg.message == WM_SYSCHAR && (msg.wParam == 'd' || msg.wParam == 'p');
        if (letter || lower) {
            ToggleView();
            return true;
        }
    }
    return Window::PreTranslateMessage(msg);
}
