// The identification after a wake-up, and the settings that follow it.
#include "controls/fluorescence/KflWire.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"

namespace glimmettest {
namespace {

using IdentificationTest = GlimmetFixture;

// Takes the text by value, so the caller's good identification stays intact for the next row of
// the table. The position must lie inside the text.
std::string WithByte(std::string text, size_t at, char c) {
    text[at] = c;
    return text;
}

TEST_F(IdentificationTest, RepliesAndWhatTheHostIsTold) {
    const std::string good = CModuleSim::Identification('1', 5, 'a', "12/03/04");
    // The positions in the table count on this length: 3 is in the banner, 17 the major version,
    // 18 the dot, 20 the last digit of the minor version, 21 the revision, 26 and 30 in the date
    // and 32 the closing bracket.
    ASSERT_EQ(good.size(), 33u);
    // A text that fails a check is reported by 102 alone. Major version 2 reports 105 before it,
    // and a reply one byte short reports 201 before it, so the order of the two events matters.
    const struct {
        const char* name;
        std::string identification;
        std::vector<std::string> connections;
    } cases[] = {
        {"good", good, {"ConnectionChange 1 100"}},
        {"major version 2",
         CModuleSim::Identification('2', 0, 'a', "12/03/04"),
         {"ConnectionChange 0 105", "ConnectionChange 0 102"}},
        {"a zero byte", WithByte(good, 27, '\0'), {"ConnectionChange 0 102"}},
        {"a wrong banner", WithByte(good, 3, 'x'), {"ConnectionChange 0 102"}},
        {"major version 0", WithByte(good, 17, '0'), {"ConnectionChange 0 102"}},
        {"no dot", WithByte(good, 18, ','), {"ConnectionChange 0 102"}},
        {"minor not a number", WithByte(good, 20, 'x'), {"ConnectionChange 0 102"}},
        {"no bracket", WithByte(good, 32, ')'), {"ConnectionChange 0 102"}},
        {"a line end in the date", WithByte(good, 26, '\r'), {"ConnectionChange 0 102"}},
        {"a tab in the date", WithByte(good, 30, '\t'), {"ConnectionChange 0 102"}},
        {"a control character as revision", WithByte(good, 21, '\n'), {"ConnectionChange 0 102"}},
        {"short", good.substr(0, 32), {"ConnectionChange 0 201", "ConnectionChange 0 102"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleConfig config;
        config.identification = c.identification;
        // The module takes its identification when it is built, so the configuration has to be
        // complete before Make.
        Make(config);
        events.Clear();
        ConnectAndWake();
        EXPECT_EQ(events.Connections(), c.connections);
        // The first event tells the accepted case from the refused ones. A refusal must also close
        // the port, leave the module offline and arm no poll.
        const bool good = c.connections.front() == "ConnectionChange 1 100";
        EXPECT_EQ(ctrl->Port().IsOpen(), good ? 1 : 0);
        EXPECT_EQ(ctrl->Module().IsOnline(), good ? 1 : 0);
        EXPECT_EQ(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer), good);
    }
}

TEST_F(IdentificationTest, TheFirmwareIsKeptForTheFileAndTheAboutBox) {
    Online();
    const CKflModule& m = ctrl->Module();
    // The same firmware in two forms: tab-separated for the file, with the minor version as 5, and
    // as readable text, where it is padded to 05.
    EXPECT_EQ(m.FirmwareText(1), ";KFLInfo=1\t1\t5\ta\t12/03/04\r\n");
    EXPECT_EQ(m.FirmwareText(0), "KFL EPROM V1.05  [Production Version]\r\nDated: 12/03/04");
}

TEST_F(IdentificationTest, AModuleLeftInTestModeIsRefused) {
    ModuleConfig config;
    config.testMode = true;
    Make(config);
    ConnectAndWake();
    EXPECT_EQ(events.Connections(), std::vector<std::string>{"ConnectionChange 0 104"});
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusTestMode);
    EXPECT_EQ(ctrl->Port().IsOpen(), 0);
    // The refused module is still sent "k o"; the test asks only that it is among the commands,
    // not where.
    const std::vector<std::string> commands = module->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "k o"), commands.end());
}

TEST_F(IdentificationTest, AnUnansweredQueryGivesOnlyTheLostLink) {
    module->SetFault(ReplyFault::Silent, 'l');
    ConnectAndWake();
    // Compares all the events and not just the connection reports: silence gives 201 with no 102
    // after it, unlike a reply that is too short.
    EXPECT_EQ(events.calls, std::vector<std::string>{"ConnectionChange 0 201"});
    EXPECT_EQ(ctrl->Port().IsOpen(), 0);
    EXPECT_FALSE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
}

TEST_F(IdentificationTest, AWrongCheckOnAThreeByteReplyKeepsTheLink) {
    // Set before going online, so the wake-up steps meet the bad check too and Online must still
    // succeed.
    module->SetFault(ReplyFault::WrongCheck, 'l');
    Online();
    int value = 0;
    EXPECT_EQ(ctrl->QueryMode(value), CGlimmetCtrl::kBadCheck);
    module->SetFault(ReplyFault::WrongCheck, 'b');
    EXPECT_EQ(ctrl->ReadBattery(), CGlimmetCtrl::kBadCheck);
    // A reading with a wrong check is not kept; the battery stays unknown until a good reply gives
    // 12.4.
    EXPECT_EQ(ctrl->Module().IsBatteryKnown(), 0);
    EXPECT_EQ(ctrl->Port().IsOpen(), 1);
    module->SetFault(ReplyFault::None, 'b');
    EXPECT_EQ(ctrl->ReadBattery(), CGlimmetCtrl::kOk);
    EXPECT_FLOAT_EQ(ctrl->Module().GetBattery(), 12.4f);
    EXPECT_EQ(events.Connections(), std::vector<std::string>{"ConnectionChange 1 100"});
}

TEST_F(IdentificationTest, ASettingTheModuleDoesNotTakeLosesTheLink) {
    const struct {
        const char* name;
        ReplyFault fault;
        bool wrongEcho;
        // Only silence is retried, up to four sends of the gain. A reply that is wrong ends the
        // link after the first.
        int gainAttempts;
    } cases[] = {
        {"no answer to any of four attempts", ReplyFault::Silent, false, 4},
        {"a wrong echo", ReplyFault::None, true, 1},
        {"garbage", ReplyFault::Garbage, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleConfig config;
        config.wrongGainEcho = c.wrongEcho;
        Make(config);
        // The fault goes on after Make, which builds a new module, and before the connection,
        // which sends the gain. The link is therefore reported as up first and lost afterwards.
        module->SetFault(c.fault, 'g');
        events.Clear();
        ConnectAndWake();
        EXPECT_EQ(events.Connections(),
                  (std::vector<std::string>{"ConnectionChange 1 100", "ConnectionChange 0 201"}));
        EXPECT_EQ(ctrl->Port().IsOpen(), 0);
        EXPECT_FALSE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
        const std::vector<std::string> commands = module->Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "g 50"), c.gainAttempts);
    }
}

TEST_F(IdentificationTest, TheSettingsStepDoesNothingWhileClosed) {
    // With the port closed this step returns 0, sends the module nothing and arms no poll, while
    // the lost-link step below returns 1 and passes its reason, 201, to the host.
    EXPECT_EQ(ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepSettings, 0), 0);
    loop.RunUntilIdle();
    EXPECT_FALSE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    EXPECT_TRUE(module->Received().empty());
    // The lost-link step still reaches the host.
    EXPECT_EQ(ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepLinkLost, 201),
              1);
    EXPECT_EQ(events.calls, std::vector<std::string>{"ConnectionChange 0 201"});
}

TEST_F(IdentificationTest, ConfirmedSettingsAreNotSentAgain) {
    Online();
    // Empties the log of the settings sent while going online, so that anything found after the
    // second settings step was sent by that step.
    TakeCommands();
    loop.AdvanceBy(10);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepSettings, 0);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
}

}  // namespace
}  // namespace glimmettest
