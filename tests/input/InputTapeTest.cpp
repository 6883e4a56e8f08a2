// The input tape: what a window hands in between frames is kept frame by frame, survives its JSON
// form, and plays back into a fresh world as the same per-frame input; a replay ignores live input.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/input/InputTape.h"
#include "support/TestWorld.h"

using engine::input::Input;
using engine::input::InputTape;
using testing_support::TestWorld;

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event drag(int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// What game code sees each frame.
struct Observer : engine::Component {
    std::vector<std::string>* seen = nullptr;
    void onUpdate() override {
        Input* in = Input::current();
        seen->push_back(std::to_string(in->getKeyDown("K")) + std::to_string(in->getKey("Jump")) + " " +
                        std::to_string(in->getAxis("Mouse X")) + " " + std::to_string(in->getAxis("Horizontal")));
    }
};

struct TapedRun {
    std::filesystem::path assets = TestWorld::makeTempDir("velstrand-tape-assets");
    std::unique_ptr<TestWorld> world;
    Input* input = nullptr;
    std::vector<std::string> seen;

    TapedRun() {
        world = std::make_unique<TestWorld>(TestWorld::Options{.assetsDir = assets});
        input = &(*world)->addService(std::make_unique<Input>());
        world->makeWith<Observer>("Observer")->seen = &seen;
    }
    ~TapedRun() {
        world.reset();
        std::filesystem::remove_all(assets);
    }
    void send(const SDL_Event& e) { input->handleEvent(&e); }
};

// Frame by frame: what a player does between the frames of a window run.
void play(TapedRun& run) {
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 2) run.send(keyEvent(SDL_SCANCODE_K, true));
        if (frame == 3) run.send(drag(30));
        if (frame == 4) run.send(keyEvent(SDL_SCANCODE_K, false));
        if (frame == 5) run.input->setVirtualKey("bot", "Jump", true);
        if (frame == 6) run.send(keyEvent(SDL_SCANCODE_RIGHT, true));
        if (frame == 9) run.input->clearSource("bot");
        if (frame == 10) run.send(keyEvent(SDL_SCANCODE_RIGHT, false));
        run.world->step(1, frame % 2 ? 1.f / 60.f : 1.f / 30.f);
    }
}

TEST(InputTapeTest, ReplayHandsInTheSameInputOnTheSameFrames) {
    InputTape tape;
    std::vector<std::string> recorded;
    {
        TapedRun run;
        run.input->recordTo(tape);
        play(run);
        run.input->stopTape();
        recorded = run.seen;
    }
    ASSERT_EQ(tape.frameTimes().size(), 12u);
    EXPECT_EQ(tape.frameTimes()[0], 1.f / 30.f);
    EXPECT_EQ(tape.frameTimes()[1], 1.f / 60.f);
    const InputTape reread = InputTape::fromJson(nlohmann::json::parse(tape.toJson().dump()), "tape");
    ASSERT_EQ(reread.events().size(), 7u);
    EXPECT_EQ(reread.frameTimes(), tape.frameTimes());

    TapedRun replay;
    replay.input->replayFrom(reread);
    // Live input handed in during a replay is the tape's business: it is ignored.
    replay.send(keyEvent(SDL_SCANCODE_K, true));
    replay.input->setVirtualAxis("stray", "Horizontal", -1.f);
    for (float dt : reread.frameTimes()) replay.world->step(1, dt);
    EXPECT_EQ(replay.seen, recorded);
    EXPECT_EQ(recorded[2].substr(0, 2), "10") << "K went down in the third frame";
}

}  // namespace
