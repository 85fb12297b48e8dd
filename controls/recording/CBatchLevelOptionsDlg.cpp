/*
 * Edits the options of one batch level in a modal dialog. The caller fills the level before
 * RunModal, because OnInitDialog reads it to set up the controls. Each checkbox click writes
 * straight into the level and raises bModified when the value differs, while the prompt is taken
 * on focus loss or OK and the repeat count passes through CheckField. The enabled state of the
 * prompt and repeat edits doubles as the sign that their text counts, so the Show methods must run
 * after each switch.
 */
#include "controls/recording/CBatchLevelOptionsDlg.h"

#include "controls/recording/CRecordingCtrl.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpinButton.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/BatchEditorDialogs.h"

CBatchLevelOptionsDlg::CBatchLevelOptionsDlg(platform::Window* parent)
    : CFieldCheckDialog(res::dialogs::BatchLevelOptions(), parent, UM_CHECK_FIELD, kIdOK, kIdCancel,
                        {kIdRepeat}),
      m_parser(parent->GetUi()->GetHost(), res::RecordingDialogStringTable(),
               CRecordingCtrl::kCaption) {}

int CBatchLevelOptionsDlg::RunModal(int levelIndex) {
    iLevel = levelIndex;
    return DoModal();
}

bool CBatchLevelOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(szHelpFile, kHelpContext);
    if (auto* prompt = GetDlgItemAs<platform::Edit>(kIdPrompt)) {
        prompt->SetLimitText(kMaxPromptChars);
    }
    if (auto* spin = GetDlgItemAs<platform::SpinButton>(kIdRepeatSpin)) {
        // The range starts at 2, so the arrows cannot reach 1, which ShowRepeat shows as no
        // repeat.
        spin->SetRange(kMinRepeat, kMaxRepeat);
        spin->SetBuddy(GetDlgItem(kIdRepeat));
    }
    bModified = 0;
    ShowPrompt();
    CheckDlgButton(kIdAutoSettle,
                   level.AutoSettle == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    CheckDlgButton(kIdForceZero,
                   level.ForceZero == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    ShowRepeat();
    return true;
}

void CBatchLevelOptionsDlg::ShowPrompt() {
    const bool shown = level.ShowPrompt == 1;
    CheckDlgButton(kIdShowPrompt, shown ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    // The stored text stays in the level when the prompt is switched off.
    SetDlgItemText(kIdPrompt, shown ? level.Prompt.Get() : std::string());
    if (platform::Window* edit = GetDlgItem(kIdPrompt)) {
        edit->EnableWindow(shown);
    }
}

// A count of 0 or 1 means no repeat: box unticked, edit blank and both controls disabled.
// CheckField later reads that disabled state to tell an intended blank from a missing number.
void CBatchLevelOptionsDlg::ShowRepeat() {
    const bool repeat = level.RepeatCount > 1;
    CheckDlgButton(kIdEnableRepeat, repeat ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    SetDlgItemText(kIdRepeat,
                   repeat ? platform::Format(res::RecordingDialogStringTable().Get(19001).c_str(),
                                             level.RepeatCount)
                          : std::string());
    auto* spin = GetDlgItemAs<platform::SpinButton>(kIdRepeatSpin);
    if (spin != nullptr && repeat) {
        spin->SetPos(level.RepeatCount);
    }
    for (uint32_t id : {kIdRepeat, kIdRepeatSpin}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(repeat);
        }
    }
}

void CBatchLevelOptionsDlg::CommitPrompt() {
    const platform::Window* edit = GetDlgItem(kIdPrompt);
    // While the prompt is switched off its edit is blank but the level keeps the text, so taking
    // the blank here would wipe the stored prompt.
    if (edit == nullptr || !edit->IsWindowEnabled()) {
        return;
    }
    const std::string text = GetDlgItemText(kIdPrompt);
    if (text != level.Prompt.Get()) {
        level.Prompt.Set(text);
        bModified = 1;
    }
}

// ShowPrompt rewrites the edit from the level, so typed text must have been committed by the
// edit's focus loss before this runs.
void CBatchLevelOptionsDlg::OnShowPrompt() {
    const int shown = IsDlgButtonChecked(kIdShowPrompt) == platform::BST_CHECKED ? 1 : 0;
    if (shown != level.ShowPrompt) {
        level.ShowPrompt = shown;
        bModified = 1;
    }
    ShowPrompt();
}

void CBatchLevelOptionsDlg::OnEnableRepeat() {
    const bool ticked = IsDlgButtonChecked(kIdEnableRepeat) == platform::BST_CHECKED;
    if (ticked != (level.RepeatCount > 1)) {
        // Ticking starts at 2, even when 1 was stored. Unticking a count of 5 stores 0, and the 5
        // is not remembered, unlike the prompt text.
        level.RepeatCount = ticked ? kMinRepeat : 0;
        bModified = 1;
    }
    ShowRepeat();
}

void CBatchLevelOptionsDlg::SetFlag(int32_t& field, uint32_t box) {
    const int value = IsDlgButtonChecked(box) == platform::BST_CHECKED ? 1 : 0;
    if (value != field) {
        field = value;
        bModified = 1;
    }
}

// Returns 1 when the field is accepted and 0 when it is refused. A stored count of 1 is shown as
// blank and disabled, so it is turned into 0 here and counts as a change.
int CBatchLevelOptionsDlg::CheckField(uint32_t id, bool) {
    if (id != kIdRepeat) {
        return 1;
    }
    const std::string text = GetDlgItemText(kIdRepeat);
    const platform::Window* edit = GetDlgItem(kIdRepeat);
    const bool repeatOn = edit != nullptr && edit->IsWindowEnabled();
    if (text.empty() && !repeatOn) {
        if (level.RepeatCount != 0) {
            level.RepeatCount = 0;
            bModified = 1;
        }
        return 1;
    }
    // With "Enable Repeat" ticked the count must be given: left empty it is
    // refused as a wrong one is, never turned into no repeat without a word.
    int32_t value = 0;
    // Accepts 2 to 10 and the level is touched only on kGood: "10" is stored, while "12" leaves
    // the old count in place.
    const int result =
        m_parser.CheckRequiredInt(text, kMaxRepeat, kMinRepeat, kIdsRepeatError, 1, &value);
    if (result == CValueParser::kGood) {
        if (value != level.RepeatCount) {
            level.RepeatCount = value;
            bModified = 1;
        }
        return 1;
    }
    // Giving up the entry brings back the last accepted count, or a blank if there was none.
    // Otherwise the wrong text stays and the focus returns to it. Both cases still return 0.
    if (result == CValueParser::kWarnedCancel) {
        SetDlgItemText(kIdRepeat, level.RepeatCount > 1 ? platform::Format("%d", level.RepeatCount)
                                                        : std::string());
    } else {
        GotoDlgCtrl(GetDlgItem(kIdRepeat));
    }
    return 0;
}

void CBatchLevelOptionsDlg::DoOK() {
    // A prompt typed and not yet taken (Enter in its edit) is kept.
    CommitPrompt();
    if (CheckFields({kIdRepeat})) {
        EndDialog(platform::IDOK);
    }
}

bool CBatchLevelOptionsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::EN_KILLFOCUS && id == kIdPrompt) {
        CommitPrompt();
        return true;
    }
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdCancel:
                // Cancel skips the field check, so a wrong repeat count cannot hold the dialog
                // open. Changes already made stay in this copy of the level.
                EndDialog(platform::IDCANCEL);
                return true;
            case kIdHelp:
                WinHelp(szHelpFile, kHelpContext, platform::HELP_CONTEXT);
                return true;
            case kIdShowPrompt:
                OnShowPrompt();
                return true;
            case kIdEnableRepeat:
                OnEnableRepeat();
                return true;
            case kIdAutoSettle:
                SetFlag(level.AutoSettle, kIdAutoSettle);
                return true;
            case kIdForceZero:
                SetFlag(level.ForceZero, kIdForceZero);
                return true;
            default:
                break;
        }
    }
    return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
}
