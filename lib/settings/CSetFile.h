#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "lib/settings/CGraphVarTable.h"
#include "lib/settings/INameList.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/ui/Host.h"

// A link from a set to one entry of another settings file.
struct SetFileLink {
    int32_t Index = 0;
    int32_t Id = 0;
    std::string Path;

    bool operator==(const SetFileLink&) const = default;
};

// The main part of a set record (2848 bytes on file).
struct SetRecord {
    int32_t Index = 0;  // 0 to 9
    int32_t Id = 0;
    std::string Name;
    std::string Description;
    SetFileLink Params;
    // In the response file for recording type 3, in the batch-response file
    // for type 10.
    SetFileLink Response;
    SetFileLink Treatment;
    int32_t UseTreatments = 0;
    int32_t DataMode = 201;     // 200 real-time data, 201 current data
    int32_t RecordingType = 0;  // 0 key press, 2 timed, 3 response curve, 10 batch
    float RecordInterval = 1.6f;
    float BlockFrequency = 1.6f;
    int32_t RecordsPerBlock = 1;
    int32_t SettleTime = 45;
    float SteadyPnValue = 0.2f;
    int32_t UseSteadyPn = 0;
    std::string DataFile;
    int32_t DataFileMode = 1;  // 0 append, 1 always prompt for a new file, 2 overwrite
    // Soil-chamber recording; the soil chamber control gives the two last
    // values their meaning (system temperature, results units).
    std::string SoilDataFile;
    int32_t SoilDataFileMode = 0;
    int32_t SoilUseTreatments = 0;
    float SoilDeltaCO2 = 60;
    float SoilMaxTime = 60;
    float SoilTemperature = 25;
    int32_t SoilResultsUnits = 0;

    bool operator==(const SetRecord&) const = default;
};

// The graph preferences of a set (116 bytes on file).
struct SetGraphBlock {
    std::array<int32_t, 4> TimePlotVar{};  // 1000 = no plot (plots 2 to 4)
    std::array<int16_t, 4> TimePlotMax{};
    std::array<int16_t, 4> TimePlotMin{};
    int16_t TimeSpan = 0;  // 0, 1 or 2
    int16_t Padding = 0;
    int32_t FontSize = 0;  // 0 to 3
    int32_t DataPlotX = 0;
    int32_t DataPlotY = 0;
    int16_t DataPlotYMax = 0;
    int16_t DataPlotYMin = 0;
    int16_t DataPlotXMax = 0;
    int16_t DataPlotXMin = 0;
    std::string TimePlotTitle;
    std::string DataPlotTitle;

    bool operator==(const SetGraphBlock&) const = default;
};

// One entry of the table of set names; entry i describes set index i.
struct SetNameEntry {
    std::string Name;
    int32_t Index = 110;  // 110 = free

    bool operator==(const SetNameEntry&) const = default;
};

// The settings file (".set"): up to ten named sets of one user. Holds one
// set as the current set and the names of all of them.
class CSetFile {
public:
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 0;
    static constexpr int kMaxSets = 10;
    static constexpr int32_t kFreeEntry = 110;
    static constexpr size_t kIndexBlockOffset = 16;
    static constexpr size_t kRecordsOffset = 24;
    static constexpr size_t kMainSize = 2848;
    static constexpr size_t kGraphSize = 116;
    static constexpr size_t kRangeSize = 24;
    static constexpr size_t kRecordSize = kMainSize + kGraphSize + kRangeSize;  // 2988
    static constexpr size_t kNameChars = 25;
    static constexpr size_t kDescriptionChars = 51;
    static constexpr size_t kPathChars = 260;
    static constexpr size_t kTitleChars = 15;
    static constexpr int kStatusShortMain = 2000;
    static constexpr int kStatusShortGraph = 2001;
    static constexpr int kStatusShortRange = 2002;

    using MainBytes = std::array<uint8_t, kMainSize>;
    using GraphBytes = std::array<uint8_t, kGraphSize>;
    using RangeBytes = std::array<uint8_t, kRangeSize>;

    // Without a host nothing is shown (quiet use only).
    CSetFile();
    explicit CSetFile(platform::Host& host,
                      const platform::Clock& clock = CFileHelper::SystemClock());
    virtual ~CSetFile();

    void Reset(int withDefaults);
    int SetIndex(int index);

    int GetDetails(const std::string& path, int index, int id, int useStoredIndex, int quiet);
    int DoSave();
    int DoInsertNewSet();
    int RecreateFile(const std::string& path);
    int CreateDefaultFile(const std::string& path);
    int DoDelete();
    int SaveIndexBlock();
    int FindFreeIndex();
    int SetIndexEntry(int index, int add);

    void SetDefaultSet(int resetIndex);
    void SetDefaultNames();
    void SetDefaultGraphs();
    void SetDefaultRanges();
    void SetDefaultCriteria();
    void ClearIndexTable();

    int ValidateGraphs(int addOnPlotsAllowed, const PlotDefinitions& addOnPlotDefinitions);
    // The graph control's check and repair of the graph block; 1 when nothing changed.
    int CheckGraphPrefs(int iPluginType, const PlotDefinitions& definitions);
    int RemovePluginPlots();
    void CopyTo(CSetFile& other) const;
    int FillSetCombo(INameList& combo, int selectedIndex) const;

    std::string GetRecordingText() const;
    std::string GetDeltaCO2Text() const;
    static std::string GetErrorText(int status);

    int CheckFile(platform::File& file);
    void ToRecord(MainBytes& record) const;
    void FromRecord(const MainBytes& record);
    void ToGraphBlock(GraphBytes& block) const;
    void FromGraphBlock(const GraphBytes& block);
    void ToRangeBlock(RangeBytes& block) const;
    void FromRangeBlock(const RangeBytes& block);

    // Status of the last operation, and what the last read found.
    int m_Status = 1;
    int m_SetCount = 0;
    int m_NextFreeIndex = 0;
    std::array<SetNameEntry, kMaxSets> m_IndexTable;
    std::string m_Path;

    // The current set.
    SetRecord m_Set;
    SetGraphBlock m_Graph;
    std::array<int32_t, 6> m_Ranges{};

private:
    // The current set as its 2988 bytes on file.
    std::string CurrentSetBytes() const;
    // Opens the file in 'mode'; 0 with the status set and the report shown
    // when it cannot be opened.
    int OpenFile(platform::File& file, unsigned mode);
    // Opens the file as saving does (creating it when missing) and checks it.
    int OpenAndCheck();
    // Reads the whole file; reports and sets the status on failure.
    bool ReadWhole(std::string& bytes);
    // Replaces the file with new content through a temporary file.
    int ReplaceContent(const std::string& bytes);
    int InsertCurrentSet(bool withIndexBlock);
    // Range check of one plot: 1 when max and min were fine.
    bool CheckRange(const CGraphVarTable& table, int var, int16_t& max, int16_t& min) const;

    // A helper that reports through the host unless quiet.
    CFileHelper Helper(bool quiet = false) const;

    platform::Host* m_host = nullptr;
    const platform::Clock* m_clock = nullptr;
    bool m_quiet = false;  // set while a quiet load runs
};
