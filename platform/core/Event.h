#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// A class-wide game event: a list of (object, method) callbacks.
/// `subscribe` appends; `unsubscribe` removes the most recently added equal pair; `raise` calls a
/// snapshot of the list in order, so callbacks may subscribe or unsubscribe while it runs, and a raise
/// from another thread is safe.
template <class... Args>
class Event {
public:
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
    }
    void removeLast(const Key& key) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->key == key) {
                m_entries.erase(std::next(it).base());
                return;
            }
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace engine
