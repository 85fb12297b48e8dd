#include "frontend/CWebServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Paths.h"

using nlohmann::json;

namespace {

const std::string kLoopback = "127.0.0.1";
const std::string kLocalhost = "localhost";
constexpr const char* kTokenHeader = "X-Orvane-Token";
// Where the page's token goes in index.html.
constexpr const char* kTokenMark = "%TOKEN%";
// An event stream says something at least this often, so a closed page is
// noticed and proxies keep it open.
constexpr auto kStreamBeat = std::chrono::seconds(10);
// How long the end of the program waits for its streams to tell their pages.
constexpr auto kEndsDelivered = std::chrono::seconds(2);
constexpr auto kLongPoll = std::chrono::seconds(20);

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

// One thread for each open connection, up to a limit; connections beyond it
// wait for one to end. A fixed pool of workers let a few slow or idle clients
// (or the page's own long polls) take every worker, and then nobody was
// answered. A connection that waits in the backlog still holds its socket,
// which the library closes when its task runs.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(int limit) : limit_(limit) {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        if (running_ >= limit_) {
            backlog_.push_back(std::move(fn));
            return;
        }
        Launch(std::move(fn));
    }

    // Waits until every connection has ended (the library has stopped
    // accepting): the tasks use the server.
    void shutdown() override {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0 && backlog_.empty(); });
    }

private:
    // With the mutex held.
    void Launch(std::function<void()> fn) {
        ++running_;
        std::thread([this, fn = std::move(fn)]() mutable {
            for (;;) {
                fn();
                std::lock_guard lock(mutex_);
                if (backlog_.empty()) {
                    --running_;
                    ended_.notify_all();
                    return;
                }
                fn = std::move(backlog_.front());
                backlog_.pop_front();
            }
        }).detach();
    }

    const int limit_;
    std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
    std::deque<std::function<void()>> backlog_;
};

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Waits for the socket to become readable or writable; false on time-out.
bool WaitFor(int fd, short events, Milliseconds timeout) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(timeout.count(), 0)));
        if (n >= 0 || errno != EINTR) {
            return n > 0;
        }
    }
}

// One end of a connection (getpeername or getsockname) as the library gives it.
void SocketAddress(int fd, int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) {
    sockaddr_in addr{};
    socklen_t length = sizeof addr;
    char text[INET_ADDRSTRLEN] = "";
    if (get(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 && addr.sin_family == AF_INET) {
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    }
    ip = text;
    port = ntohs(addr.sin_port);
}

// The library's stream over a connection, with a limit on the whole head of
// each request (the library limits only each read, so a client that sends a
// byte now and then held its connection for ever) and an eye on the head's
// lines for what the library drops unseen: a header line with an empty value.
class HeadCheckedStream : public httplib::Stream {
public:
    HeadCheckedStream(int fd, Milliseconds readTimeout, Milliseconds writeTimeout,
                      Milliseconds headDeadline)
        : fd_(fd),
          readTimeout_(readTimeout),
          writeTimeout_(writeTimeout),
          headDeadline_(headDeadline) {}

    // The next request begins: its request line and headers must be in
    // within the deadline.
    void BeginRequest() {
        inHead_ = true;
        emptyOrigin_ = false;
        line_.clear();
        deadline_ = Clock::now() + headDeadline_;
    }
    // Whether the request's head had an Origin header without a value.
    bool EmptyOrigin() const { return emptyOrigin_; }
    bool HasBuffered() const { return next_ < end_; }

    bool is_readable() const override { return HasBuffered() || WaitFor(fd_, POLLIN, ReadWait()); }
    bool is_writable() const override { return WaitFor(fd_, POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (inHead_ && Clock::now() >= deadline_) {
            return -1;
        }
        if (!HasBuffered()) {
            if (!WaitFor(fd_, POLLIN, ReadWait())) {
                return -1;
            }
            const ssize_t n = ::recv(fd_, buffer_, sizeof buffer_, 0);
            if (n <= 0) {
                return n;
            }
            next_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - next_);
        for (size_t i = 0; i < n && inHead_; ++i) {
            Scan(buffer_[next_ + i]);
        }
        std::memcpy(ptr, buffer_ + next_, n);
        next_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        SocketAddress(fd_, ::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        SocketAddress(fd_, ::getsockname, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    Milliseconds ReadWait() const {
        if (!inHead_) {
            return readTimeout_;
        }
        return std::min(readTimeout_,
                        std::chrono::duration_cast<Milliseconds>(deadline_ - Clock::now()));
    }

    // One byte of the head handed to the library; an empty line ends it.
    void Scan(char c) {
        if (c != '\n') {
            // Longer lines the library refuses; their start is enough here.
            if (line_.size() < 64) {
                line_ += c;
            }
            return;
        }
        if (!line_.empty() && line_.back() == '\r') {
            line_.pop_back();
        }
        if (line_.empty()) {
            inHead_ = false;
            return;
        }
        const size_t colon = line_.find(':');
        if (colon != std::string::npos &&
            strcasecmp(line_.substr(0, colon).c_str(), "Origin") == 0 &&
            line_.find_first_not_of(" \t", colon + 1) == std::string::npos) {
            emptyOrigin_ = true;
        }
        line_.clear();
    }

    const int fd_;
    const Milliseconds readTimeout_;
    const Milliseconds writeTimeout_;
    const Milliseconds headDeadline_;
    Clock::time_point deadline_{};
    bool inHead_ = false;
    bool emptyOrigin_ = false;
    std::string line_;
    char buffer_[4096];
    size_t next_ = 0;
    size_t end_ = 0;
};

// The account (uid) that owns the other end of a loopback connection, from
// the kernel's table of TCP sockets; -1 when it is not found.
long PeerAccount(int fd) {
    sockaddr_in peer{};
    sockaddr_in own{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET) {
        return -1;
    }
    length = sizeof own;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0) {
        return -1;
    }
    // The kernel lists an address as the hexadecimal of its bytes read in
    // this machine's order.
    const auto hex = [](const sockaddr_in& a) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X:%04X", a.sin_addr.s_addr, ntohs(a.sin_port));
        return std::string(text);
    };
    const std::string local = hex(peer);
    const std::string remote = hex(own);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues, timer, retransmits;
        long uid = -1;
        fields >> slot >> from >> to >> state >> queues >> timer >> retransmits >> uid;
        if (from == local && to == remote) {
            return uid;
        }
    }
    return -1;
}

// The library's server, reading each connection through HeadCheckedStream
// and limiting the connections one client (its address and account) has
// open at once, so that no one client takes every connection thread.
class GuardedServer : public httplib::Server {
public:
    GuardedServer(int perClient, Milliseconds headDeadline)
        : perClient_(perClient), headDeadline_(headDeadline) {}

protected:
    bool process_and_close_socket(socket_t sock) override {
        std::string ip;
        int port = 0;
        SocketAddress(sock, ::getpeername, ip, port);
        const std::string client = ip + "/" + std::to_string(PeerAccount(sock));
        bool admitted = false;
        {
            std::lock_guard lock(mutex_);
            admitted = ++open_[client] <= perClient_;
        }
        // One over the limit is closed unread.
        const bool served = admitted && Serve(sock);
        {
            std::lock_guard lock(mutex_);
            if (--open_[client] == 0) {
                open_.erase(client);
            }
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }

private:
    // The library's keep-alive loop, on our stream.
    bool Serve(socket_t sock) {
        const auto ms = [](time_t sec, time_t usec) {
            return Milliseconds(sec * 1000 + usec / 1000);
        };
        HeadCheckedStream stream(sock, ms(read_timeout_sec_, read_timeout_usec_),
                                 ms(write_timeout_sec_, write_timeout_usec_), headDeadline_);
        bool served = false;
        for (size_t left = keep_alive_max_count_; left > 0 && NextRequest(stream); --left) {
            bool closed = false;
            stream.BeginRequest();
            served = process_request(stream, left == 1, closed, [&stream](httplib::Request& req) {
                // The library drops a header without a value; an empty
                // Origin must still be seen, and refused.
                if (stream.EmptyOrigin() && !req.has_header("Origin")) {
                    req.headers.emplace("Origin", "");
                }
            });
            if (!served || closed) {
                break;
            }
        }
        return served;
    }

    // Whether another request begins on the connection before the
    // keep-alive time ends, while the server runs.
    bool NextRequest(const HeadCheckedStream& stream) const {
        const auto end = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
        while (svr_sock_ != INVALID_SOCKET) {
            if (stream.HasBuffered() || WaitFor(stream.socket(), POLLIN, Milliseconds(10))) {
                return true;
            }
            if (Clock::now() >= end) {
                return false;
            }
        }
        return false;
    }

    const int perClient_;
    const Milliseconds headDeadline_;
    std::mutex mutex_;
    std::map<std::string, int> open_;
};

// The event that brings a page from version `last` to the change's version
// (`last` follows), or a beat that keeps the stream open.
std::string EventOf(const CWebHost::Published& change, uint64_t& last) {
    if (change.version <= last) {
        return ": beat\n\n";
    }
    const std::string id = "id: " + std::to_string(change.version) + "\n";
    if (!change.patch.empty()) {
        last = change.version;
        return "event: patch\n" + id + "data: " + change.patch + "\n\n";
    }
    if (change.state.empty()) {
        return ": beat\n\n";
    }
    // A page cut off tries again a second later, not the browser's three.
    const char* retry = last == 0 ? "retry: 1000\n" : "";
    last = change.version;
    return retry + id + "data: " + change.state + "\n\n";
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain; charset=utf-8");
}

}  // namespace

CWebServer::CWebServer(CWebHost& host, Options options)
    : host_(host), options_(std::move(options)) {
    token_ = options_.token.empty() ? NewToken() : options_.token;
}

CWebServer::~CWebServer() {
    Stop();
}

std::string CWebServer::NewToken() {
    std::random_device random;
    std::string token;
    char hex[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
        token += hex;
    }
    return token;
}

std::string CWebServer::Url() const {
    return "http://" + kLoopback + ":" + std::to_string(port_) + "/?token=" + token_;
}

bool CWebServer::IsAllowed(const Request& request, const std::string& token, int port,
                           std::string* reason) {
    // The loopback address and the name every system gives it; any other name
    // is a page of another site that reached us through its own name (DNS
    // rebinding).
    const std::string suffix = ":" + std::to_string(port);
    const auto own = [&](const std::string& hostAndPort) {
        return hostAndPort == kLoopback + suffix || hostAndPort == kLocalhost + suffix;
    };
    const char* why = nullptr;
    if (token.empty() || !SameSecret(request.token, token)) {
        why = "missing or wrong token";
    } else if (!own(request.host)) {
        why = "foreign Host";
    } else if (request.hasOrigin &&
               (request.origin.rfind("http://", 0) != 0 || !own(request.origin.substr(7)))) {
        why = "foreign Origin";
    }
    if (reason) {
        *reason = why ? why : "";
    }
    return why == nullptr;
}

bool CWebServer::LoadPage(std::string* error) {
    static const struct {
        const char* path;
        const char* file;
        const char* type;
    } kFiles[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/app.js", "app.js", "text/javascript; charset=utf-8"},
        {"/style.css", "style.css", "text/css; charset=utf-8"},
        {"/stream.js", "stream.js", "text/javascript; charset=utf-8"},
        {"/power.js", "power.js", "text/javascript; charset=utf-8"},
        {"/favicon.svg", "favicon.svg", "image/svg+xml"},
    };
    for (const auto& f : kFiles) {
        std::string body;
        try {
            body = platform::File::ReadAll(platform::PathJoin(options_.webRoot, f.file));
        } catch (const platform::FileException& e) {
            if (error) {
                *error = "cannot read the page file " + e.m_strFileName;
            }
            return false;
        }
        for (size_t at = body.find(kTokenMark); at != std::string::npos;
             at = body.find(kTokenMark, at)) {
            body.replace(at, std::char_traits<char>::length(kTokenMark), token_);
            at += token_.size();
        }
        files_[f.path] = {f.type, std::move(body)};
    }
    files_["/index.html"] = files_["/"];
    LoadFonts();
    return true;
}

// The faces of the metric model, served by the program itself: the page asks
// nothing of another site.
void CWebServer::LoadFonts() {
    static const struct {
        const char* path;
        const char* file;
    } kFonts[] = {
        {"/fonts/sans.ttf", "LiberationSans-Regular.ttf"},
        {"/fonts/sans-bold.ttf", "LiberationSans-Bold.ttf"},
        {"/fonts/mono.ttf", "LiberationMono-Regular.ttf"},
    };
    servesFonts_ = false;
    for (const std::string& folder : options_.fontFolders) {
        for (const auto& f : kFonts) {
            try {
                files_[f.path] = {"font/ttf",
                                  platform::File::ReadAll(platform::PathJoin(folder, f.file))};
            } catch (const platform::FileException&) {
                files_.erase(f.path);
            }
        }
        servesFonts_ = files_.count(kFonts[0].path) != 0;
        if (servesFonts_) {
            return;
        }
    }
}

bool CWebServer::Start(std::string* error) {
    if (server_) {
        return true;
    }
    if (!LoadPage(error)) {
        return false;
    }
    server_ = std::make_unique<GuardedServer>(options_.connectionsPerClient, options_.headDeadline);
    server_->set_payload_max_length(kMaxBody);
    server_->set_keep_alive_timeout(2);
    // A client that stops sending in the middle of a request is dropped.
    server_->set_read_timeout(kReadTimeoutSeconds, 0);
    // The library owns the queue it makes.
    server_->new_task_queue = [] { return new ConnectionThreads(kMaxConnections); };
    // Without the library's SO_REUSEPORT: no second process may share the port
    // and receive the page's requests.
    int listening = -1;
    server_->set_socket_options([&listening](socket_t sock) {
        listening = sock;
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Small state events leave at once (accepted sockets inherit it).
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // A connection is handed over once its request begins: one that
        // stays silent takes no thread (the library polls an idle socket).
        int seconds = kReadTimeoutSeconds;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
    });
    Routes();
    port_ = options_.port == 0
                ? server_->bind_to_any_port(kLoopback)
                : (server_->bind_to_port(kLoopback, options_.port) ? options_.port : -1);
    // The library's backlog of five drops the connections that come while
    // it is busy, and a dropped one waits a second before it tries again.
    if (port_ > 0 && listening >= 0) {
        ::listen(listening, SOMAXCONN);
    }
    if (port_ <= 0) {
        if (error) {
            *error = "cannot listen on " + kLoopback + ":" + std::to_string(options_.port);
        }
        server_.reset();
        port_ = 0;
        return false;
    }
    stopping_ = false;
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    return true;
}

void CWebServer::Stop() {
    if (!server_) {
        return;
    }
    stopping_ = true;
    host_.WakeWaiters();
    // Every open stream tells its page that the program ends before the
    // server stops: the library ends a stream between two of its writes
    // once the server has stopped, and its page would then take a program
    // that has ended for one that does not answer. A page that reads
    // nothing more is not waited for long.
    const auto endsDue = std::chrono::steady_clock::now() + kEndsDelivered;
    while (streams_.load() > 0 && std::chrono::steady_clock::now() < endsDue) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The library stops only a server that already listens: one stopped
    // before its thread began to listen would listen for ever after.
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

void CWebServer::Routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Which of two Host headers would count is anybody's guess: neither.
        if (req.get_header_value_count("Host") > 1) {
            Refuse(res, 400, "Bad Request: more than one Host");
            return httplib::Server::HandlerResponse::Handled;
        }
        Request r;
        r.token = req.has_param("token") ? req.get_param_value("token")
                                         : req.get_header_value(kTokenHeader);
        r.host = req.get_header_value("Host");
        r.hasOrigin = req.has_header("Origin");
        r.origin = req.get_header_value("Origin");
        std::string reason;
        if (!IsAllowed(r, token_, port_, &reason)) {
            Refuse(res, 403, "Forbidden: " + reason);
            return httplib::Server::HandlerResponse::Handled;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; img-src 'self' data:; style-src 'self' "
                       "'unsafe-inline'; frame-ancestors 'none'");
        return httplib::Server::HandlerResponse::Unhandled;
    });

    for (const auto& [path, file] : files_) {
        const std::string type = file.first;
        const std::string body = file.second;
        server_->Get(path, [type, body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type.c_str());
        });
    }

    // Long polling: the state once it is newer than `after`.
    server_->Get("/api/state", [this](const httplib::Request& req, httplib::Response& res) {
        uint64_t after = 0;
        if (req.has_param("after")) {
            after = std::strtoull(req.get_param_value("after").c_str(), nullptr, 10);
        }
        host_.AddWatcher();
        auto [version, state] = host_.WaitForState(after, kLongPoll);
        host_.RemoveWatcher();
        res.set_header("X-State-Version", std::to_string(version));
        res.set_content(state.empty() ? "{}" : state, "application/json");
    });

    server_->Get("/api/events", [this](const httplib::Request&, httplib::Response& res) {
        if (streams_.fetch_add(1) >= kMaxStreams) {
            streams_.fetch_sub(1);
            Refuse(res, 503, "too many pages open");
            return;
        }
        host_.AddWatcher();
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, last = uint64_t{0}](size_t, httplib::DataSink& sink) mutable {
                if (!stopping_) {
                    const CWebHost::Published change = host_.WaitForChange(last, kStreamBeat);
                    if (!stopping_) {
                        const std::string event = EventOf(change, last);
                        return sink.write(event.data(), event.size());
                    }
                }
                // The program ends: the page is told so, rather than left to
                // wonder whether it is cut off.
                static const std::string kEnd = "event: end\ndata: {}\n\n";
                if (sink.write(kEnd.data(), kEnd.size())) {
                    sink.done();
                }
                return true;
            },
            [this](bool) {
                host_.RemoveWatcher();
                streams_.fetch_sub(1);
            });
    });

    // Whether the page's address still holds (403 when its token does not):
    // a page whose stream was refused asks before it tries again.
    server_->Get("/api/ping", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(json{{"run", host_.RunId()}}.dump(), "application/json");
    });

    // Read here rather than by the library, which takes a chunked body of
    // any size.
    server_->Post("/api/action", [this](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& read) {
        std::string body;
        // A declared length over the limit the library refuses unread.
        bool tooLarge =
            req.has_header("Content-Length") &&
            std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > kMaxBody;
        const bool complete = read([&](const char* data, size_t length) {
            if (body.size() + length > kMaxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge || !complete) {
            // What is left of the body is not read: the connection ends.
            res.set_header("Connection", "close");
            Refuse(res, tooLarge ? 413 : 400, tooLarge ? "Payload Too Large" : "Bad Request");
            return;
        }
        json action = json::parse(body, nullptr, false);
        if (action.is_discarded() || !action.is_object() || !action.contains("type")) {
            Refuse(res, 400, "not an action");
            return;
        }
        host_.PostAction(std::move(action));
        res.status = 202;
        res.set_content("{\"queued\":true}", "application/json");
    });
}
