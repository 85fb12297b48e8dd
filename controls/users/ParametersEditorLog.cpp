// The parameters log text: the working copy and its probe and chamber
// definition as tab-separated sections, for the control's log details.
#include "controls/users/CMendraCtrl.h"
#include "controls/users/ParametersEditor.h"
#include "lib/records/CBLine1Texts.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CPluginTexts.h"
#include "lib/records/CRecordFile.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"

using platform::Format;

namespace {

double D(float v) {
    return static_cast<double>(v);
}

// The ids do not follow the order of the log: block 3 (301) is written straight after block 2
// (298), and blocks 4 and 5 (299 and 300) come after the closed system section (305).
constexpr uint32_t kIdsHeading = 296;
constexpr uint32_t kIdsBlock1 = 297;
constexpr uint32_t kIdsBlock2 = 298;
constexpr uint32_t kIdsBlock4 = 299;
constexpr uint32_t kIdsBlock5 = 300;
constexpr uint32_t kIdsBlock3 = 301;
constexpr uint32_t kIdsProbe = 302;
constexpr uint32_t kIdsSystem = 303;
constexpr uint32_t kIdsLight = 304;
constexpr uint32_t kIdsClosedSystem = 305;

}  // namespace

// Collects the sections in a local string and publishes it in m_szLogText at the end. The address
// of ctrl stays in m_pCtrl after the return, so the control must outlive later use of that
// pointer.
void ParametersEditor::BuildLogText(CMendraCtrl& ctrl) {
    m_pCtrl = &ctrl;
    const ParamSet& w = m_WorkingCopy;
    const ProbeDefinition d = Definition();
    const CBLine1Texts b1;
    const CBLine2Texts b2;
    const CBLine4Texts b4;
    CHqvFile hqv(m_szAppPath);

    // The format is a string resource, so the arguments must match its placeholders in number,
    // order and type; the sections below depend on their strings in the same way.
    std::string text =
        Format(Str(kIdsHeading).c_str(), ctrl.GetUserName().c_str(), ctrl.GetUserEmail().c_str(),
               m_szParamFile.c_str(), w.name.Get().c_str(),
               CRecordFile::EscapeText(w.description.Get()).c_str(), m_iParamIndex, m_iParamID);

    text += Format(Str(kIdsBlock1).c_str(), w.iZType, b1.GetZeroTypeText(w.iZType, 0).c_str(),
                   w.iAVBit, w.iSampleFlow, w.iPumpMode, b1.GetPumpModeText(w.iPumpMode).c_str(),
                   w.iRecTimeStore);

    // The class logged is worked out from the probe type and the definition's chamber type
    // together, so it can differ from the raw w.iProbeType.
    const int probeClass = hqv.GetProbeClass(w.iProbeType, d.ChamberType);
    hqv.SetProbeClassText(probeClass);
    text += Format(Str(kIdsBlock2).c_str(), probeClass, hqv.m_ProbeClassText.c_str(), w.iLTCal,
                   b2.GetLeafTempMethodText(w.iLTCal).c_str(), D(w.fTrans), D(w.fRB), w.iPARType,
                   b2.GetLightControlText(w.iPARType).c_str(), w.iLightType,
                   b2.GetLightTypeText(w.iLightType, 0).c_str(), D(w.fRSFract));

    text += Format(Str(kIdsBlock3).c_str(), D(d.fDeltaCool), D(d.fMaxCool), d.fMaxQ, D(d.fRadX),
                   D(d.fFlowZero), D(d.fFlowX));

    // hqv leaves its results in its own members, so the names are copied out before the next
    // lookup.
    hqv.SetProbeType(d.ProbeBaseType, 1);
    const std::string probeName = hqv.m_ProbeName;
    const std::string probeDescription = hqv.m_ProbeDescription;
    hqv.SetChamberType(d.ProbeBaseType, d.ChamberType, d.LightType, 1);
    const std::string chamberName = hqv.m_ChamberName;
    const std::string chamberDescription = hqv.m_ChamberDescription;
    // The same lookup for the base type overwrites m_ChamberName and m_ChamberDescription, which
    // is why the chamber's own texts were copied first.
    hqv.SetChamberType(d.ProbeBaseType, d.ChamberBaseType, d.LightType, 1);
    const std::string baseName = hqv.m_ChamberName;
    const std::string baseDescription = hqv.m_ChamberDescription;
    text +=
        Format(Str(kIdsProbe).c_str(), d.ProbeBaseType, probeName.c_str(), probeDescription.c_str(),
               d.ChamberType, chamberName.c_str(), chamberDescription.c_str(), d.ChamberBaseType,
               baseName.c_str(), baseDescription.c_str(), d.SerialNumber, D(d.BoundaryLayer),
               d.CarriedValueA, d.CarriedValueA == 1 ? "Prompt" : "Auto");

    text += Format(Str(kIdsSystem).c_str(), D(d.Volume), D(d.HeaderValueB));

    // Light type 3 has no factors in the log.
    text += Format(Str(kIdsLight).c_str(), d.LightType, b2.GetLightTypeText(d.LightType, 0).c_str(),
                   D(d.fPARX), D(d.Transmission), D(d.PARFactors[0]), D(d.PARFactors[1]),
                   D(d.PARFactors[2]), D(d.TransmissionFactors[0]), D(d.TransmissionFactors[1]),
                   D(d.TransmissionFactors[2]));

    text += Format(Str(kIdsClosedSystem).c_str(), D(d.Volume), D(d.Area));

    // The CO2 and H2O control texts depend on the pump mode as well as on the control type, so
    // both go into the lookup.
    text += Format(Str(kIdsBlock4).c_str(), D(w.fLAR), D(w.fFlow), w.iControlC, w.iControlH,
                   w.iControlT, b4.GetTempControlText(static_cast<float>(w.iControlT)).c_str(),
                   w.iControlP, w.iCType, b4.GetCO2ControlText(w.iCType, w.iPumpMode).c_str(),
                   w.iHType, b4.GetH2OControlText(w.iHType, w.iPumpMode).c_str());

    text += Format(Str(kIdsBlock5).c_str(), w.fLowC, w.fLowH, w.fHighC, w.fHighH, w.fCDiff,
                   w.fHDiff, w.fCalCO2, D(w.fCalH2O));

    // Type 0 stands for no add-on; the section is then left out together with its separators.
    const auto pluginType = static_cast<int16_t>(w.addOnType);
    if (pluginType != 0) {
        // A line break, 80 underscores and another line break, 84 characters in total, written
        // before and after the section.
        const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";
        const CPluginTexts names;
        text += separator;
        text += Format("Add-On Details [%s (%s)]\r\n", names.GetPluginName(pluginType, 0).c_str(),
                       names.GetPluginName(pluginType, 1).c_str());
        // The control supplies the body of this section, and it is inserted as returned, with no
        // heading or line break added around it here.
        text += ctrl.QueryPluginLog(pluginType, w.addOnFile.Get(), static_cast<int16_t>(w.addOnId),
                                    static_cast<int16_t>(w.addOnIndex));
        text += separator;
    }
    // Assigned last, so an exception on the way leaves the previous log text in place.
    m_szLogText = text;
}
