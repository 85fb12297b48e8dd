/*
 * Checks what a recording control reports about itself: formatted durations, values read by
 * numeric code, menu and button states, the summary text and the display of an add-on module's
 * phases. The fixtures build a set file, link a response or batch file where the type needs one,
 * save it and prepare the control; a test then drives the control with the calls the main window
 * would make. Files are saved before Prepare, and recordings are commenced before records or
 * add-on phases are reported. Outgoing events collect in a shared sink, which the add-on helper
 * empties so that a test sees its own events.
 */
#include <string>
#include <utility>
#include <vector>

#include "controls/recording/tests/RecordingTestSupport.h"

namespace rectest {
namespace {

TEST(RecordingDurationTest, SecondsAndPairs) {
    // A single duration stays in seconds up to 60 and turns into minutes and seconds above that,
    // with no step to hours: 3600 gives 60:00. The seconds form rounds, so 59.6 gives 60s, while
    // the minutes form drops the fraction, so 125.9 gives 2:05. In a pair the total picks the form
    // of both parts: 30 of 90 reads 0:30 of 1:30m, but 0 of 60 keeps plain seconds.
    struct Case {
        double seconds;
        double total;  // < 0: a single duration
        const char* text;
    } cases[] = {
        {0, -1, "0s"},
        {60, -1, "60s"},
        {59.6, -1, "60s"},
        {61, -1, "1:01"},
        {125.9, -1, "2:05"},
        {3600, -1, "60:00"},
        {30, 90, "0:30 of 1:30m"},
        {15, 45, "15 of 45s"},
        {0, 60, "0 of 60s"},
        {61, 61, "1:01 of 1:01m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.total < 0 ? CRecordingCtrl::FormatDuration(c.seconds)
                              : CRecordingCtrl::FormatDuration(c.seconds, c.total),
                  c.text);
    }
}

// Prepares a recording without commencing it, so a test can read values from the prepared state or
// go on to commence it.
class RecordingInfoTest : public RecordingFixture {
protected:
    // Prepares a recording of the type from one set of known values.
    void PrepareType(int type, const std::string& name) {
        CSetFile& set = NewSet(type);
        // The numbers differ from each other and from those in the response below, so a value read
        // back shows its source: an interval of 2.5 comes from the set and 5 from the response,
        // and likewise 0.5 and 0.75 for SteadyPnValue.
        set.m_Set.RecordInterval = 2.5f;
        set.m_Set.BlockFrequency = 1.5f;
        set.m_Set.RecordsPerBlock = 4;
        set.m_Set.SettleTime = 30;
        set.m_Set.UseSteadyPn = 1;
        set.m_Set.SteadyPnValue = 0.5f;
        int32_t id = 0;
        // SaveResponse fills id as well as returning the path, so it has to finish before the link
        // is built from both.
        const std::string rsp = SaveResponse(name + ".rsp", {0, 2}, 1, id, [](Response& r) {
            r.RecordInterval = 5;
            r.UseSteadyPn = 1;
            r.SteadyPnValue = 0.75f;
            r.CO2ControlType = 3;
            r.H2OControlType = 2;
            r.Levels[0].Settle = 40;
        });
        set.m_Set.Response = SetFileLink{0, id, rsp};
        // A batch puts one more file between the set and the response: its first level points to
        // the response, and the set's link is replaced by one to the batch file, with 0 as the id.
        // The expected values for codes 12 and 13 are 1 for the batch and 0 for the plain
        // response.
        if (type == CRecordingCtrl::kTypeBatch) {
            CBatchResponseFile batch(host, clock);
            batch.path = folder.File(name + ".rsb");
            BatchLevel& level = RecordsResponse(batch.levels[0], rsp, id);
            level.AutoSettle = 1;
            level.ForceZero = 1;
            // A failing ASSERT_EQ returns from the enclosing function without a value, so this
            // helper has to stay void.
            ASSERT_EQ(batch.DoSave(0), 1);
            set.m_Set.Response = SetFileLink{0, 0, batch.path};
        }
        // The set is saved last, once its link is final, and Prepare follows.
        SaveSet();
        ASSERT_EQ(Prepare(folder.File(name + ".dat")), 1);
    }
};

TEST_F(RecordingInfoTest, ValuesByCodeForEachKind) {
    // It must differ from every genuine value in the table, since getting it back means the code
    // has no value for that kind. Minus one would not do: code 1 answers -1 when there is no
    // recording.
    constexpr float E = -7;  // the caller's error value
    struct Case {
        const char* name;
        int type;
        // Pairs of information code and expected value. A code left out of a row is not checked
        // for that kind.
        std::vector<std::pair<int, float>> values;
    } cases[] = {
        {"none", -1, {{0, 100}, {1, -1}, {2, 1.6f}, {4, 0}, {6, E}, {7, 0}, {11, E}, {14, E}}},
        {"key press",
         CRecordingCtrl::kTypeKeyPress,
         {{0, 201},
          {1, 0},
          {2, 0},
          {3, 0},
          {4, 0},
          {5, 0},
          {6, E},
          {7, 0},
          {8, 0},
          {9, 0},
          {10, 0},
          {12, 0},
          {13, 0},
          {14, E}}},
        {"timed",
         CRecordingCtrl::kTypeTimed,
         {{0, 201},
          {1, 2},
          {2, 2.5f},
          {3, 0.5f},
          {4, 0},
          {5, 30},
          {6, E},
          {7, 1.5f},
          {8, 4},
          {9, 0},
          {10, 0},
          {11, E},
          {14, E},
          {99, E}}},
        {"response",
         CRecordingCtrl::kTypeResponse,
         {{1, 3},
          {2, 5},
          {3, 0.75f},
          {4, 3},
          {5, 120},
          {6, 1},
          {7, 0},
          {8, 0},
          {9, 2},
          {10, 3},
          {12, 0},
          {13, 0},
          {14, 40}}},
        {"batch", CRecordingCtrl::kTypeBatch, {{1, 10}, {6, 1}, {12, 1}, {13, 1}, {14, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row runs before anything is prepared and shows the answers without a
        // recording, such as 100 for code 0, where a prepared key press or timed recording gives
        // 201.
        if (c.type != -1) {
            PrepareType(c.type, c.name);
        }
        for (const auto& [code, value] : c.values) {
            SCOPED_TRACE(code);
            EXPECT_FLOAT_EQ(control.GetRecordingInfo(static_cast<int16_t>(code), E), value);
        }
        // Ends the prepared recording so that the next row starts with none. The values are read
        // between Prepare and this call, without CommenceRecording.
        control.StartRecording(-4, 0);
    }
}

TEST_F(RecordingInfoTest, SettleTimeOfAnAutomaticLevelAfterAZeroing) {
    PrepareType(CRecordingCtrl::kTypeResponse, "settle");
    // Level 1 settles 40 s; after a zero the response's 120 s rule.
    EXPECT_DOUBLE_EQ(control.GetSettleTime(40, 0, 0), 40);
    // The first argument is a mode: 40 is plain measuring and 5 a zero. The same response thus
    // answers 40 from its level or 120 after the zero.
    EXPECT_DOUBLE_EQ(control.GetSettleTime(5, 0, 0), 120);
    control.StartRecording(-4, 0);
    PrepareType(CRecordingCtrl::kTypeTimed, "settle2");
    // A timed recording has no response to apply the 120 s rule, so even after a zero the set's
    // own SettleTime of 30 counts.
    EXPECT_DOUBLE_EQ(control.GetSettleTime(5, 0, 0), 30);
}

TEST_F(RecordingInfoTest, MenuFollowsTheButtons) {
    // Starting with a known text shows whether a call writes to the caption. The four calls
    // without a recording leave it alone.
    std::string caption = "unchanged";
    EXPECT_EQ(control.GetMenuEnabled(1000, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1004, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1003, -5, caption), 0);
    // The second argument is the answer for a code the menu does not handle here, so -5 means not
    // handled, while 0 means handled but disabled.
    EXPECT_EQ(control.GetMenuEnabled(1006, -5, caption), -5);
    EXPECT_EQ(caption, "unchanged");

    PrepareType(CRecordingCtrl::kTypeTimed, "menu");
    ASSERT_EQ(control.CommenceRecording(), 1);
    control.PelnoMode(40);
    // Before the start press 1011 is enabled and 1002 disabled; after the press and the settle the
    // two have changed places.
    EXPECT_EQ(control.GetMenuEnabled(1003, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1011, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1002, -5, caption), 0);
    // With 1 the press skips the check on data lines since the last zero, so one mode 40 line is
    // enough here.
    control.ExtReadyPressed(1);
    control.SettleOver();
    EXPECT_EQ(control.GetMenuEnabled(1011, -5, caption), 0);
    EXPECT_EQ(control.GetMenuEnabled(1002, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1012, -5, caption), 1);
    EXPECT_EQ(control.GetMenuEnabled(1010, -5, caption), 0);
    EXPECT_EQ(caption, "Add-On");
}

TEST_F(RecordingInfoTest, SummaryOfATimedRecording) {
    PrepareType(CRecordingCtrl::kTypeTimed, "summary");
    ASSERT_EQ(control.CommenceRecording(), 1);
    control.ExtReadyPressed(1);
    // Both records go to Plot 1, which gives its count of 2, the total of 2 and the block progress
    // 2 of 4. The other nine plots are still listed, with 0 records.
    control.RecordTaken(2);
    control.RecordTaken(2);
    std::string list = "\r\nTreaments\r\nPlot 1\t2 Records\r\n";
    for (int k = 2; k <= 10; ++k) {
        list += platform::Format("Plot %d\t0 Records\r\n", k);
    }
    EXPECT_EQ(control.GetRecordingSummary(),
              "Timed Recording\r\nTotal Records taken = 2\r\n\r\nDetails\r\n4 Records @ 1.50 s "
              "every 2.50 s\r\nBlock progress = 2 of 4\r\nSteadyPN = 0.50\r\n" +
                  list + "\r\n\r\nRecording to:\r\n" + folder.File("summary.dat"));
}

// The add-on module's phases and its record button.
class RecordingAddOnTest : public RecordingInfoTest {
protected:
    // Brings a timed recording with add-on type 1 past its settle. The order matters: the start
    // press needs a commenced recording, and SettleOver ends the settle which that press began.
    void StartTimedWithAddOn() {
        NewSet(CRecordingCtrl::kTypeTimed);
        SaveSet();
        ASSERT_EQ(Prepare(folder.File("kfl.dat"), 1), 1);
        ASSERT_EQ(control.CommenceRecording(), 1);
        control.PelnoMode(40);
        control.ExtReadyPressed(1);
        control.SettleOver();
        // Drops the events of the setup, so that tests can compare the sink with exactly what
        // their own calls send.
        sink.Take();
    }
};

TEST_F(RecordingAddOnTest, ActionOfAnotherModuleResetsTheState) {
    StartTimedWithAddOn();
    // The time left is passed in days and the length in seconds: 10.0 / 86400 is 10 s, so 50 of
    // the 60 s have passed.
    EXPECT_EQ(control.PluginAction(1, 301, 102, 10.0 / 86400, 60), 1);
    EXPECT_EQ(control.GetAddOnActionState(), 301);
    EXPECT_EQ(control.GetAddOnText(), "Settle [50 of 60s]");
    EXPECT_EQ(control.GetStatusLine(), "KFL Working");

    // Type 0 is not the module in use, so the call is refused with 0, yet it still takes the state
    // from 301 back to the idle 199.
    EXPECT_EQ(control.PluginAction(0, 250, 101, 0, 0), 0);
    EXPECT_EQ(control.GetAddOnActionState(), 199);

    // The matching type is accepted, but progress 105 marks the end of a phase, so the state is
    // idle and the text empty.
    EXPECT_EQ(control.PluginAction(1, 250, 105, 0, 0), 1);
    EXPECT_EQ(control.GetAddOnActionState(), 199);
    EXPECT_EQ(control.GetAddOnText(), "");
}

// After each record the main window reports the record phase for the add-on
// type in use, none included: without an add-on the phase shows nothing.
TEST_F(RecordingInfoTest, RecordPhaseWithAndWithoutAddOn) {
    struct Case {
        int addOn;
        int action;
        int result;
    } cases[] = {
        {0, 250, 1},
        {0, 1001, 0},  // adaptations belong to the module alone
        {1, 250, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "add-on " << c.addOn << ", action " << c.action);
        NewSet(CRecordingCtrl::kTypeKeyPress);
        SaveSet();
        // The name carries both numbers of the row, so each run records to a file of its own, for
        // example phase0-250.dat.
        ASSERT_EQ(
            Prepare(folder.File(platform::Format("phase%d-%d.dat", c.addOn, c.action)), c.addOn),
            1);
        ASSERT_EQ(control.CommenceRecording(), 1);
        control.PelnoMode(40);
        EXPECT_EQ(control.PluginAction(static_cast<int16_t>(c.addOn),
                                       static_cast<int16_t>(c.action), 101, 0, 0),
                  c.result);
        control.SetPluginButtonState(199, 0, 0, 0);
        control.RecordTaken(4);
        EXPECT_EQ(control.GetInstructionLine(), "Record Taken.");
        EXPECT_EQ(control.GetAddOnText(), "");
        EXPECT_EQ(control.GetStatusLine(), "");
        // The Stop button asks first. Yes ends this recording, which lets the next row prepare
        // another one.
        host.ExpectMessageBox("Stop Recording?", platform::IDYES);
        control.OnButtonClicked(CRecordingCtrl::kStop);
        sink.Take();
    }
}

// A zero's settle stretches an adaptation past its length: the time left
// then exceeds it, and the count shows 0 until the adaptation runs again.
TEST_F(RecordingAddOnTest, AStretchedPhaseCountsFromZero) {
    StartTimedWithAddOn();
    // The count is the length less the time left, held at 0 from below: 10 - 42 gives 0, 10 - 4
    // gives 6 and 10 - 0 gives 10. Several actions share this rule and differ in the label.
    struct Case {
        int action;
        double left;
        const char* text;
    } cases[] = {
        {1001, 42, "Dark Adapt [0 of 10s]"},    {1001, 10, "Dark Adapt [0 of 10s]"},
        {1001, 4, "Dark Adapt [6 of 10s]"},     {1001, 0, "Dark Adapt [10 of 10s]"},
        {1003, 25, "Far Red Adapt [0 of 10s]"}, {300, 11, "Settle [0 of 10s]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(control.PluginAction(1, static_cast<int16_t>(c.action), 102, c.left / 86400, 10),
                  1);
        EXPECT_EQ(control.GetAddOnText(), c.text);
    }
}

TEST_F(RecordingAddOnTest, ButtonCaptionsByAction) {
    StartTimedWithAddOn();
    // For action 0 the modifier picks the caption, and one without a caption, such as 9, shows
    // Err! on a button that stays visible. Actions 2 and 3 end an adaptation and become the prompt
    // state themselves. Action 7 is accepted as well, but hides the button and sets the prompt
    // state to -1000.
    struct Case {
        int action;
        int modifier;
        const char* caption;
        int prompt;
        bool shown;
    } cases[] = {
        {0, 0, "Fo", 0, true},    {0, 2, "Fv/Fm", 0, true},  {0, 40, "Fo'", 0, true},
        {0, 9, "Err!", 0, true},  {2, 0, "End DA", 2, true}, {3, 0, "End LA", 3, true},
        {7, 0, "", -1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(control.SetPluginButtonState(c.action, 1, 0, static_cast<int16_t>(c.modifier)),
                  1);
        EXPECT_EQ(control.GetButton(CRecordingCtrl::kAddOn).caption, c.caption);
        EXPECT_EQ(control.GetAddOnPromptState(), c.prompt);
        EXPECT_EQ(control.GetButton(CRecordingCtrl::kAddOn).shown, c.shown);
    }
}

TEST_F(RecordingAddOnTest, PressTakesTheFinalRecord) {
    StartTimedWithAddOn();
    control.SetPluginButtonState(0, 1, 0, 3);
    EXPECT_TRUE(control.GetButton(CRecordingCtrl::kAddOn).enabled);
    // The press sends the event and disables the button in the same call.
    control.ExtPluginRecordPressed(1);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"TakeTerminalPluginRecord(1,1,2,)"});
    EXPECT_FALSE(control.GetButton(CRecordingCtrl::kAddOn).enabled);
    // Disabled now: a second press does nothing.
    control.ExtPluginRecordPressed(1);
    EXPECT_TRUE(sink.Take().empty());
}

// A manual level with the module: Multi is there once the level has
// settled, goes while the module records and waits after the level's
// record, and comes back when the module is idle again.
TEST_F(RecordingAddOnTest, MultiWaitsWhileTheModuleWorks) {
    int32_t id = 0;
    const std::string rsp = SaveResponse("manual.rsp", {0, 1}, 0, id);
    NewSet(CRecordingCtrl::kTypeResponse);
    set.m_Set.Response = SetFileLink{0, id, rsp};
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("multi.dat"), 1), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);
    control.PelnoMode(40);
    control.ExtReadyPressed(1);
    control.SettleOver();
    control.RecordTaken(3);
    // The rows run on one recording, so each starts from the state the row before it left. A
    // progress of 101 or 102 keeps the module busy; 105 ends the phase and frees Multi again.
    struct Step {
        int action;
        int progress;
        bool multi;
    };
    const Step steps[] = {
        {250, 101, false}, {300, 101, false}, {300, 102, false},
        {300, 105, true},  {270, 101, false}, {199, 105, true},
    };
    std::string caption;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.action << " " << s.progress);
        control.PluginAction(1, static_cast<int16_t>(s.action), static_cast<int16_t>(s.progress),
                             5.0 / 86400, 10);
        EXPECT_EQ(control.GetButton(CRecordingCtrl::kMulti).enabled, s.multi);
        // The menu has to agree with the button. It answers 0 and not the default -5, because
        // Multi is a code it handles even while disabled.
        EXPECT_EQ(control.GetMenuEnabled(CRecordingCtrl::kMulti, -5, caption), s.multi ? 1 : 0);
    }
}

TEST_F(RecordingAddOnTest, AdaptationHandledAtOnceConfirmsWithoutADialog) {
    StartTimedWithAddOn();
    // The two calls differ in the third argument alone, 0 and then 2. No message box is scripted,
    // and together they send a single event.
    control.SetPluginButtonState(2, 1, 0, 0);
    control.SetPluginButtonState(2, 1, 2, 0);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"PluginActionWanted(1,2,6)"});
}

}  // namespace
}  // namespace rectest

namespace rectest {
namespace {

TEST_F(RecordingInfoTest, HelpOpensTheRecordingContextWhateverIsAsked) {
    const std::string help = folder.File("app") + "/Help/Recording.hlp";
    EXPECT_EQ(control.GetHelpFileName(), help);
    // One expectation for each GetHelp call: arguments 5 and 0 both lead to context 20000.
    host.ExpectHelp(help, 20000);
    host.ExpectHelp(help, 20000);
    control.GetHelp(5);
    control.GetHelp(0);
}

}  // namespace
}  // namespace rectest
