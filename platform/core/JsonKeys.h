#pragma once

#include <initializer_list>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct LoadContext;

/// Fails the load (naming the file, the object and the field, and the keys that are valid) when the
/// object `j` holds a key not in `known`: a misspelt key in designer data would otherwise be ignored
/// and its value silently lost.
void rejectUnknownKeys(const nlohmann::json& j, std::initializer_list<std::string_view> known, const LoadContext& ctx);

}  // namespace engine
