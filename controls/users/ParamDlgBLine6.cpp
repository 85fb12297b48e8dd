#include "controls/users/ParamDlgBLine6.h"

#include "resources/dialogs/MendraDialogs.h"

ParamDlgBLine6::ParamDlgBLine6(platform::Window* parent)
    : CParamDialog(res::dialogs::PelnoTime(), parent, kCheckMessage, kHelpContext) {}

int ParamDlgBLine6::DaysInMonth(int month, int year) {
    if (year < 2000) {
        year += 2000;
    }
    switch (month) {
        case 2:
            return year % 4 == 0 ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        default:
            return 28;
    }
}

const std::vector<uint32_t>& ParamDlgBLine6::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdYear, kIdMonth, kIdDay, kIdHour, kIdMinute};
    return order;
}

bool ParamDlgBLine6::OnInitDialog() {
    return CParamDialog::OnInitDialog();
}

bool ParamDlgBLine6::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

bool ParamDlgBLine6::PreTranslateMessage(platform::Msg& msg) {
    return CParamDialog::PreTranslateMessage(msg);
}

void ParamDlgBLine6::ShowField(uint32_t) {}

int ParamDlgBLine6::CheckField(uint32_t, int) {
    return 1;
}
