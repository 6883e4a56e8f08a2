#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {

class SceneObject;
class Component;

/// A designer-bound event: calls set in designer data (target, method, optional argument) plus
/// listeners added at run time. `removeAllListeners` drops only the run-time listeners.
class BoundEvent {
public:
    enum class Builtin { None, SetActive, SetEnabled };

    struct Call {
        Ref<SceneObject> object;
        Ref<Component> component;
        const MethodInfo* method = nullptr;
        Builtin builtin = Builtin::None;
        /// Fixed argument from the data; none means the argument given to `invoke` is passed on.
        Arg arg;
        std::string methodName;
        /// The component's registered type, to find the surviving instance when the target was a copy
        /// that removed itself; and the target as the data named it, for the log.
        const TypeInfo* type = nullptr;
        std::string target;
    };

    /// Calls every designer call, then every run-time listener, in order. Both lists are taken as they are
    /// when the invoke starts: a call that adds or removes listeners changes the next invoke, not this one.
    /// A call whose component is gone goes to its type's surviving instance when the type has one;
    /// otherwise it is skipped, and the first skip of each call is logged.
    void invoke(const Arg& dynamicArg = {}) const;
    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void removeAllListeners() { m_listeners.clear(); }

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<Call>& calls() { return m_calls; }
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    void reportGone(const Call& c) const;

    std::vector<Call> m_calls;
    /// The calls whose missing target was already logged ("method on target").
    mutable std::vector<std::string> m_reportedGone;
    std::vector<std::function<void()>> m_listeners;
};

/// `[{"target": "path", "component": "Type", "method": "Name", "arg": value}, ...]`.
/// Built-ins: "setActive" on the object (no component), "setEnabled" on a component.
template <>
struct FieldCodec<BoundEvent> {
    static void read(BoundEvent& e, const nlohmann::json& j, LoadContext& ctx);
    static void copy(const BoundEvent& s, BoundEvent& d, CopyContext& ctx);
};

}  // namespace engine
