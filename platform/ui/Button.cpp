/*
 * Turns mouse, space-bar and programmatic clicks into check-state changes and parent notifications
 * for the button styles. The click paths meet in Clicked, which updates check_ according to the
 * style and then sends BN_CLICKED. A mouse click takes two messages, with pushed_ carrying the
 * press from button down to button up. The style queries also decide the dialog codes that
 * GetDlgCode reports.
 */
#include "platform/ui/Button.h"

namespace platform {

bool Button::IsPushButton() const {
    const uint32_t s = GetButtonStyle();
    return s == BS_PUSHBUTTON || s == BS_DEFPUSHBUTTON;
}

bool Button::IsCheckBox() const {
    const uint32_t s = GetButtonStyle();
    return s == BS_CHECKBOX || s == BS_AUTOCHECKBOX || s == BS_3STATE || s == BS_AUTO3STATE;
}

bool Button::IsRadioButton() const {
    const uint32_t s = GetButtonStyle();
    return s == BS_RADIOBUTTON || s == BS_AUTORADIOBUTTON;
}

// The check value shares the result with the pushed and focus flags, so a caller must mask those
// out before comparing it with BST_CHECKED.
int Button::GetState() const {
    return check_ | (pushed_ ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0);
}

// The cast is unchecked: from must be a Button. Only the check value moves over; a press in
// progress does not.
void Button::TakeKindState(Window& from) {
    auto& b = static_cast<Button&>(from);
    check_ = b.check_;
}

void Button::Click() {
    if (!IsWindowEnabled()) {
        return;
    }
    Clicked();
}

void Button::Clicked() {
    switch (GetButtonStyle()) {
        case BS_GROUPBOX:
            return;
        case BS_AUTOCHECKBOX:
            // An indeterminate box also becomes checked here, since only BST_CHECKED leads to
            // unchecked.
            check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            // Cycles 0, 1, 2 and back to 0.
            check_ = (check_ + 1) % 3;
            break;
        case BS_AUTORADIOBUTTON:
            check_ = BST_CHECKED;
            if (Window* parent = GetParent()) {
                for (Window* w = parent->GetNextDlgGroupItem(this); w && w != this;
                     w = parent->GetNextDlgGroupItem(w)) {
                    auto* b = dynamic_cast<Button*>(w);
                    if (b && b->GetButtonStyle() == BS_AUTORADIOBUTTON) {
                        b->check_ = BST_UNCHECKED;
                    }
                }
                // Hidden or disabled members of the group are cleared too.
                const auto& all = parent->Children();
                size_t at = 0;
                while (at < all.size() && all[at] != this) {
                    ++at;
                }
                // Walks back to the nearest WS_GROUP child, or to the first child if there is
                // none. With children A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, first
                // goes from 2 to 0; the loop below clears A and B and stops at D.
                size_t first = at;
                while (first > 0 && !(all[first]->GetStyle() & WS_GROUP)) {
                    --first;
                }
                for (size_t i = first; i < all.size(); ++i) {
                    if (i > first && (all[i]->GetStyle() & WS_GROUP)) {
                        break;
                    }
                    auto* b = dynamic_cast<Button*>(all[i]);
                    if (b && b != this && b->GetButtonStyle() == BS_AUTORADIOBUTTON) {
                        b->check_ = BST_UNCHECKED;
                    }
                }
            }
            break;
        default:
            break;
    }
    // Sent last, so the parent finds the new check state. Styles without an automatic change get
    // here with check_ untouched.
    NotifyParent(BN_CLICKED);
}

intptr_t Button::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (!IsGroupBox()) {
                pushed_ = true;
            }
            return 0;
        case WM_LBUTTONUP:
            if (pushed_) {
                // Cleared before Clicked, so GetState no longer reports BST_PUSHED when the parent
                // hears of the click.
                pushed_ = false;
                Clicked();
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                Clicked();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (GetStyle() & BS_NOTIFY) {
                NotifyParent(BN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus drops the press, so a later button up does not click.
            pushed_ = false;
            if (GetStyle() & BS_NOTIFY) {
                NotifyParent(BN_KILLFOCUS);
            }
            return 0;
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t Button::GetDlgCode(const Msg& msg) const {
    (void)msg;
    if (IsGroupBox()) {
        return DLGC_STATIC;
    }
    if (IsRadioButton()) {
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    }
    if (IsPushButton()) {
        return DLGC_BUTTON |
               (GetButtonStyle() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    return DLGC_BUTTON;
}

}  // namespace platform
