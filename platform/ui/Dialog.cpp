/*
 * Builds a dialog from its template, runs it modally or modeless, and gives keys their dialog
 * meaning before a control sees them. CreateFromTemplate creates the window and its controls and
 * sends WM_INITDIALOG; DoModal then runs the message loop on frame_ until EndDialog ends it.
 * Enter, Escape and WM_CLOSE become WM_COMMAND, which reaches OnOK or OnCancel unless a handler
 * takes it first. Pages inside another dialog leave Tab, mnemonics and Escape to the top dialog,
 * which walks its own controls and theirs.
 */
#include "platform/ui/Dialog.h"

#include <cctype>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/TreeView.h"

namespace platform {

Dialog::Dialog(const DialogTemplate& tmpl, Window* parent)
    : tmpl_(tmpl), owner_(parent), dlgUi_(parent ? parent->GetUi() : nullptr) {
    SetKind(ControlKind::Dialog);
}

Dialog::Dialog(const DialogTemplate& tmpl, Ui& ui) : tmpl_(tmpl), dlgUi_(&ui) {
    SetKind(ControlKind::Dialog);
}

Dialog::~Dialog() = default;

std::unique_ptr<Window> Dialog::MakeControl(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            return std::make_unique<Static>();
        case ControlKind::Button:
            return std::make_unique<Button>();
        case ControlKind::Edit:
            return std::make_unique<Edit>();
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>();
        case ControlKind::ListBox:
            return std::make_unique<ListBox>();
        case ControlKind::ListView:
            return std::make_unique<ListView>();
        case ControlKind::Tab:
            return std::make_unique<TabCtrl>();
        case ControlKind::Spin:
            return std::make_unique<SpinButton>();
        case ControlKind::Slider:
            return std::make_unique<Slider>();
        case ControlKind::TreeView:
            return std::make_unique<TreeView>();
        case ControlKind::Progress:
            return std::make_unique<ProgressBar>();
        case ControlKind::Grid:
            return std::make_unique<Grid>();
        case ControlKind::Window:
        case ControlKind::Dialog:
        case ControlKind::Custom:
            break;
    }
    // These kinds have no class of their own here; a plain window carries the kind so that code
    // asking GetKind still sees what the template named.
    auto w = std::make_unique<Window>();
    w->SetKind(kind);
    return w;
}

bool Dialog::CreateFromTemplate(bool modeless) {
    if (!dlgUi_ && owner_) {
        // The parent became a window after this dialog was made.
        dlgUi_ = owner_->GetUi();
    }
    // A dialog that already has a window is refused, so its controls are not made twice.
    if (!dlgUi_ || IsWindow()) {
        return false;
    }
    if (modeless && (tmpl_.style & WS_CHILD) && owner_ && owner_->IsWindow()) {
        // A child dialog (a page on a tab control): a control of its parent,
        // shown as its template says.
        AttachChild(*owner_, tmpl_.id, MapDialogRect(tmpl_.rect), tmpl_.style, tmpl_.caption);
    } else {
        // A modal dialog comes here even if its template says WS_CHILD, and is shown whatever the
        // template's visibility.
        CreateTopLevel(*dlgUi_, tmpl_.caption, tmpl_.style | WS_VISIBLE, owner_);
        MoveWindow(MapDialogRect(tmpl_.rect));
    }
    // A fresh frame drops the result of an earlier run. It has to be in place before
    // WM_INITDIALOG, whose handler may already call EndDialog.
    frame_ = RunFrame();
    // Enter means IDOK unless the template has a default push button; if it has several, the last
    // one counts.
    defId_ = IDOK;
    for (const ControlTemplate& c : tmpl_.controls) {
        Window& w = AdoptChild(MakeControl(c.kind));
        w.AttachChild(*this, c.id, MapDialogRect(c.rect), c.style, c.text);
        if (c.kind == ControlKind::Button && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            defId_ = c.id;
        }
    }
    if (tmpl_.menu) {
        SetMenu(Menu::FromTemplate(*tmpl_.menu));
    }
    // A page made hidden takes no focus: no key may reach a control the
    // person cannot see.
    if (SendMessage(WM_INITDIALOG, 0, 0) != 0 && !frame_.Ended() &&
        (IsTopLevel() || IsWindowVisible())) {
        // Reached only when the handler returned nonzero; by returning false, OnInitDialog keeps a
        // focus it has set itself.
        if (Window* first = GetNextDlgTabItem(nullptr)) {
            GotoDlgCtrl(first);
        }
    }
    return true;
}

Rect Dialog::MapDialogRect(const Rect& dialogUnits) const {
    return platform::MapDialogRect(dialogUnits, tmpl_.font);
}

bool Dialog::Create() {
    return CreateFromTemplate(true);
}

// Returns the code given to EndDialog, or -1 when the window could not be created. Handlers run
// inside the loop and may destroy other windows, so the owner and the old focus are used
// afterwards only if their tokens are still alive.
int Dialog::DoModal() {
    // Taken before creation, which moves the focus into the new dialog.
    Window* focusBefore = dlgUi_ ? dlgUi_->GetFocus() : nullptr;
    std::weak_ptr<void> focusAlive =
        focusBefore ? focusBefore->AliveToken() : std::weak_ptr<void>();
    if (!CreateFromTemplate(false)) {
        return -1;
    }
    // An owner that was already disabled stays so afterwards; enabling it here would undo what
    // another dialog or the program had set.
    const bool disableOwner = owner_ && owner_->IsWindow() && owner_->IsWindowEnabled();
    std::weak_ptr<void> ownerAlive = owner_ ? owner_->AliveToken() : std::weak_ptr<void>();
    if (disableOwner) {
        owner_->EnableWindow(false);
    }
    modal_ = true;
    dlgUi_->PushModal(this);
    int result = 0;
    // EndDialog was called during WM_INITDIALOG: its code is returned without showing the dialog
    // to the host or entering the loop.
    if (frame_.Ended()) {
        result = frame_.Code();
    } else {
        dlgUi_->GetHost().DialogShown(*this);
        // The host may end the dialog from within DialogShown, in which case the loop is not
        // started.
        result = frame_.Ended() ? frame_.Code() : dlgUi_->Loop().Run(frame_);
        dlgUi_->GetHost().DialogClosed(*this);
    }
    dlgUi_->PopModal(this);
    modal_ = false;
    if (disableOwner && !ownerAlive.expired()) {
        owner_->EnableWindow(true);
    }
    // The window goes only after the loop has returned, and the focus is given back last, when the
    // owner is enabled again.
    DestroyWindow();
    if (focusBefore && !focusAlive.expired() && focusBefore->IsWindow()) {
        // Hidden or disabled while the dialog ran: the next control instead.
        TabOrder::RestoreFocus(*focusBefore);
    }
    return result;
}

void Dialog::EndDialog(int result) {
    // While DoModal runs, ending the frame is enough: its loop returns and DoModal destroys the
    // window.
    if (modal_ || !IsWindow()) {
        frame_.End(result);
        return;
    }
    // A modeless dialog (or one still initialising) only hides.
    frame_.End(result);
    ShowWindow(SW_HIDE);
}

// Fields exchanged before a failing one have already been stored, so after false the members may
// be partly updated.
bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    // Invalid input keeps the dialog open, with the focus on the field that was refused.
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::SetDefID(uint32_t id) {
    // Only a button that has the default style is changed back, so a check box with that id keeps
    // its type.
    if (auto* old = GetDlgItemAs<Button>(defId_);
        old && old->GetButtonStyle() == BS_DEFPUSHBUTTON) {
        old->SetButtonStyle(BS_PUSHBUTTON);
    }
    // Stored even when id names no push button; Enter then still sends this id as a command.
    defId_ = id;
    if (auto* b = GetDlgItemAs<Button>(id); b && b->IsPushButton()) {
        b->SetButtonStyle(BS_DEFPUSHBUTTON);
    }
}

void Dialog::NextDlgCtrl() {
    // In a page the walk covers the whole top dialog, so the focus can leave the page.
    const Dialog* page = TopDialog();
    GotoDlgCtrl(TabOrder::Next(page ? *page : *this, GetFocus()));
}

void Dialog::PrevDlgCtrl() {
    const Dialog* page = TopDialog();
    GotoDlgCtrl(TabOrder::Next(page ? *page : *this, GetFocus(), true));
}

void Dialog::GotoDlgCtrl(Window* control) {
    if (!control) {
        return;
    }
    control->SetFocus();
    if (auto* edit = dynamic_cast<Edit*>(control)) {
        edit->SetSel(0, -1);
    }
}

bool Dialog::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    // Registered handlers come first, so one for IDOK or IDCANCEL replaces OnOK or OnCancel.
    if (Window::OnCommandMessage(wParam, lParam)) {
        return true;
    }
    const uint32_t id = LoWord(wParam);
    const uint32_t code = HiWord(wParam);
    if (code != BN_CLICKED) {
        return false;
    }
    if (id == static_cast<uint32_t>(IDOK)) {
        OnOK();
        return true;
    }
    if (id == static_cast<uint32_t>(IDCANCEL)) {
        OnCancel();
        return true;
    }
    return false;
}

intptr_t Dialog::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog() ? 1 : 0;
        case WM_CLOSE:
            // Sent as a command, not a direct call to OnCancel, so a handler for IDCANCEL also
            // sees the window being closed.
            SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case DM_GETDEFID:
            return static_cast<intptr_t>(MakeWParam(defId_, DC_HASDEFID));
        case DM_SETDEFID:
            SetDefID(static_cast<uint32_t>(wParam));
            return 1;
        case WM_HELP:
            if (!helpFile_.empty()) {
                WinHelp(helpFile_, helpContext_);
            }
            return 1;
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

// Returning true means the key has been used up; false lets it go on to the focused control.
bool Dialog::PreTranslateMessage(Msg& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_SYSCHAR:
            return IsDialogMessage(msg);
        default:
            return false;
    }
}

// Null for a top-level dialog, and for one whose top-level window is not a dialog.
Dialog* Dialog::TopDialog() const {
    if (IsTopLevel()) {
        return nullptr;
    }
    Window* top = const_cast<Dialog*>(this)->GetTopLevelParent();
    return top != this ? dynamic_cast<Dialog*>(top) : nullptr;
}

// Goes through the controls in tab order and acts on the first usable match. With a label "&Name:"
// before an edit box, the letter n puts the focus in the edit box. Hidden matches are passed over,
// and so are disabled ones other than labels, so another control with the same letter gets its
// turn.
bool Dialog::HandleMnemonic(char c) {
    // The dialog's controls and those of its shown pages, in the tab order.
    const std::vector<Window*> walk = TabOrder::MnemonicWalk(*this);
    for (size_t i = 0; i < walk.size(); ++i) {
        Window* w = walk[i];
        if (MnemonicOf(w->GetWindowText()) != c || !w->IsWindowVisible()) {
            continue;
        }
        auto* b = dynamic_cast<Button*>(w);
        if (w->GetKind() == ControlKind::Static || (b && b->IsGroupBox())) {
            // A label: the next control that takes the focus.
            for (size_t k = i + 1; k < walk.size(); ++k) {
                Window* next = walk[k];
                if (TabOrder::IsStop(*next)) {
                    GotoDlgCtrl(next);
                    return true;
                }
            }
            continue;
        }
        if (!w->IsWindowEnabled()) {
            continue;
        }
        if (b) {
            // A push button is clicked without taking the focus, while check boxes and radio
            // buttons take it first.
            if (!b->IsPushButton()) {
                GotoDlgCtrl(b);
            }
            // The click may run handlers that change the dialog, so the walk is not touched again
            // after it.
            b->Click();
            return true;
        }
        GotoDlgCtrl(w);
        return true;
    }
    return false;
}

bool Dialog::IsDialogMessage(Msg& msg) {
    Window* focus = GetFocus();
    Window* target = msg.hwnd;
    // What the control wants for itself; keys sent to the dialog itself are not held back by any
    // control.
    const uint32_t code = target && target != this ? target->GetDlgCode(msg) : 0;
    // A page's mnemonics and Tab are its dialog's: the dialog walks its own
    // controls and those of the page shown, and never stays in one page.
    const bool page = TopDialog() != nullptr;
    if (msg.message == WM_SYSKEYDOWN) {
        // Keys that name no letter or digit (Alt+Down to a combo box) go on
        // to the control.
        const char letter = Window::MnemonicOfKey(static_cast<uint32_t>(msg.wParam));
        return letter != 0 && !page && HandleMnemonic(letter);
    }
    if (msg.message == WM_SYSCHAR) {
        // Letters, digits and the punctuation of captions ("&?", "&+", ".&..").
        const int ch = std::tolower(static_cast<int>(msg.wParam & 0xFF));
        // The test against 0x80 uses the full value, since the low byte alone would misread other
        // letters: 0x141 would become 0x41, an A. isgraph leaves out the space.
        return msg.wParam < 0x80 && std::isgraph(ch) && !page &&
               HandleMnemonic(static_cast<char>(ch));
    }
    if (msg.message == WM_CHAR) {
        // A control that takes text gets its letters; elsewhere, as on a button, a bare letter
        // works as a mnemonic without Alt.
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) {
            return false;
        }
        if (page) {
            return false;
        }
        const int ch = std::tolower(static_cast<int>(msg.wParam & 0xFF));
        if (msg.wParam < 0x80 && std::isalnum(ch)) {
            HandleMnemonic(static_cast<char>(ch));
            // Used up even if no control has this mnemonic.
            return true;
        }
        return false;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    // An open combo box asks for this, so Enter and Escape close its list and not the dialog.
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    const bool shift = dlgUi_ && dlgUi_->IsShiftDown();
    switch (msg.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) {
                return false;
            }
            if (page) {
                return false;
            }
            GotoDlgCtrl(TabOrder::Next(*this, focus, shift));
            return true;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) {
                return false;
            }
            const bool previous = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
            Window* next = focus ? GetNextDlgGroupItem(focus, previous) : nullptr;
            // In a group with a single control the key is still used up, but nothing moves and no
            // radio button is clicked again.
            if (next && next != focus) {
                GotoDlgCtrl(next);
                auto* b = dynamic_cast<Button*>(next);
                if (b && b->GetButtonStyle() == BS_AUTORADIOBUTTON) {
                    b->Click();
                }
            }
            return true;
        }
        case VK_RETURN: {
            auto* b = dynamic_cast<Button*>(focus);
            uint32_t id = defId_;
            Window* control = GetDlgItem(id);
            // A focused push button of this dialog takes Enter in place of the default button, and
            // this also holds inside a page.
            if (b && b->GetParent() == this && b->IsPushButton() && b->IsWindowVisible()) {
                id = b->GetDlgCtrlID();
                control = b;
            } else if (!IsTopLevel()) {
                // A child dialog's default button is its top-level dialog's.
                return false;
            }
            // Enter on a disabled button is swallowed. If no control has the id, the command is
            // still sent, so a dialog without an OK button reaches OnOK.
            if (control && !control->IsWindowEnabled()) {
                return true;
            }
            SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED),
                        reinterpret_cast<intptr_t>(control));
            return true;
        }
        case VK_ESCAPE: {
            if (!IsTopLevel()) {
                return false;
            }
            Window* cancel = GetDlgItem(static_cast<uint32_t>(IDCANCEL));
            // A disabled Cancel button blocks Escape, but a dialog without one can still be
            // cancelled.
            if (cancel && !cancel->IsWindowEnabled()) {
                return true;
            }
            SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<intptr_t>(cancel));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
