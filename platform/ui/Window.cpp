/*
 * Implements the window model: a tree of objects whose state is changed by calls and whose events
 * are plain synchronous function calls. SendMessage enters OnMessage, which drops messages to a
 * destroyed window, then WindowProc tries the registered handlers, then DefWindowProc applies the
 * default. Controls report upward through NotifyParent, which sends to the parent by the same
 * path. The tree is held twice: children_ lists the child windows in tab order without owning
 * them, while owned_ keeps alive those the window adopted. A handler may destroy or refocus a
 * window, so code that sends a message tests created_ or the focus again before going on.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TabOrder.h"

namespace platform {

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Window:
            return "window";
        case ControlKind::Dialog:
            return "dialog";
        case ControlKind::Static:
            return "static";
        case ControlKind::Button:
            return "button";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::ComboBox:
            return "combobox";
        case ControlKind::ListBox:
            return "listbox";
        case ControlKind::ListView:
            return "listview";
        case ControlKind::Tab:
            return "tab";
        case ControlKind::Spin:
            return "spin";
        case ControlKind::Slider:
            return "slider";
        case ControlKind::TreeView:
            return "treeview";
        case ControlKind::Progress:
            return "progress";
        case ControlKind::Grid:
            return "grid";
        case ControlKind::Custom:
            return "custom";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "window";
}

int Window::GetLineHeight() const {
    const Font* font = GetFont();
    // Without a font from the parent chain, a default-constructed Font supplies the metrics, so
    // the height does not depend on a dialog being there.
    return (font ? *font : Font{}).Metrics().height;
}

Window::Window(Ui& ui, std::string caption, uint32_t style) {
    CreateTopLevel(ui, caption, style, nullptr);
}

Window::~Window() {
    // Members that took over template controls go before their dialog.
    Detach();
    // ui_ stays set after DestroyWindow, so this also runs for a window destroyed earlier. The
    // loop and the Ui must not keep a pointer to the object once it is freed.
    if (ui_) {
        ui_->Loop().KillTimers(this);
        ui_->Forget(this);
    }
}

// The owner is stored in parent_, but topLevel_ makes the visibility, enabling, message and tree
// walks stop here. A dialog therefore stays enabled while its owner is disabled, and it is not
// entered in the owner's children_. OnCreate is not called here, unlike in AttachChild.
void Window::CreateTopLevel(Ui& ui, const std::string& caption, uint32_t style, Window* owner) {
    ui_ = &ui;
    parent_ = owner;
    topLevel_ = true;
    text_ = caption;
    style_ = style;
    created_ = true;
    showState_ = (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE;
}

void Window::AttachChild(Window& parent, uint32_t id, const Rect& rect, uint32_t style,
                         const std::string& text) {
    ui_ = parent.ui_;
    parent_ = &parent;
    topLevel_ = false;
    id_ = id;
    rect_ = rect;
    style_ = style | WS_CHILD;
    text_ = text;
    created_ = true;
    // Appending makes creation order the initial tab order.
    parent.children_.push_back(this);
    // Runs last, so an override finds the parent link, rectangle, style and text in place.
    OnCreate();
}

bool Window::Create(Window& parent, uint32_t id, const Rect& rect, uint32_t style,
                    const std::string& text) {
    // An object can be only one window at a time; it must be destroyed before it can be created
    // again.
    if (!parent.created_ || created_) {
        return false;
    }
    AttachChild(parent, id, rect, style, text);
    return true;
}

// Takes ownership only: the child is not entered in children_, which is done by AttachChild. The
// returned reference survives growth of owned_, because the vector moves the pointers and not the
// windows.
Window& Window::AdoptChild(std::unique_ptr<Window> child) {
    owned_.push_back(std::move(child));
    return *owned_.back();
}

// Replaces the control object in the tree by this one. It needs an object that is not yet created
// and an existing child with that id; a repeated call for a control already taken over succeeds
// without doing anything.
bool Window::SubclassDlgItem(uint32_t id, Window& parent) {
    Window* old = parent.GetDlgItem(id);
    if (old == this) {
        return true;
    }
    if (old == nullptr || created_) {
        return false;
    }
    ui_ = old->ui_;
    parent_ = &parent;
    topLevel_ = false;
    id_ = old->id_;
    text_ = old->text_;
    style_ = old->style_;
    exStyle_ = old->exStyle_;
    rect_ = old->rect_;
    showState_ = old->showState_;
    created_ = true;
    OnCreate();
    // Comes after OnCreate, so the state copied from the template control is applied on top of
    // what OnCreate set up. With different kinds only the common window fields carry over.
    if (old->kind_ == kind_) {
        TakeKindState(*old);
    }
    // Replaced in place, so the new object keeps the old one's position in the tab order.
    std::replace(parent.children_.begin(), parent.children_.end(), old, this);
    if (ui_ && ui_->GetFocus() == old) {
        // The focus passes over directly, without WM_KILLFOCUS or WM_SETFOCUS: to the person it is
        // still the same control.
        ui_->SetFocusWindow(this);
    }
    // Unlinked before the erase below deletes it, so that its destructor finds no window to
    // destroy and no parent to leave. If the parent does not own the old object, it lives on as a
    // window that is not created.
    old->parent_ = nullptr;
    old->created_ = false;
    auto owned = std::find_if(parent.owned_.begin(), parent.owned_.end(),
                              [old](const std::unique_ptr<Window>& w) { return w.get() == old; });
    if (owned != parent.owned_.end()) {
        parent.owned_.erase(owned);
    }
    return true;
}

void Window::RemoveChild(Window* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Window::Detach() {
    if (created_) {
        // From a destructor: no WM_DESTROY, the object is half gone.
        DestroyImpl(false);
    }
    if (parent_ && !topLevel_) {
        parent_->RemoveChild(this);
    }
    parent_ = nullptr;
}

void Window::DestroyWindow() {
    DestroyImpl(true);
}

// Tears down this window and its subtree; a second call does nothing. With notify, WM_DESTROY
// reaches a parent before its children, while the controls still exist and can be read by its
// handler.
void Window::DestroyImpl(bool notify) {
    if (!created_) {
        return;
    }
    if (notify) {
        OnMessage(WM_DESTROY, 0, 0);
    }
    // Works on a copy, because each child removes itself from children_ at the end of its own
    // DestroyImpl, which would upset a loop over the member.
    std::vector<Window*> children = children_;
    for (Window* child : children) {
        child->DestroyImpl(notify);
    }
    children_.clear();
    // Deletes the adopted controls only after the loop above has destroyed them as windows, so no
    // pointer to them is left in children_.
    owned_.clear();
    if (ui_) {
        for (uint32_t id : timers_) {
            ui_->Loop().KillTimer(this, id);
        }
        if (ui_->GetFocus() == this) {
            // The focus is cleared without WM_KILLFOCUS.
            ui_->SetFocusWindow(nullptr);
        }
    }
    timers_.clear();
    created_ = false;
    if (parent_ && !topLevel_) {
        parent_->RemoveChild(this);
        parent_ = nullptr;
    }
}

// Stops at the first window marked top-level, even if that has an owner. A child without a parent
// yields itself, so the result is not null.
Window* Window::GetTopLevelParent() {
    Window* w = this;
    while (w && !w->topLevel_ && w->parent_) {
        w = w->parent_;
    }
    return w;
}

// Searches direct children only. With duplicate ids the first in tab order wins, so
// BringWindowToTop can change which one is found.
Window* Window::GetDlgItem(uint32_t id) const {
    for (Window* child : children_) {
        if (child->id_ == id) {
            return child;
        }
    }
    return nullptr;
}

void Window::SetWindowText(const std::string& text) {
    // lParam carries the address of a std::string, valid only during the call; a WM_SETTEXT
    // handler that wants to keep the text must copy it.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<intptr_t>(&text));
}

bool Window::ShowWindow(int cmd) {
    const bool wasVisible = (style_ & WS_VISIBLE) != 0;
    const bool show = cmd != SW_HIDE;
    if (show) {
        style_ |= WS_VISIBLE;
    } else {
        style_ &= ~WS_VISIBLE;
    }
    showState_ = cmd;
    // The message is sent only when the visibility really flips: SW_SHOW on a visible window just
    // records the new show state.
    if (wasVisible != show && created_) {
        SendMessage(WM_SHOWWINDOW, show ? 1 : 0, 0);
        // Still a window after its handler ran.
        if (!show && created_) {
            TabOrder::FocusAwayFrom(*this);
        }
    }
    return wasVisible;
}

bool Window::IsWindowVisible() const {
    for (const Window* w = this; w; w = w->topLevel_ ? nullptr : w->parent_) {
        // One hidden or destroyed link in the chain hides everything below it, although the
        // children keep their own WS_VISIBLE bit.
        if (!w->created_ || !(w->style_ & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

bool Window::EnableWindow(bool enable) {
    const bool wasDisabled = (style_ & WS_DISABLED) != 0;
    if (enable) {
        style_ &= ~WS_DISABLED;
    } else {
        style_ |= WS_DISABLED;
    }
    // Equality here means a change, since the two flags have opposite senses: wasDisabled true
    // with enable true is a disabled window being enabled, and false with false is an enabled one
    // being disabled.
    if (wasDisabled == enable && created_) {
        SendMessage(WM_ENABLE, enable ? 1 : 0, 0);
        if (!enable && created_) {
            TabOrder::FocusAwayFromDisabled(*this);
        }
    }
    return wasDisabled;
}

bool Window::IsWindowEnabled() const {
    for (const Window* w = this; w; w = w->topLevel_ ? nullptr : w->parent_) {
        if (w->style_ & WS_DISABLED) {
            return false;
        }
    }
    return created_;
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
    (void)repaint;
    const bool moved = rect.left != rect_.left || rect.top != rect_.top;
    const bool sized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    // Stored before the messages go out, so their handlers read the new rectangle. A window not
    // yet created only stores it.
    rect_ = rect;
    if (created_ && moved) {
        SendMessage(WM_MOVE, 0, static_cast<intptr_t>(MakeWParam(rect.left, rect.top)));
    }
    // created_ is tested again because the WM_MOVE handler may have destroyed the window.
    if (created_ && sized) {
        SendMessage(WM_SIZE, 0, static_cast<intptr_t>(MakeWParam(rect.Width(), rect.Height())));
    }
}

void Window::BringWindowToTop() {
    if (!created_ || topLevel_ || !parent_) {
        return;
    }
    std::vector<Window*>& siblings = parent_->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) {
        // Moves this window to the front and keeps the order of the others: with siblings A, B, C,
        // raising C gives C, A, B.
        std::rotate(siblings.begin(), it, it + 1);
    }
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    MoveWindow(Rect{x, y, x + width, y + height}, repaint);
}

Window* Window::SetFocus() {
    if (!created_ || !ui_) {
        return nullptr;
    }
    Window* previous = ui_->GetFocus();
    if (previous == this) {
        return previous;
    }
    // The focus changes before either message is sent, so a WM_KILLFOCUS handler that asks for the
    // focus already sees this window.
    ui_->SetFocusWindow(this);
    if (previous && previous->created_) {
        previous->SendMessage(WM_KILLFOCUS, reinterpret_cast<uintptr_t>(this), 0);
    }
    // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed this window; then
    // WM_SETFOCUS would be untrue and is not sent.
    if (ui_->GetFocus() == this && created_) {
        SendMessage(WM_SETFOCUS, reinterpret_cast<uintptr_t>(previous), 0);
    }
    return previous;
}

void Window::PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (ui_) {
        ui_->Loop().PostMessage(*this, msg, wParam, lParam);
    }
}

uint32_t Window::SetTimer(uint32_t id, int64_t periodMs) {
    if (!ui_ || !created_) {
        return 0;
    }
    // The callback holds a weak token beside the raw pointer, and touches the window only while
    // the token has not expired.
    std::weak_ptr<void> alive = AliveToken();
    ui_->Loop().SetTimer(this, id, periodMs, [this, alive, id] {
        if (!alive.expired()) {
            SendMessage(WM_TIMER, id, 0);
        }
    });
    // Setting an id again restarts it under the same entry, so timers_ holds each id once.
    if (std::find(timers_.begin(), timers_.end(), id) == timers_.end()) {
        timers_.push_back(id);
    }
    return id;
}

bool Window::KillTimer(uint32_t id) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), id), timers_.end());
    return ui_ && ui_->Loop().KillTimer(this, id);
}

void Window::On(uint32_t msg, std::function<intptr_t(uintptr_t, intptr_t)> handler) {
    // One handler for each message: a later registration replaces the earlier one, whereas command
    // registrations pile up and are searched from the newest.
    messageMap_[msg] = std::move(handler);
}

void Window::OnCommand(uint32_t id, uint32_t code, std::function<void()> handler) {
    // A single id is stored as a range of one, so OnCommandMessage needs only one kind of lookup.
    commandMap_.push_back({id, id, code, [h = std::move(handler)](uint32_t) { h(); }});
}

void Window::OnCommandRange(uint32_t first, uint32_t last, uint32_t code,
                            std::function<void(uint32_t)> handler) {
    commandMap_.push_back({first, last, code, std::move(handler)});
}

void Window::OnNotify(uint32_t id, uint32_t code, std::function<intptr_t(NMHDR&)> handler) {
    notifyMap_[{id, code}] = std::move(handler);
}

void Window::UpdateWindow() {
    if (ui_ != nullptr) {
        ui_->GetHost().RedrawNow();
    }
}

void Window::SetMenu(std::unique_ptr<Menu> menu) {
    // Deletes the previous menu, so pointers obtained from GetMenu before this call are no longer
    // valid.
    menu_ = std::move(menu);
}

int Window::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    if (!ui_) {
        return IDCANCEL;
    }
    return ui_->GetHost().MessageBox(text, caption.empty() ? ui_->AppTitle() : caption, type);
}

void Window::WinHelp(const std::string& helpFile, uint32_t context, uint32_t command) {
    if (ui_) {
        ui_->GetHost().Help(helpFile, command, context);
    }
}

void Window::SetDlgItemText(uint32_t id, const std::string& text) {
    if (Window* w = GetDlgItem(id)) {
        w->SetWindowText(text);
    }
}

std::string Window::GetDlgItemText(uint32_t id) const {
    Window* w = GetDlgItem(id);
    return w ? w->GetWindowText() : std::string();
}

void Window::SetDlgItemInt(uint32_t id, int value, bool isSigned) {
    SetDlgItemText(id, isSigned ? Format("%d", value) : Format("%u", static_cast<unsigned>(value)));
}

// The whole trimmed text must be a number: "12" gives 12, while "12a" or an empty text fails, as
// does "-5" when isSigned is false. Failure returns 0, so a caller that must tell it from a typed
// 0 needs translated.
int Window::GetDlgItemInt(uint32_t id, bool* translated, bool isSigned) const {
    const std::string text = Trim(GetDlgItemText(id));
    char* end = nullptr;
    const long value = CStrToL(text.c_str(), &end, 10);
    const bool ok = !text.empty() && end && *end == '\0' && (isSigned || value >= 0);
    if (translated) {
        *translated = ok;
    }
    return ok ? static_cast<int>(value) : 0;
}

void Window::CheckDlgButton(uint32_t id, int check) {
    if (auto* b = GetDlgItemAs<Button>(id)) {
        b->SetCheck(check);
    }
}

int Window::IsDlgButtonChecked(uint32_t id) const {
    auto* b = GetDlgItemAs<Button>(id);
    return b ? b->GetCheck() : 0;
}

// Goes by id range and not by WS_GROUP. With 10 to 12 and checkId 11, buttons 10 and 12 are
// cleared and 11 is set; a checkId outside the range clears them all.
void Window::CheckRadioButton(uint32_t firstId, uint32_t lastId, uint32_t checkId) {
    for (Window* child : children_) {
        if (child->id_ >= firstId && child->id_ <= lastId) {
            if (auto* b = dynamic_cast<Button*>(child)) {
                b->SetCheck(child->id_ == checkId ? BST_CHECKED : BST_UNCHECKED);
            }
        }
    }
}

uint32_t Window::GetCheckedRadioButton(uint32_t firstId, uint32_t lastId) const {
    for (Window* child : children_) {
        if (child->id_ >= firstId && child->id_ <= lastId) {
            auto* b = dynamic_cast<Button*>(child);
            if (b && b->GetCheck() == BST_CHECKED) {
                return child->id_;
            }
        }
    }
    return 0;
}

Window* Window::GetNextDlgTabItem(Window* control, bool previous) const {
    return TabOrder::NextIn(children_, control, previous, [](const Window& w) {
        return (w.style_ & WS_TABSTOP) != 0 && w.IsWindowVisible() && w.IsWindowEnabled();
    });
}

Window* Window::GetNextDlgGroupItem(Window* control, bool previous) const {
    auto pos = std::find(children_.begin(), children_.end(), control);
    if (pos == children_.end()) {
        return nullptr;
    }
    const size_t at = static_cast<size_t>(pos - children_.begin());
    // The group runs from the nearest WS_GROUP control at or before `at`
    // up to the next WS_GROUP control.
    size_t first = at;
    while (first > 0 && !(children_[first]->style_ & WS_GROUP)) {
        --first;
    }
    // Starts one past the control, so a control that itself carries WS_GROUP does not end its own
    // group.
    size_t last = at + 1;
    while (last < children_.size() && !(children_[last]->style_ & WS_GROUP)) {
        ++last;
    }
    const size_t count = last - first;
    // Steps around the group by modulo. For a group of 3 at first = 0 with at = 2, next gives (2 +
    // 1) % 3 = 0 and previous gives (2 + 3 - 1) % 3 = 1; adding count keeps the unsigned value
    // from going below zero. The last step returns to control itself, which is the result when no
    // other member is visible and enabled.
    for (size_t step = 1; step <= count; ++step) {
        const size_t off = at - first;
        const size_t i = first + (previous ? (off + count - step) % count : (off + step) % count);
        Window* w = children_[i];
        if (w->IsWindowVisible() && w->IsWindowEnabled()) {
            return w;
        }
    }
    return nullptr;
}

bool Window::PreTranslateMessage(Msg& msg) {
    (void)msg;
    return false;
}

uint32_t Window::GetDlgCode(const Msg& msg) const {
    (void)msg;
    return 0;
}

char Window::MnemonicOfKey(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') {
        return static_cast<char>(vk - 'A' + 'a');
    }
    return vk >= '0' && vk <= '9' ? static_cast<char>(vk) : '\0';
}

char Window::MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                // A doubled ampersand is a literal one, so both characters are skipped: "A && &B"
                // yields 'b'. The loop bound leaves out a trailing ampersand, which has no letter
                // after it.
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return 0;
}

intptr_t Window::OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // Messages that reach a destroyed window are dropped, as the window
    // system drops them.
    if (!created_ && msg != WM_DESTROY) {
        return 0;
    }
    return WindowProc(msg, wParam, lParam);
}

intptr_t Window::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // A registered handler replaces everything below, the default processing included: with one
    // for WM_SETTEXT, text_ changes only if the handler sees to it.
    auto handler = messageMap_.find(msg);
    if (handler != messageMap_.end()) {
        // Copy: the handler may replace itself.
        auto h = handler->second;
        return h(wParam, lParam);
    }
    switch (msg) {
        case WM_COMMAND:
            // The sending control gets its own notification first and can keep it from the
            // parent's handlers. Menu commands arrive with lParam 0, match no child and go
            // straight to the command map.
            if (Window* child = ChildFromLParam(lParam);
                child && child->OnChildNotify(msg, wParam, lParam)) {
                return 0;
            }
            if (OnCommandMessage(wParam, lParam)) {
                return 0;
            }
            break;
        case WM_NOTIFY: {
            intptr_t result = 0;
            if (OnNotifyMessage(wParam, lParam, result)) {
                return result;
            }
            break;
        }
        case WM_TIMER:
            OnTimer(static_cast<uint32_t>(wParam));
            return 0;
        case WM_PAINT:
            // wParam holds a Canvas pointer; without one there is nothing to draw on, and the
            // message still counts as handled.
            if (wParam != 0) {
                OnDraw(*reinterpret_cast<Canvas*>(wParam));
            }
            return 0;
        case WM_INITMENUPOPUP:
            if (wParam != 0) {
                OnInitMenuPopup(*reinterpret_cast<Menu*>(wParam),
                                LoWord(static_cast<uintptr_t>(lParam)),
                                HiWord(static_cast<uintptr_t>(lParam)) != 0);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProc(msg, wParam, lParam);
}

intptr_t Window::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_SETTEXT:
            text_ = *reinterpret_cast<const std::string*>(lParam);
            return 1;
        case WM_CONTEXTMENU:
        case WM_HELP:
            // Unhandled by a control: its parent may handle it.
            if (parent_ && !topLevel_) {
                // Climbs one parent at a time, each with its own chance to handle the message, and
                // ends at the top-level window without going on to its owner.
                return parent_->SendMessage(msg, wParam, lParam);
            }
            return 0;
        default:
            return 0;
    }
}

bool Window::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    const uint32_t id = LoWord(wParam);
    const uint32_t code = HiWord(wParam);
    // The latest registration wins, as a derived class's map entry does.
    for (size_t i = commandMap_.size(); i-- > 0;) {
        const CommandEntry& e = commandMap_[i];
        if (id >= e.first && id <= e.last && code == e.code) {
            // Copied, because the handler may register further commands and so reallocate
            // commandMap_ while it runs.
            auto h = e.handler;
            h(id);
            return true;
        }
    }
    return false;
}

bool Window::OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    (void)wParam;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) {
        return false;
    }
    // The sender's id is taken from the header and not from wParam, so the header must be filled
    // in as NotifyParent does it.
    auto it = notifyMap_.find({static_cast<uint32_t>(hdr->idFrom), hdr->code});
    if (it == notifyMap_.end()) {
        return false;
    }
    auto h = it->second;
    result = h(*hdr);
    return true;
}

Window* Window::ChildFromLParam(intptr_t lParam) const {
    if (lParam == 0) {
        return nullptr;
    }
    // Compared, never dereferenced: lParam may be anything a sender chose.
    for (Window* child : children_) {
        if (reinterpret_cast<intptr_t>(child) == lParam) {
            return child;
        }
    }
    return nullptr;
}

void Window::NotifyParent(uint32_t code) {
    if (parent_ && !topLevel_) {
        // Passing this as lParam is what lets the parent's WindowProc find the sender and offer it
        // the notification through OnChildNotify.
        parent_->SendMessage(WM_COMMAND, MakeWParam(id_, code), reinterpret_cast<intptr_t>(this));
    }
}

// Fills in the sender fields even when there is no parent to tell. The parent's handler runs
// before this returns, so hdr may live on the caller's stack, and the handler can write answers
// into it.
intptr_t Window::NotifyParent(NMHDR& hdr, uint32_t code) {
    hdr.hwndFrom = this;
    hdr.idFrom = id_;
    hdr.code = code;
    if (parent_ && !topLevel_) {
        return parent_->SendMessage(WM_NOTIFY, id_, reinterpret_cast<intptr_t>(&hdr));
    }
    return 0;
}

}  // namespace platform
