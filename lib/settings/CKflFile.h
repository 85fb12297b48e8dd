/*
 * Describes the byte layout of one fluorescence definition and the file class that holds up to ten
 * of them. KflDefinition moves values between a raw record and typed fields, while CKflFile gives
 * the CRecordSetFile template the constants and member pointers it needs to load, save and name
 * such records. The template works on one current record plus an index table of names, and the
 * short public methods at the end forward to it.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/CRecordSetFile.h"
#include "lib/settings/WideText.h"

// The saturating-pulse settings of one calculation type.
struct KflCalcParams {
    int16_t Duration = 0;      // tenths of a second
    int16_t Intensity = 0;     // umol/m2/s
    int16_t PulseWidth = 0;    // tenths of a second
    int16_t RecoveryTime = 0;  // seconds

    bool operator==(const KflCalcParams&) const = default;
};

// One fluorescence-module definition (296 bytes on file).
struct KflDefinition : RecordBytes<KflDefinition> {
    // Equals the last offset plus its field, 294 + 2. The base class passes it to the load, save
    // and delete calls as the record length, so it must change with the layout.
    static constexpr size_t kSize = 296;
    static constexpr int kCalcTypes = 5;
    static constexpr size_t kOffIndex = 0;
    static constexpr size_t kOffId = 4;
    static constexpr size_t kOffName = 8;
    // The name takes 25 two-byte units: 8 + 50 = 58, where the description starts.
    static constexpr size_t kOffDescription = 58;
    static constexpr size_t kOffGain = 158;
    static constexpr size_t kOffModulationLevel = 160;
    static constexpr size_t kOffModulationBeamOn = 162;
    static constexpr size_t kOffAdaptationType = 164;
    // Five entries of 8 bytes fill 166 to 205. Raising kCalcTypes would run into kOffReserved206
    // and shift everything after it.
    static constexpr size_t kOffCalcParams = 166;
    static constexpr size_t kOffReserved206 = 206;
    static constexpr size_t kOffGraphSpan = 208;
    static constexpr size_t kOffFlMax = 212;
    static constexpr size_t kOffFlMin = 216;
    static constexpr size_t kOffAverageFluorescence = 220;
    static constexpr size_t kOffDataPlotType = 224;
    static constexpr size_t kOffPnMin = 228;
    static constexpr size_t kOffPnMax = 232;
    static constexpr size_t kOffPhiPsiiMin = 236;
    static constexpr size_t kOffPhiPsiiMax = 240;
    static constexpr size_t kOffEtrMin = 244;
    static constexpr size_t kOffEtrMax = 248;
    static constexpr size_t kOffPromptWhenExpired = 252;
    static constexpr size_t kOffAdaptBeforeRecording = 256;
    static constexpr size_t kOffAdaptEachBatchLevel = 260;
    static constexpr size_t kOffAdaptationPeriod = 264;
    static constexpr size_t kOffRecoveryPeriod = 268;
    static constexpr size_t kOffAfterAdaptationCalc = 272;
    static constexpr size_t kOffOnRecordCalc = 276;
    static constexpr size_t kOffCompleteWithCalc = 280;
    static constexpr size_t kOffLevelEndCalc = 284;
    static constexpr size_t kOffTraceFlags = 288;
    static constexpr size_t kOffReserved292 = 292;
    static constexpr size_t kOffReserved294 = 294;

    int32_t Index = 0;
    int32_t Id = 0;
    WideText<25> Name;
    WideText<50> Description;
    int16_t Gain = 0;
    int16_t ModulationLevel = 0;
    int16_t ModulationBeamOn = 0;
    int16_t AdaptationType = 0;
    std::array<KflCalcParams, kCalcTypes> CalcParams{};
    int16_t Reserved206 = 0;
    int32_t GraphSpan = 0;
    int32_t FlMax = 0;
    int32_t FlMin = 0;
    int32_t AverageFluorescence = 0;
    int32_t DataPlotType = 0;
    int32_t PnMin = 0;
    int32_t PnMax = 0;
    float PhiPsiiMin = 0;
    float PhiPsiiMax = 0;
    int32_t EtrMin = 0;
    int32_t EtrMax = 0;
    int32_t PromptWhenExpired = 0;
    int32_t AdaptBeforeRecording = 0;
    int32_t AdaptEachBatchLevel = 0;
    int32_t AdaptationPeriod = 0;
    // Zero or negative: no recovery period; the negated value keeps the length.
    int32_t RecoveryPeriod = 0;
    int32_t AfterAdaptationCalc = 0;
    int32_t OnRecordCalc = 0;
    int32_t CompleteWithCalc = 0;
    int32_t LevelEndCalc = 0;
    int32_t TraceFlags = 0;
    int16_t Reserved292 = 0;
    int16_t Reserved294 = 0;

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;

    // Compares the reserved fields too, and the floats with ==, so a record holding a NaN is
    // unequal even to itself.
    bool operator==(const KflDefinition&) const = default;
};

// The fluorescence module's settings file (".kfl"): up to ten named definitions.
class CKflFile : public CRecordSetFile<CKflFile, KflDefinition> {
public:
    static constexpr int32_t kMajor = 1;
    static constexpr int32_t kMinor = 1;
    static constexpr int kFileType = 13000;
    // Handed to both the load and the save calls; CParamFile passes 1 here.
    static constexpr int kCheckPlatform = 0;
    static constexpr const char* kMessageCaption = CFileHelper::kCaption;
    static constexpr int kNameString = 31811;
    // CreateDefaults formats this with the path as its single argument, so it must keep exactly
    // one %s.
    static constexpr const char* kDefaultsCreatedFormat =
        "An error has occured loading %s\nDefault KFL Settings have been created";
    // Once the file is known to exist, a load first sets currentIndex and currentId to 0. If index
    // 4 was selected and the wanted record is not found, the selection ends at 0 instead of
    // staying at 4.
    static constexpr bool kLoadClearsSelection = true;
    // The member pointers let the template reach fields whose names differ between record types,
    // such as Index here and index in ParamSet.
    static constexpr auto kIndexField = &KflDefinition::Index;
    static constexpr auto kIdField = &KflDefinition::Id;
    static constexpr auto kNameField = &KflDefinition::Name;
    static constexpr auto kDescriptionField = &KflDefinition::Description;

    CKflFile(platform::Host& host, const platform::Clock& clock);
    // Virtual so that an object of a derived class can be deleted through a CKflFile pointer; the
    // base destructor is protected and not virtual.
    virtual ~CKflFile();

    // Has to be public, since CreateDefaults in the base class calls it on the derived object.
    void SetDefaultRecord();
    int SetDefaultsForType(int type);
    static int IsIndexError(int code);
    static std::string GetStatusText(int code);
    int CreateNewFile(const std::string& newPath);
    // Moves currentIndex by looking at the index table, but leaves current and currentId as they
    // were. A Load of the new index is needed before they match it.
    int SelectNearestDefinition() { return SelectNearestUsedIndex(); }
    // Writes currentIndex and currentId as a pair into the existing file, so both must belong to
    // the same record when this is called.
    int StoreCurrentSelection() { return WriteCurrentIndex(); }
    // The table entry is freed after the file has been changed; if the removal fails, the result
    // is 0 and the table stays as it was. current and currentIndex keep their values either way.
    int DeleteCurrentDefinition() { return DeleteCurrentRecord(); }
    int FillNameList(INameList& list, int32_t index) const { return FillNameCombo(list, index); }
};
