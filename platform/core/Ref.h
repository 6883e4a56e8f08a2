#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

/// A weak reference to a scene object or component. Tests false once the target is removed.
/// Dereferencing a removed target is a programming error (asserts in debug builds).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target), m_life(target ? target->liveness() : LifeToken()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    explicit operator bool() const { return m_ptr != nullptr && m_life.alive(); }
    T* get() const { return static_cast<bool>(*this) ? m_ptr : nullptr; }
    T* operator->() const {
        assert(static_cast<bool>(*this) && "Ref dereferenced after its target was removed");
        return m_ptr;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    LifeToken m_life;
};

/// Downcast of a reference; empty when the target is gone or of another type.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
