#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "resources/StringTable.h"

// "Closed System Graphing Options": the axis ranges of the three traces.
// Each edit is checked when the person leaves it, all of them on OK; a
// range keeps its maximum at least 100 (Cr) or 10 (dC, Sr) above its
// minimum. The runner takes the ranges back after OK when m_bChanged is set.
class CGraphOptionsDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t IDD = 202;
    // Posted to the dialog when an edit lost the focus; wParam its id.
    static constexpr uint32_t UM_VALIDATE_GRAPH_EDIT = 0x753;
    static constexpr uint32_t IDC_OK = 210;
    static constexpr uint32_t IDC_CANCEL = 211;
    static constexpr uint32_t IDC_CR_MIN = 216;
    static constexpr uint32_t IDC_CR_MAX = 217;
    static constexpr uint32_t IDC_DC_MIN = 218;
    static constexpr uint32_t IDC_DC_MAX = 219;
    static constexpr uint32_t IDC_SR_MIN = 220;
    static constexpr uint32_t IDC_SR_MAX = 221;
    static constexpr uint32_t IDC_HELP = 222;
    static constexpr uint32_t kHelpContext = 25002;

    CGraphOptionsDlg(platform::Window* parent, const res::StringTable& strings);

    // In and out: maximum Cr, dC, Sr, then minimum Cr, dC, Sr.
    std::array<int32_t, 6> m_ranges{};
    std::string m_szHelpFile;
    int m_bChanged = 0;

    // Checks one edit (warning on a bad entry); true when it is good.
    bool ValidateEdit(uint32_t id, bool bFromFocusChange);

protected:
    bool OnInitDialog() override;
    int CheckField(uint32_t id, bool afterFocusLoss) override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    struct Range {
        int32_t minimum;
        int32_t maximum;
        uint32_t warningId;
    };
    Range RangeOf(uint32_t id) const;
    int32_t& ValueOf(uint32_t id);
    void ShowValue(uint32_t id);

    const res::StringTable& m_strings;
};
