#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"

namespace platform {

class Canvas;
struct Font;

enum class ControlKind {
    Window,
    Dialog,
    Static,
    Button,  // push, check, radio and group box, by style
    Edit,
    ComboBox,
    ListBox,
    ListView,
    Tab,
    Spin,
    Slider,
    TreeView,
    Progress,
    Grid,
    Custom,  // a control window of the program's own (a hosted control)
};
const char* KindName(ControlKind kind);

// A message on its way through the pre-translate hooks.
struct Msg {
    class Window* hwnd = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A window as a model: id, kind, text, style (visible, disabled, tab stop,
// group), rectangle, children in tab order, menu, timers. Handlers change the
// model; notifications reach the parent as WM_COMMAND / WM_NOTIFY, as in the
// framework. There is no window system: the front end and tests read the model
// and deliver a person's actions as messages (UserInput).
//
// A window object that is not created (default-constructed) becomes a window
// either by Create() or by taking over a control of a dialog template
// (SubclassDlgItem / DDX_Control).
class Window : public MessageTarget {
public:
    Window() = default;
    // A top-level window, created at once.
    explicit Window(Ui& ui, std::string caption = {}, uint32_t style = WS_VISIBLE);
    ~Window() override;

    // A child control of parent. Returns false when the parent is no window.
    bool Create(Window& parent, uint32_t id, const Rect& rect,
                uint32_t style = WS_CHILD | WS_VISIBLE, const std::string& text = {});
    // Takes over the template control id of parent: this object becomes that
    // control, with its id, text, style and place in the tab order.
    bool SubclassDlgItem(uint32_t id, Window& parent);
    void DestroyWindow();
    bool IsWindow() const { return created_; }

    ControlKind GetKind() const { return kind_; }
    uint32_t GetDlgCtrlID() const { return id_; }
    void SetDlgCtrlID(uint32_t id) { id_ = id; }
    Ui* GetUi() const { return ui_; }
    Window* GetParent() const { return parent_; }
    bool IsTopLevel() const { return topLevel_; }
    Window* GetTopLevelParent();
    const std::vector<Window*>& Children() const { return children_; }
    Window* GetDlgItem(uint32_t id) const;
    template <class T>
    T* GetDlgItemAs(uint32_t id) const {
        return dynamic_cast<T*>(GetDlgItem(id));
    }

    std::string GetWindowText() const { return text_; }
    void SetWindowText(const std::string& text);
    int GetWindowTextLength() const { return static_cast<int>(text_.size()); }

    uint32_t GetStyle() const { return style_; }
    void ModifyStyle(uint32_t remove, uint32_t add) { style_ = (style_ & ~remove) | add; }
    uint32_t GetExStyle() const { return exStyle_; }
    void ModifyStyleEx(uint32_t remove, uint32_t add) { exStyle_ = (exStyle_ & ~remove) | add; }

    // Returns whether the window was visible before.
    bool ShowWindow(int cmd);
    // Visible itself and every parent up to its top-level window.
    bool IsWindowVisible() const;
    // Shows the window's present state at once, also while its caller does
    // not return to the loop.
    void UpdateWindow();
    int GetShowState() const { return showState_; }
    // Returns whether the window was disabled before, like the framework.
    bool EnableWindow(bool enable = true);
    // Enabled itself and every parent up to its top-level window.
    bool IsWindowEnabled() const;

    void MoveWindow(const Rect& rect, bool repaint = true);
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    // A child to the top of its siblings' z-order, which is also the tab
    // order: it lies over the controls it overlaps.
    void BringWindowToTop();
    Rect GetWindowRect() const { return rect_; }
    Rect GetClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
    // The font the window shows its text in: a control's is its dialog's.
    // nullptr outside any dialog, where windows show the 8-point dialog font.
    virtual const Font* GetFont() const { return parent_ ? parent_->GetFont() : nullptr; }
    // The height of one line of that font.
    int GetLineHeight() const;

    // Moves the keyboard focus here; returns the window that had it.
    Window* SetFocus();
    Window* GetFocus() const { return ui_ ? ui_->GetFocus() : nullptr; }
    bool HasFocus() const { return ui_ && ui_->GetFocus() == this; }

    intptr_t SendMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return OnMessage(msg, wParam, lParam);
    }
    // Queued on the loop; dropped when the window is gone by then.
    void PostMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);

    // Window timers: WM_TIMER with the id, every periodMs, until killed.
    uint32_t SetTimer(uint32_t id, int64_t periodMs);
    bool KillTimer(uint32_t id);

    // The message map. A handler registered for a message runs before the
    // window's own processing and replaces it.
    void On(uint32_t msg, std::function<intptr_t(uintptr_t, intptr_t)> handler);
    // WM_COMMAND from a control or a menu item (code 0 for menus and clicks).
    void OnCommand(uint32_t id, uint32_t code, std::function<void()> handler);
    void OnCommandRange(uint32_t first, uint32_t last, uint32_t code,
                        std::function<void(uint32_t id)> handler);
    // WM_NOTIFY from a control; the handler's result is the message's result.
    void OnNotify(uint32_t id, uint32_t code, std::function<intptr_t(NMHDR&)> handler);

    // The window's own menu (a dialog's menu bar).
    void SetMenu(std::unique_ptr<Menu> menu);
    Menu* GetMenu() const { return menu_.get(); }
    void DrawMenuBar() {}

    int MessageBox(const std::string& text, const std::string& caption = {}, unsigned type = MB_OK);
    void WinHelp(const std::string& helpFile, uint32_t context, uint32_t command = HELP_CONTEXT);

    // Dialog-item helpers of the framework.
    void SetDlgItemText(uint32_t id, const std::string& text);
    std::string GetDlgItemText(uint32_t id) const;
    void SetDlgItemInt(uint32_t id, int value, bool isSigned = true);
    int GetDlgItemInt(uint32_t id, bool* translated = nullptr, bool isSigned = true) const;
    void CheckDlgButton(uint32_t id, int check);
    int IsDlgButtonChecked(uint32_t id) const;
    void CheckRadioButton(uint32_t firstId, uint32_t lastId, uint32_t checkId);
    // 0 when none of the range is checked.
    uint32_t GetCheckedRadioButton(uint32_t firstId, uint32_t lastId) const;
    // Next (or previous) visible, enabled child with WS_TABSTOP, wrapping.
    Window* GetNextDlgTabItem(Window* control, bool previous = false) const;
    // Next (or previous) child in the WS_GROUP group of control, wrapping.
    Window* GetNextDlgGroupItem(Window* control, bool previous = false) const;

    // Key and character messages pass the target and each parent up to the
    // top-level window before the target gets them; true consumes the message.
    virtual bool PreTranslateMessage(Msg& msg);
    // What the control wants of the keys that the dialog manager handles.
    virtual uint32_t GetDlgCode(const Msg& msg) const;

    intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) final;

    // The person's text for a mnemonic: "&Low" has 'l'. 0 when none.
    static char MnemonicOf(const std::string& text);
    // The mnemonic a key code names: the lower-case letter or the digit of a
    // letter's or digit's key; 0 for other keys, whose codes may read as
    // letters (F1 is 'p', F4 's') but name none.
    static char MnemonicOfKey(uint32_t vk);

protected:
    // The window's processing: message map, then commands, notifications,
    // timers and menus, then DefWindowProc.
    virtual intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // The kind's own behaviour (an edit's typing, a button's click ...).
    virtual intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // WM_COMMAND: true when a handler took it.
    virtual bool OnCommandMessage(uintptr_t wParam, intptr_t lParam);
    virtual bool OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result);
    virtual void OnTimer(uint32_t id) { (void)id; }
    // WM_PAINT: draws the window's own face; controls of the window kinds
    // are drawn by the front end from their state.
    virtual void OnDraw(Canvas& dc) { (void)dc; }
    virtual void OnInitMenuPopup(Menu& popup, uint32_t index, bool sysMenu) {
        (void)popup;
        (void)index;
        (void)sysMenu;
    }
    // Called once the window exists (kind state set up).
    virtual void OnCreate() {}
    // A notification this control sent its parent (WM_COMMAND), reflected
    // back to it before the parent's own handlers; true when it took it.
    virtual bool OnChildNotify(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
        (void)msg;
        (void)wParam;
        (void)lParam;
        return false;
    }
    // Copies the kind's own state (items, ranges ...) when this object takes
    // over a template control of the same kind.
    virtual void TakeKindState(Window& from) { (void)from; }

    // WM_COMMAND (id, code) to the parent.
    void NotifyParent(uint32_t code);
    // WM_NOTIFY to the parent; hdr's sender fields are filled in.
    intptr_t NotifyParent(NMHDR& hdr, uint32_t code);

    void SetKind(ControlKind kind) { kind_ = kind; }
    // Builds the window fields without a parent (dialogs).
    void CreateTopLevel(Ui& ui, const std::string& caption, uint32_t style, Window* owner);
    // Adds a control that this window owns (template controls).
    Window& AdoptChild(std::unique_ptr<Window> child);
    void SetCreated(bool created) { created_ = created; }
    // The text without WM_SETTEXT (the kind's own editing).
    const std::string& TextRef() const { return text_; }
    void SetTextRaw(std::string text) { text_ = std::move(text); }

private:
    void AttachChild(Window& parent, uint32_t id, const Rect& rect, uint32_t style,
                     const std::string& text);
    void RemoveChild(Window* child);
    // The child a notification names in lParam; nullptr when none does.
    Window* ChildFromLParam(intptr_t lParam) const;
    void Detach();
    void DestroyImpl(bool notify);

    Ui* ui_ = nullptr;
    Window* parent_ = nullptr;
    bool topLevel_ = false;
    bool created_ = false;
    ControlKind kind_ = ControlKind::Window;
    uint32_t id_ = 0;
    std::string text_;
    uint32_t style_ = 0;
    uint32_t exStyle_ = 0;
    int showState_ = SW_SHOW;
    Rect rect_;
    std::vector<Window*> children_;
    std::vector<std::unique_ptr<Window>> owned_;
    std::unique_ptr<Menu> menu_;
    std::vector<uint32_t> timers_;

    std::map<uint32_t, std::function<intptr_t(uintptr_t, intptr_t)>> messageMap_;
    struct CommandEntry {
        uint32_t first;
        uint32_t last;
        uint32_t code;
        std::function<void(uint32_t)> handler;
    };
    std::vector<CommandEntry> commandMap_;
    std::map<std::pair<uint32_t, uint32_t>, std::function<intptr_t(NMHDR&)>> notifyMap_;

    friend class Dialog;
};

}  // namespace platform
