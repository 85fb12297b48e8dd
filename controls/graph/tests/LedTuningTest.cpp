#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "controls/graph/CLedTuneResults.h"
#include "controls/graph/CLedTuneResultsDlg.h"
#include "controls/graph/tests/PlotwickTestRig.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/ui/Dialog.h"

using gr1test::Rig;

namespace {

constexpr int16_t kReading = 100;
constexpr int16_t kResult = 101;
constexpr int16_t kShow = 102;
constexpr int16_t kEnd = 103;
constexpr int16_t kExpected = 144;

// A tuning of the standard LED unit: AD 101 in steps of 20, PAR rising by 100.
void Readings(Rig& rig, int count, int status = 1) {
    for (int i = 0; i < count; ++i) {
        rig.ctrl->LEDTuning(kReading, static_cast<int16_t>(i), 1, 101.0f + 20 * i, 200.0f + 100 * i,
                            0, 0, 0, static_cast<int16_t>(status));
    }
}

std::vector<std::string> PanelTexts(const CLedTuneResults& results) {
    platform::RecordingCanvas canvas;
    results.DrawPanel(canvas, {0, 0, 500, 300});
    return canvas.Texts();
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(LedTuneResults, ScaleRisesInSteps500) {
    struct Case {
        int par;
        float scale;
        float steps;
    };
    const Case cases[] = {
        {1900, 2000, 10}, {2000, 2000, 10}, {2001, 2500, 5}, {2600, 3000, 6}, {5000, 5500, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par);
        CLedTuneResults results;
        EXPECT_EQ(results.AddReading(0, 1, 500, c.par, 1), 1);
        EXPECT_EQ(results.GetScaleMax(), c.scale);
        EXPECT_FLOAT_EQ(results.GetGridSteps(), c.steps);
    }
}

// 19 readings outgrow the first 18 places: the array grows to 21, and the
// panel's X axis spans 21 readings in 7 groups of three.
TEST(LedTuneResults, NineteenReadingsGrowTheArrayTo21) {
    Rig rig;
    rig.ctrl->PelnoMode(101);
    Readings(rig, 18);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetCapacity(), 18);
    Readings(rig, 0);
    rig.ctrl->LEDTuning(kReading, 18, 1, 461, 2000, 0, 0, 0, 1);
    const CLedTuneResults& results = rig.ctrl->GetLedResults();
    EXPECT_EQ(results.GetCount(), 19);
    EXPECT_EQ(results.GetCapacity(), 21);
    EXPECT_EQ(results.GetReading(18).AD, 461);

    platform::RecordingCanvas canvas;
    const platform::Rect r{0, 0, 430, 260};
    results.DrawPanel(canvas, r);
    platform::SvgRenderer::Save("plotwick-led-tuning.svg", canvas.Primitives(), {430, 260});
    // One AD label per group started: 7 groups span the axis.
    const auto texts = canvas.Texts();
    const std::vector<std::string> ads = {"101", "161", "221", "281", "341", "401", "461"};
    std::vector<std::string> shown;
    for (const std::string& t : texts) {
        if (std::find(ads.begin(), ads.end(), t) != ads.end()) {
            shown.push_back(t);
        }
    }
    EXPECT_EQ(shown, ads);
    EXPECT_TRUE(Contains(texts, "Std. LED Tuning [19 @ AD461] - 2000 µmol/m²/s - Please Wait"));
}

TEST(LedTuneResults, ReadingsAreTakenOnlyWhileTuning) {
    Rig rig;
    // Mode 40: the reading ends the tuning display instead.
    EXPECT_EQ(rig.ctrl->LEDTuning(kReading, 0, 1, 100, 300, 0, 0, 0, 1), 1);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetCount(), 0);
    EXPECT_EQ(rig.ctrl->GetPelnoMode(), 40);

    struct Case {
        int16_t action;
        int16_t result;
    };
    const Case cases[] = {{kExpected, 1}, {kEnd, 1}, {99, 0}, {kShow, 1}};
    rig.ctrl->PelnoMode(101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(rig.ctrl->LEDTuning(c.action, 0, 3, 0, 0, 0, 0, 1, 1), c.result);
    }
    EXPECT_EQ(rig.ctrl->GetLedResults().GetExpectedLightUnit(), 3);

    // Values far outside 16 bits are held at its ends.
    Readings(rig, 0);
    EXPECT_EQ(rig.ctrl->LEDTuning(kReading, 0, 1, 1e9f, -1e9f, 0, 0, 0, 1), 1);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetReading(0).AD, 32767);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetReading(0).PAR, -32768);
}

TEST(LedTuneResults, PanelTexts) {
    CLedTuneResults results;
    EXPECT_TRUE(Contains(PanelTexts(results), "No Data"));

    results.SetRequestValues(0, 5);
    results.SetExpectedLightUnit(1);
    const auto noCuvette = PanelTexts(results);
    EXPECT_TRUE(Contains(noCuvette, "No Cuvette Present."));
    EXPECT_TRUE(Contains(noCuvette, "-[ Standard LED Light Unit expected ]-"));

    results.AddReading(0, 3, 100, 400, 0);  // the cuvette is open
    const auto open = PanelTexts(results);
    EXPECT_TRUE(Contains(open, "Tuning Error"));
    EXPECT_TRUE(Contains(open, "** Cuvette Open or not Present**."));

    results.AddReading(1, 3, 120, 800, 1);
    results.SetResults(12.34f, 0.5678f, 1.23456f);
    const auto done = PanelTexts(results);
    EXPECT_TRUE(Contains(done, "LED (AB) Tuning [Completed]"));
    for (const char* text : {"Results:", "LEDA = 12.3", "LEDB = 0.57", "LEDC = 1.235"}) {
        EXPECT_TRUE(Contains(done, text)) << text;
    }
    EXPECT_FALSE(Contains(done, "***  LED Tuning Failed  ***"));
}

// The texts of a picture that show: those no later fill covers whole.
std::vector<platform::Primitive> ShownTexts(const platform::RecordingCanvas& canvas) {
    const auto& drawn = canvas.Primitives();
    std::vector<platform::Primitive> shown;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const platform::Primitive& p = drawn[i];
        if (p.kind != platform::Primitive::Kind::Text || p.text.empty()) {
            continue;
        }
        const platform::Rect cell = p.clip ? p.rect.Intersect(*p.clip) : p.rect;
        const bool covered = std::any_of(drawn.begin() + static_cast<long>(i) + 1, drawn.end(),
                                         [&](const platform::Primitive& f) {
                                             return f.IsFill() && f.rect.Intersect(cell) == cell;
                                         });
        if (!covered) {
            shown.push_back(p);
        }
    }
    return shown;
}

// In the graph the host lays its live panel over the graph's top left, below
// the header (as the main window does on a page of 1264 x 845): none of the
// tuning panel's texts lies under it, and none on another. Also with the
// results and when the tuning could not start.
TEST(LedTuneResults, InTheGraphNoTextLiesUnderTheHostsPanel) {
    const platform::Rect livePanel{0, 0, 593, 173};
    const struct {
        const char* name;
        std::function<void(Rig&)> feed;
    } cases[] = {
        {"readings",
         [](Rig& rig) {
             rig.ctrl->PelnoMode(101);
             Readings(rig, 19);
         }},
        {"results",
         [](Rig& rig) {
             rig.ctrl->PelnoMode(101);
             Readings(rig, 19);
             rig.ctrl->LEDTuning(kResult, 0, 0, 0, 12.5f, 0.25f, 1.5f, 0, 0);
         }},
        {"no cuvette",
         [](Rig& rig) {
             rig.ctrl->PelnoMode(101);
             rig.ctrl->LEDTuning(kExpected, 0, 1, 0, 0, 0, 0, 0, 0);
             rig.ctrl->LEDTuning(kShow, 0, 0, 0, 0, 0, 0, 0, 5);
             rig.loop.RunUntilIdle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1260, 498);
        if (std::string(c.name) == "no cuvette") {
            // The request opens the results dialog; closed, the graph shows the panel.
            rig.host.ExpectDialog(
                205, [](platform::ScriptedHost::DialogScript& d) { d.Click(platform::IDOK); });
        }
        c.feed(rig);
        platform::RecordingCanvas canvas;
        rig.ctrl->OnDraw(canvas);
        const std::vector<platform::Primitive> texts = ShownTexts(canvas);
        ASSERT_GT(texts.size(), 3u);
        EXPECT_EQ(rig.ctrl->GetPelnoMode(), 101);
        for (size_t i = 0; i < texts.size(); ++i) {
            const platform::Rect cell = texts[i].rect;
            EXPECT_TRUE(cell.Intersect(livePanel).IsEmpty())
                << '"' << texts[i].text << "\" under the live panel";
            for (size_t j = 0; j < i; ++j) {
                EXPECT_TRUE(cell.Intersect(texts[j].rect).IsEmpty())
                    << '"' << texts[i].text << "\" over \"" << texts[j].text << '"';
            }
        }
    }
}

// A failed tuning answers 0, and the results dialog opens by itself with the
// failure box; the end of the tuning closes it.
TEST(LedTuneResults, FailedTuningOpensTheResultsDialog) {
    Rig rig;
    rig.ctrl->SetSzAppPath("/opt/orvane");
    rig.ctrl->PelnoMode(101);
    rig.ctrl->LEDTuning(kExpected, 0, 1, 0, 0, 0, 0, 0, 0);
    Readings(rig, 4);
    EXPECT_EQ(rig.ctrl->LEDTuning(kResult, 0, 0, 0, 10.5f, 0.25f, 999.0f, 0, 0), 0);
    EXPECT_FALSE(rig.ctrl->IsResultsDialogOpen());  // opens from the posted message

    bool seen = false;
    rig.host.ExpectDialog(CLedTuneResultsDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             seen = true;
             auto& dlg = dynamic_cast<CLedTuneResultsDlg&>(d);
             EXPECT_EQ(rig.ctrl->GetResultsDlg(), &dlg);
             EXPECT_EQ(dlg.GetWindowText(), "LED Light Unit Tuning Results");
             EXPECT_EQ(rig.ctrl->GetLedResults().GetProbePresent(), -1);
             EXPECT_EQ(dlg.GetColumns(), (std::vector<std::string>{"AD", "1", "2", "3"}));
             // A quarter of the list each: 356 dialog units are 534 pixels.
             EXPECT_EQ(dlg.GetColumnWidths(), (std::vector<int>{133, 133, 133, 133}));
             using Row = std::array<std::string, 4>;
             EXPECT_EQ(dlg.GetRows(),
                       (std::vector<Row>{{"101", "200", "300", "400"}, {"161", "500", "", ""}}));
             platform::RecordingCanvas canvas;
             dlg.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas));
             const platform::Rect client = dlg.GetWindowRect();
             platform::SvgRenderer::Save("plotwick-led-tuning-failed.svg", canvas.Primitives(),
                                         {client.Width(), client.Height()});
             const auto texts = canvas.Texts();
             EXPECT_TRUE(Contains(texts, "Std. LED Tuning [Completed, but Failed]"));
             EXPECT_TRUE(Contains(texts, "***  LED Tuning Failed  ***"));
             EXPECT_TRUE(Contains(texts, "-[ Standard LED Light Unit expected ]-"));
             // The plot no longer shows the panel while the dialog does.
             platform::RecordingCanvas screen;
             rig.ctrl->OnDraw(screen);
             EXPECT_FALSE(screen.FindText("***  LED Tuning Failed  ***"));

             // Another reading refreshes the table in place.
             rig.ctrl->LEDTuning(kReading, 4, 1, 180, 600, 0, 0, 0, 1);
             EXPECT_EQ(dlg.GetRows()[1][2], "600");
         })
            .Click(CLedTuneResultsDlg::IDC_HELP_BUTTON)
            // The main window ends the tuning display: the dialog closes.
            .Do([&](platform::Dialog&) { rig.ctrl->PelnoMode(-1); })
            .WaitUntilClosed();
    });
    rig.host.ExpectHelp("/opt/orvane/Help/Pelno2.hlp", 10122);
    rig.loop.RunUntilIdle();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(rig.ctrl->IsResultsDialogOpen());
    EXPECT_EQ(rig.ctrl->GetResultsDlg(), nullptr);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetCount(), 0);
    EXPECT_EQ(rig.ctrl->GetPelnoMode(), -1);
}

TEST(LedTuneResults, ShowRequestWhileOpenRefreshesAndOkCloses) {
    Rig rig;
    rig.ctrl->PelnoMode(101);
    Readings(rig, 2);
    EXPECT_EQ(rig.ctrl->LEDTuning(kResult, 0, 0, 0, 10.5f, 0.25f, 0.001f, 0, 0), 1);
    EXPECT_EQ(rig.ctrl->LEDTuning(kShow, 0, 0, 0, 0, 0, 0, 1, 7), 1);
    int opened = 0;
    rig.host.ExpectDialog(CLedTuneResultsDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             ++opened;
             EXPECT_EQ(rig.ctrl->GetLedResults().GetProbePresent(), 1);
             EXPECT_EQ(rig.ctrl->GetLedResults().GetStatus(), 7);
             // The control's window waits while the dialog runs.
             EXPECT_FALSE(rig.parent.IsWindowEnabled());
             // A second request while it is open only refreshes it.
             rig.ctrl->LEDTuning(kShow, 0, 0, 0, 0, 0, 0, 2, 8);
             rig.loop.RunUntilIdle();
             EXPECT_EQ(rig.ctrl->GetLedResults().GetStatus(), 8);
             EXPECT_EQ(rig.ctrl->GetResultsDlg(), &d);
         }).Click(platform::IDOK);
    });
    rig.loop.RunUntilIdle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rig.ctrl->GetResultsDlg(), nullptr);
    EXPECT_TRUE(rig.parent.IsWindowEnabled());
    // Closing the dialog keeps the results; the panel shows them in the plot.
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    EXPECT_TRUE(screen.FindText("Std. LED Tuning [Completed]"));
    EXPECT_TRUE(screen.FindText("LEDC = 0.001"));
}

// The main window may let the control go while the results are shown: the
// dialog ends with it.
TEST(LedTuneResults, ControlDestroyedWhileTheResultsAreShown) {
    Rig rig;
    rig.ctrl->PelnoMode(101);
    Readings(rig, 3);
    rig.ctrl->LEDTuning(kShow, 0, 0, 0, 0, 0, 0, 1, 1);
    rig.host.ExpectDialog(CLedTuneResultsDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             rig.ctrl.reset();
             // Painted before it closes, it shows an empty panel.
             platform::RecordingCanvas canvas;
             static_cast<CLedTuneResultsDlg&>(d).OnPaint(canvas);
             EXPECT_TRUE(canvas.FindText("No Data"));
         }).WaitUntilClosed();
    });
    rig.loop.RunUntilIdle();
    EXPECT_EQ(rig.host.OpenCount(), 0u);
    EXPECT_TRUE(rig.parent.IsWindowEnabled());
}

}  // namespace
