/*
 * Declares page 5, whose two remembered numbers let DLine5 leave unchanged texts alone.
 */
#pragma once

#include <array>

#include "controls/diagnostics/CDiagPage.h"
#include "controls/diagnostics/CValueStatic.h"

// Page 5, "Batteries & Voltages": the voltages and the power source from the
// D5 lines.
class CDiagDlgFive : public CDiagPage {
public:
    static constexpr int IDD = 207;
    static constexpr int IDC_STATUS = 259;
    static constexpr int IDC_BOARD = 260;
    static constexpr int IDC_CUVETTE = 261;
    static constexpr int IDC_LEFT = 262;
    static constexpr int IDC_RIGHT = 263;
    static constexpr int IDC_SOURCE = 265;
    static constexpr uint32_t kHelpContext = 30005;

    CDiagDlgFive(platform::Window& parent, CDiagDlg& owner);

    void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int iGKQBAT);

    int GetPageState() const { return m_iState; }

protected:
    bool OnInitDialog() override;
    void OnShowPage(bool bShow) override;

private:
    std::array<CValueStatic, 4> m_values;
    // 0 until the first D5 line after the page is shown or hidden, then 1.
    int m_iState = 0;
    // The source whose text was last written; -1 after a show or hide, so a line with source 0 or
    // above writes its text again.
    int m_iLastSource = -1;
};
