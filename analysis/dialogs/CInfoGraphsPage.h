#pragma once

#include <cstdint>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/model/CDataSession.h"
#include "analysis/model/CProcessingOptions.h"
#include "controls/fluorescence/results/CFluorResultsDataWnd.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"

// The Graphs page of the Information dialog: the session graph over the
// session's recorded and recalculated points, and the values of the point
// under its cursor.
//
// Sessions of the fluorescence module also get the module's results window
// (control 1072) with its toggle button (1073) and results list (1074): the
// list under the value list shows the results of the measurement under the
// graph's cursor, and the button swaps the graph for the results window.
class CInfoGraphsPage : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 1003;
    static constexpr uint32_t kIdGraph = 1071;
    static constexpr uint32_t kIdValues = 1070;
    static constexpr uint32_t kIdResultsWindow = 1072;
    static constexpr uint32_t kIdToggle = 1073;
    static constexpr uint32_t kIdResultsList = 1074;

    explicit CInfoGraphsPage(platform::Window* parent);

    void Fill(int fileType, const CDataSession& session, const ViewLimitRecord& limits);
    void SaveGraphSettings(ViewLimitRecord& limits) const;
    // The session's point lists and fluorescence measurements to the graph,
    // which shares them: it never reads lists of a session copy since
    // replaced.
    void HandOverPoints(int fileType, const CDataSession& session);

    int GetAddOnType() const { return m_addOnType; }
    // Whether the fluorescence part (results window, toggle, results list)
    // is on the page.
    bool IsFluorescenceShown() const { return m_addOnType != 0; }
    CDataSessionGraphWnd& Graph() { return m_graph; }
    CFluorResultsDataWnd& Results() { return m_results; }
    platform::ListView& ResultsList() { return m_resultsList; }
    // The toggle button: the results window in the graph's place, or back.
    void ToggleResults();
    platform::ListView& Values() { return m_values; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ShowFluorescencePart();
    void ShowEnlargedResults(bool enlarged);
    void OnValueChanged(platform::NMHDR& hdr);
    void Layout(int cx, int cy);

    CDataSessionGraphWnd m_graph;
    platform::ListView m_values;
    platform::ListView m_resultsList;
    CFluorResultsDataWnd m_results;
    int m_addOnType = 0;
};
