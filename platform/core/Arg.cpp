#include "platform/core/Arg.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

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

bool convertArg(const Arg& in, ArgKind kind, Arg& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) { out = *b; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = *i != 0; return true; }
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
            if (auto* f = std::get_if<float>(&in); f && std::floor(*f) == *f) { out = static_cast<int>(*f); return true; }
            if (auto* b = std::get_if<bool>(&in)) { out = *b ? 1 : 0; return true; }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
            return false;
        case ArgKind::Text:
            if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
            return false;
    }
    return false;
}

Arg argFromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

}  // namespace engine
