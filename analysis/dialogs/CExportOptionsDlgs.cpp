/*
 * Runs two small check box dialogs that edit single bits of one flags word, which is handed in by
 * the caller and read back from the public member afterwards. A shared base wires each box to its
 * bit; a click updates the word, sets the changed mark and redraws through the virtual Show, where
 * the derived dialogs also enable dependent boxes. The file type must be set before the dialog
 * opens, since it decides which controls appear. Only the header dialog checks the choice before
 * it closes with OK.
 */
#include "analysis/dialogs/CExportOptionsDlgs.h"

#include "analysis/dialogs/ExportFlags.h"
#include "resources/dialogs/TabrixDialogs.h"

using namespace exportflags;

namespace {

constexpr int kDumpFile = 9000;
constexpr int kDataFile = 8000;
constexpr int kRecalculatedFile = 10000;
constexpr int kClosedSystemFile = 11000;

void Check(platform::Window& dlg, uint32_t id, int32_t flags, int32_t bit) {
    dlg.CheckDlgButton(id, (flags & bit) != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
}

}  // namespace

// A control the dialog does not have is skipped silently, so callers need not test for it.
void ShowDlgItem(platform::Window& dlg, uint32_t id, bool show) {
    if (platform::Window* w = dlg.GetDlgItem(id)) {
        w->ShowWindow(show ? platform::SW_SHOW : platform::SW_HIDE);
    }
}

void EnableDlgItem(platform::Window& dlg, uint32_t id, bool enable) {
    if (platform::Window* w = dlg.GetDlgItem(id)) {
        w->EnableWindow(enable);
    }
}

CExportFlagsDlg::CExportFlagsDlg(const platform::DialogTemplate& tmpl, platform::Window* parent,
                                 std::vector<std::pair<uint32_t, int32_t>> boxes,
                                 uint32_t helpContext)
    : platform::Dialog(tmpl, parent), m_boxes(std::move(boxes)) {
    // Walks the member, because the parameter has already been moved from. Each handler holds its
    // own copies of id and bit, so it does not depend on the loop variables.
    for (const auto& [id, bit] : m_boxes) {
        OnCommand(id, platform::BN_CLICKED, [this, id = id, bit = bit] { OnBox(id, bit); });
    }
    // The help file is read through this at click time, so the handler sees the path Run stored
    // after construction.
    OnCommand(kIdHelp, platform::BN_CLICKED,
              [this, helpContext] { WinHelp(m_szHelpFile, helpContext); });
}

int CExportFlagsDlg::Run(int fileType, int32_t flags, const std::string& helpFile) {
    m_iFileType = fileType;
    m_iFlags = flags;
    m_szHelpFile = helpFile;
    // Cleared on each run, so a reused dialog does not report an earlier edit.
    m_bChanged = 0;
    return DoModal();
}

void CExportFlagsDlg::Show() {
    for (const auto& [id, bit] : m_boxes) {
        Check(*this, id, m_iFlags, bit);
    }
}

void CExportFlagsDlg::OnBox(uint32_t id, int32_t bit) {
    if (IsDlgButtonChecked(id) == platform::BST_CHECKED) {
        m_iFlags |= bit;
    } else {
        m_iFlags &= ~bit;
    }
    // Marks any click, even one that brings the flags back to their starting value.
    m_bChanged = 1;
    Show();
}

CHeaderExportOptionsDlg::CHeaderExportOptionsDlg(platform::Window* parent)
    : CExportFlagsDlg(res::dialogs::HeaderExportOptions(), parent,
                      {{kIdSessionTime, kSessionTime},
                       {kIdUserInfo, kUserInfo},
                       {kIdUserName, kUserName},
                       {kIdHeaderComment, kHeaderComment},
                       {kIdSystemInfo, kSystemInfo},
                       {kIdInstrument, kInstrument},
                       {kIdProbe, kProbe}},
                      kHelpContext) {
    OnCommand(kIdDefined, platform::CBN_SELCHANGE, [this] { OnDefined(); });
}

void CHeaderExportOptionsDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdDefined, m_defined);
}

bool CHeaderExportOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    const bool dump = m_iFileType == kDumpFile;
    m_defined.ResetContent();
    m_defined.AddString("User Defined");
    m_defined.AddString("All Options");
    // The list differs by file type, so OnDefined matches an entry by its text, not its position.
    if (!dump) {
        m_defined.AddString("User Info");
    }
    m_defined.AddString("System Info");
    m_defined.SetCurSel(0);
    for (uint32_t id : {kIdUserInfo, kIdUserName, kIdHeaderComment, kIdProbe}) {
        ShowDlgItem(*this, id, !dump);
    }
    Show();
    return true;
}

void CHeaderExportOptionsDlg::Show() {
    CExportFlagsDlg::Show();
    // Clearing a parent box only disables its details. Their bits stay in the word and show again
    // as they were once the parent is ticked.
    const bool user = (m_iFlags & kUserInfo) != 0;
    const bool system = (m_iFlags & kSystemInfo) != 0;
    EnableDlgItem(*this, kIdUserName, user);
    EnableDlgItem(*this, kIdHeaderComment, user);
    EnableDlgItem(*this, kIdInstrument, system);
    EnableDlgItem(*this, kIdProbe, system);
}

// Entries only add bits: "System Info" chosen after "User Info" leaves both sets on. "User
// Defined" changes nothing and leaves the changed mark alone.
void CHeaderExportOptionsDlg::OnDefined() {
    const bool dump = m_iFileType == kDumpFile;
    const std::string entry = m_defined.GetLBText(m_defined.GetCurSel());
    if (entry == "All Options") {
        m_iFlags |= kSessionTime | kSystemInfo | kInstrument;
        if (!dump) {
            m_iFlags |= kUserInfo | kUserName | kHeaderComment | kProbe;
        }
    } else if (entry == "User Info") {
        m_iFlags |= kUserInfo | kUserName | kHeaderComment;
    } else if (entry == "System Info") {
        m_iFlags |= kSystemInfo | kInstrument;
        if (!dump) {
            m_iFlags |= kProbe;
        }
    } else {
        return;
    }
    m_bChanged = 1;
    Show();
}

std::string CHeaderExportOptionsDlg::CheckFlags(int32_t flags) {
    const bool time = (flags & kSessionTime) != 0;
    const bool user = (flags & kUserInfo) != 0;
    const bool system = (flags & kSystemInfo) != 0;
    // A parent bit without any detail is refused even if session time is also chosen.
    if (user && (flags & (kUserName | kHeaderComment)) == 0) {
        return "Please Select at least one User Information Option";
    }
    if (system && (flags & (kInstrument | kProbe)) == 0) {
        return "Please Select at least one System Information Option";
    }
    // Detail bits alone do not count: flags holding just kUserName end here.
    if (!time && !user && !system) {
        return "Please Select options(s)";
    }
    return {};
}

void CHeaderExportOptionsDlg::OnOK() {
    const std::string refused = CheckFlags(m_iFlags);
    if (!refused.empty()) {
        MessageBox(refused);
        // The dialog stays open with the flags kept, so the user can correct them.
        return;
    }
    EndDialog(platform::IDOK);
}

CBodyExportOptionsDlg::CBodyExportOptionsDlg(platform::Window* parent)
    : CExportFlagsDlg(res::dialogs::BodyExportOptions(), parent,
                      {{kIdTreatments, kTreatments},
                       {kIdGroup, kGroupByTreatment},
                       {kIdComments, kComments},
                       {kIdDropKfl, kDropKflTraces}},
                      kHelpContext) {}

bool CBodyExportOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Type 8000 or 10000 shows all four boxes, 11000 all but kIdDropKfl, and 9000 none.
    const bool data = m_iFileType == kDataFile || m_iFileType == kRecalculatedFile;
    const bool shown = data || m_iFileType == kClosedSystemFile;
    for (uint32_t id : {kIdTreatments, kIdGroup, kIdComments}) {
        ShowDlgItem(*this, id, shown);
    }
    ShowDlgItem(*this, kIdDropKfl, data);
    EnableDlgItem(*this, kIdDropKfl, data);
    Show();
    return true;
}

void CBodyExportOptionsDlg::Show() {
    CExportFlagsDlg::Show();
    // The grouping bit survives when treatments are turned off, so a set kGroupByTreatment does
    // not imply kTreatments.
    EnableDlgItem(*this, kIdGroup, (m_iFlags & kTreatments) != 0);
}
