/*
 * Handles the choice among five outputs and the checking of their numbers. Radio clicks and edit
 * focus move m_iFocused at once, while m_iSelection may wait until the number being left has
 * passed its check. Leaving an edit posts a message, and OnCheckMessage does the check when that
 * arrives. Apply settles the selection, checks its number and hands over to Send. m_bChecking
 * keeps focus changes made during a radio click's check from being taken for the person's own.
 */
#include "controls/diagnostics/CDiagEntryPage.h"

#include <algorithm>

#include "controls/diagnostics/CDiagDlg.h"
#include "platform/core/Text.h"

CDiagEntryPage::CDiagEntryPage(const platform::DialogTemplate& tmpl, platform::Window& parent,
                               CDiagDlg& owner, uint32_t iStatusId, uint32_t iHelpContext,
                               uint32_t iApplyId,
                               const std::array<EntrySelection, kSelections>& selections,
                               uint32_t iCheckMessage)
    : CDiagPage(tmpl, parent, owner, iStatusId, iHelpContext),
      m_selections(selections),
      m_iCheckMessage(iCheckMessage),
      m_parser(parent.GetUi()->GetHost(), owner.Strings()) {
    SetApplyButton(m_apply, iApplyId);
    OnCommand(iApplyId, platform::BN_CLICKED, [this] { PressApply(); });
    for (int k = 1; k <= kSelections; ++k) {
        const EntrySelection& e = Entry(k);
        // k and the edit id are captured by value, because the handlers run long after this loop
        // has ended.
        OnCommand(e.radioId, platform::BN_CLICKED, [this, k] { OnRadioClicked(k); });
        if (e.editId != 0) {
            OnCommand(e.editId, platform::EN_SETFOCUS, [this, k] { OnEditFocus(k); });
            OnCommand(e.editId, platform::EN_KILLFOCUS, [this, id = e.editId] { OnEditLeft(id); });
        }
    }
    On(iCheckMessage, [this](uintptr_t wParam, intptr_t) {
        OnCheckMessage(static_cast<uint32_t>(wParam));
        return intptr_t{1};
    });
}

const EntrySelection& CDiagEntryPage::Entry(int iSelection) const {
    // Clamped, so 0 gives the first entry and 9 the fifth; GetStoredValue instead answers 0 for
    // such numbers.
    return m_selections[static_cast<size_t>(std::clamp(iSelection, 1, kSelections) - 1)];
}

int CDiagEntryPage::GetStoredValue(int iSelection) const {
    return iSelection >= 1 && iSelection <= kSelections
               ? m_values[static_cast<size_t>(iSelection - 1)]
               : 0;
}

int CDiagEntryPage::SelectionOfEdit(uint32_t id) const {
    for (int k = 1; k <= kSelections; ++k) {
        if (Entry(k).editId == id) {
            return k;
        }
    }
    return 0;
}

void CDiagEntryPage::ResetEntries() {
    m_iSelection = 1;
    m_iFocused = 1;
    m_values.fill(0);
    // Check messages already posted still arrive, but OnCheckMessage drops those whose id is no
    // longer listed.
    m_pendingChecks.clear();
}

void CDiagEntryPage::ShowStoredValues() {
    for (int k = 1; k <= kSelections; ++k) {
        if (!IsFixedSelection(k)) {
            SetDlgItemText(Entry(k).editId, platform::Format("%d", GetStoredValue(k)));
        }
    }
}

void CDiagEntryPage::CheckRadio(int iSelection) {
    for (int k = 1; k <= kSelections; ++k) {
        CheckDlgButton(Entry(k).radioId,
                       k == iSelection ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    }
}

// With no radio checked, m_iSelection keeps its old value and the caption is set from that.
void CDiagEntryPage::FollowCheckedRadio(bool bFocus) {
    for (int k = 1; k <= kSelections; ++k) {
        if (IsDlgButtonChecked(Entry(k).radioId) == platform::BST_CHECKED) {
            m_iSelection = k;
            break;
        }
    }
    const EntrySelection& e = Entry(m_iSelection);
    m_apply.SetCaption(Strings(), Str(e.captionId));
    if (!bFocus || !IsWindowVisible()) {
        return;
    }
    if (e.editId != 0) {
        GotoDlgCtrl(GetDlgItem(e.editId));
    } else if (platform::Window* radio = GetDlgItem(e.radioId)) {
        radio->SetFocus();
    }
}

// A check may pull the focus back, so it runs only while the focus is on a direct child of this
// page. The help button is left out, so help can be opened with a wrong number in the edit.
bool CDiagEntryPage::CanCheck() const {
    if (!IsWindowVisible()) {
        return false;
    }
    const platform::Window* focus = GetFocus();
    return focus && focus->GetParent() == this && focus->GetDlgCtrlID() != IDC_HELP_BUTTON;
}

// An unchecked edit passes and its stored value stays as it was. Otherwise a good number is
// stored. After Cancel the edit goes back to the stored one: 900 typed over a stored 300 shows 300
// again. In the remaining cases the typed text stays and the edit gets the focus.
bool CDiagEntryPage::CheckEdit(int iSelection, bool bWarn, bool bLeaving) {
    const EntrySelection& e = Entry(iSelection);
    if (e.editId == 0 || !CanCheck()) {
        return true;
    }
    if (bWarn) {
        std::erase(m_pendingChecks, e.editId);
    }
    const std::string text = GetDlgItemText(e.editId);
    const int result = m_parser.CheckInt(text, e.maximum, 0, e.warningId, bWarn ? 1 : 0);
    // iSelection must be 1 to 5: unlike Entry, this index is not clamped.
    int& stored = m_values[static_cast<size_t>(iSelection - 1)];
    if (result == CValueParser::kGood) {
        stored = m_parser.GetInt(text);
        return true;
    }
    if (result == CValueParser::kWarnedCancel) {
        SetDlgItemText(e.editId, platform::Format("%d", stored));
        return CancelPasses(bLeaving);
    }
    // Back to the number to correct it.
    GotoDlgCtrl(GetDlgItem(e.editId));
    return false;
}

void CDiagEntryPage::OnRadioClicked(int iSelection) {
    if (iSelection == m_iSelection) {
        return;
    }
    // Set before the check: if that fails, a later OnCheckMessage that passes can still move on to
    // the clicked selection.
    m_iFocused = iSelection;
    m_bChecking = true;
    // Checks without a warning; that is left to the check posted when the edit lost the focus.
    const bool pass = CheckEdit(m_iSelection, false, false);
    m_bChecking = false;
    if (pass) {
        CheckRadio(iSelection);
        FollowCheckedRadio(true);
    }
}

void CDiagEntryPage::OnEditFocus(int iSelection) {
    if (m_bChecking) {
        return;
    }
    m_iFocused = iSelection;
    CheckRadio(iSelection);
    // A fixed selection has no number to check, so the page can move on at once. Otherwise, going
    // from edit 1 to edit 3 checks radio 3 but keeps m_iSelection at 1 until the posted check of
    // edit 1 passes.
    if (IsFixedSelection(m_iSelection)) {
        FollowCheckedRadio(false);
    }
}

void CDiagEntryPage::OnEditLeft(uint32_t id) {
    if (m_bChecking || m_bLeavingSuppressed) {
        return;
    }
    // Listed once even when posted twice; the first message takes the id out and the second then
    // does nothing.
    if (std::find(m_pendingChecks.begin(), m_pendingChecks.end(), id) == m_pendingChecks.end()) {
        m_pendingChecks.push_back(id);
    }
    // Posted rather than checked here, so the focus change is finished before a warning opens or
    // the focus is moved back.
    PostMessage(m_iCheckMessage, id, 0);
}

void CDiagEntryPage::OnCheckMessage(uint32_t id) {
    const auto pending = std::find(m_pendingChecks.begin(), m_pendingChecks.end(), id);
    if (pending == m_pendingChecks.end()) {
        return;
    }
    // Erased before CheckEdit, which changes the same list and could make the iterator invalid.
    m_pendingChecks.erase(pending);
    const int selection = SelectionOfEdit(id);
    if (selection == 0 || !CheckEdit(selection, true, true)) {
        return;
    }
    if (m_iFocused != m_iSelection) {
        CheckRadio(m_iFocused);
        FollowCheckedRadio(false);
    }
}

bool CDiagEntryPage::Apply() {
    // The checked radio may be ahead of m_iSelection, so the selection is brought up to date
    // before its number is checked.
    FollowCheckedRadio(false);
    if (!CheckEdit(m_iSelection, true, false)) {
        return false;
    }
    Send(m_iSelection);
    return true;
}
