/*
 * Carries a program's name, description and version in public strings, which are set before the
 * dialog opens and moved to its fields by DoDataExchange.
 */
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class CMendraCtrl;

// About the program (template 202): the name, description and version the
// main window passes.
class CAboutProgramDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 202;
    static constexpr uint32_t IDC_NAME = 205;
    static constexpr uint32_t IDC_DESCRIPTION = 206;
    static constexpr uint32_t IDC_VERSION = 207;
    static constexpr uint32_t IDC_OK = 326;
    static constexpr uint32_t IDC_HELP = 352;

    static const platform::DialogTemplate& Template();

    // ctrl is kept by reference and used when Help is clicked, so it must outlive the dialog.
    CAboutProgramDlg(platform::Ui& ui, CMendraCtrl& ctrl);

    std::string m_szName;
    std::string m_szDescription;
    std::string m_szVersion;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    CMendraCtrl& m_ctrl;
};
