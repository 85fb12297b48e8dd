/*
 * Checks that the registry creates a control only through a registered factory, and that a wrapper
 * passes calls on to the control attached to it. Each test starts with a fresh fixture holding an
 * empty registry, an event sink and a context. Control runs from the registry or wrapper into a
 * double, and the assertions then read the double's log or the lines the sink collected.
 */
#include <gtest/gtest.h>

#include "app/CControlRegistry.h"
#include "app/CNimbrel.h"
#include "app/tests/CNimbrelDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// An event sink that only counts what arrives.
class CountingNimbrelEvents : public _DNimbrelEvents {
public:
    void DoSendNewControlValues(const std::string& line) override { lines.push_back(line); }
    void DoFullInfo() override {}
    void OnMaxMin(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
    void DataDumpMessage(const std::string&, int16_t) override {}
    void DoRequestControlValues() override {}
    std::vector<std::string> lines;
};

class CControlRegistryTest : public ::testing::Test {
protected:
    // Declaration order matters here: the loop is built from the clock, and the context from the
    // loop and the host, so these must be constructed first.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    ControlContext context{loop, host};
    CountingNimbrelEvents events;
    CControlRegistry registry;
};

TEST_F(CControlRegistryTest, AControlWithoutFactoryIsNotCreated) {
    EXPECT_FALSE(registry.Has<_DNimbrel>());
    EXPECT_EQ(registry.Create<_DNimbrel>(events, context), nullptr);
}

TEST_F(CControlRegistryTest, TheFactoryGetsTheSinkAndALaterRegistrationReplacesIt) {
    int made = 0;
    // The counter is captured by reference, so it shows how often this factory has run.
    registry.Register<_DNimbrel>([&](_DNimbrelEvents& sink, const ControlContext& c) {
        ++made;
        EXPECT_EQ(&c.loop, &loop);
        return std::make_unique<CNimbrelDouble>(sink);
    });
    ASSERT_TRUE(registry.Has<_DNimbrel>());
    EXPECT_FALSE(registry.Has<_DPlotwick>());

    auto control = registry.Create<_DNimbrel>(events, context);
    ASSERT_NE(control, nullptr);
    // Create returns the interface type; the cast holds because the factory above makes a
    // CNimbrelDouble. Firing through its sink shows that the events object given to Create reached
    // the factory.
    static_cast<CNimbrelDouble&>(*control).sink.DoSendNewControlValues("4,1\r");
    EXPECT_EQ(events.lines, std::vector<std::string>{"4,1\r"});

    // The second factory yields null, so a null result with the counter still at 1 proves that the
    // first one was not run again.
    registry.Register<_DNimbrel>(
        [](_DNimbrelEvents&, const ControlContext&) { return std::unique_ptr<_DNimbrel>(); });
    EXPECT_EQ(registry.Create<_DNimbrel>(events, context), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(CControlRegistryTest, AWrapperForwardsArgumentsResultsAndOutParameters) {
    auto owned = std::make_unique<CNimbrelDouble>(events);
    // The reference is taken before ownership moves to the wrapper, and is used only while the
    // double is attached.
    CNimbrelDouble& nimbrel = *owned;
    CNimbrel wrapper;
    wrapper.Attach(std::move(owned));
    ASSERT_TRUE(wrapper.IsPresent());

    nimbrel.Answer("RecordData", 3);
    nimbrel.AnswerText("GetBLine2", "2,1,0\r");
    // This key sets just the out-parameter. "SteadyPN" itself has no answer, so the call returns 0
    // while count goes from 1 to 4.
    nimbrel.Answer("SteadyPN.iSteadyCount", 4);
    nimbrel.Answer("GetRealTimeValues", 12.5);

    EXPECT_EQ(wrapper.RecordData("comment"), 3);
    EXPECT_EQ(wrapper.GetBLine2(), "2,1,0\r");
    int16_t count = 1;
    EXPECT_EQ(wrapper.SteadyPN(1.5f, 2.25f, count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(wrapper.GetRealTimeValues(4), 12.5);
    wrapper.SetSzAppPath("/home/orvane/");
    EXPECT_EQ(nimbrel.GetSzAppPath(), "/home/orvane/");
    // SteadyPN is logged with 1, the value passed in, because recording precedes the write to the
    // out-parameter. The last entry comes from the assertion's own direct call to the double.
    EXPECT_EQ(nimbrel.Calls(),
              (std::vector<std::string>{"RecordData(comment)", "GetBLine2()",
                                        "SteadyPN(1.5,2.25,1)", "GetRealTimeValues(4)",
                                        "SetSzAppPath(/home/orvane/)", "GetSzAppPath()"}));

    wrapper.Detach();
    // The answer of 12.5 no longer applies once detached; -99.0 is the wrapper's own result.
    EXPECT_EQ(wrapper.GetRealTimeValues(4), -99.0);
}

}  // namespace
