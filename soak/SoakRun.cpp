#include "soak/SoakRun.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "app/bot/Autoplay.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/ReportFields.h"
#include "platform/core/ResidentMemory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/web/Web.h"

namespace soak {
namespace {

// The ad networks' own layer (a full-screen ad or a banner on show when the census is taken) belongs
// to neither the level nor the menus: what hangs under it is left out, so a level reached past the
// success panel's interstitial compares with one restarted from the pause menu, where none shows.
engine::WorldCensus censusWithoutAds(engine::World& world) {
    engine::WorldCensus c = world.census();
    engine::SceneObject* layer = world.find("AdNetworkOverlay");
    if (!layer) return c;
    std::vector<engine::Transform*> stack(layer->transform().children().begin(), layer->transform().children().end());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        c.liveObjects -= 1;
        c.components -= t->object().components().size();
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    return c;
}

constexpr const char* kGameScene = "MainScene";
constexpr const char* kSelectionScene = "LevelSelection";
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kLevelButtons = "Canvas/Grid/";  // the selection's level buttons, named by number
constexpr const char* kPlayButton = "PlayButton";      // the main menu's
constexpr double kBotGrace = 3.0;  // seconds the bot has to leave the main menu before the harness presses on
// The menu manager is "UIManager" when it came along from the main menu, "UIManager(Clone)" when the
// game scene made it.
constexpr const char* kMenuManagers[] = {"UIManager/", "UIManager(Clone)/"};
constexpr const char* kPauseButton = "Canvas/RootGameplay/MainPnl/PauseButton";
constexpr const char* kPauseRestart = "Canvas/RootGameplay/PausePnl/RestartButton";

// Watches the scene loads: a level starts when the game scene loads and ends at the next load.
class SoakWatch : public engine::Service {
public:
    SoakWatch(SoakFigures& figures, const SoakOptions& options) : m_figures(figures), m_options(options) {}

    void onSceneUnloading(engine::World& world) override {
        if (!m_inLevel) return;
        m_inLevel = false;
        LevelRecord& l = m_figures.levels.back();
        const nlohmann::json outcome = reportField(world, "outcome");
        l.outcome = outcome.is_string() ? outcome.get<std::string>() : m_restarting ? "restart" : std::string();
        m_restarting = false;
        l.seconds = world.time().realtimeSinceStartup - l.startedAt;
        m_lastLevel = l.level;
        m_lastSucceeded = l.outcome == "success";
        // A selection with more buttons than the level table plays its last level for the extra
        // ones; the harness then starts over at the first.
        m_pastTheTable = m_pressedLevel != 0 && m_pressedLevel != l.level;
        m_pressedLevel = 0;
        if (m_options.printLevels) {
            fmt::print(
                "[{:7.1f} s] level {:2} {:8} in {:6.1f} s (start {}: {} objects, {} components, {} subscriptions, {} "
                "KiB)\n",
                world.time().realtimeSinceStartup, l.level, l.outcome.empty() ? "-" : l.outcome, l.seconds,
                m_figures.levels.size(), l.atStart.liveObjects, l.atStart.components, l.atStart.eventSubscriptions,
                l.residentAtStart / 1024);
            std::fflush(stdout);
        }
    }

    void onSceneLoaded(engine::World& world) override {
        const double now = world.time().realtimeSinceStartup;
        m_sceneSince = now;
        m_pressed = false;
        m_pausePressed = false;
        const std::string& scene = world.activeScene().name;
        if (scene == kGameScene) {
            LevelRecord l;
            const nlohmann::json level = reportField(world, "level");
            l.level = level.is_number_integer() ? level.get<int>() : 0;
            l.startedAt = now;
            l.atStart = censusWithoutAds(world);
            l.residentAtStart = engine::residentMemoryBytes();
            m_figures.levels.push_back(l);
            m_figures.memory.push_back({now, l.residentAtStart});
            m_inLevel = true;
            // Every so many levels the harness restarts one from the pause menu while it is in full
            // swing: what is in flight then (shots, effects, routines, enemies) must go with the scene.
            m_restartAt = m_options.restartEvery > 0 &&
                                  m_figures.levels.size() % static_cast<std::size_t>(m_options.restartEvery) == 0
                              ? now + m_options.restartAfter
                              : -1.0;
        } else if (scene == kSelectionScene) {
            m_figures.between.push_back({scene, now, censusWithoutAds(world)});
        }
    }

    /// Before every frame: samples the memory, and presses on in a menu the bot has not left.
    void beforeFrame(engine::World& world) {
        const double now = world.time().realtimeSinceStartup;
        if (now >= m_nextSample) {
            m_figures.memory.push_back({now, engine::residentMemoryBytes()});
            m_nextSample = now + m_options.memoryEvery;
        }
        if (m_inLevel && m_restartAt >= 0.0 && now >= m_restartAt) {
            // Pause, then Restart on the pause panel the next frame, before the bot resumes.
            if (pressOnMenu(world, kPauseRestart)) {
                engine::log("Soak: the level restarted from the pause menu");
                m_restarting = true;
                m_restartAt = -1.0;
            } else if (!m_pausePressed) {
                m_pausePressed = pressOnMenu(world, kPauseButton);
            }
            return;
        }
        if (m_pressed) return;
        const std::string& scene = world.activeScene().name;
        if (scene == kSelectionScene) {
            // The harness picks the level before the bot has read the screen, so the run goes round
            // every level of the table instead of replaying the highest one: the level after a won
            // one, the same after a lost one, and past the last level the first again.
            const int next = m_lastLevel == 0 || m_pastTheTable ? 1 : m_lastSucceeded ? m_lastLevel + 1 : m_lastLevel;
            for (int level : {next, 1}) {
                if (press(world, kLevelButtons + std::to_string(level))) {
                    engine::logf("Soak: level {} pressed in the level selection", level);
                    m_pressedLevel = level;
                    m_pressed = true;
                    break;
                }
            }
            // The buttons are made at the selection's first frame; until then there is nothing to press.
            if (now - m_sceneSince >= kBotGrace) m_pressed = true;
        } else if (scene == kMenuScene && now - m_sceneSince >= kBotGrace) {
            press(world, kPlayButton);  // the bot did not start the game
            m_pressed = true;
        }
    }

private:
    static nlohmann::json reportField(engine::World& world, const char* name) {
        nlohmann::json r;
        engine::fillReport(r, world);
        return r.contains(name) ? r[name] : nlohmann::json();
    }

    static bool press(engine::World& world, const std::string& path) {
        engine::SceneObject* o = world.find(path);
        auto* button = o ? o->getComponent<engine::ui::Button>() : nullptr;
        return button && button->press();
    }
    static bool pressOnMenu(engine::World& world, const std::string& path) {
        for (const char* root : kMenuManagers) {
            if (press(world, root + path)) return true;
        }
        return false;
    }

    SoakFigures& m_figures;
    const SoakOptions& m_options;
    double m_restartAt = -1.0;  // when the running level is restarted from the pause menu (< 0: never)
    bool m_pausePressed = false;
    bool m_restarting = false;
    bool m_inLevel = false;
    int m_lastLevel = 0;
    bool m_lastSucceeded = false;
    int m_pressedLevel = 0;  // the button the harness pressed last (0: the bot chose)
    bool m_pastTheTable = false;
    double m_sceneSince = 0.0;
    bool m_pressed = false;
    double m_nextSample = 0.0;
};

}  // namespace

SoakResult runSoak(const SoakOptions& options) {
    SoakResult result;
    // The records are reserved up front, so the run's own bookkeeping does not show as growth.
    const auto expected = static_cast<std::size_t>(options.seconds / 10.0) + 16;
    result.figures.levels.reserve(expected);
    result.figures.between.reserve(expected);
    result.figures.memory.reserve(expected + static_cast<std::size_t>(options.seconds / options.memoryEvery));
    game::registerAll();
    engine::WorldOptions wo;
    wo.dataDir = options.dataDir;
    wo.seed = options.seed;
    wo.headless = true;
    {
        engine::World world(wo);
        engine::startRunLog(world.dataDir() / "velstrand.log");
        engine::logf("Soak run of {} s, seed {}, data folder {}", options.seconds, options.seed,
                     world.dataDir().string());
        game::addServices(world);
        if (options.offline) {
            if (auto* web = world.service<engine::web::Web>()) web->setOffline(true);
        }
        auto& watch = world.addService(std::make_unique<SoakWatch>(result.figures, options));
        world.loadSceneNow(options.startScene);

        app::Autoplay bot(false);
        app::HeadlessOptions ho;
        ho.maxSeconds = options.seconds;
        ho.printProgress = false;
        ho.beforeFrame = [&](engine::World& w) {
            watch.beforeFrame(w);
            return bot.step(w);
        };
        const app::RunEnd end = app::runHeadless(world, ho);
        result.error = end.error;
        result.bot = bot.report();
        result.figures.simulatedSeconds = world.time().realtimeSinceStartup;
        if (!result.figures.levels.empty() && result.figures.levels.back().seconds == 0.0) {
            result.figures.levels.back().seconds =
                world.time().realtimeSinceStartup - result.figures.levels.back().startedAt;
        }
        engine::logf("Soak run ended after {} frames, {:.2f} s", world.time().frameCount,
                     world.time().realtimeSinceStartup);
    }
    engine::setLogFile({});
    return result;
}

}  // namespace soak
