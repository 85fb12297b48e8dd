#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "platform/core/Text.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/TestFiles.h"
#include "resources/dialogs/OrvaneMenus.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

namespace menus = res::menus;

constexpr const char* kClearQuestion = "\r\n\tClear Database?\r\n[All Records will be cleared]";
constexpr const char* kUnableToClear =
    "Unable to Clear PELNO Memory.\r\nPlease reset PELNO records when in Data Mode";

// The main window online on the simulated analyser, with the real live data
// control writing the dump file into a scratch folder.
class CMainDlgDumpTest : public MainDlgFixture {
protected:
    void SetUp() override {
        UseRealLiveData();
        MakeDialog();
        dlg->appFolder = folder.Path() + "/";
        ASSERT_TRUE(dlg->Create());
        scripted.Attach(loop);
    }
    void TearDown() override {
        if (dlg) {
            dlg->ClosePort();
        }
    }

    void Online(int records) {
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.storedRecords = records;
        OpenPortOnSim(config);
        MarkOnline();
        dlg->block8.serialNumber = 212;
        dlg->block8.instrumentType = 20;
        dlg->block8.firmwareVersion = 1.81f;
        mendra->AnswerText("GetSzUserDir", folder.Path());
    }

    // The user starts the dump from the internal recording dialog.
    void StartDump() {
        scripted.ExpectFileDialog(folder.File("march"));
        mendra->sink.DoStartDataDump();
        ASSERT_TRUE(live->IsDumpOpen());
    }

    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 50);
    }
    bool Enabled(uint32_t id) { return dlg->GetMenu()->IsCommandEnabled(id); }
    std::string DumpFile() { return testfiles::ReadBytes(folder.File("march.dmp")); }
    static bool EndsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    static int Records(const std::string& file) {
        int n = 0;
        for (size_t at = file.find("\r\n"); at != std::string::npos;
             at = file.find("\r\n", at + 2)) {
            if (at + 2 < file.size() && file[at + 2] != ';') {
                ++n;
            }
        }
        return n;
    }

    testfiles::ScratchFolder folder;
};

TEST_F(CMainDlgDumpTest, ADumpRunAsksAPerRecordAndOffersToClearTheMemory) {
    Online(2);
    StartDump();
    // Locked while the records come.
    EXPECT_FALSE(Enabled(menus::ID_UTILITIES_RECORDING));
    EXPECT_FALSE(Enabled(menus::ID_RECORDING_BEGIN));
    scripted.ExpectMessageBox(
        std::string("Received 2 of 2 records.\r\nData Dump complete.") + kClearQuestion,
        platform::IDYES);
    // The dump's end left the analyser out of its data mode.
    scripted.ExpectMessageBox(kUnableToClear, platform::IDOK);
    ASSERT_TRUE(PumpUntil([&] { return scripted.AllAnswered(); })) << sim->Received();
    scripted.Verify();

    EXPECT_EQ(sim->Commands(), std::vector<std::string>({"P", "P", "P", "P"}));
    EXPECT_FALSE(live->IsDumpOpen());
    const std::string file = DumpFile();
    EXPECT_EQ(Records(file), 2) << file;
    EXPECT_TRUE(EndsWith(file, ";Received=2 of 2\r\n")) << file;
    EXPECT_TRUE(Enabled(menus::ID_UTILITIES_RECORDING));
    EXPECT_TRUE(Enabled(menus::ID_RECORDING_BEGIN));
}

TEST_F(CMainDlgDumpTest, TheEndOfDumpMessageClearsOnlyInDataMode) {
    struct Case {
        const char* name;
        int prompt;
        int mode;
        int online;
        int answer;
        const char* followUp;  // nullptr: none
        std::string sent;
    };
    const Case cases[] = {
        {"yes in data mode", 1, 40, 1, platform::IDYES, nullptr, "M"},
        {"no", 1, 40, 1, platform::IDNO, nullptr, ""},
        {"cancel", 1, 40, 1, platform::IDCANCEL, nullptr, ""},
        {"yes outside data mode", 1, 30, 1, platform::IDYES, kUnableToClear, ""},
        {"yes once disconnected", 1, 40, 0, platform::IDYES, kUnableToClear, ""},
        {"a plain message", 0, 40, 1, platform::IDOK, nullptr, ""},
    };
    Online(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->instrumentMode = c.mode;
        dlg->online = c.online;
        sim->ClearReceived();
        scripted.ExpectMessageBox(c.prompt
                                      ? std::string("Received 2 of 2 records.") + kClearQuestion
                                      : std::string("Received 2 of 2 records."),
                                  c.answer);
        if (c.followUp) {
            scripted.ExpectMessageBox(c.followUp, platform::IDOK);
        }
        dlg->OnNimbrelDataDumpMessage("Received 2 of 2 records.", static_cast<int16_t>(c.prompt));
        scripted.Verify();
        ASSERT_EQ(dlg->SendCommand("W"), 1);
        ASSERT_TRUE(sim->WaitForReceived("W", platform::kRealTimeBoundMs));
        EXPECT_EQ(sim->Received(), c.sent + "W");
    }
}

// A lost connection before the analyser has announced its records: the dump
// ends with it, its file is closed and the menus come back.
TEST_F(CMainDlgDumpTest, ALostConnectionBeforeTheCountClosesTheDumpFile) {
    Online(3);
    StartDump();
    ASSERT_EQ(dlg->dumpExpected, 0);
    EXPECT_EQ(dlg->DisconnectInstrument(1), 1);
    EXPECT_FALSE(live->IsDumpOpen());
    EXPECT_TRUE(EndsWith(DumpFile(), ";Received=-9999 of -9999\r\n")) << DumpFile();
    EXPECT_TRUE(Enabled(menus::ID_UTILITIES_RECORDING));
    EXPECT_TRUE(Enabled(menus::ID_SETUP_UPDATE_PARAMETERS));
    // Whatever the analyser had sent by then changes nothing.
    loop.RunUntilIdle();
    EXPECT_FALSE(live->IsDumpOpen());
    EXPECT_TRUE(EndsWith(DumpFile(), ";Received=-9999 of -9999\r\n"));
    scripted.Verify();
}

// The user disconnects in the middle of a dump: the file keeps every record
// received and says how many; lines still on their way change nothing. The
// analyser answers no request after the third record, so that the dump still
// runs when the user disconnects, however quickly the threads go.
TEST_F(CMainDlgDumpTest, DisconnectingDuringADumpKeepsEveryRecordReceived) {
    Online(40);
    sim->HoldDumpAfter(3);
    StartDump();
    ASSERT_TRUE(PumpUntil([&] { return dlg->dumpReceived >= 3; }));
    // The request for the fourth has reached the analyser, which holds it.
    ASSERT_TRUE(PumpUntil([&] { return sim->Commands().size() == 5; })) << sim->Received();
    loop.RunUntilIdle();
    const int received = dlg->dumpReceived;
    ASSERT_EQ(received, 3);
    ASSERT_EQ(dlg->DumpInProgress(), 1);
    scripted.ExpectMessageBox("Cancel Transfer of Data?", platform::IDYES);
    scripted.ExpectMessageBox("Close connection to PELNO on Com 1?", platform::IDYES);
    dlg->OnCommand(menus::ID_DISCONNECT);
    EXPECT_FALSE(dlg->port->IsOpen());
    EXPECT_FALSE(live->IsDumpOpen());
    // The end message comes after the disconnect: nothing to clear offline.
    scripted.ExpectMessageBox(
        platform::Format("Received %d of 40 records.\r\nData Dump complete.", received) +
            kClearQuestion,
        platform::IDYES);
    scripted.ExpectMessageBox(kUnableToClear, platform::IDOK);
    loop.RunUntilIdle();
    scripted.Verify();

    const std::string file = DumpFile();
    EXPECT_EQ(Records(file), received) << file;
    EXPECT_TRUE(EndsWith(file, platform::Format(";Received=%d of 40\r\n", received))) << file;

    // Lines still on their way when the dump ended: no record into the
    // closed file, no error, no second end.
    const std::string record =
        sim::MeasurementBody(sim::Measurement{}).substr(0, sim::kDumpRecordLength);
    for (const std::string& late : {record, std::string(",40"), std::string("*")}) {
        SCOPED_TRACE(late);
        EXPECT_EQ(dlg->OnPLine(late), 1);
    }
    loop.RunUntilIdle();
    scripted.Verify();
    EXPECT_EQ(DumpFile(), file);
    EXPECT_EQ(dlg->DumpInProgress(), 0);
    EXPECT_EQ(dlg->dumpReceived, received);
}

// Values typed into the panel go out as block 4 on the next poll, whatever
// request was waiting; the panel's information button opens the quick info.
TEST_F(CMainDlgDumpTest, LivePanelEventsReachThePollAndTheQuickInfo) {
    Online(2);
    dlg->sendBlock2Wanted = 1;
    dlg->requestedBlock = 2;
    dlg->blockRequestWaiting = 1;
    dlg->OnNimbrelDoSendNewControlValues("4,10.5,300,1,1,1,1,2,3\r");
    EXPECT_EQ(dlg->storedCommand, "4,10.5,300,1,1,1,1,2,3\r");
    EXPECT_EQ(dlg->sendBlock4Wanted, 1);
    EXPECT_EQ(dlg->sendBlock2Wanted, 0);
    EXPECT_EQ(dlg->requestedBlock, 100);
    EXPECT_EQ(dlg->blockRequestWaiting, 0);
    dlg->SendNextRequest();
    ASSERT_TRUE(sim->WaitForReceived("S", platform::kRealTimeBoundMs));

    dlg->OnNimbrelDoFullInfo();
    EXPECT_TRUE(mendra->Called("DoQuickInfo()"));
}

// The panel changed its size: the recording panel shrinks when both no
// longer fit over the graph, unless the panel only reports its place.
TEST_F(CMainDlgDumpTest, RecordingPanelShrinksWhenBothNoLongerFit) {
    struct Case {
        const char* name;
        int16_t width;
        int16_t maximized;
        bool shrinks;
    };
    const Case cases[] = {
        {"maximised, too wide together", 500, 1, true},
        {"minimised, too wide together", 500, 0, true},
        {"both fit", 300, 1, false},
        {"only its place", 500, -1, false},
    };
    plotwick->Answer("GetPosition.psLeft", 0);
    plotwick->Answer("GetPosition.psRight", 800);
    recording->Answer("GetDimension", 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording->ClearCalls();
        dlg->OnNimbrelOnMaxMin(0, 0, c.width, 100, c.maximized);
        EXPECT_EQ(recording->Called("DoMaxMin(0)"), c.shrinks);
    }
}

// Maximised, the live panel keeps the height it gave itself over the graph;
// back to normal it sits in the graph's header row again.
TEST_F(CMainDlgDumpTest, MaximisedLivePanelKeepsItsOwnHeight) {
    plotwick->Answer("GetPosition.psRight", 800);
    plotwick->Answer("GetPosition.psBottom", 30);
    dlg->awaitingFirstLogin = 0;
    // In the program the control's own window holds the template's place.
    dlg->nimbrelCtrl.Bind(live);

    live->DoMaxMin(1);
    const int maximisedHeight = live->GetWindowRect().Height();
    ASSERT_GT(maximisedHeight, 30);
    dlg->PlaceRecordingPanel();
    EXPECT_EQ(dlg->nimbrelCtrl.GetPlacement().height, maximisedHeight);
    EXPECT_EQ(live->GetWindowRect().Height(), maximisedHeight);

    live->DoMaxMin(0);
    dlg->PlaceRecordingPanel();
    EXPECT_EQ(dlg->nimbrelCtrl.GetPlacement().height, 30);
}

}  // namespace
