#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::input {

/// Names (virtual keys, axes, input sources, bindings) numbered 0, 1, 2 ... in the order they were
/// first seen, so per-name state can live in plain vectors indexed by the number. Looking a name up
/// builds no string, which keeps the per-frame reads free of allocation.
class NameIndex {
public:
    /// The name's number; -1 for a name never added.
    int find(std::string_view name) const;
    /// The name's number; a name not seen before gets the next one (`size()` before the call).
    int intern(std::string_view name);
    int size() const { return static_cast<int>(m_numbers.size()); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_numbers;
};

}  // namespace engine::input
