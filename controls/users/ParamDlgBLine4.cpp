#include "controls/users/ParamDlgBLine4.h"

#include "lib/settings/CHqvFile.h"
#include "resources/dialogs/MendraDialogs.h"

ParamDlgBLine4::ParamDlgBLine4(platform::Window* parent)
    : CParamDialog(res::dialogs::CuvetteEnvironment(), parent, kCheckMessage, kHelpContext) {}

void ParamDlgBLine4::SetValues(const ParamSet& set) {
    fLAR = set.fLAR;
    fFlow = set.fFlow;
    iControlC = set.iControlC;
    iControlH = set.iControlH;
    iControlT = set.iControlT;
    iControlP = set.iControlP;
    iCType = set.iCType;
    iHType = set.iHType;
    m_iPumpMode = set.iPumpMode;
    m_iSampleFlow = set.iSampleFlow;
    m_iPARType = set.iPARType;
    const ProbeDefinition d = ProbeDefinition::Read(set.probeDefinition.data());
    m_iProbeType = d.ProbeBaseType;
    m_iProbeClass = CHqvFile(std::string()).GetProbeClass(d.ProbeBaseType, d.ChamberType);
    m_iMaxPAR = d.fMaxQ;
}

void ParamDlgBLine4::GetValues(ParamSet& set) const {
    set.fLAR = fLAR;
    set.fFlow = fFlow;
    set.iControlC = iControlC;
    set.iControlH = iControlH;
    set.iControlT = iControlT;
    set.iControlP = iControlP;
    set.iCType = static_cast<int16_t>(iCType);
    set.iHType = static_cast<int16_t>(iHType);
    set.iPumpMode = static_cast<int16_t>(m_iPumpMode);
}

const std::vector<uint32_t>& ParamDlgBLine4::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdCO2, kIdH2O, kIdFlow, kIdPAR, kIdTemperature};
    return order;
}

bool ParamDlgBLine4::OnInitDialog() {
    return CParamDialog::OnInitDialog();
}

void ParamDlgBLine4::ShowField(uint32_t) {}

int ParamDlgBLine4::CheckField(uint32_t, int) {
    return 1;
}
