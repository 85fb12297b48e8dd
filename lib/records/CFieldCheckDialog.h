#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/ui/Dialog.h"

// A dialog whose number fields are checked when they lose the focus. The
// check runs once the focus change is over (through a message the dialog
// posts itself), not while the dialog checks all its fields itself, and not
// when the focus went to its OK or Cancel button. Those buttons act as OnOK
// and OnCancel.
class CFieldCheckDialog : public platform::Dialog {
protected:
    CFieldCheckDialog(const platform::DialogTemplate& tmpl, platform::Window* parent,
                      uint32_t checkMessage, uint32_t okId, uint32_t cancelId,
                      std::initializer_list<uint32_t> fields);

    // 1 when the field's text is taken; else 0 after the person was told.
    virtual int CheckField(uint32_t id, bool afterFocusLoss) = 0;
    // The fields in this order, each told as it is refused; 1 when all pass.
    int CheckFields(std::initializer_list<uint32_t> ids);
    bool FocusOnOkOrCancel() const;
    // The id of the dialog's own control that has the focus; -1 when none.
    int FocusId() const;

    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

    // Set while the dialog checks its fields itself or closes: a check
    // posted before then no longer runs.
    int m_bValidating = 0;

private:
    uint32_t m_checkMessage;
    uint32_t m_okId;
    uint32_t m_cancelId;
    std::vector<uint32_t> m_fields;
};
