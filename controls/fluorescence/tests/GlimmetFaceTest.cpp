// The control's window: its two layouts, the buttons, focus, the status
// strip and the boxes drawn over the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace glimmettest {
namespace {

using platform::Primitive;
using platform::Rect;

// Paints the control into a recording canvas and checks the recorded texts, rectangles and clips,
// together with the state of the buttons and the calls the host received. Paint hands the canvas
// over with WM_PAINT, and StatusText searches what was drawn. Click presses a button and then runs
// the loop, so that posted work is done before the next check. Tests that need a connected module
// call Online first and then set up the state they look at. The expected positions rest on the 700
// by 220 pixels set in the constructor.
struct GlimmetFace : GlimmetFixture {
    GlimmetFace() { ctrl->MoveWindow(0, 0, 700, 220); }

    // The control painted as the front end asks for it.
    std::unique_ptr<platform::RecordingCanvas> Paint() {
        // The caller owns the canvas. Primitives found in it are reached by pointer, so keep the
        // canvas in a variable while such a pointer is used; a temporary will do only for a
        // comparison with null or for a count.
        auto dc = std::make_unique<platform::RecordingCanvas>();
        ctrl->SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(dc.get()));
        return dc;
    }
    std::string StatusText() {
        const auto dc = Paint();
        const Rect status = ctrl->GetStatusRect();
        for (const Primitive& p : dc->Primitives()) {
            // Only the top left corner has to lie in the status field, so a text running past its
            // edge still counts. The first match in drawing order is returned.
            if (p.kind == Primitive::Kind::Text && status.Contains(p.rect.TopLeft())) {
                return p.text;
            }
        }
        // Differs from the status texts expected below, so a field left empty fails with a
        // readable value.
        return "(none)";
    }
    void Click(uint32_t id) {
        platform::UserInput::Click(*ctrl->GetButton(id));
        loop.RunUntilIdle();
    }
    Rect At(uint32_t id) { return ctrl->GetButton(id)->GetWindowRect(); }
    bool Shown(uint32_t id) { return ctrl->GetButton(id)->IsWindowVisible(); }
    // A definition without adaptation, so that an idle module reads "Fl Data".
    void WithoutAdaptation() {
        // The definition is changed before the adaptation is started, so that the start already
        // works with type 0.
        KflDefinition d = ctrl->GetDefinition();
        d.AdaptationType = 0;
        ctrl->SetDefinition(d);
        ctrl->Module().StartDefinitionAdaptation(0);
    }
};

TEST_F(GlimmetFace, CollapsingAndExpandingPlaceTheButtonsAndTellTheHost) {
    Paint();
    // The expanded layout hangs on this width. With w = 93 the right column of buttons spans 65 to
    // 90, the wide buttons span 3 to 62, and the trace starts at 93. The rows start at 3, 34 and
    // 65, which is 25 pixels of button and a gap of 6.
    const int w = ctrl->GetInfoRect().Width();
    EXPECT_GE(w, 93);
    EXPECT_EQ(ctrl->GetHeight(), CGlimmetCtrl::kHeightExpanded);
    // Run before collapsing and again after expanding, with the same w, so the round trip must
    // restore each position and title and leave the column width alone.
    const auto expanded = [&] {
        EXPECT_EQ(At(CGlimmetCtrl::IDC_LAYOUT), (Rect{3, 3, 28, 28}));
        EXPECT_EQ(At(CGlimmetCtrl::IDC_TRACE_PLOT), (Rect{w - 28, 3, w - 3, 28}));
        EXPECT_EQ(At(CGlimmetCtrl::IDC_KFL), (Rect{3, 34, w - 31, 59}));
        EXPECT_EQ(At(CGlimmetCtrl::IDC_PANEL), (Rect{w - 28, 34, w - 3, 59}));
        EXPECT_EQ(At(CGlimmetCtrl::IDC_RECORD), (Rect{3, 65, w - 31, 90}));
        EXPECT_EQ(At(CGlimmetCtrl::IDC_RESULTS), (Rect{w - 28, 65, w - 3, 90}));
        EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_LAYOUT)->GetWindowText(), "-");
        EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_KFL)->GetWindowText(), "KFL");
        EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->GetWindowText(), "Recd.");
        EXPECT_TRUE(Shown(CGlimmetCtrl::IDC_PANEL));
        EXPECT_TRUE(Shown(CGlimmetCtrl::IDC_TRACE_PLOT));
        EXPECT_FALSE(Shown(CGlimmetCtrl::IDC_PLOT));
        // The trace takes all that is left of the info column's right edge up to 700. Its height
        // is compared with the window's own, so the check holds for whatever height the host
        // gives.
        EXPECT_EQ(ctrl->GetTraceRect(), (Rect{w, 0, 700, ctrl->GetWindowRect().Height()}));
    };
    expanded();

    Click(CGlimmetCtrl::IDC_LAYOUT);
    // The host is told the new height, 31: one button of 25 pixels with 3 above and 3 below.
    // Expanding reports -1 instead of a height.
    EXPECT_EQ(events.calls, std::vector<std::string>{"OnMaxMin 31"});
    EXPECT_EQ(ctrl->GetHeight(), CGlimmetCtrl::kHeightCollapsed);
    EXPECT_EQ(ctrl->GetWindowRect(), (Rect{0, 0, 700, 31}));
    EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_LAYOUT)->GetWindowText(), "+");
    EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_KFL)->GetWindowText(), "C");
    EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->GetWindowText(), "R");
    for (uint32_t id :
         {CGlimmetCtrl::IDC_PANEL, CGlimmetCtrl::IDC_TRACE_PLOT, CGlimmetCtrl::IDC_PLOT}) {
        EXPECT_FALSE(Shown(id)) << id;
        // Being hidden is not enough; a button that has no place in the collapsed strip must be
        // disabled as well.
        EXPECT_FALSE(ctrl->GetButton(id)->IsWindowEnabled()) << id;
    }
    // One row, left to right: layout, KFL, settings, Recd., results, name,
    // trace, status at the right end.
    int left = 0;
    for (uint32_t id : {CGlimmetCtrl::IDC_LAYOUT, CGlimmetCtrl::IDC_KFL, CGlimmetCtrl::IDC_RECORD,
                        CGlimmetCtrl::IDC_RESULTS}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(At(id).top, 3);
        EXPECT_EQ(At(id).Height(), 25);
        EXPECT_EQ(At(id).Width(), 25);
        // Strictly greater, so neighbours may neither overlap nor touch. The first button starts
        // at 3, beyond the initial 0, and after the loop left holds the right edge of the results
        // button, which the name field must clear.
        EXPECT_GT(At(id).left, left);
        left = At(id).right;
    }
    // The settings field is not a button and so is missing from the loop; it has to fit between
    // the KFL and record buttons.
    EXPECT_GT(ctrl->GetSettingsRect().left, At(CGlimmetCtrl::IDC_KFL).right);
    EXPECT_LT(ctrl->GetSettingsRect().right, At(CGlimmetCtrl::IDC_RECORD).left);
    EXPECT_GT(ctrl->GetNameRect().left, left);
    EXPECT_GT(ctrl->GetTraceRect().left, ctrl->GetNameRect().right);
    EXPECT_LT(ctrl->GetTraceRect().right, ctrl->GetStatusRect().left);
    EXPECT_EQ(ctrl->GetStatusRect().right, 700 - 6);

    // The host lays its window out again, as the main window does.
    ctrl->MoveWindow(0, 0, 700, 220);
    Click(CGlimmetCtrl::IDC_LAYOUT);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"OnMaxMin 31", "OnMaxMin -1"}));
    EXPECT_EQ(ctrl->GetHeight(), CGlimmetCtrl::kHeightExpanded);
    expanded();
}

TEST_F(GlimmetFace, GainingTheFocusPassesItToTheLayoutButtonWithTheFocusRectangle) {
    ctrl->SetFocus();
    EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_LAYOUT)->HasFocus());
    EXPECT_EQ(ctrl->IsFocusShown(), 1);
    auto focusRect = [](const platform::RecordingCanvas& dc) -> const Primitive* {
        for (const Primitive& p : dc.Primitives()) {
            if (p.kind == Primitive::Kind::FocusRect) {
                return &p;
            }
        }
        return nullptr;
    };
    const auto shown = Paint();
    ASSERT_NE(focusRect(*shown), nullptr);
    // One pixel inside the window of 700 by 220 on each side.
    EXPECT_EQ(focusRect(*shown)->rect, (Rect{1, 1, 699, 219}));

    // Moving between the buttons keeps it; leaving the control clears it.
    ctrl->GetButton(CGlimmetCtrl::IDC_RESULTS)->SetFocus();
    EXPECT_EQ(ctrl->IsFocusShown(), 1);
    platform::Window other(ui, "other");
    other.SetFocus();
    // The flag stands for the control as a whole: focus on one of its own buttons keeps it, focus
    // on a window outside clears it.
    EXPECT_EQ(ctrl->IsFocusShown(), 0);
    EXPECT_EQ(focusRect(*Paint()), nullptr);

    // A click on a button shows it again.
    Click(CGlimmetCtrl::IDC_PANEL);
    EXPECT_EQ(ctrl->IsFocusShown(), 1);
}

TEST_F(GlimmetFace, TheStatusFieldFollowsTheLinkAndTheMeasurement) {
    // With the default definition the field would show the running dark adaptation in place of "Fl
    // Data".
    WithoutAdaptation();
    EXPECT_EQ(StatusText(), "Offline");
    Online();
    EXPECT_EQ(StatusText(), "Fl Data");
    Tune();
    // Sends the start step for kind 1, "Fs", directly, without the dialog that the record button
    // opens. Tune has to come first, since a calculation needs the tuned light unit.
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 1);
    EXPECT_EQ(StatusText(), "Calc");
    // The name field shows the kind under way.
    const auto dc = Paint();
    // The name is drawn in two pieces, "F" and a lowered "s", so each is looked up by itself.
    const Primitive* name = dc->FindText("F");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(ctrl->GetNameRect().Contains(name->rect.TopLeft()));
    ASSERT_NE(dc->FindText("s"), nullptr) << "the subscript";
    // Polling carries the measurement on until the host has been called; the status then falls
    // back to its idle text.
    PollUntilCalls(2);
    EXPECT_EQ(StatusText(), "Fl Data");

    ctrl->Connect(0, 0);
    EXPECT_EQ(StatusText(), "Offline");
}

TEST_F(GlimmetFace, AnAdaptationShowsItsTimeAndTheAdaptationBoxItsColour) {
    // The default definition adapts to the dark.
    Online();
    // Going online is enough to start the adaptation. It has only just begun, so its time reads as
    // under a minute.
    EXPECT_EQ(StatusText(), "DA [<1m]");
    const auto dc = Paint();
    const Primitive* box = dc->FindText("DA");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textColor, platform::Rgb(0, 0, 255)) << "blue while it runs";
    EXPECT_EQ(Paint()->FindText("LA"), nullptr);
}

TEST_F(GlimmetFace, TheCollapsedStripShowsTheSettingsAndTheTraceValues) {
    Online();
    Click(CGlimmetCtrl::IDC_LAYOUT);
    const auto dc = Paint();
    const Primitive* settings = dc->FindText("On:3:50");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(ctrl->GetSettingsRect().Contains(settings->rect.TopLeft()));
    const Primitive* fl = dc->FindText("Fl ");
    ASSERT_NE(fl, nullptr);
    EXPECT_TRUE(ctrl->GetTraceRect().Contains(fl->rect.TopLeft()));
    EXPECT_NE(dc->FindText("Fa "), nullptr);
}

TEST_F(GlimmetFace, AMessageIsBoxedOverTheTraceLessThePlotButton) {
    ctrl->ShowMessage("Connecting on COM2", 1);
    const Rect area = ctrl->GetMessageRect();
    // The trace area less 10 pixels on each side: 700 - 10 = 690 and 220 - 10 = 210.
    EXPECT_EQ(area, (Rect{ctrl->GetInfoRect().right + 10, 10, 690, 210}));
    const auto plain = Paint();
    const Primitive* text = plain->FindText("Connecting on COM2");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->clip.has_value());
    EXPECT_EQ(*text->clip, area);

    // The button is shown by hand while the live trace stays in view, so it is the button's
    // visibility that narrows the message and not the choice of plot.
    ctrl->GetButton(CGlimmetCtrl::IDC_PLOT)->ShowWindow(platform::SW_SHOW);
    const int plot = At(CGlimmetCtrl::IDC_PLOT).Width();
    const auto narrowed = Paint();
    text = narrowed->FindText("Connecting on COM2");
    ASSERT_NE(text, nullptr);
    // Only the clip used for drawing gives way to the button, by the button's width. The
    // comparison is with the area read before the button was shown.
    EXPECT_EQ(text->clip->right, area.right - plot);

    // An empty optional takes the message away; the next paint must not draw it any more.
    ctrl->ShowMessage(std::nullopt, 0);
    EXPECT_EQ(Paint()->FindText("Connecting on COM2"), nullptr);
}

TEST_F(GlimmetFace, TestModeIsBoxedOverTheTrace) {
    Online();
    ctrl->Module().SetStatusMode(CKflModule::kStatusTestMode);
    const auto dc = Paint();
    const Primitive* box = dc->FindText("TestMode : Power Down KFL");
    ASSERT_NE(box, nullptr);
    // The plot button is hidden here, so the box has the full message area.
    EXPECT_EQ(*box->clip, ctrl->GetMessageRect());
}

// While the module tunes its light unit, its box lies over the chart's plot
// (the live trace or the Pn plot): no text of the box lies on a label of the
// chart's axes, and the box covers none of them in part.
TEST_F(GlimmetFace, TheTuningBoxLeavesTheChartsLabelsWhole) {
    Online();
    CKflModule& module = ctrl->Module();
    // Brings the module into tuning by hand. The first step of the drive gives the title "KFL Tune
    // [1 of 3]" that the search below relies on, so a change to these calls or their order can
    // leave that search without a match.
    module.ResetTuning();
    module.SetMeasurement(CKflModule::kCodeTuning, CKflModule::kCodeTuning, 1);
    module.NextTuneDrive();
    // The live trace must come first: the button in the loop toggles the view, and the second pass
    // relies on a single press.
    for (const bool pnPlot : {false, true}) {
        SCOPED_TRACE(pnPlot ? "the Pn plot" : "the live trace");
        if (pnPlot) {
            Click(CGlimmetCtrl::IDC_TRACE_PLOT);
            ASSERT_EQ(ctrl->IsDataPlotShown(), 1);
        }
        const auto dc = Paint();
        const std::vector<Primitive>& drawn = dc->Primitives();
        // Primitives are kept in drawing order, so a position in the list also tells what lies on
        // top of what.
        const auto title = std::find_if(drawn.begin(), drawn.end(), [](const Primitive& p) {
            return p.kind == Primitive::Kind::Text && p.text == "KFL Tune [1 of 3]";
        });
        ASSERT_NE(title, drawn.end());
        // The box: the last fill before its title that holds it.
        const auto box =
            std::find_if(std::make_reverse_iterator(title), drawn.rend(), [&](const Primitive& p) {
                return p.IsFill() && p.rect.Contains(title->rect.TopLeft());
            });
        ASSERT_NE(box, drawn.rend());
        // The base of a reverse iterator points one past its element, hence the step back. The
        // result can be compared with the forward iterators below.
        const auto boxAt = box.base() - 1;
        EXPECT_TRUE(ctrl->GetMessageRect().Contains(box->rect.TopLeft()));
        // The texts seen so far that remain visible, each with the part of its rectangle that its
        // clip lets through.
        std::vector<std::pair<Rect, std::string>> cells;
        for (auto p = drawn.begin(); p != drawn.end(); ++p) {
            // A text made of blanks shows nothing, so it may lie under or over others.
            if (p->kind != Primitive::Kind::Text ||
                p->text.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            const Rect cell = p->clip ? p->rect.Intersect(*p->clip) : p->rect;
            // The box can hide only what was drawn before it. Its own texts come later and skip
            // this step, but they are still compared with the visible labels.
            if (p < boxAt) {
                const Rect under = cell.Intersect(box->rect);
                if (under == cell) {
                    continue;  // wholly covered: not seen
                }
                // With a label from 0 to 40 and a box starting at 30, the covered part is 30 to
                // 40, neither the whole label nor empty, and the check fails. A label ending at 30
                // passes.
                EXPECT_TRUE(under.IsEmpty()) << '"' << p->text << "\" partly under the box";
            }
            // Each visible text is compared with those before it, so each pair is checked once.
            // This catches a text of the box on an axis label as well as two labels on each other.
            for (const auto& [other, text] : cells) {
                EXPECT_TRUE(cell.Intersect(other).IsEmpty())
                    << '"' << p->text << "\" over \"" << text << '"';
            }
            cells.emplace_back(cell, p->text);
        }
    }
}

TEST_F(GlimmetFace, WhileTheAnalyserIsBusyTheKflAndRecordButtonsStayDisabled) {
    Online();
    EXPECT_EQ(ctrl->GetEnableState(), CGlimmetCtrl::kEnableBusy);
    // Asking for all buttons does not override the busy state: the two that need the analyser stay
    // off, while the panel and the results remain usable.
    ctrl->EnableButtons(1);
    EXPECT_FALSE(ctrl->GetButton(CGlimmetCtrl::IDC_KFL)->IsWindowEnabled());
    EXPECT_FALSE(ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->IsWindowEnabled());
    EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_PANEL)->IsWindowEnabled());
    EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_RESULTS)->IsWindowEnabled());
}

TEST_F(GlimmetFace, ThePanelButtonShowsTheStatusPanelBesideTheInfoColumn) {
    Online();
    Click(CGlimmetCtrl::IDC_PANEL);
    EXPECT_EQ(ctrl->IsStatusPanelShown(), 1);
    EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_PANEL)->GetWindowText(), "<");
    // Shown with the panel already open. The rectangle from GetMessageRect does not change for the
    // panel; the shift appears in the clip of the drawn text.
    ctrl->ShowMessage("Verifying EPROM", 1);
    const auto dc = Paint();
    const Primitive* gain = dc->FindText("Gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_GE(gain->rect.left, ctrl->GetInfoRect().right);
    EXPECT_NE(dc->FindText("50"), nullptr) << "the confirmed gain";
    // The message moves right of the panel.
    EXPECT_GT(dc->FindText("Verifying EPROM")->clip->left, ctrl->GetMessageRect().left);
    Click(CGlimmetCtrl::IDC_PANEL);
    EXPECT_EQ(Paint()->FindText("Gain"), nullptr);
}

TEST_F(GlimmetFace, PaintingAgainWithoutNewSamplesDrawsTheSame) {
    // The front end paints the control often: the cached images must not
    // grow with each paint.
    Online();
    Click(CGlimmetCtrl::IDC_PANEL);
    // The samples are taken before the first count, so that the repeated paints have the same
    // trace to draw and a larger count can only come from painting itself.
    Tick();
    Tick();
    const size_t first = Paint()->Primitives().size();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Paint()->Primitives().size(), first);
    }
    Click(CGlimmetCtrl::IDC_LAYOUT);
    const size_t collapsed = Paint()->Primitives().size();
    // A further tick may change the values in the strip but must not add anything to the number of
    // things drawn.
    Tick();
    EXPECT_EQ(Paint()->Primitives().size(), collapsed);
}

TEST_F(GlimmetFace, RecdChoosesTheCalculationOrStartsTheAdaptation) {
    using Script = platform::ScriptedHost::DialogScript;
    using namespace res::dialogs;
    Online();
    // Going online leaves the control busy with the record button disabled, so the ready state is
    // set by hand.
    ctrl->EnableStatus(CGlimmetCtrl::kEnableReady, 0);
    // Cancelled: nothing asked of the host, "Recd." enabled again.
    host.ExpectDialog(IDD_CALC_TYPE, [](Script& s) { s.Click(IDC_CT_CANCEL); });
    Click(CGlimmetCtrl::IDC_RECORD);
    host.Verify();
    EXPECT_TRUE(ctrl->GetButton(CGlimmetCtrl::IDC_RECORD)->IsWindowEnabled());

    // "No Adaptation" and its "OK": the adaptation is satisfied at once.
    events.Clear();
    host.ExpectDialog(IDD_CALC_TYPE, [](Script& s) {
        // One button serves each adaptation type and is relabelled by the choice: "OK" here,
        // "Start Dark Adaptation" in the next test. It is also the dialog's default button, the
        // one that Enter presses.
        s.SelectText(IDC_CT_ADAPTATION_TYPE, "No Adaptation").Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CT_ADAPTATION), "OK");
            EXPECT_EQ(d.GetDefID(), IDC_CT_ADAPTATION);
        });
        s.Click(IDC_CT_ADAPTATION);
    });
    Click(CGlimmetCtrl::IDC_RECORD);
    host.Verify();
    // The type chosen in the dialog is written back to the definition in use.
    EXPECT_EQ(ctrl->GetDefinition().AdaptationType, 0);
    EXPECT_EQ(ctrl->Module().IsAdaptationSatisfied(), 1);

    // Then "Fs" in the light: a record of kind 1 is asked of the host.
    ctrl->SetLiveValues(200, 200, 4.5f);
    // Calls left from the adaptation are dropped, so that the front of the list is what this
    // choice caused.
    events.Clear();
    host.ExpectDialog(IDD_CALC_TYPE, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_CT_FS)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_CT_FO)->IsWindowEnabled());
        });
        s.Click(IDC_CT_FS);
    });
    Click(CGlimmetCtrl::IDC_RECORD);
    host.Verify();
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(events.calls.empty());
    EXPECT_EQ(events.calls.front(), "FluorTakeRecord 1 100");
}

// Only a calculation needs the tuned light unit: starting the dark
// adaptation from the choice is not refused while "Fv/Fm" is the
// calculation shown.
TEST_F(GlimmetFace, AnUntunedModuleStillStartsTheDarkAdaptation) {
    using Script = platform::ScriptedHost::DialogScript;
    using namespace res::dialogs;
    Online();
    ctrl->EnableStatus(CGlimmetCtrl::kEnableReady, 0);
    // The premise of the test: with a tuned module the missing refusal would show nothing.
    ASSERT_EQ(ctrl->Module().IsTuned(), 0);
    // The host's answer has to be in place before the click, because the question is put while the
    // choice is being carried out.
    events.enterWorkModeAnswer = 1;
    events.Clear();
    host.ExpectDialog(IDD_CALC_TYPE, [](Script& s) {
        s.SelectText(IDC_CT_ADAPTATION_TYPE, "Dark Adaptation")
            .SelectText(IDC_CT_CALC_TYPE, "Fv/Fm")
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_CT_ADAPTATION), "Start Dark Adaptation");
            });
        s.Click(IDC_CT_ADAPTATION);
    });
    Click(CGlimmetCtrl::IDC_RECORD);
    host.Verify();  // no box about the tuning
    ASSERT_FALSE(events.calls.empty());
    // rfind with position 0 tests for a prefix; the arguments after the first two are left open.
    EXPECT_EQ(events.calls.front().rfind("RequestEnterWorkMode 3 1", 0), 0u)
        << events.calls.front();
    EXPECT_EQ(ctrl->Module().IsAdaptationRunning(), 1);
    EXPECT_EQ(ctrl->GetDefinition().AdaptationType, 1);
}

TEST_F(GlimmetFace, DataViewShowsThePnPlotAndItsAxisButton) {
    Online();
    CPnPlot& plot = ctrl->PnPlot();
    // One point, so that the count of points drawn after painting can be compared with 1.
    plot.AddPoint(12.0f, 0.6f, 80.0f, 0);
    Click(CGlimmetCtrl::IDC_TRACE_PLOT);
    EXPECT_EQ(ctrl->IsDataPlotShown(), 1);
    EXPECT_EQ(ctrl->GetButton(CGlimmetCtrl::IDC_TRACE_PLOT)->GetWindowText(), "T");
    CGlimmetButton* title = ctrl->GetButton(CGlimmetCtrl::IDC_PLOT);
    EXPECT_TRUE(title->IsWindowVisible());
    EXPECT_EQ(title->GetWindowText(), "Pn/PSII");
    // Wide enough for either title in the buttons' font, edges included.
    const platform::Font buttonFont = platform::Font::FromPoints("MS Sans Serif", 8);
    EXPECT_GE(title->GetWindowRect().Width(), buttonFont.Width("Pn/PSII") + 8);
    EXPECT_EQ(title->GetWindowRect().Height(), 25);
    const std::vector<std::string> texts = Paint()->Texts();
    // An axis label of the Pn plot, which shows that the plot itself was painted and not only its
    // title button.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.85"), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_EQ(plot.GetPointsDrawn(), 1);

    Click(CGlimmetCtrl::IDC_PLOT);
    EXPECT_EQ(plot.GetAxisChoice(), CPnPlot::kAxisEtr);
    EXPECT_EQ(title->GetWindowText(), "Pn/ETR");
    // Its right edge at the plot's, 4 pixels down.
    EXPECT_EQ(title->GetWindowRect().right, ctrl->GetTraceRect().left + plot.GetPlotRect().right);
    // The plot's rectangle is relative to the trace area, so the area's left and top are added to
    // reach the control's coordinates. In the expanded layout the area starts at 0, which puts the
    // button's top at 4.
    EXPECT_EQ(title->GetWindowRect().top, ctrl->GetTraceRect().top + 4);

    Click(CGlimmetCtrl::IDC_TRACE_PLOT);
    EXPECT_EQ(ctrl->IsDataPlotShown(), 0);
    EXPECT_FALSE(title->IsWindowVisible());
    // Reset Graphs empties the plot.
    ctrl->ResetGraphs();
    EXPECT_EQ(plot.GetCount(), 0);
}

TEST_F(GlimmetFace, TheResultsButtonOpensTheHistory) {
    using Script = platform::ScriptedHost::DialogScript;
    Online();
    host.ExpectDialog(res::dialogs::IDD_CALC_RESULTS, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            // No calculation has been made in this test, so the history opens with an empty list.
            EXPECT_EQ(d.GetDlgItemAs<platform::ListView>(res::dialogs::IDC_CR_LIST)->GetItemCount(),
                      0);
        });
        s.Click(platform::IDOK);
    });
    Click(CGlimmetCtrl::IDC_RESULTS);
    // The expected dialog is settled here; none is announced for the message that follows.
    host.Verify();
    // Button ids outside the seven are ignored.
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_BUTTON, 1007);
}

}  // namespace
}  // namespace glimmettest
