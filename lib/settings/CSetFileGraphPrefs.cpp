// The graph control's check of a set's graph preferences.
#include "lib/settings/CSetFile.h"

namespace {

constexpr int kTypeCount = 15;  // 0 to 12 the analyser's, 13 and 14 the add-on's
constexpr int kNoPlot = CGraphVarTable::kNoPlot;

bool IsPlotType(int32_t type) {
    return type >= 0 && type < kTypeCount;
}

bool IsAddOnType(int32_t type) {
    return type == CGraphVarTable::kFirstAddOnType || type == CGraphVarTable::kSecondAddOnType;
}

// An axis range against its type's limits; a range that is not positive is
// replaced too, because the graph divides by it. True when it was kept.
bool CheckAxis(const CGraphVarTable& table, int type, int16_t& max, int16_t& min) {
    bool kept = true;
    if (max > table.GetMaxLimit(type) || min >= max) {
        max = static_cast<int16_t>(table.GetDefaultMax(type));
        kept = false;
    }
    if (min < table.GetMinLimit(type) || min >= max) {
        min = static_cast<int16_t>(table.GetDefaultMin(type));
        kept = false;
    }
    return kept;
}

}  // namespace

int CSetFile::CheckGraphPrefs(int iPluginType, const PlotDefinitions& definitions) {
    const CGraphVarTable table(definitions);
    bool unchanged = true;

    if (iPluginType == 0) {
        for (int32_t type : m_Graph.TimePlotVar) {
            if (IsAddOnType(type)) {
                SetDefaultGraphs();
                unchanged = false;
                break;
            }
        }
    }

    // Variable 1 is always shown, so it never becomes "no variable"; its
    // range is checked like the others so that it can be drawn.
    if (!IsPlotType(m_Graph.TimePlotVar[0])) {
        m_Graph.TimePlotVar[0] = 0;
        m_Graph.TimePlotMax[0] = static_cast<int16_t>(table.GetDefaultMax(0));
        m_Graph.TimePlotMin[0] = static_cast<int16_t>(table.GetDefaultMin(0));
        unchanged = false;
    } else {
        unchanged &= CheckAxis(table, m_Graph.TimePlotVar[0], m_Graph.TimePlotMax[0],
                               m_Graph.TimePlotMin[0]);
    }

    for (size_t i = 1; i < m_Graph.TimePlotVar.size(); ++i) {
        const int32_t type = m_Graph.TimePlotVar[i];
        if (IsPlotType(type)) {
            unchanged &= CheckAxis(table, type, m_Graph.TimePlotMax[i], m_Graph.TimePlotMin[i]);
        } else if (type != kNoPlot) {
            m_Graph.TimePlotVar[i] = kNoPlot;
            unchanged = false;
        }
    }

    if (m_Graph.DataPlotX == m_Graph.DataPlotY || !IsPlotType(m_Graph.DataPlotX) ||
        !IsPlotType(m_Graph.DataPlotY)) {
        m_Graph.DataPlotX = 5;
        m_Graph.DataPlotY = 6;
        unchanged = false;
    }
    unchanged &= CheckAxis(table, m_Graph.DataPlotX, m_Graph.DataPlotXMax, m_Graph.DataPlotXMin);
    unchanged &= CheckAxis(table, m_Graph.DataPlotY, m_Graph.DataPlotYMax, m_Graph.DataPlotYMin);
    return unchanged ? 1 : 0;
}
