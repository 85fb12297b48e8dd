#include "frontend/RunWithWebHost.h"

#include <ostream>

#include "frontend/CWebHost.h"
#include "frontend/CWebServer.h"

std::string DefaultWebRoot() {
    return ORVANE_WEB_ROOT;
}

int RunWithWebHost(platform::EventLoop& loop, const std::string& appFolder,
                   const WebHostOptions& options, std::ostream& out,
                   const std::function<int(platform::Host&)>& run) {
    CWebHost host(loop, appFolder);
    CWebServer server(
        host, {options.webRoot.empty() ? DefaultWebRoot() : options.webRoot, options.port, {}});
    std::string error;
    if (!server.Start(&error)) {
        out << "orvane: " << error << '\n';
        return -1;
    }
    out << "orvane: users, settings and data files are in " << appFolder << '\n';
    if (!server.ServesFonts()) {
        out << "orvane: the page's font (Debian's fonts-liberation2) is not installed: "
               "texts may not fit their boxes\n";
    }
    out << "orvane: open " << server.Url() << " in a browser on this machine\n" << std::flush;
    host.StartRefreshing();
    const int result = run(host);
    host.StopRefreshing();
    host.CancelAll();
    server.Stop();
    return result;
}
