/*
 * Holds the texts of an information dialog in four public strings, which the caller can fill
 * before the dialog opens, and keeps a reference to the control it was created with.
 */
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class CMendraCtrl;

// About the analyser (template 203): memory state, model and serial number,
// firmware and the analyser's clock.
class CAboutPelnoDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 203;
    static constexpr uint32_t IDC_MEMORY = 208;
    static constexpr uint32_t IDC_TIME = 209;
    static constexpr uint32_t IDC_DETAILS = 211;
    static constexpr uint32_t IDC_FIRMWARE = 212;
    static constexpr uint32_t IDC_OK = 326;
    static constexpr uint32_t IDC_HELP = 352;

    static const platform::DialogTemplate& Template();

    CAboutPelnoDlg(platform::Ui& ui, CMendraCtrl& ctrl);

    std::string m_szMemory;
    std::string m_szTime;
    std::string m_szDetails;
    std::string m_szFirmware;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    // Held by reference, so the control must outlive the dialog.
    CMendraCtrl& m_ctrl;
};
