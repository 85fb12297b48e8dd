/*
 * Runs a real CWebServer on loopback and checks whom it admits, what it serves and streams, and
 * how it starts and stops. ServerRig puts the server in front of a window with one button; the
 * test's own thread runs that window's loop, so an accepted click counts once the test pumps the
 * loop. Plain exchanges go through httplib's client, RawConnection writes requests byte for byte,
 * and StreamingPages holds event streams open on threads of its own. A test that changes the
 * window calls Refresh on the host before it looks for the new state. Streams that read until the
 * program ends need the server stopped before their threads are joined.
 */
#include "frontend/CWebServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "frontend/CStateDiff.h"
#include "frontend/RunWithWebHost.h"
#include "frontend/tests/WebTestSupport.h"
#include "platform/core/Text.h"
#include "platform/testing/PumpUntil.h"
#include "platform/ui/Button.h"

using nlohmann::json;
using namespace platform;

namespace {

TEST(CWebServerAccess, NeedsTheTokenAndItsOwnLoopbackAddress) {
    // The refused variants below stay as close to this value as they can: one differs in its last
    // digit alone, another is its first 31 of 32 characters, so a comparison has to cover the full
    // length.
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* what;
        // The fields are the token, the Host, whether an Origin was sent, and the Origin's value.
        // The separate flag keeps a request without an Origin, which may pass, apart from one with
        // an empty Origin.
        CWebServer::Request request;
        bool allowed;
    } cases[] = {
        {"all right", {token, "127.0.0.1:8123", false, ""}, true},
        {"own origin", {token, "127.0.0.1:8123", true, "http://127.0.0.1:8123"}, true},
        {"by name", {token, "localhost:8123", false, ""}, true},
        {"by name, own origin", {token, "localhost:8123", true, "http://localhost:8123"}, true},
        {"by address, origin by name",
         {token, "127.0.0.1:8123", true, "http://localhost:8123"},
         true},
        {"by name, no token", {"", "localhost:8123", false, ""}, false},
        {"by name, other port", {token, "localhost:8124", false, ""}, false},
        {"by name without port", {token, "localhost", false, ""}, false},
        {"a name that starts alike", {token, "localhost.attacker.example:8123", false, ""}, false},
        {"origin by name, other port",
         {token, "localhost:8123", true, "http://localhost:8124"},
         false},
        {"origin by name without port", {token, "localhost:8123", true, "http://localhost"}, false},
        {"no token", {"", "127.0.0.1:8123", false, ""}, false},
        {"wrong token", {"0123456789abcdef0123456789abcdee", "127.0.0.1:8123", false, ""}, false},
        {"token prefix", {token.substr(0, 31), "127.0.0.1:8123", false, ""}, false},
        {"foreign host", {token, "attacker.example:8123", false, ""}, false},
        {"other port", {token, "127.0.0.1:8124", false, ""}, false},
        {"no host", {token, "", false, ""}, false},
        {"foreign origin", {token, "127.0.0.1:8123", true, "http://attacker.example"}, false},
        {"null origin", {token, "127.0.0.1:8123", true, "null"}, false},
        {"https origin", {token, "127.0.0.1:8123", true, "https://127.0.0.1:8123"}, false},
    };
    // IsAllowed is static and gets the port as an argument, so the table runs without a server or
    // a socket.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_EQ(CWebServer::IsAllowed(c.request, token, 8123, &reason), c.allowed) << reason;
        // A reason is given exactly when the request is refused. The string is new for each row,
        // so text from an earlier refusal cannot satisfy this check.
        EXPECT_EQ(reason.empty(), c.allowed);
    }
    // Both tokens are empty and would compare equal, so the refusal has to come from a rule about
    // the server's own token, not from the comparison. The call also shows that the reason may be
    // left out.
    EXPECT_FALSE(CWebServer::IsAllowed({"", "127.0.0.1:8123", false, ""}, "", 8123))
        << "a server without a token lets nobody in";
}

TEST(CWebServerAccess, TokensAreLongRandomHex) {
    const std::string a = CWebServer::NewToken();
    const std::string b = CWebServer::NewToken();
    // regex_match must cover the whole string, so this demands exactly 32 lowercase digits, which
    // is room for 128 bits.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
    EXPECT_NE(a, b);
}

// A server on 127.0.0.1 in front of a host whose loop runs on this thread.
struct ServerRig : WebRig {
    // The order of the members matters: they are destroyed from last to first, so the server goes
    // before the button and the window, and all of them before the host and the loop in the WebRig
    // base.
    Window top{ui, "Main"};
    Button go;
    // Changed by the command handler, which runs when this thread pumps the loop, so a plain int
    // is enough.
    int clicks = 0;
    std::unique_ptr<CWebServer> server;
    // Port 0 lets the system pick a free port, so rigs that run side by side do not collide;
    // Port() tells which one it became.
    explicit ServerRig(CWebServer::Options options = {DefaultWebRoot(), 0, {}}) {
        // The 7 ties three things together: the button's id here, the OnCommand handler below, and
        // the Handle(7) with which tests address the button in an action.
        go.Create(top, 7, {0, 0, 40, 20}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "Go");
        top.OnCommand(7, BN_CLICKED, [this] { ++clicks; });
        host.AddWindow(top);
        server = std::make_unique<CWebServer>(host, std::move(options));
        std::string error;
        // EXPECT, since a fatal ASSERT returns from its function in a way a constructor does not
        // allow. After a failed start the test therefore goes on, with the error in its output.
        EXPECT_TRUE(server->Start(&error)) << error;
    }
    // Each call makes a client with connections of its own. The time-outs turn a missing answer
    // into an empty result, which tests catch with ASSERT_TRUE before they read the status.
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", server->Port());
        c.set_connection_timeout(2);
        c.set_read_timeout(5);
        return c;
    }
    std::string Own() const { return "127.0.0.1:" + std::to_string(server->Port()); }
};

// The local addresses (hex, as the kernel lists them) that listen on a port.
std::vector<std::string> ListeningAddresses(int port) {
    // By socket: a table read while other processes open and close sockets
    // may list one socket twice.
    std::map<std::string, std::string> found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // The first line of each table holds the column titles.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            // The columns are read in the kernel's order. Just local, st and inode are used, but
            // those between have to be read to get to the inode.
            std::string slot, local, remote, st, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> st >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            const size_t colon = local.find(':');
            // State 0A is a listening socket; connections already accepted on the same port have
            // other states and are skipped. The port is hexadecimal: "0100007F:1FBB" is port 8123
            // and leaves "0100007F" as the address.
            if (st == "0A" && colon != std::string::npos &&
                std::stoi(local.substr(colon + 1), nullptr, 16) == port) {
                // The inode names the socket, so a socket listed twice overwrites its own entry,
                // while two different listeners on the same address stay two entries.
                found[std::string(table) + inode] = local.substr(0, colon);
            }
        }
    }
    std::vector<std::string> addresses;
    for (const auto& [socket, address] : found) {
        addresses.push_back(address);
    }
    return addresses;
}

// A connection of our own to the server, for what the library's client
// does not send: partial requests, repeated headers, bodies of any shape.
class RawConnection {
public:
    // From another loopback address when `from` is given: another client.
    explicit RawConnection(int port, const char* from = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from) {
            // The port stays zero, so the system picks the source port and several connections can
            // come from the same address.
            sockaddr_in own{};
            own.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &own.sin_addr);
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
                ::close(fd_);
                // With -1 here IsOpen reports the failure and the destructor does not close the
                // descriptor a second time.
                fd_ = -1;
                return;
            }
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice, and by then the number may belong to another
    // connection.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Send(std::string_view bytes) const {
        // send may take just part of the bytes, so the rest is offered again until nothing is
        // left.
        while (!bytes.empty()) {
            // The server may close first, as it does when it cuts a slow head. MSG_NOSIGNAL makes
            // that a failed send; otherwise SIGPIPE would end the whole test process.
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // The status of the answer; 0 when the server closed without one.
    int Status() const {
        std::string got;
        char buffer[4096];
        // The status line may arrive in pieces, so this reads until its line end. In "HTTP/1.1 200
        // OK" the number starts at index 9 and ends at 12, which is why a shorter line counts as
        // no status. What is read here is gone, so ask once for each answer.
        while (got.find("\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return 0;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
        // "HTTP/1.1 200 OK"
        return got.size() > 12 ? std::atoi(got.c_str() + 9) : 0;
    }
    // Whether the server has answered or closed the connection.
    bool Ended() const {
        // A time-out of 0 asks without waiting. POLLIN is set by data and by an orderly close
        // alike, and nothing is consumed, so Status can afterwards tell the two apart.
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = -1;
};

TEST(CWebServer, ServesOnLoopbackWithTheTokenInItsAddress) {
    ServerRig rig;
    EXPECT_EQ(ListeningAddresses(rig.server->Port()), std::vector<std::string>{"0100007F"})
        << "listens on 127.0.0.1 and nowhere else";
    EXPECT_EQ(rig.server->Url(), "http://" + rig.Own() + "/?token=" + rig.server->Token());
    auto c = rig.Client();
    auto res = c.Get("/?token=" + rig.server->Token());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The page's links need the token too, because a script asked for without it is refused; no
    // placeholder may be left in what is served.
    EXPECT_NE(res->body.find("app.js?token=" + rig.server->Token()), std::string::npos);
    EXPECT_EQ(res->body.find("%TOKEN%"), std::string::npos);
    // The token is part of the page's address, and this policy keeps the browser from passing that
    // address on as the Referer of later requests.
    EXPECT_EQ(res->get_header_value("Referrer-Policy"), "no-referrer");
}

TEST(CWebServer, RefusesRequestsWithoutTokenOrFromAnotherOrigin) {
    ServerRig rig;
    const std::string t = rig.server->Token();
    const std::string own = rig.Own();
    const std::string port = std::to_string(rig.server->Port());
    // Carries the button's real handle, so this one action can be seen as a click at the end.
    const std::string goClick = json{{"type", "click"}, {"h", rig.Handle(7)}}.dump();
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        // A Host given here is sent in place of the one the client would fill in itself.
        httplib::Headers headers;
        int status;
        // Used by POST rows that give no body of their own; GET rows do not send it.
        std::string body = R"({"type":"click","h":1})";
    } cases[] = {
        {"page without token", "GET", "/", {}, 403},
        {"page, wrong token", "GET", "/?token=" + std::string(32, '0'), {}, 403},
        {"script without token", "GET", "/app.js", {}, 403},
        {"state without token", "GET", "/api/state", {}, 403},
        {"events without token", "GET", "/api/events", {}, 403},
        {"action without token", "POST", "/api/action", {{"Origin", "http://" + own}}, 403},
        {"action from another site",
         "POST",
         "/api/action",
         {{"X-Orvane-Token", t}, {"Origin", "http://attacker.example"}},
         403},
        {"events from another site",
         "GET",
         "/api/events?token=" + t,
         {{"Origin", "http://attacker.example"}},
         403},
        {"state from another site",
         "GET",
         "/api/state",
         {{"X-Orvane-Token", t}, {"Origin", "http://127.0.0.1:1"}},
         403},
        {"page through another name", "GET", "/?token=" + t, {{"Host", "attacker.example"}}, 403},
        {"page through another name, no token", "GET", "/", {{"Host", "attacker.example"}}, 403},
        {"page through localhost", "GET", "/?token=" + t, {{"Host", "localhost:" + port}}, 200},
        {"page through localhost, no token", "GET", "/", {{"Host", "localhost:" + port}}, 403},
        {"action through localhost",
         "POST",
         "/api/action",
         {{"X-Orvane-Token", t},
          {"Host", "localhost:" + port},
          {"Origin", "http://localhost:" + port}},
         202,
         goClick},
        {"script with the header", "GET", "/app.js", {{"X-Orvane-Token", t}}, 200},
        {"no such file", "GET", "/../CMakeLists.txt?token=" + t, {}, 404},
        {"not an action",
         "POST",
         "/api/action",
         {{"X-Orvane-Token", t}, {"Origin", "http://" + own}},
         400,
         "{\"type\":"},
        {"an action without a type",
         "POST",
         "/api/action",
         {{"X-Orvane-Token", t}, {"Origin", "http://" + own}},
         400,
         "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = rig.Client();
        auto res = c.method == "GET"
                       ? client.Get(c.path.c_str(), c.headers)
                       : client.Post(c.path.c_str(), c.headers, c.body, "application/json");
        // A refusal has to be a proper HTTP answer: a dropped connection fails here, before the
        // status is compared.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    // Status 202 says that the action was taken in, not that it was carried out. The clicks are
    // right once the loop has handled what was posted.
    rig.loop.RunUntilIdle();
    EXPECT_EQ(rig.clicks, 1) << "only the action through localhost reached the window";
}

TEST(CWebServer, ActionsReachTheLoopAndTheStateComesBack) {
    ServerRig rig;
    auto c = rig.Client();
    const httplib::Headers headers{{"X-Orvane-Token", rig.server->Token()},
                                   {"Origin", "http://" + rig.Own()}};
    const json action = {{"type", "click"}, {"h", rig.Handle(7)}};
    auto res = c.Post("/api/action", headers, action.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 202);
    // The server takes the request on another thread and posts the click to this loop, so nothing
    // is counted until this thread handles it.
    ASSERT_TRUE(rig.loop.WaitForPosted(2000));
    EXPECT_EQ(rig.clicks, 1);

    rig.top.SetWindowText("Measuring");
    // While the Get below blocks this thread the loop stands still, so the answer has to come from
    // the state that Refresh has already prepared.
    rig.host.Refresh();
    auto state = c.Get("/api/state?after=0", headers);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // so the next line can report it as a test failure.
    const json j = json::parse(state->body, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["windows"][0]["text"], "Measuring");
}

TEST(CWebServer, StreamsTheStateAsEvents) {
    ServerRig rig;
    rig.host.Refresh();
    auto c = rig.Client();
    std::string received;
    auto res = c.Get("/api/events?token=" + rig.server->Token(), httplib::Headers{},
                     [&](const char* data, size_t length) {
                         received.append(data, length);
                         // An event ends with a blank line. Returning false then makes the client
                         // give up the request; the stream has no end of its own while the server
                         // runs. The Get thus counts as cancelled, so its result is not checked.
                         return received.find("\n\n") == std::string::npos;
                     });
    // The JSON lies between "data: ", six characters long, and the blank line. For "data: {}" at
    // position 0 the blank line is found at 8, and 8 - 0 - 6 leaves the two characters of "{}".
    const size_t data = received.find("data: ");
    ASSERT_NE(data, std::string::npos) << received;
    const json j =
        json::parse(received.substr(data + 6, received.find("\n\n") - data - 6), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["windows"][0]["text"], "Main");
    rig.server->Stop();
}

TEST(CWebServer, StreamsEachChangeAsAPatchOfTheStateBefore) {
    ServerRig rig;
    rig.host.Refresh();
    auto c = rig.Client();
    std::string received;
    auto res =
        c.Get("/api/events?token=" + rig.server->Token(), httplib::Headers{},
              [&](const char* data, size_t length) {
                  // Taken before the append, so it tells whether this piece is the one that
                  // completes the first event. The change is thus made exactly once, and after the
                  // whole state has arrived.
                  const bool first = received.find("\n\n") == std::string::npos;
                  received.append(data, length);
                  if (first && received.find("\n\n") != std::string::npos) {
                      // The page has the whole state: a change follows.
                      rig.top.SetWindowText("Measuring");
                      // The client calls this receiver on the thread that called Get, which is the
                      // window's own, so it may touch the window directly.
                      rig.host.Refresh();
                  }
                  // Reads on until a second blank line. While there is not even a first, npos + 2
                  // wraps round to 1 and the outer search finds nothing either.
                  return received.find("\n\n", received.find("\n\n") + 2) == std::string::npos;
              });
    const size_t end = received.find("\n\n");
    ASSERT_NE(end, std::string::npos) << received;
    const std::string whole = received.substr(0, end);
    const std::string change = received.substr(end + 2);
    // Takes the data line up to its line end. In the first event that line end was cut off with
    // the blank line; find then gives npos, and substr stops at the end of the text. An event
    // without data gives null, which the array check below rejects.
    const auto dataOf = [](const std::string& event) {
        const size_t data = event.find("data: ");
        return data == std::string::npos
                   ? json()
                   : json::parse(event.substr(data + 6, event.find('\n', data) - data - 6), nullptr,
                                 false);
    };
    EXPECT_EQ(whole.find("event:"), std::string::npos) << "the whole state first";
    // rfind with position 0 looks at the very start and nowhere else, so the patch must be the
    // first thing after the whole state.
    ASSERT_EQ(change.rfind("event: patch\n", 0), 0u) << change;
    const json patch = dataOf(change);
    ASSERT_TRUE(patch.is_array()) << change;
    // Tells a patch from a full state that was merely sent under the patch's name.
    EXPECT_LT(patch.dump().size(), 200u) << "the change alone";
    // Any state is newer than 0, so this returns the current one without waiting.
    const json now = json::parse(rig.host.WaitForState(0, std::chrono::milliseconds(0)).second);
    json page = dataOf(whole);
    // Apply changes page in place. After it, the first event plus the patch must equal the state
    // the host holds now.
    ASSERT_TRUE(CStateDiff::Apply(page, patch));
    EXPECT_EQ(page, now);
    EXPECT_EQ(now["windows"][0]["text"], "Measuring");
    rig.server->Stop();
}

// Pages following the program's event stream, each on a thread of its own,
// until the program ends: what each received.
struct StreamingPages {
    // One slot for each page, sized before the first thread starts and not resized after. Each
    // thread writes its own slot without a lock, so read them after Join.
    std::vector<std::string> received;
    std::vector<std::thread> threads;
    // Raised by the page threads while the test's thread polls it, hence atomic.
    std::atomic<int> withState{0};

    StreamingPages(ServerRig& rig, int count) : received(static_cast<size_t>(count)) {
        for (size_t i = 0; i < received.size(); ++i) {
            // The threads keep pointers to this object and the rig, so both must outlive them.
            // Call Join before the object goes: destroying a thread that can still be joined ends
            // the process.
            threads.emplace_back([this, &rig, i] {
                auto c = rig.Client();
                c.set_read_timeout(20);
                c.Get("/api/events?token=" + rig.server->Token(), httplib::Headers{},
                      [this, i](const char* data, size_t length) {
                          // Looked at before the append, so a page is counted once, with the piece
                          // that completes its first event.
                          const bool had = received[i].find("\n\n") != std::string::npos;
                          received[i].append(data, length);
                          if (!had && received[i].find("\n\n") != std::string::npos) {
                              ++withState;
                          }
                          // The page never hangs up by itself. Its Get ends when the server ends
                          // the stream or nothing comes for the 20 seconds set above.
                          return true;
                      });
            });
        }
    }
    bool AllHaveTheState(ServerRig& rig) {
        // The loop keeps running while the pages connect. False means that some page still had no
        // state when PumpUntil gave up.
        return PumpUntil(rig.loop,
                         [this] { return withState.load() == static_cast<int>(received.size()); });
    }
    void Join() {
        // Stop the server first, or this waits until the streams time out.
        for (std::thread& t : threads) {
            t.join();
        }
    }
};

// A person opens as many pages as they like (a browser shares one stream
// among its pages, but another browser, or one without shared workers, has
// streams of its own); when the program ends, each stream says so, so that
// a page tells an ended program from one that does not answer.
TEST(CWebServer, ServesManyStreamsAndTellsEachThatTheProgramEnds) {
    ServerRig rig;
    rig.host.Refresh();
    StreamingPages pages(rig, 20);
    // Kept and asserted after Join: an ASSERT that failed here would leave the test with its
    // threads still running, and that would end the process.
    const bool all = pages.AllHaveTheState(rig);
    rig.server->Stop();
    pages.Join();
    ASSERT_TRUE(all) << pages.withState.load() << " of 20 pages got the state";
    for (const std::string& stream : pages.received) {
        // The retry line sets how long a browser waits before it reconnects, in milliseconds, and
        // has to come before anything else.
        EXPECT_EQ(stream.rfind("retry: 1000\n", 0), 0u) << stream.substr(0, 40);
        EXPECT_NE(stream.find("\"windows\""), std::string::npos);
        const size_t end = stream.find("event: end\n");
        EXPECT_NE(end, std::string::npos) << "told that the program ends";
        // The last named event must be the end event itself, so no patch may follow it.
        EXPECT_EQ(end, stream.rfind("event: ")) << "and nothing after it";
    }
}

// The program ends while its pages' streams are busy with changes: every
// page is still told so. A stream between two of its writes when the server
// stopped was cut without the end, and its page said the program was not
// answering when it had ended.
TEST(CWebServer, PagesBusyWithChangesAreToldThatTheProgramEnds) {
    // Whether a stream is between two writes at the moment of the stop is a matter of timing, so
    // the test tries several rounds.
    for (int round = 0; round < 5; ++round) {
        ServerRig rig;
        rig.host.Refresh();
        StreamingPages pages(rig, 8);
        const bool all = pages.AllHaveTheState(rig);
        // Each text differs from the one before, so each Refresh has something to send, and with
        // no pause between them the streams are likely still busy when Stop comes.
        for (int change = 0; change < 200; ++change) {
            rig.top.SetWindowText("Main " + std::to_string(change));
            rig.host.Refresh();
        }
        rig.server->Stop();
        pages.Join();
        ASSERT_TRUE(all) << pages.withState.load() << " of 8 pages got the state";
        for (size_t i = 0; i < pages.received.size(); ++i) {
            EXPECT_NE(pages.received[i].find("event: end\n"), std::string::npos)
                << "round " << round << ", page " << i << " was cut without the end";
        }
    }
}

// The page asks why its stream was refused: a wrong token (another run's
// address) is told apart from a program that does not answer. Its icon
// comes with the page, so the browser never asks for one without the token.
TEST(CWebServer, AnswersThePagesQuestionsAndServesItsIcon) {
    ServerRig rig;
    auto c = rig.Client();
    const std::string token = "?token=" + rig.server->Token();
    auto ping = c.Get("/api/ping" + token);
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
    // The run's id comes with the answer, so a page can tell this run of the program from another.
    EXPECT_EQ(json::parse(ping->body)["run"], rig.host.RunId());
    auto refused = c.Get("/api/ping?token=" + std::string(32, '0'));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);

    auto page = c.Get("/" + token);
    ASSERT_TRUE(page);
    // The links must carry the token themselves, since the browser asks for these files without
    // the page's own header.
    EXPECT_NE(page->body.find("href=\"favicon.svg" + token + "\""), std::string::npos);
    EXPECT_NE(page->body.find("src=\"stream.js" + token + "\""), std::string::npos);
    auto icon = c.Get("/favicon.svg" + token);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_EQ(icon->body.rfind("<svg", 0), 0u);
}

// The program may be ended at any moment, also while its server thread is
// still on its way to listening.
TEST(CWebServer, StopsAtAnyMomentAfterStart) {
    WebRig rig;
    // Each start makes the library's pool of server threads: thirty rounds,
    // without the fonts to load.
    for (int i = 0; i < 30; ++i) {
        CWebServer server(rig.host, {DefaultWebRoot(), 0, {}, {}});
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        // From at once to a little later, so that some stops come before
        // the thread listens and some after.
        for (int turn = 0; turn < (i % 10) * 20; ++turn) {
            std::this_thread::yield();
        }
        server.Stop();
        server.Stop();  // a second stop does nothing
    }
}

TEST(CWebServer, ReportsAPortItCannotHave) {
    ServerRig rig;
    WebRig other;
    // The first rig holds this port for the whole test, so the second server cannot get it.
    CWebServer second(other.host, {DefaultWebRoot(), rig.server->Port(), {}});
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:"), std::string::npos);
    // Port 0 leaves the missing folder as the one thing that can fail, and the message must name
    // the file that was not found there.
    CWebServer noPage(other.host, {"/nonexistent-folder", 0, {}});
    EXPECT_FALSE(noPage.Start(&error));
    EXPECT_NE(error.find("index.html"), std::string::npos);
}

// Clients that send their headers slowly or not at all hold only their own
// connections: the page and the person's actions are answered meanwhile.
TEST(CWebServer, AnswersWhileSlowAndIdleClientsHoldConnections) {
    ServerRig rig;
    const int port = rig.server->Port();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 50; ++i) {
        held.push_back(std::make_unique<RawConnection>(port));
        // The blank line that ends a head is left out, so the server has to keep waiting for the
        // rest of each of these requests.
        ASSERT_TRUE(held.back()->Send("GET /?token=" + rig.server->Token() +
                                      " HTTP/1.1\r\nHost: " + rig.Own() + "\r\n"))
            << "slow client " << i;
    }
    for (int i = 0; i < 200; ++i) {
        held.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(held.back()->IsOpen()) << "idle client " << i;
    }
    auto c = rig.Client();
    // The time is printed, not checked; the limit is the client's own read time-out of 5 seconds.
    const auto start = std::chrono::steady_clock::now();
    auto page = c.Get("/?token=" + rig.server->Token());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(page) << "the page was not answered";
    EXPECT_EQ(page->status, 200);
    std::cout << "page answered in " << took.count() << " ms with " << held.size()
              << " connections held\n";
    const httplib::Headers headers{{"X-Orvane-Token", rig.server->Token()},
                                   {"Origin", "http://" + rig.Own()}};
    auto action = c.Post("/api/action", headers,
                         json{{"type", "click"}, {"h", rig.Handle(7)}}.dump(), "application/json");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->status, 202);
    EXPECT_TRUE(platform::PumpUntil(rig.loop, [&] { return rig.clicks == 1; }));
}

// What reaches the server is read strictly: one Host, no empty Origin, the
// body up to exactly 64 KiB however it is sent.
TEST(CWebServer, RefusesDoubleHostsEmptyOriginsAndBodiesOverTheLimit) {
    ServerRig rig;
    const std::string t = rig.server->Token();
    const std::string own = rig.Own();
    // A click action padded with spaces to the size.
    const auto action = [&](size_t size) {
        // JSON allows blanks after the value, so the padded body is still a valid click and its
        // size alone decides the answer.
        std::string body = json{{"type", "click"}, {"h", rig.Handle(7)}}.dump();
        body.resize(size, ' ');
        return body;
    };
    // Each extra header must bring its own line end, because the text is put in front of
    // Content-Length as it is.
    const auto post = [&](const std::string& extraHeaders, const std::string& body) {
        return "POST /api/action HTTP/1.1\r\nHost: " + own + "\r\nX-Orvane-Token: " + t +
               "\r\nContent-Type: application/json\r\n" + extraHeaders +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const auto chunked = [&](const std::string& body) {
        std::string request = "POST /api/action HTTP/1.1\r\nHost: " + own +
                              "\r\nX-Orvane-Token: " + t +
                              "\r\nContent-Type: application/json\r\n"
                              "Transfer-Encoding: chunked\r\n\r\n";
        // A chunk is its size in hex, a line end, the data and another line end. 65536 bytes make
        // 16 chunks of "1000"; 65537 add one more of size "1". No total is announced, so the limit
        // has to be applied while the body comes in.
        for (size_t at = 0; at < body.size(); at += 4096) {
            const std::string piece = body.substr(at, 4096);
            request += platform::Format("%zx\r\n", piece.size()) + piece + "\r\n";
        }
        return request + "0\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"a body of exactly 64 KiB", post("", action(65536)), 202},
        {"one byte more", post("", action(65537)), 413},
        {"chunked, exactly 64 KiB", chunked(action(65536)), 202},
        {"chunked, over the limit", chunked(action(65537)), 413},
        {"chunked, far over the limit", chunked(action(1 << 20)), 413},
        {"two Host headers",
         "GET /?token=" + t + " HTTP/1.1\r\nHost: " + own + "\r\nHost: " + own + "\r\n\r\n", 400},
        {"a second, foreign Host",
         "GET /?token=" + t + " HTTP/1.1\r\nHost: " + own + "\r\nHost: attacker.example\r\n\r\n",
         400},
        {"an empty Origin", post("Origin:\r\n", action(100)), 403},
        {"an Origin of blanks", post("origin: \t \r\n", action(100)), 403},
        {"the page with an empty Origin",
         "GET /?token=" + t + " HTTP/1.1\r\nHost: " + own + "\r\nOrigin:\r\n\r\n", 403},
        {"an empty header of another name", post("X-Note:\r\n", action(100)), 202},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection raw(rig.server->Port());
        ASSERT_TRUE(raw.IsOpen());
        // The result is not checked: the server may refuse and close before it has taken the whole
        // body, and the status is what counts.
        raw.Send(c.request);
        EXPECT_EQ(raw.Status(), c.status);
        // Adds 1 for each 202 that the table expects, three in all: both bodies of exactly 64 KiB
        // and the one with the empty X-Note header.
        accepted += c.status == 202;
    }
    // Waits for the expected clicks first; the RunUntilIdle after it gives a surplus click the
    // chance to show.
    EXPECT_TRUE(platform::PumpUntil(rig.loop, [&] { return rig.clicks == accepted; }));
    rig.loop.RunUntilIdle();
    EXPECT_EQ(rig.clicks, accepted);
}

// A client that sends its headers a byte at a time, each well within the read
// time-out, is ended once the head has taken longer than it may in all.
TEST(CWebServer, EndsARequestWhoseHeadTakesTooLong) {
    CWebServer::Options options{DefaultWebRoot(), 0, {}};
    // Short, so that the test is: at one byte every 20 ms, about 15 bytes go out before the
    // deadline.
    options.headDeadline = std::chrono::milliseconds(300);
    ServerRig rig(options);
    RawConnection raw(rig.server->Port());
    ASSERT_TRUE(raw.Send("GET /?token=" + rig.server->Token() + " HTTP/1.1\r\nHost: " + rig.Own() +
                         "\r\n"));
    const auto start = std::chrono::steady_clock::now();
    const auto bound = start + std::chrono::milliseconds(platform::kRealTimeBoundMs);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < bound) {
        // Each X prolongs an unfinished header line, so the head never completes by itself. A send
        // that fails counts as ended too, as the server has closed by then.
        ended = raw.Ended() || !raw.Send("X");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(ended) << "the head was never cut short";
    const int status = raw.Status();
    // Either is a proper end: 0 is a connection closed without an answer, 400 a refusal of the
    // unfinished request.
    EXPECT_TRUE(status == 0 || status == 400) << status;
}

// One client (here 127.0.0.2) gets no more than its share of connections:
// those over it are closed at once, and others are still answered.
TEST(CWebServer, LimitsTheConnectionsOfOneClient) {
    CWebServer::Options options{DefaultWebRoot(), 0, {}};
    // Of the 12 connections opened below, 8 fit and 4 are over.
    options.connectionsPerClient = 8;
    ServerRig rig(options);
    const std::string t = rig.server->Token();
    auto c = rig.Client();
    auto first = c.Get("/api/state?token=" + t);
    ASSERT_TRUE(first);
    // Long polls that wait for a state newer than this one hold their
    // connections (the loop does not run meanwhile).
    const std::string poll = "GET /api/state?after=" + first->get_header_value("X-State-Version") +
                             "&token=" + t + " HTTP/1.1\r\nHost: " + rig.Own() + "\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> hog;
    for (int i = 0; i < 12; ++i) {
        hog.push_back(std::make_unique<RawConnection>(rig.server->Port(), "127.0.0.2"));
        // Holds for the connections over the limit too: the kernel completes the connection before
        // the server decides whether to keep it.
        ASSERT_TRUE(hog.back()->IsOpen()) << "connection " << i;
        // The result is not checked, because a connection over the limit may be closed already.
        hog.back()->Send(poll);
    }
    const auto ended = [&] {
        return std::count_if(hog.begin(), hog.end(), [](const auto& h) { return h->Ended(); });
    };
    const auto bound =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::kRealTimeBoundMs);
    // Waits until four have ended or the time is up. The exact comparison after it also fails if
    // more than four have.
    while (ended() < 4 && std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ended(), 4);
    for (const auto& h : hog) {
        if (h->Ended()) {
            // Ended is true for an answer as well as for a close; a status of 0 shows that it was
            // a close.
            EXPECT_EQ(h->Status(), 0) << "closed unanswered";
        }
    }
    auto page = c.Get("/?token=" + t);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

}  // namespace
