/*
 * Offers the screens of a diagnostics file for export and narrows the caller's map to the ones
 * left ticked. RunModal keeps a copy of the map, OnInitDialog turns its entries into checked rows,
 * and OnOK rebuilds the map from those rows. Each row carries its screen number as item data,
 * which links it back to its map key.
 */
#include "controls/diagnostics/CExtDiagExportDlg.h"

#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

// A menu text without its mnemonics: "&&" reads "and".
std::string PlainText(std::string text) {
    // Pairs go first, because the loop below drops each '&' that is left: "A && &B" becomes "A and
    // B".
    for (size_t at = text.find("&&"); at != std::string::npos; at = text.find("&&", at)) {
        text.replace(at, 2, "and");
    }
    std::string out;
    for (char c : text) {
        if (c != '&') {
            out += c;
        }
    }
    return out;
}

}  // namespace

CExtDiagExportDlg::CExtDiagExportDlg(platform::Window* pParent, const res::StringTable& strings)
    : Dialog(res::dialogs::ExtendedDiagnosticsExport(), pParent), m_strings(strings) {}

int CExtDiagExportDlg::RunModal(const SectionMap& sections) {
    m_sections = sections;
    return DoModal();
}

void CExtDiagExportDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_LIST, m_list);
    platform::DDX_Text(dx, IDC_LOCATION, m_szLocation);
}

bool CExtDiagExportDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | platform::LVS_EX_CHECKBOXES |
                            platform::LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, "", platform::LVCFMT_LEFT, 175);
    m_list.InsertColumn(1, "Exists", platform::LVCFMT_LEFT, 70);
    m_list.InsertColumn(2, "Filename", platform::LVCFMT_LEFT, 750);
    m_szLocation.clear();
    for (int n = 1; n <= 5; ++n) {
        const auto it = m_sections.find(platform::Format("D%d", n));
        // front() below needs a path, so an entry with an empty list is skipped like a missing
        // one.
        if (it == m_sections.end() || it->second.empty()) {
            continue;
        }
        const std::string& path = it->second.front();
        // Skipped screens leave no gap, so the row can differ from the screen: with only D2 and
        // D5, D5 sits in row 1 and keeps 5 as its item data.
        const int row = m_list.InsertItem(
            m_list.GetItemCount(), PlainText(m_strings.Get(static_cast<uint32_t>(264 + n))), n);
        // Only screens with readings are offered, and each is wanted.
        m_list.SetCheck(row, true);
        m_list.SetItemText(row, 2, CFileHelper::GetNameFromPath(path));
        if (CFileHelper::FileExists(path, 0)) {
            m_list.SetItemText(row, 1, "Overwrite");
        }
        if (m_szLocation.empty()) {
            m_szLocation = "Save Location : '" + CFileHelper::GetFolderFromPath(path, 1) + "'";
        }
    }
    UpdateData(false);
    return true;
}

void CExtDiagExportDlg::OnOK() {
    // With nothing ticked the dialog still ends with IDOK, and the map is then empty.
    SectionMap ticked;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!m_list.GetCheck(row)) {
            continue;
        }
        const std::string key = platform::Format("D%d", static_cast<int>(m_list.GetItemData(row)));
        const auto it = m_sections.find(key);
        if (it != m_sections.end()) {
            ticked[key] = it->second;
        }
    }
    m_sections = std::move(ticked);
    EndDialog(platform::IDOK);
}
