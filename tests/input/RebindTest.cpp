// Rebinding by pressing a key, and the bindings and touch-control choice kept in the preference
// store across a restart of the input layer and the store.

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

using engine::input::Input;
using testing_support::TestWorld;

namespace {

// Sets type and state so that they agree and names the key by scancode alone. No keycode, modifier
// or repeat flag is filled in, so the tests cover handling by scancode.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

// One run of the game as far as input goes: a world on a data folder that outlives it, with its
// preference store, and the input service.
struct GameRun {
    explicit GameRun(const std::filesystem::path& folder)
        : world(engine::WorldOptions{
              .assetsDir = folder / "assets", .dataDir = folder / "data", .cacheDir = folder / "cache"}),
          input(world.addService(std::make_unique<Input>())) {
        world.tick(1.f / 60.f);  // the first frame reads the bindings
    }
    // Runs a frame after each event, so the press and the release fall in separate frames. A
    // captured answer outlasts the release: the restart test takes it only after the whole tap.
    void tap(SDL_Scancode code) {
        const SDL_Event down = key(code, true), up = key(code, false);
        input.handleEvent(&down);
        world.tick(1.f / 60.f);
        input.handleEvent(&up);
        world.tick(1.f / 60.f);
    }
    // Sends a single edge. After a call with true the key stays down across later frames until a
    // call with false.
    void hold(SDL_Scancode code, bool down) {
        const SDL_Event e = key(code, down);
        input.handleEvent(&e);
        world.tick(1.f / 60.f);
    }

    // Must be declared before `input`: members initialise in declaration order, and `input` is
    // made by calling addService on this world. The reference is valid only while the world lives.
    engine::World world;
    Input& input;
};

// The folder belongs to the fixture and not to GameRun, so two runs in one test can share it. Runs
// are locals of the test body and are gone before the destructor deletes the folder.
class RebindTest : public ::testing::Test {
protected:
    RebindTest() : folder(TestWorld::makeTempDir("velstrand-rebind")) {
        std::filesystem::create_directories(folder / "assets");
    }
    ~RebindTest() override { std::filesystem::remove_all(folder); }

    engine::LogCapture log;
    std::filesystem::path folder;
};

TEST_F(RebindTest, TheCapturedKeyAnswersOnceAndReachesNoBinding) {
    struct Case {
        const char* name;
        SDL_Scancode pressed;
        const char* captured;  // "" for a cancel
        // Null where the test knows of no action on the key; the checks on firing are then
        // skipped.
        const char* actionItWouldFire;
    };
    const Case cases[] = {
        {"a letter", SDL_SCANCODE_J, "J", nullptr},
        {"the key of another action", SDL_SCANCODE_SPACE, "Space", "Jump"},
        {"a modifier", SDL_SCANCODE_LSHIFT, "Left Shift", "Run"},
        {"Escape cancels", SDL_SCANCODE_ESCAPE, "", "Pause"},
    };
    GameRun run(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.input.beginKeyCapture();
        EXPECT_TRUE(run.input.capturingKey());
        EXPECT_EQ(run.input.takeCapturedKey(), "") << "nothing yet";
        // The frame run inside hold matters: the checks below look at the input state after a
        // frame in which the key was down.
        run.hold(c.pressed, true);
        if (c.actionItWouldFire) {
            EXPECT_FALSE(run.input.getKey(c.actionItWouldFire)) << "the answer fires nothing";
        }
        EXPECT_FALSE(run.input.capturingKey());
        // An empty answer is ambiguous, since takeCapturedKey also gives one while the capture is
        // still waiting. wasCancelled tells them apart: true for Escape, false for J.
        EXPECT_EQ(run.input.wasCancelled(), std::string(c.captured).empty());
        EXPECT_EQ(run.input.takeCapturedKey(), c.captured);
        EXPECT_EQ(run.input.takeCapturedKey(), "") << "taken once";
        // Released first, so that the next press is a new one and no key stays held into the next
        // case on the same run.
        run.hold(c.pressed, false);
        // After the capture the key works as bound again.
        if (c.actionItWouldFire) {
            run.hold(c.pressed, true);
            EXPECT_TRUE(run.input.getKey(c.actionItWouldFire));
            run.hold(c.pressed, false);
        }
    }
    run.input.beginKeyCapture();
    run.input.cancelKeyCapture();
    // Were the capture still open, Space would be swallowed as its answer and Jump would stay
    // false, as in the second case above.
    run.hold(SDL_SCANCODE_SPACE, true);
    EXPECT_TRUE(run.input.getKey("Jump")) << "a cancelled capture takes no key";
}

TEST_F(RebindTest, ARebindingAndTheTouchChoiceOutliveARestartOfInputAndStore) {
    {
        // Ends with this block, so the first world is destroyed before the second one opens the
        // same folder.
        GameRun first(folder);
        first.input.beginKeyCapture();
        first.tap(SDL_SCANCODE_J);
        // Taking the answer empties it, so it goes straight into bindKey, in the same text form
        // that keyBinding returns later.
        first.input.bindKey(first.world.prefs(), "Jump", first.input.takeCapturedKey());
        first.input.beginKeyCapture();
        first.tap(SDL_SCANCODE_Q);
        first.input.bindKey(first.world.prefs(), "Horizontal.negative", first.input.takeCapturedKey());
        first.input.setTouchControlsShown(first.world.prefs(), false);
        first.hold(SDL_SCANCODE_J, true);
        EXPECT_TRUE(first.input.getKey("Jump")) << "used from then on";
        EXPECT_FALSE(first.input.touchControlsShown());
    }
    GameRun second(folder);  // a new store on the same file, a new input service
    EXPECT_EQ(second.input.keyBinding("Jump"), "J");
    EXPECT_FALSE(second.input.touchControlsShown());
    second.hold(SDL_SCANCODE_SPACE, true);
    EXPECT_FALSE(second.input.getKey("Jump")) << "the old key is gone";
    // Space is still held here and has just failed to fire Jump, so a true result can only come
    // from J.
    second.hold(SDL_SCANCODE_J, true);
    EXPECT_TRUE(second.input.getKey("Jump"));
    second.hold(SDL_SCANCODE_Q, true);
    EXPECT_FLOAT_EQ(second.input.getAxis("Horizontal"), -1.f);

    // Back to the defaults: the stored Jump entry is removed, not overwritten with "Space", and
    // the axis half gets its two-key list back in place of Q.
    second.input.resetKeyBindings(second.world.prefs());
    EXPECT_EQ(second.input.keyBinding("Jump"), "Space");
    EXPECT_FALSE(second.world.prefs().hasKey("input.bind.Jump"));
    EXPECT_EQ(second.input.keyBinding("Horizontal.negative"), "Left,A");
    EXPECT_FALSE(second.input.touchControlsShown()) << "resetting the keys leaves the touch choice";
}

}  // namespace
