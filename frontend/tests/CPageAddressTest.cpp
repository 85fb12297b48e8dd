/*
 * Checks that the page's port and token survive from one run to the next, first on CPageAddress
 * alone and then through whole runs of RunWithWebHost. Each test works in its own temporary
 * folder, where the address file is either written by the code under test or planted with chosen
 * contents and permissions. Whole runs go through RunOnce, which reads the port and token back
 * from the printed address. The tests of kept addresses compare the file's exact text, so a change
 * of its format must be made here too.
 */
#include "frontend/CPageAddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "frontend/RunWithWebHost.h"
#include "frontend/tests/WebTestSupport.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace {

std::string AddressFile(const TempFolder& folder) {
    return platform::PathJoin(folder.path, CPageAddress::kFileName);
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the mode is set. The explicit chmod makes the mode independent of the process's umask.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Drops the file type bits: a regular file's 0100600 becomes 0600.
    return st.st_mode & 07777;
}

// A port of 127.0.0.1 that the test holds, as another program would.
struct HeldPort {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = 0;
    HeldPort() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        // The address asks for port 0, so the system picks a free one and getsockname tells which.
        // If a step fails, port stays 0, which the test using it checks for.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd, 1) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
            port = ntohs(addr.sin_port);
        }
    }
    ~HeldPort() { ::close(fd); }
};

TEST(CPageAddress, KeepsPortAndTokenForTheNextRunReadableByItsOwnerOnly) {
    TempFolder folder;
    std::vector<std::string> notes;
    CPageAddress first(folder.path);
    first.Load(false, notes);
    EXPECT_EQ(first.Port(), CPageAddress::kDefaultPort);
    EXPECT_TRUE(CPageAddress::IsToken(first.Token()));
    EXPECT_TRUE(first.Changed()) << "a new token to keep";
    std::string error;
    ASSERT_TRUE(first.Keep(23456, &error)) << error;
    EXPECT_EQ(ModeOf(AddressFile(folder)), 0600u);
    EXPECT_EQ(platform::File::ReadAll(AddressFile(folder)),
              "port 23456\ntoken " + first.Token() + "\n");

    // A second object on the same folder stands for the next run: it can know the port and token
    // only from the file.
    CPageAddress again(folder.path);
    again.Load(false, notes);
    EXPECT_EQ(again.Port(), 23456);
    EXPECT_EQ(again.Token(), first.Token());
    EXPECT_FALSE(again.Changed());

    // Asking for a new token replaces the token alone; the kept port is still read.
    CPageAddress fresh(folder.path);
    fresh.Load(true, notes);
    EXPECT_EQ(fresh.Port(), 23456);
    EXPECT_NE(fresh.Token(), first.Token());
    EXPECT_TRUE(fresh.Changed());
    EXPECT_TRUE(notes.empty());
}

// The token is a secret: one others could have read is not taken.
TEST(CPageAddress, MakesANewTokenWhereTheKeptOneIsInDoubt) {
    // The token is well formed, so in the cases that plant this text only the file's mode or kind
    // can be the reason to reject it. The last case turns this round: a private file with a
    // malformed token.
    const std::string kept = "port 23457\ntoken 0123456789abcdef0123456789abcdef\n";
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool noted;
    } cases[] = {
        {"readable by others", [&](const std::string& p) { WriteFile(p, kept, 0644); }, true},
        {"readable by the group", [&](const std::string& p) { WriteFile(p, kept, 0640); }, true},
        {"a link to a private file",
         [&](const std::string& p) {
             WriteFile(p + ".real", kept, 0600);
             std::filesystem::create_symlink(p + ".real", p);
         },
         true},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, true},
        {"not a token",
         [](const std::string& p) { WriteFile(p, "port 23457\ntoken 12ab\n", 0600); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        c.make(AddressFile(folder));
        std::vector<std::string> notes;
        CPageAddress address(folder.path);
        address.Load(false, notes);
        EXPECT_TRUE(CPageAddress::IsToken(address.Token()));
        EXPECT_NE(address.Token(), "0123456789abcdef0123456789abcdef");
        EXPECT_TRUE(address.Changed());
        // A file refused for its mode or kind must be reported with exactly one note; a malformed
        // token is replaced silently.
        EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
    }
}

TEST(CPageAddress, OtherPortsLieBelowTheSystemsOwnRange) {
    // This value stands when the system's file cannot be opened, since the failed read then leaves
    // it unchanged.
    int first = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> first;
    for (int port : CPageAddress::OtherPorts(200)) {
        EXPECT_GE(port, 10000);
        // With a range starting at 32768 the ports must lie in 10000 to 32767. The max keeps the
        // check satisfiable on a system whose range starts lower: 10000 is then still accepted.
        EXPECT_LT(port, std::max(first, 10001));
    }
}

// What the program prints, and where it serves, for the address kept.
struct ServedRun {
    std::string output;
    int port = 0;
    std::string token;
};
ServedRun RunOnce(const std::string& folder, WebHostOptions options) {
    platform::ManualClock clock;
    platform::EventLoop loop(clock);
    std::ostringstream out;
    ServedRun run;
    // The callback returns at once, so the server starts, prints its address and stops; its port
    // is free again for the next call.
    RunWithWebHost(loop, folder, options, out, [](platform::Host&) { return 0; });
    run.output = out.str();
    std::smatch m;
    // If no address was printed, port stays 0 and the token empty, and the tests' expectations
    // fail with the output shown.
    if (std::regex_search(run.output, m,
                          std::regex(R"(127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))"))) {
        run.port = std::stoi(m[1]);
        run.token = m[2];
    }
    return run;
}

TEST(RunWithWebHost, KeepsItsAddressAndMovesToAFreePortWhenItsOwnIsTaken) {
    TempFolder folder;
    HeldPort held;
    ASSERT_GT(held.port, 0);
    const std::string token = "0123456789abcdef0123456789abcdef";
    // Mode 0600 matters: with a wider one the token would be replaced and the comparison below
    // would fail.
    WriteFile(AddressFile(folder), "port " + std::to_string(held.port) + "\ntoken " + token + "\n",
              0600);
    WebHostOptions kept;
    kept.keepAddress = true;
    kept.port = WebHostOptions::kKeptPort;

    const ServedRun moved = RunOnce(folder.path, kept);
    EXPECT_EQ(moved.token, token);
    EXPECT_NE(moved.port, held.port);
    EXPECT_NE(
        moved.output.find("port " + std::to_string(held.port) + " is taken: the page is on port " +
                          std::to_string(moved.port) + " from now on"),
        std::string::npos)
        << moved.output;
    EXPECT_EQ(platform::File::ReadAll(AddressFile(folder)),
              "port " + std::to_string(moved.port) + "\ntoken " + token + "\n");

    // The first port is still held, so a run without "taken" in its output shows that the new port
    // was read from the file.
    const ServedRun again = RunOnce(folder.path, kept);
    EXPECT_EQ(again.port, moved.port) << again.output;
    EXPECT_EQ(again.token, token);
    EXPECT_EQ(again.output.find("taken"), std::string::npos) << again.output;

    // A port for this run only, and a new token kept from then on.
    WebHostOptions once = kept;
    once.port = 0;
    once.newToken = true;
    const ServedRun elsewhere = RunOnce(folder.path, once);
    EXPECT_NE(elsewhere.token, token);
    // The file keeps the port of the earlier run, not the one this run was served on; only the
    // token changes.
    EXPECT_EQ(platform::File::ReadAll(AddressFile(folder)),
              "port " + std::to_string(moved.port) + "\ntoken " + elsewhere.token + "\n");
}

TEST(RunWithWebHost, WithoutKeepingTheAddressWritesNothing) {
    TempFolder folder;
    const ServedRun run = RunOnce(folder.path, WebHostOptions{});
    EXPECT_GT(run.port, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(AddressFile(folder)));
}

}  // namespace
