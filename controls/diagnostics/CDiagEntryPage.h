#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "controls/diagnostics/CDiagPage.h"
#include "lib/records/CValueParser.h"

// One output of pages 3 and 4: its radio button, the edit of its number (0
// for page 4's heat and cool, which send a fixed value), the text of its
// Apply caption, and its range with the warning that names it.
struct EntrySelection {
    uint32_t radioId;
    uint32_t editId;
    uint32_t captionId;
    int maximum;
    uint32_t warningId;
};

// Pages 3 and 4: five outputs, each chosen by a radio button, each number
// checked against its range when its edit is left and again on Apply. The
// current selection is what Apply sends; the focused selection follows the
// edit that has the focus.
class CDiagEntryPage : public CDiagPage {
public:
    static constexpr int kSelections = 5;

    int GetSelection() const { return m_iSelection; }
    int GetFocusedSelection() const { return m_iFocused; }
    int GetStoredValue(int iSelection) const;

protected:
    CDiagEntryPage(const platform::DialogTemplate& tmpl, platform::Window& parent, CDiagDlg& owner,
                   uint32_t iStatusId, uint32_t iHelpContext, uint32_t iApplyId,
                   const std::array<EntrySelection, kSelections>& selections,
                   uint32_t iCheckMessage);

    bool Apply() override;
    // Sends the selection's command with its stored value.
    virtual void Send(int iSelection) = 0;
    // After Cancel in the warning the edit shows its last valid value; does
    // the check then pass? bLeaving: the check of an edit that lost the focus.
    virtual bool CancelPasses(bool bLeaving) const = 0;

    // Selection 1, the stored values 0.
    void ResetEntries();
    // The edits show their stored values.
    void ShowStoredValues();
    // The checked radio button gives the current selection and the Apply
    // caption; with bFocus its edit (or the radio) gets the focus.
    void FollowCheckedRadio(bool bFocus);
    void CheckRadio(int iSelection);
    bool IsFixedSelection(int iSelection) const { return Entry(iSelection).editId == 0; }
    // Edit-leaving checks are not asked for (page 4 while hidden).
    void SuppressLeavingChecks(bool bSuppress) { m_bLeavingSuppressed = bSuppress; }
    CApplyButton& ApplyButton() { return m_apply; }

private:
    const EntrySelection& Entry(int iSelection) const;
    int SelectionOfEdit(uint32_t id) const;
    bool CanCheck() const;
    // True when the check passes.
    bool CheckEdit(int iSelection, bool bWarn, bool bLeaving);
    void OnRadioClicked(int iSelection);
    void OnEditFocus(int iSelection);
    void OnEditLeft(uint32_t id);
    void OnCheckMessage(uint32_t id);

    std::array<EntrySelection, kSelections> m_selections;
    uint32_t m_iCheckMessage;
    CApplyButton m_apply;
    CValueParser m_parser;
    std::array<int, kSelections> m_values{};
    int m_iSelection = 1;
    int m_iFocused = 1;
    bool m_bChecking = false;
    bool m_bLeavingSuppressed = false;
    // Edits whose leaving check is posted and not yet done; Apply's own
    // check of an edit takes its place, so the person is not asked twice.
    std::vector<uint32_t> m_pendingChecks;
};
