#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "frontend/RunWithWebHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/ui/Ui.h"

// The main of a demo that shows a data file on the web host. Options:
// --port N, --home DIR, --file DATAFILE (else `file`). show runs the demo's
// windows and returns their result, below 0 when it could not. 0 when the
// demo ran, 1 when it could not, 2 for a wrong option.
inline int RunDataFileDemo(int argc, char** argv, const char* name, std::string file,
                           const std::function<int(platform::Ui&, const std::string&)>& show) {
    WebHostOptions web;
    std::string home = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            web.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            file = argv[++i];
        } else {
            std::cerr << "usage: " << name << " [--port N] [--home DIR] [--file DATAFILE]\n";
            return 2;
        }
    }
    platform::SteadyClock clock;
    platform::EventLoop loop(clock);
    const int result = RunWithWebHost(loop, home, web, std::cout, [&](platform::Host& host) {
        platform::Ui ui(loop, host);
        return show(ui, file);
    });
    return result < 0 ? 1 : 0;
}
