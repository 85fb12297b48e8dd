/*
 * Declares a dialog that takes its text and help file through public members and gives nothing
 * back to its caller.
 */
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// "Current Recording Information": the recording summary, read only.
class InfoDialog : public platform::Dialog {
public:
    static constexpr uint32_t kIdText = 226;
    static constexpr uint32_t kIdHelp = 306;
    static constexpr uint32_t kHelpContext = 20000;

    explicit InfoDialog(platform::Window* parent);

    std::string m_szText;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
};
