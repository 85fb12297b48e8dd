/*
 * Answers what a graph variable is called, its unit and its axis range, given the type number.
 * Types 0 to 12 come from the constant table below; types 13 and 14 come from the two definitions
 * held in m_Plots, which AddOn hands out when the slot really holds that type. Every getter takes
 * the same path: table row first, then add-on slot, then a fixed fallback, so no type number makes
 * a lookup fail. PlotDefinition::Write and Read convert such a definition to and from its fixed
 * 64-byte layout.
 */
#include "lib/settings/CGraphVarTable.h"

#include <cstring>

#include "lib/settings/ByteFields.h"

namespace {

// Rows are filled by position, and in each pair the maximum comes before the minimum.
struct VarRow {
    const char* shortName;
    const char* longName;
    const char* units;
    int defaultMax;
    int defaultMin;
    int maxLimit;
    int minLimit;
};

constexpr const char* kUnused = "UnUsed";  // string 20336
constexpr const char* kNoUnit = " ";       // string 20335

// Types 0 to 12, the analyser's own variables (strings 20301-20345).
constexpr VarRow kRows[] = {
    {"Cr", "CO2 Ref.", "µmol/mol", 2000, 0, 10000, 0},
    {"Cd", "CO2 Diff.", "µmol/mol", 100, -100, 1000, -100},
    {"Hr", "H2O Ref.", "mb", 50, 0, 75, 0},
    {"Hd", "H2O Diff.", "mb", 50, -50, 75, -100},
    {"Q", "PAR", "µmol/m²/s", 2000, 0, 3000, 0},
    {"Ci", "Internal CO2", "µmol/mol", 2000, 0, 10000, 0},
    {"Pn", "Assimilation", "µmol/m²/s", 50, -10, 100, -50},
    {"E", "Transpiration", "mmol/m²/s", 25, 0, 50, 0},
    {"gs", "Stomatal Cond.", "mmol/m²/s", 500, 0, 1000, 0},
    {"Tl", "Leaf Temp.", "°C", 50, 0, 50, 0},
    {"VPD", "Vapour Press. Diff", "mb", 25, 0, 75, 0},
    {"Ca", "CO2 An.", "µmol/mol", 2000, 0, 10000, 0},
    {"Ha", "H2O An.", "mb", 50, 0, 75, 0},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// The type is the row index, so rows of kRows must not be reordered or removed. Negative types and
// types from 13 up give nullptr.
const VarRow* Row(int type) {
    return type >= 0 && type < kRowCount ? &kRows[type] : nullptr;
}

bool IsAddOnType(int type) {
    return type == CGraphVarTable::kFirstAddOnType || type == CGraphVarTable::kSecondAddOnType;
}

}  // namespace

// The caller provides at least kSize bytes. The fields lie back to back (4 + 3 + 20 + 21 = 48,
// then four integers up to 64), so the integer offsets are multiples of four but the texts start
// at 4, 7 and 27.
void PlotDefinition::Write(uint8_t* out) const {
    std::memset(out, 0, kSize);
    le::PutI32(out + kOffType, Type);
    le::PutAnsiText(out + kOffShortName, ShortName, kShortNameBytes);
    le::PutAnsiText(out + kOffLongName, LongName, kLongNameBytes);
    le::PutAnsiText(out + kOffUnits, Units, kUnitsBytes);
    le::PutI32(out + kOffMinLimit, MinLimit);
    le::PutI32(out + kOffMaxLimit, MaxLimit);
    le::PutI32(out + kOffDefaultMax, DefaultMax);
    le::PutI32(out + kOffDefaultMin, DefaultMin);
}

PlotDefinition PlotDefinition::Read(const uint8_t* in) {
    PlotDefinition d;
    d.Type = le::GetI32(in + kOffType);
    d.ShortName = le::GetAnsiText(in + kOffShortName, kShortNameBytes);
    d.LongName = le::GetAnsiText(in + kOffLongName, kLongNameBytes);
    d.Units = le::GetAnsiText(in + kOffUnits, kUnitsBytes);
    d.MinLimit = le::GetI32(in + kOffMinLimit);
    d.MaxLimit = le::GetI32(in + kOffMaxLimit);
    d.DefaultMax = le::GetI32(in + kOffDefaultMax);
    d.DefaultMin = le::GetI32(in + kOffDefaultMin);
    return d;
}

CGraphVarTable::CGraphVarTable() {
    ClearPlots();
}

// A definition whose Type does not match its slot is stored but not used: AddOn then reports none.
CGraphVarTable::CGraphVarTable(const PlotDefinitions& definitions) {
    ClearPlots();
    m_Plots = definitions;
}

// Type 1000 equals neither 13 nor 14, which is how AddOn recognises an empty slot.
void CGraphVarTable::ClearPlots() {
    m_Plots = {};
    for (PlotDefinition& plot : m_Plots) {
        plot = PlotDefinition{};
        plot.Type = PlotDefinition::kNone;
    }
}

// Call this only after IsAddOnType has accepted the type. Any type but 13 is looked up in the
// second slot, and 1000 would match a cleared one.
const PlotDefinition* CGraphVarTable::AddOn(int type) const {
    const PlotDefinition& plot = m_Plots[type == kFirstAddOnType ? 0 : 1];
    return plot.Type == type ? &plot : nullptr;
}

// An add-on type without a definition gives 100, an unknown type 2000.
int CGraphVarTable::GetDefaultMax(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->defaultMax;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->DefaultMax : 100;
    }
    return 2000;
}

int CGraphVarTable::GetDefaultMin(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->defaultMin;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->DefaultMin : 0;
    }
    return 0;
}

int CGraphVarTable::GetMaxLimit(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->maxLimit;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->MaxLimit : 0;
    }
    return 2000;
}

int CGraphVarTable::GetMinLimit(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->minLimit;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->MinLimit : 0;
    }
    return 0;
}

std::string CGraphVarTable::GetShortName(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->shortName;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->ShortName : kUnused;
    }
    return kUnused;
}

std::string CGraphVarTable::GetLongName(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->longName;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        return plot != nullptr ? plot->LongName : kUnused;
    }
    return kUnused;
}

// Only the value 1 selects the short name; any other value gives the long one.
std::string CGraphVarTable::GetName(int type, int shortForm) const {
    return shortForm == 1 ? GetShortName(type) : GetLongName(type);
}

std::string CGraphVarTable::GetUnitsText(int type) const {
    if (const VarRow* row = Row(type)) {
        return row->units;
    }
    if (IsAddOnType(type)) {
        const PlotDefinition* plot = AddOn(type);
        // An add-on that leaves its units empty gets the same single blank as a type without
        // units.
        return plot != nullptr && !plot->Units.empty() ? plot->Units : kNoUnit;
    }
    return kNoUnit;
}
