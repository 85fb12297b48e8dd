/*
 * Runs data dumps through the control and compares the files they leave, byte by byte, with text
 * built here. A dump starts with StartDataDump, which takes its file name from the scripted file
 * dialog; DataDumpExpected may announce a count, the Load calls and DataDumpProgress hand over one
 * record at a time, and DataDumpComplete ends it. Head, DumpHeader and Records build the expected
 * text from the same clock and numbers that the tests feed in. The end of the file is written
 * before DataDumpComplete returns, but the closing message reaches the event log only once the
 * loop has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/livedata/tests/NimbrelFixture.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"

namespace {

using nimbreltest::Line;
using nimbreltest::NimbrelFixture;
using nimbreltest::ReadBytes;
using nimbreltest::SameBytes;

// The 21 names stand in the order of the 21 fields that Records writes, so a column added here
// needs its field there too.
const std::string kColumns = Line(
    ";RECORD\tMTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
    "\tTL\tPN\tCI");

struct DataDump : NimbrelFixture {
    // The head of a new dump file: file head and the session time (the local
    // time of the manual clock).
    std::string Head() const {
        // Read when Head is called, so the text matches only while the manual clock still shows
        // the minute in which the dump was started.
        const platform::DateTime now = platform::LocalNow(clock);
        return Line(";[FILEHEAD]=1\t2\t1\t0") +
               Line(platform::Format(";[SESSIONTIME]=%d\t%d\t%d\t%d\t%d", now.month, now.day,
                                     now.year, now.hour, now.minute));
    }

    // The arguments are finished texts, not the numbers given to StartDataDump: serial 7 must
    // appear as 007, version 2.5 as 2.50, type 15 as UNKNOWN and type 20 as PELNO-2.
    std::string DumpHeader(const std::string& serial, const std::string& type,
                           const std::string& version) const {
        return Line(";[HEADER]") +
               Line(";SystemSettings=SN::" + serial + "\tType::" + type +
                    "\tEprom Ver::" + version) +
               Line(";[DATADUMP]") + kColumns;
    }

    int16_t Start(const std::string& chosen, int16_t sn = 7, int16_t type = 15,
                  float version = 2.5f) {
        host.ExpectFileDialog(chosen);
        return ctrl->StartDataDump(sn, type, version);
    }

    // One P record as the main window hands it over.
    void LoadRecord(int16_t minute, float co2r) {
        // The day comes before the month: 2, 5 is the second of May, which the dump line shows as
        // 5 then 2.
        ctrl->LoadTime(2, 5, 10, minute, 30);
        ctrl->LoadCalculated(1.5f, 0.25f, 24.5f, 8.75f, 310.0f, 990.0f);
        ctrl->LoadVarious(4, 0, 23.25f, 1.0f, 1200, 250.0f);
        ctrl->LoadOthers(4, 0, 990, 0);
        ctrl->LoadGases(co2r, -5.5f, 12.0f, 0.5f);
    }

    // The dump records of LoadRecord.
    static std::string Records(int first, int last) {
        std::string out;
        for (int n = first; n <= last; ++n) {
            // Matches LoadRecord(n, 400.0f + n): record 2 has 2 as its number and minute and
            // 402.00 as CO2R. A last below first gives an empty string.
            out += platform::Format(
                "%d\t5\t2\t10\t%d\t30\t4\t%.2f\t-5.50\t1200\t12.00\t0.50\t23.25\t1.00\t250.00\t1.50"
                "\t0.25\t0\t24.50\t8.75\t310.00\r\n",
                n, n, 400.0 + n);
        }
        return out;
    }
};

TEST_F(DataDump, ScriptedDumpGivesTheGoldenDumpFile) {
    ctrl->UserDir(folder.Path());
    host.ExpectFileDialog(folder.File("march"), [this](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Pelno Internal Records as...");
        EXPECT_EQ(r.filter, "Data Files (Internal) (*.dmp)|*.dmp||");
        EXPECT_EQ(r.defaultExt, "dmp");
        EXPECT_EQ(r.initialFolder, folder.Path() + "/Tabrixs");
        EXPECT_EQ(r.flags & platform::OFN_OVERWRITEPROMPT, platform::OFN_OVERWRITEPROMPT);
        EXPECT_EQ(r.flags & platform::OFN_CREATEPROMPT, platform::OFN_CREATEPROMPT);
    });
    ASSERT_EQ(ctrl->StartDataDump(7, 15, 2.5f), CNimbrelCtrl::kDumpReady);
    // The dialog answered "march" without an extension, so the control has to add ".dmp".
    const std::string path = folder.File("march.dmp");
    EXPECT_EQ(ctrl->GetDumpFileName(), path);

    // ",2", two records, "*".
    EXPECT_EQ(ctrl->DataDumpExpected(2), 1);
    for (int16_t n = 1; n <= 2; ++n) {
        LoadRecord(n, 400.0f + n);
        EXPECT_EQ(ctrl->DataDumpProgress(n, 2), 1);
    }
    EXPECT_EQ(ctrl->GetStatusText(), "2 of 2");
    ctrl->DataDumpComplete(2, 2);
    EXPECT_TRUE(events.calls.empty()) << "the end is reported after the call returns";
    loop.RunUntilIdle();

    ASSERT_EQ(events.dumpMessages.size(), 1u);
    EXPECT_EQ(events.dumpMessages[0].first, "Received 2 of 2 records.\r\nData Dump complete.");
    EXPECT_EQ(events.dumpMessages[0].second, 1);
    EXPECT_FALSE(ctrl->IsDumpOpen());
    // DataDumpExpected writes the count and then repeats the section line and the column names, so
    // both stand twice ahead of the first record.
    const std::string expected = Head() + DumpHeader("007", "UNKNOWN", "2.50") +
                                 Line(";Expected=2") + Line(";[DATADUMP]") + kColumns +
                                 Records(1, 2) + Line(";Received=2 of 2");
    EXPECT_TRUE(SameBytes(expected, ReadBytes(path)));
}

TEST_F(DataDump, EndsOfADump) {
    struct Case {
        const char* name;
        int16_t expected;
        int16_t received;
        int16_t total;
        std::string tail;
        const char* message;  // nullptr: no event
    };
    // A total of -9999 keeps the event from firing, with a received count of 1 as well as with
    // -9999; the ;Received line still goes into the file.
    const Case cases[] = {
        {"nothing announced", 0, 0, 0, Line(";Received=0 of 0"),
         "Received 0 of 0 records.\r\nData Dump complete."},
        {"cancelled by the main window", 3, -9999, -9999, Line(";Received=-9999 of -9999"),
         nullptr},
        {"cancelled expected only", 3, 1, -9999, Line(";Received=1 of -9999"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in place, because the control goes on reporting to this same object and the size
        // check below counts one dump only.
        events = {};
        const std::string path = folder.File(std::string("end") + c.name + ".dmp");
        ASSERT_EQ(Start(path, 12, 20, 1.0f), CNimbrelCtrl::kDumpReady);
        ctrl->DataDumpExpected(c.expected);
        ctrl->DataDumpComplete(c.received, c.total);
        loop.RunUntilIdle();
        EXPECT_EQ(ReadBytes(path), Head() + DumpHeader("012", "PELNO-2", "1.00") +
                                       Line(platform::Format(";Expected=%d", c.expected)) +
                                       Line(";[DATADUMP]") + kColumns + c.tail);
        if (c.message) {
            ASSERT_EQ(events.dumpMessages.size(), 1u);
            EXPECT_EQ(events.dumpMessages[0].first, c.message);
            EXPECT_EQ(events.dumpMessages[0].second, 1);
        } else {
            EXPECT_TRUE(events.dumpMessages.empty());
        }
    }
}

TEST_F(DataDump, StartResults) {
    // The person cancels: nothing is created.
    host.ExpectFileDialog(std::nullopt);
    EXPECT_EQ(ctrl->StartDataDump(1, 20, 1.0f), CNimbrelCtrl::kDumpCancelled);
    EXPECT_FALSE(ctrl->IsDumpOpen());

    // A name already ending in "dmp" is kept.
    EXPECT_EQ(Start(folder.File("kept.dmp")), CNimbrelCtrl::kDumpReady);
    EXPECT_EQ(ctrl->GetDumpFileName(), folder.File("kept.dmp"));
    ctrl->DataDumpComplete(0, 0);

    // A folder that does not exist.
    EXPECT_EQ(Start(folder.File("nowhere/dump")), CNimbrelCtrl::kDumpFailed);
    EXPECT_FALSE(ctrl->IsDumpOpen());
    EXPECT_EQ(ctrl->DataDumpProgress(1, 1), 0) << "no dump file to keep the record";
    loop.RunUntilIdle();
}

TEST_F(DataDump, RecordsGoOutInBatchesOfUnderTwoThousandCharacters) {
    const std::string path = folder.File("batch.dmp");
    ASSERT_EQ(Start(path), CNimbrelCtrl::kDumpReady);
    const std::string head = ReadBytes(path);
    int16_t n = 0;
    // Finds how many records are held back before the first write. A line takes 94 characters up
    // to record 9 and 96 from record 10, so 21 records make 9 * 94 + 12 * 96 = 1998, and the loop
    // ends at n = 22, whose line would bring the total to 2094.
    while (ReadBytes(path) == head) {
        ++n;
        LoadRecord(n, 400.0f + n);
        ASSERT_EQ(ctrl->DataDumpProgress(n, 100), 1);
        ASSERT_LT(n, 100);
    }
    // The record that did not fit went on waiting; those before it are out.
    EXPECT_EQ(ReadBytes(path), head + Records(1, n - 1));
    EXPECT_LT(Records(1, n - 1).size(), 2000u);
    EXPECT_GE(Records(1, n).size(), 2000u);
    ctrl->DataDumpComplete(n, 100);
    EXPECT_EQ(ReadBytes(path),
              head + Records(1, n) + Line(platform::Format(";Received=%d of 100", n)));
    loop.RunUntilIdle();
}

// A dump that never gets its end keeps every record it received.
TEST_F(DataDump, AnAbandonedDumpKeepsItsRecords) {
    struct Case {
        const char* name;
        void (*abandon)(DataDump&);
    };
    const Case cases[] = {
        {"disconnected", [](DataDump& t) { t.ctrl->SetPelnoConnected(0); }},
        {"control destroyed", [](DataDump& t) { t.ctrl.reset(); }},
        {"next dump started",
         [](DataDump& t) {
             // This second dump is also brought to its end, so that IsDumpOpen is false below for
             // this case too.
             EXPECT_EQ(t.Start(t.folder.File("next.dmp")), CNimbrelCtrl::kDumpReady);
             t.ctrl->DataDumpComplete(0, 0);
             t.loop.RunUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that destroys the control leaves the pointer null, so a round after it needs a
        // new control.
        if (!ctrl) {
            ctrl = std::make_unique<CNimbrelCtrl>(events, ui);
        }
        ctrl->SetPelnoConnected(1);
        const std::string path = folder.File(std::string("cut ") + c.name + ".dmp");
        ASSERT_EQ(Start(path), CNimbrelCtrl::kDumpReady);
        ctrl->DataDumpExpected(5);
        for (int16_t n = 1; n <= 2; ++n) {
            LoadRecord(n, 400.0f + n);
            ASSERT_EQ(ctrl->DataDumpProgress(n, 5), 1);
        }
        c.abandon(*this);
        if (ctrl) {
            EXPECT_FALSE(ctrl->IsDumpOpen());
        }
        // Two lines are 188 characters, far below the batch limit, so they were still waiting when
        // the dump was cut off and the abandoning step had to write them. No ;Received line
        // follows, which sets this file apart from a finished one.
        EXPECT_EQ(ReadBytes(path), Head() + DumpHeader("007", "UNKNOWN", "2.50") +
                                       Line(";Expected=5") + Line(";[DATADUMP]") + kColumns +
                                       Records(1, 2));
    }
}

}  // namespace
