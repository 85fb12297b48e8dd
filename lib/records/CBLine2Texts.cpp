/*
 * Supplies the texts, the permitted choices and the command line for parameter block 2. The choice
 * rules start from the probe type; for probe type 1 the leaf temperature rules go on to the
 * chamber, first replacing a custom cuvette by its base and then sorting it into a group. One
 * method tests a leaf temperature method and another replaces an unsuitable one, so the two have
 * to change together. Nothing is stored between calls.
 */
#include "lib/records/CBLine2Texts.h"

#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

// Probe class of a probe type as the analyser knows it (the probe and
// chamber file's mapping; chamber 26 is the canopy chamber).
int ProbeClassOf(int probeType, int chamberType) {
    switch (probeType) {
        case 1:
        case 2:
            return 5;
        case 3:
            return 4;
        case 4:
            return 3;
        case 6:
            return 2;
        case 5:
        case 7:
            return chamberType == 26 ? 6 : 1;
        default:
            return 0;
    }
}

// Custom cuvettes (above 1000) follow their base chamber.
int EffectiveChamber(int chamberType, int chamberBaseType) {
    // Chamber 1004 with base 10 is treated as 10, while 1000 itself still counts as a standard
    // chamber.
    return chamberType > 1000 ? chamberBaseType : chamberType;
}

// Chambers in one group share the same permitted leaf temperature methods; Other permits none.
enum class ChamberGroup { Uniform, Auto, Arabidopsis, Other };

ChamberGroup GroupOf(int chamber) {
    switch (chamber) {
        case 0:
        case 1:
        case 2:
        case 8:
        case 9:
            return ChamberGroup::Uniform;
        case 10:
        case 11:
        case 12:
            return ChamberGroup::Auto;
        case 22:
            return ChamberGroup::Arabidopsis;
        default:
            return ChamberGroup::Other;
    }
}

}  // namespace

// Types 1 and 3 have a single text for both lengths. The value -1 means that no light type applies
// and is kept apart from unknown numbers, which are shown in the fallback text.
std::string CBLine2Texts::GetLightTypeText(int type, int bShort) const {
    const res::StringTable& strings = res::SharedStringTable();
    switch (type) {
        case 0:
            return strings.Get(bShort ? 30111 : 30100);
        case 1:
            return strings.Get(30101);
        case 2:
            return strings.Get(bShort ? 30112 : 30102);
        case 3:
            return strings.Get(30113);
        case -1:
            return "Light Type not Applicable";
        default:
            return platform::Format(strings.Get(30103).c_str(), type);
    }
}

std::string CBLine2Texts::GetLeafTempMethodText(int method) const {
    const res::StringTable& strings = res::SharedStringTable();
    if (method >= 0 && method <= 2) {
        // Relies on 30105 to 30107 being consecutive and in method order.
        return strings.Get(30105 + static_cast<uint32_t>(method));
    }
    return platform::Format(strings.Get(30108).c_str(), method);
}

std::string CBLine2Texts::GetLightControlText(int flag) const {
    return res::SharedStringTable().Get(flag == 0 ? 30109 : 30110);
}

int CBLine2Texts::IsCuvetteProbe(int probeType) const {
    return probeType >= 1 && probeType <= 3 ? 1 : 0;
}

int CBLine2Texts::IsLightTypeAllowed(int probeType, int chamberType, int lightType) const {
    if (probeType < 1 || probeType > 3) {
        return 0;
    }
    // In this chamber type 3 takes the place of type 2; types 0 and 1 are permitted either way.
    if (probeType == 1 && chamberType == 22) {
        return lightType == 0 || lightType == 1 || lightType == 3 ? 1 : 0;
    }
    return lightType >= 0 && lightType <= 2 ? 1 : 0;
}

// Returns 1 only for a method that GetAllowedLeafTempMethod would hand back unchanged. Probe types
// 2 and 3 ignore the chamber.
int CBLine2Texts::IsLeafTempMethodAllowed(int probeType, int chamberType, int chamberBaseType,
                                          int method) const {
    if (probeType == 2 || probeType == 3) {
        return method == 0 || method == 1 ? 1 : 0;
    }
    if (probeType != 1) {
        return 0;
    }
    switch (GroupOf(EffectiveChamber(chamberType, chamberBaseType))) {
        case ChamberGroup::Uniform:
            return method == 0 || method == 2 ? 1 : 0;
        case ChamberGroup::Auto:
            return method == 0 || method == 1 ? 1 : 0;
        case ChamberGroup::Arabidopsis:
            return method == 0 ? 1 : 0;
        default:
            return 0;
    }
}

// Keeps a permitted method and otherwise falls back to the default of the probe or chamber; -1
// says that no method applies. For probe type 1, method 1 in chamber 8 becomes 2, and method 2 in
// chamber 10 becomes 0.
int CBLine2Texts::GetAllowedLeafTempMethod(int probeType, int method, int chamberType,
                                           int chamberBaseType) const {
    // Worked out ahead because probe types 2 and 3 and the Auto chambers share this rule, with 0
    // as the fallback.
    const int thermistorOrBalance = method == 0 || method == 1 ? method : 0;
    if (probeType == 2 || probeType == 3) {
        return thermistorOrBalance;
    }
    if (probeType != 1) {
        return -1;
    }
    switch (GroupOf(EffectiveChamber(chamberType, chamberBaseType))) {
        case ChamberGroup::Uniform:
            return method == 0 || method == 2 ? method : 2;
        case ChamberGroup::Auto:
            return thermistorOrBalance;
        case ChamberGroup::Arabidopsis:
            return 0;
        default:
            return -1;
    }
}

std::string CBLine2Texts::FormatBLine2(int bClassFlag, int probeType, int leafTempMethod,
                                       float transmission, float boundaryLayer, int parType,
                                       int lightType, float stomatalRatio) const {
    // Any flag other than 1 sends the type as it is. Chamber 0 is passed, so with the flag set
    // types 5 and 7 are sent as class 1, and type 4 as class 3.
    const int probe = bClassFlag == 1 ? ProbeClassOf(probeType, 0) : probeType;
    return platform::Format(res::SharedStringTable().Get(30104).c_str(), probe, leafTempMethod,
                            static_cast<double>(transmission), static_cast<double>(boundaryLayer),
                            parType, lightType, static_cast<double>(stomatalRatio));
}
