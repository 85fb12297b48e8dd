#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "Current Closed System Information": how many records the current file
// session took, and with which treatment.
class CClosedSystemInfoDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 205;
    static constexpr uint32_t IDC_TEXT = 229;
    static constexpr uint32_t IDC_HELP = 228;
    static constexpr uint32_t kHelpContext = 25000;

    explicit CClosedSystemInfoDlg(platform::Window* parent);

    // The text the dialog shows.
    std::string BuildText() const;

    // In.
    std::string m_szHelpFile;
    int m_iTreatmentRecords = 0;
    std::string m_szTreatmentName;
    int m_iTotalRecords = 0;
    int m_bFileReady = 0;

protected:
    bool OnInitDialog() override;
};
