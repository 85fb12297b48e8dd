// Arbitrary bytes as a diagnostics (.dia) file under review: read into its
// sections and tree, then every section drawn by the chart its test uses,
// the analyser's phases also as the overview, and the summary of the head.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/diagnostics/CDiaReader.h"
#include "controls/diagnostics/CExtDiagWnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDiaReader reader;
    reader.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    CExtDiagWnd chart;
    chart.MoveWindow(0, 0, 300, 200);
    std::vector<std::string> results;
    const std::vector<std::string> steps = {"450mls/min", "150mls/min"};
    std::vector<std::string> overview;
    for (const auto& [key, rows] : reader.Sections()) {
        const std::string group = key.substr(0, key.find('\t'));
        if (key == "Analyser\tStored Zeros") {
            chart.PlotStoredZeros(key, rows, results);
        } else if (group == "Analyser") {
            chart.PlotAnalyserPhase(key, rows);
            for (const std::string& row : rows) {
                overview.push_back(row + "\t" + key);
            }
        } else if (group == "Flows") {
            chart.PlotFlows(key, rows, results, steps);
        } else if (group == "Light Unit") {
            chart.PlotLightUnit(key, rows, results, steps);
        } else if (group == "HQV Test") {
            chart.PlotHqvTest(key, rows, results, {});
        } else if (group == "Temperature Control") {
            chart.PlotTemperatureControl(key, rows, results, steps, reader.GetAmbient());
        } else {
            chart.PlotVoltages(key, rows, results);
        }
    }
    chart.PlotAnalyserOverview(overview, static_cast<int>(overview.size()) - 1);
    chart.ShowSummary(reader.FirstRow("Versions", "Software"),
                      reader.FirstRow("Versions", "Hardware"),
                      reader.FirstRow("Versions", "Comment"), "/data/run.dia");
    return 0;
}
