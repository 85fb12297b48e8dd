#pragma once

#include <array>

#include "controls/diagnostics/StoredZeroSet.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"

class CDiagDlg;

// "Stored Zero Values": the analyser's seven stored zero sets, one row each.
// Sets that arrive while it is open show at once.
class CStoredZeroDlg : public platform::Dialog {
public:
    static constexpr int IDD = 204;
    static constexpr int IDC_LIST = 215;
    static constexpr int IDC_HELP_BUTTON = 277;
    static constexpr uint32_t kHelpContext = 30008;
    static constexpr int kSets = 7;

    CStoredZeroDlg(platform::Window* pParent, CDiagDlg& owner);

    int RunModal() { return DoModal(); }
    // Only idx 1 to 7.
    void SetZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay, int iMonth,
                    int iHour);
    void SetZeroSet(int idx, const StoredZeroSet& set);
    const StoredZeroSet& GetZeroSet(int idx) const;
    platform::ListView& GetList() { return m_list; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    void ShowSet(int idx);

    CDiagDlg& m_owner;
    platform::ListView m_list;
    std::array<StoredZeroSet, kSets> m_sets{};
};
