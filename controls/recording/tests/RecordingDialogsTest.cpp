/*
 * Plays scripted sessions through the recording control's dialogs and checks the texts shown, the
 * enabled states, the values left in the dialog objects and the codes returned. Dialogs, message
 * boxes, file dialogs and help calls are queued on the fixture's ScriptedHost before the call that
 * opens them, because that call does not return until the dialog has ended. The checks on dialog
 * contents therefore run inside the script, and the checks on stored values after Run or DoModal.
 * The control's events are read from the sink, while plain effects such as a beep are read from
 * the host's log.
 */
#include <gtest/gtest.h>

#include "controls/recording/CRecordingDialogs.h"
#include "controls/recording/CommentTreatmentDlg.h"
#include "controls/recording/HeaderInfo.h"
#include "controls/recording/InfoDialog.h"
#include "controls/recording/SteadyKeypressDlg.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UserInput.h"

namespace {

using platform::ScriptedHost;
using rectest::ScratchFolder;
using rectest::ScriptedSink;

// The control with its own windows; the dialogs open over it.
class RecordingDialogsTest : public ::testing::Test {
protected:
    // The wall time is fixed because the file name suggested for a new recording is built from the
    // date; the real clock would make that check fail from one day to the next.
    RecordingDialogsTest() {
        clock.SetWallTime(platform::FromLocalDateTime({2024, 3, 5, 14, 7, 0}));
        control.SetSzAppPath(folder.File("app"));
    }
    // Runs after each test, so a queued dialog or message box that was never opened is reported
    // there and not carried into another test.
    void TearDown() override { host.Verify(); }

    // The order of the members matters: the loop is built on the clock, and the control on the
    // sink, the loop and the host. Members are destroyed in reverse, so the control goes while the
    // objects handed to it still exist.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    ScriptedSink sink;
    ScratchFolder folder;
    CRecordingCtrl control{sink, loop, host};
};

// The total is the record interval plus the block frequency times the records per block: 5 + 2.5 *
// 10 = 30.00 s. With the blocks off there is no total and the summary gives the interval alone.
TEST_F(RecordingDialogsTest, TimedSummaryFollowsTheRecordingBlocks) {
    SteadyKeypressDlg dlg(&control);
    dlg.m_fBlockFrequency = 2.5f;
    dlg.m_iRecordsPerBlock = 10;
    dlg.m_fRecordInterval = 5;
    host.ExpectDialog(211, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(326), "Total record time = 30.00 s");
            EXPECT_EQ(d.GetDlgItemText(324), "2.50");
            EXPECT_EQ(d.GetDlgItemText(325), "10");
            EXPECT_EQ(d.GetDlgItemText(243), "5.00");
            EXPECT_EQ(d.GetDlgItemText(321), "45");
            EXPECT_FALSE(d.GetDlgItem(371)->IsWindowVisible());  // no add-on
        });
        // The first click turns the blocks off, which empties and disables both block fields; the
        // second turns them on again.
        s.Click(323);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(326), "Recording every 5.00 s");
            for (uint32_t id : {324u, 325u}) {
                EXPECT_EQ(d.GetDlgItemText(id), "");
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled());
            }
        });
        s.Click(323);
        s.Do([](platform::Dialog& d) {
            // The frequency comes back as 1.60 and not as the 2.50 the dialog was opened with, and
            // OK then stores that 1.6.
            EXPECT_EQ(d.GetDlgItemText(324), "1.60");
            EXPECT_TRUE(d.GetDlgItem(324)->IsWindowEnabled());
        });
        s.Click(314);
    });
    EXPECT_EQ(dlg.Run(&control, 0, 0, 0, ""), platform::IDOK);
    EXPECT_EQ(dlg.m_bModified, 1);
    EXPECT_FLOAT_EQ(dlg.m_fBlockFrequency, 1.6f);
}

// The total record time is made of the block frequency, the records of a
// block and the record interval: it follows each of them as it is typed.
TEST_F(RecordingDialogsTest, TheTotalRecordTimeFollowsEveryFieldItIsMadeOf) {
    SteadyKeypressDlg dlg(&control);
    dlg.m_fBlockFrequency = 2;
    dlg.m_iRecordsPerBlock = 3;
    dlg.m_fRecordInterval = 10;
    struct Step {
        uint32_t field;
        const char* typed;
        const char* summary;
    };
    // The steps build on each other, as a field keeps what an earlier step typed. From 10 + 2 * 3
    // = 16, five records give 10 + 2 * 5 = 20, a frequency of 4 gives 10 + 4 * 5 = 30, one record
    // gives 14, a frequency of 2.5 gives 12.50, and an interval of 12 gives 14.50.
    const Step steps[] = {
        {SteadyKeypressDlg::kIdRecords, "5", "Total record time = 20.00 s"},
        {SteadyKeypressDlg::kIdFrequency, "4", "Total record time = 30.00 s"},
        {SteadyKeypressDlg::kIdRecords, "1", "Total record time = 14.00 s"},
        {SteadyKeypressDlg::kIdFrequency, "2.5", "Total record time = 12.50 s"},
        {SteadyKeypressDlg::kIdInterval, "12", "Total record time = 14.50 s"},
    };
    host.ExpectDialog(211, [&](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(326), "Total record time = 16.00 s");
        });
        for (const Step& step : steps) {
            // The step is captured by reference; that holds because the array lives until after
            // Run has played the script.
            s.Type(step.field, step.typed).Do([&step](platform::Dialog& d) {
                SCOPED_TRACE(std::to_string(step.field) + " " + step.typed);
                EXPECT_EQ(d.GetDlgItemText(326), step.summary);
            });
        }
        s.Click(SteadyKeypressDlg::kIdBlocks).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(326), "Recording every 12.00 s");
        });
        s.Click(314);
    });
    EXPECT_EQ(dlg.Run(&control, 0, 0, 0, ""), platform::IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fRecordInterval, 12.0f);
    // Blocks left off are stored as a frequency of 0, so the 2.5 typed before does not survive OK.
    EXPECT_FLOAT_EQ(dlg.m_fBlockFrequency, 0.0f);
}

// A count of records typed, then the blocks box unticked and ticked again:
// the box takes the focus before the field is checked, and the count typed
// comes back (one the field does not take gives way to the one before).
TEST_F(RecordingDialogsTest, TheRecordsTypedComeBackWhenTheBlocksAreTickedAgain) {
    struct Case {
        const char* typed;
        const char* shown;
        int32_t kept;
    };
    // 7 and 1000 are accepted and come back as typed. 0 and x are refused, so the 3 set before the
    // dialog opened is shown again and is also what OK stores.
    const Case cases[] = {{"7", "7", 7}, {"1000", "1000", 1000}, {"0", "3", 3}, {"x", "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SteadyKeypressDlg dlg(&control);
        dlg.m_fBlockFrequency = 2;
        dlg.m_iRecordsPerBlock = 3;
        dlg.m_fRecordInterval = 10;
        host.ExpectDialog(211, [&c](ScriptedHost::DialogScript& s) {
            s.Type(SteadyKeypressDlg::kIdRecords, c.typed);
            // One click as the page gives it: the box is clicked before the
            // field's own check, which the focus leaving it posts, runs.
            const auto click = [](platform::Dialog& d) {
                EXPECT_TRUE(
                    platform::UserInput::Click(*d.GetDlgItem(SteadyKeypressDlg::kIdBlocks)));
            };
            // The first click unticks the box with the typed count still unchecked, the second
            // ticks it again. Both go straight to the box so that nothing runs the field's posted
            // check ahead of the first click.
            s.Do(click).Do(click);
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(SteadyKeypressDlg::kIdRecords), c.shown);
                EXPECT_TRUE(d.GetDlgItem(SteadyKeypressDlg::kIdRecords)->IsWindowEnabled());
            });
            s.Click(314);
        });
        EXPECT_EQ(dlg.Run(&control, 0, 0, 0, ""), platform::IDOK);
        // Checked once per case, so that a script left unplayed is reported under the case it
        // belongs to.
        host.Verify();
        EXPECT_EQ(dlg.m_iRecordsPerBlock, c.kept);
        EXPECT_FLOAT_EQ(dlg.m_fBlockFrequency, 1.6f);
    }
}

// The limits are checked both when the focus leaves the field and when OK is pressed. The answer
// to the warning decides what happens to the text: Cancel puts the stored value back, OK keeps the
// text to be corrected. A refused value keeps the dialog open.
TEST_F(RecordingDialogsTest, RecordIntervalIsCheckedOnFocusLossAndOnOk) {
    SteadyKeypressDlg dlg(&control);
    dlg.m_fRecordInterval = 5;
    dlg.m_fBlockFrequency = 0;
    const std::string refused =
        "Recording Interval Error\nRecording Interval must be between 1.60 and 86400.00";
    host.ExpectDialog(211, [](ScriptedHost::DialogScript& s) {
        // Leaving the field: Cancel in the warning shows the stored value again.
        s.Type(243, "1");
        s.Key(platform::VK_TAB);
        s.Do([](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(243), "5.00"); });
        // OK: OK in the warning leaves the text for correction, in the field.
        s.Type(243, "90000");
        s.Click(314);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(243), "90000");
            EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), 243u);
        });
        // The upper limit itself is accepted, so this second press of OK ends the dialog.
        s.Type(243, "86400");
        s.Click(314);
    });
    // The warnings are answered in the order they come up: Cancel goes to the 1 refused on leaving
    // the field, OK to the 90000 refused on pressing OK.
    host.ExpectMessageBox(refused, platform::IDCANCEL);
    host.ExpectMessageBox(refused, platform::IDOK);
    EXPECT_EQ(dlg.Run(&control, 0, 0, 0, ""), platform::IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fRecordInterval, 86400.0f);
    EXPECT_EQ(dlg.m_bModified, 1);
}

// With recording type 0 the steady Pn controls and the interval are disabled, and the Pn value
// stays blank although 0.5 and its use were set beforehand.
TEST_F(RecordingDialogsTest, KeyPressDisablesSteadyPnAndIntervalAndAddOnOptionsReachTheMainWindow) {
    SteadyKeypressDlg dlg(&control);
    dlg.m_iRecordingType = 0;
    dlg.m_iUseSteadyPn = 1;
    dlg.m_fSteadyPnValue = 0.5f;
    host.ExpectDialog(211, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(287), "");
            for (uint32_t id : {286u, 287u, 243u}) {
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            }
            EXPECT_EQ(d.GetDlgItemText(371), "&Edit KFL options");
        });
        s.Click(371);
        s.Click(315);
    });
    EXPECT_EQ(dlg.Run(&control, 1, 7, 2, "kfl.kfl"), platform::IDCANCEL);
    // The event arrives although the dialog ended with Cancel: the options button acts when it is
    // clicked and does not wait for OK.
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"EditPluginRecordingOpts"});

    // An add-on the dialog does not know: not shown at all.
    SteadyKeypressDlg unknown(&control);
    EXPECT_EQ(unknown.Run(&control, 2, 0, 0, ""), 3);
}

// The list leaves out disabled treatments, so a position in the list is not a treatment index.
// Each row carries its index as item data: the rows 0, 1 and 2 stand for the treatments 0, 2 and
// 3.
TEST_F(RecordingDialogsTest, CommentTreatmentListsTheEnabledItemsOnly) {
    CommentTreatmentDlg dlg(&control);
    for (size_t k = 0; k < dlg.m_treatments.size(); ++k) {
        dlg.m_treatments[k] =
            RecordingTreatment{0, platform::Format("Plot %d", static_cast<int>(k + 1)),
                               k == 0 || k == 2 || k == 3 ? 1 : 0};
    }
    dlg.m_iTreatment = 2;
    host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            auto* list = d.GetDlgItemAs<platform::ComboBox>(276);
            ASSERT_EQ(list->GetCount(), 3);
            const char* names[] = {"Plot 1", "Plot 3", "Plot 4"};
            const intptr_t items[] = {0, 2, 3};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(list->GetLBText(k), names[k]);
                EXPECT_EQ(list->GetItemData(k), items[k]);
            }
            // Treatment 2 is the second enabled one, so it is preselected at position 1.
            EXPECT_EQ(list->GetCurSel(), 1);
            // No prompt: its text and button are gone and the dialog ends under the list.
            EXPECT_FALSE(d.GetDlgItem(375)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(371)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(371)->IsWindowEnabled());
            // The list is at 7, 97 dialog units (11, 158 pixels); its closed box is 21
            // pixels high.
            EXPECT_EQ(d.GetWindowRect().Height(), 158 + 21 + 11);
            EXPECT_EQ(d.GetWindowText(), "Select Treatment or Edit Comment");
        });
        // Position 2 is the row "Plot 4", whose item data is 3; that index, not the position, ends
        // up in m_iTreatment.
        s.Select(276, 2);
        s.Click(1);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_EQ(dlg.m_iTreatment, 3);

    CommentTreatmentDlg prompt(&control);
    prompt.m_szPrompt = "Batch Level 1\r\n\r\nChange the leaf";
    host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(),
                      "Select Treatment or Edit Comment [Batch Response Prompt]");
            EXPECT_EQ(d.GetDlgItemText(375), "Batch Level 1\r\n\r\nChange the leaf");
            EXPECT_TRUE(d.GetDlgItem(371)->IsWindowVisible());
        });
        // With a prompt the button is shown, and clicking it ends the dialog with the Cancel code.
        s.Click(371);
    });
    EXPECT_EQ(prompt.DoModal(), platform::IDCANCEL);
}

// Both dialogs use the same ids for the comment field and for OK, so one script serves them. The
// text is entered as characters, one more than fits: the 201st is dropped, and the first 200 are
// what OK stores.
TEST_F(RecordingDialogsTest, CommentEditsTakeAtMost200Characters) {
    const std::string typed(201, 'c');
    const auto script = [&](ScriptedHost::DialogScript& s) {
        s.Focus(210);
        s.TypeChars(typed);
        s.Do([](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(210).size(), 200u); });
        s.Click(1);
    };
    HeaderInfo header(&control);
    host.ExpectDialog(202, script);
    EXPECT_EQ(header.DoModal(), platform::IDOK);
    EXPECT_EQ(header.m_szComment, std::string(200, 'c'));

    CommentTreatmentDlg comment(&control);
    host.ExpectDialog(218, script);
    EXPECT_EQ(comment.DoModal(), platform::IDOK);
    EXPECT_EQ(comment.m_szComment, std::string(200, 'c'));
}

// The information button is clicked with the control already focused. The click returns once the
// dialog has closed, and the focus must then be on that button again.
TEST_F(RecordingDialogsTest, InformationShowsTheSummaryAndItsHelp) {
    control.SetFocus();
    host.ExpectDialog(206, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_NE(d.GetDlgItemText(226).find("Total Records taken = 0"), std::string::npos);
        });
        s.Click(306);
        s.Click(1);
    });
    host.ExpectHelp(control.GetHelpFilePath(), 20000);
    ASSERT_TRUE(platform::UserInput::Click(*control.GetButtonWindow(1004)));
    EXPECT_EQ(control.GetUi()->GetFocus(), control.GetButtonWindow(1004));
}

TEST_F(RecordingDialogsTest, CommentEnteredDuringARecordingIsHeldBackEscaped) {
    const std::string setPath = folder.File("user.set");
    CSetFile set(host, clock);
    set.CreateDefaultFile(setPath);
    set.m_Set.RecordingType = 0;
    set.m_Set.DataFileMode = 1;
    // The set has to be on disk before the control is told of it, because the control is given the
    // path and the set's id and not this object.
    ASSERT_EQ(set.DoSave(), 1);
    const std::string dataFile = folder.File("run.dat");
    control.SetPelnoConnected(1);
    control.SetFileInfo(setPath, 0, set.m_Set.Id);
    control.PelnoMode(40);

    host.ExpectDialog(201, [](ScriptedHost::DialogScript& s) { s.Click(314); });
    host.ExpectFileDialog(dataFile, [](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);  // a recording saves into its file
        // Month, day and two-digit year of the fixture's fixed clock, followed by an underscore.
        EXPECT_EQ(r.fileName, "030524_");
    });
    host.ExpectMessageBox("Create\n\"" + dataFile + "\" ?", platform::IDYES);
    ASSERT_EQ(control.StartRecording(0, 1), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);

    host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        // The text holds a real tab and a real line break. Both must come out as backslash
        // sequences, since the comment has to stay on one line of the data file; the tabs in the
        // treatment line are separators and remain real.
        s.Do([](platform::Dialog& d) { d.SetDlgItemText(210, "first\tsecond\r\nthird"); });
        s.Select(276, 1);
        s.Click(1);
    });
    control.ExtCommentTreat();
    EXPECT_EQ(control.GetDelayedWrite(),
              ";Comment=first\\tsecond\\nthird\r\n;Treatment=0\t2\t0\r\n");
    // Reading the held-back text also empties it, so the same comment is not handed out twice.
    EXPECT_EQ(control.GetDelayedWrite(), "");
}

}  // namespace

namespace {

TEST_F(RecordingDialogsTest, PromptBeepAndRaisingReachThePerson) {
    CRecordingDialogs dialogs(control);
    dialogs.Beep(1000, 200);
    dialogs.BringMainWindowToFront();
    // Neither call needs an expectation beforehand; the host logs them in call order, with the
    // beep's first argument as the text and its second as the caption.
    ASSERT_EQ(host.Log().size(), 2u);
    EXPECT_EQ(host.Log()[0].kind, "beep");
    EXPECT_EQ(host.Log()[0].text, "1000");
    EXPECT_EQ(host.Log()[0].caption, "200");
    EXPECT_EQ(host.Log()[1].kind, "front");
}

}  // namespace
