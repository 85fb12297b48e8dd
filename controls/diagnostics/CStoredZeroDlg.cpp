/*
 * Keeps the stored zero sets in an array and mirrors them into list rows. SetZeroSet stores a set
 * whether or not the list has a window, and OnInitDialog later fills the rows from the array.
 * While the list exists, ShowSet writes a new set straight into its row. Set numbers start at 1,
 * array indexes at 0.
 */
#include "controls/diagnostics/CStoredZeroDlg.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "platform/core/Text.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

const platform::Font kDialogFont = platform::Font::FromPoints("MS Sans Serif", 8);
constexpr int kColumnMargin = 15;

}  // namespace

CStoredZeroDlg::CStoredZeroDlg(platform::Window* pParent, CDiagDlg& owner)
    : Dialog(res::dialogs::StoredZeroValues(), pParent), m_owner(owner) {
    OnCommand(IDC_HELP_BUTTON, platform::BN_CLICKED, [this] { m_owner.ShowHelp(kHelpContext); });
}

void CStoredZeroDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_LIST, m_list);
}

bool CStoredZeroDlg::OnInitDialog() {
    const bool bFocus = Dialog::OnInitDialog();
    // A list that already has its columns keeps them and its rows; otherwise both are built from
    // nothing.
    if (m_list.GetColumnCount() <= 1) {
        m_list.DeleteAllItems();
        while (m_list.GetColumnCount() > 0) {
            m_list.DeleteColumn(0);
        }
        struct Column {
            const char* title;
            const char* sample;
        };
        const std::string& date = m_owner.Strings().Get(273);
        const Column columns[] = {{" ", " "},         {"CO2 R", "CO2 R"}, {"CO2 A", "CO2 A"},
                                  {"H2O R", "H2O R"}, {"H2O A", "H2O A"}, {"Date       ", nullptr}};
        for (int i = 0; i < 6; ++i) {
            // The date column has no sample of its own, so its width is measured from string 273
            // instead of its title.
            const std::string sample = columns[i].sample ? columns[i].sample : date;
            m_list.InsertColumn(i, columns[i].title, platform::LVCFMT_LEFT,
                                kDialogFont.Width(sample) + kColumnMargin);
        }
        for (int k = 1; k <= kSets; ++k) {
            m_list.InsertItem(k - 1, platform::Format("%d", k));
        }
    }
    for (int k = 1; k <= kSets; ++k) {
        ShowSet(k);
    }
    return bFocus;
}

void CStoredZeroDlg::SetZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                                int iMonth, int iHour) {
    // The values are passed by position, with the month before the day, the reverse of this
    // method's parameters.
    SetZeroSet(idx, StoredZeroSet{fRZH, fAZH, fRZC, fAZC, iMonth, iDay, iHour});
}

void CStoredZeroDlg::SetZeroSet(int idx, const StoredZeroSet& set) {
    if (idx < 1 || idx > kSets) {
        return;
    }
    m_sets[static_cast<size_t>(idx - 1)] = set;
    if (m_list.IsWindow()) {
        ShowSet(idx);
    }
}

const StoredZeroSet& CStoredZeroDlg::GetZeroSet(int idx) const {
    // An index outside 1 to 7 yields this shared default set, so the returned reference is valid
    // for any input.
    static const StoredZeroSet none;
    return idx >= 1 && idx <= kSets ? m_sets[static_cast<size_t>(idx - 1)] : none;
}

void CStoredZeroDlg::ShowSet(int idx) {
    const std::string label = platform::Format("%d", idx);
    // The row is found by its label, not its position; when no row carries the label, nothing is
    // written.
    int row = -1;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (m_list.GetItemText(i, 0) == label) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        return;
    }
    const StoredZeroSet& s = m_sets[static_cast<size_t>(idx - 1)];
    const std::string& whole = m_owner.Strings().Get(19003);
    // Columns show CO2 before H2O, while SetZeroSet takes the H2O values first.
    for (const auto& [column, value] :
         {std::pair{1, s.fRZC}, std::pair{2, s.fAZC}, std::pair{3, s.fRZH}, std::pair{4, s.fAZH}}) {
        m_list.SetItemText(row, column,
                           platform::Format(whole.c_str(), static_cast<double>(value)));
    }
    m_list.SetItemText(
        row, 5, platform::Format(m_owner.Strings().Get(274).c_str(), s.iDay, s.iMonth, s.iHour));
}

void CStoredZeroDlg::OnOK() {
    // With the rows gone, ShowSet finds no label, so a set arriving during closing is stored but
    // not drawn.
    m_list.DeleteAllItems();
    m_list.EnableWindow(false);
    EndDialog(platform::IDOK);
}
