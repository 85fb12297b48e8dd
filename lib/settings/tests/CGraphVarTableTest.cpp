/*
 * Checks the names, units and axis limits that CGraphVarTable gives for each variable type, and
 * the stored form of the add-on definitions that can fill types 13 and 14. ExpectRows runs a list
 * of expected rows through the getters, so the first two tests differ only in the table they pass.
 * The last test reads a definition from bytes and writes it back.
 */
#include "lib/settings/CGraphVarTable.h"

#include <gtest/gtest.h>

#include "lib/settings/tests/SettingsTestBytes.h"

using namespace s1test;

namespace {

// Each pair here is maximum first, defaults before limits. PlotDefinition lists the minimum limit,
// the maximum limit, the default maximum and the default minimum, so values cannot be copied
// across in the same order.
struct Row {
    int type;
    const char* shortName;
    const char* longName;
    const char* units;
    int defaultMax, defaultMin, maxLimit, minLimit;
};

void ExpectRows(const CGraphVarTable& table, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(r.shortName, table.GetShortName(r.type));
        // GetName must agree with the direct getters: 1 selects the short name, 0 the long one.
        EXPECT_EQ(r.shortName, table.GetName(r.type, 1));
        EXPECT_EQ(r.longName, table.GetLongName(r.type));
        EXPECT_EQ(r.longName, table.GetName(r.type, 0));
        EXPECT_EQ(r.units, table.GetUnitsText(r.type));
        EXPECT_EQ(r.defaultMax, table.GetDefaultMax(r.type));
        EXPECT_EQ(r.defaultMin, table.GetDefaultMin(r.type));
        EXPECT_EQ(r.maxLimit, table.GetMaxLimit(r.type));
        EXPECT_EQ(r.minLimit, table.GetMinLimit(r.type));
    }
}

TEST(CGraphVarTable, NamesAndLimitsWithoutAddOnDefinitions) {
    const CGraphVarTable table;
    // Types 13 and 14 without a definition have a default maximum of 100 and limits of 0, while
    // types outside the table, such as 15 or -1, get 2000 for both maxima.
    ExpectRows(table, {
                          {0, "Cr", "CO2 Ref.", "µmol/mol", 2000, 0, 10000, 0},
                          {1, "Cd", "CO2 Diff.", "µmol/mol", 100, -100, 1000, -100},
                          {2, "Hr", "H2O Ref.", "mb", 50, 0, 75, 0},
                          {3, "Hd", "H2O Diff.", "mb", 50, -50, 75, -100},
                          {4, "Q", "PAR", "µmol/m²/s", 2000, 0, 3000, 0},
                          {5, "Ci", "Internal CO2", "µmol/mol", 2000, 0, 10000, 0},
                          {6, "Pn", "Assimilation", "µmol/m²/s", 50, -10, 100, -50},
                          {7, "E", "Transpiration", "mmol/m²/s", 25, 0, 50, 0},
                          {8, "gs", "Stomatal Cond.", "mmol/m²/s", 500, 0, 1000, 0},
                          {9, "Tl", "Leaf Temp.", "°C", 50, 0, 50, 0},
                          {10, "VPD", "Vapour Press. Diff", "mb", 25, 0, 75, 0},
                          {11, "Ca", "CO2 An.", "µmol/mol", 2000, 0, 10000, 0},
                          {12, "Ha", "H2O An.", "mb", 50, 0, 75, 0},
                          {13, "UnUsed", "UnUsed", " ", 100, 0, 0, 0},
                          {14, "UnUsed", "UnUsed", " ", 100, 0, 0, 0},
                          {15, "UnUsed", "UnUsed", " ", 2000, 0, 2000, 0},
                          {1000, "UnUsed", "UnUsed", " ", 2000, 0, 2000, 0},
                          {-1, "UnUsed", "UnUsed", " ", 2000, 0, 2000, 0},
                      });
}

TEST(CGraphVarTable, AddOnDefinitionsServeTheirOwnType) {
    PlotDefinitions defs;
    // The first slot serves type 13 and the second type 14. A definition counts only if its Type
    // matches its slot, so "Yi" is ignored until it is set to 14 below. Empty units come back as
    // one space.
    defs[0] = {13, "Fv", "Fv/Fm", "", 0, 1, 1, 0};
    defs[1] = {13, "Yi", "Yield", "r.u.", -1, 2, 1, 0};  // in the second slot: not type 14
    const CGraphVarTable table(defs);
    ExpectRows(table, {
                          {13, "Fv", "Fv/Fm", " ", 1, 0, 1, 0},
                          {14, "UnUsed", "UnUsed", " ", 100, 0, 0, 0},
                      });
    defs[1].Type = 14;
    ExpectRows(CGraphVarTable(defs), {{14, "Yi", "Yield", "r.u.", 1, 0, 2, -1}});
}

TEST(CGraphVarTable, PlotDefinitionBytes) {
    // The length is given because the text would otherwise end at the zero byte. Sizes are 4 for
    // the type, 3, 20 and 21 for the texts and 16 for the limits, 64 in all.
    const std::string bytes = le32(14) + std::string("Yi\0", 3) + "Yield" + zeros(15) + "r.u." +
                              zeros(17) + le32(-1) + le32(2) + le32(1) + le32(0);
    ASSERT_EQ(PlotDefinition::kSize, bytes.size());
    const PlotDefinition d = PlotDefinition::Read(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(14, d.Type);
    EXPECT_EQ("Yi", d.ShortName);
    EXPECT_EQ("Yield", d.LongName);
    EXPECT_EQ("r.u.", d.Units);
    EXPECT_EQ(-1, d.MinLimit);
    EXPECT_EQ(2, d.MaxLimit);
    EXPECT_EQ(1, d.DefaultMax);
    EXPECT_EQ(0, d.DefaultMin);
    // Filling the buffer with 'x' proves that Write also sets the padding behind the texts to
    // zero.
    std::string written(PlotDefinition::kSize, 'x');
    d.Write(reinterpret_cast<uint8_t*>(written.data()));
    EXPECT_EQ(bytes, written);
}

}  // namespace
