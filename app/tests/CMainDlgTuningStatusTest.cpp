// The live data panel's status text over the analyser's modes: back in data
// mode it keeps the name of the mode before, but not a tuning's, which has
// ended by then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/MainDlgFixture.h"
#include "controls/graph/CPlotwickCtrl.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

class CMainDlgTuningStatusTest : public MainDlgFixture {
protected:
    void SetUp() override {
        UseRealLiveData();
        // The real graph control, which shows the light unit's tuning.
        RegisterBuiltInControls(builtIns, BuiltInControlOptions{true});
        registry.Register<_DPlotwick>(
            [this](_DPlotwickEvents& sink, const ControlContext& context) {
                std::unique_ptr<_DPlotwick> control = builtIns.Create<_DPlotwick>(sink, context);
                graph = dynamic_cast<CPlotwickCtrl*>(control.get());
                return control;
            });
        MakeDialog();
        ASSERT_TRUE(dlg->Create());
        scripted.Attach(loop);
        ASSERT_NO_FATAL_FAILURE(OpenPortOnSim());
        MarkOnline();
        // The analyser's batteries are good: a tuning line goes on.
        vardle->Answer("GetBatteryStatus", 1);
    }
    void TearDown() override {
        if (dlg) {
            dlg->ClosePort();
        }
    }

    // A line as the reader hands it on: without its carriage return.
    int Dispatch(char letter, const std::string& body) {
        std::string line = sim::FrameLine(letter, body);
        line.pop_back();
        return dlg->DispatchLine(line);
    }

    CControlRegistry builtIns;
    CPlotwickCtrl* graph = nullptr;
};

// A tuning that goes as it should reads as one in the tuning view, step by
// step, until the analyser's result completes it.
TEST_F(CMainDlgTuningStatusTest, ALightUnitTuningShowsItsProgress) {
    ASSERT_NE(graph, nullptr);
    dlg->ledTuneState = 50;
    dlg->ledTuneCount = 0;
    const struct {
        const char* body;
        const char* title;
    } steps[] = {
        {",1,100.0,400,1,125,126,250,3",
         "Std. LED Tuning [1 @ AD100] - 400 µmol/m²/s - Please Wait"},
        {",1,150.0,800,1,125,126,250,2",
         "Std. LED Tuning [2 @ AD150] - 800 µmol/m²/s - Please Wait"},
        {",1,200.0,1200,1,125,126,250,1",
         "Std. LED Tuning [3 @ AD200] - 1200 µmol/m²/s - Please Wait"},
        {",255,1200,3400,980", "Std. LED Tuning [Completed]"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.body);
        ASSERT_EQ(Dispatch('T', step.body), 1);
        EXPECT_EQ(graph->GetLedResults().TitleLine(), step.title);
    }
    EXPECT_EQ(dlg->ledTuneState, 60);
}

TEST_F(CMainDlgTuningStatusTest, DataModeAfterATuningNoLongerNamesIt) {
    const struct {
        const char* tuning;
        const char* body;  // a step with 3 to go
        const char* name;
    } cases[] = {
        {"the light unit's", ",1,100.0,1200,1,125,126,250,3", "LED Tuning"},
        {"the module's", ",8,250.0,1200,1,125,126,215,3", "KFL Tuning"},
    };
    const std::string measurement = sim::MeasurementBody({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tuning);
        ASSERT_EQ(Dispatch('T', c.body), 1);
        EXPECT_EQ(live->GetStatusText(), c.name);
        ASSERT_EQ(Dispatch('M', measurement), 1);
        EXPECT_EQ(live->GetStatusText(), "Data Mode");
    }
    // Another mode's name stays in data mode, as the panel always showed it.
    ASSERT_EQ(Dispatch('Z', ",1"), 1);
    EXPECT_EQ(live->GetStatusText(), "Zero");
    ASSERT_EQ(Dispatch('M', measurement), 1);
    EXPECT_EQ(live->GetStatusText(), "Zero");
}

}  // namespace
