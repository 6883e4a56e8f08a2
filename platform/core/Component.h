#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
struct Time;
struct TypeInfo;
namespace physics {
class Collider;
struct Collision;
}  // namespace physics

/// Base class of every component. All hooks are optional; the world calls them in the frame order
/// (see World::tick). A component belongs to exactly one scene object and lives as long as it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static void* operator new(std::size_t bytes) { return ComponentPool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { ComponentPool::release(p, bytes); }

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    bool enabled() const { return m_enabled; }
    /// Disabling calls `onDisable` only (routines keep running); enabling an active, created
    /// component calls `onEnable`.
    void setEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_enableCalled; }

    /// Starts a timed routine owned by this component. It runs at once up to its first wait.
    /// Deactivating or removing the object stops it.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    /// Calls the registered method `method` (no argument) after `seconds` of scaled time.
    void invoke(std::string_view method, float seconds);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method) const;

    /// The registry description of this component's type; null for unregistered types.
    const TypeInfo* typeInfo() const { return m_typeInfo; }
    const std::string& typeName() const;

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onUpdate() { hookUnused(kHookUpdate); }
    virtual void onLateUpdate() { hookUnused(kHookLateUpdate); }
    virtual void onPhysicsStep() { hookUnused(kHookPhysicsStep); }
    virtual void onTriggerEnter(physics::Collider&) {}
    virtual void onTriggerStay(physics::Collider&) {}
    virtual void onTriggerExit(physics::Collider&) {}
    virtual void onCollision(const physics::Collision&) {}
    virtual void onDisable() {}
    virtual void onRemove() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Registry;
    friend class SceneLoader;

    // The base implementations of the per-frame hooks set these bits, so the world drops the
    // component from that hook's list at the end of the frame instead of calling an empty function
    // forever; the per-frame passes themselves test nothing after the call.
    static constexpr std::uint8_t kHookUpdate = 1;
    static constexpr std::uint8_t kHookLateUpdate = 2;
    static constexpr std::uint8_t kHookPhysicsStep = 4;

    void hookUnused(std::uint8_t hook);
    void setEnableCalled(bool called) {
        m_enableCalled = called;
        m_runnable = called && m_started;
    }
    void markStarted() {
        m_started = true;
        m_runnable = m_enableCalled;
    }

    SceneObject* m_object = nullptr;
    const TypeInfo* m_typeInfo = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_runnable = false;  // enabled, active and past its first frame: the update passes test only this
    bool m_removed = false;
    std::uint8_t m_unusedHooks = 0;
};

}  // namespace engine
