// Arbitrary requests to the page server. The first byte picks the way in:
// even, the rest is a page action (JSON) applied on the loop as the page's
// POST would have it; odd, the rest is sent as a request over loopback, with
// "%T" standing for the server's token and "%H" for its own host and port so
// that requests get past the access check, and the actions it queues run.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/CWebHost.h"
#include "frontend/CWebServer.h"
#include "frontend/RunWithWebHost.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

struct Rig {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    std::string home = "/tmp/orvane-fuzz-web-" + std::to_string(::getpid());
    CWebHost host{loop, home};
    platform::Ui ui{loop, host};
    platform::Window top{ui, "Main"};
    platform::Button go;
    std::unique_ptr<CWebServer> server;

    Rig() {
        go.Create(top, 7, {0, 0, 40, 20}, platform::WS_CHILD | platform::WS_VISIBLE, "Go");
        host.AddWindow(top);
        host.Refresh();
        server = std::make_unique<CWebServer>(
            host, CWebServer::Options{DefaultWebRoot(), 0, std::string(32, 'a'), {}});
        server->Start();
    }

    std::string Expand(std::string text) const {
        const std::string own = "127.0.0.1:" + std::to_string(server->Port());
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"%T", server->Token()}, {"%H", own}}) {
            for (size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + value.size())) {
                text.replace(at, mark.size(), value);
            }
        }
        return text;
    }

    // Sends the request, ends the sending side and reads what comes back
    // until the server closes or stays silent a moment (a stream).
    void Exchange(const std::string& request) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            char buffer[4096];
            pollfd p{fd, POLLIN, 0};
            while (::poll(&p, 1, 200) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        }
        ::close(fd);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    if (size == 0) {
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const nlohmann::json action = nlohmann::json::parse(rest, nullptr, false);
        if (!action.is_discarded()) {
            std::string error;
            rig.host.ApplyAction(action, &error);
        }
    } else {
        rig.Exchange(rig.Expand(rest));
    }
    rig.loop.RunUntilIdle();
    return 0;
}
