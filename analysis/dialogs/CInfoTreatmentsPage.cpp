/*
 * Shows one treatment block of a session as a name and description text and a list of its
 * treatments with record counts. Fill drives the page: it fetches the blocks that suit the
 * recording type, settles which one is selected, sets the text and has FillList build the rows.
 * The selected index outlives a refill, so a chosen block stays chosen where it still exists. A
 * new choice in the box is stored and posted to the parent dialog; the text and list change with
 * the next Fill.
 */
#include "analysis/dialogs/CInfoTreatmentsPage.h"

#include <vector>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/dialogs/CRecordingInfo.h"
#include "analysis/model/CFileLineItem.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// Goes on searching behind the inserted text, so a replacement that contains the pattern is not
// replaced again; turning "\n" into "\r\n\t\t" would otherwise never end. The pattern must not be
// empty, as an empty one matches at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

CInfoTreatmentsPage::CInfoTreatmentsPage(platform::Window* parent)
    : platform::Dialog(res::dialogs::InfoTreatments(), parent) {
    OnCommand(kIdBlocks, platform::CBN_SELCHANGE, [this] { OnBlockChanged(); });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
}

void CInfoTreatmentsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdBlocks, m_blocks);
    platform::DDX_Control(dx, kIdList, m_list);
    platform::DDX_Text(dx, kIdText, m_text);
}

bool CInfoTreatmentsPage::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // FillList writes to these columns by number and OnSize gives each of the five a share of the
    // width, so a change here has to be carried into both.
    m_list.InsertColumn(0, "Name", platform::LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "Description", platform::LVCFMT_LEFT, 120);
    m_list.InsertColumn(2, "Total Records", platform::LVCFMT_LEFT, 80);
    m_list.InsertColumn(3, "(From Software)", platform::LVCFMT_RIGHT, 70);
    m_list.InsertColumn(4, "(By KeyPress)", platform::LVCFMT_RIGHT, 70);
    return true;
}

void CInfoTreatmentsPage::Fill(const CDataSession& session, int batchLevel, int levelRepeat) {
    m_blocks.ResetContent();
    m_blocks.EnableWindow(false);
    m_text.clear();
    m_list.DeleteAllItems();
    m_list.EnableWindow(false);
    // A counter above zero marks a running recalculation, in which the session's own position
    // overrides the caller's batch level and repeat as well as the stored selection.
    const bool following = session.GetRecalculatedPointCounter() > 0;

    CTrtBlockArray blocks;
    if (session.Header().GetRecording().GetRecordingType() == CRecordingInfo::kBatchResponse) {
        if (following) {
            const CBatchResponseBlock& batch = session.GetBatchResponse();
            batchLevel = batch.GetCurrentLevelIndex();
            levelRepeat = batch.GetCurrentLevel().GetCurrentRepeat();
        }
        session.GetBatchLevelTrtBlocks(blocks, batchLevel, levelRepeat);
    } else {
        session.GetTreatmentBlocks(blocks);
    }

    int row = 0;
    if (following) {
        m_selectedBlock = session.GetCurrentTrtBlockIndex();
        row = session.GetCurrentTrtBlock().GetCurrentIndex();
    }
    const int count = blocks.GetSize();
    if (count < 2) {
        m_selectedBlock = 0;
        if (count == 1) {
            m_blocks.AddString(blocks.GetAt(0).GetName());
            m_blocks.SetCurSel(0);
        }
    } else {
        // The kept index may come from a session with more blocks: index 4 with 3 blocks falls
        // back to 0.
        if (m_selectedBlock < 0 || m_selectedBlock >= count) {
            m_selectedBlock = 0;
        }
        for (int i = 0; i < count; ++i) {
            m_blocks.AddString(blocks.GetAt(i).GetName());
        }
        m_blocks.SetCurSel(m_selectedBlock);
        m_blocks.EnableWindow(!following);
    }

    const CTrtBlockItem block = blocks.GetAt(m_selectedBlock);
    if (block.IsPresent() != 0) {
        // Further lines are indented by two tabs to stand below the text after "Desc\t= ": "a\nb"
        // becomes "a\r\n\t\tb".
        const std::string description =
            ReplaceAll(CFileLineItem::UnescapeText(block.GetDescription()), "\n", "\r\n\t\t");
        m_text = platform::Format("Name\t= %s\r\nDesc\t= %s", block.GetName().c_str(),
                                  description.c_str());
        FillList(block);
        m_list.EnableWindow(!following);
        m_list.SetItemState(row, platform::LVIS_SELECTED | platform::LVIS_FOCUSED,
                            platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
    }
    // Moves m_text into its control through DoDataExchange. It runs without a present block too,
    // so that the text of the previous fill is cleared.
    UpdateData(false);
}

void CInfoTreatmentsPage::FillList(const CTrtBlockItem& block) {
    m_list.DeleteAllItems();
    std::vector<CTrtBlockInfoItem> entries;
    block.GetInfoItems(entries);
    for (const CTrtBlockInfoItem& entry : entries) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), entry.GetName());
        const int software = entry.GetRecordCount();
        const int keyPress = entry.GetKeyPressCount();
        m_list.SetItemText(row, 2, platform::Format("%d", software + keyPress));
        m_list.SetItemText(row, 3, platform::Format("%d", software));
        m_list.SetItemText(row, 4, platform::Format("%d", keyPress));
        const std::string description =
            ReplaceAll(CFileLineItem::UnescapeText(entry.GetDescription()), "\t", "   ");
        // Each further line of the description takes a row of its own.
        size_t start = 0;
        for (int line = row;; line = m_list.InsertItem(m_list.GetItemCount(), "")) {
            const size_t end = description.find('\n', start);
            // On the last line end is npos, so end - start is far longer than the text and substr
            // stops at the end of the string. For "a\nb" the first pass writes "a" and sets start
            // to 2; the second writes "b" in a new row and ends the loop. An empty description
            // writes one empty cell.
            m_list.SetItemText(line, 1, description.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
}

void CInfoTreatmentsPage::OnBlockChanged() {
    const int selected = m_blocks.GetCurSel();
    if (selected < 0) {
        return;
    }
    // Stored before the request goes out, so that the next Fill finds the new index. Because the
    // request is posted, this handler returns before the dialog passes it on to its owner.
    m_selectedBlock = selected;
    if (platform::Window* dlg = GetParent()) {
        dlg->PostMessage(CInformationDlg::UM_SHOW_SESSION_VIEW,
                         CInformationDlg::kViewTreatmentBlock, selected);
    }
}

// Solves the list height in OnSize for the page height, with the text's left edge as margin. It
// works from the template, so no window has to exist. A text bottom of 100, a left edge of 10 and
// a list of 60 give 170.
int CInfoTreatmentsPage::LeastHeight() {
    // The list under the text shrinks with the page, from its own top.
    const platform::DialogTemplate& t = res::dialogs::InfoTreatments();
    const platform::Rect text = platform::MapDialogRect(t.Find(kIdText)->rect, t.font);
    const int list =
        platform::MapDialogRect({0, 0, 0, CInformationDlg::kLeastListHeight}, t.font).Height();
    // The list is the page's height less (text bottom + m) high.
    return text.bottom + text.left + list;
}

void CInfoTreatmentsPage::OnSize(int cx, int cy) {
    platform::Window* text = GetDlgItem(kIdText);
    // A size message can arrive before the controls exist; there is nothing to arrange then.
    if (!text || !m_list.IsWindow()) {
        return;
    }
    const platform::Rect t = text->GetWindowRect();
    const int m = t.left;
    text->MoveWindow(t.left, t.top, cx - t.left - m, t.Height());
    const platform::Rect l = m_list.GetWindowRect();
    const int width = cx - l.left - m;
    m_list.MoveWindow(l.left, l.top, width, cy - t.bottom - m);
    // The whole-number division drops the remainder, and the shares add up to 7.98 of 8 parts, so
    // the columns together stay within the list. A width of 405 gives e = 50 and columns of 75,
    // 125, 75, 62 and 61, 398 in all.
    const double e = width / 8;
    static constexpr double kShares[] = {1.5, 2.5, 1.5, 1.25, 1.23};
    for (int i = 0; i < 5; ++i) {
        m_list.SetColumnWidth(i, static_cast<int>(kShares[i] * e));
    }
}
