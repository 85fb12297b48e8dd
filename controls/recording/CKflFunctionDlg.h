#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "KFL Function": a question of the add-on module's measurement, which the
// control can also close from outside when the module moves on. The control
// keeps one for its whole life, so that it opens again where the person
// left it.
class CKflFunctionDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdText = 372;
    static constexpr int kNoState = -1000;

    explicit CKflFunctionDlg(platform::Window* parent);

    // Shows the text and runs the dialog; IDOK or IDCANCEL. After OK the
    // caller takes iState.
    int Show(const std::string& text, int state);
    // Ends an open dialog with Cancel.
    void CloseFromOutside();

    std::string szText = "Unknown State";
    int iState = kNoState;
    platform::Rect rcLast;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};
