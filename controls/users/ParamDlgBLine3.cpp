#include "controls/users/ParamDlgBLine3.h"

#include "resources/dialogs/MendraDialogs.h"

ParamDlgBLine3::ParamDlgBLine3(platform::Window* parent)
    : CParamDialog(res::dialogs::ChamberParameters(), parent, kCheckMessage, kHelpContext) {}

const std::vector<uint32_t>& ParamDlgBLine3::CheckOrder() const {
    static const std::vector<uint32_t> order = {
        kIdName,   kIdDescription, kIdDeltaCool,   kIdFlowZero,  kIdFlowFactor, kIdMaxCool,
        kIdMaxPAR, kIdPARFactor,   kIdTransFactor, kIdRadFactor, kIdArea,       kIdVolume};
    return order;
}

int ParamDlgBLine3::Save() {
    return 0;
}

bool ParamDlgBLine3::OnInitDialog() {
    return CParamDialog::OnInitDialog();
}

bool ParamDlgBLine3::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

bool ParamDlgBLine3::PreTranslateMessage(platform::Msg& msg) {
    return CParamDialog::PreTranslateMessage(msg);
}

void ParamDlgBLine3::ShowField(uint32_t) {}

int ParamDlgBLine3::CheckField(uint32_t, int) {
    return 1;
}
