#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"

struct WebHostOptions {
    // 0: a free port.
    int port = 0;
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
