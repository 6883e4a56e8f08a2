#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine::render {

/// The enabled members of one component type, in no particular order. Adding and removing are O(1)
/// (swap with the last entry), so enabling and disabling many renderers costs little. The member keeps
/// its slot index (`-1` when not listed).
template <class T>
class ActiveList {
public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(m_items.size());
        m_items.push_back(item);
        m_slots.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0) return;
        const auto i = static_cast<std::size_t>(slot);
        m_items[i] = m_items.back();
        m_slots[i] = m_slots.back();
        *m_slots[i] = slot;
        m_items.pop_back();
        m_slots.pop_back();
        slot = -1;
    }
    std::span<T* const> items() const { return m_items; }

private:
    std::vector<T*> m_items;
    std::vector<int*> m_slots;
};

}  // namespace engine::render
