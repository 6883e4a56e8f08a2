/*
 * Hands out the map's size as the next number, which stays unique and gapless because nothing here
 * erases a name.
 */
#include "platform/input/NameIndex.h"

namespace engine::input {

int NameIndex::find(std::string_view name) const {
    auto it = m_numbers.find(name);
    return it == m_numbers.end() ? -1 : it->second;
}

int NameIndex::intern(std::string_view name) {
    if (int n = find(name); n >= 0) return n;
    const int n = size();
    m_numbers.emplace(std::string(name), n);
    return n;
}

}  // namespace engine::input
