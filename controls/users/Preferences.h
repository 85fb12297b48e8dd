#pragma once

#include <string>

#include "lib/settings/CUserFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpinButton.h"

class CMendraCtrl;

// 1 when the two ports may be used together; 0 when an add-on module is in
// use (addOnType not 0) on the analyser's port, said in a warning box when
// showMessage is 1.
int CheckComPortConflict(platform::Host& host, int analyserPort, int addOnPort, int addOnType,
                         int showMessage);

// "Preferences": the COM ports of the analyser and the add-on module and the
// e-mail address kept in a user file.
class Preferences : public platform::Dialog {
public:
    static constexpr int kHelpContext = 10260;
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 99;
    // What the user file's e-mail field keeps besides its terminator.
    static constexpr int kEmailChars = static_cast<int>(CUserFile::kEmailChars) - 1;

    explicit Preferences(CMendraCtrl& ctrl);

    void SetUserFile(const std::string& path) { m_szUserFile = path; }
    void SetHelpFile(const std::string& path) { m_szHelpFile = path; }
    // The add-on module in force: its port can be edited only with one.
    void SetAddOn(int addOnType, int bAddOnInUse) {
        m_iAddOnType = addOnType;
        m_bAddOnInUse = bAddOnInUse;
    }
    void SetEmailLocked(int bLocked) { m_bEmailLocked = bLocked; }
    void SetCancelDisabled(int bDisabled) { m_bCancelDisabled = bDisabled; }

    int GetAnalyserPort() const { return m_UserFile.m_Block1.AnalyserPort; }
    int GetAddOnPort() const { return m_UserFile.m_Block1.AddOnPort; }
    const CUserFile& GetUserFile() const { return m_UserFile; }
    int IsModified() const { return m_bModified | m_bEmailModified; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void OnSpin(platform::NMHDR& hdr, int16_t& port);
    void OnEmailChange();
    void OnDefaultPorts();

    CMendraCtrl& m_ctrl;
    CUserFile m_UserFile;
    platform::SpinButton m_AnalyserSpin;
    platform::SpinButton m_AddOnSpin;
    platform::Edit m_AnalyserEdit;
    platform::Edit m_AddOnEdit;
    platform::Edit m_EmailEdit;
    std::string m_szUserFile;
    std::string m_szHelpFile;
    int m_iAddOnType = 0;
    int m_bAddOnInUse = 0;
    int m_bEmailLocked = 0;
    int m_bCancelDisabled = 0;
    int m_iAnalyserPort = 1;
    int m_iAddOnPort = 2;
    std::string m_szEmail;
    int m_bModified = 0;
    int m_bEmailModified = 0;
};
