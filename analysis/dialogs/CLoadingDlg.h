#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "Loading file...": the modeless popup that a dialog shows while the
// data-file reader loads a file; it draws the line being read ("Line %d"),
// which the reader sends it with UM_LOADING_TEXT.
class CLoadingDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2020;
    // wParam unused; lParam the address of a zero-terminated text, valid
    // during the call (the message is sent, not posted).
    static constexpr uint32_t UM_LOADING_TEXT = 0x785;

    // Over the dialog that loads a file, or a window of its own.
    explicit CLoadingDlg(platform::Window* owner);
    explicit CLoadingDlg(platform::Ui& ui);

    const std::string& GetProgressText() const { return m_szProgress; }
    int GetRedraws() const { return m_iRedraws; }

protected:
    bool OnInitDialog() override;
    void OnDraw(platform::Canvas& dc) override;

private:
    void Bind();

    std::string m_szProgress;
    int m_iRedraws = 0;
};
