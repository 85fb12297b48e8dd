#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/ui/Dialog.h"

// A dialog whose number edits are checked against their ranges: when the
// person leaves one (once the focus change is over, unless the focus went to
// OK or Cancel) and when OK is pressed. A warning answered with OK sends the
// person back to the edit to correct it.
class RangeCheckDlg : public platform::Dialog {
protected:
    RangeCheckDlg(const platform::DialogTemplate& tmpl, platform::Window* parent,
                  uint32_t checkMessage);

    // Whether leaving the edit checks it.
    virtual bool IsCheckedEdit(uint32_t id) const = 0;
    // Checks the edit's text; true when its value may be taken.
    virtual bool CheckEdit(uint32_t id) = 0;
    // Shows the edit's kept value again.
    virtual void ShowValue(uint32_t id) = 0;

    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    // Cancel takes nothing and checks nothing.
    void OnCancel() override;
    // Whether the focus is on the dialog's control of this id.
    bool FocusOn(uint32_t id) const;
    // A value the range check refused (the number parser's answer): after
    // the warning's Cancel the edit shows its kept value again; after its OK
    // the person goes back to the edit to correct it. Always false.
    bool Refuse(int result, uint32_t id);
    // OK: closes when every edit passes its check, in this order (none is
    // needed with the focus on Cancel, which takes nothing).
    void CloseIfChecked(std::initializer_list<uint32_t> ids);

    // Set while OK or Cancel closes the dialog: leaving an edit then checks
    // nothing.
    bool m_bClosing = false;

private:
    uint32_t m_iCheckMessage;
};
