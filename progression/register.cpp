#include "progression/register.h"

#include "platform/core/Registry.h"
#include "progression/CutSceneManager.h"
#include "progression/LevelManger.h"
#include "progression/Levels.h"
#include "progression/Loading.h"
#include "progression/Player.h"
#include "progression/loadingPanel.h"
#include "progression/test.h"

namespace game {

void registerProgression() {
    auto& r = engine::registry();
    r.component<LevelManger>("LevelManger");
    r.component<selection::Levels>("Levels");
    r.component<Player>("Player");
    r.component<Loading>("Loading");
    r.component<loadingPanel>("loadingPanel");
    r.component<CutSceneManager>("CutSceneManager");
    r.component<test>("test");
}

}  // namespace game
