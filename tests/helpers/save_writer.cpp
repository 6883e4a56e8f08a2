// A writer for the crash-safety test: in a headless game world it saves, over and over, the
// preferences, a progress file through the atomic file write, the level progress ("LevelData.dat"
// through LevelManager.Save) and the player profile ("player.dat" through SaveSystem.SavePlayer). After
// each save has returned it reports it as one line on stdout ("prefs N", "file N", "levels N",
// "player N"), until it is killed. "ready 0" comes first, once the world is up. It continues from the
// highest write number it finds, so a series of kills builds on what each writer left behind.
//
//   save_writer DATA_DIR

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/progression/LevelData.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveFiles.h"
#include "game/progression/SaveSystem.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tests/helpers/SaveRecords.h"

namespace {

// One unbuffered write per line, so that a line the parent reads is whole (pipes keep writes of up
// to PIPE_BUF bytes together) and nothing waits in a buffer when the kill comes.
void report(const char* what, long number) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %ld\n", what, number);
    if (n > 0 && ::write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) < 0) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_writer DATA_DIR\n");
        return 2;
    }
    engine::setLogToStderr(false);
    const std::filesystem::path dir = argv[1];
    game::registerAll();
    engine::WorldOptions options;
    options.dataDir = dir;
    options.headless = true;
    engine::World world(options);
    engine::Prefs& prefs = world.prefs();
    if (!prefs.isPersistent()) return 4;

    // The level manager reads (or starts) "LevelData.dat" as it is created, as at a game start.
    engine::SceneObject* manager = world.createObject("LevelManger");
    manager->setActive(false);
    auto* levels = manager->addComponent<game::LevelManager>();
    levels->TotalLevels = 10;
    manager->setActive(true);
    auto* player = world.createObject("Player")->addComponent<game::Player>();

    long next = prefs.getInt(save_records::kPrefsKey);
    if (const auto text = engine::Paths::readFile(dir / save_records::kProgressFile)) {
        next = std::max(next, save_records::progressNumber(*text).value_or(0));
    }
    next = std::max<long>(next, levels->highScore);
    if (const auto profile = game::SaveSystem::LoadPlayer()) next = std::max<long>(next, profile->level);
    ++next;
    report("ready", 0);
    for (;; ++next) {
        prefs.setInt(save_records::kPrefsKey, static_cast<int>(next));
        prefs.setString(save_records::kPrefsTextKey, save_records::prefsText(next));
        report("prefs", next);
        if (!engine::Paths::writeFileAtomically(dir / save_records::kProgressFile,
                                                save_records::progressContent(next))) {
            return 5;
        }
        report("file", next);
        // The write number rides in the high score, which the game itself leaves at 0.
        levels->highScore = static_cast<int>(next);
        levels->Save();
        report("levels", next);
        player->level = static_cast<int>(next);
        player->xp = static_cast<int>(next);
        if (!game::SaveSystem::SavePlayer(*player)) return 6;
        report("player", next);
    }
}
