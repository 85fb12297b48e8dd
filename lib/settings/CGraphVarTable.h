#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A graph variable that an add-on module offers (types 13 and 14). 64 bytes
// when the add-on control hands it over.
struct PlotDefinition {
    static constexpr size_t kSize = 64;
    static constexpr size_t kOffType = 0;
    static constexpr size_t kOffShortName = 4;
    static constexpr size_t kShortNameBytes = 3;
    static constexpr size_t kOffLongName = 7;
    static constexpr size_t kLongNameBytes = 20;
    static constexpr size_t kOffUnits = 27;
    static constexpr size_t kUnitsBytes = 21;
    static constexpr size_t kOffMinLimit = 48;
    static constexpr size_t kOffMaxLimit = 52;
    static constexpr size_t kOffDefaultMax = 56;
    static constexpr size_t kOffDefaultMin = 60;
    static constexpr int32_t kNone = 1000;

    int32_t Type = kNone;  // 13 or 14, 1000 no definition
    std::string ShortName;
    std::string LongName;
    std::string Units;
    int32_t MinLimit = 0;
    int32_t MaxLimit = 0;
    int32_t DefaultMax = 0;
    int32_t DefaultMin = 0;

    void Write(uint8_t* out) const;
    static PlotDefinition Read(const uint8_t* in);
};

using PlotDefinitions = std::array<PlotDefinition, 2>;

// Names, units and axis values of the graph variables by type.
class CGraphVarTable {
public:
    static constexpr int kFirstAddOnType = 13;
    static constexpr int kSecondAddOnType = 14;
    static constexpr int kNoPlot = 1000;

    CGraphVarTable();
    // The first definition serves type 13, the second type 14.
    explicit CGraphVarTable(const PlotDefinitions& definitions);
    virtual ~CGraphVarTable() = default;

    void ClearPlots();

    int GetDefaultMax(int type) const;
    int GetDefaultMin(int type) const;
    int GetMaxLimit(int type) const;
    int GetMinLimit(int type) const;
    std::string GetShortName(int type) const;
    std::string GetLongName(int type) const;
    std::string GetName(int type, int shortForm) const;
    std::string GetUnitsText(int type) const;

private:
    // The definition that serves an add-on type, or nullptr.
    const PlotDefinition* AddOn(int type) const;

    PlotDefinitions m_Plots;
};
