/*
 * Shows a modal question about one file, with a report laid out as a table above it, and hands
 * back how the dialog was closed. Run stores what the caller passes and then enters the modal
 * loop; OnInitDialog turns those members into the file text, the table rows and the button states.
 * The layout is fitted last, when long texts take height from the table. The question and the
 * cancel text are not passed to Run, so they have to be set separately before it is called.
 */
#include "analysis/dialogs/CFileActionDlg.h"

#include <algorithm>

#include "lib/records/CStringSplitter.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/gfx/TextFit.h"
#include "platform/ui/ListView.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

constexpr int kFirstColumnWidth = 100;
constexpr int kCellColumnWidth = 150;
// Every column has the same blank heading.
constexpr const char* kHeading = " ";
// Rows of the report that stay in sight when a long question takes room.
constexpr int kListRowsKept = 4;

}  // namespace

CFileActionDlg::CFileActionDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::FileAction(), parent) {
    Bind();
}

CFileActionDlg::CFileActionDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::FileAction(), ui) {
    Bind();
}

void CFileActionDlg::Bind() {
    // The handlers read the members when a button is clicked, not when they are bound, so the help
    // file that Run stores later is the one used.
    OnCommand(kIdOk, platform::BN_CLICKED, [this] { OnOK(); });
    OnCommand(kIdCancel, platform::BN_CLICKED, [this] { OnCancel(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
}

// May be called before the window exists: the flags are kept, and OnInitDialog applies them once
// there are buttons.
void CFileActionDlg::SetButtons(int okEnabled, int cancelEnabled) {
    m_bOkEnabled = okEnabled;
    m_bCancelEnabled = cancelEnabled;
    if (IsWindow()) {
        ApplyButtons();
    }
}

void CFileActionDlg::ApplyButtons() {
    if (Window* ok = GetDlgItem(kIdOk)) {
        ok->EnableWindow(m_bOkEnabled != 0);
    }
    if (Window* cancel = GetDlgItem(kIdCancel)) {
        cancel->EnableWindow(m_bCancelEnabled != 0);
    }
}

int CFileActionDlg::Run(const std::string& helpFile, int fileType, const std::string& fileName,
                        int sessions, int emptySessions, const std::string& report) {
    // All of this must be stored before DoModal, because OnInitDialog reads it.
    m_szHelpFile = helpFile;
    m_iFileType = fileType;
    m_szFileName = fileName;
    m_iSessions = sessions;
    m_iEmptySessions = emptySessions;
    m_szReport = report;
    return DoModal();
}

void CFileActionDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, kIdQuestion, m_szQuestion);
    platform::DDX_Text(dx, kIdCancelText, m_szCancelText);
    platform::DDX_Text(dx, kIdFileText, m_szFileText);
}

bool CFileActionDlg::OnInitDialog() {
    const char* format = nullptr;
    if (m_iFileType == kFileTypeDataFile) {
        format = "Data File : '%s'";
    } else if (m_iFileType == kFileTypeClosedSystem) {
        format = "GKQ File : '%s'";
    } else {
        // Any other file type ends the dialog as Cancel before the table is filled.
        EndDialog(platform::IDCANCEL);
        return false;
    }
    // With 3 sessions, 1 of them empty, the name is followed by a blank line and an indented "3
    // Session(s) [1 Empty]".
    m_szFileText =
        platform::Format(format, m_szFileName.c_str()) +
        platform::Format("\r\n\r\n\t%d Session(s) [%d Empty]", m_iSessions, m_iEmptySessions);
    FillList();
    ApplyButtons();
    const bool result = platform::Dialog::OnInitDialog();
    FitTexts();
    return result;
}

void CFileActionDlg::FitTexts() {
    Window* question = GetDlgItem(kIdQuestion);
    Window* fileText = GetDlgItem(kIdFileText);
    Window* list = GetDlgItem(kIdList);
    if (question == nullptr || fileText == nullptr || list == nullptr) {
        return;
    }
    const platform::Font& font = Template().font;
    // Shows the text with its long words broken; the pixels more than the
    // static's height that it needs.
    const auto fit = [&](Window& label, uint32_t id, const std::string& text) {
        // The page may measure a line a few pixels longer than the font
        // model: the width of "..." is kept free for it.
        const int room = label.GetClientRect().Width() - font.Width("...");
        const std::string shown = platform::BreakLongWords(text, font, room);
        SetDlgItemText(id, shown);
        // Negative when the text is shorter than its static; the callers clamp that to 0.
        return platform::TextHeight(shown, font, room) - label.GetClientRect().Height();
    };
    // A text taller than its static takes the room it needs from the report
    // above, which scrolls: the question first, then the file's name.
    const platform::Rect l = list->GetWindowRect();
    // A list 200 high with a font height of 16 can spare 200 - 64 = 136. A question needing 150
    // more then gets 136, and the file text gets none. The result is negative for a list under
    // four rows high, so the clamps raise their upper bound to 0.
    int spare = l.Height() - kListRowsKept * font.Metrics().height;
    const int q = std::clamp(fit(*question, kIdQuestion, m_szQuestion), 0, std::max(spare, 0));
    spare -= q;
    const int f = std::clamp(fit(*fileText, kIdFileText, m_szFileText), 0, std::max(spare, 0));
    // Nothing has to move, but fit has already put both texts in place.
    if (q + f == 0) {
        return;
    }
    const platform::Rect r = question->GetWindowRect();
    // The question grows upwards by q, its bottom edge staying put. The file text above it moves
    // up by q and grows by f, and the list gives up both: with q = 20 and f = 10 its bottom rises
    // by 30.
    question->MoveWindow(platform::Rect{r.left, r.top - q, r.right, r.bottom});
    const platform::Rect t = fileText->GetWindowRect();
    fileText->MoveWindow(platform::Rect{t.left, t.top - q - f, t.right, t.bottom - q});
    list->MoveWindow(platform::Rect{l.left, l.top, l.right, l.bottom - q - f});
}

void CFileActionDlg::FillList() {
    auto* list = GetDlgItemAs<platform::ListView>(kIdList);
    if (list == nullptr) {
        return;
    }
    list->DeleteAllItems();
    // Columns are added per row below, so any left from before would stay beside the new ones.
    while (list->GetColumnCount() > 0) {
        list->DeleteColumn(0);
    }
    list->InsertColumn(0, kHeading, platform::LVCFMT_LEFT, kFirstColumnWidth);
    CStringSplitter rows;
    rows.Split(m_szReport, "\r\n");
    int item = 0;
    for (const std::string& row : rows.GetParts()) {
        CStringSplitter cells;
        if (cells.Split(row, "\t") <= 0) {
            // A row without cells still takes a line in the table.
            list->InsertItem(item++, "");
            continue;
        }
        // Columns follow the widest row so far: rows of 2, 4 and 3 cells add one, two and no
        // columns to the first.
        while (list->GetColumnCount() < cells.GetSize()) {
            list->InsertColumn(list->GetColumnCount(), kHeading, platform::LVCFMT_LEFT,
                               kCellColumnWidth);
        }
        list->InsertItem(item, cells.GetAt(0));
        for (int cell = 1; cell < cells.GetSize(); ++cell) {
            list->SetItemText(item, cell, cells.GetAt(cell));
        }
        ++item;
    }
}

void CFileActionDlg::OnOK() {
    // Decided by the stored flag, not by the button's window state.
    EndDialog(m_bOkEnabled != 0 ? platform::IDOK : platform::IDCANCEL);
}

void CFileActionDlg::OnCancel() {
    EndDialog(platform::IDCANCEL);
}

bool CFileActionDlg::PreTranslateMessage(platform::Msg& msg) {
    // Enter is the OK command even while the OK button is disabled, which
    // then ends the dialog as Cancel.
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN) {
        Window* ok = GetDlgItem(kIdOk);
        if (ok != nullptr && !ok->IsWindowEnabled()) {
            OnOK();
            // Returning here keeps the base class from handling the same key again.
            return true;
        }
    }
    return platform::Dialog::PreTranslateMessage(msg);
}
