#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

/// A play-test script: a JSON list of timed actions applied through the type registry.
///   {"at": seconds, "target": "path/of/object" | "tag:Name", "component": "Type",
///    "method": "Name", "arg": value}    or    {..., "field": "name", "value": v}
/// or an event of the app's life, posted as the platform would send it (engine::AppLifecycle):
///   {"at": seconds, "app": "minimize" | "restore" | "background" | "foreground" | "lowMemory",
///    "seconds": away time (minimize and background only; the app comes back after it)}
class PlayScript {
public:
    // NOLINTNEXTLINE(bugprone-exception-escape): its implied members only throw when memory runs out
    struct Action {
        double at = 0.0;
        std::string target;
        std::string component;
        std::string method;
        nlohmann::json arg;
        std::string field;
        nlohmann::json value;
        std::size_t index = 0;
        std::string app;  ///< an app event's name; then target and component are empty
        double awaySeconds = 0.0;
    };

    /// Reads and checks a script: component, method and field names, argument kinds and field values
    /// (those that are no references). Throws engine::LoadError naming the file and the entry. `world`
    /// (optional) resolves the assets a field value names.
    static PlayScript load(const std::filesystem::path& file, engine::World* world = nullptr);
    static PlayScript fromJson(const nlohmann::json& list, const std::string& file, engine::World* world = nullptr);

    /// Applies every action due at `simulatedSeconds`. Throws engine::LoadError for an entry whose
    /// target does not exist when it is due.
    void applyDue(engine::World& world, double simulatedSeconds);
    bool finished() const { return m_next >= m_actions.size(); }
    const std::vector<Action>& actions() const { return m_actions; }
    /// The actions timed after `seconds` (a run of that length never reaches them), in time order.
    std::vector<const Action*> actionsAfter(double seconds) const;

private:
    void apply(engine::World& world, const Action& a) const;
    [[noreturn]] void fail(const Action& a, const std::string& what) const;

    std::string m_file;
    std::vector<Action> m_actions;
    std::size_t m_next = 0;
};

}  // namespace app
