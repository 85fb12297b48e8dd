#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// Explains a file status that leaves a settings file usable, most often a
// definition deleted from one file while another still names it.
class CMinorFileErrorDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2006;
    static constexpr uint32_t kIdHelp = 2022;
    static constexpr uint32_t kIdStatus = 2023;
    static constexpr uint32_t kHelpContext = 50000;

    explicit CMinorFileErrorDlg(platform::Ui& ui);

    // Stores the file type and runs the dialog.
    int RunModal(int fileType);

    // Set by the caller: the help folder (the help file once the dialog is
    // open) and the status code.
    std::string m_szHelpFile;
    int m_iStatus = 0;
    // Read afterwards.
    std::string m_szTitle;
    std::string m_szStatusText;

    // The title for a file type: its kind of file, or "Unknown Mode".
    static std::string TitleFor(int fileType);

protected:
    bool OnInitDialog() override;

private:
    int m_iFileType = 0;
};
