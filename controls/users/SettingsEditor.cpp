#include "controls/users/SettingsEditor.h"

#include "controls/users/CMendraCtrl.h"
#include "resources/dialogs/MendraEditorDialogs.h"

SettingsEditor::SettingsEditor(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::SettingsEditor(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_WorkingSet(ctrl.GetHost(), ctrl.GetClock()),
      m_StoredSet(ctrl.GetHost(), ctrl.GetClock()) {}

SettingsEditor::~SettingsEditor() = default;

void SettingsEditor::SetInitialSet(const std::string&, int iSetIndex, int iSetID,
                                   const std::string&, int, int) {
    m_iInitialSetIndex = iSetIndex;
    m_iInitialSetID = iSetID;
}

int SettingsEditor::DoModal(CMendraCtrl& ctrl) {
    m_pCtrl = &ctrl;
    return platform::Dialog::DoModal();
}

void SettingsEditor::RefreshFromControl(int, const std::string&, int, int) {}

const CDetailsTabCtrl& SettingsEditor::GetTabs(uint32_t id) const {
    if (id == kIdResponseTabs) {
        return m_ResponseTabs;
    }
    if (id == kIdTreatmentTabs) {
        return m_TreatmentTabs;
    }
    return m_ParamsTabs;
}

void SettingsEditor::LoadSet(int, int, int, int, int) {}

int SettingsEditor::CheckSave(int, Action) {
    return 2;
}

int SettingsEditor::ValidateEdits(int) {
    return 0;
}

int SettingsEditor::CommitName(int) {
    return 1;
}

int SettingsEditor::CommitDescription(int) {
    return 1;
}

bool SettingsEditor::OnInitDialog() {
    return platform::Dialog::OnInitDialog();
}

void SettingsEditor::OnOK() {
    platform::Dialog::OnOK();
}

void SettingsEditor::OnCancel() {
    platform::Dialog::OnCancel();
}

bool SettingsEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

bool SettingsEditor::OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    return platform::Dialog::OnNotifyMessage(wParam, lParam, result);
}

void SettingsEditor::OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) {
    platform::Dialog::OnInitMenuPopup(popup, index, sysMenu);
}

bool SettingsEditor::PreTranslateMessage(platform::Msg& msg) {
    return platform::Dialog::PreTranslateMessage(msg);
}
