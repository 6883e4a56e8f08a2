/*
 * Runs the calls a designer bound to an event, followed by the listeners added in code.
 * FieldCodec::read checks each JSON entry and resolves its target and method while loading, so
 * that invoke only has to find a live target, choose the argument and call. A fixed argument in
 * the data takes precedence over the one given to invoke. FieldCodec::copy duplicates the calls
 * and points them at the copy's own targets.
 */
#include "platform/core/BoundEvent.h"

#include <algorithm>

#include "platform/core/JsonKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

void BoundEvent::invoke(const Arg& dynamicArg) const {
    // A call may change this event (a listener that rebinds a button, a panel hidden by a designer
    // call that takes its widgets' listeners away), so both lists are copied before anything runs.
    const std::vector<Call> calls = m_calls;
    const auto listeners = m_listeners;
    for (const Call& c : calls) {
        switch (c.builtin) {
            case Builtin::SetActive: {
                // Tested when the call's turn comes, since an earlier call in this same loop may
                // have removed the target.
                if (!c.object) {
                    reportGone(c);
                    continue;
                }
                Arg a;
                // An argument that does not convert to bool skips this call only; the later ones
                // still run.
                if (!convertArg(std::holds_alternative<std::monostate>(c.arg) ? dynamicArg : c.arg, ArgKind::Bool, a))
                    continue;
                c.object->setActive(std::get<bool>(a));
                break;
            }
            case Builtin::SetEnabled: {
                if (!c.component) {
                    reportGone(c);
                    continue;
                }
                Arg a;
                if (!convertArg(std::holds_alternative<std::monostate>(c.arg) ? dynamicArg : c.arg, ArgKind::Bool, a))
                    continue;
                c.component->setEnabled(std::get<bool>(a));
                break;
            }
            case Builtin::None: {
                if (!c.method) continue;
                Component* target = c.component.get();
                // A copy that removed itself in favour of the surviving instance (a manager kept across
                // scene loads) leaves its scene's buttons bound to it; they mean the survivor.
                if (!target && c.type && c.type->liveInstance) target = c.type->liveInstance();
                // The type test keeps the method from being called on an object of an unrelated
                // class. It applies only when the call recorded a type.
                if (!target || (c.type && !(target->typeInfo() && target->typeInfo()->isA(*c.type)))) {
                    reportGone(c);
                    continue;
                }
                Arg a;
                const Arg& given = std::holds_alternative<std::monostate>(c.arg) ? dynamicArg : c.arg;
                if (!convertArg(given, c.method->arg, a)) {
                    logf("Bound event: {} on {} needs {}", c.methodName, target->object().name(),
                         argKindName(c.method->arg));
                    continue;
                }
                void* owner = nullptr;
                // MethodInfo::call takes an untyped pointer, so it must be given the part of the
                // object that belongs to the class declaring the method. Walking up the base types
                // finds the one that yields this very MethodInfo, and its cast gives the pointer.
                for (const TypeInfo* t = target->typeInfo(); t && !owner; t = t->base) {
                    if (t->method(c.methodName) == c.method) owner = t->castComponent(target);
                }
                if (!owner) owner = target->typeInfo()->castComponent(target);
                c.method->call(owner, a);
                break;
            }
        }
    }
    for (const auto& l : listeners) l();
}

// Logs a missing target once per method and target, so an event fired often does not flood the
// log.
void BoundEvent::reportGone(const Call& c) const {
    // The conditional yields a temporary string in both cases; binding it to a const reference
    // keeps it alive to the end of the function.
    const std::string& target = c.target.empty() ? std::string("(set in code)") : c.target;
    std::string key = c.methodName + " on " + target;
    if (std::find(m_reportedGone.begin(), m_reportedGone.end(), key) != m_reportedGone.end()) return;
    logf("Bound event: {} was not called: its target {} was removed", c.methodName, target);
    m_reportedGone.push_back(std::move(key));
}

void FieldCodec<BoundEvent>::read(BoundEvent& e, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of calls");
    // Calls from data replace the existing ones instead of adding to them. Run-time listeners
    // stay.
    e.calls().clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Adds the entry's index, such as "[2]", to the place that errors name.
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        const auto& entry = j[i];
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method")) {
            ctx.fail("a call needs \"target\" and \"method\"");
        }
        rejectUnknownKeys(entry, {"target", "component", "method", "arg"}, ctx);
        // Only texts are read from here on; a nested value is never copied (nor recursed into).
        if (!entry["target"].is_string()) ctx.fail("\"target\" must be an object path");
        if (!entry["method"].is_string()) ctx.fail("\"method\" must name a method");
        if (entry.contains("component") && !entry["component"].is_string())
            ctx.fail("\"component\" must name a component type");
        if (entry.contains("arg") && entry["arg"].is_structured())
            ctx.fail("\"arg\" must be a bool, a number or a text");
        BoundEvent::Call call;
        call.methodName = entry["method"].get<std::string>();
        call.target = entry["target"].get<std::string>();
        if (entry.contains("arg")) call.arg = argFromJson(entry["arg"]);
        nlohmann::json ref = {{"ref", entry["target"]}};
        if (!entry.contains("component")) {
            // Without a component the target is the object itself, and setActive is the one method
            // it offers.
            if (call.methodName != "setActive") ctx.fail("method '" + call.methodName + "' needs a \"component\"");
            call.object = Ref<SceneObject>(resolveObjectRef(ref, ctx));
            call.builtin = BoundEvent::Builtin::SetActive;
        } else {
            ref["component"] = entry["component"];
            Component* c = resolveComponentRef(ref, ctx, nullptr, [](Component*) { return true; });
            call.component = Ref<Component>(c);
            call.object = Ref<SceneObject>(&c->object());
            call.type = c->typeInfo();
            // Tested before the registry lookup, so a registered method named setEnabled would not
            // be reached from data.
            if (call.methodName == "setEnabled") {
                call.builtin = BoundEvent::Builtin::SetEnabled;
            } else {
                call.method = registry().findMethod(*c, call.methodName);
                if (!call.method) {
                    std::vector<std::string> names =
                        c->typeInfo() ? c->typeInfo()->methodNames() : std::vector<std::string>{};
                    // Built in and not looked up in the registry, so it is added to the
                    // suggestions by hand.
                    names.insert(names.begin(), "setEnabled");
                    ctx.fail("unknown method '" + call.methodName + "' on " + c->typeName() + "; " + validNames(names));
                }
                Arg converted;
                // Checking here makes a wrong argument fail the load instead of a later click. A
                // null "arg" counts as none and leaves the choice to invoke.
                if (!std::holds_alternative<std::monostate>(call.arg) &&
                    !convertArg(call.arg, call.method->arg, converted)) {
                    ctx.fail("method '" + call.methodName + "' takes " + argKindName(call.method->arg));
                }
                // Stored in the method's own kind: 1 for a bool method is kept as true.
                if (!std::holds_alternative<std::monostate>(call.arg)) call.arg = converted;
            }
        }
        e.calls().push_back(std::move(call));
    }
}

void FieldCodec<BoundEvent>::copy(const BoundEvent& s, BoundEvent& d, CopyContext& ctx) {
    // Method, type and argument can be shared as they are; only the object and component
    // references need remapping. The listeners of the source are not carried over.
    d.calls() = s.calls();
    for (auto& c : d.calls()) {
        c.object = Ref<SceneObject>(ctx.remap(c.object.get()));
        c.component = Ref<Component>(ctx.remap(c.component.get()));
    }
}

}  // namespace engine
