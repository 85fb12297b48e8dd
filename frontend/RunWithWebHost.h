#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"

struct WebHostOptions {
    // The port kept in the application folder (CPageAddress), at first the
    // default one; when it is taken, a free one, which is kept from then on.
    static constexpr int kKeptPort = -1;
    // kKeptPort, 0 (a free one chosen by the system, for this run) or a port.
    int port = 0;
    // The token is kept in the application folder, and with kKeptPort the
    // port: the page's address stays the same from one run to the next.
    bool keepAddress = false;
    // A new token, kept from then on: addresses given out before stop working.
    bool newToken = false;
    // Folder of the page's files; empty: the one the build knows.
    std::string webRoot;
};

// The page's folder of this build.
std::string DefaultWebRoot();

// Serves the program's windows on 127.0.0.1 while `run` runs them on this
// (the user-interface) thread with the web host; prints the address to open,
// token included, to `out`. Returns run's result, or -1 when the server
// cannot start (the reason goes to `out`).
int RunWithWebHost(platform::EventLoop& loop, const std::string& appFolder,
                   const WebHostOptions& options, std::ostream& out,
                   const std::function<int(platform::Host&)>& run);
