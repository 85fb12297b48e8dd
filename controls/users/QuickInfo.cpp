/*
 * Turns the parameter blocks in the m_B members into a short and a detailed text and shows one of
 * them at a time in a dialog with two tabs. Refresh rebuilds both texts, while a tab change just
 * swaps in the stored one. Update Data puts a waiting notice in their place and asks the control
 * for new data, so the notice stays until the texts are built again. SetOnline affects the header
 * line of the texts, and SetInstrumentState the update button. GetLogText builds both texts afresh
 * and joins them for a log.
 */
#include "controls/users/QuickInfo.h"

#include "controls/users/CMendraCtrl.h"
#include "lib/records/CBLine1Texts.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CInstrumentTypeTexts.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "platform/ui/TabCtrl.h"
#include "resources/dialogs/MendraInfoDialogs.h"

using platform::Format;

namespace {

double D(float v) {
    return static_cast<double>(v);
}

}  // namespace

const platform::DialogTemplate& QuickInfo::Template() {
    return res::dialogs::QuickInfo();
}

QuickInfo::QuickInfo(platform::Ui& ui, CMendraCtrl& ctrl) : Dialog(Template(), ui), m_ctrl(ctrl) {
    // TCN_SELCHANGE arrives after the selection has moved, so OnTabChange can read the new tab
    // from the control.
    OnNotify(IDC_TAB, platform::TCN_SELCHANGE, [this](platform::NMHDR&) {
        OnTabChange();
        return intptr_t{0};
    });
    OnCommand(IDC_UPDATE, platform::BN_CLICKED, [this] { OnUpdateData(); });
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
    // Closing goes through OnClose, so that the texts are cleared before the dialog ends.
    On(platform::WM_CLOSE, [this](uintptr_t, intptr_t) {
        OnClose();
        return intptr_t{0};
    });
}

bool QuickInfo::OnInitDialog() {
    // Set by hand to agree with SetCurSel(0) below, because selecting a tab from code sends no
    // TCN_SELCHANGE.
    m_iSelectedTab = 0;
    if (auto* tab = GetDlgItemAs<platform::TabCtrl>(IDC_TAB)) {
        tab->InsertItem(0, "&Quick Info");
        tab->InsertItem(1, "&Details");
    }
    // Fills the text box and sets the button state, as this method does not call the base version.
    Refresh();
    if (auto* tab = GetDlgItemAs<platform::TabCtrl>(IDC_TAB)) {
        tab->SetCurSel(0);
    }
    return true;
}

void QuickInfo::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, IDC_TEXT, m_szEditText);
}

// Can be called without an open window: the texts are then stored and the data exchange is
// skipped. A selected tab other than 1 gives the quick text.
void QuickInfo::Refresh() {
    m_szQuickText = BuildQuickText();
    m_szDetailsText = BuildDetailsText();
    m_szEditText = m_iSelectedTab == 1 ? m_szDetailsText : m_szQuickText;
    UpdateButton();
    if (IsWindow()) {
        UpdateData(false);
    }
}

void QuickInfo::SetOnline(int bOnline) {
    if (bOnline == m_bOnline) {
        return;
    }
    m_bOnline = bOnline;
    // Without a window just the flag is stored, and OnInitDialog builds the header from it later.
    if (IsWindow()) {
        Refresh();
    }
}

void QuickInfo::SetInstrumentState(int iMode, int iRecordingIDX, int iPluginState) {
    // The recording index counts too: a recording that starts in data mode
    // must disable Update Data.
    const bool changed =
        iMode != m_iMode || iRecordingIDX != m_iRecordingIDX || iPluginState != m_iPluginState;
    m_iMode = iMode;
    m_iRecordingIDX = iRecordingIDX;
    m_iPluginState = iPluginState;
    if (changed) {
        UpdateButton();
    }
}

// Needs data mode, a recording index of 0, 2 or -1, and a plugin state of 0 or below. In data
// mode, index 0 with plugin state 0 allows the update; index 1 or plugin state 1 blocks it.
bool QuickInfo::IsUpdateAllowed() const {
    const bool recordingAllows =
        m_iRecordingIDX == 0 || m_iRecordingIDX == 2 || m_iRecordingIDX == -1;
    return m_iMode == kDataMode && recordingAllows && m_iPluginState <= 0;
}

void QuickInfo::UpdateButton() {
    // There is no button before the dialog is created; the state set until then takes effect when
    // OnInitDialog calls Refresh.
    if (Window* button = GetDlgItem(IDC_UPDATE)) {
        button->EnableWindow(IsUpdateAllowed());
    }
}

void QuickInfo::OnTabChange() {
    auto* tab = GetDlgItemAs<platform::TabCtrl>(IDC_TAB);
    // Choosing the current tab again changes nothing, so the text box is not rewritten.
    if (tab == nullptr || tab->GetCurSel() == m_iSelectedTab) {
        return;
    }
    m_iSelectedTab = tab->GetCurSel();
    m_szEditText = m_iSelectedTab == 1 ? m_szDetailsText : m_szQuickText;
    UpdateData(false);
}

void QuickInfo::OnUpdateData() {
    const std::string waiting = "Requesting Parameters Update.\r\n\tPlease Wait...";
    // Both stored texts get the notice, so that switching tabs during the wait does not bring back
    // old values.
    m_szQuickText = waiting;
    m_szDetailsText = waiting;
    m_szEditText = waiting;
    UpdateData(false);
    // Fired last: if the control answers within this call, the new texts replace the notice and
    // not the other way round.
    m_ctrl.FireRequestDataUpdate();
}

void QuickInfo::OnClose() {
    m_szQuickText.clear();
    m_szDetailsText.clear();
    m_szEditText.clear();
    // Must come before EndDialog, while the text box can still be written.
    UpdateData(false);
    EndDialog(platform::IDCANCEL);
}

std::string QuickInfo::OnlineHeader() const {
    // A value other than 1 reads as off line.
    return m_bOnline == 1 ? "****** PELNO - ON Line ******\r\n"
                          : "****** PELNO - OFF Line ******\r\n";
}

std::string QuickInfo::InstrumentTypeName() const {
    return CInstrumentTypeTexts().GetTypeName(m_B8.iPLNType);
}

std::string QuickInfo::GetMemoryText() const {
    const res::StringTable& s = m_ctrl.Strings();
    // With 1000 records free, 1023 - 1000 gives 23 in use. If the check does not return 1, a fixed
    // text without numbers is returned.
    if (CMendraCtrl::CheckMemory(m_B8.iCheckSum, m_B8.iRecPtr, m_B8.iFreeRec) == 1) {
        // Records in use are counted against the same 1023 as the check.
        return Format(s.Get(201).c_str(), m_B8.iFreeRec,
                      CMendraCtrl::kMemoryRecords - m_B8.iFreeRec);
    }
    return s.Get(202);
}

// Builds the summary from string resources whose placeholders must match the arguments in number,
// order and type. Some results, such as the serial text, are formatted first and then inserted
// into a larger string.
std::string QuickInfo::BuildQuickText() {
    const res::StringTable& s = m_ctrl.Strings();
    CBLine2Texts b2;
    CBLine4Texts b4;
    std::string text = OnlineHeader();

    const std::string serial = Format(s.Get(35).c_str(), m_B8.iSN, D(m_B8.fPROMVER));
    text += Format(s.Get(36).c_str(), GetMemoryText().c_str(), InstrumentTypeName().c_str(),
                   serial.c_str());

    CHqvFile hqv(m_szAppPath);
    hqv.SetProbeType(m_B3.ProbeBaseType);
    // Copied before SetChamberType runs on the same object, since the lookups leave their results
    // in its members.
    const std::string probeName = hqv.m_ProbeName;
    hqv.SetChamberType(m_B3.ProbeBaseType, m_B3.ChamberType, m_B3.LightType, 1);
    const std::string chamberName = hqv.m_ChamberName + hqv.m_LightSuffix;
    text += Format("Parameters Settings\r\n\tSystem\t\t\t= %s\r\n\tProbe\t\t\t= %s\r\n",
                   probeName.c_str(), chamberName.c_str());

    hqv.SetProbeClassText(m_B2.iProbeType);
    std::string classText = hqv.m_ProbeClassText;
    // Types 4, 5 and 6 also say whether the probe is connected, with string 82 for yes and 81 for
    // no; types 3 and 7 get no such addition.
    if (m_B2.iProbeType >= 4 && m_B2.iProbeType <= 6) {
        classText += m_iProbeConnected != 0 ? s.Get(82) : s.Get(81);
    }
    std::string pump;
    // The string ids run against the modes: 0 takes string 40 and 1 takes string 39. Another mode,
    // say 2, is shown as "Pump Mode Error [2]".
    switch (m_B1.iPumpMode) {
        case 0:
            pump = s.Get(40);
            break;
        case 1:
            pump = s.Get(39);
            break;
        default:
            pump = Format("Pump Mode Error [%d]", m_B1.iPumpMode);
    }
    text += Format(s.Get(38).c_str(), classText.c_str(), pump.c_str());

    // Kept in a variable because it is used twice, in the control settings and again in the last
    // section.
    const std::string tempText = b4.GetTempControlText(static_cast<float>(m_B4.iControlT));
    const std::string controls =
        Format(s.Get(41).c_str(), m_B4.iControlC, m_B4.iControlH,
               b4.GetH2OUnitText(m_B4.iHType).c_str(), tempText.c_str(), m_B4.iControlP);
    text +=
        Format(s.Get(46).c_str(), controls.c_str(), b4.GetCO2ControlText(m_B4.iCType, 1).c_str(),
               b4.GetH2OControlText(m_B4.iHType, 1).c_str());

    // The fraction is shown as a percentage here, so 0.5 becomes 50; the details text prints it
    // unscaled.
    const std::string factors =
        Format(s.Get(50).c_str(), D(m_B2.fTrans), D(m_B2.fRB), D(m_B2.fRSFract) * 100.0);
    // Type 0 has a fixed text, while other types have their number put into string 51.
    const std::string par =
        m_B2.iPARType != 0 ? Format(s.Get(51).c_str(), m_B2.iPARType) : s.Get(52);
    text += Format(s.Get(53).c_str(), b2.GetLightTypeText(m_B2.iLightType, 0).c_str(),
                   factors.c_str(), par.c_str(), tempText.c_str());
    return text;
}

// Goes through the blocks in the order 8, 1, 2, 3, 4, 5, 7 and mostly puts the text for a code
// straight after its raw number, so an unexpected code can still be read.
std::string QuickInfo::BuildDetailsText() {
    const res::StringTable& s = m_ctrl.Strings();
    CBLine1Texts b1;
    CBLine2Texts b2;
    CBLine4Texts b4;
    std::string text = OnlineHeader() + s.Get(84);

    text += Format(s.Get(25).c_str(), m_B8.iCheckSum, m_B8.iRecPtr, m_B8.iFreeRec,
                   GetMemoryText().c_str(), D(m_B8.fPROMVER), m_B8.iSN, m_B8.iPLNType,
                   InstrumentTypeName().c_str(), m_B8.iDATAFREQ);

    text += Format(s.Get(213).c_str(), m_B1.iZType, b1.GetZeroTypeText(m_B1.iZType, 0).c_str(),
                   m_B1.iAVBit, m_B1.iSampleFlow, m_B1.iPumpMode,
                   b1.GetPumpModeText(m_B1.iPumpMode).c_str(), m_B1.iRecTimeStore,
                   b1.GetRecordingIntervalText(m_B1.iRecTimeStore, 0).c_str());

    CHqvFile hqv(m_szAppPath);
    hqv.SetProbeClassText(m_B2.iProbeType);
    text += Format(s.Get(205).c_str(), m_B2.iProbeType, hqv.m_ProbeClassText.c_str(), m_B2.iLTCal,
                   b2.GetLeafTempMethodText(m_B2.iLTCal).c_str(), D(m_B2.fTrans), D(m_B2.fRB),
                   m_B2.iPARType, b2.GetLightControlText(m_B2.iPARType).c_str(), m_B2.iLightType,
                   b2.GetLightTypeText(m_B2.iLightType, 0).c_str(), D(m_B2.fRSFract));

    text += Format(s.Get(206).c_str(), D(m_B3.fDeltaCool), D(m_B3.fMaxCool), m_B3.fMaxQ,
                   D(m_B3.fRadX), D(m_B3.fFlowZero), D(m_B3.fFlowX), D(m_B3.fPARX));

    // The unit after iControlH follows from iHType, so the two must come from the same block.
    text += Format(s.Get(207).c_str(), D(m_B4.fLAR), D(m_B4.fFlow), m_B4.iControlC, m_B4.iControlH,
                   b4.GetH2OUnitText(m_B4.iHType).c_str(), m_B4.iControlT,
                   b4.GetTempControlText(static_cast<float>(m_B4.iControlT)).c_str(),
                   m_B4.iControlP, m_B4.iCType, b4.GetCO2ControlText(m_B4.iCType, 1).c_str(),
                   m_B4.iHType, b4.GetH2OControlText(m_B4.iHType, 1).c_str());

    text += Format(s.Get(208).c_str(), m_B5.iLowC, m_B5.iLowH, m_B5.iHighC, m_B5.iHighH,
                   m_B5.iCDiff, m_B5.iHDiff, m_B5.iCalCO2, D(m_B5.fCalH2O));

    // String 209 takes the eight factors by position, 0 to 7, so their order in the array decides
    // which label each one gets.
    const auto& f = m_B7.factors;
    text += Format(s.Get(209).c_str(), D(f[0]), D(f[1]), D(f[2]), D(f[3]), D(f[4]), D(f[5]),
                   D(f[6]), D(f[7]));
    return text;
}

// Needs no open window. It replaces the stored texts but not m_szEditText, so an open dialog keeps
// its present text until the next tab change or Refresh.
std::string QuickInfo::GetLogText() {
    m_szQuickText = BuildQuickText();
    m_szDetailsText = BuildDetailsText();
    return "\r\n********Pelno Parameter Details********\r\n" + m_szDetailsText +
           "\r\n********Pelno Parameter Quick Info********\r\n" + m_szQuickText;
}
