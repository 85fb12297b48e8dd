// The Information dialog's pages: what each shows of a session, what it
// keeps across sessions, and what it shows while a recalculation passes.
#include <gtest/gtest.h>

#include "analysis/dialogs/CInfoGeneralPage.h"
#include "analysis/dialogs/CInfoGraphsPage.h"
#include "analysis/dialogs/CInfoProbePage.h"
#include "analysis/dialogs/CInfoRecordingPage.h"
#include "analysis/dialogs/CInfoTreatmentsPage.h"
#include "analysis/dialogs/tests/InformationFixture.h"
#include "analysis/model/CRecalLine.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UserInput.h"

namespace {

using infotest::DataFile;
using infotest::Fixture;
using infotest::Info;
using infotest::InfoRig;
using platform::Dialog;
using platform::ListView;
using platform::ScriptedHost;
using Dlg = CInformationDlg;
using infotest::Lines;
using infotest::operator+;
using infotest::Session;

// Collects one column from the top row down, so that a whole column can be compared in a single
// expectation and a failure prints all its texts. An empty list gives an empty vector; callers
// that index the result with at() first assert the row count.
std::vector<std::string> Column(const ListView& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        texts.push_back(list.GetItemText(i, column));
    }
    return texts;
}

// The sessions the owner shows become ones that a recalculation is passing.
void FollowRecalculation(InfoRig& rig) {
    // The hook has to be in place before the dialog opens, because the pages are filled from the
    // sessions it has edited. It captures nothing, so it can stay in the owner after this function
    // has returned.
    rig.owner->edit = [](CDataSession& session) {
        const std::string line = infotest::kRecord.substr(0, infotest::kRecord.size() - 2);
        CRecalLine recal;
        // The point is added only if exactly one record could be parsed. On any other result the
        // session stays as it was, and the assertion below reports it.
        if (recal.Parse(line, 1000, nullptr) == 1) {
            session.AddRecalculatedPoint(&recal, 8000, 1, {});
        }
    };
    // Proves that the hook took effect; without a recalculated point the tests would look at an
    // ordinary session. ASSERT macros return without a value, so this helper has to be void, and a
    // failure here leaves only the helper while the calling test is marked as failed.
    ASSERT_GT(rig.owner->Current().GetRecalculatedPointCounter(), 0);
}

// Checks the page twice: first as the opened dialog filled it from the fixture, then by calling
// its Show methods directly with default items, which stand for header lines a session does not
// have.
TEST(InfoGeneralPage, ShowsTheSessionAndLeavesOutWhatItLacks) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageGeneral, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoGeneralPage& page = *Info(d).GetGeneralPage();
             // rfind with position 0 can match only at the very start, so this is a test for a
             // prefix. Whatever follows the time, such as the bracket with the session number, is
             // left open here and checked further down.
             EXPECT_EQ(page.m_session.rfind("03/14/2024 09:30:00", 0), 0u) << page.m_session;
             EXPECT_EQ(page.m_fileName, "every-line.dat");
             EXPECT_EQ(page.m_userName, "Anna");
             EXPECT_EQ(page.m_email, "anna@example.org");
             // Only the serial number and version are required, anywhere in the text; the
             // instrument's name before them is left open.
             EXPECT_NE(page.m_instrument.find(" SN 1234 V1.80"), std::string::npos)
                 << page.m_instrument;
             EXPECT_EQ(page.m_comment, "header comment");
             EXPECT_EQ(page.m_dataItems, "3");
             EXPECT_EQ(page.GetDlgItemText(CInfoGeneralPage::kIdDataItems), "3");

             // A session without ";General=": no instrument, user or file name.
             page.ShowGeneral(CGeneralItem(), "every-line.dat");
             // The joined text is empty only if all four fields are. The file name is passed in
             // above and must still stay blank, since it is shown only together with the general
             // item.
             EXPECT_EQ(page.m_instrument + page.m_userName + page.m_email + page.m_fileName, "");
             page.ShowCountAndComment(0, CCommentItem());
             EXPECT_EQ(page.GetDlgItemText(CInfoGeneralPage::kIdDataItems), "None");
             EXPECT_EQ(page.m_comment, "");
             // The session number from 0; a negative one drops the bracket.
             CSessionTimeItem time = Info(d).GetShownSession().Header().GetSessionTime();
             // The stored number counts from 0 and the page adds one, so 1 is shown as "[Session
             // 2]". The item was copied out of the header, so changing it leaves the dialog's
             // session alone.
             time.SetSessionNumber(1);
             page.ShowSessionTime(time);
             EXPECT_EQ(page.m_session, "03/14/2024 09:30:00 [Session 2]");
             time.SetSessionNumber(-1);
             page.ShowSessionTime(time);
             EXPECT_EQ(page.m_session, "03/14/2024 09:30:00");
             // A default item has no time either, so the whole text goes blank, not only the
             // bracket.
             page.ShowSessionTime(CSessionTimeItem());
             EXPECT_EQ(page.m_session, "");
         }).Click(Dlg::kIdOk);
    });
}

TEST(InfoProbePage, SetupAndEnvironmentOfTheProbe) {
    const std::string file = DataFile(
        Session(";[SESSIONTIME]=", 2, {}, {";ControlB2=4\t1\t0\t0.90\t1.42\t1\t1\t0.50", "R"}) +
        Session(";[NEWSESSION]=", 2, {}, {"R"}));
    InfoRig rig(file);
    // The reader wants the probe's lines; the page copes without them.
    rig.owner->edit = [](CDataSession& session) {
        // Index 1 is the second session. The first keeps its probe lines, so a single run of the
        // dialog covers both a filled and an empty page.
        if (session.GetIndex() == 1) {
            CSessionHeader& header = session.MutableHeader();
            header.SetProbeInfoGeneral(CProbeInfoGeneralItem());
            header.SetProbeInfoVars(CProbeInfoVarsItem());
        }
    };
    rig.Open(Dlg::kPageProbe, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoProbePage& page = *Info(d).GetProbePage();
             EXPECT_EQ(page.GetDlgItemText(CInfoProbePage::kIdText), "Leaf\r\nBroad leaf");
             const ListView& setup = page.SetupList();
             EXPECT_TRUE(setup.IsWindowEnabled());
             EXPECT_EQ(
                 Column(setup, 0),
                 (std::vector<std::string>{"TransX [Amb.]", "TransX [LED.]", "TransX [TH]",
                                           "ParX   [Amb.]", "ParX   [LED.]", "ParX   [TH]", "Max Q",
                                           "RadX", "FlowX", "FlowZero", "Delta Cool", "Max Cool"}));
             // Pairs row by row with the names above. The twelve numbers 1.00 to 12.00 occur once
             // each, so two swapped rows would fail the test. "[Current]" belongs to the two LED
             // rows, and the blanks after 5.00 are part of the expected text.
             EXPECT_EQ(Column(setup, 1),
                       (std::vector<std::string>{
                           "8.00", "12.00 [Current]", "10.00", "7.00", "11.00 [Current]", "9.00",
                           "5.00                  ", "6.00", "2.00", "1.00", "4.00", "3.00"}));
             const ListView& environment = page.EnvironmentList();
             EXPECT_TRUE(environment.IsWindowEnabled());
             // One heading row and eight settings. It is an assertion because the checks below
             // read rows up to index 8. Row 1 shows 1.42, the fifth field of the ;ControlB2= line
             // in the data.
             ASSERT_EQ(environment.GetItemCount(), 9) << "no ;ControlB4=: the settings only";
             EXPECT_EQ(environment.GetItemText(0, 0), "Settings");
             EXPECT_EQ(environment.GetItemText(1, 1), "1.42");
             EXPECT_EQ(environment.GetItemText(8, 1), "Yes");
             // A test for a suffix: " [4]" has four characters, so its last occurrence has to
             // begin four before the end. The text in front of it is left open.
             EXPECT_EQ(environment.GetItemText(4, 1).rfind(" [4]"),
                       environment.GetItemText(4, 1).size() - 4);
             platform::ComboBox& sessions = *d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions);
             // Choosing another session is the last act of this step, and its effect is read in
             // the next one. The page is fetched anew there; the later tests follow the same
             // pattern.
             sessions.ChooseItem(1);
         })
            .Do([&](Dialog& d) {
                CInfoProbePage& page = *Info(d).GetProbePage();
                EXPECT_EQ(page.GetDlgItemText(CInfoProbePage::kIdText), "");
                // Without probe data the lists are disabled and emptied but keep their headings,
                // so rows of the session shown before must not linger.
                EXPECT_FALSE(page.SetupList().IsWindowEnabled());
                EXPECT_EQ(page.SetupList().GetItemCount(), 0);
                EXPECT_EQ(page.SetupList().GetColumnText(1), "Probe Setup  ");
                EXPECT_FALSE(page.EnvironmentList().IsWindowEnabled());
                EXPECT_EQ(page.EnvironmentList().GetItemCount(), 0);
                EXPECT_EQ(page.EnvironmentList().GetColumnText(1), "Probe Environment");
            })
            .Click(Dlg::kIdOk);
    });
}

// The Add-On sub-tab exists only for a session with an add-on; a session
// without one shows the probe again.
TEST(InfoProbePage, AddOnSubTabOnlyWithAnAddOn) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.Open(Dlg::kPageProbe, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoProbePage& page = *Info(d).GetProbePage();
             ASSERT_EQ(page.Tabs().GetItemCount(), 2);
             EXPECT_EQ(page.Tabs().GetItemText(1), "Add-On");
             // The nine are the heading and settings counted in the test above; the other eight
             // rows come in addition for this session.
             EXPECT_EQ(page.EnvironmentList().GetItemCount(), 8 + 9);
             page.Tabs().ClickTab(CInfoProbePage::kTabAddOn);
         })
            .Do([&](Dialog& d) {
                CInfoProbePage& page = *Info(d).GetProbePage();
                // The owner records the view changes it is told of, and back() is the newest, so
                // the click on the tab must have been the last one reported.
                EXPECT_EQ(rig.owner->views.back(), std::make_pair(Dlg::kViewProbeTab, 0));
                EXPECT_EQ(page.GetSelectedTab(), CInfoProbePage::kTabAddOn);
                EXPECT_EQ(page.GetDlgItemText(CInfoProbePage::kIdText), "KFL\r\nKelvane module");
                EXPECT_GT(page.SetupList().GetItemCount(), 0) << "the module's information";
                d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions)->ChooseItem(1);
            })
            .Do([&](Dialog& d) {
                CInfoProbePage& page = *Info(d).GetProbePage();
                // The Add-On tab was still selected when the session changed. Its removal has to
                // move the selection to the probe tab and refill the setup list, which the heading
                // below confirms.
                EXPECT_EQ(page.Tabs().GetItemCount(), 1);
                EXPECT_EQ(page.GetSelectedTab(), CInfoProbePage::kTabProbe);
                EXPECT_EQ(page.SetupList().GetColumnText(1), "Probe Setup  ");
            })
            .Click(Dlg::kIdOk);
    });
}

// Builds three header lines for each block, numbered from 1: the block itself, a first treatment
// with the given description and a second one whose description is "second". The number is
// repeated in the name and the field, so block 3 can be recognised on the page by "Block 3" and
// "field 3".
Lines Treatments(int blocks, const std::string& description) {
    Lines lines;
    for (int b = 1; b <= blocks; ++b) {
        lines.push_back(platform::Format(";[TRTBLOCK]=%d\tBlock %d\tfield %d", b, b, b));
        lines.push_back(
            platform::Format(";[TRTBLOCKINFO]=%d\t1\tPlot 1\t%s", b, description.c_str()));
        lines.push_back(platform::Format(";[TRTBLOCKINFO]=%d\t2\tPlot 2\tsecond", b));
    }
    return lines;
}

TEST(InfoTreatmentsPage, BlocksAndTheirTreatments) {
    // The first treatment is followed by two records and the second by one, which gives the counts
    // 2 and 1 expected in the list. The doubled backslashes put the two characters \n and \t into
    // the file, not a real line break or tab.
    const std::string file =
        DataFile(Session(";[SESSIONTIME]=", 2, Treatments(3, "one\\ntwo\\tb\\nthree"),
                         {";Treatment=1\t1\t0", "R", "R", ";Treatment=1\t2\t0", "R"}) +
                 Session(";[NEWSESSION]=", 2, Treatments(1, "dry"), {"R"}));
    InfoRig rig(file);
    rig.Open(Dlg::kPageTreatments, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoTreatmentsPage& page = *Info(d).GetTreatmentsPage();
             EXPECT_EQ(page.Blocks().GetCount(), 3);
             EXPECT_TRUE(page.Blocks().IsWindowEnabled());
             EXPECT_EQ(page.GetDlgItemText(CInfoTreatmentsPage::kIdText),
                       "Name\t= Block 1\r\nDesc\t= field 1");
             const ListView& list = page.List();
             EXPECT_EQ(list.GetColumnText(3), "(From Software)");
             // The first description breaks into three rows, "one", "two   b" and "three", with
             // the tab turned into three blanks. Name and count stand only on the first of them,
             // so the second treatment lands on row 3: a row number is not a treatment's index.
             EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Plot 1", "", "", "Plot 2"}));
             EXPECT_EQ(Column(list, 1),
                       (std::vector<std::string>{"one", "two   b", "three", "second"}));
             EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"2", "", "", "1"}));
             page.Blocks().ChooseItem(2);
         })
            .Do([&](Dialog& d) {
                CInfoTreatmentsPage& page = *Info(d).GetTreatmentsPage();
                // Blocks are reported by their index from 0, so the third block, "Block 3",
                // arrives as 2.
                EXPECT_EQ(rig.owner->views.back(), std::make_pair(Dlg::kViewTreatmentBlock, 2));
                EXPECT_EQ(page.Blocks().GetCurSel(), 2);
                EXPECT_EQ(page.GetDlgItemText(CInfoTreatmentsPage::kIdText),
                          "Name\t= Block 3\r\nDesc\t= field 3");
                d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions)->ChooseItem(1);
            })
            .Do([&](Dialog& d) {
                // One block: shown in the disabled box; the remembered third
                // block is beyond this session's, so the first is chosen.
                CInfoTreatmentsPage& page = *Info(d).GetTreatmentsPage();
                EXPECT_EQ(page.GetSelectedBlock(), 0);
                EXPECT_EQ(page.Blocks().GetCount(), 1);
                EXPECT_EQ(page.Blocks().GetCurSel(), 0);
                EXPECT_FALSE(page.Blocks().IsWindowEnabled());
                EXPECT_EQ(Column(page.List(), 1), (std::vector<std::string>{"dry", "second"}));
            })
            .Click(Dlg::kIdOk);
    });
}

TEST(InfoTreatmentsPage, FollowingARecalculationShowsItsPosition) {
    // The descriptions are one line long on purpose of the last check: each treatment then fills
    // one row, and row and treatment index agree.
    const std::string file =
        DataFile(Session(";[SESSIONTIME]=", 2, Treatments(2, "x"),
                         {";Treatment=1\t1\t0", "R", ";Treatment=1\t2\t0", "R"}));
    InfoRig rig(file);
    // Has to come before the session is copied and before the dialog opens, since both must see
    // the recalculated point. The copy then supplies the expected positions independently of the
    // page.
    FollowRecalculation(rig);
    const CDataSession followed = rig.owner->Current();
    rig.Open(Dlg::kPageTreatments, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoTreatmentsPage& page = *Info(d).GetTreatmentsPage();
             EXPECT_FALSE(page.Blocks().IsWindowEnabled());
             EXPECT_FALSE(page.List().IsWindowEnabled());
             EXPECT_EQ(page.Blocks().GetCurSel(), followed.GetCurrentTrtBlockIndex());
             const int entry = followed.GetCurrentTrtBlock().GetCurrentIndex();
             EXPECT_EQ(entry, 1) << "the second treatment was the last one recorded";
             // Starting from -1 searches from the first row on and returns the first selected one,
             // or -1 if there is none. A missing selection therefore fails against the expected 1.
             EXPECT_EQ(page.List().GetNextItem(-1, platform::LVNI_SELECTED), entry);
         }).Click(Dlg::kIdOk);
    });
}

}  // namespace

namespace {

// One response block named Curve, which the page lists as "[01] Curve". It is shared by the plain
// response test and by the batch levels built in BatchLevel.
const std::string kResponseDetails =
    ";ResponseDetails=1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tA\\nB";

// The order of the five controls is fixed: set points, responses, levels, batch levels, level
// repeats. Enabled below uses the same order, and the expected vectors in the tests rely on it, so
// a change here must be made in both and in those vectors.
std::vector<bool> Shown(CInfoRecordingPage& page) {
    return {page.SetPoints().IsWindowVisible(), page.Responses().IsWindowVisible(),
            page.Levels().IsWindowVisible(), page.BatchLevels().IsWindowVisible(),
            page.LevelRepeats().IsWindowVisible()};
}

// Kept apart from Shown because a control may be visible and yet disabled, as a box with a single
// entry is.
std::vector<bool> Enabled(CInfoRecordingPage& page) {
    return {page.SetPoints().IsWindowEnabled(), page.Responses().IsWindowEnabled(),
            page.Levels().IsWindowEnabled(), page.BatchLevels().IsWindowEnabled(),
            page.LevelRepeats().IsWindowEnabled()};
}

TEST(InfoRecordingPage, ATimedRecordingHasOnlyItsDescription) {
    InfoRig rig(DataFile(Session(";[SESSIONTIME]=", 2, {}, {"R"})));
    rig.Open(Dlg::kPageRecording, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoRecordingPage& page = *Info(d).GetRecordingPage();
             EXPECT_GT(page.Description().GetItemCount(), 0);
             // The parentheses matter: they ask for five elements that are all false, where braces
             // would be read as a list of elements.
             EXPECT_EQ(Shown(page), std::vector<bool>(5, false));
         }).Click(Dlg::kIdOk);
    });
}

// A response curve with one block of three levels: the block in the
// disabled box, its levels, and the chosen level's set points over the
// response's control rows. Picking a level keeps the rows.
TEST(InfoRecordingPage, ResponseLevelsAndTheirSetPoints) {
    // Two records follow the first level and one follows each of the others, which gives the 2, 1
    // and 1 in the second column of the levels.
    InfoRig rig(DataFile(Session(";[SESSIONTIME]=", 3, {kResponseDetails},
                                 {";ResponseLevel=0\t400\t10.5\t25\t1000\t0", "R", "R",
                                  ";ResponseLevel=1\t600\t12.5\t26\t800\t0", "R",
                                  ";ResponseLevel=2\t800\t14.5\t27\t600\t0", "R"})));
    rig.Open(Dlg::kPageRecording, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoRecordingPage& page = *Info(d).GetRecordingPage();
             EXPECT_EQ(Shown(page), (std::vector<bool>{true, true, true, false, false}));
             ASSERT_EQ(page.Responses().GetCount(), 1);
             EXPECT_EQ(page.Responses().GetLBText(0), "[01] Curve");
             EXPECT_FALSE(page.Responses().IsWindowEnabled());
             EXPECT_TRUE(page.Levels().IsWindowEnabled());
             EXPECT_EQ(Column(page.Levels(), 0),
                       (std::vector<std::string>{"1 [1]", "2 [2]", "3 [3]"}));
             EXPECT_EQ(Column(page.Levels(), 1), (std::vector<std::string>{"2", "1", "1"}));
             EXPECT_EQ(Column(page.Levels(), 2), (std::vector<std::string>{"0", "0", "0"}));
             const ListView& points = page.SetPoints();
             // Four set points and the control rows from row 4 on. The rows do not follow the
             // order of the file: the first level's line reads 400, 10.5, 25, 1000, while the page
             // puts 1000 on row 2 and the temperature on row 3.
             ASSERT_EQ(points.GetItemCount(), 8);
             EXPECT_EQ(Column(points, 0).at(0), "CO2");
             EXPECT_EQ(Column(points, 1).at(0), "400");
             EXPECT_EQ(Column(points, 1).at(1), "10.50");
             EXPECT_EQ(Column(points, 1).at(2), "1000");
             EXPECT_EQ(Column(points, 0).at(3), "Temp.");
             EXPECT_EQ(Column(points, 0).at(4), "CO2 Control");
             page.Levels().ClickItem(2);
         })
            .Do([&](Dialog& d) {
                CInfoRecordingPage& page = *Info(d).GetRecordingPage();
                EXPECT_EQ(rig.owner->views.back(), std::make_pair(Dlg::kViewLevel, 2));
                // Still three levels and, below, still eight set point rows: following the click
                // must replace values and not append rows. The third level's line supplies the 800
                // and the 27.00.
                EXPECT_EQ(page.Levels().GetItemCount(), 3);
                EXPECT_EQ(page.Levels().GetNextItem(-1, platform::LVNI_SELECTED), 2);
                EXPECT_EQ(page.SetPoints().GetItemText(0, 1), "800");
                EXPECT_EQ(page.SetPoints().GetItemText(3, 1), "27.00");
                EXPECT_EQ(page.SetPoints().GetItemCount(), 8);
            })
            .Click(Dlg::kIdOk);
    });
}

// Gives the lines of one pass through a batch level, in the order the file needs them: the batch
// level first, then the response it runs, a level of that response and a record. The repeat counts
// from 0 and is shown from 1, so 0 appears as "Level Repeat 1".
Lines BatchLevel(int level, int repeats, int repeat) {
    return {platform::Format(";BatchResponseLevel=%d\t%d\t%d", level, repeats, repeat),
            kResponseDetails, ";ResponseLevel=0\t400\t10.5\t25\t1000\t0", "R"};
}

TEST(InfoRecordingPage, BatchResponseOfOneLevelAndOneRepeat) {
    InfoRig rig(DataFile(Session(";[SESSIONTIME]=", 10, {},
                                 Lines{";BatchResponseDetails=Run\tTwo"} + BatchLevel(1, 1, 0))));
    rig.Open(Dlg::kPageRecording, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoRecordingPage& page = *Info(d).GetRecordingPage();
             EXPECT_EQ(Shown(page), std::vector<bool>(5, true));
             ASSERT_EQ(page.BatchLevels().GetCount(), 1);
             EXPECT_EQ(page.BatchLevels().GetLBText(0), "Batch Level 1");
             ASSERT_EQ(page.LevelRepeats().GetCount(), 1);
             EXPECT_EQ(page.LevelRepeats().GetLBText(0), "Level Repeat 1");
             // All five controls are visible, but the three boxes hold one entry each and so offer
             // no choice; only the two lists are enabled.
             EXPECT_EQ(Enabled(page), (std::vector<bool>{true, false, true, false, false}));
             EXPECT_EQ(page.Responses().GetLBText(0), "[01] Curve");
         }).Click(Dlg::kIdOk);
    });
}

// Choices beyond what the next batch level (or session) holds fall back to
// the first entry.
TEST(InfoRecordingPage, RememberedChoicesBeyondANewLevelChooseTheFirst) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    // Puts the reader on the session with index 1, the batch response, before the dialog opens and
    // shows it. The last step goes back to entry 0.
    rig.reader.GetSession(1, 1, 1);
    rig.Open(Dlg::kPageRecording, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoRecordingPage& page = *Info(d).GetRecordingPage();
             ASSERT_EQ(page.BatchLevels().GetCount(), 2);
             EXPECT_TRUE(page.BatchLevels().IsWindowEnabled());
             ASSERT_EQ(page.LevelRepeats().GetCount(), 2);
             // The first batch level has two repeats and the second only one. Choosing the second
             // repeat here sets up a remembered index of 1 that the next batch level cannot
             // honour.
             page.LevelRepeats().ChooseItem(1);
         })
            .Do([&](Dialog& d) {
                CInfoRecordingPage& page = *Info(d).GetRecordingPage();
                EXPECT_EQ(rig.owner->views.back(), std::make_pair(Dlg::kViewLevelRepeat, 1));
                EXPECT_EQ(page.GetLevelRepeat(), 1);
                EXPECT_EQ(page.LevelRepeats().GetCurSel(), 1);
                page.BatchLevels().ChooseItem(1);
            })
            .Do([&](Dialog& d) {
                CInfoRecordingPage& page = *Info(d).GetRecordingPage();
                EXPECT_EQ(page.GetBatchLevel(), 1);
                EXPECT_EQ(page.LevelRepeats().GetCount(), 1);
                // The remembered repeat 1 lies outside a level with one repeat, so both the stored
                // choice and the box go to 0.
                EXPECT_EQ(page.GetLevelRepeat(), 0);
                EXPECT_EQ(page.LevelRepeats().GetCurSel(), 0);
                d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions)->ChooseItem(0);
            })
            .Do([&](Dialog& d) {
                // The response session holds no batch levels at all.
                CInfoRecordingPage& page = *Info(d).GetRecordingPage();
                EXPECT_EQ(page.BatchLevels().GetCount(), 0);
                EXPECT_EQ(page.Responses().GetCurSel(), 0);
                EXPECT_FALSE(page.BatchLevels().IsWindowVisible());
            })
            .Click(Dlg::kIdOk);
    });
}

TEST(InfoRecordingPage, FollowingARecalculationDisablesEverything) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.reader.GetSession(1, 1, 1);
    // The session is picked first, because this helper checks the owner's current session for
    // recalculated points.
    FollowRecalculation(rig);
    const CDataSession followed = rig.owner->Current();
    // A reference into the local copy, which lives until the test ends and so outlasts the
    // dialog's steps that read it.
    const CBatchResponseBlock& batch = followed.GetBatchResponse();
    rig.Open(Dlg::kPageRecording, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoRecordingPage& page = *Info(d).GetRecordingPage();
             EXPECT_EQ(Enabled(page), std::vector<bool>(5, false));
             EXPECT_EQ(page.GetBatchLevel(), batch.GetCurrentLevelIndex());
             EXPECT_EQ(page.BatchLevels().GetCurSel(), batch.GetCurrentLevelIndex());
             // Batch level and repeat come from the position of the recalculation, not from a
             // user's earlier choice.
             EXPECT_EQ(page.GetLevelRepeat(), batch.GetCurrentLevel().GetCurrentRepeat());
         }).Click(Dlg::kIdOk);
    });
}

// Without the fluorescence module the graph and the value list share the
// page, the list reaching its bottom; picking a trace's row selects it.
TEST(InfoGraphsPage, GraphAndValueListFillThePage) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.reader.GetSession(1, 1, 1);
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             CInfoGraphsPage& page = *Info(d).GetGraphsPage();
             EXPECT_EQ(page.GetAddOnType(), 0);
             for (uint32_t id : {CInfoGraphsPage::kIdToggle, CInfoGraphsPage::kIdResultsList,
                                 CInfoGraphsPage::kIdResultsWindow}) {
                 EXPECT_FALSE(page.GetDlgItem(id)->IsWindowVisible()) << id;
             }
             const platform::Rect client = page.GetClientRect();
             const platform::Rect values = page.Values().GetWindowRect();
             // The rectangles are compared in the page's own coordinates, with the graph starting
             // at 0, 0. The graph ends where the value list begins, so the two leave no gap and do
             // not overlap.
             EXPECT_EQ(values.bottom, client.bottom);
             EXPECT_EQ(values.right, client.right);
             EXPECT_EQ(page.Graph().GetWindowRect(),
                       (platform::Rect{0, 0, values.left, client.bottom}));
             EXPECT_EQ(page.Values().GetColumnText(0), "Rec");
             // A value of four digits and two decimals fits its column in the
             // list's font beside its colour square (16 pixels) and margins.
             EXPECT_GE(page.Values().GetColumnWidth(1),
                       d.Template().font.Width("9999.99") + 16 + 8);
             // Looks for a row whose click proves something. Rows with negative data belong to no
             // trace, the current trace would already be selected, and a trace counts as drawn
             // only if the row's image equals its trace number. The count is tested first, so no
             // row past the end is read.
             const int current = page.Graph().GetCurrentTrace();
             int row = 0;
             while (row < page.Values().GetItemCount() &&
                    (page.Values().GetItemData(row) < 0 ||
                     page.Values().GetItemData(row) == current ||
                     page.Values().GetItemImage(row, 1) != page.Values().GetItemData(row))) {
                 ++row;
             }
             ASSERT_LT(row, page.Values().GetItemCount()) << "a row of another trace drawn";
             // Read before the click, so the expected trace does not depend on what the click does
             // to the list.
             const int trace = static_cast<int>(page.Values().GetItemData(row));
             page.Values().ClickItem(row);
             EXPECT_EQ(page.Graph().GetCurrentTrace(), trace);
         }).Click(Dlg::kIdOk);
    });
}

// A session of the fluorescence module: the results list under the value
// list shows the measurement under the graph's cursor; the toggle swaps the
// graph for the results window and back, and so does picking a trace.
TEST(InfoGraphsPage, FluorescenceResultsBesideTheGraph) {
    InfoRig rig(Fixture("every-line.dat"), 8000, true);
    rig.reader.GetSession(0, 1, 1);
    rig.Open(Dlg::kPageGraphs, [&](ScriptedHost::DialogScript& s) {
        // The order is graph, results window, results list, toggle. The results list stays visible
        // in both states of the toggle; only the first two change places.
        auto shown = [](CInfoGraphsPage& page) {
            return std::vector<bool>{
                page.Graph().IsWindowVisible(), page.Results().IsWindowVisible(),
                page.ResultsList().IsWindowVisible(),
                page.GetDlgItem(CInfoGraphsPage::kIdToggle)->IsWindowVisible()};
        };
        s.Do([&](Dialog& d) {
             CInfoGraphsPage& page = *Info(d).GetGraphsPage();
             EXPECT_EQ(page.GetAddOnType(), 1);
             EXPECT_EQ(shown(page), (std::vector<bool>{true, false, true, true}));
             EXPECT_EQ(page.GetDlgItemText(CInfoGraphsPage::kIdToggle), "<");
             const platform::Rect client = page.GetClientRect();
             const platform::Rect values = page.Values().GetWindowRect();
             // Two thirds of the page's height, cut off and not rounded: a page 100 pixels high
             // gives 66.67 and so 66. Rounding would expect 67 and miss by one pixel.
             const int height = static_cast<int>(client.Height() * 0.33333334f * 2);
             EXPECT_EQ(values.bottom, height);
             // The results list begins exactly where the value list ends and stops 15 pixels short
             // of the page's right edge.
             EXPECT_EQ(page.ResultsList().GetWindowRect(),
                       (platform::Rect{values.left, height, client.right - 15, client.bottom}));
             // Walk the cursor onto the record with the module's results.
             page.Graph().SetFocus();
             // The keys go to the window with the focus, hence SetFocus first. Home moves to
             // record 0 from wherever the cursor was, and Down moves on to record 1, so the result
             // does not depend on the starting position.
             platform::UserInput::Key(rig.ui, platform::VK_HOME);
             platform::UserInput::Key(rig.ui, platform::VK_DOWN);
             ASSERT_EQ(page.Graph().GetCursor(), 1);
             ASSERT_NE(page.Results().GetMeasurement(), nullptr);
             EXPECT_EQ(page.ResultsList().GetColumnText(1), "Fv/Fm");
             EXPECT_EQ(Column(page.ResultsList(), 0),
                       (std::vector<std::string>{"Fv/Fm", "Fo", "Fm", "Fv", "Error"}));
             EXPECT_EQ(page.ResultsList().GetItemText(0, 1), "0.80");

             platform::UserInput::Click(*page.GetDlgItem(CInfoGraphsPage::kIdToggle));
             EXPECT_EQ(shown(page), (std::vector<bool>{false, true, true, true}));
             EXPECT_EQ(page.GetDlgItemText(CInfoGraphsPage::kIdToggle), ">");
             // The left edge of the value list was measured before the click, so this also shows
             // that the results window fills just the area left of the unmoved list.
             EXPECT_EQ(page.Results().GetWindowRect(),
                       (platform::Rect{0, 0, values.left, client.bottom}));
             EXPECT_FALSE(page.Graph().IsWindowEnabled());

             int row = 0;
             // Unlike the search in the test above, any row with a trace will do, even the current
             // one, because here the click only has to bring the graph back.
             while (row < page.Values().GetItemCount() && page.Values().GetItemData(row) < 0) {
                 ++row;
             }
             ASSERT_LT(row, page.Values().GetItemCount());
             page.Values().ClickItem(row);
             EXPECT_EQ(shown(page), (std::vector<bool>{true, false, true, true}));
             EXPECT_EQ(page.GetDlgItemText(CInfoGraphsPage::kIdToggle), "<");
             EXPECT_TRUE(page.Graph().IsWindowEnabled());

             // Enlarged, then a session without the module: the graph returns.
             platform::UserInput::Click(*page.GetDlgItem(CInfoGraphsPage::kIdToggle));
             // Makes sure the graph really is hidden before the session changes; otherwise the
             // next step would find it visible without having tested its return.
             ASSERT_FALSE(page.Graph().IsWindowVisible());
             d.GetDlgItemAs<platform::ComboBox>(Dlg::kIdSessions)->ChooseItem(1);
         })
            .Do([&](Dialog& d) {
                CInfoGraphsPage& page = *Info(d).GetGraphsPage();
                EXPECT_EQ(page.GetAddOnType(), 0);
                EXPECT_EQ(shown(page), (std::vector<bool>{true, false, false, false}));
                // Hiding the graph also disabled it, so its return has to undo both.
                EXPECT_TRUE(page.Graph().IsWindowEnabled());
            })
            .Click(Dlg::kIdOk);
    });
}

}  // namespace
