#pragma once

#include <any>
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

namespace platform {
class EventLoop;
class Host;
}  // namespace platform

// What a control needs from its container when it is created.
struct ControlContext {
    platform::EventLoop& loop;
    platform::Host& host;
};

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

// Registers the controls built into the program.
void RegisterBuiltInControls(CControlRegistry& registry);
