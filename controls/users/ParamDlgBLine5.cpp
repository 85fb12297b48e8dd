/*
 * Edits six integer limits of a parameter set, each checked against fixed bounds or against its
 * partner's stored value. SetBlock5 fills the members, the ShowField, CheckField and CheckOrder
 * overrides work on them by control id, and GetBlock5 hands them back. The members are the only
 * state, so SetBlock5 belongs before the fields are shown and GetBlock5 after the input has been
 * accepted.
 */
#include "controls/users/ParamDlgBLine5.h"

#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsIntFormat = 19001;
constexpr uint32_t kIdsCO2DiffError = 266;
constexpr uint32_t kIdsH2ODiffError = 267;
constexpr uint32_t kIdsHighCO2Error = 268;
constexpr uint32_t kIdsHighH2OError = 269;
constexpr uint32_t kIdsLowCO2Error = 270;
constexpr uint32_t kIdsLowH2OError = 271;

}  // namespace

ParamDlgBLine5::ParamDlgBLine5(platform::Window* parent)
    : CParamDialog(res::dialogs::AnalogOutputs(), parent, kCheckMessage, kHelpContext) {}

void ParamDlgBLine5::SetBlock5(const ParamSet& set) {
    fLowC = set.fLowC;
    fLowH = set.fLowH;
    fHighC = set.fHighC;
    fHighH = set.fHighH;
    fCDiff = set.fCDiff;
    fHDiff = set.fHDiff;
    fCalCO2 = set.fCalCO2;
    fCalH2O = set.fCalH2O;
}

void ParamDlgBLine5::GetBlock5(ParamSet& set) const {
    set.fLowC = fLowC;
    set.fLowH = fLowH;
    set.fHighC = fHighC;
    set.fHighH = fHighH;
    set.fCDiff = fCDiff;
    set.fHDiff = fHDiff;
    set.fCalCO2 = fCalCO2;
    set.fCalH2O = fCalH2O;
}

const std::vector<uint32_t>& ParamDlgBLine5::CheckOrder() const {
    // Highs come before lows, so a low is measured against the high accepted just before it. With
    // 0 and 500 stored, typing 600 and 1000 works: the high passes first and lifts the low's limit
    // to 900.
    static const std::vector<uint32_t> order = {kIdCDiff, kIdHDiff, kIdHighC,
                                                kIdHighH, kIdLowC,  kIdLowH};
    return order;
}

int32_t* ParamDlgBLine5::FieldValue(uint32_t id) {
    switch (id) {
        case kIdLowC:
            return &fLowC;
        case kIdHighC:
            return &fHighC;
        case kIdCDiff:
            return &fCDiff;
        case kIdLowH:
            return &fLowH;
        case kIdHighH:
            return &fHighH;
        case kIdHDiff:
            return &fHDiff;
        default:
            return nullptr;
    }
}

void ParamDlgBLine5::ShowField(uint32_t id) {
    const int32_t* value = FieldValue(id);
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!value || !edit) {
        return;
    }
    edit->SetWindowText(platform::Format(Strings().Get(kIdsIntFormat).c_str(), *value));
    edit->SetModify(false);
}

int ParamDlgBLine5::CheckField(uint32_t id, int afterFocusLoss) {
    // The bounds of a high or low value follow the other one's stored value
    // at the moment of the check.
    switch (id) {
        case kIdCDiff:
            return CheckIntField(id, afterFocusLoss, fCDiff, 25, 999, kIdsCO2DiffError);
        case kIdHDiff:
            return CheckIntField(id, afterFocusLoss, fHDiff, 5, 75, kIdsH2ODiffError);
        case kIdHighC:
            // A stored low of 400 allows 500 to 2000 here.
            return CheckIntField(id, afterFocusLoss, fHighC, fLowC + 100, 2000, kIdsHighCO2Error);
        case kIdHighH:
            return CheckIntField(id, afterFocusLoss, fHighH, fLowH + 10, 75, kIdsHighH2OError);
        case kIdLowC:
            // A stored high of 500 allows 0 to 400; a stored high below 100 leaves no low that
            // passes.
            return CheckIntField(id, afterFocusLoss, fLowC, 0, fHighC - 100, kIdsLowCO2Error);
        case kIdLowH:
            return CheckIntField(id, afterFocusLoss, fLowH, 0, fHighH - 10, kIdsLowH2OError);
        default:
            // An id without a rule counts as accepted.
            return 1;
    }
}
