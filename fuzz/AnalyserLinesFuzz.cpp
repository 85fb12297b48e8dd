// Arbitrary bytes from the analyser: the first byte picks where the
// connection stands (block-8 step of the handshake, clock step, or online and
// measuring), the rest arrives in chunks (split at 0xFF) through the line
// reader, the dispatcher and the main window's line handlers, with the
// controls as doubles. After each chunk a second passes on the manual clock
// and the due timers and posted messages run.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlRegistry.h"
#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "app/tests/CBrevikDouble.h"
#include "app/tests/CDiagnosticsDouble.h"
#include "app/tests/CGlimmetDouble.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/CNimbrelDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "app/tests/CRecordingDouble.h"
#include "app/tests/CVardleDouble.h"
#include "app/tests/CZerovaDouble.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"

namespace {

template <class I, class Double>
void RegisterDouble(CControlRegistry& registry) {
    registry.Register<I>([](typename ControlEvents<I>::type& sink, const ControlContext&) {
        return std::make_unique<Double>(sink);
    });
}

// The main window on a pseudo-terminal that stands for the analyser's port:
// what the program sends is read off and dropped.
struct Rig {
    int master = -1;
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    fuzz::QuietHost host;
    CControlRegistry registry;
    res::StringTable strings = res::OrvaneStringTable();
    std::unique_ptr<CMainDlg> dlg;

    Rig() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        ::setenv("ORVANE_COM1", ::ptsname(master), 1);
        RegisterDouble<_DNimbrel, CNimbrelDouble>(registry);
        RegisterDouble<_DPlotwick, CPlotwickDouble>(registry);
        RegisterDouble<_DMendra, CMendraDouble>(registry);
        RegisterDouble<_DVardle, CVardleDouble>(registry);
        RegisterDouble<_DDiagnostics, CDiagnosticsDouble>(registry);
        RegisterDouble<_DBrevik, CBrevikDouble>(registry);
        RegisterDouble<_DZerova, CZerovaDouble>(registry);
        RegisterDouble<_DRecording, CRecordingDouble>(registry);
        RegisterDouble<_DGlimmet, CGlimmetDouble>(registry);
        dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
        dlg->appFolder = "/tmp/orvane-fuzz-" + std::to_string(::getpid()) + "/";
        dlg->CreateControls();
        dlg->BindControls();
        dlg->port->comPort = 1;
    }

    void Drain() const {
        char buffer[4096];
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One window for the whole run: opening the port starts its threads.
    static Rig rig;
    if (size == 0) {
        return 0;
    }
    CMainDlg& dlg = *rig.dlg;
    if (!dlg.port->IsOpen() && dlg.OpenPort() != 1) {
        return 0;
    }
    dlg.ResetSessionState(1);
    dlg.pendingText.clear();
    switch (data[0] % 3) {
        case 0:  // the block-8 step
            dlg.connecting = 1;
            dlg.clockChecked = 0;
            break;
        case 1:  // the clock step
            dlg.connecting = 0;
            dlg.clockChecked = 0;
            break;
        default:  // online and measuring
            dlg.connecting = 0;
            dlg.clockChecked = 1;
            dlg.rateConfirmed = 1;
            dlg.online = 1;
            dlg.awaitingFirstLogin = 0;
            dlg.instrumentMode = 40;
            break;
    }
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t count = size - 1;
    for (size_t start = 0; start <= count;) {
        size_t end = start;
        while (end < count && data[1 + end] != 0xFF) {
            ++end;
        }
        if (dlg.port->IsOpen()) {
            dlg.ReceiveChunk(bytes + start, end - start);
        }
        rig.loop.AdvanceBy(1000);
        rig.loop.RunUntilIdle();
        rig.Drain();
        start = end + 1;
    }
    return 0;
}
