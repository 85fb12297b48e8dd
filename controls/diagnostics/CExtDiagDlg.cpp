/*
 * Runs the extended diagnostics window in one of two modes: a live run that records readings and
 * plots them as they come, or a review that loads a saved .dia file into a tree and draws the item
 * selected there. Both modes keep their rows in m_sections, keyed by group and label joined with a
 * tab. RunModal sets the mode before the window exists, and OnInitDialog, the buttons and resizing
 * branch on it. The export reads the .dia file on disk again, not m_sections, and writes one
 * tab-separated file for each chosen screen.
 */
#include "controls/diagnostics/CExtDiagDlg.h"

#include <ctime>
#include <optional>
#include <set>

#include "controls/diagnostics/CDiaReader.h"
#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CDiagInfoDlg.h"
#include "controls/diagnostics/CExtDiagExportDlg.h"
#include "lib/records/CStringSplitter.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

using platform::HTREEITEM;

namespace {

// Value of a row's second tab-separated field that marks it as a minute row. ExportSection and
// IsReadingRow test the same mark as the text "\t100", so a change here must be made there too.
constexpr int kMinuteRow = 100;
const char* const kFilter = "Extended Diagnostics Files (*.dia)|*.dia||";

// Goes on searching after the text just put in, so a replacement that contains the search text is
// not replaced again. The search text must not be empty: an empty one is found at every position
// and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Seconds of a row's "MM/DD/YYYY hh:mm:ss" time stamp; nullopt when it is
// not one.
std::optional<long long> StampSeconds(const std::string& stamp) {
    int month = 0;
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // All six numbers must be read for the stamp to count. Text after the seconds is ignored and
    // the ranges are not checked.
    if (std::sscanf(stamp.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute,
                    &second) != 6) {
        return std::nullopt;
    }
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: "03/05/2024" is stored as year 124, month
    // 2, day 5.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm takes the fields as UTC, so the difference of two stamps is not shifted when local
    // clocks change to or from summer time.
    return static_cast<long long>(timegm(&t));
}

// Rows that hold a reading: every row but the minute rows.
int SampleRows(const std::vector<std::string>& rows) {
    int n = 0;
    CValueParser parser;
    for (const std::string& row : rows) {
        const size_t tab = row.find('\t');
        // The second field lies between the first two tabs, or runs to the end of the row when
        // there is no second tab. In "D1\t100\t..." it is "100", so the row is not counted; a row
        // without a tab is counted.
        const size_t end = tab == std::string::npos ? tab : row.find('\t', tab + 1);
        if (tab == std::string::npos ||
            parser.GetInt(row.substr(tab + 1, end == std::string::npos ? end : end - tab - 1)) !=
                kMinuteRow) {
            ++n;
        }
    }
    return n;
}

// Headers and samples run in parallel: entry i of both belongs to the same column, so a column is
// added to or removed from both lists together.
struct ListLayout {
    std::vector<std::string> headers;
    std::vector<std::string> samples;
};

const ListLayout kHqvLayout{
    {" ", "TAmb", "TCuv", "TLeaf", "TBlend", "RAD", "HQV Key", "Probe"},
    {"xxxxxxxxx", "55.5---", "55.5---", "55.5---", "55.5-----", "555---", "Closed---", "Auto Cuv"}};
const ListLayout kAutoCuvetteLayout{
    {" ", "PAR", "TCuv ", "L1CN ", "L2CN ", "TLCN ", "TPol "},
    {"xxxxxxxxx", "3500--", "255----", "255----", "255----", "255----", "255----"}};
const ListLayout kFlowLayout{
    {" ", "AF", "RF", "SDrv", "FFlow", "CFlow", "Flow", "FSet", "CO2C", "H2OC"},
    {"xxxxxxxxx", "120-", "120-", "255--", "255----", "255----", "255----", "255-", "255-- ",
     "255-- "}};
const ListLayout kVoltageLayout{
    {" ", "BoardV", "HQVV", "LBat", "RBat", "PWR GKQ"},
    {"xxxxxxxxx", "15.0------", "15.0---", "15.0---", "15.0---", "15.0---------"}};

}  // namespace

CExtDiagDlg::CExtDiagDlg(CDiagDlg& host)
    : Dialog(res::dialogs::ExtendedDiagnostics(), &host), m_host(host) {
    OnCommand(IDC_START, platform::BN_CLICKED, [this] { OnStart(); });
    OnCommand(IDC_CANCEL, platform::BN_CLICKED, [this] { OnCancelButton(); });
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { m_host.ShowHelp(kHelpContext); });
    // Double-clicking the item that is already selected sends no selection change, so both
    // notifications lead to OnTreeSelect and the section can be drawn again.
    for (uint32_t code : {platform::TVN_SELCHANGED, platform::NM_DBLCLK}) {
        OnNotify(IDC_TREE, code, [this](platform::NMHDR&) {
            OnTreeSelect();
            return intptr_t{0};
        });
    }
    for (uint32_t code : {platform::NM_CLICK, platform::LVN_ITEMCHANGED}) {
        OnNotify(IDC_LIST, code, [](platform::NMHDR&) { return intptr_t{0}; });
    }
    // The close box: closes a review without exporting.
    On(platform::WM_CLOSE, [this](uintptr_t, intptr_t) {
        // The mode must change before the call: in review mode OnCancelButton would export and
        // leave the window open. With kClosing it takes the other path, which clears the window
        // and ends it, after the cancel message if a run is still going.
        m_iMode = kClosing;
        OnCancelButton();
        return intptr_t{0};
    });
    // Posted by OnStart, so the run starts from the message loop after the button's handler has
    // returned. Both message parameters are ignored.
    On(UM_START_RUN, [this](uintptr_t, intptr_t) {
        StartRun();
        return intptr_t{0};
    });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t) {
        // A size message can arrive before DoDataExchange has bound the controls; there is nothing
        // to lay out then.
        if (!m_tree.IsWindow()) {
            return intptr_t{0};
        }
        LayoutControls();
        if (m_iMode == kReviewMode) {
            ShowSelectedSection();
        } else {
            // The empty line adds no row and only redraws the current step. LayoutControls does
            // the same redraw in the table and chart view, so this call matters for the view with
            // the chart alone.
            RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
        }
        return intptr_t{0};
    });
    On(platform::WM_DESTROY, [this](uintptr_t, intptr_t) {
        m_sections.clear();
        return intptr_t{0};
    });
}

CExtDiagDlg::~CExtDiagDlg() = default;

// Mode and start folder are stored before DoModal because OnInitDialog already reads them: in
// review mode it opens the file dialog while the window is being set up.
int CExtDiagDlg::RunModal(int iMode, const std::string& szStartFolder) {
    m_iMode = iMode;
    m_szStartFolder = szStartFolder;
    return DoModal();
}

// Ends the dialog from outside, without the message that OnCancelButton shows. The info dialog is
// ended before this one, and a run is marked as cancelled only while it is still going, so an end
// recorded earlier is kept.
void CExtDiagDlg::Abort() {
    if (m_pInfoDlg && m_pInfoDlg->IsWindow()) {
        m_pInfoDlg->EndDialog(platform::IDCANCEL);
    }
    if (m_iRunEnd == kRunGoing) {
        m_iRunEnd = kRunCancelled;
    }
    m_iPhase = kIdle;
    m_iScreen = -1;
    m_sections.clear();
    if (IsWindow()) {
        EndDialog(platform::IDCANCEL);
    }
}

void CExtDiagDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_TREE, m_tree);
    platform::DDX_Control(dx, IDC_LIST, m_list);
    platform::DDX_Control(dx, IDC_BUTTON_ROW, m_buttonRow);
    platform::DDX_Control(dx, IDC_CHART, m_chart);
}

bool CExtDiagDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The children are added in the order Start, Cancel, Help; LayoutControls later places the
    // whole row through m_buttonRow.
    for (int id : {IDC_START, IDC_CANCEL, IDC_HELP}) {
        m_buttonRow.AddChild(GetDlgItem(static_cast<uint32_t>(id)), 0);
    }
    m_iView = kTableAndChart;
    // Step -1 matches no case in RecordAndShow, so the layout below draws no plot before a run has
    // begun.
    m_iPhase = -1;
    m_iStep = -1;
    m_list.SetupColumns(20, false);
    m_list.SetClock(&m_host.GetClock());
    // Enter goes to the empty OK action: a prompt moves on only with its
    // button.
    SetDefID(platform::IDOK);
    LayoutControls();
    m_chart.SetText("Extended Diagnostics\r\nPlease select an option to continue...");
    // A review uses the same two buttons for other work: Start becomes Exit and Cancel becomes
    // Export, as OnStart and OnCancelButton decide by m_iMode. Without a loaded file there is
    // nothing to review, so the dialog ends at once.
    if (m_iMode == kReviewMode) {
        SetButtonText(IDC_START, "E&xit");
        SetButtonText(IDC_CANCEL, "Ex&port");
        if (!LoadDiagnosticsFile()) {
            EndDialog(platform::IDOK);
        }
    }
    return true;
}

void CExtDiagDlg::SetButtonText(int id, const std::string& text) {
    if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
        w->SetWindowText(text);
    }
}

void CExtDiagDlg::EnableButton(int id, bool enable) {
    if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
        w->EnableWindow(enable);
    }
}

// The tree takes the left third; chart and list share the rest above the button row. With a client
// area of 900 by 600 and a row 30 high, H is 567 and the width 594: the chart gets y 3 and height
// 378, the list y 381 and height 189.
void CExtDiagDlg::LayoutControls() {
    const platform::Rect client = GetClientRect();
    const int cx = client.Width();
    const int cy = client.Height();
    m_tree.MoveWindow(3, 3, cx / 3 - 3, cy - 6);
    // The row is laid out first because its height is needed for H just below.
    m_buttonRow.LayoutRow(cx / 3 + 3, cy - 3, cx - 3, this);
    const int H = cy - m_buttonRow.GetWindowRect().Height() - 3;
    const int width = cx - cx / 3 - 6;
    const int x = cx / 3 + 3;
    if (m_iView == kTableAndChart) {
        m_chart.MoveWindow(x, 3, width, 2 * (H / 3));
        m_list.MoveWindow(x, 2 * (H / 3) + 3, width, H / 3);
        m_list.ShowWindow(platform::SW_SHOW);
        // In a run the chart is drawn again at its new size; the empty line adds no row. A review
        // is left out because its callers draw the selected section themselves.
        if (m_iMode != kReviewMode) {
            RecordAndShow(m_szGroup, m_szPhase, {}, m_iStep);
        }
    } else {
        m_list.ShowWindow(platform::SW_HIDE);
        m_chart.MoveWindow(x, 3, width, H);
    }
}

// Switches between chart with list and chart alone. The layout comes last since it depends on
// m_iView, and during a run it also plots the current step again, after the old text has been
// cleared.
void CExtDiagDlg::SetViewMode(int iView, int iPicture) {
    m_iView = iView;
    if (iView == kTableAndChart) {
        m_list.ShowWindow(platform::SW_SHOW);
        m_chart.ShowWindow(platform::SW_SHOW);
        m_chart.SetPicture(0);
        m_chart.SetText("");
    } else {
        m_list.ShowWindow(platform::SW_HIDE);
        if (iPicture == 0 || iPicture != m_iPictureId) {
            m_iPictureId = iPicture;
            m_chart.SetPicture(iPicture);
        }
        m_chart.SetText("");
    }
    LayoutControls();
}

// Appends one row to the section of this group and label and plots the section again from all its
// rows. An empty line only redraws, which resizing relies on, but it still creates the section if
// there was none. The step number picks the plot; a step without a case is recorded and not drawn.
void CExtDiagDlg::RecordAndShow(const std::string& group, const std::string& label,
                                const std::string& line, int iStep) {
    const std::string key = group + "\t" + label;
    Strings& rows = m_sections[key];
    if (!line.empty()) {
        // Blanks and line ends are cut from the tail only, so leading tabs and the field positions
        // stay. A line of nothing but blanks is stored as an empty row.
        const size_t end = line.find_last_not_of(" \t\r\n");
        rows.push_back(line.substr(0, end == std::string::npos ? 0 : end + 1));
    }
    const std::string title = group + " - " + label;
    Strings results;
    // Puts the lines that the plot call left in results into the list, so it has to run after the
    // plot. The analyser steps do not use it and leave the list as it is.
    auto fill = [&](const ListLayout& layout) {
        m_list.CreateColumns(kBlockReadings, layout.headers, layout.samples);
        m_list.FillFromLines(results);
    };
    // The chart of the step's test.
    switch (iStep) {
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            m_chart.PlotAnalyserPhase(title, rows);
            break;
        case 51:
        case 52:
        case 53:
            m_chart.PlotLightUnit(title, rows, results, {});
            fill(kAutoCuvetteLayout);
            break;
        case 54:
        case 55:
        case 63:
            m_chart.PlotTemperatureControl(title, rows, results, {}, m_fAmbient);
            fill(kAutoCuvetteLayout);
            break;
        case 58:
            m_chart.PlotHqvTest(title, rows, results, {});
            fill(kHqvLayout);
            break;
        case 70:
            m_chart.PlotFlows(title, rows, results, {});
            fill(kFlowLayout);
            break;
        case 81:
            m_chart.PlotVoltages("PELNO Voltages", rows, results);
            fill(kVoltageLayout);
            break;
        default:
            break;
    }
}

// --- buttons ----------------------------------------------------------------

void CExtDiagDlg::OnStart() {
    if (m_iMode == kReviewMode) {
        EndDialog(platform::IDOK);
        return;
    }
    if (m_iPhase == kIdle) {
        // The phase leaves kIdle and the button is disabled before the message is posted, so a
        // second click cannot post a second start.
        m_iPhase = kStarting;
        SetButtonText(IDC_START, "");
        EnableButton(IDC_START, false);
        PostMessage(UM_START_RUN, 1, 0);
        return;
    }
    OnContinue();
}

// In a review this is the Export button and the window stays open; otherwise it cancels the run
// and ends the dialog. The recording file is closed first in both cases.
void CExtDiagDlg::OnCancelButton() {
    m_file.Close();
    m_iPhase = kIdle;
    m_iScreen = -1;
    if (m_iMode == kReviewMode) {
        // The export opens dialogs of its own, so the button is disabled until it is done. The
        // selected section is drawn again afterwards.
        EnableButton(IDC_CANCEL, false);
        ExportTabFiles(m_szFilePath);
        EnableButton(IDC_CANCEL, true);
        ShowSelectedSection();
        return;
    }
    if (m_iRunEnd == kRunGoing) {
        // An hour's run must not end without a word: say what stays.
        m_iRunEnd = kRunCancelled;
        // The run is already marked as cancelled when the box opens, so whatever runs while it is
        // shown sees the run as ended, and the message is not given twice.
        MessageBox(platform::Format(
                       "The Extended Diagnostics were cancelled.\r\n\r\nThe readings taken "
                       "until then are kept in '%s';\r\nits review shows where the run ended.",
                       m_szFilePath.c_str()),
                   {}, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    ClearAll();
    if (IsWindow()) {
        EndDialog(platform::IDCANCEL);
    }
}

void CExtDiagDlg::ClearAll() {
    m_tree.DeleteAllItems();
    m_sections.clear();
    m_list.DeleteAllItems();
}

// --- the file ---------------------------------------------------------------

int CExtDiagDlg::ChooseDiagnosticsFile(bool bSave) {
    platform::FileDialogRequest request;
    request.open = !bSave;
    request.filter = kFilter;
    request.defaultExt = "dia";
    request.initialFolder = m_szStartFolder;
    request.flags = platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    if (bSave) {
        // Saving proposes a name made from the serial number and the clock and asks before
        // overwriting; opening demands that the file exists.
        request.title = m_host.Strings().Get(257);
        request.fileName = CDiaFile::DefaultFileName(m_host.GetSerialNumber(), m_host.GetClock());
        request.flags |= platform::OFN_OVERWRITEPROMPT;
    } else {
        request.title = "Select extended diagnostic report file...";
        request.flags |= platform::OFN_FILEMUSTEXIST;
    }
    const std::optional<std::string> chosen = GetUi()->GetHost().FileDialog(request);
    if (!chosen) {
        return 0;
    }
    m_szFilePath = CFileHelper::EnsureExtension(*chosen, "dia");
    return 1;
}

// Chooses a file, fills m_sections and the tree from it and selects the item to show first.
// Returns 0 after telling the user why there is nothing to show, and OnInitDialog then ends the
// dialog.
int CExtDiagDlg::LoadDiagnosticsFile() {
    if (!ChooseDiagnosticsFile(false)) {
        MessageBox("No file selected. No data to display.", {}, platform::MB_OK);
        return 0;
    }
    m_tree.DeleteAllItems();
    m_sections.clear();
    m_szGroup.clear();
    m_szPhase.clear();
    m_list.ShowWindow(platform::SW_SHOW);
    CDiaReader reader;
    const int result = reader.Load(m_szFilePath);
    if (result == CDiaReader::kCannotOpen) {
        MessageBox("Failed to open file. No data to display.", {}, platform::MB_OK);
        return 0;
    }
    m_sections = reader.Sections();
    // Runs in parallel with reader.Tree(): item.parent is an index into it, negative for a
    // top-level item. A parent must therefore come before its children: an item at index 1 with
    // parent 0 is hung under the handle stored first.
    std::vector<HTREEITEM> items;
    for (const CDiaReader::TreeItem& item : reader.Tree()) {
        const HTREEITEM parent =
            item.parent < 0 ? platform::TVI_ROOT : items[static_cast<size_t>(item.parent)];
        items.push_back(m_tree.InsertItem(item.text, parent));
        if (item.parent >= 0) {
            // Expanded after the child has been inserted, because a tree item without children has
            // nothing to expand.
            m_tree.Expand(parent, platform::TVE_EXPAND);
        }
    }
    // These values go into the plots and texts of the review, so they are set before an item is
    // selected at the end.
    m_fAmbient = reader.GetAmbient();
    m_bEndedEarly = !reader.IsCompleted();
    m_szEndedIn = reader.GetLastSection();
    if (m_bEndedEarly) {
        // In the place of the completion item: the review says so at once.
        m_tree.InsertItem(kEndedEarly, platform::TVI_ROOT);
    }
    if (result == CDiaReader::kMalformed) {
        // A file from disk may be damaged: say where, rather than close silently.
        MessageBox(platform::Format("The file '%s' is damaged at line %d.\r\nNo data to display.",
                                    m_szFilePath.c_str(), reader.GetBadLine()),
                   {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    if (reader.GetItemToShow() >= 0) {
        // The index refers to the reader's tree, which items mirrors; the ended-early item is not
        // in it and shifts nothing. The selection change reaches OnTreeSelect, which draws the
        // section.
        m_tree.SelectItem(items[static_cast<size_t>(reader.GetItemToShow())]);
    }
    return 1;
}

// --- review -----------------------------------------------------------------

void CExtDiagDlg::OnTreeSelect() {
    if (m_iMode == kReviewMode) {
        ShowSelectedSection();
    }
}

// Draws whatever the selected tree item stands for. The choice rests on the item's text and its
// parent's text, so the names here must match those CDiaReader gives its tree and sections.
void CExtDiagDlg::ShowSelectedSection() {
    m_iPhase = -1;
    m_iStep = -1;
    SetViewMode(kTableAndChart, 0);
    m_list.DeleteAllItems();
    // Column 0 is deleted until none is left, since the remaining columns move up after each
    // deletion.
    while (m_list.GetColumnCount() > 0) {
        m_list.DeleteColumn(0);
    }
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == 0) {
        return;
    }
    const HTREEITEM parent = m_tree.GetParentItem(item);
    const std::string text = m_tree.GetItemText(item);
    // Top-level items are headings: they show a summary, the calibration constants or a hint,
    // never a plot of readings.
    if (parent == 0) {
        if (text == "Extended Diagnostics") {
            ShowSummary();
        } else if (text == "Analyser Diagnostics") {
            const auto it = m_sections.find("Versions\tCalibration");
            if (it != m_sections.end()) {
                ShowCalibrationConstants(it->second.empty() ? std::string() : it->second.front());
            }
            m_chart.SetText(
                "Analyser Diagnostics:\r\n\r\nSelecting 'Analyser' shows all tests.\r\nFor "
                "details of a phase/mode, select relevant item.");
        } else if (text == "Cuvette Diagnostics") {
            m_chart.SetText(
                "Please select an item from the list:\r\nHQV Tests/Flow Tests/Light Unit "
                "Tests/Temperature Tests");
        } else if (text == "PELNO Diagnostics") {
            m_chart.SetText(
                "Please select an item from the list:\r\nPELNO Voltages/Cuvette Voltage");
        } else if (text == kEndedEarly && m_bEndedEarly) {
            m_chart.SetText(std::string(kEndedEarly) + "\r\n\r\n" + EndedEarlyText());
        }
        return;
    }
    const std::string parentText = m_tree.GetItemText(parent);
    // Tested before the general case for children of "Analyser", which would otherwise draw the
    // stored zeros as a phase. The plot needs at least seven rows.
    if (parentText == "Analyser" && text == "Stored Zeros") {
        const auto it = m_sections.find(parentText + "\t" + text);
        if (it != m_sections.end() && it->second.size() > 6) {
            Strings results;
            m_chart.PlotStoredZeros(parentText + " [" + text + "]", it->second, results);
            ShowStoredZerosList(results);
        } else {
            // Too few to chart: say how many there are, and why.
            const int sets = it == m_sections.end() ? 0 : SampleRows(it->second);
            m_chart.SetText(
                platform::Format("%d of the 7 stored zero sets are in this file", sets) +
                (m_bEndedEarly ? ":\r\nthe run ended before the rest were read." : "."));
        }
        return;
    }
    if (text == "Versions" || text == "Hardware" || text == "Software" || text == "Calibration" ||
        text == "Comment") {
        ShowSummary();
        return;
    }
    if (text == "Analyser") {
        ShowAnalyser(item, 0);
        return;
    }
    if (parentText == "Analyser") {
        ShowAnalyser(parent, item);
        return;
    }
    std::string title;
    Strings rows;
    Strings steps;
    Strings results;
    // Tries one group: true when the selected item is that group or a child of it, with title,
    // rows and steps then filled. The chain below stops at the first match, and rows and steps are
    // emptied before each try.
    auto show = [&](const char* group, int bLabels) {
        rows.clear();
        steps.clear();
        return CollectGroupSections(group, parentText, text, parent, item, title, rows, steps,
                                    bLabels) != 0;
    };
    auto fill = [&](const ListLayout& layout) {
        m_list.CreateColumns(38, layout.headers, layout.samples);
        m_list.FillFromLines(results);
    };
    // A test the run never reached holds no reading: no axes are drawn for it.
    auto empty = [&](const ListLayout& layout, const std::string& shown) {
        if (SampleRows(rows) > 0) {
            return false;
        }
        ShowNoReadings(shown);
        fill(layout);
        return true;
    };
    if (show("Flows", 1)) {
        if (empty(kFlowLayout, title)) {
            return;
        }
        m_chart.PlotFlows(title, rows, results, steps);
        fill(kFlowLayout);
    } else if (show("Light Unit", 1)) {
        if (empty(kAutoCuvetteLayout, title)) {
            return;
        }
        m_chart.PlotLightUnit(title, rows, results, steps);
        fill(kAutoCuvetteLayout);
    } else if (show("HQV Test", 0)) {
        if (empty(kHqvLayout, title)) {
            return;
        }
        m_chart.PlotHqvTest(title, rows, results, steps);
        fill(kHqvLayout);
    } else if (show("Temperature Control", 1)) {
        if (empty(kAutoCuvetteLayout, title)) {
            return;
        }
        m_chart.PlotTemperatureControl(title, rows, results, steps, m_fAmbient);
        fill(kAutoCuvetteLayout);
    } else if (show("PELNO", 0)) {
        if (empty(kVoltageLayout, title)) {
            return;
        }
        m_chart.PlotVoltages("PELNO Voltages", rows, results);
        fill(kVoltageLayout);
    }
}

// For the group item, joins the rows of its children in tree order and, if asked, collects their
// labels; for a child, takes that one section and no labels. A group "Flows" with children A and B
// gives the rows of both under the title "Flows", while A alone gives "Flows - A". Returns 0 and
// leaves the outputs untouched when the item does not belong to the group.
int CExtDiagDlg::CollectGroupSections(const std::string& group, const std::string& parentText,
                                      const std::string& itemText, HTREEITEM /*parent*/,
                                      HTREEITEM item, std::string& title, Strings& rows,
                                      Strings& steps, int bWithLabels) {
    if (itemText == group) {
        for (HTREEITEM child = m_tree.GetChildItem(item); child != 0;
             child = m_tree.GetNextSiblingItem(child)) {
            const std::string label = m_tree.GetItemText(child);
            // The label is kept even if the file has no section for it, so there can be more steps
            // than sections with rows. The caller must pass steps and rows empty, since both are
            // appended to.
            if (bWithLabels == 1) {
                steps.push_back(label);
            }
            const auto it = m_sections.find(group + "\t" + label);
            if (it != m_sections.end()) {
                rows.insert(rows.end(), it->second.begin(), it->second.end());
            }
        }
        title = group;
        return 1;
    }
    if (parentText == group) {
        const auto it = m_sections.find(parentText + "\t" + itemText);
        if (it != m_sections.end()) {
            rows = it->second;
        }
        title = parentText + " - " + itemText;
        steps.clear();
        return 1;
    }
    return 0;
}

// Lists and plots the analyser's readings. With phase 0 it gives the overview: the minute rows of
// the phases, without the stored zeros, warmup and extended zero. With a phase it gives all rows
// of that one, minute rows included.
void CExtDiagDlg::ShowAnalyser(HTREEITEM group, HTREEITEM phase) {
    m_list.SetupColumns(0, true);
    const bool groupView = phase == 0;
    Strings chartRows;
    int minutes = 0;
    std::optional<long long> lastMinute;
    for (HTREEITEM child = m_tree.GetChildItem(group); child != 0;
         child = m_tree.GetNextSiblingItem(child)) {
        const std::string label = m_tree.GetItemText(child);
        if (label == "Stored Zeros" || (!groupView && child != phase) ||
            (groupView && (label == "Zero Mode [Warmup]" || label == "Zero Mode [Extended]"))) {
            continue;
        }
        // Shortens the label for the list: "Zero Mode [Warmup]" first loses "Mode", then "Zero"
        // becomes "Z", which leaves "Z  [Warmup]" with two blanks.
        const std::string shortLabel =
            ReplaceAll(ReplaceAll(ReplaceAll(label, "Mode", ""), "Zero", "Z"), "Measure", "M");
        const auto it = m_sections.find("Analyser\t" + label);
        if (it == m_sections.end()) {
            continue;
        }
        for (const std::string& row : it->second) {
            CStringSplitter f;
            f.Split(row, "\t");
            CValueParser parser;
            auto number = [&](int i) { return parser.GetFloat(f.GetAt(i)); };
            const bool minuteRow = parser.GetInt(f.GetAt(1)) == kMinuteRow;
            if (groupView && !minuteRow) {
                continue;
            }
            std::string time = CExtDiagWnd::StripDate(f.GetAt(2));
            if (groupView) {
                // The overview adds the time since the previous minute row as minutes and seconds:
                // 307 seconds give " (5.07)". The previous stamp is carried over from phase to
                // phase, so the first row of a phase shows the gap between the two.
                const std::optional<long long> stamp = StampSeconds(f.GetAt(2));
                if (lastMinute && stamp) {
                    const long long elapsed = *stamp - *lastMinute;
                    time += platform::Format(" (%.0f.%02d)", static_cast<double>(elapsed / 60),
                                             static_cast<int>(elapsed % 60));
                }
                // A stamp that cannot be read clears the previous one, so the next row shows no
                // elapsed time rather than one counted from an older row.
                lastMinute = stamp;
                ++minutes;
            }
            // The fields are not passed in file order: 6 and 7 go before 4 and 5.
            m_list.AddReading(parser.GetInt(f.GetAt(3)), number(6), number(7), number(4), number(5),
                              number(8), number(9), number(10), true, time, shortLabel);
            // The full label is appended as a last field, so the plot can tell which phase a row
            // came from.
            chartRows.push_back(row + "\t" + label);
        }
    }
    // The overview holds nothing but minute rows, which SampleRows does not count, so it is tested
    // for being empty instead.
    if (groupView ? chartRows.empty() : SampleRows(chartRows) == 0) {
        ShowNoReadings(groupView
                           ? m_tree.GetItemText(group)
                           : m_tree.GetItemText(group) + " [" + m_tree.GetItemText(phase) + "]");
    } else if (groupView) {
        // Minute rows bound the intervals, so n rows span n - 1 minutes. At least one row exists
        // here, and the count cannot fall below 0.
        m_chart.PlotAnalyserOverview(chartRows, minutes - 1);
    } else {
        m_chart.PlotAnalyserPhase(
            m_tree.GetItemText(group) + " [" + m_tree.GetItemText(phase) + "]", chartRows);
    }
}

void CExtDiagDlg::ShowCalibrationConstants(const std::string& row) {
    m_list.CreateColumns(
        5, {"Calibration Constants", "RSFACC", "RSFACH", "ASFACC", "ASFACH"},
        {"Factory Defaults--------", "X.XXXX--", "X.XXXX--", "X.XXXX--", "X.XXXX--"});
    CStringSplitter f;
    Strings lines;
    // Only a row of exactly 11 fields is used: 3 to 6 hold the current values, 7 to 10 the factory
    // defaults. With another count the list shows its headers alone.
    if (f.Split(row, "\t") == 11) {
        lines.push_back("Current Values\t" + f.GetAt(3) + "\t" + f.GetAt(4) + "\t" + f.GetAt(5) +
                        "\t" + f.GetAt(6));
        lines.push_back("Factory Defaults\t" + f.GetAt(7) + "\t" + f.GetAt(8) + "\t" + f.GetAt(9) +
                        "\t" + f.GetAt(10));
    }
    m_list.FillFromLines(lines);
}

void CExtDiagDlg::ShowStoredZerosList(const Strings& results) {
    m_list.CreateColumns(7, {"Index", "Time", "RZH", "AZH", "RZC", "AZC"},
                         {"Index", "xx/xx xxpm", "55.5---", "55.5---", "55.5-----", "555---"});
    m_list.FillFromLines(results);
}

void CExtDiagDlg::ShowSummary() {
    // Gives the first row of a "Versions" section, or an empty text when the section is absent or
    // has no row.
    const auto first = [this](const char* label) {
        const auto it = m_sections.find(std::string("Versions\t") + label);
        return it == m_sections.end() || it->second.empty() ? std::string() : it->second.front();
    };
    if (m_sections.count("Versions\tCalibration") != 0) {
        ShowCalibrationConstants(first("Calibration"));
    }
    m_chart.ShowSummary(first("Software"), first("Hardware"), first("Comment"), m_szFilePath,
                        m_bEndedEarly ? "\r\n\r\n" + EndedEarlyText() : std::string());
}

// Turns the last section's key into a sentence: "Flows\tA" becomes "during 'Flows - A'". A key
// without a tab, or one of the "Versions" group, means that no test had begun.
std::string CExtDiagDlg::EndedEarlyText() const {
    const size_t tab = m_szEndedIn.find('\t');
    const std::string group = m_szEndedIn.substr(0, tab);
    std::string where = "before its first test";
    if (tab != std::string::npos && group != "Versions") {
        where = "during\r\n'" + group + " - " + m_szEndedIn.substr(tab + 1) + "'";
    }
    return "The run ended early, " + where + ":\r\nthe file holds the readings taken until then.";
}

void CExtDiagDlg::ShowNoReadings(const std::string& title) {
    m_chart.SetText("No readings of\r\n'" + title + "'\r\nare in this file" +
                    (m_bEndedEarly ? ":\r\nthe run ended before they were taken." : "."));
}

// --- export -----------------------------------------------------------------

int CExtDiagDlg::ExportTabFiles(const std::string& diaPath) {
    if (!CFileHelper::FileExists(diaPath, 0)) {
        MessageBox(
            platform::Format("File '%s' does not exist.\r\nUnable to Export.", diaPath.c_str()), {},
            platform::MB_ICONWARNING | platform::MB_OKCANCEL);
        return 0;
    }
    const std::string base =
        CFileHelper::ReplaceExtension(CFileHelper::GetNameFromPath(diaPath), "dia", "");
    const std::string folder = CFileHelper::GetFolderFromPath(diaPath, 1);
    // Only the screens the file holds readings of are offered: a run that
    // ended early has fewer, and an empty output helps nobody.
    std::string why;
    const std::optional<std::set<int>> screens = ScreensWithReadings(diaPath, &why);
    if (!screens) {
        MessageBox(platform::Format("The file '%s' cannot be read.\r\n%s\r\nUnable to Export.",
                                    diaPath.c_str(), why.c_str()),
                   {}, platform::MB_OK | platform::MB_ICONWARNING);
        return 0;
    }
    if (screens->empty()) {
        MessageBox(platform::Format("The file '%s' holds no readings.\r\nThere is nothing to "
                                    "export.",
                                    diaPath.c_str()),
                   {}, platform::MB_OK | platform::MB_ICONINFORMATION);
        return 0;
    }
    CExtDiagExportDlg::SectionMap sections;
    // Screens 1 and 3 give the keys D1 and D3, with proposed files ending in "_D1.tab" and
    // "_D3.tab" in the folder of the .dia file.
    for (int n : *screens) {
        const std::string key = platform::Format("D%d", n);
        sections[key] = {CFileHelper::JoinPath(folder, base + "_" + key + ".tab")};
    }
    CExtDiagExportDlg dlg(this, m_host.Strings());
    if (dlg.RunModal(sections) != platform::IDOK || dlg.GetSections().empty()) {
        return 0;
    }
    std::string failed;
    int written = 0;
    // A failure does not stop the remaining screens; the reasons are gathered and shown in one
    // message at the end.
    for (const auto& [key, paths] : dlg.GetSections()) {
        if (paths.empty()) {
            continue;
        }
        std::string why;
        if (ExportSection(paths.front(), key, diaPath, &why)) {
            ++written;
        } else {
            failed += "\r\n'" + paths.front() + "'\r\n" + why;
        }
    }
    if (!failed.empty()) {
        MessageBox("Unable to write:" + failed, {}, platform::MB_OK | platform::MB_ICONWARNING);
    }
    return written > 0 ? 1 : 0;
}

// Copies the lines of one screen from the .dia file to outPath. Returns 0 with the reason in why,
// which may be null, and the output at outPath is replaced only when everything has been written.
int CExtDiagDlg::ExportSection(const std::string& outPath, const std::string& key,
                               const std::string& diaPath, std::string* why) {
    platform::File in;
    platform::FileException error(platform::FileException::none, diaPath);
    if (!in.Open(diaPath, platform::File::modeRead, &error)) {
        if (why != nullptr) {
            *why = CFileHelper::GetExceptionText(error);
        }
        return 0;
    }
    const std::string sample = key + "\t0\t";
    const std::string columns = ";" + key + "\tID\t";
    const std::string minute = key + "\t100";
    // Each data line starts with a tab, which leaves the first column free for the joined section
    // labels.
    const std::string lead = "\t";
    try {
        // The old output stays until the new one is complete, and an output
        // without a reading is not written at all.
        platform::AtomicReplacement replacement(outPath);
        platform::File& out = replacement.Out();
        bool readings = false;
        try {
            CDiaLineReader reader(in);
            std::string line;
            std::string text;
            while (reader.ReadLine(line)) {
                text.clear();
                // The order of the tests matters. A sample line also starts with the bare key, and
                // a column line also has the key at position 1, so the narrower patterns come
                // before the general ones. For D1, "D1\t0\t12.5" is written as a tab and "12.5".
                if (line.starts_with(sample)) {
                    text = lead + line.substr(sample.size()) + "\r\n";
                } else if (line.starts_with(columns)) {
                    text = lead + line.substr(columns.size()) + "\r\n";
                } else if (line.starts_with(key)) {
                    // A minute row leaves text empty and so is not written.
                    if (!line.starts_with(minute)) {
                        // A stored zero: without the key and its set index.
                        const size_t first = line.find('\t');
                        const size_t second =
                            first == std::string::npos ? first : line.find('\t', first + 1);
                        text = lead +
                               (second == std::string::npos ? std::string()
                                                            : line.substr(second + 1)) +
                               "\r\n";
                    }
                } else if (line.size() > key.size() && line.compare(1, key.size(), key) == 0) {
                    // A section line: its labels, joined, head the next line.
                    const size_t start = 1 + key.size() + 1;
                    // No line end is added, so the labels fill the first column of the next line
                    // written. For a two-character key the labels start at position 4; a shorter
                    // line gives an empty text.
                    text = ReplaceAll(start < line.size() ? line.substr(start) : std::string(),
                                      "\t", "-");
                }
                if (!text.empty()) {
                    // Column heads and section lines are written too but do not count, so a file
                    // made of them alone is abandoned below.
                    readings = readings || IsReadingRow(line, key);
                    out.Write(text);
                }
            }
        } catch (platform::FileException& e) {
            // The inner handler exists because the replacement is still in scope here and can be
            // abandoned. An error on the temporary file is renamed to outPath, the name the user
            // knows, while a read error keeps its own file name. The rethrow passes on the changed
            // exception.
            replacement.Abandon();
            if (e.m_strFileName == replacement.TemporaryPath()) {
                e.m_strFileName = outPath;
            }
            throw;
        }
        if (!readings) {
            replacement.Abandon();
            if (why != nullptr) {
                *why = "The file holds no readings of this screen.";
            }
            return 0;
        }
        replacement.Commit();
    } catch (const platform::FileException& e) {
        // The old output stays as it was.
        if (why != nullptr) {
            *why = CFileHelper::GetWriteFailureText(e);
        }
        return 0;
    }
    return 1;
}

bool CExtDiagDlg::IsReadingRow(const std::string& line, const std::string& key) {
    // A row of the screen that its export writes: a sample or a stored
    // zero, not a minute row (it repeats a sample) nor a head line.
    return line.size() > key.size() && line.starts_with(key) && line[key.size()] == '\t' &&
           !line.starts_with(key + "\t100");
}

std::optional<std::set<int>> CExtDiagDlg::ScreensWithReadings(const std::string& diaPath,
                                                              std::string* why) {
    platform::File in;
    platform::FileException error(platform::FileException::none, diaPath);
    if (!in.Open(diaPath, platform::File::modeRead, &error)) {
        if (why != nullptr) {
            *why = CFileHelper::GetExceptionText(error);
        }
        return std::nullopt;
    }
    std::set<int> screens;
    try {
        CDiaLineReader reader(in);
        std::string line;
        while (reader.ReadLine(line)) {
            // Takes keys D1 to D5 only; the digit character becomes the number, so '3' gives 3.
            // IsReadingRow is the same test ExportSection uses, so a screen is offered only if its
            // export would find a reading.
            if (line.size() > 2 && line[0] == 'D' && line[1] >= '1' && line[1] <= '5' &&
                IsReadingRow(line, line.substr(0, 2))) {
                screens.insert(line[1] - '0');
            }
        }
    } catch (const platform::FileException& e) {
        if (why != nullptr) {
            *why = CFileHelper::GetExceptionText(e);
        }
        // No value means the file could not be read, while an empty set means it was read and
        // holds no readings; ExportTabFiles gives a different message for each.
        return std::nullopt;
    }
    return screens;
}
