/*
 * Runs the dialog that loads a user file, lets two COM ports and an e-mail address be changed, and
 * writes the file back on OK. The spin buttons, the default button and the e-mail box change
 * m_UserFile.m_Block1 at once, while typed port numbers reach it in OnOK, after the data exchange
 * has checked them. m_bModified covers the ports and m_bEmailModified the address; if both are 0,
 * OnOK closes without asking. The file path, add-on and lock settings must be set before the
 * dialog opens, because OnInitDialog reads them while filling the controls.
 */
#include "controls/users/Preferences.h"

#include "controls/users/CMendraCtrl.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraLoginDialogs.h"

namespace {

// These ids must match the dialog template, since the handlers and the data exchange find their
// controls by them.
constexpr uint32_t kIdAnalyserEdit = 426;
constexpr uint32_t kIdAnalyserSpin = 394;
constexpr uint32_t kIdAddOnEdit = 427;
constexpr uint32_t kIdAddOnSpin = 398;
constexpr uint32_t kIdDefaultPorts = 382;
constexpr uint32_t kIdEmail = 276;
constexpr uint32_t kIdHelp = 277;

}  // namespace

int CheckComPortConflict(platform::Host& host, int analyserPort, int addOnPort, int addOnType,
                         int showMessage) {
    // Ports 3 and 3 with type 0 give 1, as the second port is not in use; with another type the
    // same ports give 0.
    if (addOnType == 0 || analyserPort != addOnPort) {
        return 1;
    }
    if (showMessage == 1) {
        const std::string name = CPluginTexts().GetPluginName(addOnType, 0);
        host.MessageBox(platform::Format("ComPort Error\r\nPELNO and Add-On (%s) are both on "
                                         "ComPort %d",
                                         name.c_str(), analyserPort),
                        CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return 0;
}

Preferences::Preferences(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::Preferences(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_UserFile(ctrl.GetHost()) {
    // Returning 0 lets the spin button carry out its step; for UDN_DELTAPOS a nonzero result would
    // refuse it.
    OnNotify(kIdAnalyserSpin, platform::UDN_DELTAPOS, [this](platform::NMHDR& hdr) {
        OnSpin(hdr, m_UserFile.m_Block1.AnalyserPort);
        return intptr_t{0};
    });
    OnNotify(kIdAddOnSpin, platform::UDN_DELTAPOS, [this](platform::NMHDR& hdr) {
        OnSpin(hdr, m_UserFile.m_Block1.AddOnPort);
        return intptr_t{0};
    });
    // Handling both notifications is harmless, because OnEmailChange works everything out again
    // from the current text.
    OnCommand(kIdEmail, platform::EN_CHANGE, [this] { OnEmailChange(); });
    OnCommand(kIdEmail, platform::EN_KILLFOCUS, [this] { OnEmailChange(); });
    OnCommand(kIdDefaultPorts, platform::BN_CLICKED, [this] { OnDefaultPorts(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] {
        GetUi()->GetHost().Help(m_szHelpFile, platform::HELP_CONTEXT, kHelpContext);
    });
    SetHelpContext(m_szHelpFile, kHelpContext);
}

// Runs in both directions: it fills the controls when the dialog opens and reads them back in
// OnOK. The DDX_Control lines attach the member objects, which cannot be used on their windows
// before that.
void Preferences::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdAnalyserSpin, m_AnalyserSpin);
    platform::DDX_Control(dx, kIdAddOnSpin, m_AddOnSpin);
    platform::DDX_Control(dx, kIdAnalyserEdit, m_AnalyserEdit);
    platform::DDX_Control(dx, kIdAddOnEdit, m_AddOnEdit);
    platform::DDX_Control(dx, kIdEmail, m_EmailEdit);
    platform::DDX_Text(dx, kIdAnalyserEdit, m_iAnalyserPort);
    platform::DDV_MinMaxInt(dx, m_iAnalyserPort, kMinPort, kMaxPort);
    // Without an add-on its port is not edited, so it is not checked either.
    if (m_bAddOnInUse != 0) {
        platform::DDX_Text(dx, kIdAddOnEdit, m_iAddOnPort);
        platform::DDV_MinMaxInt(dx, m_iAddOnPort, kMinPort, kMaxPort);
    } else if (!dx.m_bSaveAndValidate) {
        // The port is still shown when filling; when saving, the field is skipped and m_iAddOnPort
        // keeps its loaded value.
        platform::DDX_Text(dx, kIdAddOnEdit, m_iAddOnPort);
    }
}

bool Preferences::OnInitDialog() {
    // Repeated from the constructor, because SetHelpFile can be called only after construction and
    // may have changed the path.
    SetHelpContext(m_szHelpFile, kHelpContext);
    if (!m_szUserFile.empty()) {
        // A failed load ends in the default details, just as a missing path does, so the dialog
        // opens in either case.
        if (m_UserFile.Load(m_szUserFile, 0) != 1) {
            m_UserFile.SetDefaultUserDetails();
        }
    } else {
        m_UserFile.SetDefaultUserDetails();
    }
    m_szEmail = m_UserFile.m_Block1.Email;
    m_iAnalyserPort = m_UserFile.m_Block1.AnalyserPort;
    // The add-on's own port is shown and kept even while no add-on is in use:
    // showing a default there would replace it on OK.
    m_iAddOnPort = m_UserFile.m_Block1.AddOnPort;

    // The base call does the first data exchange, so the port members must be filled before it and
    // the control members used after it.
    platform::Dialog::OnInitDialog();
    m_EmailEdit.SetLimitText(kEmailChars);
    m_EmailEdit.SetWindowText(m_szEmail);
    if (m_bEmailLocked == 1) {
        m_EmailEdit.EnableWindow(false);
    }
    if (m_bCancelDisabled == 1) {
        if (platform::Window* cancel = GetDlgItem(platform::IDCANCEL)) {
            cancel->EnableWindow(false);
        }
    }
    SetWindowText(
        platform::Format(m_ctrl.Strings().Get(203).c_str(), m_UserFile.m_Block1.UserName.c_str()));
    m_AnalyserSpin.SetRange(kMinPort, kMaxPort);
    m_AddOnSpin.SetRange(kMinPort, kMaxPort);
    m_AnalyserSpin.SetBuddy(&m_AnalyserEdit);
    m_AddOnSpin.SetBuddy(&m_AddOnEdit);
    m_AnalyserSpin.SetPos(m_iAnalyserPort);
    m_AddOnSpin.SetPos(m_iAddOnPort);
    m_AnalyserEdit.SetWindowText(platform::Format("%d", m_iAnalyserPort));
    m_AddOnEdit.SetWindowText(platform::Format("%d", m_iAddOnPort));
    if (m_bAddOnInUse == 0) {
        m_AddOnSpin.EnableWindow(false);
        m_AddOnEdit.EnableWindow(false);
        SetDlgItemText(kIdDefaultPorts, "Use Default Com Port");
    } else {
        SetDlgItemText(kIdDefaultPorts, "Use Default Com Ports");
    }
    // Cleared last, because filling the controls can trigger the same change handlers as the
    // user's typing, which must not count as an edit.
    m_bModified = 0;
    m_bEmailModified = 0;
    return true;
}

// Works out the position the button is about to take and limits it to the port range: 99 plus 1
// becomes 99, and 1 minus 1 becomes 1. The cast holds for UDN_DELTAPOS alone, whose header is the
// start of an NMUPDOWN.
void Preferences::OnSpin(platform::NMHDR& hdr, int16_t& port) {
    const auto& ud = reinterpret_cast<platform::NMUPDOWN&>(hdr);
    int value = ud.iPos + ud.iDelta;
    if (value <= 0) {
        value = kMinPort;
    } else if (value >= kMaxPort + 1) {
        value = kMaxPort;
    }
    if (value != port) {
        port = static_cast<int16_t>(value);
        m_bModified = 1;
    }
}

void Preferences::OnEmailChange() {
    // The notification can arrive while the edit has no window, and there is then no text to read.
    if (!m_EmailEdit.IsWindow()) {
        return;
    }
    // Measured against the address as loaded, so that typing it again in
    // other letter case is no change.
    const std::string text = m_EmailEdit.GetWindowText();
    m_UserFile.m_Block1.Email = text;
    // With AB loaded, ab gives 0 and abc gives 1; typing AB again sets the flag back to 0.
    m_bEmailModified = platform::CompareNoCase(text, m_szEmail) != 0 ? 1 : 0;
}

// Writes the defaults to the edits as well as to the block, because OnOK reads the edits again and
// would otherwise put the old numbers back.
void Preferences::OnDefaultPorts() {
    int analyserPort = 0;
    int addOnPort = 0;
    CUserFile::GetDefaultComPorts(analyserPort, addOnPort);
    m_AnalyserSpin.SetPos(analyserPort);
    m_AnalyserEdit.SetWindowText(platform::Format("%d", analyserPort));
    if (m_UserFile.m_Block1.AnalyserPort != analyserPort) {
        m_UserFile.m_Block1.AnalyserPort = static_cast<int16_t>(analyserPort);
        m_bModified = 1;
    }
    if (m_bAddOnInUse != 0) {
        m_AddOnSpin.SetPos(addOnPort);
        m_AddOnEdit.SetWindowText(platform::Format("%d", addOnPort));
        if (m_UserFile.m_Block1.AddOnPort != addOnPort) {
            m_UserFile.m_Block1.AddOnPort = static_cast<int16_t>(addOnPort);
            m_bModified = 1;
        }
    }
}

void Preferences::OnOK() {
    // A port that is not a number from 1 to 99 fails the exchange, and the dialog stays open.
    if (!UpdateData(true)) {
        return;
    }
    UserIdentityBlock& b1 = m_UserFile.m_Block1;
    // Finds ports that were typed; a port set by a spin button or the default button is already in
    // the block and has set m_bModified.
    if (b1.AnalyserPort != m_iAnalyserPort) {
        b1.AnalyserPort = static_cast<int16_t>(m_iAnalyserPort);
        m_bModified = 1;
    }
    if (m_bAddOnInUse != 0 && b1.AddOnPort != m_iAddOnPort) {
        b1.AddOnPort = static_cast<int16_t>(m_iAddOnPort);
        m_bModified = 1;
    }
    platform::Host& host = GetUi()->GetHost();
    // Tested before the unchanged case, so a file loaded with both ports on 3 cannot be accepted
    // as it is while an add-on is in use.
    if (m_bAddOnInUse != 0 && b1.AnalyserPort == b1.AddOnPort) {
        host.MessageBox(platform::Format("PELNO ComPort [%d] is the same as KFL Com Port [%d].\r\n"
                                         "Communication with KFL will fail.",
                                         b1.AnalyserPort, b1.AddOnPort),
                        CFileHelper::kCaption, platform::MB_OK);
        return;
    }
    if (m_bModified == 0 && m_bEmailModified == 0) {
        EndDialog(platform::IDOK);
        return;
    }
    switch (host.MessageBox(m_ctrl.Strings().Get(69), CFileHelper::kCaption,
                            platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
        case platform::IDYES:
            // This check goes by the add-on type, so it also covers a type other than 0 while
            // m_bAddOnInUse is 0, which the test above lets through.
            if (CheckComPortConflict(host, b1.AnalyserPort, b1.AddOnPort, m_iAddOnType, 1) == 0) {
                return;
            }
            // A save that failed has been reported; the preferences stay open
            // rather than be taken as saved.
            if (m_UserFile.DoSave(m_szUserFile) != 1) {
                return;
            }
            EndDialog(platform::IDOK);
            return;
        // The file is not written, but m_UserFile keeps the edits and IsModified still reports
        // them, so a caller reading the ports afterwards gets the edited values.
        case platform::IDNO:
            EndDialog(platform::IDOK);
            return;
        default:
            return;
    }
}
