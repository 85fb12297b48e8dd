#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/WideText.h"

// One level of a response: the set points, its settle time and whether it runs.
struct ResponseLevel {
    static constexpr size_t kSize = 24;
    float CO2 = 0;
    float H2O = 0;
    float Temp = 0;
    float PAR = 0;
    float Settle = 0;
    float Enabled = 0;  // exactly 1.0 enabled, 0.0 disabled

    bool operator==(const ResponseLevel&) const = default;
};

// One response-curve programme (932 bytes on file).
struct Response : RecordBytes<Response> {
    static constexpr size_t kSize = 932;
    static constexpr int kLevels = 30;
    static constexpr size_t kOffIndex = 0;
    static constexpr size_t kOffId = 4;
    static constexpr size_t kOffRepeatsPerLevel = 8;
    static constexpr size_t kOffRecordInterval = 12;
    static constexpr size_t kOffZeroSettleTime = 16;
    static constexpr size_t kOffAutomatic = 20;
    static constexpr size_t kOffCO2ControlType = 24;
    static constexpr size_t kOffH2OControlType = 28;
    static constexpr size_t kOffLightType = 32;
    static constexpr size_t kOffPAREntered = 36;
    static constexpr size_t kOffTempControl = 40;
    static constexpr size_t kOffUseSteadyPn = 44;
    static constexpr size_t kOffSteadyPnValue = 48;
    static constexpr size_t kOffName = 52;
    static constexpr size_t kOffDescription = 112;
    static constexpr size_t kOffLevels = 212;

    int32_t Index = 0;
    int32_t Id = 0;
    int32_t RepeatsPerLevel = 0;
    float RecordInterval = 0;
    float ZeroSettleTime = 0;
    int32_t Automatic = 0;
    int32_t CO2ControlType = 0;
    int32_t H2OControlType = 0;
    int32_t LightType = 0;   // 0 ambient light, 1 light unit
    int32_t PAREntered = 0;  // 1 manual light unit
    int32_t TempControl = 0;
    int32_t UseSteadyPn = 0;
    float SteadyPnValue = 0;
    WideText<30> Name;
    WideText<50> Description;
    std::array<ResponseLevel, kLevels> Levels{};

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;

    bool operator==(const Response&) const = default;
};

// A response file (".rsp"): up to ten named response-curve programmes.
class CResponseFile {
public:
    static constexpr int32_t kMajor = 1;
    static constexpr int32_t kMinor = 1;
    static constexpr int kFileType = 5000;

    CResponseFile(platform::Host& host, const platform::Clock& clock);
    virtual ~CResponseFile();

    int ClearIndexTable();
    int FindFreeIndex() const;
    void SetDefaultRecord(int flag);
    int CheckFile(platform::File& file);
    int Load(int32_t index, int32_t id, int useStoredIndex, int quiet);
    int LoadAndCheck(int32_t index, int32_t id, int useStoredIndex, int quiet);
    int CheckRecordValues(int fix);
    int FixRecordValues();
    int FixValues() { return FixRecordValues(); }
    static int IsFixableStatus(int code);
    static std::string GetStatusText(int code);
    static std::string GetResponseTypeText(int type);
    int DoSave();
    int DoInsertNewRecord();
    int RecreateFile(int flag);
    int DeleteCurrentRecord();
    int DeleteCurrent() { return DeleteCurrentRecord(); }
    int FillNameCombo(INameList& combo, int32_t selectIndex) const;
    // Six pairs (largest, smallest) over the enabled levels, in level-field order.
    int GetLevelRanges(float* out) const;
    int GetEnabledLevelRanges(float* out) const { return GetLevelRanges(out); }
    int UsesAutomaticLightUnit(int flag) const;
    int IsAddOnCompatible(int addOnType) const { return UsesAutomaticLightUnit(addOnType); }

    int status = 1;
    int32_t currentIndex = 0;
    CIndexedFile::IndexTable indexTable;
    Response current;
    FileHead lastHeader;
    int count = 0;
    std::string path;

private:
    // The rewrite; newIndexBlock takes the current response's index and id
    // for the index block, else the file's block is kept.
    int InsertRecord(bool newIndexBlock);

    platform::Host& host_;
    const platform::Clock& clock_;
};
