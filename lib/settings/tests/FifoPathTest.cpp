// A path that names a FIFO (it can come from a batch-response file) must not
// hang a loader: opening one for reading waits for a writer that never comes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <future>

#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

TEST(FifoPath, EveryLoaderRefusesItAtOnce) {
    testfiles::ScratchFolder dir;
    const std::string fifo = dir.File("settings.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    platform::ScriptedHost host;
    platform::ManualClock clock;

    struct Case {
        const char* loader;
        // Loads the path quietly; the loader's status after it.
        std::function<int(const std::string&)> load;
    } cases[] = {
        {"user file",
         [](const std::string& path) {
             CUserFile user;
             EXPECT_EQ(user.Load(path, 1), 0);
             return user.m_Status;
         }},
        {"response file",
         [&](const std::string& path) {
             CResponseFile response(host, clock);
             response.path = path;
             EXPECT_EQ(response.LoadAndCheck(0, 0, 1, 1), 0);
             return response.status;
         }},
        {"treatment file",
         [&](const std::string& path) {
             CTreatmentFile treatment(host, clock);
             treatment.path = path;
             EXPECT_EQ(treatment.LoadOrReport(0, 0, 1, 1), 0);
             return treatment.status;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loader);
        auto loaded = std::async(std::launch::async, c.load, fifo);
        if (loaded.wait_for(std::chrono::milliseconds(platform::kRealTimeBoundMs)) !=
            std::future_status::ready) {
            // Give the waiting open its writer so that the test can end.
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "the loader waits on the FIFO";
        }
        EXPECT_NE(loaded.get(), 1);
    }
    EXPECT_TRUE(host.AllAnswered());
}

}  // namespace
