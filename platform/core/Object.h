#pragma once

#include <memory>

namespace engine {

/// Shared flag that outlives a scene object or component, so weak references can tell it is gone.
struct Liveness {
    bool alive = true;
};

/// Base of everything a `Ref` can point at (scene objects and components).
class Object {
public:
    Object() : m_life(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_life->alive = false; }

    const std::shared_ptr<Liveness>& liveness() const { return m_life; }
    bool isAlive() const { return m_life->alive; }

protected:
    /// Marks the object as gone for every `Ref` while it may still be in memory until the frame ends.
    void markRemoved() { m_life->alive = false; }

private:
    std::shared_ptr<Liveness> m_life;
};

}  // namespace engine
