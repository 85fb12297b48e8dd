#include <functional>
#include <memory>
#include <string>

#include "app/CControlRegistry.h"
#include "app/CRecordingSettingsRepair.h"
#include "controls/calibration/CZerovaCtrl.h"
#include "controls/diagnostics/CDiagnosticsCtrl.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/graph/CPlotwickCtrl.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/soil/CBrevikCtrl.h"
#include "controls/status/CVardleCtrl.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/CMendraFileRepair.h"
#include "platform/core/EventLoop.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/OsVersion.h"
#include "platform/device/PowerStatus.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

ControlContext MakeControlContext(platform::EventLoop& loop, platform::Host& host, platform::Ui* ui,
                                  platform::Window* parent, uint32_t id) {
    ControlContext context{loop, host, ui, parent, id};
    if (parent && parent->IsWindow()) {
        if (platform::Window* place = parent->GetDlgItem(id)) {
            context.rect = place->GetWindowRect();
            context.visible = place->IsWindowVisible();
        }
    } else {
        context.parent = nullptr;
    }
    return context;
}

namespace {

// The template keeps a plain window in each control's place. A control that
// is a window of its own takes over the id, so that window goes first:
// otherwise the dialog would find the empty place instead of the control.
void VacateTemplatePlace(const ControlContext& context) {
    if (context.parent) {
        if (platform::Window* place = context.parent->GetDlgItem(context.id)) {
            place->DestroyWindow();
        }
    }
}

// A new control window at the template's place and visibility.
void TakeTemplatePlace(platform::Window& control, const ControlContext& context) {
    if (context.rect.Width() > 0 && context.rect.Height() > 0) {
        control.MoveWindow(context.rect);
    }
    if (!context.visible) {
        control.ShowWindow(platform::SW_HIDE);
    }
}

// A control that takes its place from services of the user-interface
// context, its container, its id and the template's rectangle.
template <class Ctrl, class Events>
std::unique_ptr<Ctrl> MakeAtTemplatePlace(Events& sink, const ControlContext& context) {
    VacateTemplatePlace(context);
    typename Ctrl::Services services{*context.ui, context.parent, context.id};
    if (context.rect.Width() > 0 && context.rect.Height() > 0) {
        services.rect = context.rect;
    }
    auto control = std::make_unique<Ctrl>(sink, services);
    TakeTemplatePlace(*control, context);
    return control;
}

// The status strip with the PC's power status and idle time-outs it reads;
// they are built before the control and go after it.
struct VardleDevices {
    std::unique_ptr<platform::PowerSource> ownPower;
    std::unique_ptr<platform::IdleTimeOuts> ownIdle;
    platform::PowerSource& power;
    platform::IdleTimeOuts& idle;

    VardleDevices(platform::PowerSource* givenPower, platform::IdleTimeOuts* givenIdle)
        : ownPower(givenPower ? nullptr : std::make_unique<platform::SystemPowerSource>()),
          ownIdle(givenIdle ? nullptr : std::make_unique<platform::SystemIdleTimeOuts>()),
          power(givenPower ? *givenPower : *ownPower),
          idle(givenIdle ? *givenIdle : *ownIdle) {}
};

class CHostedVardleCtrl : private VardleDevices, public CVardleCtrl {
public:
    CHostedVardleCtrl(_DVardleEvents& events, const ControlContext& context,
                      const BuiltInControlOptions& options)
        : VardleDevices(options.power, options.idleTimeOuts),
          CVardleCtrl(events, Services{*context.ui, power, idle, platform::GetOsVersion(), nullptr,
                                       context.parent, context.id}) {}
};

// The users control with its way to the repair library; the repair object
// is built before the control and goes after it.
struct MendraRepair {
    std::unique_ptr<CMendraFileRepair> repair;
};

class CHostedMendraCtrl : private MendraRepair, public CMendraCtrl {
public:
    CHostedMendraCtrl(_DMendraEvents& events, const ControlContext& context)
        : MendraRepair{std::make_unique<CMendraFileRepair>(*context.ui,
                                                           [this] { return GetSzAppPath(); })},
          CMendraCtrl(events, *context.ui, context.loop.GetClock(), repair.get()) {}
};

// The recording control with its way to the repair library, built before
// the control and gone after it.
struct RecordingRepair {
    std::unique_ptr<CRecordingSettingsRepair> repair;
};

class CHostedRecordingCtrl : private RecordingRepair, public CRecordingCtrl {
public:
    CHostedRecordingCtrl(_DRecordingEvents& sink, const ControlContext& context)
        : RecordingRepair{std::make_unique<CRecordingSettingsRepair>(*context.ui)},
          CRecordingCtrl(sink, *context.ui, context.parent, context.id, nullptr, repair.get()) {}
};

}  // namespace

void RegisterBuiltInControls(CControlRegistry& registry, const BuiltInControlOptions& options) {
    // Without the real controls every place stays an empty proxy, and the
    // main window runs with whatever exists.
    if (!options.realControls) {
        return;
    }
    registry.Register<_DNimbrel>(
        [](_DNimbrelEvents& sink, const ControlContext& context) -> std::unique_ptr<_DNimbrel> {
            if (!context.ui) {
                return nullptr;
            }
            VacateTemplatePlace(context);
            auto control =
                std::make_unique<CNimbrelCtrl>(sink, *context.ui, context.parent, context.id);
            TakeTemplatePlace(*control, context);
            return control;
        });
    registry.Register<_DRecording>(
        [](_DRecordingEvents& sink, const ControlContext& context) -> std::unique_ptr<_DRecording> {
            if (!context.ui) {
                return nullptr;
            }
            VacateTemplatePlace(context);
            auto control = std::make_unique<CHostedRecordingCtrl>(sink, context);
            TakeTemplatePlace(*control, context);
            return control;
        });
    registry.Register<_DVardle>(
        [options](_DVardleEvents& sink,
                  const ControlContext& context) -> std::unique_ptr<_DVardle> {
            if (!context.ui) {
                return nullptr;
            }
            VacateTemplatePlace(context);
            auto control = std::make_unique<CHostedVardleCtrl>(sink, context, options);
            TakeTemplatePlace(*control, context);
            return control;
        });
    registry.Register<_DPlotwick>(
        [](_DPlotwickEvents& sink, const ControlContext& context) -> std::unique_ptr<_DPlotwick> {
            if (!context.ui) {
                return nullptr;
            }
            return MakeAtTemplatePlace<CPlotwickCtrl>(sink, context);
        });
    registry.Register<_DZerova>(
        [](_DZerovaEvents& sink, const ControlContext& context) -> std::unique_ptr<_DZerova> {
            if (!context.ui) {
                return nullptr;
            }
            return MakeAtTemplatePlace<CZerovaCtrl>(sink, context);
        });
    registry.Register<_DGlimmet>(
        [](_DGlimmetEvents& sink, const ControlContext& context) -> std::unique_ptr<_DGlimmet> {
            if (!context.ui) {
                return nullptr;
            }
            VacateTemplatePlace(context);
            auto control =
                std::make_unique<CGlimmetCtrl>(sink, *context.ui, context.parent, context.id);
            TakeTemplatePlace(*control, context);
            return control;
        });
    registry.Register<_DBrevik>(
        [](_DBrevikEvents& sink, const ControlContext& context) -> std::unique_ptr<_DBrevik> {
            if (!context.ui) {
                return nullptr;
            }
            VacateTemplatePlace(context);
            auto control = std::make_unique<CBrevikCtrl>(
                sink, CBrevikCtrl::Services{*context.ui, context.parent, context.id});
            TakeTemplatePlace(*control, context);
            return control;
        });
    // The diagnostics control draws nothing at run time; its window in the
    // template's place only runs its dialog.
    registry.Register<_DDiagnostics>(
        [](_DDiagnosticsEvents& sink,
           const ControlContext& context) -> std::unique_ptr<_DDiagnostics> {
            if (!context.ui) {
                return nullptr;
            }
            return MakeAtTemplatePlace<CDiagnosticsCtrl>(sink, context);
        });
    // The users control has no face at run time: the template's place stays.
    registry.Register<_DMendra>(
        [](_DMendraEvents& sink, const ControlContext& context) -> std::unique_ptr<_DMendra> {
            if (!context.ui) {
                return nullptr;
            }
            return std::make_unique<CHostedMendraCtrl>(sink, context);
        });
}
