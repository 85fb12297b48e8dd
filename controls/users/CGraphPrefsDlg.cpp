#include "controls/users/CGraphPrefsDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "resources/dialogs/MendraEditorDialogs.h"

namespace {

platform::Host& HostOf(platform::Ui* ui) {
    return ui->GetHost();
}

}  // namespace

CGraphPrefsDlg::CGraphPrefsDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::GraphPrefs(), ui), m_Parser(HostOf(&ui), res::StringTable{}) {
    ClearPlotDefinitions();
}

CGraphPrefsDlg::CGraphPrefsDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::GraphPrefs(), parent),
      m_Parser(HostOf(parent->GetUi()), res::StringTable{}) {
    ClearPlotDefinitions();
}

void CGraphPrefsDlg::ClearPlotDefinitions() {
    m_PlotDefs = PlotDefinitions{};
}

void CGraphPrefsDlg::SetPlotDefinition(int, int, int, int, int, int, int, const std::string&,
                                       const std::string&, const std::string&) {}

int CGraphPrefsDlg::RunModal(CMendraCtrl& ctrl, int, int, int, const std::string&, int, int) {
    m_pCtrl = &ctrl;
    return DoModal();
}

uint32_t CGraphPrefsDlg::BoxOfVar(int) {
    return 0;
}

int CGraphPrefsDlg::VarOfBox(uint32_t) {
    return kNone;
}

bool CGraphPrefsDlg::OnInitDialog() {
    return platform::Dialog::OnInitDialog();
}

void CGraphPrefsDlg::OnOK() {
    platform::Dialog::OnOK();
}

void CGraphPrefsDlg::OnCancel() {
    platform::Dialog::OnCancel();
}

bool CGraphPrefsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

bool CGraphPrefsDlg::PreTranslateMessage(platform::Msg& msg) {
    return platform::Dialog::PreTranslateMessage(msg);
}
