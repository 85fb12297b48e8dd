#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "controls/users/tests/DialogItems.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace blocktest {

using Script = platform::ScriptedHost::DialogScript;

constexpr unsigned kWarning = platform::MB_OKCANCEL | platform::MB_ICONWARNING;
constexpr const char* kHelpFile = "/app/Help/Pelno2.hlp";

// A set whose definition is replaced: probe base type and chamber type.
inline ParamSet WithDefinition(ParamSet set, int probeBaseType, int chamberType) {
    ProbeDefinition d = ProbeDefinition::Read(set.probeDefinition.data());
    d.ProbeBaseType = probeBaseType;
    d.ChamberType = chamberType;
    d.ChamberBaseType = chamberType;
    d.Write(set.probeDefinition.data());
    return set;
}

// What the caller of a set dialog holds after the run: the values are taken
// back only after OK with the modified flag, else `given` stays untouched.
struct SetRun {
    int result = 0;
    int modified = 0;
    int ok = 0;
    ParamSet back;
};

// The control's window on a user-interface thread with a manual clock, and
// the scripted person, for one of the block dialogs.
struct BlockDialogFixture : ::testing::Test {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window mendra{ui, "Mendra"};

    // Runs `dlg` with the script; `answers` queues what the person answers
    // after the dialog opened.
    template <class Dialog>
    int RunModal(Dialog& dlg, std::function<void(Script&)> script,
                 const std::function<void()>& answers) {
        host.ExpectDialog(Dialog::IDD, std::move(script));
        if (answers) {
            answers();
        }
        return dlg.DoModal();
    }

    // A set dialog on `given`, with the control's help file.
    template <class Dialog>
    SetRun RunSetDialog(Dialog& dlg, const ParamSet& given, std::function<void(Script&)> script,
                        const std::function<void()>& answers) {
        dlg.SetValues(given);
        dlg.m_HelpFile = kHelpFile;
        SetRun run;
        run.result = RunModal(dlg, std::move(script), answers);
        run.modified = dlg.m_bModified;
        run.ok = dlg.m_bOK;
        run.back = given;
        if (run.result == platform::IDOK && run.modified == 1) {
            dlg.GetValues(run.back);
        }
        return run;
    }

    static std::string Text(platform::Dialog& d, uint32_t id) { return d.GetDlgItemText(id); }
    static bool Enabled(platform::Dialog& d, uint32_t id) { return dlgtest::Enabled(d, id); }
};

}  // namespace blocktest
