#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/CWebHost.h"

namespace httplib {
class Server;
}

// The page's server: HTTP on 127.0.0.1 only, one random token per run. Every
// request must carry the token (query "token" or header X-Orvane-Token) and
// name the server's own loopback address (127.0.0.1 or localhost, with its
// port) as Host, and as Origin when it sends one; anything else is refused
// before it reaches a handler, and so is a request with two Host headers or
// an empty Origin. Each connection has a thread of its own, so that slow or
// idle clients and long polls never keep the page from being answered; a
// request's head has a time limit in all, and one client a limit of
// connections. Serves the page, streams the host's state as server-sent
// events (the whole state first, then each change as a patch event against
// the one before), or by long polling, and hands
// the page's actions to the host, which applies them on the user-interface
// thread.
class CWebServer {
public:
    struct Options {
        // Folder of index.html, app.js and style.css.
        std::string webRoot;
        // 0: a free port chosen by the system.
        int port = 0;
        // Empty: a new random token.
        std::string token;
        // Where the page's fonts are looked for, in this order (Debian's
        // fonts-liberation2, then fonts-liberation).
        std::vector<std::string> fontFolders{"/usr/share/fonts/truetype/liberation2",
                                             "/usr/share/fonts/truetype/liberation"};
        // How long a request's line and headers may take in all.
        std::chrono::milliseconds headDeadline{kHeadDeadlineMs};
        // Connections one client may have open at once.
        int connectionsPerClient = kMaxConnectionsPerClient;
    };

    // What the access check looks at.
    struct Request {
        std::string token;
        std::string host;
        bool hasOrigin = false;
        std::string origin;
    };

    // Event streams at once; each holds a server thread. A browser's pages
    // share one (web/stream.js), unless the browser has no shared workers.
    static constexpr int kMaxStreams = 64;
    static constexpr size_t kMaxBody = 64 * 1024;
    // Connections served at once, each on its own thread (long polls and
    // event streams included); more wait until one ends.
    static constexpr int kMaxConnections = 512;
    // Connections one client (an address and the account that connects from
    // it) may have open at once; more are closed unread. Half of all, so that
    // one client never takes every thread.
    static constexpr int kMaxConnectionsPerClient = kMaxConnections / 2;
    // Longest pause within a request's headers or body.
    static constexpr int kReadTimeoutSeconds = 3;
    // Longest time for a request's line and headers in all.
    static constexpr int kHeadDeadlineMs = 5000;

    CWebServer(CWebHost& host, Options options);
    ~CWebServer();
    CWebServer(const CWebServer&) = delete;
    CWebServer& operator=(const CWebServer&) = delete;

    // Binds 127.0.0.1 and starts serving; false with the reason on failure.
    bool Start(std::string* error = nullptr);
    // At any moment after Start, also before the server thread listens.
    void Stop();

    int Port() const { return port_; }
    // Whether the page gets the font that texts are measured with (Font.h):
    // without it the browser draws them in a font of its own, and a text
    // may not fit its box.
    bool ServesFonts() const { return servesFonts_; }
    const std::string& Token() const { return token_; }
    // The address to open: http://127.0.0.1:<port>/?token=<token>
    std::string Url() const;

    // Whether the request may pass, for a server with this token and port.
    static bool IsAllowed(const Request& request, const std::string& token, int port,
                          std::string* reason = nullptr);
    // 32 hexadecimal digits from the system's random source.
    static std::string NewToken();

private:
    void Routes();
    bool LoadPage(std::string* error);
    void LoadFonts();

    CWebHost& host_;
    Options options_;
    std::string token_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> streams_{0};
    std::map<std::string, std::pair<std::string, std::string>> files_;  // path: type, body
    bool servesFonts_ = false;
};
