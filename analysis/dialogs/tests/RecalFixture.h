#pragma once

// A data file for the recalculation, spelt out from the format, and a view
// that records what the run shows and holds the value edits as the dialog
// does: each edit takes its display's text when the displays are refreshed.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/dialogs/CRecalRun.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/tests/DataFileText.h"
#include "platform/core/Text.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "resources/TabrixStrings.h"

namespace recalfiles {

// A record: second sec, probe type pt, leaf area lar.
inline std::string Record(int minute, int sec, int pt, const char* lar = "5.00") {
    return platform::Format(
        "3\t14\t9\t%d\t%d\t%d\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t%s\t300.00\t2.10\t"
        "180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
        minute, sec, pt, lar);
}

using datafiletext::SessionHead;

// Two sessions. The first (minute 30): records 1 (type 4), 2 (type 2),
// 3 (type 5), a comment, 4 and 5, a treatment change, 6. The second
// (minute 45): records 1 and 2, then 3 with another leaf area, and 4 (type
// 2). Block settings RB 0.30, TRANS 0.90, RSFract 0.50.
inline std::string TwoSessions(
    const std::string& controlB2 = ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n") {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    s += SessionHead(";[SESSIONTIME]=", 30);
    s += controlB2;
    s += ";Treatment=3\t1\t0\r\n";
    s += Record(30, 1, 4) + Record(30, 2, 2) + Record(30, 3, 5);
    s += ";Comment=half way\r\n";
    s += Record(30, 4, 4) + Record(30, 5, 4);
    s += ";Treatment=3\t2\t0\r\n";
    s += Record(30, 6, 4);
    s += SessionHead(";[NEWSESSION]=", 45);
    s += controlB2;
    s += Record(45, 1, 4) + Record(45, 2, 5) + Record(45, 3, 4, "6.00") + Record(45, 4, 2);
    return s;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = line.find('\t', start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

}  // namespace recalfiles

class TestRecalView : public CRecalRunView {
public:
    const std::string& GetEditText(int code) override { return edits[code]; }
    void SetEditText(int code, const std::string& text) override { edits[code] = text; }
    void SetFileValue(int code, float value, int reset) override {
        (void)reset;
        displays[code] = value;
    }
    void RefreshValueEdits(int clear) override {
        for (const auto& rule : CRecalRun::Values()) {
            if (clear == 1) {
                displays[rule.code] = CRecalLine::kNoValue;
            }
            ResetValueEdit(rule.code);
        }
    }
    void ResetValueEdit(int code) override {
        const float value = displays.count(code) != 0 ? displays[code] : CRecalLine::kNoValue;
        edits[code] = value == CRecalLine::kNoValue
                          ? std::string()
                          : platform::Format(code == CRecalLine::kPar ? "%.0f" : "%.2f",
                                             static_cast<double>(value));
    }
    void SetEditState(int code, int state) override { states[code] = state; }
    void ShowCounters(int keep) override {
        (void)keep;
        ++counters;
    }
    void ShowRecordValues(const CRecalLine& line, int flags) override {
        (void)flags;
        shownSecond = static_cast<int>(line.GetFieldValue(CRecalLine::kColSec, 1));
    }
    void ShowInformation() override {
        events.push_back("information");
        if (onInformation) {
            onInformation();
        }
    }
    void RunFinished(const std::string& path) override {
        events.push_back("finished " + path);
        if (onFinished) {
            onFinished();
        }
    }
    void HideRecalculated() override { ++hidden; }

    std::map<int, std::string> edits;
    std::map<int, float> displays;
    std::map<int, int> states;
    std::vector<std::string> events;
    // What else is done where the dialog exports or opens the output, and
    // where it shows the Information dialog at the run's end.
    std::function<void()> onFinished;
    std::function<void()> onInformation;
    int counters = 0;
    int shownSecond = 0;
    int hidden = 0;
};

// A file loaded as the dialog loads it and a run of its own, for one case
// of a table.
struct CaseRun {
    CaseRun(platform::ScriptedHost& host, const std::string& text)
        : input(folder.Write("in.dat", text)),
          output(folder.File("out.mod")),
          reader(host),
          run(host, reader, view, res::TabrixStringTable()) {
        reader.SetForRecalculation(true);
        EXPECT_EQ(reader.Open(input, 8000), 1);
        EXPECT_EQ(reader.Load(nullptr, 0), 1) << "status " << reader.GetStatusCode();
    }

    testfiles::ScratchFolder folder;
    std::string input;
    std::string output;
    CRecordFileReader reader;
    TestRecalView view;
    CRecalRun run;
};

class RecalFixture : public ::testing::Test {
protected:
    // Loads the input as the dialog does before a run.
    bool Load(const std::string& path) {
        reader.SetForRecalculation(true);
        const bool ok = reader.Open(path, 8000) == 1 && reader.Load(nullptr, 0) == 1;
        if (!ok) {
            ADD_FAILURE() << "status " << reader.GetStatusCode() << " type " << reader.GetLineType()
                          << " " << reader.GetLastLine();
        }
        return ok;
    }
    // The second of the record a run paused at.
    int PausedAt() const {
        return static_cast<int>(run.GetRecalLine().GetFieldValue(CRecalLine::kColSec, 1));
    }
    int PausedMinute() const {
        return static_cast<int>(run.GetRecalLine().GetFieldValue(CRecalLine::kColMin, 1));
    }

    testfiles::ScratchFolder folder;
    platform::ScriptedHost host;
    CRecordFileReader reader{host};
    TestRecalView view;
    CRecalRun run{host, reader, view, res::TabrixStringTable()};
};
