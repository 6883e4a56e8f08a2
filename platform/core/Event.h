#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

namespace detail {
inline std::atomic<std::size_t> g_eventSubscriptions{0};
}

/// Subscriptions held at this moment by every `Event` of the process. A listener that outlives its
/// owner (a component that subscribed to a class-wide event and was removed without unsubscribing)
/// keeps this figure up after its scene is gone; the soak run checks that it comes back after every level.
inline std::size_t liveEventSubscriptions() { return detail::g_eventSubscriptions.load(std::memory_order_relaxed); }

/// A class-wide game event: a list of (object, method) callbacks.
/// `subscribe` appends; `unsubscribe` removes the most recently added equal pair; `raise` calls a
/// snapshot of the list in order, so callbacks may subscribe or unsubscribe while it runs, and a raise
/// from another thread is safe.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { detail::g_eventSubscriptions.fetch_sub(m_entries.size(), std::memory_order_relaxed); }

    template <class T>
    void subscribe(T* owner, void (T::*method)(Args...)) {
        add(makeKey(owner, method), [owner, method](Args... a) { (owner->*method)(a...); });
    }
    template <class T>
    void unsubscribe(T* owner, void (T::*method)(Args...)) {
        removeLast(makeKey(owner, method));
    }
    /// Subscribes a free callback identified by `token` (any address the caller owns).
    void subscribe(const void* token, std::function<void(Args...)> callback) {
        add(makeKey(token, nullptr), std::move(callback));
    }
    void unsubscribe(const void* token) { removeLast(makeKey(token, nullptr)); }

    void raise(Args... args) const {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(m_mutex);
            if (m_entries.empty()) return;
            snapshot = m_entries;
        }
        for (const Entry& e : snapshot) e.call(args...);
    }

    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }
    bool empty() const { return size() == 0; }
    void clear() {
        std::lock_guard lock(m_mutex);
        detail::g_eventSubscriptions.fetch_sub(m_entries.size(), std::memory_order_relaxed);
        m_entries.clear();
    }

private:
    // Identity of a subscription: the owner's address and the bytes of the member-function pointer.
    using Key = std::array<unsigned char, sizeof(void*) + 2 * sizeof(void*) + sizeof(void*)>;
    struct Entry {
        Key key;
        std::function<void(Args...)> call;
    };

    template <class M>
    static Key makeKey(const void* owner, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*) + sizeof(void*));
        Key k{};
        std::memcpy(k.data(), &owner, sizeof(owner));
        std::memcpy(k.data() + sizeof(void*), &method, sizeof(M));
        return k;
    }

    void add(const Key& key, std::function<void(Args...)> callback) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({key, std::move(callback)});
        detail::g_eventSubscriptions.fetch_add(1, std::memory_order_relaxed);
    }
    void removeLast(const Key& key) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->key == key) {
                m_entries.erase(std::next(it).base());
                detail::g_eventSubscriptions.fetch_sub(1, std::memory_order_relaxed);
                return;
            }
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace engine
