#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "controls/calibration/_DZerova.h"
#include "controls/diagnostics/_DDiagnostics.h"
#include "controls/fluorescence/_DGlimmet.h"
#include "controls/graph/_DPlotwick.h"
#include "controls/livedata/_DNimbrel.h"
#include "controls/recording/_DRecording.h"
#include "controls/soil/_DBrevik.h"
#include "controls/status/_DVardle.h"
#include "controls/users/_DMendra.h"
#include "platform/gfx/Geometry.h"

namespace platform {
class EventLoop;
class Host;
class IdleTimeOuts;
class PowerSource;
class Ui;
class Window;
}  // namespace platform

// What a control needs from its container when it is created.
struct ControlContext {
    platform::EventLoop& loop;
    platform::Host& host;
    // The container's user-interface context; a control with a face of its
    // own is not made without one.
    platform::Ui* ui = nullptr;
    // The container's window (the main dialog), null before it exists; the
    // control's id and place in it as the dialog template has them.
    platform::Window* parent = nullptr;
    uint32_t id = 0;
    platform::Rect rect{};
    bool visible = true;
};

// The context of the template control id of parent (null: no window yet):
// its place and visibility taken from the template's window when there is one.
ControlContext MakeControlContext(platform::EventLoop& loop, platform::Host& host, platform::Ui* ui,
                                  platform::Window* parent, uint32_t id);

// The event interface that belongs to each dispatch interface.
template <class I>
struct ControlEvents;
template <>
struct ControlEvents<_DNimbrel> {
    using type = _DNimbrelEvents;
};
template <>
struct ControlEvents<_DPlotwick> {
    using type = _DPlotwickEvents;
};
template <>
struct ControlEvents<_DMendra> {
    using type = _DMendraEvents;
};
template <>
struct ControlEvents<_DVardle> {
    using type = _DVardleEvents;
};
template <>
struct ControlEvents<_DDiagnostics> {
    using type = _DDiagnosticsEvents;
};
template <>
struct ControlEvents<_DBrevik> {
    using type = _DBrevikEvents;
};
template <>
struct ControlEvents<_DZerova> {
    using type = _DZerovaEvents;
};
template <>
struct ControlEvents<_DRecording> {
    using type = _DRecordingEvents;
};
template <>
struct ControlEvents<_DGlimmet> {
    using type = _DGlimmetEvents;
};

// The factories of the controls that this build contains. The main dialog
// creates its controls from here when it opens; a control without a factory
// stays an empty proxy, so the program runs with whichever controls exist.
class CControlRegistry {
public:
    template <class I>
    using Factory = std::function<std::unique_ptr<I>(typename ControlEvents<I>::type& sink,
                                                     const ControlContext& context)>;

    // A later registration replaces an earlier one.
    template <class I>
    void Register(Factory<I> factory) {
        factories_[std::type_index(typeid(I))] = std::move(factory);
    }

    template <class I>
    bool Has() const {
        return factories_.count(std::type_index(typeid(I))) > 0;
    }

    // Null when no factory is registered or the factory gives none.
    template <class I>
    std::unique_ptr<I> Create(typename ControlEvents<I>::type& sink,
                              const ControlContext& context) const {
        auto it = factories_.find(std::type_index(typeid(I)));
        if (it == factories_.end()) {
            return nullptr;
        }
        return std::any_cast<const Factory<I>&>(it->second)(sink, context);
    }

private:
    std::unordered_map<std::type_index, std::any> factories_;
};

struct BuiltInControlOptions {
    // The real controls open windows and modal dialogs, so they are
    // registered only for a host that lets a person (or a test's script)
    // answer them; without them every control is an empty proxy.
    bool realControls = false;
    // The PC's power status and idle time-outs for the status strip; null:
    // the system's. They outlive every control the registry makes.
    platform::PowerSource* power = nullptr;
    platform::IdleTimeOuts* idleTimeOuts = nullptr;
};

// Registers the controls built into the program.
void RegisterBuiltInControls(CControlRegistry& registry, const BuiltInControlOptions& options = {});
