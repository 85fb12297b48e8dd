/*
 * Drives the report page: its buttons ask the owner for a run, the progress calls update two lines
 * of text while the run goes on, and SetReport joins the finished sections into the text that is
 * shown and saved. OnStart clears the page before a run. A report ends in SetReport, which enables
 * Save, while an extended run ends in ExtendedCompleted with a closing text. A non-empty
 * m_szReport is the mark of a finished report and decides whether the page keeps its contents when
 * OnShowPage is called.
 */
#include "controls/diagnostics/CDiagnosticsReport.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "controls/diagnostics/CDiagDlg.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Dates.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "platform/gfx/TextFit.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

// The head of the saved report: a data-file head of its own kind.
constexpr int kHeadMajor = 1;
constexpr int kHeadMinor = 7;
constexpr int kHeadPlatform = 1;
constexpr int kHeadReserved = 0;

}  // namespace

CDiagnosticsReport::CDiagnosticsReport(platform::Window& parent, CDiagDlg& owner)
    : CDiagPage(res::dialogs::DiagnosticsReportPage(), parent, owner, IDC_STATUS, kHelpContext) {
    OnCommand(IDC_QUICK, platform::BN_CLICKED, [this] { OnStart(CDiagDlg::kQuickReport); });
    OnCommand(IDC_EXTENDED, platform::BN_CLICKED, [this] { OnStart(CDiagDlg::kExtendedReport); });
    OnCommand(IDC_SAVE, platform::BN_CLICKED, [this] { Save(); });
}

void CDiagnosticsReport::DoDataExchange(platform::DataExchange& dx) {
    // Only these two texts are exchanged. The report box is set directly, so UpdateData leaves its
    // contents alone.
    platform::DDX_Text(dx, IDC_STATUS, m_szStatus);
    platform::DDX_Text(dx, IDC_PROGRESS, m_szProgress);
}

bool CDiagnosticsReport::OnInitDialog() {
    CDiagPage::OnInitDialog();
    Reset();
    return false;
}

void CDiagnosticsReport::Reset() {
    m_iTasksDone = 0;
    m_szReport.clear();
    // Set before ShowTasks at the end, whose UpdateData writes this text to the page together with
    // the status.
    m_szProgress = Str(287);
    EnableReportButtons(true);
    if (platform::Window* save = GetDlgItem(IDC_SAVE)) {
        save->EnableWindow(false);
    }
    SetDlgItemText(IDC_REPORT, m_szProgress);
    if (auto* edit = GetDlgItemAs<platform::Edit>(IDC_REPORT)) {
        // A start of -1 removes the selection, as in the Windows edit control.
        edit->SetSel(-1, 0);
    }
    ShowTasks();
}

void CDiagnosticsReport::OnShowPage(bool /*bShow*/) {
    // A finished report stays, with its Save, until a new report starts.
    if (!m_szReport.empty()) {
        EnableReportButtons(true);
        return;
    }
    Reset();
}

void CDiagnosticsReport::EnableReportButtons(bool bEnable) {
    for (int id : {IDC_QUICK, IDC_EXTENDED}) {
        if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
            w->EnableWindow(bEnable);
        }
    }
}

void CDiagnosticsReport::ShowTasks() {
    m_szStatus = platform::Format(Str(250).c_str(), m_iTasksDone, kTasks);
    // False copies from the members to the controls; true would read the controls back.
    UpdateData(false);
}

void CDiagnosticsReport::OnStart(int iKind) {
    // The owner is asked first, so a refused start leaves the page and a finished report as they
    // were.
    if (!Owner().StartReport(iKind)) {
        return;
    }
    Reset();
    // Must follow Reset, which enables both start buttons. The text below likewise replaces the
    // one Reset puts into the report box.
    EnableReportButtons(false);
    SetDlgItemText(IDC_REPORT, Str(iKind == CDiagDlg::kQuickReport ? 288 : 289));
}

void CDiagnosticsReport::Progress(const std::string& szText, bool bDone, bool bDisableSave) {
    m_szProgress = szText;
    if (bDisableSave) {
        if (platform::Window* save = GetDlgItem(IDC_SAVE)) {
            save->EnableWindow(false);
        }
    }
    if (bDone) {
        // Each call with bDone adds a task, so a phase must report its end only once or the count
        // would pass kTasks. The five progress methods below stand for one task each, which makes
        // up the total of 5.
        ++m_iTasksDone;
        ShowTasks();
    } else {
        UpdateData(false);
    }
}

void CDiagnosticsReport::ZeroProgress(int iCount) {
    const int limit = CDiagDlg::kPhaseLines;
    // Below the limit the text shows the count. On reaching kPhaseLines it changes to the closing
    // text and the task is counted. The next two methods follow the same pattern.
    Progress(iCount < limit ? platform::Format(Str(242).c_str(), iCount, limit) : Str(243),
             iCount >= limit, true);
}

void CDiagnosticsReport::DiffBalProgress(int iCount) {
    const int limit = CDiagDlg::kPhaseLines;
    Progress(iCount < limit ? platform::Format(Str(244).c_str(), iCount, limit) : Str(245),
             iCount >= limit, true);
}

void CDiagnosticsReport::MeasureProgress(int iCount) {
    const int limit = CDiagDlg::kPhaseLines;
    Progress(iCount < limit ? platform::Format(Str(285).c_str(), iCount, limit) : Str(286),
             iCount >= limit, true);
}

void CDiagnosticsReport::StoredZeroProgress(int iIndex) {
    // Index 6 still shows its number; 7 is the first that closes the task.
    const bool done = iIndex > 6;
    Progress(done ? Str(247) : platform::Format(Str(246).c_str(), iIndex), done, true);
    // A step that is not done leaves the status as it was. At the first index it is rebuilt from
    // the task count.
    if (iIndex == 0) {
        ShowTasks();
    }
}

void CDiagnosticsReport::ReportProgress(int iScreen) {
    // Screen 4 still shows its number; 5 closes the task. Unlike the other steps, this one does
    // not disable Save.
    const bool done = iScreen > 4;
    Progress(done ? Str(253) : platform::Format(Str(252).c_str(), iScreen), done, false);
}

void CDiagnosticsReport::SetReport(const Sections& s) {
    const platform::DateTime now = platform::LocalNow(Owner().GetClock());
    // The time comes from the owner's clock and goes into the format as month, day, year, hour,
    // minute, second. Nothing is put between the sections, so each has to bring its own line ends.
    m_szReport = platform::Format(Str(251).c_str(), now.month, now.day, now.year, now.hour,
                                  now.minute, now.second) +
                 s.hardware + s.storedZeros + s.zeroValues + s.diffBalValues + s.measureValues +
                 s.temperatures + s.flows + s.autoCuvette + s.voltages;
    SetDlgItemText(IDC_REPORT, m_szReport);
    if (platform::Window* save = GetDlgItem(IDC_SAVE)) {
        save->EnableWindow(true);
    }
}

void CDiagnosticsReport::ExtendedCompleted(const std::string& text) {
    EnableReportButtons(true);
    // The text goes to the box but not into m_szReport, so it does not count as a finished report
    // and is not what Save writes.
    SetDlgItemText(IDC_REPORT, text);
}

void CDiagnosticsReport::Save() {
    platform::FileDialogRequest request;
    request.open = false;
    request.title = Str(257);
    request.filter = Str(275);
    request.defaultExt = "txt";
    request.initialFolder = m_szUserDir;
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_PATHMUSTEXIST |
                    platform::OFN_CREATEPROMPT | platform::OFN_HIDEREADONLY;
    const std::optional<std::string> chosen = GetUi()->GetHost().FileDialog(request);
    if (!chosen || chosen->empty()) {
        return;
    }
    const std::string path = CFileHelper::EnsureExtension(*chosen, "txt");
    const std::string text =
        platform::Format(Str(30801).c_str(), kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved) +
        m_szReport;

    // A file that cannot be made is reported before anything is written.
    std::error_code ec;
    // Asked before the probe below, which creates a missing file; afterwards the answer would be
    // lost. With the error code the check does not throw.
    const bool existed = std::filesystem::exists(path, ec);
    // Each message names the file and the cause.
    const auto report = [&](uint32_t id, const platform::FileException& e) {
        MessageBox(platform::Format("%s\r\n'%s'\r\n%s", Str(id).c_str(), path.c_str(),
                                    CFileHelper::GetWriteFailureText(e).c_str()),
                   {}, platform::MB_OK | platform::MB_ICONWARNING);
    };
    try {
        // Opening for writing shows whether the path can be used. Without modeNoTruncate the probe
        // would empty an older report before the new one is written.
        platform::File probe(path, platform::File::modeCreate | platform::File::modeNoTruncate |
                                       platform::File::modeWrite);
        probe.Close();
    } catch (const platform::FileException& e) {
        report(256, e);
        return;
    }
    // A report saved over an older one never leaves it half written.
    try {
        platform::WriteFileAtomically(path, text);
    } catch (const platform::FileException& e) {
        // The probe may have left an empty file behind. It is removed only if the probe made it; a
        // file that was there before stays.
        if (!existed) {
            std::filesystem::remove(path, ec);
        }
        report(255, e);
        return;
    }
    // The full path is kept, and only after a successful write; the status line may show a
    // shortened one.
    m_szSavedPath = path;
    // A long path would run out of the status line: its middle gives way.
    std::string shown = path;
    if (const platform::Window* status = GetDlgItem(IDC_STATUS)) {
        const platform::Font& font = Template().font;
        // The page's measure of a line can come out a few pixels longer than
        // ours: the width of "..." is kept free for it, or the file name
        // would wrap out of sight.
        const int room = status->GetClientRect().Width() -
                         font.Width(platform::Format(Str(254).c_str(), "")) - font.Width("...");
        shown = platform::CompactPath(path, font, room);
    }
    // Takes the place of the task count until ShowTasks runs again.
    m_szStatus = platform::Format(Str(254).c_str(), shown.c_str());
    UpdateData(false);
}
