#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// "Rename Dialog": shows an entry's current name and asks for a new one,
// starting from the current one.
class CRenameDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 239;
    static constexpr uint32_t kIdFirstLabel = 403;
    static constexpr uint32_t kIdCurrentName = 404;
    static constexpr uint32_t kIdSecondLabel = 405;
    static constexpr uint32_t kIdNewName = 406;

    explicit CRenameDlg(platform::Window* parent);

    std::string m_szFirstLabel;
    std::string m_szCurrentName;
    std::string m_szNewName;
    std::string m_szSecondLabel;
    // Longest new name the edit takes; 0 for no limit.
    int m_iMaxChars = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
