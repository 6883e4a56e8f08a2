/*
 * Compares an object's keys with the accepted ones and fails at the first that matches none.
 */
#include "platform/core/JsonKeys.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"

namespace engine {

void rejectUnknownKeys(const nlohmann::json& j, std::initializer_list<std::string_view> known, const LoadContext& ctx) {
    // A value that is not an object has no keys to check, so it passes here.
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == key;
        if (isKnown) continue;
        std::string valid;
        // Quotes and joins the accepted names: `keys` and `loop` become "keys", "loop".
        for (std::string_view k : known) valid += (valid.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        std::string message = "unknown key \"";
        message.append(key).append("\"; valid: ").append(valid);
        ctx.fail(message);
    }
}

}  // namespace engine
