#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// A start confirmation of a calibration function: a text, OK (start),
// Cancel (start nothing) and "&?" (the function's help).
class CalibStartDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdText = 219;
    static constexpr uint32_t kIdHelp = 224;

    std::string m_szHelpFile;

protected:
    CalibStartDlg(const platform::DialogTemplate& tmpl, platform::Window* parent, std::string text,
                  uint32_t helpContext, uint32_t textId = kIdText)
        : platform::Dialog(tmpl, parent),
          m_szText(std::move(text)),
          m_iHelpContext(helpContext),
          m_iTextId(textId) {}

    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

    std::string m_szText;
    uint32_t m_iHelpContext;

private:
    uint32_t m_iTextId;
};
