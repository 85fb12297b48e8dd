// The recalculation's panels drawn on the recording canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "analysis/dialogs/CRecalProgressWnd.h"
#include "analysis/dialogs/CRecalRecalVarsWnd.h"
#include "analysis/dialogs/CRecalValueStatic.h"
#include "analysis/dialogs/CRecalVarsWnd.h"
#include "analysis/dialogs/tests/RecalFixture.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CRecordingItem.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/UiFixture.h"

namespace {

using platform::Rect;

void Paint(platform::Window& window, platform::RecordingCanvas& canvas) {
    window.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
}

struct Panels : platform::UiTest {
    platform::Window dialog{ui, "PELNO-2 Photosynthesis Recalculation"};
};

TEST_F(Panels, ValueStaticTurnsBlueWhenTheValueChanges) {
    struct Case {
        float value;
        int reset;
        int changed;
        const char* text;
    };
    // In order, on one static.
    const Case cases[] = {
        {CRecalValueStatic::kNoValue, 1, 0, ""},
        {5.0f, 1, 0, "5.00"},
        {6.0f, 0, 1, "6.00"},
        {6.0f, 0, 0, "6.00"},
        {7.5f, 0, 1, "7.50"},
        {8.0f, 1, 0, "8.00"},
    };
    CRecalValueStatic value;
    value.Create(dialog, 2036, Rect{0, 0, 60, 16});
    for (const Case& c : cases) {
        value.SetValue(c.value, c.reset);
        EXPECT_EQ(value.IsChanged(), c.changed) << c.text;
        EXPECT_EQ(value.GetText(), c.text);
        platform::RecordingCanvas canvas;
        Paint(value, canvas);
        const platform::Primitive* fill = canvas.FillAt({5, 5});
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->brush.color, c.changed == 1
                                         ? platform::Rgb(0, 0, 255)
                                         : platform::GetSysColor(platform::COLOR_BTNFACE));
    }
    value.SetFormat("%.0f");
    EXPECT_EQ(value.GetText(), "8");
    value.ClearValue();
    EXPECT_EQ(value.GetText(), "");
}

TEST_F(Panels, RecordValuesTakeTheAnalysisAirFromReferenceAndDifference) {
    CRecalLine line;
    ASSERT_EQ(
        line.Parse(recalfiles::Record(30, 1, 4).substr(0, recalfiles::Record(30, 1, 4).size() - 2),
                   kNoLineType, nullptr),
        1);
    CRecalVarsWnd vars;
    vars.SetRecord(line);
    EXPECT_EQ(vars.GetText(), "14/03 09:30:01");
    EXPECT_FLOAT_EQ(vars.GetValues()[0], 365.2f);
    EXPECT_FLOAT_EQ(vars.GetValues()[1], 365.2f - 12.4f);
    EXPECT_FLOAT_EQ(vars.GetValues()[2], 18.3f);
    EXPECT_FLOAT_EQ(vars.GetValues()[3], 18.3f + 4.2f);
}

TEST_F(Panels, LeafTemperatureSources) {
    const std::pair<int, const char*> cases[] = {
        {0, "EB"}, {1, "Therm"}, {2, "IR"}, {3, "ERR [3]"}, {-1, "ERR [-1]"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(CRecalRecalVarsWnd::GetLeafTempSourceText(code), text);
    }
    CRecalRecalVarsWnd recal;
    recal.HideRecalculated();
    EXPECT_EQ(recal.IsShowingRecalculated(), 1) << "nothing to hide without a line";
    CRecalLine line;
    std::string record = recalfiles::Record(30, 1, 4);
    record.replace(record.find("\t1\t26.40"), 8, "\t3\t26.40");
    ASSERT_EQ(line.Parse(record.substr(0, record.size() - 2), kNoLineType, nullptr), 1);
    recal.SetRecalLine(line, 0);
    recal.Create(dialog, 2067, Rect{0, 0, 340, 130});
    platform::RecordingCanvas canvas;
    Paint(recal, canvas);
    EXPECT_NE(canvas.FindText("26.40 [ERR [3]]"), nullptr);
    recal.HideRecalculated();
    EXPECT_EQ(recal.IsShowingRecalculated(), 0);
}

TEST_F(Panels, ProgressButtonsArePlacedAtTheFirstPaint) {
    CRecalProgressWnd progress;
    progress.Create(dialog, 2000, Rect{0, 300, 600, 380},
                    platform::WS_CHILD | platform::WS_VISIBLE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(progress.Button(i).GetWindowRect(), (Rect{0, 0, 10, 10}));
        EXPECT_FALSE(progress.Button(i).IsWindowEnabled());
    }
    platform::RecordingCanvas canvas;
    Paint(progress, canvas);
    EXPECT_GT(progress.Button(0).GetWindowRect().Width(), 10);
    EXPECT_EQ(progress.Button(2).GetWindowRect().right, 600);
    progress.SetSessionCount(2);
    EXPECT_TRUE(progress.Button(1).IsWindowEnabled());

    // Its buttons ask the dialog for a page of the Information dialog.
    std::vector<std::pair<uintptr_t, intptr_t>> asked;
    dialog.On(CRecalProgressWnd::UM_SHOW_SESSION_VIEW, [&](uintptr_t w, intptr_t l) {
        asked.emplace_back(w, l);
        return 1;
    });
    EXPECT_EQ(progress.SendMessage(CRecalPanelButton::UM_PANEL_BUTTON, 1026, 0), 0);
    for (uintptr_t id : {1023u, 1024u, 1025u}) {
        EXPECT_EQ(progress.SendMessage(CRecalPanelButton::UM_PANEL_BUTTON, id, 0), 1);
    }
    loop.RunUntilIdle();
    EXPECT_EQ(asked, (std::vector<std::pair<uintptr_t, intptr_t>>{{100, 0}, {100, 3}, {100, 4}}));

    progress.Reset(1, 1);
    EXPECT_FALSE(progress.Button(0).IsWindowEnabled());
}

TEST_F(Panels, RecordingButtonNamesTheRecordingType) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Keypress"}, {"1", "Recording Type not understood"}, {"2", "Timed"},
        {"3", "Response"}, {"4", "Recording Type not understood"}, {"10", "Batch Response"},
    };
    CRecalProgressWnd progress;
    progress.Create(dialog, 2000, Rect{0, 300, 600, 380},
                    platform::WS_CHILD | platform::WS_VISIBLE);
    for (const auto& [type, caption] : cases) {
        CRecordingItem item;
        ASSERT_EQ(item.Parse(std::string(type) + "\t1.00\t0.00\t0\t0.00", 7, nullptr), 1);
        progress.ShowRecording(item);
        EXPECT_EQ(progress.Button(2).GetWindowText(), caption) << type;
    }
    progress.ShowRecording(CRecordingItem{});
    EXPECT_EQ(progress.Button(2).GetWindowText(), "Recording Type not understood");
    progress.Reset(1, 1);
    EXPECT_EQ(progress.Button(2).GetWindowText(), "Recording");
}

TEST_F(Panels, CountersAndALongComment) {
    testfiles::ScratchFolder folder;
    CRecordFileReader reader(host);
    const std::string input = folder.Write("in.dat", recalfiles::TwoSessions());
    ASSERT_EQ(reader.Open(input, 8000), 1);
    ASSERT_EQ(reader.Load(nullptr, 0), 1);
    CRecalProgressWnd progress;
    progress.Create(dialog, 2000, Rect{0, 300, 500, 380},
                    platform::WS_CHILD | platform::WS_VISIBLE);
    progress.SetSessionCount(reader.GetSessionCount());
    progress.ShowCounters(reader.GetSession(1, 1, 0), 0);
    EXPECT_EQ(progress.GetCountersText(), "Session 2 of 2\r\nRecord 4 of 4\r\n");

    CCommentItem comment;
    const std::string words(200, 'w');
    ASSERT_EQ(comment.Parse(words, 6, nullptr), 1);
    progress.ShowComment(1, comment);
    EXPECT_EQ(progress.GetHighlight(2), 1);
    platform::RecordingCanvas canvas;
    Paint(progress, canvas);
    bool cut = false;
    for (const std::string& text : canvas.Texts()) {
        cut = cut ||
              (text.size() > 3 && text.substr(text.size() - 3) == "..." && text.find("www") == 0);
    }
    EXPECT_TRUE(cut);
    EXPECT_NE(canvas.FindText("Session 2 of 2"), nullptr);
}

// A run whose progress shows on a panel, as the dialog's does; what the
// panel held after each counters and treatment update.
class PanelView : public TestRecalView {
public:
    PanelView(CRecalProgressWnd& panel, CRecordFileReader& reader)
        : m_panel(panel), m_reader(reader) {}
    void ShowCounters(int keep) override {
        m_panel.ShowCounters(m_reader.GetCurrentSession(), keep);
        counters.push_back(m_panel.GetCountersText());
    }
    void ShowTreatment(int flag, int keep) override {
        m_panel.ShowTreatment(flag, keep, m_reader.GetCurrentSession().GetCurrentTrtBlockInfo());
        if (keep != 0) {
            treatments.push_back(m_panel.GetLine(1));
        }
    }
    std::vector<std::string> counters;
    std::vector<std::string> treatments;

private:
    CRecalProgressWnd& m_panel;
    CRecordFileReader& m_reader;
};

// A response session (type 3): two response blocks, the first with levels
// stored as 0 and 1, the second with one level; a record of probe type 2
// between them.
std::string ResponseSession() {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    std::string head = recalfiles::SessionHead(";[SESSIONTIME]=", 30, "3");
    head.insert(head.find(";[TRTBLOCK]="),
                ";ResponseDetails=1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tA\r\n");
    s += head;
    s += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    s += ";Treatment=3\t1\t0\r\n";
    s += ";ResponseLevel=0\t400\t10.5\t25\t1000\t0\r\n";
    s += recalfiles::Record(30, 1, 4) + recalfiles::Record(30, 2, 2);
    s += ";ResponseLevel=1\t800\t10.5\t25\t1000\t0\r\n";
    s += recalfiles::Record(30, 3, 5);
    s += ";ResponseDetails=1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tB\r\n";
    s += ";ResponseLevel=0\t400\t10.5\t25\t1000\t0\r\n";
    s += recalfiles::Record(30, 4, 4);
    return s;
}

// The batch-response file of the export tests, with block settings.
std::string BatchSession() {
    std::string s = testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/batch-two-levels.dat");
    const size_t columns = s.find(";MTH");
    s.insert(s.find("\r\n", columns) + 2, ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n");
    return s;
}

// The two-session file with a treatment chosen in the second session too.
std::string TwoSessionsWithTreatments() {
    std::string s = recalfiles::TwoSessions();
    const std::string controlB2 = ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    s.insert(s.rfind(controlB2) + controlB2.size(), ";Treatment=3\t2\t0\r\n");
    return s;
}

struct Walk {
    std::vector<std::string> counters;
    std::vector<std::string> treatments;
    // The panel at each pause and at the end.
    std::vector<std::string> atPauses;
};

// The file recalculated with every pause accepted, the panel kept up to
// date as the dialog keeps it.
Walk WalkWithPanel(platform::Window& dialog, platform::ScriptedHost& host, const std::string& text,
                   size_t runBytes) {
    testfiles::ScratchFolder folder;
    const std::string input = folder.Write("in.dat", text);
    CRecordFileReader reader(host);
    EXPECT_EQ(reader.Open(input, 8000), 1);
    EXPECT_EQ(reader.Load(nullptr, 0), 1) << reader.GetStatusCode() << " " << reader.GetLastLine();
    CRecalProgressWnd progress;
    progress.Create(dialog, 2000, Rect{0, 300, 600, 380},
                    platform::WS_CHILD | platform::WS_VISIBLE);
    progress.SetSessionCount(reader.GetSessionCount());
    PanelView view(progress, reader);
    CRecalRun run(host, reader, view, res::TabrixStringTable());
    run.SetProcessingOptions(0);
    run.SetRunBytes(runBytes);
    run.Start(input, folder.File("out.mod"));
    std::vector<std::string> atPauses;
    const auto look = [&] { atPauses.push_back(progress.GetCountersText() + progress.GetLine(1)); };
    while (run.IsRunning() == 1) {
        look();
        run.OnOk();
    }
    look();
    return {view.counters, view.treatments, atPauses};
}

// The file of the batch tests' kind: one treatment, many records.
std::string ManyRecords() {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    s += recalfiles::SessionHead(";[SESSIONTIME]=", 30);
    s += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    s += ";Treatment=3\t1\t0\r\n";
    for (int sec = 0; sec < 40; ++sec) {
        s += recalfiles::Record(30, sec, sec % 5 == 4 ? 2 : 4);
    }
    return s;
}

// Inside a run of records the panel may be brought up to date once, at its
// end: what it shows at every pause and at the end is as record by record,
// and the updates it did get are among those of the walk record by record.
TEST_F(Panels, RunsUpdateThePanelAtTheirEnd) {
    for (const std::string& file :
         {ManyRecords(), ResponseSession(), BatchSession(), TwoSessionsWithTreatments()}) {
        const Walk lines = WalkWithPanel(dialog, host, file, 0);
        for (size_t runBytes : {size_t{1}, size_t{300}, kRecalRunBytes}) {
            SCOPED_TRACE(runBytes);
            const Walk runs = WalkWithPanel(dialog, host, file, runBytes);
            EXPECT_EQ(runs.atPauses, lines.atPauses);
            // In the same order.
            auto next = lines.counters.begin();
            for (const std::string& counters : runs.counters) {
                next = std::find(next, lines.counters.end(), counters);
                ASSERT_NE(next, lines.counters.end()) << counters;
            }
            EXPECT_EQ(runs.counters.back(), lines.counters.back());
            ASSERT_FALSE(runs.treatments.empty());
            EXPECT_EQ(runs.treatments.back(), lines.treatments.back());
            for (const std::string& row : runs.treatments) {
                EXPECT_NE(std::find(lines.treatments.begin(), lines.treatments.end(), row),
                          lines.treatments.end())
                    << row;
            }
        }
    }
    // Many records of one treatment: fewer updates, the same last one (the
    // last record, of another probe, shows none).
    const Walk lines = WalkWithPanel(dialog, host, ManyRecords(), 0);
    const Walk runs = WalkWithPanel(dialog, host, ManyRecords(), kRecalRunBytes);
    EXPECT_EQ(lines.treatments.size(), 32u);
    EXPECT_LT(runs.treatments.size(), lines.treatments.size());
    EXPECT_EQ(runs.treatments.back(), "Plot 1 [39 of 40]");
}

// What the panel shows at each recalculable record: the counters of
// response and batch-response sessions, and the treatment row, which counts
// the records of its treatment met so far in the run (records of other probe
// types among them) out of those the file holds.
TEST_F(Panels, CountersAndTreatmentRowFollowTheFile) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> counters;  // none: not looked at
        std::vector<std::string> treatments;
    };
    const Case cases[] = {
        // The level is shown one higher than stored.
        {"response",
         ResponseSession(),
         {"Session 1 of 1\r\nRecord 1 of 4\r\nR 1 of 2\r\nRL [1] 1 of 2\r\n",
          "Session 1 of 1\r\nRecord 3 of 4\r\nR 1 of 2\r\nRL [2] 2 of 2\r\n",
          "Session 1 of 1\r\nRecord 4 of 4\r\nR 2 of 2\r\nRL [1] 1 of 1\r\n"},
         {"Plot 1 [1 of 4]", "Plot 1 [3 of 4]", "Plot 1 [4 of 4]"}},
        // As stored; the first counters come with the batch details line. A
        // treatment chosen again goes on counting.
        {"batch response",
         BatchSession(),
         {"Session 1 of 1\r\nRecord 0 of 6\r\nBL=1 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 1 of 6\r\nBL=1 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 2 of 6\r\nBL=1 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 3 of 6\r\nBL=1 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 4 of 6\r\nBL=2 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 5 of 6\r\nBL=2 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n",
          "Session 1 of 1\r\nRecord 6 of 6\r\nBL=2 of 2\r\nBLR=1 of 1\r\nRL [0] 1 of 1\r\n"},
         {"Bed 2 [1 of 2]", "Bed 1 [1 of 1]", "Bed 2 [2 of 2]", "Pot 1 [1 of 2]", "Pot 2 [1 of 1]",
          "Pot 1 [2 of 2]"}},
        {"two sessions",
         TwoSessionsWithTreatments(),
         {},
         {"Plot 1 [1 of 5]", "Plot 1 [3 of 5]", "Plot 1 [4 of 5]", "Plot 1 [5 of 5]",
          "Plot 2 [1 of 1]", "Plot 2 [1 of 4]", "Plot 2 [2 of 4]", "Plot 2 [3 of 4]"}},
        // The second session chooses no treatment: its records belong to the
        // block's first, when loaded as in the run (not "Plot 1 [1 of 0]").
        {"session without a treatment line",
         recalfiles::TwoSessions(),
         {},
         {"Plot 1 [1 of 5]", "Plot 1 [3 of 5]", "Plot 1 [4 of 5]", "Plot 1 [5 of 5]",
          "Plot 2 [1 of 1]", "Plot 1 [1 of 4]", "Plot 1 [2 of 4]", "Plot 1 [3 of 4]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every record read on its own: every update as it comes.
        const Walk walk = WalkWithPanel(dialog, host, c.file, 0);
        if (!c.counters.empty()) {
            EXPECT_EQ(walk.counters, c.counters);
        }
        EXPECT_EQ(walk.treatments, c.treatments);
    }
}

}  // namespace
