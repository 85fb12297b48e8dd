#include "filerepair/SorvikExports.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/testing/ScriptedHost.h"

namespace {

using platform::ScriptedHost;
using FixFn = int (*)(const char*, char*, const char*, const char*);

// The boxes of the calls go to the test's person for the test's duration.
struct HostScope {
    explicit HostScope(platform::Host& host) { SorvikDll_UseHost(&host); }
    ~HostScope() { SorvikDll_UseHost(nullptr); }
};

TEST(SorvikExports, EveryFixFunctionSaysNotRepairedAndLeavesTheBufferAlone) {
    struct Case {
        const char* name;
        FixFn fn;
        const char* kind;
    };
    const Case cases[] = {
        {"usr", SorvikDll_FixUsrFile, "user files"},
        {"set", SorvikDll_FixSetFile, "settings files"},
        {"prm", SorvikDll_FixPrmFile, "parameters files"},
        {"rsp", SorvikDll_FixRspFile, "response files"},
        {"trt", SorvikDll_FixTrtFile, "treatment files"},
        {"kfl", SorvikDll_FixKflFile, "add-on module files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        HostScope scope(host);
        const std::string file = std::string("/u/Anna/Settings/Anna.") + c.name;
        host.ExpectMessageBox(std::string("Repair of ") + c.kind + " is not available yet.\r\n'" +
                                  file + "'\r\nhas not been changed.",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::IDOK);
        std::array<char, 260> buffer{};
        EXPECT_EQ(c.fn(file.c_str(), buffer.data(), "/u", "Anna"), 0);
        EXPECT_EQ(buffer, (std::array<char, 260>{})) << "0 leaves the buffer untouched";
        host.Verify();
    }
}

TEST(SorvikExports, WithoutAHostNothingIsShownAndTheAnswerIsTheSame) {
    std::array<char, 260> buffer{};
    EXPECT_EQ(SorvikDll_FixSetFile("/u/a.set", buffer.data(), "/u", "a"), 0);
}

TEST(SorvikExports, MinorFileErrorWritesTitleAndStatusTextAndAlwaysAnswers1) {
    struct Case {
        int type;
        const char* title;
    };
    const Case cases[] = {{2000, "Settings File"},  {3000, "Parameters File"},
                          {4000, "Treatment File"}, {5000, "Response File"},
                          {1000, "Unknown Mode"},   {13000, "Unknown Mode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedHost host;
        HostScope scope(host);
        host.ExpectMessageBox("", platform::IDOK, ScriptedHost::Match::Contains);
        std::array<char, 260> buffer{};
        EXPECT_EQ(SorvikDll_MinorFileError(c.type, 91, buffer.data(), "/app/Help"), 1);
        const std::string text(buffer.data());
        EXPECT_EQ(text.rfind(std::string(c.title) + "\r\n", 0), 0u) << text;
        EXPECT_GT(text.size(), std::string(c.title).size() + 2) << "the status text follows";
        ASSERT_FALSE(host.Log().empty());
        EXPECT_EQ(host.Log().back().caption, c.title);
        host.Verify();
    }
}

TEST(SorvikExports, ProbeAndChamberFileThatIsNotThereHasNothingToFix) {
    ScriptedHost host;
    HostScope scope(host);
    EXPECT_EQ(SorvikDll_FixHqvFile("/no/such/folder/Probes.hqv", "/no/such/folder"), 1);
    EXPECT_TRUE(host.Log().empty());

    const auto dir =
        std::filesystem::temp_directory_path() / ("sorvik_hqv_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Probes.hqv").string();
    std::ofstream(path) << "x";
    host.ExpectMessageBox("Repair of the probe and chamber file is not available yet.\r\n'" + path +
                              "'\r\nhas not been changed.",
                          platform::IDOK);
    EXPECT_EQ(SorvikDll_FixHqvFile(path.c_str(), dir.string().c_str()), 0);
    host.Verify();
    std::filesystem::remove_all(dir);
}

}  // namespace
