#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/CRecordSetFile.h"
#include "lib/settings/WideText.h"
#include "platform/core/Clock.h"
#include "platform/ui/Host.h"

// One parameter set of a parameters file (1104 bytes on file). The field
// names are those under which the values travel in the parameter blocks.
struct ParamSet : RecordBytes<ParamSet> {
    static constexpr size_t kSize = 1104;
    static constexpr size_t kOffIndex = 0;
    static constexpr size_t kOffId = 4;
    static constexpr size_t kOffName = 8;
    static constexpr size_t kOffDescription = 58;
    static constexpr size_t kOffZType = 160;
    static constexpr size_t kOffAVBit = 162;
    static constexpr size_t kOffSampleFlow = 164;
    static constexpr size_t kOffPumpMode = 166;
    static constexpr size_t kOffRecTimeStore = 168;
    static constexpr size_t kOffReserved170 = 170;
    static constexpr size_t kOffProbeType = 172;
    static constexpr size_t kOffLTCal = 174;
    static constexpr size_t kOffTrans = 176;
    static constexpr size_t kOffRB = 180;
    static constexpr size_t kOffPARType = 184;
    static constexpr size_t kOffLightType = 186;
    static constexpr size_t kOffRSFract = 188;
    static constexpr size_t kOffProbeDefinition = 192;
    static constexpr size_t kProbeDefinitionSize = 272;
    static constexpr size_t kOffLAR = 464;
    static constexpr size_t kOffFlow = 468;
    static constexpr size_t kOffControlC = 472;
    static constexpr size_t kOffControlH = 476;
    static constexpr size_t kOffControlT = 480;
    static constexpr size_t kOffControlP = 484;
    static constexpr size_t kOffCType = 488;
    static constexpr size_t kOffHType = 490;
    static constexpr size_t kOffLowC = 492;
    static constexpr size_t kOffLowH = 496;
    static constexpr size_t kOffHighC = 500;
    static constexpr size_t kOffHighH = 504;
    static constexpr size_t kOffCDiff = 508;
    static constexpr size_t kOffHDiff = 512;
    static constexpr size_t kOffCalCO2 = 516;
    static constexpr size_t kOffCalH2O = 520;
    static constexpr size_t kOffReserved524 = 524;
    static constexpr size_t kReserved524Size = 32;
    static constexpr size_t kOffSdbCO2Max = 556;
    static constexpr size_t kOffSdbCO2Min = 560;
    static constexpr size_t kOffSdbH2OMax = 564;
    static constexpr size_t kOffSdbH2OMin = 568;
    static constexpr size_t kOffAddOnType = 572;
    static constexpr size_t kOffAddOnIndex = 576;
    static constexpr size_t kOffAddOnId = 580;
    static constexpr size_t kOffAddOnFile = 584;

    int32_t index = 0;
    int32_t id = 0;
    WideText<25> name;
    WideText<51> description;
    // Block 1.
    int16_t iZType = 0;
    int16_t iAVBit = 0;
    int16_t iSampleFlow = 0;
    int16_t iPumpMode = 0;
    int16_t iRecTimeStore = 0;
    int16_t reserved170 = 0;
    // Block 2.
    int16_t iProbeType = 0;
    int16_t iLTCal = 0;
    float fTrans = 0;
    float fRB = 0;
    int16_t iPARType = 0;
    int16_t iLightType = 0;
    float fRSFract = 0;
    // Block 3 is made from the probe and chamber definition.
    std::array<uint8_t, kProbeDefinitionSize> probeDefinition{};
    // Block 4; the set points are integers in the file.
    float fLAR = 0;
    float fFlow = 0;
    int32_t iControlC = 0;
    int32_t iControlH = 0;
    int32_t iControlT = 0;
    int32_t iControlP = 0;
    int16_t iCType = 0;
    int16_t iHType = 0;
    // Block 5; integers in the file except fCalH2O, named as the block's values.
    int32_t fLowC = 0;
    int32_t fLowH = 0;
    int32_t fHighC = 0;
    int32_t fHighH = 0;
    int32_t fCDiff = 0;
    int32_t fHDiff = 0;
    int32_t fCalCO2 = 0;
    float fCalH2O = 0;
    std::array<uint8_t, kReserved524Size> reserved524{};
    // Stored differential balance ranges.
    int32_t sdbCO2Max = 0;
    int32_t sdbCO2Min = 0;
    float sdbH2OMax = 0;
    float sdbH2OMin = 0;
    // The add-on module chosen for the set: 0 none, 1 the fluorescence module
    // (readers use the low 16 bits), and its definition in its own file.
    int32_t addOnType = 0;
    int32_t addOnIndex = 0;
    int32_t addOnId = 0;
    WideText<260> addOnFile;

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;

    bool operator==(const ParamSet&) const = default;
};

// A parameters file (".prm"): up to ten named parameter sets of one user.
class CParamFile : public CRecordSetFile<CParamFile, ParamSet> {
public:
    static constexpr int32_t kMajor = 1;
    static constexpr int32_t kMinor = 2;
    static constexpr int kFileType = 3000;
    static constexpr int kCheckPlatform = 1;
    static constexpr const char* kMessageCaption = "";
    static constexpr int kNameString = 31701;
    static constexpr const char* kDefaultsCreatedFormat =
        "An error has occured loading %s\nDefault Parameters have been created";
    static constexpr bool kLoadClearsSelection = false;
    static constexpr auto kIndexField = &ParamSet::index;
    static constexpr auto kIdField = &ParamSet::id;
    static constexpr auto kNameField = &ParamSet::name;
    static constexpr auto kDescriptionField = &ParamSet::description;

    CParamFile(platform::Host& host, const platform::Clock& clock);
    virtual ~CParamFile();

    void SetDefaultRecord();
    // The probe and chamber definition for the pair, built by the probe and
    // chamber file on folder; lightType has no effect.
    int SetProbeDetails(const std::string& folder, int probeType, int chamberType, int lightType);
    std::string GetIndexErrorText(int status) const;
};
