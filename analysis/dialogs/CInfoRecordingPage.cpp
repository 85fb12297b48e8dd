/*
 * Shows how a session was recorded: a description and, for response curves and batch responses,
 * the levels of the chosen block with the set points of one level. The choice lives in
 * m_batchLevel, m_levelRepeat, m_responseBlock and m_level. A pick by the user stores its index
 * and posts a message to the parent; the next Fill reads the indices, brings them into range for
 * its session and rebuilds the page. Once a session has recalculated points, Fill takes the
 * indices from the session's current position instead and disables the choices. m_filling keeps
 * level selections made by Fill from passing for picks.
 */
#include "analysis/dialogs/CInfoRecordingPage.h"

#include <algorithm>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/dialogs/CRecordingInfo.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

constexpr int kAutoSize = -1;

}  // namespace

CInfoRecordingPage::CInfoRecordingPage(platform::Window* parent)
    : platform::Dialog(res::dialogs::InfoRecording(), parent) {
    OnNotify(kIdLevels, platform::LVN_ITEMCHANGED, [this](platform::NMHDR& hdr) {
        OnLevelChanged(hdr);
        return intptr_t{0};
    });
    // The three boxes share one handler; each passes the index member it controls and the code
    // that tells the dialog which choice changed.
    OnCommand(kIdResponses, platform::CBN_SELCHANGE, [this] {
        OnBoxChanged(m_responses, m_responseBlock, CInformationDlg::kViewResponseBlock);
    });
    OnCommand(kIdBatchLevels, platform::CBN_SELCHANGE, [this] {
        OnBoxChanged(m_batchLevels, m_batchLevel, CInformationDlg::kViewBatchLevel);
    });
    OnCommand(kIdLevelRepeats, platform::CBN_SELCHANGE, [this] {
        OnBoxChanged(m_levelRepeats, m_levelRepeat, CInformationDlg::kViewLevelRepeat);
    });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
}

void CInfoRecordingPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdDescription, m_description);
    platform::DDX_Control(dx, kIdSetPoints, m_setPoints);
    platform::DDX_Control(dx, kIdBatchLevels, m_batchLevels);
    platform::DDX_Control(dx, kIdLevelRepeats, m_levelRepeats);
    platform::DDX_Control(dx, kIdResponses, m_responses);
    platform::DDX_Control(dx, kIdLevels, m_levels);
}

bool CInfoRecordingPage::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_setPoints.DeleteAllItems();
    m_levels.DeleteAllItems();
    m_setPoints.InsertColumn(0, "", platform::LVCFMT_LEFT, 40);
    m_setPoints.InsertColumn(1, "", platform::LVCFMT_LEFT, 40);
    // A first division into thirds; OnSize sets the widths again whenever the page is resized.
    const int third = m_levels.GetWindowRect().Width() / 3;
    m_levels.InsertColumn(0, "Level", platform::LVCFMT_LEFT, third);
    m_levels.InsertColumn(1, "Records", platform::LVCFMT_LEFT, third);
    m_levels.InsertColumn(2, "KeyPress", platform::LVCFMT_LEFT, third);
    return true;
}

void CInfoRecordingPage::Fill(const CDataSession& session) {
    platform::Window* focus = GetFocus();
    // Disabling the controls below can take the focus away, so its owner is remembered. The token
    // tells at the end whether that window object still exists, before the pointer is used.
    const std::weak_ptr<void> focusAlive = focus ? focus->AliveToken() : std::weak_ptr<void>();
    // The earlier value is kept and put back at the end, so a nested Fill does not clear the flag
    // for the one around it.
    const bool filling = m_filling;
    m_filling = true;
    m_description.DeleteAllItems();
    for (platform::Window* w : std::initializer_list<platform::Window*>{
             &m_setPoints, &m_responses, &m_levels, &m_batchLevels, &m_levelRepeats}) {
        w->EnableWindow(false);
    }
    const CRecordingItem recording = session.Header().GetRecording();
    // Without a recording item the description stays empty and the other controls stay disabled,
    // with their visibility unchanged.
    if (recording.IsPresent() != 0) {
        const int type = recording.GetRecordingType();
        const bool curve =
            type == CRecordingInfo::kResponse || type == CRecordingInfo::kBatchResponse;
        for (platform::Window* w :
             std::initializer_list<platform::Window*>{&m_setPoints, &m_responses, &m_levels}) {
            w->ShowWindow(curve ? platform::SW_SHOW : platform::SW_HIDE);
        }
        const int batchShow =
            type == CRecordingInfo::kBatchResponse ? platform::SW_SHOW : platform::SW_HIDE;
        // The two batch boxes show for a batch response alone, while the lists and the response
        // box show for a plain response curve too.
        m_batchLevels.ShowWindow(batchShow);
        m_levelRepeats.ShowWindow(batchShow);

        CResponseBlockArray blocks;
        session.GetResponseBlocks(blocks);
        const CBatchResponseBlock batch = session.GetBatchResponse();
        const CBatchResponseDetailsItem batchDetails = batch.GetDetails();
        const bool following = session.GetRecalculatedPointCounter() > 0;
        if (following) {
            if (type == CRecordingInfo::kBatchResponse && batchDetails.IsPresent() != 0) {
                const CBatchLevelGroup level = batch.GetCurrentLevel();
                m_batchLevel = batch.GetCurrentLevelIndex();
                m_levelRepeat = level.GetCurrentRepeat();
                // A batch contributes a single block to the response box, the one of the chosen
                // repeat, so its index can only be 0.
                m_responseBlock = 0;
                m_level = level.GetCurrentBlock().GetResponseBlock().GetCurrentLevelIndex();
            } else if (type == CRecordingInfo::kResponse) {
                m_responseBlock = session.GetCurrentResponseBlockIndex();
                m_level = session.GetCurrentResponseBlock().GetCurrentLevelIndex();
            }
        }

        m_batchLevels.ResetContent();
        m_levelRepeats.ResetContent();
        // The batch is consulted only if the session has no response blocks of its own. The block
        // of the chosen level and repeat is then put into blocks, so that the code below treats
        // both kinds of recording alike.
        if (blocks.GetSize() == 0 && batchDetails.IsPresent() != 0) {
            const int levelCount = batch.GetLevelCount();
            for (int i = 1; i <= levelCount; ++i) {
                m_batchLevels.AddString(platform::Format("Batch Level %d", i));
            }
            // A box with fewer than two entries offers no choice and stays disabled, as does one
            // whose index follows the recalculation.
            m_batchLevels.EnableWindow(levelCount >= 2 && !following);
            // The index may stem from a session with more levels: 4 is out of range for a batch of
            // three and becomes 0.
            if (m_batchLevel < 0 || m_batchLevel >= levelCount) {
                m_batchLevel = 0;
            }
            m_batchLevels.SetCurSel(m_batchLevel);
            const CBatchLevelGroup level = batch.GetLevel(m_batchLevel);
            const int repeats = level.GetRepeatCount();
            if (repeats == 0) {
                // Without repeats there is no block to add, so blocks stays empty and the page
                // shows no response.
                m_levelRepeat = 0;
            } else {
                for (int i = 1; i <= repeats; ++i) {
                    m_levelRepeats.AddString(platform::Format("Level Repeat %d", i));
                }
                m_levelRepeats.EnableWindow(repeats >= 2 && !following);
                if (m_levelRepeat < 0 || m_levelRepeat >= repeats) {
                    m_levelRepeat = 0;
                }
                m_levelRepeats.SetCurSel(m_levelRepeat);
                blocks.RemoveAll();
                blocks.Add(level.GetResponseBlock(m_levelRepeat));
            }
        }

        m_responses.ResetContent();
        CResponseBlock chosen;
        bool haveBlock = false;
        if (blocks.GetSize() == 0) {
            m_responseBlock = 0;
            m_level = 0;
        } else {
            for (int i = 0; i < blocks.GetSize(); ++i) {
                // Numbers shown to the user start at 1: the block at index 0 is listed as "[01]"
                // and its name.
                m_responses.AddString(
                    platform::Format("[%02d] %s", i + 1,
                                     blocks.GetAt(i).GetDetails().GetRecord().Name.Get().c_str()));
            }
            if (m_responseBlock < 0 || m_responseBlock >= blocks.GetSize()) {
                m_responseBlock = 0;
            }
            m_responses.SetCurSel(m_responseBlock);
            m_responses.EnableWindow(blocks.GetSize() >= 2 && !following);
            chosen = blocks.GetAt(m_responseBlock);
            haveBlock = true;
            // Checked only now, because the range depends on the block just chosen.
            if (m_level < 0 || m_level >= chosen.GetLevelCount()) {
                m_level = 0;
            }
        }

        // Without a block an item that is not present stands in, and the IsPresent checks below
        // rely on that.
        const CResponseDetailsItem details =
            haveBlock ? chosen.GetDetails() : CResponseDetailsItem();
        CRecordingInfo info;
        info.LoadFromItem(recording);
        info.FillRecordingList(&m_description, session.GetSectionKind(), details, batchDetails);
        m_description.SetColumnWidth(0, kAutoSize);
        m_description.SetColumnWidth(1, kAutoSize);

        if (details.IsPresent() != 0 || batchDetails.IsPresent() != 0) {
            m_levels.EnableWindow(!following);
            std::vector<CResponseLevelItem> levels;
            // With batch details but no block, levels stays empty and ShowLevels returns without
            // touching the lists.
            if (details.IsPresent() != 0) {
                // The same list also takes the four set points, which ShowLevels writes to rows 0
                // to 3 afterwards.
                CRecordingInfo::FillControlRows(&m_setPoints, details, 4);
                m_setPoints.EnableWindow(!following);
                chosen.GetLevels(levels);
            }
            ShowLevels(levels);
        }
    }
    // The expiry test has to come first, since the calls after it use the pointer. A control that
    // ended up disabled does not get the focus back.
    if (focus && !focusAlive.expired() && focus->IsWindow() && focus->IsWindowEnabled()) {
        focus->SetFocus();
    }
    m_filling = filling;
    UpdateData(false);
}

void CInfoRecordingPage::SetPoint(int row, const char* label, const std::string& value) {
    // Adds blank rows until the wanted one exists: row 2 in an empty list creates rows 0 to 2.
    // Existing rows are overwritten in place.
    while (m_setPoints.GetItemCount() <= row) {
        m_setPoints.InsertItem(m_setPoints.GetItemCount(), " ");
    }
    m_setPoints.SetItemText(row, 0, label);
    m_setPoints.SetItemText(row, 1, value);
}

void CInfoRecordingPage::ShowLevels(const std::vector<CResponseLevelItem>& levels) {
    if (levels.empty()) {
        return;
    }
    const int count = static_cast<int>(levels.size());
    // Rows are rebuilt only when their number differs, which spares the selection on a repeated
    // fill. OnBoxChanged empties the list, so the count differs after a pick in a box and the rows
    // are made anew.
    if (m_levels.GetItemCount() != count) {
        m_levels.DeleteAllItems();
        for (int i = 0; i < count; ++i) {
            const CResponseLevelItem& level = levels[static_cast<size_t>(i)];
            // The first number is the position in the list, the second the level's own number,
            // both from 1: position 0 holding level 2 reads "1 [3]".
            const int row =
                m_levels.InsertItem(i, platform::Format("%d [%d]", i + 1, level.GetLevel() + 1));
            m_levels.SetItemText(row, 1, platform::Format("%d", level.GetRecordCount()));
            m_levels.SetItemText(row, 2, platform::Format("%d", level.GetKeyPressCount()));
        }
        // This raises LVN_ITEMCHANGED, which OnLevelChanged ignores because Fill has set
        // m_filling.
        m_levels.SetItemState(m_level, platform::LVIS_SELECTED | platform::LVIS_FOCUSED,
                              platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
    }
    // Fill checked m_level against the block's level count, not against this vector, so it is
    // clamped again: 5 with three levels gives 2. The early return above guarantees at least one
    // level.
    const CResponseLevelItem& level =
        levels[static_cast<size_t>(std::clamp(m_level, 0, count - 1))];
    SetPoint(0, "CO2", platform::Format("%d", level.GetCo2()));
    SetPoint(1, "H2O", platform::Format("%.02f", static_cast<double>(level.GetH2o())));
    SetPoint(2, "PAR", platform::Format("%d", level.GetPar()));
    SetPoint(3, "Temp.", platform::Format("%.02f", static_cast<double>(level.GetTemperature())));
    m_setPoints.SetColumnWidth(0, kAutoSize);
    m_setPoints.SetColumnWidth(1, kAutoSize);
}

void CInfoRecordingPage::OnLevelChanged(platform::NMHDR& hdr) {
    const auto& item = reinterpret_cast<platform::NMLISTVIEW&>(hdr);
    // Only a row that turns from unselected to selected, and is not the current level, counts as a
    // pick. Deselections and pure focus changes are dropped.
    if (m_filling || (item.uNewState & platform::LVIS_SELECTED) == 0 ||
        (item.uOldState & platform::LVIS_SELECTED) != 0 || item.iItem == m_level) {
        return;
    }
    // Stored before the message is posted, so that a Fill in response finds the new level.
    m_level = item.iItem;
    Post(CInformationDlg::kViewLevel, m_level);
}

void CInfoRecordingPage::OnBoxChanged(platform::ComboBox& box, int& index, int code) {
    const int selected = box.GetCurSel();
    // A negative selection means the box has none. Choosing the same entry again must not empty
    // the level list.
    if (selected < 0 || selected == index) {
        return;
    }
    index = selected;
    // A rebuilt list starts at its first level.
    m_levels.DeleteAllItems();
    Post(code, selected);
}

// Hands a choice to the dialog without waiting for it; the handler that called this returns first.
void CInfoRecordingPage::Post(int code, int value) {
    if (platform::Window* dlg = GetParent()) {
        dlg->PostMessage(CInformationDlg::UM_SHOW_SESSION_VIEW, static_cast<uintptr_t>(code),
                         value);
    }
}

int CInfoRecordingPage::LeastHeight() {
    // The description keeps its height; the set-point list under it shrinks.
    const platform::DialogTemplate& t = res::dialogs::InfoRecording();
    const platform::Rect d = platform::MapDialogRect(t.Find(kIdDescription)->rect, t.font);
    const int list =
        platform::MapDialogRect({0, 0, 0, CInformationDlg::kLeastListHeight}, t.font).Height();
    // The three margins are those OnSize keeps, two above the set points and one below. With the
    // description's bottom at 120, a margin of 10 and a list of 60 this gives 210, for which
    // OnSize makes the list 60 high again.
    return d.bottom + 3 * d.left + list;
}

void CInfoRecordingPage::OnSize(int cx, int cy) {
    if (!m_description.IsWindow() || !m_levels.IsWindow()) {
        return;
    }
    // Remembered so that the control has the focus again after the moves.
    platform::Window* focus = GetFocus();
    const platform::Rect d = m_description.GetWindowRect();
    const int m = d.left;
    // What is left after three margins is split between two columns: with cx 340 and m 10, a is
    // 310 and w 155, giving 10 to 165 and 175 to 330.
    const int a = cx - 3 * m;
    const int w = a / 2;
    m_description.MoveWindow(d.left, d.top, w, d.Height());
    m_description.SetColumnWidth(0, kAutoSize);
    m_description.SetColumnWidth(1, kAutoSize);
    const int setTop = d.bottom + 2 * m;
    m_setPoints.MoveWindow(m, setTop, w, cy - m - setTop);
    const platform::Rect l = m_levels.GetWindowRect();
    m_levels.MoveWindow(2 * m + w, l.top, w, cy - m - l.top);
    for (int i = 0; i < m_levels.GetColumnCount(); ++i) {
        // Each of the three columns gets about a sixth of a, together just under the list's width:
        // for a 310 that is 50 each, 150 of 155.
        m_levels.SetColumnWidth(i, (a / 12) * 2);
    }
    for (platform::ComboBox* box : {&m_responses, &m_batchLevels}) {
        const platform::Rect r = box->GetWindowRect();
        box->MoveWindow(2 * m + w, r.top, w, r.Height());
    }
    const platform::Rect r = m_levelRepeats.GetWindowRect();
    // Half a column wide and set against the right margin, but at least 3 pixels wider than high.
    // With a 310 and cx 340 it runs from 253 to 330, if its height allows.
    const int repeatWidth = std::max(a / 4, r.Height() + 3);
    m_levelRepeats.MoveWindow(cx - m - repeatWidth, r.top, repeatWidth, r.Height());
    if (focus && focus->IsWindow()) {
        focus->SetFocus();
    }
}
