/*
 * Lists the measurements of a history by time and type and shows the chosen one in a results
 * window beside the list. Run stores the history and opens the dialog; OnInitDialog then fills the
 * list with its last row selected. Refresh picks the row again from the current count, and Fill
 * rebuilds the list around m_iSelected. A click reaches OnRowChosen through the list's change
 * notification, which ignores changes made while Fill is at work.
 */
#include "controls/fluorescence/CCalcResultsDlg.h"

#include <algorithm>

#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace {

using namespace res::dialogs;

}  // namespace

CCalcResultsDlg::CCalcResultsDlg(platform::Window* parent)
    : platform::Dialog(CalcResults(), parent) {
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t) {
        Layout();
        return intptr_t{0};
    });
    OnNotify(IDC_CR_LIST, platform::LVN_ITEMCHANGED, [this](platform::NMHDR& hdr) {
        const auto& change = reinterpret_cast<const platform::NMLISTVIEW&>(hdr);
        // One click can report the old row losing its selection and the new row gaining it. Acting
        // on the gain alone keeps the old row from being taken as the choice.
        if ((change.uNewState & platform::LVIS_SELECTED) != 0 &&
            (change.uOldState & platform::LVIS_SELECTED) == 0) {
            OnRowChosen(change.iItem);
        }
        return intptr_t{0};
    });
}

int CCalcResultsDlg::Run(CFluorHistory* history, const std::string& helpPath) {
    m_pHistory = history;
    m_szHelpPath = helpPath;
    m_iSelected = 0;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

platform::ListView* CCalcResultsDlg::List() const {
    return GetDlgItemAs<platform::ListView>(IDC_CR_LIST);
}

bool CCalcResultsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_results.SubclassDlgItem(IDC_CR_RESULTS, *this);
    CheckDlgButton(IDC_CR_TRACK, m_bTracking ? 1 : 0);
    // The kept rectangle is empty until the dialog has once been closed by OK; until then the
    // template's own size stands.
    if (m_rectKept.Width() > 0 && m_rectKept.Height() > 0) {
        MoveWindow(m_rectKept);
    }
    Layout();
    platform::ListView* list = List();
    const int width = list->GetWindowRect().Width() / 2 - 1;
    list->InsertColumn(0, "Time");
    list->InsertColumn(1, "Type");
    if (width >= 10) {
        list->SetColumnWidth(0, width);
        list->SetColumnWidth(1, width);
    }
    Fill(1);
    return true;
}

void CCalcResultsDlg::Layout() {
    platform::Window* track = GetDlgItem(IDC_CR_TRACK);
    platform::Window* ok = GetDlgItem(platform::IDOK);
    platform::ListView* list = List();
    // WM_SIZE may arrive before the controls exist, so the layout waits until they do.
    if (track == nullptr || ok == nullptr || list == nullptr) {
        return;
    }
    const platform::Rect client = GetClientRect();
    const platform::Rect box = track->GetWindowRect();
    const platform::Rect button = ok->GetWindowRect();
    // With a client height of 300 and the tracking box ending at 40, the list starts at 50 and is
    // 245 high, which leaves 5 below it. In a very low window the height stays at 10 instead of
    // going negative.
    list->MoveWindow(5, box.bottom + 10, box.right - 5,
                     std::max(client.Height() - box.bottom - 15, 10));
    const platform::Rect area{button.right + 10, button.top, client.right, client.Height() - 10};
    if (m_results.IsWindow()) {
        m_results.SetLayoutRects(area.left, area.top, area.right, area.bottom, area.left, area.top,
                                 area.right, area.bottom);
        m_results.MoveWindow(area);
    }
}

void CCalcResultsDlg::Fill(int selectLast) {
    platform::ListView* list = List();
    if (list == nullptr) {
        return;
    }
    // Selecting a row below raises the same notification as a click. The flag must cover the whole
    // rebuild and be cleared on each way out, or later clicks would be ignored.
    m_bFilling = 1;
    list->DeleteAllItems();
    const int count = m_pHistory ? m_pHistory->GetCount() : 0;
    if (count == 0) {
        m_bFilling = 0;
        return;
    }
    if (selectLast) {
        m_iSelected = count - 1;
    }
    for (int i = 0; i < count; ++i) {
        std::string type;
        std::string time;
        m_pHistory->GetAt(i).m_sets[0].GetTypeAndTime(type, time);
        list->InsertItem(i, time);
        list->SetItemText(i, 1, type);
    }
    if (m_iSelected >= 0 && m_iSelected < count) {
        list->SetItemState(m_iSelected, platform::LVIS_SELECTED | platform::LVIS_FOCUSED,
                           platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
        m_results.SetMeasurement(&m_pHistory->GetAt(m_iSelected));
        list->EnsureVisible(m_iSelected);
    }
    m_bFilling = 0;
}

void CCalcResultsDlg::Refresh() {
    if (!IsWindow()) {
        return;
    }
    if (m_pHistory != nullptr) {
        const int count = m_pHistory->GetCount();
        if (m_iSelected >= count) {
            m_iSelected = 0;
        }
        // Tracking overrides the kept row: with 5 measurements row 4 is chosen, with none row 0.
        // Without tracking the row number stays, unless it is past the end.
        if (m_bTracking) {
            m_iSelected = std::max(count - 1, 0);
        }
    } else {
        m_iSelected = 0;
    }
    Fill(0);
}

void CCalcResultsDlg::OnRowChosen(int row) {
    if (m_bFilling || row == m_iSelected) {
        return;
    }
    // Choosing another row ends tracking, because the next Refresh would otherwise jump back to
    // the last measurement.
    if (m_bTracking) {
        m_bTracking = 0;
        CheckDlgButton(IDC_CR_TRACK, 0);
    }
    if (m_pHistory != nullptr && row >= 0 && row < m_pHistory->GetCount()) {
        m_iSelected = row;
        m_results.SetMeasurement(&m_pHistory->GetAt(row));
    }
}

void CCalcResultsDlg::OnOK() {
    m_rectKept = GetWindowRect();
    EndDialog(platform::IDOK);
}

// The rectangle kept earlier stays as it was, but a change of tracking stands, since the flag is
// set at the click.
void CCalcResultsDlg::OnCancel() {
    EndDialog(platform::IDCANCEL);
}

bool CCalcResultsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::BN_CLICKED) {
        if (id == IDC_CR_TRACK) {
            m_bTracking = IsDlgButtonChecked(IDC_CR_TRACK) ? 1 : 0;
            return true;
        }
        if (id == IDC_CR_HELP) {
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        }
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}
