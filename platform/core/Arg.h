#pragma once

#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The argument of a method called by name (designer-bound events, animation events, scripts).
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, Text };

const char* argKindName(ArgKind kind);
/// Converts an argument to the kind a method takes; false when it cannot (a text for an int, ...).
bool convertArg(const Arg& in, ArgKind kind, Arg& out);
/// Reads an argument from JSON (null → none).
Arg argFromJson(const nlohmann::json& j);

}  // namespace engine
