/*
 * Checks how CSetFile repairs a graph block whose variables or ranges do not fit. Each table row
 * changes the default block and names the expected repairs and the result, 1 for a block left
 * alone and 0 for a repaired one. The test makes the row's change in the block under test and in a
 * second default block, adds the repairs to the second and compares the two whole, so a change to
 * a field that the row does not name fails as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "lib/settings/CSetFile.h"

namespace {

// The add-on module's two graph variables as the host hands them over.
PlotDefinitions AddOnDefinitions() {
    // Each default lies inside its limits and equals neither of them, so a value set to its
    // default can be told from one cut to the limit.
    PlotDefinitions defs;
    defs[0].Type = 13;
    defs[0].ShortName = "Fv";
    defs[0].MinLimit = -10;
    defs[0].MaxLimit = 100;
    defs[0].DefaultMax = 80;
    defs[0].DefaultMin = 0;
    defs[1].Type = 14;
    defs[1].ShortName = "Fm";
    defs[1].MinLimit = 0;
    defs[1].MaxLimit = 4000;
    defs[1].DefaultMax = 3000;
    defs[1].DefaultMin = 100;
    return defs;
}

SetGraphBlock Defaults() {
    CSetFile file;
    file.SetDefaultGraphs();
    return file.m_Graph;
}

struct Case {
    const char* name;
    int pluginType;
    std::function<void(SetGraphBlock&)> stored;    // changes to the default block
    std::function<void(SetGraphBlock&)> repaired;  // what the check makes of them
    int result;
    // The row's stored change is then left out of the expected block.
    bool defaultsBack = false;  // the whole block returns to its defaults
};

TEST(CheckGraphPrefs, RepairsTheGraphBlockOfTheSet) {
    auto none = [](SetGraphBlock&) {};
    // Variable 1 cannot stay unused: a type that cannot be plotted turns into type 0 with the
    // range 0 to 2000, whatever range was stored.
    auto CO2Reference = [](SetGraphBlock& g) {
        g.TimePlotVar[0] = 0;
        g.TimePlotMax[0] = 2000;
        g.TimePlotMin[0] = 0;
    };
    const Case cases[] = {
        {"defaults pass", 0, none, none, 1},
        {"add-on variables in range pass", 1,
         [](SetGraphBlock& g) {
             g.TimePlotVar[1] = 13;
             g.TimePlotMax[1] = 90;
             g.TimePlotMin[1] = -5;
         },
         none, 1},
        {"variable 2 with max equal to min gets the default max", 0,
         [](SetGraphBlock& g) { g.TimePlotMax[1] = g.TimePlotMin[1] = 50; },
         [](SetGraphBlock& g) { g.TimePlotMax[1] = 100; }, 0},
        {"variable 3 min above max gets both defaults", 0,
         [](SetGraphBlock& g) {
             // The default maximum 50 is still below the minimum 60, so the minimum must go back
             // too. In the row before, the new maximum 100 already clears the minimum 50.
             g.TimePlotMax[2] = 10;
             g.TimePlotMin[2] = 60;
         },
         [](SetGraphBlock& g) {
             g.TimePlotMax[2] = 50;
             g.TimePlotMin[2] = 0;
         },
         0},
        {"variable 4 min below its limit", 0, [](SetGraphBlock& g) { g.TimePlotMin[3] = -101; },
         [](SetGraphBlock& g) { g.TimePlotMin[3] = -50; }, 0},
        {"variable 1 with a zero range is repaired like the others", 0,
         [](SetGraphBlock& g) { g.TimePlotMax[0] = g.TimePlotMin[0] = 2000; },
         [](SetGraphBlock& g) { g.TimePlotMin[0] = 0; }, 0},
        {"variable 1 above its limit", 0, [](SetGraphBlock& g) { g.TimePlotMax[0] = 12000; },
         [](SetGraphBlock& g) { g.TimePlotMax[0] = 2000; }, 0},
        {"variable 1 of another type keeps a range that fits it", 0,
         [](SetGraphBlock& g) {
             g.TimePlotVar[0] = 6;
             g.TimePlotMax[0] = 40;
             g.TimePlotMin[0] = -20;
         },
         none, 1},
        {"variable 1 unused becomes CO2 reference", 0,
         [](SetGraphBlock& g) {
             g.TimePlotVar[0] = 1000;
             g.TimePlotMax[0] = 7;
             g.TimePlotMin[0] = 3;
         },
         CO2Reference, 0},
        {"variable 1 of a negative type becomes CO2 reference", 0,
         [](SetGraphBlock& g) {
             g.TimePlotVar[0] = -4;
             g.TimePlotMax[0] = 7;
         },
         CO2Reference, 0},
        {"variable 3 of a negative type becomes unused", 0,
         [](SetGraphBlock& g) { g.TimePlotVar[2] = -1; },
         [](SetGraphBlock& g) { g.TimePlotVar[2] = 1000; }, 0},
        {"variable 4 of type 15 becomes unused", 0, [](SetGraphBlock& g) { g.TimePlotVar[3] = 15; },
         [](SetGraphBlock& g) { g.TimePlotVar[3] = 1000; }, 0},
        {"unused variables keep whatever range they hold", 0,
         [](SetGraphBlock& g) {
             // A zero range is repaired on a variable in use; here it passes with result 1.
             g.TimePlotVar[3] = 1000;
             g.TimePlotMax[3] = g.TimePlotMin[3] = 0;
         },
         none, 1},
        {"add-on variables without an add-on bring back the defaults", 0,
         [](SetGraphBlock& g) {
             // Variable 4 and the data-plot X are changed as well, and they too are lost, which
             // shows that more than the add-on variable is reset.
             g.TimePlotVar[1] = 14;
             g.TimePlotVar[3] = 1000;
             g.DataPlotX = 9;
         },
         none, 0, true},
        {"add-on variable out of its definition's range", 1,
         [](SetGraphBlock& g) {
             // The limits are -10 and 100, so both values are outside and go to the defaults 0 and
             // 80, not to the nearest limit.
             g.TimePlotVar[1] = 13;
             g.TimePlotMax[1] = 200;
             g.TimePlotMin[1] = -50;
         },
         [](SetGraphBlock& g) {
             g.TimePlotVar[1] = 13;
             g.TimePlotMax[1] = 80;
             g.TimePlotMin[1] = 0;
         },
         0},
        {"equal data-plot variables become Ci against Pn", 0,
         [](SetGraphBlock& g) { g.DataPlotX = g.DataPlotY = 6; },
         [](SetGraphBlock& g) {
             // The new pair brings its own limits, so the ranges have to be checked after the
             // types are replaced.
             g.DataPlotX = 5;
             g.DataPlotY = 6;
             g.DataPlotXMin = 0;   // -10 is below Ci's limit
             g.DataPlotYMax = 50;  // 2000 is above Pn's limit
         },
         0},
        {"a data-plot variable of a negative type", 0, [](SetGraphBlock& g) { g.DataPlotY = -6; },
         [](SetGraphBlock& g) {
             // One bad type replaces the variables of both axes, not just that of Y.
             g.DataPlotX = 5;
             g.DataPlotY = 6;
             g.DataPlotXMin = 0;
             g.DataPlotYMax = 50;
         },
         0},
        {"a data-plot axis with a zero range", 0,
         [](SetGraphBlock& g) { g.DataPlotYMax = g.DataPlotYMin = 0; },
         [](SetGraphBlock& g) { g.DataPlotYMax = 2000; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSetFile file;
        file.SetDefaultGraphs();
        c.stored(file.m_Graph);
        // What the check should leave: the stored block with the repairs.
        SetGraphBlock expected = Defaults();
        if (!c.defaultsBack) {
            c.stored(expected);
        }
        // The repairs come after the stored change because they overwrite fields that it sets.
        c.repaired(expected);

        EXPECT_EQ(file.CheckGraphPrefs(c.pluginType, AddOnDefinitions()), c.result);
        EXPECT_EQ(file.m_Graph, expected);
        // A repaired block passes the next check unchanged.
        EXPECT_EQ(file.CheckGraphPrefs(c.pluginType, AddOnDefinitions()), 1);
    }
}

}  // namespace
