// The Information dialog's frame: the session box, the tabs and pages, the
// graph settings it hands back, the owner's refreshes and the resizable
// frame.
#include <gtest/gtest.h>

#include "analysis/dialogs/CInfoGeneralPage.h"
#include "analysis/dialogs/CInfoGraphsPage.h"
#include "analysis/dialogs/CInfoProbePage.h"
#include "analysis/dialogs/CInfoRecordingPage.h"
#include "analysis/dialogs/CInfoTreatmentsPage.h"
#include "analysis/dialogs/tests/InformationFixture.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/ui/UserInput.h"

namespace {

using infotest::Fixture;
using infotest::Info;
using infotest::InfoRig;
using infotest::operator+;
using platform::Dialog;
using platform::ScriptedHost;
using platform::UserInput;
using Dlg = CInformationDlg;

// Text of a data file, not a path: the head line, one session of recording type 2 with no
// structure lines, and two records. InfoRig writes it to a scratch file when its isPath argument
// is left false.
std::string OneSession() {
    return infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, {"R", "R"}));
}

// Looks the control up at each call, so script steps need not carry a pointer from one step to the
// next.
platform::ComboBox& Sessions(Dialog& d) {
    return *d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions);
}
platform::TabCtrl& Tabs(Dialog& d) {
    return *d.GetDlgItemAs<platform::TabCtrl>(Dlg::kIdTabs);
}

// Open queues the script and then runs the dialog through the owner, returning only once the
// dialog has closed. The lambdas can therefore capture locals by reference, and the checks after
// Open see what the owner kept from the finished run.
TEST(InformationDialog, SessionBoxFollowsTheFilesSessions) {
    struct Case {
        const char* name;
        // Picks the fixture file over the built text. It is also passed on as InfoRig's isPath,
        // because Fixture returns a path and OneSession returns file contents.
        bool everyLine;
        int count;
        bool enabled;
    };
    for (const Case& c : {Case{"two sessions", true, 2, true}, Case{"one", false, 1, false}}) {
        SCOPED_TRACE(c.name);
        InfoRig rig(c.everyLine ? Fixture("every-line.dat") : OneSession(), 8000, c.everyLine);
        rig.Open(Dlg::kPageGeneral, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(Sessions(d).GetCount(), c.count);
                 EXPECT_EQ(Sessions(d).GetCurSel(), 0);
                 EXPECT_EQ(Sessions(d).IsWindowEnabled(), c.enabled);
                 // A search backwards from position 0 can match only at the start, so this is a
                 // prefix test. With two sessions the entry must begin "Session 1 of 2 - "; the
                 // rest comes from the reader's list text and is left open.
                 EXPECT_EQ(Sessions(d).GetLBText(0).rfind(
                               platform::Format("Session 1 of %d - ", c.count), 0),
                           0u);
                 EXPECT_EQ(d.GetWindowText(), "Information");
                 EXPECT_NE(d.GetStyle() & platform::WS_THICKFRAME, 0u) << "resizable";
             }).Click(Dlg::kIdOk);
        });
        EXPECT_EQ(rig.owner->result, platform::IDOK);
        // ShowInformation resets the pointer after Run has returned and the graph record has been
        // read, so null here shows that the owner went through its whole closing path.
        EXPECT_EQ(rig.owner->dlg, nullptr) << "the owner deletes it when it closes";
    }

    // No sessions: the box stays empty and disabled.
    InfoRig rig(OneSession());
    // Built directly rather than through ShowInformation, so m_sessionTexts stays empty and the
    // owner serves only as the parent window. The script must be queued before Run, which does not
    // return until Escape has closed the dialog.
    Dlg dlg(rig.owner.get());
    dlg.SetSession(8000, CDataSession(0), rig.owner->working);
    rig.host.ExpectDialog(Dlg::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(Sessions(d).GetCount(), 0);
             EXPECT_FALSE(Sessions(d).IsWindowEnabled());
             EXPECT_EQ(Info(d).GetCurrentPage(), Dlg::kPageGeneral) << "page 7 is no page";
         }).Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(dlg.Run(7, 0, "file.dat", "tabrix.hlp"), platform::IDCANCEL);
}

// GetViewPage decides whether the owner answers a request at all. On -1 OnShowSessionView returns
// 0 before it touches the reader or the dialog; otherwise the result is the page it opens or
// refreshes.
TEST(InformationDialog, ViewsTheOwnerHandles) {
    struct Case {
        int code, item, page;
    };
    // Several rows sit on either side of a limit: page 4 is the last of five and 5 is refused,
    // level 29 is accepted and 30 refused. With three sessions, item 2 is the last one and 3 is
    // refused. An unknown code such as 99 also gives -1.
    const Case cases[] = {
        {Dlg::kViewOpenPage, 4, Dlg::kPageGraphs},
        {Dlg::kViewOpenPage, 5, -1},
        {Dlg::kViewSession, 2, Dlg::kPageGeneral},
        {Dlg::kViewSession, 3, -1},
        {Dlg::kViewTreatmentBlock, 9, Dlg::kPageTreatments},
        {Dlg::kViewLevel, 29, Dlg::kPageRecording},
        {Dlg::kViewLevel, 30, -1},
        {Dlg::kViewLevelRepeat, -1, -1},
        {Dlg::kViewProbeTab, 77, Dlg::kPageProbe},
        {99, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Format("%d %d", c.code, c.item));
        // The 3 stands where the owner passes the reader's session count, so it limits the
        // kViewSession rows.
        EXPECT_EQ(Dlg::GetViewPage(c.code, c.item, 3), c.page);
    }
}

TEST(InformationDialog, TabsCreatePagesOnFirstUseAndKeepThem) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             Dlg& info = Info(d);
             ASSERT_EQ(Tabs(d).GetItemCount(), 5);
             EXPECT_EQ(Tabs(d).GetItemText(3), "Treatments");
             EXPECT_EQ(Tabs(d).GetCurSel(), 4);
             EXPECT_NE(info.GetGraphsPage(), nullptr);
             // Only the page the dialog opened on exists so far. The others stay null until their
             // tab is clicked, so a caller has to check before using one.
             EXPECT_EQ(info.GetGeneralPage(), nullptr);
             Tabs(d).ClickTab(0);
             // A failed ASSERT leaves only this lambda, not the test. It keeps the lines below
             // from reading through a null page.
             ASSERT_NE(info.GetGeneralPage(), nullptr);
             EXPECT_TRUE(info.GetGeneralPage()->IsWindowVisible());
             // The page left behind is hidden, not destroyed: its pointer is still valid here.
             EXPECT_FALSE(info.GetGraphsPage()->IsWindowVisible());
             EXPECT_EQ(info.GetGeneralPage()->m_fileName, "every-line.dat");
             // The page lies over the tab control, below its headers.
             const platform::Rect page = info.GetGeneralPage()->GetWindowRect();
             const platform::Rect tabs = Tabs(d).GetWindowRect();
             // The page is inset 3 from the tab control's left edge, and 6 plus the header height
             // from its top, which leaves the headers uncovered.
             EXPECT_EQ(page.left, tabs.left + 3);
             EXPECT_EQ(page.top, tabs.top + 6 + platform::TabCtrl::kHeaderHeight);
             EXPECT_EQ(d.Children().front(), info.GetGeneralPage());
             // The expectation has to be in place before the next step clicks Help. The file name
             // is the one the owner passed to Run.
             rig.host.ExpectHelp("tabrix.hlp", Dlg::kHelpContext);
         })
            .Click(Dlg::kIdHelp)
            .Click(Dlg::kIdOk);
    });
}

// Another session picked while the graph is shown: the graph's settings
// are saved before the request goes out, and come back with the new session.
TEST(InformationDialog, PickingASessionKeepsTheGraphSettings) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CDataSessionGraphWnd& graph = Info(d).GetGraphsPage()->Graph();
             // Moves the graph off its starting view. The assertion after it makes sure the view
             // really is the XY one, as the later comparisons would prove nothing otherwise.
             graph.ToggleView();
             ASSERT_EQ(graph.GetView(), CDataSessionGraphWnd::kXYView);
             // Choosing an item makes the dialog ask its owner for kViewSession 1. The owner loads
             // that session and calls SetSession on the open dialog, then returns early because
             // its window already exists. The checks wait for the next step, after the request has
             // been dealt with.
             Sessions(d).ChooseItem(1);
         })
            .Do([&](Dialog& d) {
                // The list already holds the kViewOpenPage request made by Open, so the pick is
                // looked for at the end.
                EXPECT_EQ(rig.owner->views.back(), std::make_pair(Dlg::kViewSession, 1));
                EXPECT_EQ(Info(d).GetShownSession().GetIndex(), 1);
                CDataSessionGraphWnd& graph = Info(d).GetGraphsPage()->Graph();
                // The owner passes its working record again with the refresh, and nothing in the
                // owner writes the toggled view into it. The XY view can survive only if the
                // dialog's own saved settings win.
                EXPECT_EQ(graph.GetView(), CDataSessionGraphWnd::kXYView);
                EXPECT_EQ(graph.GetPointCount(), Info(d).GetShownSession().GetMeasuredPointCount());
            })
            .Click(Dlg::kIdOk);
    });
    // The owner copies the graph record after Run returns, so this is what the dialog hands back,
    // not what the window showed.
    EXPECT_EQ(rig.owner->taken.view, CDataSessionGraphWnd::kXYView);
    // Picking session 1 moved the reader's current session; ShowInformation puts back the index it
    // remembered before Run.
    EXPECT_EQ(rig.reader.GetCurrentSessionIndex(), 0) << "the session current before it opened";
}

// A refresh while the Probe page is shown refills that page only; the graph
// is handed the new session's points all the same, so painting it later
// reads the session on show, not the copy the refresh replaced.
TEST(InformationDialog, RefreshOnAnotherPageHandsTheGraphTheNewPoints) {
    using infotest::Session;
    // The sessions have 2 and 5 records, so a point count alone tells which one a page or the
    // graph holds.
    InfoRig rig(infotest::DataFile(Session(";[SESSIONTIME]=", 2, {}, {"R", "R"}) +
                                   Session(";[NEWSESSION]=", 2, {}, {"R", "R", "R", "R", "R"})));
    // Both sessions are written with the same probe lines, so a stale Probe page would look right.
    // Clearing the probe information of session 1 makes the two differ. Owner::Current applies
    // this to its own session object each time it is asked for one.
    rig.owner->edit = [](CDataSession& session) {
        if (session.GetIndex() == 1) {
            session.MutableHeader().SetProbeInfoGeneral(CProbeInfoGeneralItem());
        }
    };
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(Info(d).GetGraphsPage()->Graph().GetPointCount(), 2);
             // General is visited first so that it exists, filled from the first session, but is
             // hidden when the refresh arrives. Probe is then the page on show.
             Tabs(d).ClickTab(Dlg::kPageGeneral);
             Tabs(d).ClickTab(Dlg::kPageProbe);
             EXPECT_EQ(Info(d).GetProbePage()->GetDlgItemText(CInfoProbePage::kIdText),
                       "Leaf\r\nBroad leaf");
             Sessions(d).ChooseItem(1);
         })
            .Do([&](Dialog& d) {
                Dlg& info = Info(d);
                EXPECT_EQ(info.GetProbePage()->GetDlgItemText(CInfoProbePage::kIdText), "")
                    << "the Probe page shows the new session";
                // A hidden page keeps its old contents: 2 is the first session's count. It is
                // refilled when its tab is next shown, which the last check of this step confirms
                // with 5.
                EXPECT_EQ(info.GetGeneralPage()->m_dataItems, "2") << "the General page waits";
                EXPECT_EQ(info.GetRecordingPage(), nullptr) << "no other page is made";
                CDataSessionGraphWnd& graph = info.GetGraphsPage()->Graph();
                EXPECT_EQ(graph.GetPointCount(), 5) << "the graph has the new session's points";
                Tabs(d).ClickTab(Dlg::kPageGraphs);
                platform::RecordingCanvas canvas;
                // The canvas travels in wParam as a pointer, so it must outlive the call. Painting
                // here makes the graph read the points it was handed in the refresh.
                graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
                EXPECT_FALSE(canvas.Primitives().empty());
                Tabs(d).ClickTab(Dlg::kPageGeneral);
                EXPECT_EQ(info.GetGeneralPage()->m_dataItems, "5");
            })
            .Click(Dlg::kIdOk);
    });
}

// Opened on the Treatments page of a batch-response session before the
// Recording page was ever shown: batch level 0, repeat 0.
TEST(InformationDialog, TreatmentsOfABatchSessionStartAtTheFirstLevel) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    // Makes session 1 the reader's current one before the dialog opens, since the owner opens with
    // whatever session is current.
    rig.reader.GetSession(1, 1, 1);
    rig.Open(Dlg::kPageTreatments, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             Dlg& info = Info(d);
             // With no Recording page there is no selected level to take over, so the Treatments
             // page has to start at the first one by itself.
             EXPECT_EQ(info.GetRecordingPage(), nullptr);
             CInfoTreatmentsPage* page = info.GetTreatmentsPage();
             ASSERT_NE(page, nullptr);
             ASSERT_EQ(page->Blocks().GetCount(), 1);
             EXPECT_EQ(page->Blocks().GetLBText(0), "Beds");
             EXPECT_EQ(page->List().GetItemText(0, 0), "Bed 1");
         }).Click(Dlg::kIdOk);
    });
}

// Cancel hands back what was saved until then: the graph's settings are
// saved when another page is shown, not when the dialog is cancelled.
TEST(InformationDialog, CancelHandsBackWhatWasSaved) {
    // The first change is saved by leaving the Graphs page; the second is made after coming back
    // and is followed directly by Escape. The owner reads the graph record whatever Run returned,
    // so a cancelled dialog still delivers the first change.
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             Info(d).GetGraphsPage()->Graph().ToggleView();
             Tabs(d).ClickTab(Dlg::kPageGeneral);
             Tabs(d).ClickTab(Dlg::kPageGraphs);
             Info(d).GetGraphsPage()->Graph().ToggleTrace(4);
         }).Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(rig.owner->result, platform::IDCANCEL);
    EXPECT_EQ(rig.owner->taken.view, CDataSessionGraphWnd::kXYView);
    // Trace 4 must still equal the value the owner passed in, since its toggle was never saved.
    EXPECT_EQ(rig.owner->taken.rows[4].enabled, rig.owner->working.rows[4].enabled)
        << "the change after the last save is dropped";
}

TEST(InformationDialog, ResizingMovesTheButtonRowAndKeepsTheMinimum) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageProbe, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             platform::Window* ok = d.GetDlgItem(Dlg::kIdOk);
             platform::Window* help = d.GetDlgItem(Dlg::kIdHelp);
             const platform::Rect okBefore = ok->GetWindowRect();
             // The tab control's left offset is the margin from which the other expected positions
             // are worked out.
             const int m = Tabs(d).GetWindowRect().left;
             ASSERT_TRUE(UserInput::Resize(d, 1000, 700));
             EXPECT_EQ(d.GetClientRect().Width(), 1000);
             const platform::Rect okRect = ok->GetWindowRect();
             EXPECT_EQ(okRect.left, okBefore.left);
             // The button ends half a margin above the client bottom. With a margin of 10 and a
             // button 24 high, for example, its top would be 700 - 24 - 5 = 671.
             EXPECT_EQ(okRect.top, 700 - okRect.Height() - m / 2);
             EXPECT_EQ(Sessions(d).GetWindowRect().left, okRect.right + 2 * m);
             EXPECT_EQ(Sessions(d).GetWindowRect().top, okRect.top);
             EXPECT_EQ(help->GetWindowRect().right, 1000 - m);
             EXPECT_EQ(Tabs(d).GetWindowRect().Width(), 1000 - 2 * m);
             EXPECT_EQ(Tabs(d).GetWindowRect().Height(), 700 - 2 * m - okRect.Height());
             const platform::Rect page = Info(d).GetProbePage()->GetWindowRect();
             EXPECT_EQ(page.right, Tabs(d).GetWindowRect().right - 3);
             // The list takes half of what remains after three margins: left, middle and right. If
             // both margins were 10, the page would be 1000 - 20 - 6 = 974 wide and the list (974
             // - 30) / 2 = 472.
             EXPECT_EQ(
                 Info(d).GetProbePage()->SetupList().GetWindowRect().Width(),
                 (page.Width() - 3 * Info(d).GetProbePage()->Tabs().GetWindowRect().left) / 2);

             // Smaller than the minimum tracking size: held at the minimum.
             ASSERT_TRUE(UserInput::Resize(d, 50, 50));
             // Least width at which the button row fits: three control widths and five margins.
             // Two of the margins lie between OK and the session box and one is to the right of
             // Help.
             const int row = Sessions(d).GetWindowRect().Width() + okRect.Width() +
                             help->GetWindowRect().Width() + 5 * m;
             EXPECT_EQ(d.GetClientRect().Width(),
                       std::max(2 * platform::GetSystemMetrics(platform::SM_CXMINTRACK), row));
             // As low as its tabs allow, unless a page would cut its
             // controls: then as low as the tallest page's controls allow.
             const int byTabs = platform::GetSystemMetrics(platform::SM_CYMINTRACK) + 3 * m +
                                okRect.Height() + 6 * platform::TabCtrl::kHeaderHeight;
             const int leastPage =
                 std::max({CInfoGeneralPage::LeastHeight(), CInfoProbePage::LeastHeight(),
                           CInfoRecordingPage::LeastHeight(), CInfoTreatmentsPage::LeastHeight()});
             // The tab height checked above, solved for the dialog: page height, plus two margins
             // and the button row, plus the space the tab control keeps round a page. Of the 9, 6
             // lies above the page along with the headers, leaving 3 below.
             const int byPages =
                 leastPage + 2 * m + okRect.Height() + 9 + platform::TabCtrl::kHeaderHeight;
             EXPECT_EQ(d.GetClientRect().Height(), std::max(byTabs, byPages));
         }).Click(Dlg::kIdOk);
    });
}

// At any size the dialog can take, each page shows its controls whole: none
// passes the page's edge, and the user's name and e-mail stay inside their
// group.
TEST(InformationDialog, EveryPageHoldsItsControlsAtAnySize) {
    // A batch response: the Recording page shows all its lists and boxes.
    InfoRig rig(std::string(ORVANE_FIXTURES) + "/batch-two-levels.dat", 8000, true);
    rig.Open(Dlg::kPageGeneral, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             struct Size {
                 int width;
                 int height;
             };
             // The least size (asked below it), as opened, and large.
             for (const Size size : {Size{50, 50}, Size{0, 0}, Size{1400, 900}}) {
                 if (size.width > 0) {
                     ASSERT_TRUE(UserInput::Resize(d, size.width, size.height));
                 }
                 for (int i = 0; i < Dlg::kPageCount; ++i) {
                     // Clicking creates the page on first use and shows it, so GetPage gives a
                     // page to measure on each pass.
                     Tabs(d).ClickTab(i);
                     const Dialog* page = Info(d).GetPage(i);
                     ASSERT_NE(page, nullptr);
                     // Controls are measured against the page's own client area, starting at 0,
                     // while the page itself is compared with the tab control in the dialog's
                     // coordinates.
                     const platform::Rect room = page->GetClientRect();
                     SCOPED_TRACE(testing::Message()
                                  << "page " << i << ", dialog " << d.GetClientRect().Width()
                                  << " x " << d.GetClientRect().Height() << ", page "
                                  << room.Width() << " x " << room.Height());
                     const platform::Rect tabs = Tabs(d).GetWindowRect();
                     const platform::Rect placed = page->GetWindowRect();
                     EXPECT_TRUE(placed.left >= tabs.left && placed.right <= tabs.right &&
                                 placed.bottom <= tabs.bottom);
                     for (const platform::Window* c : page->Children()) {
                         // Hidden controls take no room on the page, so their rectangles are not
                         // held to its edges.
                         if (!c->IsWindowVisible()) {
                             continue;
                         }
                         platform::Rect r = c->GetWindowRect();
                         // A drop-down box's rectangle holds its list.
                         if (c->GetKind() == platform::ControlKind::ComboBox) {
                             // Cuts the rectangle down to the closed box, one text line plus 8. A
                             // line height of 16 gives a box 24 high; with the list included, a
                             // box near the bottom would seem to pass the page's edge.
                             r.bottom = r.top + c->GetLineHeight() + 8;
                         }
                         // A control squeezed to no height would lie within the edges and still be
                         // unusable, so the height is checked too.
                         EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= room.right &&
                                     r.bottom <= room.bottom && r.Height() > 0)
                             << "control " << static_cast<int32_t>(c->GetDlgCtrlID()) << " at "
                             << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom;
                     }
                 }
                 const CInfoGeneralPage& general = *Info(d).GetGeneralPage();
                 const platform::Window* group = nullptr;
                 for (const platform::Window* c : general.Children()) {
                     const auto* b = dynamic_cast<const platform::Button*>(c);
                     // The cast gives null for children that are not buttons, and those leave the
                     // earlier find in place. If there were several group boxes the last would be
                     // used.
                     group = b && b->IsGroupBox() ? c : group;
                 }
                 ASSERT_NE(group, nullptr);
                 const platform::Rect g = group->GetWindowRect();
                 for (uint32_t id : {CInfoGeneralPage::kIdUserName, CInfoGeneralPage::kIdEmail}) {
                     const platform::Rect r = general.GetDlgItem(id)->GetWindowRect();
                     // The comparisons are strict: a field that touches the group's frame counts
                     // as outside it.
                     EXPECT_TRUE(r.left > g.left && r.right < g.right && r.top > g.top &&
                                 r.bottom < g.bottom)
                         << "control " << id << " ends at " << r.right << ", its group at "
                         << g.right;
                 }
             }
         }).Click(Dlg::kIdOk);
    });
}

}  // namespace
