/*
 * Collects the module's test mode answers as rows, shows them in a list with a summary, and
 * formats them as text for the log. AddRow keeps the mismatch count and the communication flag up
 * to date as rows arrive, and Summary reads only those two. The identification and the rows have
 * to be in place before Run, because OnInitDialog fills the list once while the dialog opens. The
 * rows are members, so FormatLog and IsSaved still answer after the dialog has closed.
 */
#include "controls/fluorescence/CKflTestModeDlg.h"

#include "platform/core/Text.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/GlimmetDialogs.h"

namespace {

using namespace res::dialogs;

// Column widths from their titles' length.
constexpr int kCharWidth = 7;

// Counts characters rather than measuring the font: "Parameter" with times 2 gives 9 * 7 * 2 =
// 126.
int TitleWidth(const std::string& title, int times) {
    return static_cast<int>(title.size()) * kCharWidth * times;
}

// Rounds for display only. Without decimals 100.4 appears as 100, so a row can show two equal
// numbers and still be BAD.
std::string Value(float v, int twoDecimals) {
    return platform::Format(twoDecimals ? "%.02f" : "%.0f", static_cast<double>(v));
}

}  // namespace

CKflTestModeDlg::CKflTestModeDlg(platform::Window* parent)
    : platform::Dialog(KflTestMode(), parent) {}

void CKflTestModeDlg::SetIdentification(int major, int minor, char revision,
                                        const std::string& date) {
    m_bIdentified = 1;
    m_iMajor = major;
    m_iMinor = minor;
    m_cRevision = revision;
    m_szDate = date;
}

// Rows past kMaxRows are dropped before the counters, so they affect neither the list nor the
// summary. The comparison is exact, with no tolerance. Status is judged separately: a failed
// exchange whose value still matches sets the flag but adds no mismatch.
void CKflTestModeDlg::AddRow(const std::string& name, int32_t status, float expected,
                             float received, int32_t twoDecimals) {
    if (m_iRows >= kMaxRows) {
        return;
    }
    m_rows[static_cast<size_t>(m_iRows++)] = {name, status, expected, received, twoDecimals};
    if (received != expected) {
        ++m_iMismatches;
    }
    if (status != 0) {
        m_bCommErrors = 1;
    }
}

int CKflTestModeDlg::Run(const std::string& helpPath) {
    m_szHelpPath = helpPath;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

// OK needs both no mismatch and no failed exchange. A single failed exchange with a matching value
// reads "0 Errors [With Communication Errors]".
std::string CKflTestModeDlg::Summary() const {
    if (m_iMismatches == 0 && m_bCommErrors == 0) {
        return "Testmode OK";
    }
    std::string text = platform::Format("%d Errors", m_iMismatches);
    if (m_bCommErrors) {
        text += " [With Communication Errors]";
    }
    return text;
}

bool CKflTestModeDlg::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    if (auto* list = GetDlgItemAs<platform::ListView>(IDC_TM_RESULTS)) {
        list->InsertColumn(0, "Parameter", platform::LVCFMT_LEFT, TitleWidth("Parameter", 2));
        list->InsertColumn(1, "Expected", platform::LVCFMT_LEFT, TitleWidth("Expected", 1));
        list->InsertColumn(2, "Received", platform::LVCFMT_LEFT, TitleWidth("Received", 2));
        list->InsertColumn(3, "Status", platform::LVCFMT_LEFT, TitleWidth("Status", 2));
        for (int i = 0; i < m_iRows; ++i) {
            const Row& r = m_rows[static_cast<size_t>(i)];
            const int item = list->InsertItem(i, r.name);
            list->SetItemText(item, 1, Value(r.expected, r.twoDecimals));
            list->SetItemText(item, 2, Value(r.received, r.twoDecimals));
            // A failed exchange outranks a wrong value, so a row with both shows FAIL although
            // AddRow counted it as a mismatch too.
            list->SetItemText(item, 3,
                              r.status != 0              ? "FAIL"
                              : r.expected != r.received ? "BAD"
                                                         : "OK");
        }
    }
    SetDlgItemText(IDC_TM_SUMMARY, Summary());
    // Without a call to SetIdentification the firmware text is left as the dialog template has it.
    if (m_bIdentified) {
        SetDlgItemText(IDC_TM_FIRMWARE, platform::Format("KFL V%d.%d%c [%s]", m_iMajor, m_iMinor,
                                                         m_cRevision, m_szDate.c_str()));
    }
    return result;
}

bool CKflTestModeDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    if (platform::HiWord(wParam) == platform::BN_CLICKED) {
        if (id == IDC_TM_SAVE) {
            // Nothing is written here; the flag lets the caller learn through IsSaved that Save
            // closed the dialog.
            m_bSaved = 1;
            EndDialog(platform::IDOK);
            return true;
        }
        if (id == IDC_TM_HELP) {
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        }
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

// One version line, then one tab-separated line per row, each ended by CR LF. Received comes
// before expected here, the reverse of the list's columns, and the values keep four decimals
// whatever twoDecimals says.
std::string CKflTestModeDlg::FormatLog() const {
    std::string text = platform::Format("KFL=Ver\t%d\t%d\t%c\t[%s]\r\n", m_iMajor, m_iMinor,
                                        m_cRevision, m_szDate.c_str());
    for (int i = 0; i < m_iRows; ++i) {
        const Row& r = m_rows[static_cast<size_t>(i)];
        text += platform::Format("KFL=%s\t%0.4f\t%0.4f\t%d\r\n", r.name.c_str(),
                                 static_cast<double>(r.received), static_cast<double>(r.expected),
                                 r.status);
    }
    return text;
}
