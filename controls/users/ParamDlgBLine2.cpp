#include "controls/users/ParamDlgBLine2.h"

#include "resources/dialogs/MendraDialogs.h"

ParamDlgBLine2::ParamDlgBLine2(platform::Window* parent)
    : CParamDialog(res::dialogs::SystemSetup(), parent, kCheckMessage, kHelpContext) {}

void ParamDlgBLine2::SetValues(const ParamSet& set) {
    iProbeType = set.iProbeType;
    iLTCal = set.iLTCal;
    fTrans = set.fTrans;
    fRB = set.fRB;
    iPARType = set.iPARType;
    iLightType = set.iLightType;
    fRSFract = set.fRSFract;
    probeDefinition = set.probeDefinition;
    iPumpMode = set.iPumpMode;
    fFlow = set.fFlow;
    iSampleFlow = set.iSampleFlow;
    iAVBit = set.iAVBit;
    iRecTimeStore = set.iRecTimeStore;
    fLAR = set.fLAR;
}

void ParamDlgBLine2::GetValues(ParamSet& set) const {
    set.iProbeType = iProbeType;
    set.iLTCal = iLTCal;
    set.fTrans = fTrans;
    set.fRB = fRB;
    set.iPARType = iPARType;
    set.iLightType = iLightType;
    set.fRSFract = fRSFract;
    set.probeDefinition = probeDefinition;
    set.iPumpMode = iPumpMode;
    set.fFlow = fFlow;
    set.iSampleFlow = iSampleFlow;
    set.iAVBit = iAVBit;
    set.iRecTimeStore = iRecTimeStore;
    set.fLAR = fLAR;
}

ProbeDefinition ParamDlgBLine2::Definition() const {
    return ProbeDefinition::Read(probeDefinition.data());
}

const std::vector<uint32_t>& ParamDlgBLine2::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdPARValue, kIdEnergyFactor, kIdFlow};
    return order;
}

bool ParamDlgBLine2::OnInitDialog() {
    return CParamDialog::OnInitDialog();
}

void ParamDlgBLine2::ShowField(uint32_t) {}

int ParamDlgBLine2::CheckField(uint32_t, int) {
    return 1;
}
