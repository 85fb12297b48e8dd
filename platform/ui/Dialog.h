#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"

namespace platform {

// A dialog built from a template. DoModal creates it, runs OnInitDialog,
// disables the owner, tells the Host that it waits for the person and runs a
// nested loop (posted messages and timers keep being handled) until
// EndDialog; the code after DoModal runs after the dialog has ended, and
// dialogs nest. EndDialog may come from any handler, also from outside the
// dialog's own.
//
// Keys pass PreTranslateMessage (the dialog's hook) and then the dialog
// manager: Tab and Shift+Tab move through the tab order, arrows through a
// group, Enter clicks the focused push button or else the default button
// (IDOK unless a BS_DEFPUSHBUTTON or SetDefID says otherwise; nothing when it
// is disabled), Escape sends IDCANCEL, Alt+letter (or a letter outside an
// edit) acts on the control with that mnemonic, F1 sends WM_HELP.
class Dialog : public Window {
public:
    Dialog(const DialogTemplate& tmpl, Window* parent);
    Dialog(const DialogTemplate& tmpl, Ui& ui);
    ~Dialog() override;

    // IDOK, IDCANCEL or the code given to EndDialog; -1 when the dialog could
    // not be created (no Ui).
    int DoModal();
    // Modeless: creates and initialises the dialog; it stays until
    // DestroyWindow. A WS_CHILD template makes it a child control of its
    // parent (a page): Enter and Escape then go on to the top-level dialog,
    // unless Enter lands on one of the page's own push buttons.
    bool Create();
    void EndDialog(int result);
    bool IsModalRunning() const { return modal_; }
    bool HasEnded() const { return frame_.Ended(); }

    uint32_t GetTemplateId() const { return tmpl_.id; }
    const DialogTemplate& Template() const { return tmpl_; }
    // Dialog units of this dialog's font to pixels.
    Rect MapDialogRect(const Rect& dialogUnits) const;
    Window* GetOwner() const { return owner_; }
    const Font* GetFont() const override { return &tmpl_.font; }

    bool UpdateData(bool saveAndValidate = true);

    void SetDefID(uint32_t id);
    uint32_t GetDefID() const { return defId_; }
    // Tab and Shift+Tab: through the dialog's controls and its shown pages'.
    void NextDlgCtrl();
    void PrevDlgCtrl();
    // Focus to the control; an edit gets all its text selected.
    void GotoDlgCtrl(Window* control);

    // F1's default: the help file and context that WM_HELP opens.
    void SetHelpContext(std::string helpFile, uint32_t context) {
        helpFile_ = std::move(helpFile);
        helpContext_ = context;
    }

    bool PreTranslateMessage(Msg& msg) override;
    // The dialog manager's key handling; true when it took the message.
    bool IsDialogMessage(Msg& msg);

protected:
    // Default: shows the members (UpdateData(false)); true gives the focus to
    // the first control of the tab order.
    virtual bool OnInitDialog();
    // Default: UpdateData(true), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    // Default: EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& dx) { (void)dx; }

    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    // modeless: a child template makes a page of the owner; run modally it
    // is a dialog of its own all the same (a property page shown alone).
    bool CreateFromTemplate(bool modeless);
    bool HandleMnemonic(char c);
    // The top-level dialog this page lies in; nullptr for a dialog of its
    // own.
    Dialog* TopDialog() const;
    static std::unique_ptr<Window> MakeControl(ControlKind kind);

    const DialogTemplate& tmpl_;
    Window* owner_ = nullptr;
    Ui* dlgUi_ = nullptr;
    RunFrame frame_;
    bool modal_ = false;
    uint32_t defId_ = IDOK;
    std::string helpFile_;
    uint32_t helpContext_ = 0;
};

}  // namespace platform
