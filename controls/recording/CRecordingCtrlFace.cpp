/*
 * Builds the recording control's window and its buttons, lays them out in a small and a large
 * form, paints the face around them and turns keys, clicks and focus changes into button presses.
 * The state of a button lives in the model that GetButton returns, and SyncButton carries it to
 * the real window, so a change in the model shows only after a sync. LayoutControls derives
 * m_layout from the font, and painting, sizing and menu placing read it, so the font has to be set
 * first. Painting is deferred: methods set m_bNeedsPaint and OnDraw clears it.
 */
#include <algorithm>

#include "controls/recording/CRecordingCtrl.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Pen.h"
#include "platform/ui/Menu.h"
#include "resources/dialogs/RecordingDialogs.h"

namespace {

constexpr const char* kMeasureText = "Press Start to begin Recording";
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;

// The bold face the control draws with, by the font size index.
platform::Font FontForSize(int index) {
    // An index that is not listed gets 16; 1, 2 and 3 give 18, 22 and 26. LayoutControls measures
    // text in this face, so the index sets the size of the whole control and not only of its
    // letters.
    int height = 16;
    switch (index) {
        case 1:
            height = 18;
            break;
        case 2:
            height = 22;
            break;
        case 3:
            height = 26;
            break;
        default:
            break;
    }
    // The height is the font's cell, as the control asks the framework for it.
    return platform::Font::FromCellHeight("Arial", height, platform::FW_BOLD);
}

// The ids run from kMaxMin to kPause with a gap at 1006. m_buttonWindows is indexed by id minus
// kMaxMin, so the gap keeps an empty slot, and loops over the range have to go through this test
// or GetButtonWindow.
bool IsButtonId(int id) {
    return id >= CRecordingCtrl::kMaxMin && id <= CRecordingCtrl::kPause && id != 1006;
}

// The buttons that Enter and Space press.
bool PressedByEnter(int id) {
    // The add-on button is left out, so OnKeyDown does not use up Enter or Space on it; Alt+F
    // still reaches it through OnSysChar.
    return IsButtonId(id) && id != CRecordingCtrl::kAddOn;
}

}  // namespace

void CRecordingCtrl::CreateFace() {
    SetKind(platform::ControlKind::Custom);
    // The font comes before the window because OnCreate ends in LayoutControls, which measures
    // text with m_font.
    m_font = FontForSize(m_iFontSize);
    const platform::Rect rect{0, 0, 25, 25};
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    OnCommand(ID_STOP_RECORDING, 0, [this] { OnStopPressed(); });
    // With a live parent the control becomes its child under m_id. Without one it is a window of
    // its own, and its id, its size and the OnCreate call are given by hand after it exists, since
    // the buttons are created as its children.
    if (m_pParent != nullptr && m_pParent->IsWindow()) {
        Create(*m_pParent, m_id, rect, style);
    } else {
        CreateTopLevel(m_ui, kCaption, platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(m_id);
        MoveWindow(rect);
        OnCreate();
    }
}

void CRecordingCtrl::OnCreate() {
    for (int id = kMaxMin; id <= kPause; ++id) {
        if (!IsButtonId(id)) {
            continue;
        }
        auto button = std::make_unique<CNotifyButton>();
        uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
        if (id == kMaxMin) {
            style |= platform::WS_GROUP;
        }
        // The 25 by 25 rectangle lasts only until LayoutControls below gives each button its place
        // for both forms.
        button->Create(*this, static_cast<uint32_t>(id), platform::Rect{0, 0, 25, 25}, style,
                       ButtonCaption(id));
        m_buttonWindows[static_cast<size_t>(id - kMaxMin)] = std::move(button);
    }
    LayoutControls();
}

// Null for an id outside the range, for 1006 and for a button that is not created yet, so callers
// test the result and need not test the id.
CNotifyButton* CRecordingCtrl::GetButtonWindow(int id) const {
    if (!IsButtonId(id)) {
        return nullptr;
    }
    return m_buttonWindows[static_cast<size_t>(id - kMaxMin)].get();
}

// Both tests are needed: a window elsewhere may carry the same id, and a child of this control
// need not be one of its buttons.
bool CRecordingCtrl::IsOwnButton(const platform::Window* w) const {
    return w != nullptr && w->GetParent() == this &&
           IsButtonId(static_cast<int>(w->GetDlgCtrlID()));
}

void CRecordingCtrl::FocusButton(int id) {
    if (CNotifyButton* button = GetButtonWindow(id)) {
        // For a hidden or disabled button the focus stays where it is.
        if (button->IsWindowVisible() && button->IsWindowEnabled()) {
            button->SetFocus();
        }
    }
}

// Apart from the + and - of kMaxMin, the character after each & is one that OnSysChar looks up in
// kKeys, so a caption and that table must change together. Pause turns from P to N while paused,
// and kKeys accepts both at any time. The add-on's caption comes from the model, where
// SetPluginButtonState puts it.
std::string CRecordingCtrl::ButtonCaption(int id) const {
    const bool large = m_bLarge != 0;
    switch (id) {
        case kMaxMin:
            return large ? "&-" : "&+";
        case kMulti:
            return large ? "&Multi" : "&M";
        case kSingle:
            return large || m_iRecordingType == kTypeKeyPress ? "&Single" : "&S";
        case kStop:
            return "St&op";
        case kInfo:
            return "&?";
        case kPrevLevel:
            return "&<";
        case kLevelSelector:
            return ".&..";
        case kNextLevel:
            return "&>";
        case kCommentTreat:
            return "&T";
        case kAddOn:
            return GetButton(kAddOn).caption;
        case kStart:
            return large ? "St&art" : "&A";
        case kPause:
            if (m_bPaused) {
                return large ? "Co&nt." : "&N";
            }
            return large ? "&Pause" : "&P";
        default:
            return {};
    }
}

void CRecordingCtrl::SyncButton(int id) {
    CNotifyButton* button = GetButtonWindow(id);
    if (button == nullptr || !button->IsWindow()) {
        return;
    }
    const Button& model = GetButton(id);
    // Two things decide: the model must want the button, and the form in use must hold it. The
    // large form takes every button the model shows.
    const bool shown = model.shown && (m_bLarge || CRecordingLayout::InSmallForm(id));
    // ShowWindow returns whether the window was visible before the call, which is how a change of
    // the add-on button is noticed.
    const bool wasShown = button->ShowWindow(shown ? platform::SW_SHOW : platform::SW_HIDE);
    if (id == kAddOn && wasShown != shown) {
        // The face shows the add-on's name where its button is not.
        m_bNeedsPaint = true;
    }
    button->EnableWindow(model.enabled);
    const std::string caption = ButtonCaption(id);
    if (button->GetWindowText() != caption) {
        button->SetWindowText(caption);
    }
}

bool CRecordingCtrl::IsAddOnButtonShown() const {
    // Reads the button's own style bit. A visibility test in the Win32 sense would depend on the
    // parent windows too, and the answer here must concern the button alone.
    const CNotifyButton* button = GetButtonWindow(kAddOn);
    return button != nullptr && button->IsWindow() &&
           (button->GetStyle() & platform::WS_VISIBLE) != 0;
}

void CRecordingCtrl::SyncButtons() {
    for (int id = kMaxMin; id <= kPause; ++id) {
        SyncButton(id);
    }
}

// The buttons are synced at once, while the face is only marked and changes when OnDraw runs next.
void CRecordingCtrl::Redraw() {
    SyncButtons();
    m_bNeedsPaint = true;
}

// ---------------------------------------------------------------------------
// Layout and forms

void CRecordingCtrl::LayoutControls() {
    // The whole layout grows from the height of one text line in m_font, so a change of font,
    // recording type or add-on kind has to come back through here.
    const int h = m_font.Extent(kMeasureText).cy;
    m_layout = CRecordingLayout::Compute(h, m_iRecordingType, IsResponseType() && IsAutomatic(),
                                         m_iAddOnType != 0);
    for (int id = kMaxMin; id <= kPause; ++id) {
        if (CNotifyButton* button = GetButtonWindow(id)) {
            // Each button keeps both rectangles, the small one first, and then moves to the one
            // for the form in use.
            button->SetRects(m_layout.ButtonRect(id, false), m_layout.ButtonRect(id, true));
            button->MoveWindow(m_layout.ButtonRect(id, m_bLarge != 0));
        }
    }
    SyncButtons();
    const platform::Rect& form = m_layout.Form(m_bLarge != 0);
    const platform::Rect now = GetWindowRect();
    MoveWindow(now.left, now.top, form.Width(), form.Height());
    m_bNeedsPaint = true;
}

// Changing the form here also reports the new size through m_sink and puts the focus back on the
// same button. DoMaxMin changes the form without either step.
void CRecordingCtrl::ToggleMaxMin() {
    m_bLarge = m_bLarge ? 0 : 1;
    LayoutControls();
    Redraw();
    const platform::Rect& form = m_layout.Form(m_bLarge != 0);
    m_sink.OnMaxMin(0, 0, static_cast<int16_t>(form.Width()), static_cast<int16_t>(form.Height()),
                    static_cast<int16_t>(m_bLarge ? 1 : 0));
    FocusButton(kMaxMin);
}

void CRecordingCtrl::DoMaxMin(int16_t iMaximize) {
    // Any nonzero value means large. It is reduced to 0 or 1 to be comparable with m_bLarge, so a
    // request for the form already in use does nothing.
    const int large = iMaximize != 0 ? 1 : 0;
    if (large == m_bLarge) {
        return;
    }
    m_bLarge = large;
    LayoutControls();
    Redraw();
}

int16_t CRecordingCtrl::GetDimension(int16_t bHeight) {
    const platform::Rect& form = m_layout.Form(m_bLarge != 0);
    // Exactly 1 asks for the height; every other value gets the width of the form in use.
    return static_cast<int16_t>(bHeight == 1 ? form.Height() : form.Width());
}

// The argument is the index that FontForSize takes and not a height: 2 selects a cell of 22.
void CRecordingCtrl::NewFontSize(int16_t iFontHeight) {
    m_iFontSize = iFontHeight;
    SetDrawFont(FontForSize(iFontHeight));
}

void CRecordingCtrl::SetDrawFont(const platform::Font& font) {
    m_font = font;
    LayoutControls();
    Redraw();
}

// ---------------------------------------------------------------------------
// Drawing

void CRecordingCtrl::OnDraw(platform::Canvas& dc) {
    const bool large = m_bLarge != 0;
    const platform::Rect form = m_layout.Form(large);
    // The clip set next lasts until Restore at the end, so an early return added in between would
    // leave the canvas clipped to the form.
    const int save = dc.Save();
    dc.IntersectClipRect(form);
    dc.FillSolidRect(form, kWhite);
    dc.FrameRect(form, platform::Brush::Solid(kBlack));

    const int H = m_layout.H;
    const int M = m_layout.M;
    // The top row is one line height with a margin above and below it: an M of 4 and an H of 16
    // would put the line at 24.
    const int rowLine = 2 * M + H;
    const platform::Pen oldPen = dc.SelectPen(platform::Pen::Solid(1, kBlack));
    auto line = [&dc](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    line(0, rowLine, form.right, rowLine);
    const platform::Rect& maxMin = m_layout.ButtonRect(kMaxMin, large);
    const platform::Rect& info = m_layout.ButtonRect(kInfo, large);
    line(maxMin.right + M, 0, maxMin.right + M, rowLine);
    line(info.left - M / 2 - 1, 0, info.left - M / 2 - 1, rowLine);

    const bool addOn = m_iAddOnType != 0;
    const bool response = IsResponseType();
    const platform::Rect& addOnRect = m_layout.ButtonRect(kAddOn, large);
    // Without an add-on the large form has a line under the third text. With one, the line sits
    // above the add-on's place instead, unless a response type draws its own above the level line
    // further down.
    if (large && !addOn) {
        const int y = m_layout.lines[2].bottom + M;
        line(0, y, form.right, y);
    }
    if (addOn) {
        if (large && !response) {
            line(0, addOnRect.top - M, form.right, addOnRect.top - M);
        }
        line(addOnRect.left - M, addOnRect.top - M, addOnRect.left - M, form.bottom);
    }
    if (large && response) {
        const int x = m_layout.levelLine.left - M / 2 - 1;
        const int y = m_layout.levelLine.top - M;
        line(x, y, x, form.bottom);
        line(0, y, form.right, y);
    }
    dc.SelectPen(oldPen);

    const platform::Font oldFont = dc.SelectFont(m_font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    // DT_NOPREFIX keeps an & inside a name or text from being taken as an underline mark.
    const unsigned single = platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    if (addOn && !IsAddOnButtonShown()) {
        // In the add-on button's place while it is hidden; never under it.
        dc.DrawText("KFL", addOnRect, single | platform::DT_CENTER | platform::DT_VCENTER);
    }
    // The small form holds only the buttons.
    if (large) {
        if (!m_szRecordLine.empty()) {
            dc.DrawText(m_szRecordLine, m_layout.lines[0], single | platform::DT_CENTER);
        }
        // The add-on's text shares this line: "Paused" and "Settle..." are joined to "Paused
        // [Settle...]", while either one alone is drawn without brackets.
        std::string instruction = m_szInstruction;
        if (!m_szAddOnText.empty()) {
            instruction =
                instruction.empty() ? m_szAddOnText : instruction + " [" + m_szAddOnText + "]";
        }
        if (!instruction.empty()) {
            dc.DrawText(instruction, m_layout.lines[1], single | platform::DT_CENTER);
        }
        if (!m_szStatus.empty()) {
            dc.DrawText(m_szStatus, m_layout.lines[2], single | platform::DT_LEFT);
        }
        if (response && !m_szLevelLine.empty()) {
            dc.DrawText(m_szLevelLine, m_layout.levelLine,
                        single | platform::DT_LEFT | platform::DT_VCENTER);
        }
    }
    dc.SelectFont(oldFont);

    if (m_bFocus) {
        platform::Rect focus = form;
        focus.Deflate(2, 2);
        dc.FrameRect(focus, platform::Brush::Solid(kBlack));
    }
    dc.Restore(save);
    m_bNeedsPaint = false;
}

// ---------------------------------------------------------------------------
// Keys, focus and the Stop menu

void CRecordingCtrl::DoStopMenu(int x, int y) {
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::RecordingStopMenu());
    platform::Menu* popup = menu->GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    const platform::Rect at = GetWindowRect();
    // TPM_RETURNCMD makes the call return the chosen id, so Stop is run from here directly;
    // closing the menu without a choice gives 0 and does nothing. x and y count from the window's
    // corner.
    const uint32_t chosen = popup->TrackPopupMenu(
        platform::TPM_LEFTALIGN | platform::TPM_RIGHTBUTTON | platform::TPM_RETURNCMD, at.left + x,
        at.top + y, *this);
    if (chosen == ID_STOP_RECORDING) {
        OnStopPressed();
    }
}

// True means the key is used up, false leaves it to the window. Letters can reach OnSysChar from
// either Alt message, but signs such as + and < only as WM_SYSCHAR, since the test on
// WM_SYSKEYDOWN lets through letters and ? alone.
bool CRecordingCtrl::PreTranslateMessage(platform::Msg& msg) {
    switch (msg.message) {
        case platform::WM_KEYDOWN:
            return OnKeyDown(static_cast<uint32_t>(msg.wParam));
        case platform::WM_SYSCHAR:
            return OnSysChar(static_cast<char>(msg.wParam));
        case platform::WM_SYSKEYDOWN:
            // The layer delivers Alt+letter as the letter's key, with no character after it.
            if ((msg.wParam >= 'A' && msg.wParam <= 'Z') || msg.wParam == '?') {
                return OnSysChar(static_cast<char>(msg.wParam));
            }
            return false;
        default:
            return false;
    }
}

bool CRecordingCtrl::OnKeyDown(uint32_t vk) {
    platform::Window* focus = m_ui.GetFocus();
    switch (vk) {
        case platform::VK_RETURN:
        case platform::VK_SPACE: {
            if (!IsOwnButton(focus)) {
                return false;
            }
            const int id = static_cast<int>(focus->GetDlgCtrlID());
            if (!PressedByEnter(id)) {
                return false;
            }
            // A disabled button still uses up the key, so Enter does not pass on to the window
            // while that button has the focus.
            if (GetButton(id).enabled) {
                m_iLastFocus = id;
                OnButtonClicked(id);
            }
            return true;
        }
        case platform::VK_LEFT:
        case platform::VK_DOWN:
        case platform::VK_UP:
        case platform::VK_RIGHT: {
            if (!IsOwnButton(focus)) {
                return false;
            }
            // Left and Down step back through the tab order, Up and Right step forward. When there
            // is no other button to go to, nothing changes, yet the key still counts as used.
            const bool previous = vk == platform::VK_LEFT || vk == platform::VK_DOWN;
            platform::Window* next = GetNextDlgTabItem(focus, previous);
            if (next != nullptr && next != focus) {
                next->SetFocus();
                m_iLastFocus = static_cast<int>(next->GetDlgCtrlID());
                m_bFocus = 1;
                Redraw();
            }
            return true;
        }
        case kVkApps: {
            const platform::Rect& form = m_layout.Form(m_bLarge != 0);
            DoStopMenu(form.Width() / 2, form.Height() / 2);
            return true;
        }
        default:
            return false;
    }
}

bool CRecordingCtrl::OnSysChar(char c) {
    if (c == '+' || c == '-') {
        // Each form's key only grows or shrinks it.
        if ((c == '+') != (m_bLarge != 0)) {
            ToggleMaxMin();
        }
        return true;
    }
    static const struct {
        char key;
        int id;
    } kKeys[] = {
        {'M', kMulti},     {'N', kPause},         {'P', kPause},     {'S', kSingle},
        {'A', kStart},     {'O', kStop},          {'?', kInfo},      {'F', kAddOn},
        {'<', kPrevLevel}, {'.', kLevelSelector}, {'>', kNextLevel}, {'T', kCommentTreat},
    };
    // Only a to z are folded, so 'm' finds 'M' while signs such as < pass unchanged.
    const char key = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    for (const auto& k : kKeys) {
        if (k.key == key) {
            // A button this recording does not have (the add-on's without a
            // module) leaves its letter to the window: Alt+F is File's then.
            // One it has keeps its letter while it is disabled for a moment.
            if (!GetButton(k.id).shown) {
                return false;
            }
            if (GetButton(k.id).enabled) {
                m_iLastFocus = k.id;
                OnButtonClicked(k.id);
            }
            return true;
        }
    }
    return false;
}

void CRecordingCtrl::OnButtonFocus(int id, bool gained) {
    if (!IsButtonId(id)) {
        return;
    }
    if (gained) {
        m_iLastFocus = id;
        m_bFocus = 1;
    } else {
        // A loss is not taken at face value: the frame stays while the button named by
        // m_iLastFocus has the focus or is held down. A gain sets m_iLastFocus, and a loss must
        // leave it alone for this test and for OnSetFocus.
        const CNotifyButton* last = GetButtonWindow(m_iLastFocus);
        const bool kept =
            last != nullptr && (last->HasFocus() || (last->GetState() & platform::BST_PUSHED) != 0);
        m_bFocus = kept ? 1 : 0;
    }
    Redraw();
}

void CRecordingCtrl::OnSetFocus() {
    // The control passes the focus on to the button used last. If that is no button, or one now
    // hidden or disabled, kMaxMin gets it.
    CNotifyButton* target = GetButtonWindow(m_iLastFocus);
    if (target == nullptr || !target->IsWindowVisible() || !target->IsWindowEnabled()) {
        target = GetButtonWindow(kMaxMin);
    }
    if (target != nullptr) {
        target->SetFocus();
    }
    m_bFocus = 1;
    Redraw();
}

intptr_t CRecordingCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case UM_APPLY_RESPONSE_LEVEL:
            OnApplyResponseLevel();
            return 0;
        case UM_LEVEL_COMPLETED:
            OnLevelCompleted();
            return 0;
        case UM_PLUGIN_BUTTON_STATE:
            // SetPluginButtonState posts this with its action in wParam and its modifier in
            // lParam. The prompt state is set anew from the message, so that the question asked
            // belongs to this action.
            if (wParam == 2 || wParam == 3) {
                m_szAddOnText.clear();
                m_bAddOnEnableable = 1;
                m_iAddOnPrompt = static_cast<int>(wParam);
                Redraw();
                OnAddOnButtonPressed(static_cast<int>(lParam), true, m_iAddOnPrompt);
            }
            return 0;
        case UM_NOTIFY_BUTTON_CLICK: {
            const int id = static_cast<int>(wParam);
            m_iLastFocus = IsButtonId(id) ? id : 0;
            OnButtonClicked(id);
            return 0;
        }
        case UM_NOTIFY_BUTTON_FOCUS:
            OnButtonFocus(static_cast<int>(wParam), lParam == 1);
            return 0;
        case platform::WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case platform::WM_SIZE: {
            const platform::Rect& form = m_layout.Form(m_bLarge != 0);
            const int width = static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam)));
            const int height = static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam)));
            // LayoutControls moves the window itself. A size that already matches the form ends
            // here, which keeps the two from setting each other off without end.
            if (width != form.Width() || height != form.Height()) {
                LayoutControls();
            }
            return 0;
        }
        case platform::WM_RBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_CONTEXTMENU:
            DoStopMenu(static_cast<int16_t>(platform::LoWord(static_cast<uintptr_t>(lParam))),
                       static_cast<int16_t>(platform::HiWord(static_cast<uintptr_t>(lParam))));
            return 0;
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}
