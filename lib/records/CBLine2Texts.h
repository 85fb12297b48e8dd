#pragma once

#include <string>

// Texts, allowed choices and the command line of parameter block 2 (probe,
// leaf temperature, light).
class CBLine2Texts {
public:
    virtual ~CBLine2Texts() = default;

    std::string GetLightTypeText(int type, int bShort) const;
    std::string GetLeafTempMethodText(int method) const;
    std::string GetLightControlText(int flag) const;
    int IsCuvetteProbe(int probeType) const;
    int IsLightTypeAllowed(int probeType, int chamberType, int lightType) const;
    int IsLeafTempMethodAllowed(int probeType, int chamberType, int chamberBaseType,
                                int method) const;
    int GetAllowedLeafTempMethod(int probeType, int method, int chamberType,
                                 int chamberBaseType) const;
    // With bClassFlag 1 the probe type is sent as its probe class.
    std::string FormatBLine2(int bClassFlag, int probeType, int leafTempMethod, float transmission,
                             float boundaryLayer, int parType, int lightType,
                             float stomatalRatio) const;
};
