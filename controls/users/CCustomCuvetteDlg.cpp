#include "controls/users/CCustomCuvetteDlg.h"

#include "resources/dialogs/MendraDialogs.h"

CCustomCuvetteDlg::CCustomCuvetteDlg(platform::Window* parent)
    : CParamDialog(res::dialogs::CustomCuvetteOptions(), parent, kCheckMessage, kHelpContext) {}

const std::vector<uint32_t>& CCustomCuvetteDlg::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdLeafArea, kIdBoundaryLayer, kIdSerialNumber};
    return order;
}

bool CCustomCuvetteDlg::OnInitDialog() {
    return CParamDialog::OnInitDialog();
}

bool CCustomCuvetteDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

bool CCustomCuvetteDlg::PreTranslateMessage(platform::Msg& msg) {
    return CParamDialog::PreTranslateMessage(msg);
}

void CCustomCuvetteDlg::ShowField(uint32_t) {}

int CCustomCuvetteDlg::CheckField(uint32_t, int) {
    return 1;
}
