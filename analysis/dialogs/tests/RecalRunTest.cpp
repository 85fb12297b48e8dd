#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "analysis/dialogs/tests/RecalFixture.h"

using namespace recalfiles;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

namespace {

constexpr int kLar = CRecalLine::kLar;
constexpr int kRb = CRecalLine::kRb;

// Every pause answered with OK after `atPause`; the seconds paused at, as
// minute * 100 + second.
std::vector<int> RunAccepting(CRecalRun& run, const std::function<void(int)>& atPause = {}) {
    std::vector<int> pauses;
    while (run.IsRunning() == 1 && run.IsPaused() == 1) {
        const CRecalLine& line = run.GetRecalLine();
        const int at = static_cast<int>(line.GetFieldValue(CRecalLine::kColMin, 1)) * 100 +
                       static_cast<int>(line.GetFieldValue(CRecalLine::kColSec, 1));
        pauses.push_back(at);
        if (atPause) {
            atPause(at);
        }
        if (run.IsRunning() == 1 && run.IsPaused() == 1) {
            run.OnOk();
        }
    }
    return pauses;
}

}  // namespace

// The recalculated file: the input line by line, each leaf-cuvette record
// worked out with the overridden leaf area; other probe types, header lines,
// comments and treatments as read; no ";RecalVars=" without an RB, TRANS or
// RSFract override.
TEST_F(RecalFixture, OverriddenLeafAreaRewritesOnlyLeafCuvetteRecords) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    const std::string output = folder.File("in.mod");
    ASSERT_TRUE(Load(input));
    run.SetProcessingOptions(0);
    run.Start(input, output);
    const std::vector<int> pauses = RunAccepting(run, [&](int) {
        // Typing previews the record, as the dialog's edits do.
        view.edits[kLar] = "2.50";
        run.PreviewRecalculation();
    });
    EXPECT_EQ(pauses, (std::vector<int>{3001, 4501, 4503}));
    EXPECT_EQ(view.events, (std::vector<std::string>{"information", "finished " + output}));
    EXPECT_FALSE(std::filesystem::exists(output + "~.tmp"));

    const auto in = Lines(TwoSessions());
    const auto out = Lines(testfiles::ReadBytes(output));
    ASSERT_EQ(out.size(), in.size());
    int rewritten = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const auto fields = Fields(in[i]);
        const bool cuvette = in[i][0] != ';' && (fields[5] == "4" || fields[5] == "5");
        if (!cuvette) {
            EXPECT_EQ(out[i], in[i]) << "line " << i;
            continue;
        }
        ++rewritten;
        const auto recalculated = Fields(out[i]);
        ASSERT_EQ(recalculated.size(), 32u) << out[i];
        EXPECT_EQ(recalculated[12], "2.50");
        EXPECT_NE(recalculated[14], fields[14]) << "EVAP worked out again";
        EXPECT_EQ(std::vector<std::string>(recalculated.begin(), recalculated.begin() + 12),
                  std::vector<std::string>(fields.begin(), fields.begin() + 12));
    }
    EXPECT_EQ(rewritten, 8);
    EXPECT_TRUE(testfiles::SameBytes(TwoSessions(), testfiles::ReadBytes(input)));
}

// The walk keeps the recalculated points of the session it is in alone: at
// the run's end the reader's first session holds none, though the walk
// counted its records. Read back from the .mod into a copy, they are the
// session's leaf-cuvette records as written, one for each it counted, and the
// reader's own session stays without them. A .mod that does not hold what
// the walk counted (a record gone, no file) leaves the copy as it was.
TEST_F(RecalFixture, PointsTheWalkGaveUpAreReadBackFromTheWrittenFile) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    const std::string output = folder.File("in.mod");
    ASSERT_TRUE(Load(input));
    run.SetProcessingOptions(0);
    bool looked = false;
    view.onInformation = [&] {
        looked = true;
        const std::string written = run.GetWrittenPath();
        EXPECT_EQ(written, output);
        const CDataSession given = reader.GetSession(0, 0, 0);
        ASSERT_EQ(given.GetRecalculatedPointCounter(), 5) << "the first session's cuvette records";
        ASSERT_EQ(given.GetRecalculatedPointCount(), 0) << "given up by the walk";
        CDataSession copy = given;
        ASSERT_EQ(reader.ReadRecalculatedPoints(written, copy), 1);
        ASSERT_EQ(copy.GetRecalculatedPointCount(), 5);
        EXPECT_EQ(copy.GetRecalculatedPointCounter(), 5);
        // The records as written, in order: seconds 1, 3, 4, 5 and 6.
        std::vector<int> seconds;
        for (const GraphPoint& p : copy.GetRecalculatedPoints()) {
            seconds.push_back(p.time.wSecond);
        }
        EXPECT_EQ(seconds, (std::vector<int>{1, 3, 4, 5, 6}));
        const std::string mod = testfiles::ReadBytes(written);
        const size_t firstAt = mod.find("\r\n3\t14\t9\t30\t1\t4\t");
        ASSERT_NE(firstAt, std::string::npos);
        const std::vector<std::string> first =
            Fields(mod.substr(firstAt + 2, mod.find("\r\n", firstAt + 2) - firstAt - 2));
        ASSERT_EQ(first.size(), 32u) << "recalculated";
        EXPECT_FLOAT_EQ(copy.GetRecalculatedPoints()[0].netPhotosynthesis, std::stof(first[18]));
        EXPECT_EQ(reader.GetSession(0, 0, 0).GetRecalculatedPointCount(), 0)
            << "the reader keeps none for it";
        // The last session, where the walk stands, holds its own.
        CDataSession last = reader.GetSession(1, 0, 0);
        EXPECT_EQ(last.GetRecalculatedPointCount(), 3);
        EXPECT_EQ(reader.ReadRecalculatedPoints(written, last), 1);
        EXPECT_EQ(last.GetRecalculatedPointCount(), 3);

        // Read again once its sessions moved in the file of that name: the
        // same points.
        const std::string bytes = testfiles::ReadBytes(written);
        const std::string moved = folder.Write("moved.mod", bytes);
        CDataSession once = given;
        ASSERT_EQ(reader.ReadRecalculatedPoints(moved, once), 1);
        const size_t head = bytes.find("\r\n") + 2;
        testfiles::WriteBytes(moved, bytes.substr(0, head) + ";[HEADER]\r\n" + bytes.substr(head));
        CDataSession twice = given;
        ASSERT_EQ(reader.ReadRecalculatedPoints(moved, twice), 1);
        EXPECT_EQ(twice.GetRecalculatedPointCount(), 5);
        EXPECT_EQ(twice.GetRecalculatedPoints()[4].time, once.GetRecalculatedPoints()[4].time);

        std::string fewer = testfiles::ReadBytes(written);
        const size_t at = fewer.find("3\t14\t9\t30\t4\t4\t");
        ASSERT_NE(at, std::string::npos);
        fewer.erase(at, fewer.find("\r\n", at) + 2 - at);
        for (const std::string& path :
             {folder.Write("fewer.mod", fewer), folder.File("gone.mod")}) {
            SCOPED_TRACE(path);
            CDataSession again = given;
            EXPECT_EQ(reader.ReadRecalculatedPoints(path, again), 0);
            EXPECT_EQ(again.GetRecalculatedPointCount(), 0);
            EXPECT_EQ(again.GetRecalculatedPointCounter(), 5);
        }
    };
    ASSERT_EQ(run.Start(input, output), 1);
    RunAccepting(run);
    EXPECT_TRUE(looked);
    EXPECT_EQ(run.GetWrittenPath(), "") << "no run";
}

// A record whose probe-type field is not a plain 4 or 5, as a hand-edited or
// damaged file holds it: the walk recalculates it when it reads the field as
// a value from 4 up to 6 and copies it through uncounted otherwise. Read back
// from the .mod, its session has one recalculated point for each record the
// walk counted, whatever the tokenizer makes of the field.
TEST_F(RecalFixture, OddProbeTypeFieldsAreReadBackAsTheWalkCountedThem) {
    struct Case {
        const char* probeType;
        bool recalculated;
    };
    const Case cases[] = {
        {"4 ", false}, {"5 ", false},  {"4x", false}, {"", false},  {"6", false},  {"3.9", false},
        {"4.5", true}, {"5.99", true}, {" 4", true},  {"04", true}, {"4e0", true},
    };
    // The odd record is the second of the first session, between two of a
    // leaf cuvette; the second session has one of its own.
    const auto odd = [](const char* probeType) {
        std::string record = Record(30, 2, 4);
        const size_t from = [&] {
            size_t at = 0;
            for (int i = 0; i < 5; ++i) {
                at = record.find('\t', at) + 1;
            }
            return at;
        }();
        return record.replace(from, record.find('\t', from) - from, probeType);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("probe type \"") + c.probeType + "\"");
        std::string text = ";[FILEHEAD]=1\t2\t1\t0\r\n";
        const std::string controlB2 = ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
        text += SessionHead(";[SESSIONTIME]=", 30) + controlB2;
        text += Record(30, 1, 4) + odd(c.probeType) + Record(30, 3, 5);
        text += SessionHead(";[NEWSESSION]=", 45) + controlB2;
        text += Record(45, 1, 4);
        CaseRun r(host, text);
        r.run.SetProcessingOptions(0);
        const int expected = c.recalculated ? 3 : 2;
        bool looked = false;
        r.view.onInformation = [&] {
            looked = true;
            CDataSession first = r.reader.GetSession(0, 0, 0);
            EXPECT_EQ(first.GetRecalculatedPointCounter(), expected) << "the walk's count";
            EXPECT_EQ(first.GetRecalculatedPointCount(), 0) << "given up by the walk";
            EXPECT_EQ(r.reader.ReadRecalculatedPoints(r.run.GetWrittenPath(), first), 1);
            std::vector<int> seconds;
            for (const GraphPoint& p : first.GetRecalculatedPoints()) {
                seconds.push_back(p.time.wSecond);
            }
            const std::vector<int> walked =
                c.recalculated ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 3};
            EXPECT_EQ(seconds, walked);
            CDataSession last = r.reader.GetSession(1, 0, 0);
            EXPECT_EQ(last.GetRecalculatedPointCount(), 1) << "the walk's own";
        };
        ASSERT_EQ(r.run.Start(r.input, r.output), 1);
        RunAccepting(r.run);
        EXPECT_TRUE(looked);
        // Copied through as read, or written again as the others are.
        const std::string record = odd(c.probeType);
        const std::string mod = testfiles::ReadBytes(r.output);
        EXPECT_EQ(mod.find(record) != std::string::npos, !c.recalculated) << mod;
        const std::vector<std::string> lines = Lines(mod);
        const auto second = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("3\t14\t9\t30\t2\t", 0) == 0;
        });
        ASSERT_NE(second, lines.end());
        EXPECT_EQ(Fields(*second).size(), c.recalculated ? 32u : 22u);
    }
}

// An RB override changed at a pause is written once, ahead of the record it
// was accepted with; records accepted after it in the session write none.
// The next session's own value, put back in the edit, is a change again.
TEST_F(RecalFixture, ChangedBoundaryLayerWritesOneRecalVarsLine) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    const std::string output = folder.File("out.mod");
    ASSERT_TRUE(Load(input));
    run.SetProcessingOptions(CRecalRun::kStepByStep);
    run.Start(input, output);
    RunAccepting(run, [&](int at) {
        if (at == 3003) {
            EXPECT_EQ(view.edits[kRb], "0.30");
            run.SetOverrideFlags(kLar | kRb);
            view.edits[kRb] = "0.35";
            run.PreviewRecalculation();
        }
    });
    const auto out = Lines(testfiles::ReadBytes(output));
    std::vector<size_t> at;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].rfind(";RecalVars=", 0) == 0) {
            at.push_back(i);
        }
    }
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(out[at[0]], ";RecalVars=0.90\t0.35\t0.50");
    EXPECT_EQ(Fields(out[at[0] + 1])[4], "3");
    EXPECT_EQ(out[at[1]], ";RecalVars=0.90\t0.30\t0.50");
    EXPECT_EQ(Fields(out[at[1] + 1])[3], "45");
    EXPECT_EQ(Fields(out[at[1] + 1])[4], "1");
}

// Whole recalculated files, byte for byte, from the two-session file: what
// is done at each pause (minute * 100 + second) and the file it gives.
TEST_F(RecalFixture, RecalculatedFilesMatchTheirGoldenCopies) {
    struct Case {
        const char* golden;
        int options;
        std::function<void(CRecalRun&, TestRecalView&, int)> atPause;
    };
    const Case cases[] = {
        // LAR overridden with 2.50 throughout; RB, TRANS and RSFract from
        // the file, so no ";RecalVars=" line.
        {"two-sessions-lar.mod", 0,
         [](CRecalRun& r, TestRecalView& v, int) {
             v.edits[kLar] = "2.50";
             r.PreviewRecalculation();
         }},
        // Step by step: the record after the comment skipped, then RB
        // overridden from 0.30 to 0.35 at the second session's first
        // record: one ";RecalVars=" line ahead of it, none after.
        {"two-sessions-rb.mod", CRecalRun::kStepByStep,
         [](CRecalRun& r, TestRecalView& v, int at) {
             if (at == 3004) {
                 r.OnSkip();
             } else if (at == 4501) {
                 EXPECT_EQ(v.edits[kRb], "0.30");
                 r.SetOverrideFlags(kLar | kRb);
                 v.edits[kRb] = "0.35";
                 r.PreviewRecalculation();
             }
         }},
        // PAR overridden with 1500 and the leaf temperature from the energy
        // balance (TRANS from the file).
        {"two-sessions-balance.mod", 0,
         [](CRecalRun& r, TestRecalView& v, int) {
             r.SetOverrideFlags(kLar | CRecalLine::kPar | CRecalLine::kLeafTempByBalance);
             v.edits[CRecalLine::kPar] = "1500";
             r.PreviewRecalculation();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        CaseRun r(host, TwoSessions());
        r.run.SetProcessingOptions(c.options);
        r.run.Start(r.input, r.output);
        RunAccepting(r.run, [&](int at) { c.atPause(r.run, r.view, at); });
        EXPECT_EQ(r.run.IsRunning(), 0);
        EXPECT_TRUE(testfiles::SameBytes(
            testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/recal/" + c.golden),
            testfiles::ReadBytes(r.output)));
        EXPECT_TRUE(testfiles::SameBytes(TwoSessions(), testfiles::ReadBytes(r.input)));
    }
}

// No RB, TRANS or RSFract override, no ";RecalVars=" line.
TEST_F(RecalFixture, NoBlockOverrideWritesNoRecalVarsLine) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    ASSERT_TRUE(Load(input));
    run.SetOverrideFlags(kLar | CRecalLine::kPar | CRecalLine::kFlow |
                         CRecalLine::kLeafTempByBalance);
    run.SetProcessingOptions(CRecalRun::kStepByStep);
    run.Start(input, folder.File("out.mod"));
    RunAccepting(run);
    EXPECT_EQ(testfiles::ReadBytes(folder.File("out.mod")).find(";RecalVars="), std::string::npos);
}

// Where the walk stops, by the processing options and the person's answers.
TEST_F(RecalFixture, PausesFollowOptionsChangesAndLeafArea) {
    struct Case {
        const char* name;
        int options;
        bool skipAtComment;
        std::vector<int> pauses;
    };
    const Case cases[] = {
        {"first record of each session, and a new leaf area", 0, false, {3001, 4501, 4503}},
        {"step by step",
         CRecalRun::kStepByStep,
         false,
         {3001, 3003, 3004, 3005, 3006, 4501, 4502, 4503}},
        {"after a comment or treatment",
         CRecalRun::kPauseOnChange,
         false,
         {3001, 3004, 3006, 4501, 4503}},
        {"Skip keeps the change pending",
         CRecalRun::kPauseOnChange,
         true,
         {3001, 3004, 3005, 3006, 4501, 4503}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun r(host, TwoSessions());
        CRecalRun& caseRun = r.run;
        caseRun.SetProcessingOptions(c.options);
        caseRun.Start(r.input, r.output);
        std::vector<int> pauses;
        while (caseRun.IsRunning() == 1) {
            const CRecalLine& line = caseRun.GetRecalLine();
            const int at = static_cast<int>(line.GetFieldValue(CRecalLine::kColMin, 1)) * 100 +
                           static_cast<int>(line.GetFieldValue(CRecalLine::kColSec, 1));
            pauses.push_back(at);
            if (c.skipAtComment && at == 3004) {
                caseRun.OnSkip();
            } else {
                caseRun.OnOk();
            }
        }
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(r.view.events.back(), "finished " + r.output);
    }
}

// Lines a data file does not hold stop the run with the error report; what
// was written before stays in the output, and the input is left as it was,
// also when it may only be read.
TEST_F(RecalFixture, ForeignLineStopsTheRunKeepingEarlierLines) {
    const char* foreign[] = {";[REALTIMEDATA]", ";ClosedSystemInfo=1\tChamber\tSoil",
                             ";RecalVars=0.90\t0.30\t0.50"};
    for (const char* line : foreign) {
        SCOPED_TRACE(line);
        std::string text = TwoSessions();
        const size_t second = text.find(";[NEWSESSION]=");
        text.insert(second, std::string(line) + "\r\n");
        // The loader refuses such a file; the run meets the line when the
        // file changed on disk after it was loaded.
        CaseRun r(host, TwoSessions());
        CRecalRun& caseRun = r.run;
        const std::string& input = r.input;
        testfiles::WriteBytes(input, text);
        ::chmod(input.c_str(), 0444);
        caseRun.SetProcessingOptions(0);
        host.ExpectMessageBox("Errors encountered processing", IDOK,
                              platform::ScriptedHost::Match::Contains);
        caseRun.Start(input, r.output);
        RunAccepting(caseRun);
        EXPECT_EQ(caseRun.IsRunning(), 0);
        const auto out = Lines(testfiles::ReadBytes(r.output));
        const auto in = Lines(text.substr(0, second));
        ASSERT_EQ(out.size(), in.size());
        EXPECT_EQ(Fields(out.back())[4], "6") << "the last record before the line";
        EXPECT_TRUE(testfiles::SameBytes(text, testfiles::ReadBytes(input)));
        EXPECT_TRUE(r.view.events.empty());
    }
}

TEST_F(RecalFixture, UnreadableRecordOrRecordingStopsTheRun) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::vector<std::string> messages;
        bool changedAfterLoad;
        const char* lastLine;
    };
    const Case cases[] = {
        {"unreadable record",
         Record(30, 4, 4),
         "3\t14\t9\t30\t4\t4\tx\r\n",
         {"Errors encountered processing"},
         true,
         ";Comment=half way"},
        {"recording type 7",
         ";Recording=0\t",
         ";Recording=7\t",
         {"Invalid Recording Details.", "Errors encountered processing"},
         false,
         ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = TwoSessions();
        const size_t at = text.find(c.from);
        text.replace(at, c.from.size(), c.to);
        // A record can only be unreadable when the file changed on disk
        // after it was loaded.
        CaseRun r(host, c.changedAfterLoad ? TwoSessions() : text);
        CRecalRun& caseRun = r.run;
        const std::string& input = r.input;
        if (c.changedAfterLoad) {
            testfiles::WriteBytes(input, text);
        }
        caseRun.SetProcessingOptions(0);
        for (const std::string& m : c.messages) {
            host.ExpectMessageBox(m, IDOK, platform::ScriptedHost::Match::Contains);
        }
        caseRun.Start(input, r.output);
        RunAccepting(caseRun);
        EXPECT_EQ(caseRun.IsRunning(), 0);
        const std::string out = testfiles::ReadBytes(r.output);
        EXPECT_EQ(Lines(out).back(), c.lastLine) << "the lines before it, no more";
        EXPECT_TRUE(testfiles::SameBytes(text, testfiles::ReadBytes(input)));
    }
}

// The input itself under another name, by a link, is refused.
TEST_F(RecalFixture, OutputThatIsTheInputIsRefused) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    std::filesystem::create_symlink(input, folder.File("link.mod"));
    std::filesystem::create_hard_link(input, folder.File("hard.mod"));
    for (const std::string& output :
         {input, folder.File("link.mod"), folder.File("hard.mod"), folder.Path() + "/./in.dat"}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(Load(input));
        host.ExpectMessageBox("Input and output file cannot be the same.\r\nExiting", IDOK);
        EXPECT_EQ(run.Start(input, output), 0);
        EXPECT_EQ(run.IsRunning(), 0);
        reader.Close();
    }
    EXPECT_TRUE(testfiles::SameBytes(TwoSessions(), testfiles::ReadBytes(input)));
}

// Cancel asks, keeps what was written in place, and offers to delete it.
TEST_F(RecalFixture, CancelKeepsOrDeletesThePartialOutput) {
    for (int answer : {IDNO, IDYES}) {
        CaseRun r(host, TwoSessions());
        CRecalRun& caseRun = r.run;
        const std::string& output = r.output;
        caseRun.Start(r.input, output);
        caseRun.OnOk();
        host.ExpectMessageBox("Halt processing of Data File?", IDNO);
        caseRun.OnCancel();
        EXPECT_EQ(caseRun.IsRunning(), 1);
        host.ExpectMessageBox("Halt processing of Data File?", IDYES);
        host.ExpectMessageBox("Recalcualtion Canceled.\r\nDelete output file?\r\n'" + output +
                                  "'\r\n[File will be permanantly deleted]",
                              answer);
        caseRun.OnCancel();
        EXPECT_EQ(caseRun.IsRunning(), 0);
        EXPECT_FALSE(std::filesystem::exists(output + "~.tmp"));
        EXPECT_EQ(std::filesystem::exists(output), answer == IDNO);
        if (answer == IDNO) {
            const auto out = Lines(testfiles::ReadBytes(output));
            EXPECT_EQ(Fields(out.back())[4], "2") << "up to the record before the pause";
        }
        EXPECT_TRUE(r.view.events.empty());
    }
}

// A session without block settings takes none from the session before: OK
// asks for the value until it is overridden.
TEST_F(RecalFixture, SessionWithoutBlockSettingsNeedsOverrides) {
    std::string text = TwoSessions();
    const std::string controlB2 = ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    text.erase(text.rfind(controlB2), controlB2.size());
    const std::string input = folder.Write("in.dat", text);
    ASSERT_TRUE(Load(input));
    run.SetProcessingOptions(0);
    run.Start(input, folder.File("out.mod"));
    run.OnOk();
    ASSERT_EQ(PausedMinute(), 45);
    host.ExpectMessageBox(platform::Format(CRecalRun::kNoFileValue, "RB", "RB"), IDOK);
    run.OnOk();
    EXPECT_EQ(PausedAt(), 1);
    run.SetOverrideFlags(kLar | kRb | CRecalLine::kTrans | CRecalLine::kRsFract);
    view.edits[kRb] = "0.40";
    view.edits[CRecalLine::kTrans] = "0.80";
    view.edits[CRecalLine::kRsFract] = "0.50";
    RunAccepting(run);
    const auto out = Lines(testfiles::ReadBytes(folder.File("out.mod")));
    EXPECT_NE(std::find(out.begin(), out.end(), ";RecalVars=0.80\t0.40\t0.50"), out.end());
}

// The last record cut off by a power cut (no line end) is no record: the
// output is that of the file without it, and holds none of its bytes as a
// line.
TEST_F(RecalFixture, ALastLineWithoutLineEndIsNoRecord) {
    const std::string whole = TwoSessions();
    const std::string last = Record(45, 4, 2);
    ASSERT_EQ(whole.substr(whole.size() - last.size()), last);
    const std::string before = whole.substr(0, whole.size() - last.size());
    const auto recalculate = [](const std::string& text) {
        platform::ScriptedHost host;
        CaseRun r(host, text);
        r.run.SetProcessingOptions(0);
        EXPECT_EQ(r.run.Start(r.input, r.output), 1);
        while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
            r.run.OnOk();
        }
        host.Verify();
        return testfiles::ReadBytes(r.output);
    };
    const std::string expected = recalculate(before);
    for (const std::string& cut : {last.substr(0, last.size() - 2), last.substr(0, 25)}) {
        SCOPED_TRACE(cut);
        const std::string out = recalculate(before + cut);
        EXPECT_TRUE(testfiles::SameBytes(expected, out));
        EXPECT_EQ(out.find(cut.substr(0, 14)), std::string::npos);
    }
}
