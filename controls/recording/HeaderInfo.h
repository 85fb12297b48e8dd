#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// "File Header Information": the additional comment that a new data file's
// header receives.
class HeaderInfo : public platform::Dialog {
public:
    static constexpr uint32_t kIdComment = 210;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr int kMaxChars = 200;
    static constexpr uint32_t kHelpContext = 20005;

    explicit HeaderInfo(platform::Window* parent);

    std::string m_szComment;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
