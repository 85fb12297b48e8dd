/*
 * Shows a modal text about the two battery voltages, the computer's power state and its saved
 * time-outs. DoModalFor lends the dialog a control for the length of one run; opening the dialog
 * and the refresh button both go through Refresh, which has BuildText turn the control's values
 * into one string and puts it in the text field. Without a control, refresh and help do nothing.
 * BuildText works from its arguments alone and needs no open dialog.
 */
#include "controls/status/BatteryStatusDlg.h"

#include "controls/status/CVardleCtrl.h"
#include "platform/core/Text.h"
#include "resources/dialogs/VardleDialogs.h"

namespace {

// A voltage as the dialog judges it.
std::string LevelText(const res::StringTable& s, float v, const std::string& lastKnown) {
    // The limits are tried from low to high, so their order matters. 10.5 still takes text 278,
    // 10.8 takes 277 and 11.0 already takes 289.
    const char* level = v <= 1.0f    ? s.Get(280).c_str()
                        : v <= 10.5f ? s.Get(278).c_str()
                        : v < 11.0f  ? s.Get(277).c_str()
                                     : s.Get(289).c_str();
    return level + lastKnown;
}

std::string BatteryFlagText(const res::StringTable& s, int flag) {
    // 9, 10 and 12 are 8 added to 1, 2 and 4: the text of the lower flag is set into text 307. 8
    // alone has a text of its own.
    switch (flag) {
        case 1:
            return s.Get(276);
        case 2:
            return s.Get(277);
        case 4:
            return s.Get(278);
        case 8:
            return s.Get(279);
        case 9:
            return platform::Format(s.Get(307).c_str(), s.Get(276).c_str());
        case 10:
            return platform::Format(s.Get(307).c_str(), s.Get(277).c_str());
        case 12:
            return platform::Format(s.Get(307).c_str(), s.Get(278).c_str());
        // 8 + 2 + 1 has no single text to set in, so the number goes into 307 instead; the default
        // case would show it without that frame.
        case 11:
            return platform::Format(s.Get(307).c_str(),
                                    platform::Format(s.Get(281).c_str(), 11).c_str());
        case 128:
            return s.Get(280);
        case 255:
            return s.Get(282);
        default:
            return platform::Format(s.Get(281).c_str(), flag);
    }
}

}  // namespace

BatteryStatusDlg::BatteryStatusDlg(platform::Window* pParentWnd, const res::StringTable& strings)
    : Dialog(res::dialogs::VardleBatteryStatus(), pParentWnd), m_strings(strings) {
    OnCommand(IDOK_BUTTON, platform::BN_CLICKED, [this] { EndDialog(platform::IDOK); });
    OnCommand(IDC_REFRESH, platform::BN_CLICKED, [this] { OnRefresh(); });
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { OnHelp(); });
    On(platform::WM_HELP, [this](uintptr_t, intptr_t) {
        OnHelp();
        return intptr_t{1};
    });
}

std::string BatteryStatusDlg::BuildText(const res::StringTable& s, const BatteryStatusValues& v) {
    // Follows the source and both voltage texts, but not the computer's own power values.
    const std::string lastKnown = v.lastKnown ? " [Last Known]" : "";

    std::string source;
    switch (v.currentBattery) {
        case 1:
            source = s.Get(297);
            break;
        case 2:
            source = s.Get(298);
            break;
        case 3:
            source = s.Get(299);
            break;
        case -1:
            source = s.Get(280);
            break;
        default:
            source = s.Get(300);
    }
    source += lastKnown;
    std::string text = platform::Format(s.Get(301).c_str(), source.c_str());

    // Readings below 1 are shown as 0: 0.6 becomes 0.0 and takes text 280. Exactly 1.0 is kept,
    // yet takes the same text.
    const float left = v.leftVoltage < 1.0f ? 0.0f : v.leftVoltage;
    const float right = v.rightVoltage < 1.0f ? 0.0f : v.rightVoltage;
    // The table's texts serve as format strings, so a changed text must keep its placeholders in
    // the number, order and type of these arguments.
    text += platform::Format(s.Get(302).c_str(), static_cast<double>(left),
                             LevelText(s, left, lastKnown).c_str(), static_cast<double>(right),
                             LevelText(s, right, lastKnown).c_str());

    std::string charge;
    // 255 percent and a time of -1 mark unknown values, as in the Windows power status. Without a
    // percentage, the time is left out too.
    if (v.pc.batteryLifePercent != 255 && v.pc.batteryLifeTime != -1) {
        charge = platform::Format(s.Get(283).c_str(), v.pc.batteryLifePercent, v.pc.batteryLifeTime,
                                  v.pc.batteryFullLifeTime);
    } else if (v.pc.batteryLifePercent != 255) {
        charge = platform::Format(s.Get(285).c_str(), v.pc.batteryLifePercent);
    } else {
        charge = s.Get(284);
    }
    std::string external;
    switch (v.pc.acLineStatus) {
        case 0:
            external = s.Get(272);
            break;
        case 1:
            external = s.Get(273);
            break;
        case 255:
            external = s.Get(274);
            break;
        default:
            external = platform::Format(s.Get(275).c_str(), v.pc.acLineStatus);
    }
    text += platform::Format(s.Get(306).c_str(), BatteryFlagText(s, v.pc.batteryFlag).c_str(),
                             charge.c_str(), external.c_str());

    if (v.pcValid) {
        // The period counts steps of 3.2 s: 75 of them are 240 s, or 4 minutes. The same minutes
        // and state go with both time-outs.
        const double minutes = v.disablingPeriod * 3.2 / 60.0;
        const char* state = v.disabled ? s.Get(309).c_str() : s.Get(310).c_str();
        text += platform::Format(s.Get(308).c_str(), v.savedBatteryTimeOut / 60, minutes, state,
                                 v.savedExternalTimeOut / 60, minutes, state);
    }
    return text;
}

int BatteryStatusDlg::DoModalFor(CVardleCtrl& ctrl) {
    // Returns before m_pCtrl is touched, so the dialog already open keeps its own control.
    if (IsWindow()) {
        return -1;
    }
    // Set before DoModal because OnInitDialog already reads through it, and cleared afterwards so
    // that no pointer is kept past the call. The control must live until DoModal returns.
    m_pCtrl = &ctrl;
    const int code = DoModal();
    m_pCtrl = nullptr;
    return code;
}

bool BatteryStatusDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    Refresh();
    return true;
}

void BatteryStatusDlg::Refresh() {
    if (!m_pCtrl) {
        return;
    }
    m_szText = BuildText(m_strings, m_pCtrl->GetBatteryStatusValues());
    if (IsWindow()) {
        SetDlgItemText(IDC_TEXT, m_szText);
    }
}

void BatteryStatusDlg::OnRefresh() {
    if (m_pCtrl) {
        // Has the control read the power state again before the text is rebuilt; Refresh alone
        // shows what the control already holds.
        m_pCtrl->ReadPCPowerStatus();
        Refresh();
    }
}

void BatteryStatusDlg::OnHelp() {
    if (m_pCtrl) {
        m_pCtrl->FireGetHelp(kHelpContext);
    }
}
