/*
 * Lets the user pick one level of a response and switch levels on or off. The chosen level is held
 * in iLevel counted from 0, while the level field and its spin button show it counted from 1. A
 * change in the field runs through OnLevelChange, which stores the number and has SelectLevel move
 * the list to the matching row. The enable box writes to both the dialog's response and the list's
 * copy of it, and OK is refused while the chosen level is not enabled.
 */
#include "controls/recording/ResponseSelectDlg.h"

#include "controls/recording/CRecordingCtrl.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpinButton.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/ResponseEditorDialogs.h"

namespace {

const std::string& Text(uint32_t id) {
    return res::RecordingDialogStringTable().Get(id);
}

}  // namespace

ResponseSelectDlg::ResponseSelectDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::ResponseSelection(), parent),
      m_parser(parent->GetUi()->GetHost(), res::RecordingDialogStringTable()) {
    OnNotify(kIdList, platform::NM_CLICK, [this](platform::NMHDR&) {
        m_list.UpdateSelection();
        return intptr_t{0};
    });
}

bool ResponseSelectDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(szHelpFile, kHelpContext);
    // The value comes from the caller and later serves as a row number and an array index, so one
    // out of range falls back to the first level.
    if (iLevel < 0 || iLevel >= Response::kLevels) {
        iLevel = 0;
    }
    if (auto* spin = GetDlgItemAs<platform::SpinButton>(kIdLevelSpin)) {
        spin->SetBuddy(GetDlgItem(kIdLevel));
        spin->SetRange(1, Response::kLevels);
        // iLevel 0 shows as 1 and iLevel 4 as 5.
        spin->SetPos(iLevel + 1);
    }
    SetDlgItemText(kIdFileName, szFileName);
    SetDlgItemText(kIdName, response.Name.Get());
    SetDlgItemText(kIdDescription, response.Description.Get());

    m_list.SubclassDlgItem(kIdList, *this);
    m_list.m_response = response;
    m_list.m_pEnableCheck = GetDlgItemAs<platform::Button>(kIdEnable);
    m_list.m_pLevelNumber = GetDlgItem(kIdLevel);
    m_list.Fill();
    // From here on OnLevelChange acts on the level field. Changes to its text before this point
    // are ignored, because the list had no rows to select yet.
    m_bListReady = true;
    SelectLevel();
    SetDlgItemText(kIdMode, response.Automatic == 1 ? "Automatic" : "Manual");
    return true;
}

void ResponseSelectDlg::SelectLevel() {
    for (int k = 0; k < m_list.GetItemCount(); ++k) {
        // Rows other than iLevel get state 0 under the full mask, which takes the highlight and
        // focus off the row chosen before.
        const uint32_t state = k == iLevel ? platform::LVIS_SELECTED | platform::LVIS_FOCUSED : 0;
        m_list.SetItemState(k, state, platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
    }
    m_list.EnsureVisible(iLevel);
    m_list.UpdateSelection();
}

void ResponseSelectDlg::OnLevelChange() {
    if (!m_bListReady) {
        return;
    }
    int32_t value = 0;
    const int result =
        m_parser.CheckInt(GetDlgItemText(kIdLevel), Response::kLevels, 1, 282, 1, &value);
    // The text "12" gives iLevel 11. Refused text leaves iLevel alone: after kWarnedCancel the old
    // number is put back, otherwise the typed text stays to be corrected, and the focus returns to
    // the field either way.
    if (result == CValueParser::kGood) {
        iLevel = value - 1;
    } else {
        if (result == CValueParser::kWarnedCancel) {
            SetDlgItemText(kIdLevel, platform::Format("%d", iLevel + 1));
        }
        GotoDlgCtrl(GetDlgItem(kIdLevel));
    }
    // Skipped while the list reports that it is updating, so a text change made during that update
    // does not start another selection.
    if (!m_list.IsUpdating()) {
        SelectLevel();
    }
}

void ResponseSelectDlg::OnEnableLevel() {
    const int check = IsDlgButtonChecked(kIdEnable);
    // The third state says neither on nor off, so there is nothing to store.
    if (check == platform::BST_INDETERMINATE) {
        return;
    }
    const float enabled = check == platform::BST_CHECKED ? 1.0f : 0.0f;
    const auto level = static_cast<size_t>(iLevel);
    response.Levels[level].Enabled = enabled;
    m_list.m_response.Levels[level].Enabled = enabled;
    m_list.SetItemText(iLevel, 6, Text(enabled != 0 ? 216 : 217));
}

void ResponseSelectDlg::OnOK() {
    if (response.Levels[static_cast<size_t>(iLevel)].Enabled != 1.0f) {
        MessageBox(Text(245), CRecordingCtrl::kCaption, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    m_list.DeleteAllItems();
    m_list.EnableWindow(false);
    EndDialog(platform::IDOK);
}

bool ResponseSelectDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (id == kIdLevel && code == platform::EN_CHANGE) {
        OnLevelChange();
        return true;
    }
    if (code == platform::BN_CLICKED) {
        if (id == kIdEnable) {
            OnEnableLevel();
            return true;
        }
        if (id == kIdHelp) {
            WinHelp(szHelpFile, kHelpContext, platform::HELP_CONTEXT);
            return true;
        }
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}
