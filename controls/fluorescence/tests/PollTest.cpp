// The poll cycle and measurements against the simulated module.
#include <cmath>
#include <limits>

#include "controls/fluorescence/KflWire.h"
#include "controls/fluorescence/tests/GlimmetFixture.h"

namespace glimmettest {
namespace {

using PollTest = GlimmetFixture;

// Drives the control's poll timer on a virtual clock and checks what one or more ticks do to the
// simulated module, the host and the filed records. A test usually builds the control, brings it
// online, empties the command log and then ticks, so that the log holds just what the tick sent.
// Measurements go in through the start step of the module state message and are polled until the
// host's event log reaches a given length, in which the connection event counts as the first call.
// Faults are set after the link is up, so that they hit the poll or the measurement and not the
// connection.
std::vector<std::string> Starting(std::vector<std::string> commands, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : commands) {
        if (c.rfind(prefix, 0) == 0) {
            out.push_back(c);
        }
    }
    return out;
}

TEST_F(PollTest, ATickWithoutSamplesSendsNothingMore) {
    ModuleConfig config;
    // With an interval of 0 the simulator adds no samples of its own, so the queue holds exactly
    // what the test puts there.
    config.sampleIntervalMs = 0;
    Make(config);
    Online();
    TakeCommands();
    Tick();
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{"r"});
    EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
}

TEST_F(PollTest, AHundredQueuedSamplesAreClearedInsteadOfRead) {
    ModuleConfig config;
    config.sampleIntervalMs = 0;
    Make(config);
    Online();
    module->QueueSamples(100);
    TakeCommands();
    Tick();
    // The backlog costs two reads and one clear, and the empty queue below shows that the 100
    // samples were dropped rather than carried over to the next tick.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{"r", "r", "c"}));
    EXPECT_EQ(module->QueuedSamples(), 0u);
    EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    EXPECT_EQ(events.Connections(), std::vector<std::string>{"ConnectionChange 1 100"});
}

TEST_F(PollTest, AFailingTickLosesTheLinkWith201) {
    // The 'c' case queues 100 samples because a tick sends the clear for a backlog; with a short
    // queue the faulty command would not be reached. Command 0 stands for the case that unplugs
    // the module.
    const struct {
        const char* name;
        char command;
        ReplyFault fault;
        int queued;
    } cases[] = {
        {"no count", 'r', ReplyFault::Silent, 0},
        {"a bad batch sum", 'r', ReplyFault::WrongCheck, 0},
        {"a short batch", 'r', ReplyFault::Short, 0},
        {"no answer to 'c'", 'c', ReplyFault::Silent, 100},
        {"unplugged mid-poll", 0, ReplyFault::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // The event log outlives Make, so it is emptied for each case, and before Online rather
        // than after it, because the expected list includes the connection event.
        events.Clear();
        Online();
        module->QueueSamples(c.queued);
        if (c.command != 0) {
            module->SetFault(c.fault, c.command);
        } else {
            module->UnplugOn('r');
        }
        Tick();
        EXPECT_EQ(events.Connections(),
                  (std::vector<std::string>{"ConnectionChange 1 100", "ConnectionChange 0 201"}));
        EXPECT_EQ(ctrl->Port().IsOpen(), 0);
        EXPECT_EQ(ctrl->Module().IsOnline(), 0);
        // A lost link must also stop the timer, or the next tick would poll a closed port.
        EXPECT_FALSE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    }
}

TEST_F(PollTest, TheLongestTicksStayWithinTheirReadBudgets) {
    // Virtual time spent inside one tick: each unanswered read costs about a
    // second, and the closing sequence's LED command one more.
    const struct {
        const char* name;
        char command;
        ReplyFault fault;
        int64_t atMostMs;
    } cases[] = {
        {"a silent module", 0, ReplyFault::Silent, 2100},
        {"a batch that never arrives whole", 'r', ReplyFault::Short, 6100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        events.Clear();
        Online();
        module->SetFault(c.fault, c.command);
        // The due time is taken before the tick, so the wait for the timer is left out and the
        // difference below is the time spent inside the tick.
        const int64_t due = clock.NowMs() + loop.TimerDueIn(ctrl.get(), CGlimmetCtrl::kPollTimer);
        Tick();
        EXPECT_LE(clock.NowMs() - due, c.atMostMs);
        // The lower bound keeps the budget honest: 2100 ms must be used to at least 1800 and 6100
        // ms to at least 5800, so a tick that gives up too early fails as well.
        EXPECT_GE(clock.NowMs() - due, c.atMostMs - 300);
        EXPECT_EQ(events.Connections().back(), "ConnectionChange 0 201");
    }
}

TEST_F(PollTest, TheStartFrameOfAnFvFmMeasurement) {
    Online();
    Tune();
    ASSERT_EQ(ctrl->Module().GetMaxPar(), 8189);
    // PAR 0 takes nothing off the pulse intensity, so B comes from the full 5100.
    ctrl->SetLiveValues(0, 0, 0.0f);
    TakeCommands();
    const std::string before = module->Received();
    ASSERT_EQ(ctrl->RunMeasurementStart(2, 0), CGlimmetCtrl::kOk);
    const std::string frame = module->Received().substr(before.size());
    // A = 25 + 7, B = 5100 * 6000 / 8189 * 0.6825, C = 7.
    const uint8_t payload[] = {'v', 0x00, 0x20, 0x09, 0xF6, 0x07};
    // On the line the command letter is doubled, then come the six payload bytes and one check
    // byte. The check is taken over the payload alone, without the letters. 2550 travels high byte
    // first as 0x09 0xF6, since 9 * 256 + 246 = 2550.
    std::string expected = "jj";
    expected.append(reinterpret_cast<const char*>(payload), sizeof payload);
    expected += static_cast<char>(kflwire::CheckByte(payload, sizeof payload));
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{"j v 32 2550 7"});
    EXPECT_EQ(ctrl->Module().GetCode(), 2);
    EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusCalc);
}

TEST_F(PollTest, FramesOnTheLine) {
    Online();
    const std::string before = module->Received();
    ctrl->Port().SendCommand('x');
    // A command without a payload is just its doubled letter, with no check byte.
    EXPECT_EQ(module->Received().substr(before.size()), "xx");
    // Seven bytes are needed: the letter 'v', two bytes for A, two for B, one for C and the last
    // for the check.
    uint8_t payload[7] = {};
    EXPECT_EQ(CGlimmetCtrl::BuildStartPayload(nullptr, 'j', 1, 2, 3), 0);
    ASSERT_EQ(CGlimmetCtrl::BuildStartPayload(payload, 'v', 32, 2550, 7), 1);
    ctrl->Port().SendCommand('j', payload, 7);
    // The count covers both sends since the snapshot: 2 bytes for 'x', then 2 letters and 7 bytes
    // for 'j'.
    EXPECT_EQ(module->Received().size() - before.size(), 2u + 9u);
}

// The expected drives agree with (intensity - PAR) * 6000 / 8189 * 0.6825, cut to a whole number:
// with PAR 500, 4600 gives 2300.28 and so 2300. Without tuning the 6000 / 8189 scaling is absent,
// and 5100 * 0.6825 = 3480.75 becomes 3480. A negative PAR or an intensity of -1 or 6001 yields 1,
// while a PAR above the intensity yields 0.
TEST_F(PollTest, ThePulseDriveFollowsPARAndTuning) {
    const struct {
        int par;
        bool tuned;
        int intensity;
        int drive;
    } cases[] = {
        {0, true, 5100, 2550}, {500, true, 5100, 2300}, {0, false, 5100, 3480}, {-1, true, 5100, 1},
        {0, true, -1, 1},      {0, true, 6001, 1},      {6000, true, 5100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.par);
        Make();
        if (c.tuned) {
            Tune();
        }
        ctrl->SetLiveValues(c.par, 0, 0.0f);
        EXPECT_EQ(ctrl->PulseDrive(c.intensity), c.drive);
    }
}

// Tune is left out on purpose. The refusal must reach the host as a failed function, send no start
// command, clear the measurement code and leave the poll running, so the link survives it.
TEST_F(PollTest, AnUntunedLightUnitRefusesTheSaturatingPulse) {
    Online();
    for (int kind : {2, 3, 30}) {
        SCOPED_TRACE(kind);
        events.Clear();
        // Anything sent for the connection or the previous kind is dropped here, so a 'j' found
        // below could come only from this start.
        TakeCommands();
        ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, kind);
        EXPECT_EQ(ctrl->GetMessageText(), "KFL Not Tuned. Unable to perform Calculation.");
        EXPECT_EQ(events.calls,
                  std::vector<std::string>{platform::Format("FunctionFailed 2 %d 0", kind)});
        EXPECT_TRUE(Starting(TakeCommands(), "j").empty());
        EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone);
        EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    }
}

// The parameter block each kind's record must carry: the definition's
// defaults, PAR 500, set point 600, Pn 3.5, the simulator's results.
FluorParamBlock Expected(int kind) {
    // The fields common to the kinds are set first and the switch adds those of one kind; a field
    // that neither sets keeps the block's own default, which the record must then show too.
    FluorParamBlock b;
    b.type = static_cast<int16_t>(kind);
    // Single measurements have no phase; the paired measurement is the one that fills it in.
    b.phase = kFluorTypeNone;
    b.gain = 50;
    b.modulationLevel = 3;
    b.modulatingLed = 1;
    b.par = 500;
    b.parSetPoint = 600;
    b.pn = 3.5f;
    b.resultsPresent = 1;
    b.status = 0;
    switch (kind) {
        case 0:
            b.duration = 20;
            b.resultA = 412;
            break;
        case 1:
            b.duration = 20;
            b.resultA = 405;
            break;
        case 2:
            // 32 is the 25 samples before the pulse plus the pulse width of 7.
            b.duration = 32;
            // The drive follows from the live PAR of 500: (5100 - 500) * 6000 / 8189 * 0.6825 =
            // 2300.28, cut to 2300.
            b.pulseDrive = 2300;
            b.pulseWidth = 7;
            b.pulseIntensity = 5100;
            b.pulsePar = 500;
            b.resultA = 398;
            b.resultB = 1864;
            // The results hang together: 1864 - 398 = 1466, and 1466 / 1864 = 0.7865.
            b.resultC = 1466;
            b.resultD = 0.7865f;
            break;
        case 3:
        case 30:
            b.duration = 32;
            b.pulseDrive = 2300;
            b.pulseWidth = 7;
            b.pulseIntensity = 5100;
            b.pulsePar = 500;
            b.resultA = kind == 3 ? 512 : 520;
            b.resultB = kind == 3 ? 1102 : 1090;
            // D is (B - A) / B: 590 / 1102 = 0.5354 for kind 3 and 570 / 1090 = 0.5229 for kind
            // 30.
            b.resultD = kind == 3 ? 0.5354f : 0.5229f;
            b.qP = kind == 3 ? 0.6214f : 0.6012f;
            // Kind 30 has no qN or NPQ, and the record must mark them as absent instead of giving
            // a zero that could pass for a result.
            b.qN = kind == 3 ? 0.4128f : kFluorAbsentFloat;
            b.npq = kind == 3 ? 0.6915f : kFluorAbsentFloat;
            // For kind 3 this is 500 * 0.5354 * 0.42, about 112.4.
            b.etr = 500 * b.resultD * 0.42f;
            break;
        case 4:
            b.duration = 100;
            b.resultA = 330;
            // C and D rest on the 1102 of kind 3: 1102 - 330 = 772, and 772 / 1102 = 0.7005.
            b.resultC = 772;
            b.resultD = 0.7005f;
            break;
        case 40:
            b.duration = 100;
            b.resultA = 335;
            b.resultC = kFluorAbsentInt;
            b.resultD = kFluorAbsentFloat;
            break;
        default:
            break;
    }
    return b;
}

TEST_F(PollTest, EachKindEndsInARecordOfItsBlock) {
    for (int kind : {0, 1, 2, 3, 4, 30, 40}) {
        SCOPED_TRACE(kind);
        Make();
        KflDefinition definition = ctrl->GetDefinition();
        // Without traces the record text is the parameter block alone, so it can be compared
        // whole.
        definition.TraceFlags = CFluorTraceSet::kTraceFlagNone;
        ctrl->SetDefinition(definition);
        events.Clear();
        Online();
        Tune();
        // These must stay equal to the PAR, set point and Pn in Expected, and PAR 500 also enters
        // the pulse drive and the ETR there.
        ctrl->SetLiveValues(500, 600, 3.5f);
        ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, kind);
        // The first call is the connection and the second the finished record.
        PollUntilCalls(2);
        ASSERT_EQ(events.calls.size(), 2u);
        EXPECT_EQ(events.calls[1], platform::Format("FluorRecordDone %d %d", kind, kind));
        CFluorTraceSet expected;
        expected.m_params = Expected(kind);
        EXPECT_EQ(events.records[0], expected.FormatRecordText(CFluorTraceSet::kTraceFlagNone));
        EXPECT_EQ(ctrl->History().GetCount(), 1);
        EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone);
        EXPECT_EQ(ctrl->Module().GetStatusMode(), CKflModule::kStatusIdle);
        EXPECT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    }
}

TEST_F(PollTest, ARecordCarriesItsPreDataAndPostTraces) {
    Online();
    Tune();
    ctrl->SetLiveValues(500, 600, 3.5f);
    // Four seconds of the module's stream on the live trace first.
    for (int i = 0; i < 8; ++i) {
        Tick();
    }
    // The live trace needs a full pre trace of 30 samples before the measurement starts.
    ASSERT_GE(ctrl->Trace().GetCount(), 31);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 2);
    PollUntilCalls(2);
    ASSERT_EQ(events.records.size(), 1u);
    const CFluorTraceSet& filed = ctrl->History().GetAt(0).m_sets[0];
    // 32 marked samples, the last 7 of them the saturating pulse.
    const FluorTrace& data = filed.GetTrace(CFluorTraceSet::kData);
    ASSERT_EQ(data.Count(), 32);
    for (int i = 0; i < 32; ++i) {
        // The comparison works both ways: samples 0 to 24 must stay below 1800 and samples 25 to
        // 31 must reach it.
        EXPECT_EQ(data.samples[static_cast<size_t>(i)] >= 1800, i >= 25) << i;
    }
    // The post trace: what followed the data in its batch, then 31 more.
    const FluorTrace& post = filed.GetTrace(CFluorTraceSet::kPost);
    EXPECT_GE(post.Count(), 31);
    EXPECT_LE(post.Count(), 36);
    // The pre trace: the 30 samples of the live trace before the first
    // marked one.
    const CFluorTrace& live = ctrl->Trace();
    int first = 0;
    while (first < live.GetCount() && (live.GetItem(first).word & CFluorTrace::kMarker) == 0) {
        ++first;
    }
    // The loop below reads from first - 30, so a smaller value would index before the start of the
    // trace.
    ASSERT_GE(first, 30);
    std::string preLines = ";KFLPreDataSet=2\t30";
    for (int i = 0; i < 30; ++i) {
        // Fifteen samples go on a line, so a new numbered line starts at i = 0 and i = 15.
        preLines += i % 15 == 0 ? platform::Format("\r\n;KFLPreData=%d", i / 15) : "";
        preLines += platform::Format("\t%d", live.GetItem(first - 30 + i).word);
    }
    // Ending the text with the data set's header proves that it follows the pre trace directly.
    preLines += "\r\n;KFLDataSet=3\t32\r\n";
    EXPECT_EQ(filed.GetTrace(CFluorTraceSet::kPre).Count(), 30);
    EXPECT_EQ(events.records[0], filed.FormatRecordText(6));
    EXPECT_NE(events.records[0].find(preLines), std::string::npos) << events.records[0];
    EXPECT_NE(events.records[0].find(";KFLDataSet=3\t32\r\n;KFLData=0\t"), std::string::npos);
}

TEST_F(PollTest, APairedMeasurementRecordsBothHalves) {
    Online();
    Tune();
    ctrl->SetLiveValues(500, 600, 3.5f);
    ctrl->Module().SetMeasurement(kFluorTypePaired, kFluorTypePsii, 1);
    // One start message runs one half. The first half ends with a progress call that names phase
    // 4, and the second half waits for another start.
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 5);
    PollUntilCalls(3);
    ASSERT_EQ(events.calls.size(), 3u);
    EXPECT_EQ(events.calls[1], "FluorRecordDone 5 3");
    EXPECT_EQ(events.calls[2], "WorkModeProgress 2 5 4 0 0");
    EXPECT_EQ(events.records[0].find(";KFLRecalcResults="), std::string::npos);
    EXPECT_EQ(events.records[0].rfind(";KFLCalcResults=5\t3\t512\t1102\t0\t", 0), 0u);
    // Nothing is filed after the first half; the pair goes into the history as one entry once the
    // second half is done.
    EXPECT_EQ(ctrl->History().GetCount(), 0);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 5);
    // The log still holds the first half's start, so the last 'j' is the one to check.
    EXPECT_EQ(Starting(module->Commands(), "j").back(), "j f 100 0 0");
    PollUntilCalls(4);
    ASSERT_EQ(events.calls.size(), 4u);
    EXPECT_EQ(events.calls[3], "FluorRecordDone 5 4");
    const std::string& second = events.records[1];
    EXPECT_EQ(second.rfind(";KFLCalcResults=5\t4\t330\t0\t772\t", 0), 0u);
    size_t recalculated = 0;
    for (size_t at = second.find(";KFLRecalcResults="); at != std::string::npos;
         at = second.find(";KFLRecalcResults=", at + 1)) {
        ++recalculated;
    }
    EXPECT_EQ(recalculated, 2u);
    EXPECT_EQ(ctrl->History().GetCount(), 1);
    EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone);
}

// The integers of the last two cases are sound, so the float alone must cause the refusal. The
// second call has to be the lost link and not a finished record.
TEST_F(PollTest, AResultThatCannotBeReadLosesTheLinkAndIsNeverFiled) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        ReplyFault fault;
        char command;
        ModuleResult result;
    } cases[] = {
        {"no answer to 'k'", ReplyFault::Silent, 'k', CModuleSim::DefaultResult('v')},
        {"a wrong check on 'k'", ReplyFault::WrongCheck, 'k', CModuleSim::DefaultResult('v')},
        {"no status byte", ReplyFault::Silent, 'x', CModuleSim::DefaultResult('v')},
        {"Fv/Fm not a number", ReplyFault::None, 0, {{398, 1864, 1466}, {nan}}},
        {"Fv/Fm infinite", ReplyFault::None, 0, {{398, 1864, 1466}, {-inf}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        events.Clear();
        Online();
        Tune();
        ctrl->SetLiveValues(500, 600, 3.5f);
        module->SetResult('v', c.result);
        if (c.command != 0) {
            module->SetFault(c.fault, c.command);
        }
        ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 2);
        PollUntilCalls(2);
        EXPECT_EQ(events.calls,
                  (std::vector<std::string>{"ConnectionChange 1 100", "ConnectionChange 0 201"}));
        EXPECT_EQ(ctrl->History().GetCount(), 0);
        EXPECT_EQ(ctrl->Port().IsOpen(), 0);
    }
}

TEST_F(PollTest, AStatusByteOutOfRangeLosesTheLink) {
    Online();
    Tune();
    // Unlike the silent 'x' above, the status byte does arrive here, and its value is what is
    // refused.
    module->SetStatusByte(0x90);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 0);
    PollUntilCalls(2);
    EXPECT_EQ(events.Connections().back(), "ConnectionChange 0 201");
    EXPECT_EQ(ctrl->History().GetCount(), 0);
}

TEST_F(PollTest, AnFoInTheDarkRestartsTheAdaptationWithTheLightOff) {
    Online();
    ASSERT_EQ(ctrl->Module().GetAdaptationState(), CKflModule::kAdaptDark);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 0);
    TakeCommands();
    PollUntilCalls(2);
    // The light is switched off through posted work, which has to run before the log is read.
    loop.RunUntilIdle();
    const std::vector<std::string> led = Starting(TakeCommands(), "m");
    EXPECT_EQ(led, std::vector<std::string>{"m 0"});
    EXPECT_EQ(ctrl->Module().SettingsText(), "Off:3:50");
    EXPECT_EQ(ctrl->Module().GetAdaptationState(), CKflModule::kAdaptDark);
}

TEST_F(PollTest, AnFvFmEndsTheDarkAdaptationAndBecomesTheReference) {
    Online();
    Tune();
    ctrl->SetLiveValues(500, 600, 3.5f);
    ctrl->SendMessage(CGlimmetCtrl::UM_MODULE_STATE, CGlimmetCtrl::kStepStart, 2);
    PollUntilCalls(2);
    EXPECT_EQ(ctrl->Module().GetAdaptationState(), CKflModule::kAdaptNone);
    EXPECT_EQ(ctrl->Module().IsAdaptationSatisfied(), 1);
    // 1864 is B of the measurement just made, so the reference was taken from this record.
    EXPECT_EQ(ctrl->History().m_reference.m_params.resultB, 1864);
}

TEST_F(PollTest, ADelayedStartIsPostedByThePollWhenDue) {
    Online();
    ctrl->Module().SetMeasurement(1, kFluorTypeNone, 1);
    ctrl->Module().SetDelay(3);
    TakeCommands();
    Tick();
    Tick();
    // A delay of 3 means that the third tick starts the measurement; the first two must send no
    // start.
    EXPECT_TRUE(Starting(TakeCommands(), "j").empty());
    Tick();
    EXPECT_EQ(Starting(TakeCommands(), "j"), std::vector<std::string>{"j s 20 0 0"});
}

}  // namespace
}  // namespace glimmettest
