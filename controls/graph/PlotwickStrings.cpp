/*
 * Hands out the graph control's fixed table of identifier and text pairs as a span; the table is
 * static, so the span stays valid after the call returns.
 */
#include "controls/graph/PlotwickStrings.h"

namespace res {

std::span<const StringEntry> PlotwickStrings() {
    static const StringEntry kStrings[] = {
        {1, "Plotwick Control"},
        {2, "Plotwick Property Page"},
        {219, "-XXXX"},
        {228, "&T"},
        {229, "&D"},
        {20336, "UnUsed"},
        {32769, "Toggle Graph Mode"},
        {32770, "Show Var 1"},
        {32771, "Show Var 2"},
        {32772, "Show Var 3"},
        {32773, "Show Var 4"},
        {32774, "Reset Graph"},
        {32778, "Graph Preferences"},
        {57344, "PELNO-2"},
    };
    return kStrings;
}

}  // namespace res
