/*
 * Drives the main dialog by its menu commands and checks three kinds of outcome: how the menu
 * looks, which calls reach the control doubles, and which characters reach the simulated analyser.
 * A test makes the window, brings it to a state by connecting to the simulator or by writing the
 * dialog's fields, issues a command and then reads the result. A message box has to be scripted
 * before the command that raises it. Tables that need a fresh state for each row make a new
 * window, and where the simulator is in use they close the port and drop the dialog before the
 * simulator.
 */
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace {

namespace menus = res::menus;

constexpr const char* kOfferConnect = "Facility is not available offline.\r\nConnect?";
// The limit behind this box lies between two values of GetCountSinceZDB: with 13 the differential
// balance is refused with this text, with 14 the utilities test sees its "Y" go out.
constexpr const char* kZeroWait = "Less than 20 seconds since last Zero\\DiffBal.\r\nPlease Wait";
// Two tests share this question. Answered No, it leaves the running utility alone and nothing is
// sent; answered Yes, a second confirmation follows and the internal recording opens.
constexpr const char* kQuitUtility = "Quit present utility to enter new mode?";
// The tabs, the line ends and the two spaces before "erased" belong to the expected text. Tidying
// them here would make it differ from the wording the dialog is expected to show.
constexpr const char* kInitialiseWarning =
    "\tPELNO Reinitialisation\r\nThis action will reset PELNO to:\r\n \tFactory "
    "defaults.\r\n\tSystem to Analyser Only\r\n\tCalibration Factors to Factory "
    "Default\r\n\tStored Records Will be  erased\r\n\tZero History will be "
    "cleared.\r\n\r\nProceed?";
// Block 8 of a healthy analyser with firmware that tunes LEDs.
constexpr const char* kBlock8 = "123456,544,1006,1.81,212,2,0";

// The main window with its menu bar from the dialog template, the controls
// doubles, after a first login that the person declined.
class CMainDlgMenuTest : public MainDlgFixture {
protected:
    // Has to run before a test touches dlg, the menu helpers or the doubles. The checks are EXPECT
    // because googletest's ASSERT macros need a function that returns void. The application folder
    // is given before Create and ends in a slash; the setup details test expects to find that
    // slash in the path handed on.
    CMainDlg& MakeWindow() {
        MakeDialog();
        dlg->appFolder = folder.Path() + "/";
        EXPECT_TRUE(dlg->Create());
        EXPECT_NE(dlg->GetMenu(), nullptr);
        return *dlg;
    }

    // Connecting on the simulated analyser, as Connect does.
    void Connecting() {
        // With measurements off, the state comes from what the test does, such as the block 8 that
        // Online hands over, and not from a stream of data lines that arrives while the menu is
        // being checked.
        AnalyserConfig config;
        config.sendMeasurements = false;
        sim = std::make_unique<CAnalyserSim>(config);
        ASSERT_TRUE(sim->Start());
        // Com port 1 is led to the simulator's device by this variable, so it has to be set before
        // ConnectInstrument and has to agree with the comPort of 1 below. The last argument
        // overwrites an earlier value: each new simulator in a table has its own device path.
        setenv("ORVANE_COM1", sim->DevicePath().c_str(), 1);
        vardle->Answer("GetPCBatteryProperties", 0.5);
        dlg->port->comPort = 1;
        // A return of 1 means that the connection has begun, not that the system is online. The
        // "connecting" row of the state table shows Utilities and Recording still grey at this
        // point, and one "Q" has gone to the analyser.
        ASSERT_EQ(dlg->ConnectInstrument(), 1);
    }
    // The analyser's block 8 ends the handshake's first step: online.
    void Online() {
        Connecting();
        // Block 8 is handed straight to its handler instead of travelling over the line, so the
        // change to online happens within this call and no event loop has to be pumped.
        ASSERT_EQ(dlg->OnBlock8(kBlock8), 1);
        ASSERT_EQ(dlg->online, 1);
        // Written by hand, since no data line arrives to set it. Several commands depend on the
        // mode: the guards test puts 26 here to have the parameter update refused, and 5 to have
        // the internal recording refused, while 40 lets both through.
        dlg->instrumentMode = 40;
    }
    // The window on the screen with the keys (a declined first login ends
    // the window that was made without its modal run).
    void ShownWithTheKeys() {
        MakeWindow();
        dlg->ShowWindow(platform::SW_SHOW);
        dlg->SetFocus();
    }
    // Needs MakeWindow first, which checks that the menu exists. The position helpers below read
    // through this one, so they see the live menu and not a copy.
    platform::Menu& Bar() { return *dlg->GetMenu(); }
    bool Enabled(uint32_t id) { return Bar().IsCommandEnabled(id); }
    // Only a return of exactly 1 counts as ticked; a different value, such as one for an item that
    // is not found, reads as unticked.
    bool Checked(uint32_t id) { return dlg->IsMenuItemChecked(id) == 1; }
    // The titles are asked by position, counted from 0 at File to 6 at Help. The mask keeps just
    // the grey bit, so other state bits on a title do not make it look disabled.
    bool TopEnabled(uint32_t position) {
        return (Bar().GetMenuState(position, platform::MF_BYPOSITION) & platform::MF_GRAYED) == 0;
    }
    // The second position counts within the popup of the title at top, not along the bar. The
    // popup is used without a null check, so top has to be a title that has one.
    bool SubEnabled(uint32_t top, uint32_t position) {
        return (Bar()
                    .GetSubMenu(static_cast<int>(top))
                    ->GetMenuState(position, platform::MF_BYPOSITION) &
                platform::MF_GRAYED) == 0;
    }
    // Returns the text as the menu holds it, with the ampersand that marks the access letter, so
    // expected strings have to carry it too.
    std::string SubText(uint32_t top, uint32_t position) {
        return Bar()
            .GetSubMenu(static_cast<int>(top))
            ->GetMenuString(position, platform::MF_BYPOSITION);
    }

    // A member and not a local of MakeWindow, so the folder outlasts that call. googletest makes a
    // new fixture for each test, while the windows made one after another within a test share the
    // folder.
    testfiles::ScratchFolder folder;
};

// Guards the positions as well as the words. Popups are addressed by where they stand, through the
// same constants the other tests use, so an item put in above one of them would shift it, and this
// test shows the shift as a wrong text.
TEST_F(CMainDlgMenuTest, TheDialogTemplateGivesTheWindowMenu134) {
    MakeWindow();
    const std::vector<std::string> tops = {"&File",      "&Connections", "&Setup", "&Utilities",
                                           "&Recording", "&View",        "&Help"};
    // An ASSERT, because the loop below reads one title for each expected entry and has no meaning
    // if the bar has another length.
    ASSERT_EQ(Bar().GetMenuItemCount(), static_cast<int>(tops.size()));
    for (size_t i = 0; i < tops.size(); ++i) {
        EXPECT_EQ(Bar().GetMenuString(static_cast<uint32_t>(i), platform::MF_BYPOSITION), tops[i]);
    }
    // Items that are addressed by position.
    EXPECT_EQ(SubText(menus::kConnectionsMenu, menus::kAddOnConnectPopup), "Connect &Add-On");
    EXPECT_EQ(SubText(menus::kSetupMenu, menus::kGraphingPopup), "&Graphing");
    const std::map<uint32_t, std::string> utilities = {
        {menus::kStoredDiffBalPopup, "&Stored Diff Bal"},
        {menus::kCalibrationPopup, "&Calibration"},
        {menus::kCalibrationCheckPopup, "Calibration Chec&k"},
        {menus::kCalibrationResetPopup, "Ca&libration Reset"},
        {menus::kMidpointPopup, "CO2 &Midpoint"},
        {menus::kMaxCPopup, "MaxC Determination"},
        {menus::kLedTuningPopup, "LED &Tuning"},
    };
    for (const auto& [position, text] : utilities) {
        EXPECT_EQ(SubText(menus::kUtilitiesMenu, position), text);
    }
    // The graph menu follows the graph's mode.
    EXPECT_TRUE(Checked(menus::ID_VIEW_TIME_PLOT));
    EXPECT_FALSE(Checked(menus::ID_VIEW_DATA_PLOT));
}

// The menu as the system moves through its states.
TEST_F(CMainDlgMenuTest, MenuStatesFollowTheSystem) {
    using Tops = std::array<bool, 7>;
    // One row is one state of the system. The enter function brings a fresh window there, tops
    // gives the seven titles from File to Help, and items lists the commands worth checking by id.
    // An item left out of the map is simply not checked.
    struct Case {
        const char* name;
        std::function<void()> enter;
        Tops tops;
        std::map<uint32_t, bool> items;  // enabled
    };
    const auto online = [this] { Online(); };
    const Case cases[] = {
        {"offline",
         [] {},
         {true, true, true, false, false, true, true},
         {{menus::ID_CONNECT, true},
          {menus::ID_DISCONNECT, false},
          {menus::ID_FILE_RECALCULATE, true},
          {menus::ID_FILE_EXPORT, true},
          {menus::ID_FILE_DIAGNOSTICS_REPORT, true},
          {menus::ID_ADDON_CONNECT, false},
          {menus::ID_LED_TUNING_START, false},
          {menus::ID_RECORDING_BEGIN, true},
          {menus::ID_RECORDING_END, false},
          {menus::ID_CALIBRATION_STOP, false}}},
        {"connecting",
         [this] { Connecting(); },
         {true, true, true, false, false, true, true},
         {{menus::ID_CONNECT, false},
          {menus::ID_DISCONNECT, true},
          {menus::ID_FILE_RECALCULATE, false},
          {menus::ID_FILE_EXPORT, true},
          {menus::ID_FILE_DIAGNOSTICS_REPORT, false}}},
        {"online",
         online,
         {true, true, true, true, true, true, true},
         {{menus::ID_CONNECT, false},
          {menus::ID_DISCONNECT, true},
          {menus::ID_UTILITIES_ZERO, true},
          {menus::ID_UTILITIES_INITIALISE, true},
          {menus::ID_UTILITIES_RECORDING, true},
          {menus::ID_CALIBRATION_START, true},
          {menus::ID_CALIBRATION_STOP, false},
          {menus::ID_RECORDING_BEGIN, true},
          {menus::ID_RECORDING_END, false}}},
        {"recording",
         [this] {
             // Recording, calibration, soil-chamber mode and the add-on are changes to a system
             // that is already online, so these rows call Online first. No record is started here:
             // the menu call alone makes the state.
             Online();
             dlg->SetUtilityMenusForRecording(1);
         },
         {true, true, true, true, true, true, true},
         {{menus::ID_UTILITIES_ZERO, true},
          {menus::ID_UTILITIES_INITIALISE, false},
          {menus::ID_UTILITIES_DIAGNOSTICS, false},
          {menus::ID_UTILITIES_RECORDING, false},
          {menus::ID_SETUP_UPDATE_PARAMETERS, false},
          {menus::ID_FILE_EXPORT, false},
          {menus::ID_CALIBRATION_START, false},
          {menus::ID_RECORDING_BEGIN, false},
          {menus::ID_RECORDING_END, true},
          {menus::ID_RECORDING_COMMENT, true}}},
        {"calibration active",
         [this] {
             Online();
             // Closes the menus for operation 11. The row then expects the calibration popup to
             // stay open with its Stop enabled, while the stored differential balance is grey
             // throughout, its own Stop included: a Stop is offered for the operation that runs
             // and not for the others.
             dlg->SetSetupMenus(0, 11);
             dlg->setupActive = 1;
         },
         {true, true, true, true, true, true, true},
         {{menus::ID_FILE_LOGIN, false},
          {menus::ID_COM_PORT, false},
          {menus::ID_SETUP_SETTINGS, false},
          {menus::ID_UTILITIES_ZERO, false},
          {menus::ID_UTILITIES_DIFFBAL, false},
          {menus::ID_UTILITIES_DIAGNOSTICS, false},
          {menus::ID_RECORDING_BEGIN, false},
          {menus::ID_CALIBRATION_START, false},
          {menus::ID_CALIBRATION_STOP, true},
          {menus::ID_STORED_DIFFBAL_START, false},
          {menus::ID_STORED_DIFFBAL_STOP, false}}},
        {"soil-chamber mode",
         [this] {
             Online();
             // The setter is called here, and not the field written as in the guards test, because
             // the change it makes to the menus is what this row checks. Recording goes grey as a
             // title, while Utilities stays open with Zero still available.
             dlg->SetSoilChamberMode(1);
         },
         {true, true, true, true, false, true, true},
         {{menus::ID_FILE_RECALCULATE, false},
          {menus::ID_FILE_EXPORT, true},
          {menus::ID_FILE_DIAGNOSTICS_REPORT, true},
          {menus::ID_GRAPH_PREFERENCES, false},
          {menus::ID_UTILITIES_ZERO, true},
          {menus::ID_UTILITIES_ALARM, false},
          {menus::ID_UTILITIES_RECORDING, false},
          {menus::ID_CALIBRATION_START, false},
          {menus::ID_VIEW_TIME_PLOT, false},
          {menus::ID_RECORDING_BEGIN, false}}},
        {"add-on connected",
         [this] {
             Online();
             dlg->addOnType = 1;
             // The add-on's type and the control's answer are put in place before the menu update.
             // The update is the last step of this row, so a value set after it would not show in
             // the menu.
             glimmet->Answer("Connected", 1);
             dlg->UpdateAddOnMenu(1);
         },
         {true, true, true, true, true, true, true},
         {{menus::ID_ADDON_CONNECT, false}, {menus::ID_ADDON_DISCONNECT, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each row, so that grey items and ticks left by one state cannot make
        // the next one pass or fail.
        MakeWindow();
        c.enter();
        for (uint32_t position = 0; position < c.tops.size(); ++position) {
            EXPECT_EQ(TopEnabled(position), c.tops[position]) << "top menu " << position;
        }
        for (const auto& [id, enabled] : c.items) {
            EXPECT_EQ(Enabled(id), enabled) << "item " << id;
        }
        // The extra checks hang on the row's name, here and in the two blocks below. A row renamed
        // in the table has to be renamed here as well, or its checks are skipped without a
        // message.
        if (std::string(c.name) == "calibration active") {
            EXPECT_TRUE(SubEnabled(menus::kUtilitiesMenu, menus::kCalibrationPopup));
            EXPECT_FALSE(SubEnabled(menus::kUtilitiesMenu, menus::kStoredDiffBalPopup));
        }
        if (std::string(c.name) == "add-on connected") {
            // Connect is ticked and grey at once when the add-on is linked: the tick says that the
            // link exists, the grey that it cannot be asked for again. The popup around it stays
            // open, since Disconnect has to be reachable.
            EXPECT_TRUE(Checked(menus::ID_ADDON_CONNECT));
            EXPECT_TRUE(SubEnabled(menus::kConnectionsMenu, menus::kAddOnConnectPopup));
            EXPECT_EQ(SubText(menus::kConnectionsMenu, menus::kAddOnConnectPopup),
                      "&Add-On Connect [KFL]");
        }
        if (std::string(c.name) == "connecting") {
            // The tick appears as soon as the connection begins, before the system is online,
            // while the item itself is grey and Disconnect is the one that can be chosen.
            EXPECT_TRUE(Checked(menus::ID_CONNECT));
            EXPECT_FALSE(Checked(menus::ID_DISCONNECT));
        }
        // The dialog lets go of the port and is destroyed before the simulator at the other end of
        // the line. In rows that did not connect sim is empty, and resetting an empty pointer does
        // nothing.
        dlg->ClosePort();
        dlg.reset();
        sim.reset();
    }
}

TEST_F(CMainDlgMenuTest, CalibrationEndRestoresEveryPopupWithStopGreyed) {
    MakeWindow();
    Online();
    // Closes the menus for one operation, then opens them again with -1, the value setupOperation
    // also holds once a utility has been quit. The checks below look at the second call's result,
    // on menus that the first one had changed.
    dlg->SetSetupMenus(0, 51);
    dlg->SetSetupMenus(1, -1);
    for (uint32_t position :
         {menus::kStoredDiffBalPopup, menus::kCalibrationPopup, menus::kCalibrationCheckPopup,
          menus::kCalibrationResetPopup, menus::kMidpointPopup, menus::kMaxCPopup}) {
        EXPECT_TRUE(SubEnabled(menus::kUtilitiesMenu, position)) << position;
    }
    EXPECT_TRUE(Enabled(menus::ID_STORED_DIFFBAL_START));
    // Restoring does not mean enabling everything: with no operation running there is nothing to
    // stop, so Stop stays grey inside an enabled popup.
    EXPECT_FALSE(Enabled(menus::ID_STORED_DIFFBAL_STOP));
    EXPECT_TRUE(Enabled(menus::ID_UTILITIES_ZERO));
    dlg->ClosePort();
}

TEST_F(CMainDlgMenuTest, EachUtilitySendsExactlyItsCommand) {
    // The sent field is everything the analyser received because of the act, compared as a whole.
    // An extra character fails the row just as a missing one does, and an empty string means that
    // nothing may go out.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string sent;
    };
    // Builds the action for a plain menu choice. The id is captured by value because the returned
    // function runs in the loop further down, after this call and its parameter are gone.
    const auto choose = [this](uint32_t id) {
        return [this, id] { EXPECT_TRUE(platform::UserInput::ChooseMenu(*dlg, id)); };
    };
    const Case cases[] = {
        {"zero", choose(menus::ID_UTILITIES_ZERO), "Z"},
        {"differential balance", choose(menus::ID_UTILITIES_DIFFBAL), "Y"},
        {"measure", choose(menus::ID_UTILITIES_MEASURE), "Q"},
        {"pulse alarm", choose(menus::ID_UTILITIES_ALARM), "R"},
        {"initialise",
         [this] {
             // The answer is scripted before the command, which raises the box while it runs. Yes
             // sends "I" and leaves a block request waiting; the declined row below expects
             // initialiseRequested to stay 0 and nothing to be sent.
             scripted.ExpectMessageBox(kInitialiseWarning, platform::IDYES);
             dlg->OnCommand(menus::ID_UTILITIES_INITIALISE);
             EXPECT_EQ(dlg->blockRequestWaiting, 1);
             EXPECT_EQ(dlg->requestedBlock, 100);
             EXPECT_EQ(dlg->initialiseRequested, 70);
         },
         "I"},
        {"initialise declined",
         [this] {
             scripted.ExpectMessageBox(kInitialiseWarning, platform::IDNO);
             dlg->OnCommand(menus::ID_UTILITIES_INITIALISE);
             EXPECT_EQ(dlg->initialiseRequested, 0);
         },
         ""},
        {"memory clear", [this] { mendra->sink.ResetPelnoMemory(); }, "M"},
        {"clock",
         [this] {
             // The event comes from the control and not from the menu. Only "S" goes out at once,
             // and the line itself is kept in storedCommand; the link test for the letter V shows
             // a stored command being sent when the analyser answers with that letter.
             mendra->sink.SetBLine6("6,14,12,26,16,5\r");
             EXPECT_EQ(dlg->storedCommand, "6,14,12,26,16,5\r");
         },
         "S"},
        {"update parameters",
         [this] {
             // Works in the same two steps as the clock: "B" is sent now and "0" is kept in
             // storedCommand to follow.
             dlg->OnCommand(menus::ID_SETUP_UPDATE_PARAMETERS);
             EXPECT_EQ(dlg->storedCommand, "0");
         },
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindow();
        Online();
        // The smallest count shown to let the differential balance through; the guards test has 13
        // refused. It is set for every row and matters to that one.
        recording->Answer("GetCountSinceZDB", 14);
        // Called for its effect: it takes away what the connection has already sent. Without it
        // the zero row would compare a text that begins with the connection's "Q" with the
        // expected "Z".
        SentSoFar();
        c.act();
        EXPECT_EQ(SentSoFar(), c.sent);
        scripted.Verify();
        dlg->ClosePort();
        dlg.reset();
        sim.reset();
    }
}

TEST_F(CMainDlgMenuTest, GuardsRefuseAndSendNothing) {
    // Each row changes one condition in an otherwise ready system, so the refusal can be put down
    // to that condition. The command is then issued, and the box, if there is one, gets the given
    // answer.
    struct Case {
        const char* name;
        std::function<void()> enter;
        uint32_t command;
        const char* box;  // nullptr: none
        int answer;
    };
    const Case cases[] = {
        {"offline offers the connection", [] {}, menus::ID_UTILITIES_MEASURE, kOfferConnect,
         platform::IDNO},
        {"differential balance too soon after a zero",
         [this] { recording->Answer("GetCountSinceZDB", 13); }, menus::ID_UTILITIES_DIFFBAL,
         kZeroWait, platform::IDOK},
        {"update parameters outside data and warm-up", [this] { dlg->instrumentMode = 26; },
         menus::ID_SETUP_UPDATE_PARAMETERS, "Cannot update parameters in Data Mode",
         platform::IDOK},
        {"update parameters during a response curve",
         [this] { dlg->recordTimer.recordingType = 3; }, menus::ID_SETUP_UPDATE_PARAMETERS,
         "Cannot update parameters while doing Response Curves.", platform::IDOK},
        {"internal recording during a utility, not quit", [this] { dlg->setupOperation = 11; },
         menus::ID_UTILITIES_RECORDING, kQuitUtility, platform::IDNO},
        {"internal recording outside data mode", [this] { dlg->instrumentMode = 5; },
         menus::ID_UTILITIES_RECORDING,
         "PELNO is not in Data Mode. Please select this option when it is finished",
         platform::IDOK},
        {"internal recording in the soil-chamber mode", [this] { dlg->soilChamberMode = 1; },
         menus::ID_UTILITIES_RECORDING, "Cannot Dump data if running a Closed System",
         platform::IDOK},
        {"diagnostics report while connected", [] {}, menus::ID_FILE_DIAGNOSTICS_REPORT,
         "Review Diagnostics only available 'Offline'.\r\nDisconnect from PELNO?", platform::IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindow();
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the name begins with "offline". The first row does; "diagnostics report while connected"
        // does not and goes online like the others.
        if (std::string(c.name).rfind("offline", 0) != 0) {
            Online();
        } else {
            Connecting();
            // The port is open but the handshake is called off by hand. With connecting still set,
            // a utility would get the control's "wait" box 80, as the next test shows, and not the
            // offer to connect. The timer is stopped along with it, so that it cannot fire in a
            // case that is meant to stand still.
            dlg->connecting = 0;
            dlg->StopTimer(kWatchdogTimer);
        }
        // Empties the record of sent characters, so that the check after the command sees what the
        // refused command sent and not the connection's own traffic.
        SentSoFar();
        c.enter();
        if (c.box) {
            scripted.ExpectMessageBox(c.box, c.answer);
        }
        dlg->OnCommand(c.command);
        scripted.Verify();
        EXPECT_EQ(SentSoFar(), "");
        // A refusal also means that the view behind the command stays shut: neither the internal
        // recording options nor the diagnostics file may have been asked for, in whichever row.
        EXPECT_EQ(mendra->Count("DoInternalRecordingOptions"), 0);
        EXPECT_EQ(diagnostics->Count("ReadDiagnosticsFile"), 0);
        // The refusal leaves the connection as it was: 0 in the offline row, where the offer to
        // connect was declined, and 1 in the rest, including the diagnostics row, where the person
        // answers No to disconnecting.
        EXPECT_EQ(dlg->online, std::string(c.name).rfind("offline", 0) == 0 ? 0 : 1);
        dlg->ClosePort();
        dlg.reset();
        sim.reset();
    }
}

TEST_F(CMainDlgMenuTest, WhileConnectingTheUtilitiesSayToWait) {
    MakeWindow();
    Connecting();
    dlg->OnCommand(menus::ID_UTILITIES_ALARM);
    // This message goes through the control's numbered box, so it is found among the double's
    // calls and no box is scripted for it.
    EXPECT_TRUE(vardle->Called("DoMessageBox(80)"));
    // The alarm would add an "R", as the utilities table shows, so a lone "Q" proves that the
    // command was held back.
    EXPECT_EQ(SentSoFar(), "Q");  // only the connection's own
    dlg->ClosePort();
}

TEST_F(CMainDlgMenuTest, QuittingTheRunningUtilityOpensTheInternalRecording) {
    MakeWindow();
    Online();
    // The running utility is made up from these two fields; nothing has been started on the
    // analyser. That is why the record of sent characters is emptied afterwards and holds just
    // what quitting sends.
    dlg->setupOperation = 11;
    dlg->setupActive = 1;
    SentSoFar();
    // Two boxes follow each other: first whether to leave the utility for the new mode, then the
    // confirmation of the quitting itself. Both need a Yes before the recording options open.
    scripted.ExpectMessageBox(kQuitUtility, platform::IDYES);
    scripted.ExpectMessageBox("Quit System Setup?", platform::IDYES);
    dlg->OnCommand(menus::ID_UTILITIES_RECORDING);
    scripted.Verify();
    // Quitting sends the same "Q" as the Measure command. The operation then reads -1, which
    // stands for none running, and the internal recording is opened within the same command.
    EXPECT_EQ(SentSoFar(), "Q");
    EXPECT_EQ(dlg->setupOperation, -1);
    EXPECT_TRUE(mendra->Called("DoInternalRecordingOptions()"));
    dlg->ClosePort();
}

TEST_F(CMainDlgMenuTest, PlotModeItemsToggleTheGraphOnlyWhenUnmarked) {
    MakeWindow();
    // A new window starts with the time plot ticked, so choosing it asks for what is already there
    // and must not toggle. A toggle here would switch to the other plot, the opposite of what was
    // chosen.
    dlg->OnCommand(menus::ID_VIEW_TIME_PLOT);
    EXPECT_EQ(plotwick->Count("ToggleGraphMode"), 0);
    dlg->OnCommand(menus::ID_VIEW_DATA_PLOT);
    EXPECT_EQ(plotwick->Count("ToggleGraphMode"), 1);
    EXPECT_TRUE(Checked(menus::ID_VIEW_DATA_PLOT));
    EXPECT_FALSE(Checked(menus::ID_VIEW_TIME_PLOT));
    // The graph's own switch marks the menu.
    plotwick->sink.GraphModeToggled(0);
    // The event with 0 moves the tick back to the time plot. The menu thus follows the graph also
    // when the change did not start from the menu.
    EXPECT_TRUE(Checked(menus::ID_VIEW_TIME_PLOT));
    EXPECT_FALSE(Checked(menus::ID_VIEW_DATA_PLOT));
}

TEST_F(CMainDlgMenuTest, ConnectAsksWithTheAddOnAndDisconnectAsksAfterTheOperation) {
    MakeWindow();
    dlg->port->comPort = 1;
    dlg->addOnType = 1;
    // The 3 answered here is the "Com 3" in the question, next to the analyser's "Com 1" from
    // comPort. Declining has to leave the port closed.
    mendra->Answer("GetIPluginPort", 3);
    scripted.ExpectMessageBox("Connect to PELNO on Com 1?\r\n[Add-On=KFL on Com 3]",
                              platform::IDNO);
    dlg->OnCommand(menus::ID_CONNECT);
    scripted.Verify();
    EXPECT_FALSE(dlg->port->IsOpen());

    // The second half runs without an add-on, and the question on disconnecting names the
    // analyser's port alone. Once it is confirmed the port is closed and Connect is offered again.
    dlg->addOnType = 0;
    Connecting();
    scripted.ExpectMessageBox("Close connection to PELNO on Com 1?", platform::IDYES);
    dlg->OnCommand(menus::ID_DISCONNECT);
    scripted.Verify();
    EXPECT_FALSE(dlg->port->IsOpen());
    EXPECT_TRUE(Enabled(menus::ID_CONNECT));
}

// A module that answers but is refused leaves its link closed with a box that
// tells the person to connect it again: the add-on menu must let them. A lost
// link while online brings the connection confirmation instead, which offers
// the next step itself.
TEST_F(CMainDlgMenuTest, ARefusedModuleLeavesConnectOfferedUnticked) {
    constexpr const char* kNotIdentified =
        "The KFL did not identify itself with a firmware version this program "
        "knows.\r\nThe KFL stays disconnected: check it and its cable, then connect it "
        "again.";
    constexpr const char* kTooNew =
        "The KFL's firmware is version 2 or later, which this program cannot work "
        "with.\r\nThe KFL stays disconnected.";
    // One row is one way for a link to fail. A null box means that none may appear, and
    // connectOffered covers the menu afterwards: the Connect item and the popup around it are
    // expected to agree.
    const struct Case {
        const char* name;
        bool online;
        std::vector<int32_t> reasons;  // as the control reports them, in order
        const char* box;
        bool connectOffered;
    } cases[] = {
        {"not identified", true, {102}, kNotIdentified, true},
        {"left in test mode", true, {104}, nullptr, true},
        {"firmware too new", true, {105, 102}, kTooNew, true},
        {"refused while the analyser is offline", false, {102}, kNotIdentified, false},
        {"no answer to the wake-up", true, {200}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindow();
        if (c.online) {
            Online();
        }
        dlg->addOnType = 1;
        // The link starts: the port is open, Connect carries the tick.
        glimmet->Answer("Connected", 1);
        // The argument follows the system's state, and so does the tick: with the system offline
        // Connect stays unticked although the control says that its link is up.
        dlg->UpdateAddOnMenu(c.online ? 1 : 0);
        ASSERT_EQ(Checked(menus::ID_ADDON_CONNECT), c.online);

        // The control reports its link as closed before the reasons arrive, so the handler meets
        // the state it would find after a real refusal.
        glimmet->Answer("Connected", 0);
        if (c.box != nullptr) {
            scripted.ExpectMessageBox(c.box, platform::IDOK);
        }
        // Reasons can come in pairs for one failure. In the "firmware too new" row 105 raises its
        // box and the 102 after it must stay quiet, although 102 alone raises the "did not
        // identify itself" box: one failure gives the person one message.
        for (const int32_t reason : c.reasons) {
            dlg->OnGlimmetConnectionChange(0, reason);
        }
        scripted.Verify();
        // Offered again after the refusals 102, 104 and 105 while online. It is not offered when
        // the analyser is offline, nor after reason 200.
        EXPECT_EQ(Enabled(menus::ID_ADDON_CONNECT), c.connectOffered);
        EXPECT_EQ(SubEnabled(menus::kConnectionsMenu, menus::kAddOnConnectPopup), c.connectOffered);
        EXPECT_FALSE(Enabled(menus::ID_ADDON_DISCONNECT));
        if (c.connectOffered) {
            EXPECT_FALSE(Checked(menus::ID_ADDON_CONNECT));
            EXPECT_EQ(SubText(menus::kConnectionsMenu, menus::kAddOnConnectPopup),
                      "&Add-On Connect [KFL]");
            // Connect from the menu asks for the module's link again.
            glimmet->Answer("EpromOK", 1);
            // The 2 comes back as the second argument of the expected Connect call, which shows
            // that the port is asked for anew when the person connects again. The loop is run
            // before the check so that work posted to it has been done.
            mendra->Answer("GetIPluginPort", 2);
            dlg->OnCommand(menus::ID_ADDON_CONNECT);
            loop.RunUntilIdle();
            EXPECT_TRUE(glimmet->Called("Connect(1,2)"));
        }
        // Runs what the reports may have left in the loop while the dialog still exists, before
        // the port is closed and the dialog destroyed.
        loop.RunUntilIdle();
        dlg->ClosePort();
        dlg.reset();
        sim.reset();
    }
}

TEST_F(CMainDlgMenuTest, SettingsRefreshTheSetAndTheAddOnType) {
    MakeWindow();
    // An answer of 1 makes the dialog take over the set: the file name, the index 2 and the id 77
    // answered here have to arrive unchanged at both the recording and the graph.
    mendra->Answer("DoParametersEditors", 1);
    mendra->AnswerText("GetSzSetFileName", "/u/Settings/a.set");
    mendra->Answer("GetISetIndex", 2);
    mendra->Answer("GetISetID", 77);
    dlg->OnCommand(menus::ID_SETUP_SETTINGS);
    EXPECT_TRUE(recording->Called("SetFileInfo(/u/Settings/a.set,2,77)"));
    EXPECT_TRUE(plotwick->Called("LoadSetGraphPref(/u/Settings/a.set,2,77,0)"));

    // Not during a response curve.
    dlg->recordTimer.recordingType = 3;
    // Forgets the editor call of the first half. Without this the count below would be 1 even
    // though the second command was refused.
    mendra->ClearCalls();
    dlg->OnCommand(menus::ID_SETUP_SETTINGS);
    EXPECT_TRUE(vardle->Called("DoMessageBox(79)"));
    EXPECT_EQ(mendra->Count("DoParametersEditors"), 0);
}

// The preferences dialog as the person leaves it: OK with new ports.
class PortChoosingMendra : public CMendraDouble {
public:
    using CMendraDouble::CMendraDouble;
    // These starting values are the ports in use before the change, so a preferences dialog left
    // alone reports nothing new. Each row of the test writes its own.
    int analyserPort = 1;
    int addOnPort = 3;
    // The base class runs first, so the call is recorded and the scripted result is given. The
    // port answers change after that, so a caller that reads the ports before and after this call
    // sees the old ones and then the new ones.
    int DoPreferences(const std::string& szUserFileName, int16_t iMode) override {
        const int result = CMendraDouble::DoPreferences(szUserFileName, iMode);
        Answer("GetIComPort", analyserPort);
        Answer("GetIPluginPort", addOnPort);
        return result;
    }
};

TEST_F(CMainDlgMenuTest, ComPortChangeLogsInAgainOrReconnectsOnlyTheAddOn) {
    struct Case {
        // The question depends on which ports differ from 1 for the analyser and 3 for the add-on.
        // With 1 and 4 online only the add-on is connected again and the analyser's port stays
        // open; the same change offline, or a new analyser port such as 2, leads to a fresh login.
        const char* name;
        bool online;
        int analyserPort;
        int addOnPort;
        const char* question;  // nullptr: none
        bool login;
    };
    const Case cases[] = {
        {"nothing changed", true, 1, 3, nullptr, false},
        {"add-on port online", true, 1, 4, "KFL ComPort has changed.\r\nLogin on new port?", false},
        {"add-on port offline", false, 1, 4, "KFL ComPort has changed.\r\nLogin on new port?",
         true},
        {"analyser port", true, 2, 3, "PELNO ComPort has changed.\r\nLogin on new port?", true},
        {"both ports", true, 2, 4, "ComPorts have changed.\r\nLogin on new ports?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortChoosingMendra* ports = nullptr;
        // Registered anew in each round, before MakeWindow, because the factory captures this
        // round's local pointer by reference. It hands the control over to its caller, so ports
        // and mendra merely point to it and must not be used once the dialog is gone.
        registry.Register<_DMendra>([&](_DMendraEvents& sink, const ControlContext&) {
            auto d = std::make_unique<PortChoosingMendra>(sink, &journal);
            ports = d.get();
            // The fixture's own pointer is set too, so that code which goes through it speaks to
            // the same control.
            mendra = d.get();
            return d;
        });
        MakeWindow();
        Online();
        // Only the flag is cleared and the port stays open. This lets the offline row be told
        // apart from the online one by what the port change does, not by a different way of
        // connecting.
        if (!c.online) {
            dlg->online = 0;
        }
        dlg->addOnType = 1;
        ports->AnswerText("GetSzUserFileName", "/u/anna.usr");
        // The old add-on port, read before the preferences open. The old analyser port is the 1
        // that Connecting wrote into the dialog.
        ports->Answer("GetIPluginPort", 3);
        ports->Answer("DoPreferences", 1);
        ports->analyserPort = c.analyserPort;
        ports->addOnPort = c.addOnPort;
        if (c.question) {
            scripted.ExpectMessageBox(c.question, platform::IDYES);
        }
        // Logins are counted as a difference, since making the window already brings up a first
        // login.
        const int loginsBefore = ports->Count("DoUserLoginEx");
        dlg->OnCommand(menus::ID_COM_PORT);
        scripted.Verify();
        EXPECT_TRUE(ports->Called("DoPreferences(/u/anna.usr,0)"));
        EXPECT_EQ(ports->Count("DoUserLoginEx") - loginsBefore, c.login ? 1 : 0);
        // A new login leaves the port closed here, and in the rows without one the connection to
        // the analyser has to survive the command.
        EXPECT_EQ(dlg->port->IsOpen(), !c.login);
        dlg->ClosePort();
        dlg.reset();
        sim.reset();
    }
}

TEST_F(CMainDlgMenuTest, ViewAndHelpItemsReachTheirControls) {
    struct Case {
        uint32_t command;
        // A function and not a pointer, because the table is built before MakeWindow has made the
        // doubles; a pointer copied here would be taken too early.
        std::function<const CControlDouble*()> control;
        const char* call;
    };
    // Keeps a reference to the fixture's pointer and reads it when called, so it finds the control
    // that exists at that moment. The generic parameter accepts each kind of double and gives it
    // back as the common base.
    const auto of = [](auto*& double_) {
        return [&double_]() -> const CControlDouble* { return double_; };
    };
    const Case cases[] = {
        {menus::ID_VIEW_QUICK_INFO, of(mendra), "DoQuickInfo()"},
        {menus::ID_VIEW_ERRORS, of(vardle), "ShowErrWarnings(0)"},
        {menus::ID_VIEW_WARNINGS, of(vardle), "ShowErrWarnings(1)"},
        {menus::ID_VIEW_BATTERY, of(vardle), "DoShowBatteryStatus()"},
        {menus::ID_GRAPH_RESET, of(plotwick), "ResetGraph()"},
        {menus::ID_HELP_HELP, of(mendra), "GetHelp(-1)"},
        {menus::ID_HELP_ABOUT, of(mendra),
         "AboutPelnoApp(PELNO-2 Remote Control Software,For Dravik PELNO-2 IRGA Products,1,7,0)"},
        {menus::ID_HELP_DIAGNOSTICS, of(diagnostics), "DoDiagnosticsHelp(0)"},
        {menus::ID_HELP_CALIBRATION, of(zerova), "DoZerovaHelp(0)"},
        {menus::ID_HELP_RECORDING, of(recording), "GetHelp(0)"},
        {menus::ID_HELP_CLOSED_SYSTEMS, of(brevik), "GetHelp(0)"},
        {menus::ID_HELP_ADDON_MODULES, of(mendra), "GetHelp(10350)"},
        // The users control finds the analyser's memory corrupt.
        {menus::ID_HELP_ABOUT_PELNO, of(vardle), "DoMessageBox(9)"},
    };
    // One window serves all rows, so the calls pile up. That does no harm as long as each pair of
    // control and call text occurs once: GetHelp(0) is expected twice, but from two different
    // controls.
    MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        dlg->OnCommand(c.command);
        EXPECT_TRUE(c.control()->Called(c.call)) << ::testing::PrintToString(c.control()->Calls());
    }
    // Belongs to the last row, whose command does more than raise box 9. No analyser was connected
    // in this test, hence the zeros and the "not received" text in place of a time.
    EXPECT_TRUE(mendra->Called("AboutPelno(0,0,0,Pelno time not received.,0,0,0)"))
        << ::testing::PrintToString(mendra->Calls());
}

// The commands by the keys alone: F10 or Alt and the arrows, Alt with a
// title's letter and an item's letter. Offline the grayed "&Utilities"
// drops nothing, so its letters choose nothing (an item chosen would ask to
// connect, a box this person does not expect).
TEST_F(CMainDlgMenuTest, TheMenuBarByTheKeys) {
    // The modifier defaults to none, so a plain key is written with its code alone.
    struct Press {
        uint32_t vk;
        uint32_t mods = 0;
    };
    struct Case {
        const char* what;
        std::vector<Press> keys;
        std::function<const CControlDouble*()> control;
        const char* call;
    };
    const auto of = [](auto*& double_) {
        return [&double_]() -> const CControlDouble* { return double_; };
    };
    using namespace platform;
    // The first row walks the bar from File: two steps right lead over Connections to Setup, Down
    // opens it and Enter takes Settings. In the row with Left the step goes from File round the
    // end of the bar to Help, where one Enter opens the popup and the next takes its first item.
    const Case cases[] = {
        {"F10, Right, Right, Down, Enter: Setup > Settings",
         {{VK_F10}, {VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
         of(mendra),
         "DoParametersEditors(0)"},
        {"Alt+S, S: Setup > Settings",
         {{'S', kModAlt}, {'S'}},
         of(mendra),
         "DoParametersEditors(0)"},
        {"Alt+V, Q: View > Quick Info", {{'V', kModAlt}, {'Q'}}, of(mendra), "DoQuickInfo()"},
        {"Alt+V, W: View > Warnings", {{'V', kModAlt}, {'W'}}, of(vardle), "ShowErrWarnings(1)"},
        {"Alt, Left, Enter, Enter: Help > Help",
         {{VK_MENU}, {VK_LEFT}, {VK_RETURN}, {VK_RETURN}},
         of(mendra),
         "GetHelp(-1)"},
        {"Alt+S, G, R: Setup > Graphing > Reset",
         {{'S', kModAlt}, {'G'}, {'R'}},
         of(plotwick),
         "ResetGraph()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownWithTheKeys();
        Ui& ui = *dlg->GetUi();
        for (const Press& p : c.keys) {
            UserInput::Key(ui, p.vk, p.mods);
        }
        EXPECT_TRUE(c.control()->Called(c.call)) << ::testing::PrintToString(c.control()->Calls());
        // Choosing an item has to end the menu's hold on the keys, or the next key would still go
        // to the bar and not to the window.
        EXPECT_FALSE(ui.MenuBar().IsActive());
    }

    ShownWithTheKeys();
    Ui& ui = *dlg->GetUi();
    // The rest of the test rests on the title being grey, so it stops here if it is not.
    ASSERT_FALSE(TopEnabled(menus::kUtilitiesMenu));
    // The casts give the braced list a single element type, without which it cannot be looped
    // over. U comes with Alt and highlights the title; Z would be Zero in an open popup, and Enter
    // and Down would open one.
    for (uint32_t vk :
         {static_cast<uint32_t>('U'), static_cast<uint32_t>('Z'), static_cast<uint32_t>(VK_RETURN),
          static_cast<uint32_t>(VK_DOWN), static_cast<uint32_t>(VK_RETURN)}) {
        UserInput::Key(ui, vk, vk == 'U' ? kModAlt : 0);
    }
    EXPECT_TRUE(ui.MenuBar().IsActive()) << "the title highlighted";
    EXPECT_TRUE(ui.MenuBar().Items().empty()) << "nothing dropped";
}

TEST_F(CMainDlgMenuTest, GraphPreferencesFromTheMenuOrTheGraphReloadTheGraph) {
    MakeWindow();
    // Without a set nothing opens.
    dlg->OnCommand(menus::ID_GRAPH_PREFERENCES);
    // No set file has been answered yet, and without one there is nothing whose preferences could
    // be edited.
    EXPECT_EQ(mendra->Count("DoGraphPreferences"), 0);

    mendra->AnswerText("GetSzSetFileName", "/u/Settings/a.set");
    mendra->Answer("GetISetIndex", 1);
    mendra->Answer("GetISetID", 9);
    plotwick->Answer("GetGraphMode", 1);
    plotwick->Answer("GetCurVar", 4);
    dlg->OnCommand(menus::ID_GRAPH_PREFERENCES);
    // The arguments are the set's file, index 1 and id 9, followed by the graph's present mode 1
    // and variable 4, so the preferences open on what the graph is showing.
    EXPECT_TRUE(mendra->Called("DoGraphPreferences(/u/Settings/a.set,1,9,1,4)"));
    EXPECT_EQ(plotwick->Count("LoadSetGraphPref"), 0) << "cancelled";

    mendra->Answer("DoGraphPreferences", 1);
    // The graph's own request takes the same route as the menu item. This time the preferences
    // answer 1, and the set is loaded again into the graph.
    plotwick->sink.RequestGraphPreferences();
    EXPECT_TRUE(plotwick->Called("LoadSetGraphPref(/u/Settings/a.set,1,9,0)"));

    plotwick->sink.NewGraphFont(3);
    // A font size chosen in the graph is passed on to these two controls, so that their text keeps
    // the same size.
    EXPECT_TRUE(nimbrel->Called("NewFontSize(3)"));
    EXPECT_TRUE(recording->Called("NewFontSize(3)"));
}

}  // namespace

namespace {

// View Setup Details shows the user's file, read with the probe and chamber
// file of the application folder, in the repair library's details view.
TEST_F(CMainDlgMenuTest, ViewSetupDetailsShowsTheUsersFile) {
    MakeWindow();
    mendra->AnswerText("GetSzUserFileName", "/u/anna.usr");
    std::vector<std::string> calls;
    // The details view is a replaceable function of the library object, swapped here for one that
    // notes its arguments. Inside it the parameter named folder hides the fixture's member, which
    // the expected value below uses.
    dlg->sorvik.ShowUsrDetails = [&calls](const char* file, const char* folder) {
        calls.push_back(std::string(file) + "|" + folder);
    };
    dlg->OnCommand(menus::ID_SETUP_DETAILS);
    // Comparing the whole list also shows that the view was opened once. The slash at the end
    // comes from the application folder set in MakeWindow.
    EXPECT_EQ(calls, std::vector<std::string>{"/u/anna.usr|" + folder.Path() + "/"});

    // The library beside the program opens its view on the caller's person.
    dlg->sorvik = {};
    // The script has to be in place before the command, because the view runs inside it. It reads
    // the title and then presses Escape, which closes the view.
    scripted.ExpectDialog(2007, [](platform::ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& view) {
             EXPECT_EQ(view.GetWindowText(), "User Details");
         }).Key(platform::VK_ESCAPE);
    });
    dlg->OnCommand(menus::ID_SETUP_DETAILS);
    scripted.Verify();
}

}  // namespace

namespace {

// Single Record and Pause follow what the recording control would do with
// them: Single waits for the next line after a record (a second record on
// one line is refused), Pause does not (with a record on every line it
// would never be there); a manual level takes a Single as the control's
// button does, also while its "Multi" or "Single" waits.
TEST_F(CMainDlgMenuTest, SingleRecordAndPauseFollowTheRecording) {
    // The enable field is what the dialog is told about the current line, and single and pause are
    // the results. Pause has three values because a manual level has no Pause to check.
    struct Case {
        const char* name;
        int type;
        int autoResponse;
        int mode;
        int enable;  // 0: a record was taken on this line, or not data mode
        bool single;
        int pause;  // -1: not the type's
    };
    // Two rows show the difference between the items: in a timed recording in mode 40 with a
    // record just taken, Single is grey and Pause stays enabled, while in mode 5 both are grey. An
    // automatic curve behaves like the timed recording; a manual level is checked for Single
    // alone.
    const Case cases[] = {
        {"timed, a line without a record", 2, 0, 40, 1, true, 1},
        {"timed, a record on this line", 2, 0, 40, 0, false, 1},
        {"timed, zeroing", 2, 0, 5, 0, false, 0},
        {"automatic curve, a record on this line", 3, 1, 40, 0, false, 1},
        {"manual level, waiting for Multi or Single", 3, 0, 40, 1, true, -1},
        {"manual level, a record on this line", 3, 0, 40, 0, false, -1},
    };
    MakeWindow();
    recording->Answer("SteadyPressed", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so type, response kind and mode are all written anew each
        // time and nothing carries over from the row before.
        dlg->recordTimer.SetType(c.type, 1);
        dlg->recordTimer.autoResponse = c.autoResponse;
        dlg->instrumentMode = c.mode;
        // The recording menus are set first and then updated for the line. The update comes last,
        // so the checks below see the effect of the row's enable value.
        dlg->SetRecordingMenus(0);
        dlg->UpdateRecordingMenus(c.enable);
        EXPECT_EQ(Enabled(menus::ID_RECORDING_SINGLE), c.single);
        if (c.pause != -1) {
            EXPECT_EQ(Enabled(menus::ID_RECORDING_PAUSE), c.pause == 1);
        }
    }
}

}  // namespace
