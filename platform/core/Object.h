#pragma once

#include <cstdint>
#include <utility>

namespace engine {

/// Flag block that outlives a scene object or component, so weak references can tell it is gone.
/// Reference-counted by hand (main thread only): it is in every component, so it stays one pointer.
struct Liveness {
    std::uint32_t refs = 1;
    bool alive = true;
};

/// A counted handle on a Liveness block.
class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(Liveness* l) : m_life(l) {
        if (m_life) ++m_life->refs;
    }
    LifeToken(const LifeToken& o) : LifeToken(o.m_life) {}
    LifeToken(LifeToken&& o) noexcept : m_life(std::exchange(o.m_life, nullptr)) {}
    LifeToken& operator=(LifeToken o) noexcept {
        std::swap(m_life, o.m_life);
        return *this;
    }
    ~LifeToken() { release(); }

    bool alive() const { return m_life && m_life->alive; }
    void reset() {
        release();
        m_life = nullptr;
    }

private:
    void release() {
        if (m_life && --m_life->refs == 0) delete m_life;
    }
    Liveness* m_life = nullptr;
};

/// Base of everything a `Ref` can point at (scene objects and components).
class Object {
public:
    Object() : m_life(new Liveness) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        m_life->alive = false;
        if (--m_life->refs == 0) delete m_life;
    }

    LifeToken liveness() const { return LifeToken(m_life); }
    bool isAlive() const { return m_life->alive; }

protected:
    /// Marks the object as gone for every `Ref` while it may still be in memory until the frame ends.
    void markRemoved() { m_life->alive = false; }

private:
    Liveness* m_life;
};

}  // namespace engine
