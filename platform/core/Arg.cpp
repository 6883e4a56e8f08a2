/*
 * Converts loosely typed arguments to the kinds a called method can take. argFromJson turns a JSON
 * value into an Arg, and convertArg then fits an Arg to the wanted ArgKind or refuses it. The two
 * share one convention: a number too large for an int is carried as a float, so the refusal comes
 * from convertArg when an int is asked for.
 */
#include "platform/core/Arg.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The float range that converts to int without overflow: [-2^31, 2^31).
constexpr float kIntLow = -2147483648.0f;
// Excluded from the range: the largest int, 2147483647, has no exact float and rounds up to this
// value.
constexpr float kIntHigh = 2147483648.0f;

}  // namespace

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Text: return "text";
    }
    return "?";
}

// On false, out keeps its old value. Text is neither parsed from nor turned into a number.
bool convertArg(const Arg& in, ArgKind kind, Arg& out) {
    switch (kind) {
        // A method without an argument accepts whatever it is given and drops it.
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                out = *i != 0;
                return true;
            }
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            // Only whole numbers that an int holds: 1e30 is refused, not turned into -2147483648.
            if (auto* f = std::get_if<float>(&in); f && std::floor(*f) == *f && *f >= kIntLow && *f < kIntHigh) {
                out = static_cast<int>(*f);
                return true;
            }
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b ? 1 : 0;
                return true;
            }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in); f && std::isfinite(*f)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                // Large ints may round here: 16777217 becomes 16777216.
                out = static_cast<float>(*i);
                return true;
            }
            return false;
        case ArgKind::Text:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            return false;
    }
    return false;
}

Arg argFromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        // A whole number beyond int stays a number (and is refused where an int is taken).
        if (j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : (j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   j.get<std::int64_t>() <= std::numeric_limits<int>::max())) {
            return j.get<int>();
        }
        return static_cast<float>(j.get<double>());
    }
    if (j.is_number()) {
        const double d = j.get<double>();
        // Casting a double beyond the float range is undefined, so 1e300 becomes infinity, which
        // convertArg refuses both as an int and as a float.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    }
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

}  // namespace engine
