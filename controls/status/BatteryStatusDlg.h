#pragma once

#include <string>

#include "platform/device/PowerStatus.h"
#include "platform/ui/Dialog.h"
#include "resources/StringTable.h"

class CVardleCtrl;

// What the Battery Status dialog reads from the status control at each refresh.
struct BatteryStatusValues {
    platform::PowerStatus pc;
    bool pcValid = false;     // the control's flag for this dialog
    int currentBattery = -1;  // 1 left, 2 right, 3 external, -1 none
    float leftVoltage = 0;
    float rightVoltage = 0;
    bool lastKnown = false;        // the analyser's values are stale
    int savedBatteryTimeOut = 0;   // seconds
    int savedExternalTimeOut = 0;  // seconds
    int disablingPeriod = 0;       // count of 3.2-second intervals
    int disabled = 0;
};

// The modal dialog that shows the analyser's and the PC's power state and
// the PC's idle time-outs as one text. It holds nothing of its own: every
// refresh reads the status control.
class BatteryStatusDlg : public platform::Dialog {
public:
    static constexpr int IDD = 202;
    static constexpr int IDC_TEXT = 202;
    static constexpr int IDC_REFRESH = 203;
    static constexpr int IDC_HELP = 204;
    static constexpr int IDOK_BUTTON = 210;
    static constexpr int kHelpContext = 10002;

    // pParentWnd: the window the dialog is modal for (the program's main window).
    BatteryStatusDlg(platform::Window* pParentWnd, const res::StringTable& strings);

    // Runs modally with the control as its data source; returns the end code.
    // While it runs, a second run does nothing (-1).
    int DoModalFor(CVardleCtrl& ctrl);

    void SetConnected(int bConnected) { m_bConnected = bConnected; }
    int GetConnected() const { return m_bConnected; }
    // Reads the control again and shows the new text.
    void Refresh();
    const std::string& GetText() const { return m_szText; }

    static std::string BuildText(const res::StringTable& strings, const BatteryStatusValues& v);

protected:
    bool OnInitDialog() override;
    // Enter reaches "&OK" only through its own button: the default handling does nothing.
    void OnOK() override {}

private:
    void OnRefresh();
    void OnHelp();

    const res::StringTable& m_strings;
    CVardleCtrl* m_pCtrl = nullptr;
    int m_bConnected = 0;
    std::string m_szText;
};
