/*
 * Serves the program's windows from a web server for the length of one run and prints the address
 * to open. A list of candidate ports is tried in order until a server starts; a fixed port is the
 * only candidate, while the kept one is followed by up to kOtherPorts others. The port and token
 * are saved once a server has started, because the port is not settled before that. After `run`
 * returns, refreshing stops and what waits is cancelled before the server stops.
 */
#include "frontend/RunWithWebHost.h"

#include <optional>
#include <ostream>
#include <vector>

#include "frontend/CPageAddress.h"
#include "frontend/CWebHost.h"
#include "frontend/CWebServer.h"

namespace {

// Random ports tried when the kept one is taken.
constexpr int kOtherPorts = 20;

}  // namespace

std::string DefaultWebRoot() {
    return ORVANE_WEB_ROOT;
}

int RunWithWebHost(platform::EventLoop& loop, const std::string& appFolder,
                   const WebHostOptions& options, std::ostream& out,
                   const std::function<int(platform::Host&)>& run) {
    CWebHost host(loop, appFolder);
    host.SetRefusalLog([&out](const std::string& line) {
        out << "orvane: " << line << '\n' << std::flush;
    });
    std::vector<std::string> notes;
    CPageAddress address(appFolder);
    if (options.keepAddress) {
        address.Load(options.newToken, notes);
    }
    const bool keptPort = options.port == WebHostOptions::kKeptPort;
    std::vector<int> ports{keptPort ? address.Port() : options.port};
    if (keptPort) {
        const std::vector<int> others = CPageAddress::OtherPorts(kOtherPorts);
        ports.insert(ports.end(), others.begin(), others.end());
    }
    std::optional<CWebServer> server;
    std::string error;
    for (int port : ports) {
        // The port is a constructor option, so each attempt needs a new server.
        server.emplace(
            host, CWebServer::Options{options.webRoot.empty() ? DefaultWebRoot() : options.webRoot,
                                      port, options.keepAddress ? address.Token() : ""});
        if (server->Start(&error)) {
            break;
        }
        server.reset();
    }
    if (!server) {
        out << "orvane: " << error << '\n';
        return -1;
    }
    if (options.keepAddress) {
        // A port chosen for this run does not replace the kept one: with port 0 the comparison
        // below sees no change, and Keep writes the old port again if only the token is new.
        const int port = keptPort ? server->Port() : address.Port();
        if (keptPort && port != address.Port()) {
            notes.push_back("port " + std::to_string(address.Port()) +
                            " is taken: the page is on port " + std::to_string(port) +
                            " from now on");
        }
        // Failing to save is not fatal: the server already runs, so only a note is added.
        if ((address.Changed() || port != address.Port()) && !address.Keep(port, &error)) {
            notes.push_back(error + ": the address holds for this run only");
        }
    }
    out << "orvane: users, settings and data files are in " << appFolder << '\n';
    for (const std::string& note : notes) {
        out << "orvane: " << note << '\n';
    }
    if (!server->ServesFonts()) {
        out << "orvane: the page's font (Debian's fonts-liberation2) is not installed: "
               "texts may not fit their boxes\n";
    }
    out << "orvane: open " << server->Url() << " in a browser on this machine\n" << std::flush;
    host.StartRefreshing();
    const int result = run(host);
    host.StopRefreshing();
    host.CancelAll();
    server->Stop();
    return result;
}
