#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform_sdl/sdl_app.h"
#include "tests/engine/scoped_env.h"
#include "tests/engine/store/temp_dir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

class PauseProbe : public Component {
public:
    void onApplicationPause(bool paused) override { moments.push_back(paused); }
    std::vector<bool> moments;
};

void pushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

void pushControllerButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
}

void pushMouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// An offscreen app with a World that has Input and a recording AudioSystem; events are pushed into
// SDL's queue and handed over by pumpEvents, as in the real loop.
class SdlAppKeys : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = SdlApp::open({.width = 200, .height = 400, .headless = true});
        ASSERT_NE(app_, nullptr);
        input_ = &world_.addSystem<Input>(world_);
        auto recording = std::make_unique<RecordingAudio>(world_.time());
        audio_ = recording.get();
        world_.addSystem<AudioSystem>(std::move(recording));
        probe_ = &world_.createObject("probe").addComponent<PauseProbe>();
        world_.step(1.0f / 60.0f);
    }
    void pump() { ASSERT_TRUE(app_->pumpEvents(world_)); }

    std::unique_ptr<SdlApp> app_;
    World world_;
    Input* input_ = nullptr;
    RecordingAudio* audio_ = nullptr;
    PauseProbe* probe_ = nullptr;
};

TEST_F(SdlAppKeys, SpaceAndControllerAHoldLikeATouchAtTheCentre) {
    pushKey(SDLK_SPACE, true);
    pump();
    EXPECT_TRUE(input_->pointerHeld());
    EXPECT_TRUE(input_->pointerDownThisFrame());
    EXPECT_EQ(input_->pointerPosition().x, 100.0f);
    EXPECT_EQ(input_->pointerPosition().y, 200.0f);
    world_.step(1.0f / 60.0f);

    // Both held: the touch lasts until the last of them comes up; key repeats change nothing.
    pushControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    pushKey(SDLK_SPACE, true, true);
    pushKey(SDLK_SPACE, false);
    pump();
    EXPECT_TRUE(input_->pointerHeld());
    EXPECT_FALSE(input_->pointerDownThisFrame());
    pushControllerButton(SDL_CONTROLLER_BUTTON_B, false);
    pump();
    EXPECT_TRUE(input_->pointerHeld());
    pushControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    pump();
    EXPECT_FALSE(input_->pointerHeld());
    EXPECT_TRUE(input_->pointerUpThisFrame());
}

TEST_F(SdlAppKeys, ReleasingSpaceLeavesAMouseHoldAlone) {
    pushMouse(true, 30, 40);
    pushKey(SDLK_SPACE, true);
    pushKey(SDLK_SPACE, false);
    pump();
    EXPECT_TRUE(input_->pointerHeld());
    EXPECT_EQ(input_->pointerPosition().x, 30.0f);
    pushMouse(false, 30, 40);
    pump();
    EXPECT_FALSE(input_->pointerHeld());
}

TEST_F(SdlAppKeys, PTogglesThePauseMomentsAndMTogglesMute) {
    world_.system<AudioSystem>()->setMasterVolume(0.7f);
    pushKey(SDLK_p, true);
    pushKey(SDLK_m, true);
    pump();
    EXPECT_TRUE(app_->paused());
    EXPECT_EQ(probe_->moments, std::vector<bool>{true});
    EXPECT_EQ(audio_->masterVolume(), 0.0f);

    pushKey(SDLK_p, true, true); // a repeat is not a second press
    pump();
    EXPECT_TRUE(app_->paused());

    pushKey(SDLK_p, true);
    pushKey(SDLK_m, true);
    pump();
    EXPECT_FALSE(app_->paused());
    EXPECT_EQ(probe_->moments, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(audio_->masterVolume(), 0.7f);
}

TEST_F(SdlAppKeys, F1TogglesTheDebugOverlayFlag) {
    EXPECT_FALSE(app_->debugOverlay());
    pushKey(SDLK_F1, true);
    pushKey(SDLK_F1, false);
    pump();
    EXPECT_TRUE(app_->debugOverlay());
    pushKey(SDLK_F1, true, true); // a repeat is not a second press
    pump();
    EXPECT_TRUE(app_->debugOverlay());
    pushKey(SDLK_F1, true);
    pump();
    EXPECT_FALSE(app_->debugOverlay());

    auto shown = SdlApp::open({.width = 100, .height = 100, .headless = true, .debugOverlay = true});
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->debugOverlay());
}

TEST_F(SdlAppKeys, EscapeIsBack) {
    pushKey(SDLK_ESCAPE, true);
    pump();
    EXPECT_TRUE(input_->backKeyDown());
    world_.step(1.0f / 60.0f);
    EXPECT_FALSE(input_->backKeyDown());
}

TEST(SdlAppConfig, TheWindowOpensFromTheConfigAndKeepsItsChanges) {
    // SDL's offscreen driver has real windows; the shell asks for a display before trying one.
    // Without framebuffer acceleration the window's pixels stay in software (no GL driver loaded).
    test::ScopedEnv display("DISPLAY", ":curbside-test");
    test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    test::ScopedEnv software("SDL_FRAMEBUFFER_ACCELERATION", "0");
    test::TempDir dir;
    const auto file = dir.path() / "player.conf";
    PlayerConfig stored;
    stored.windowWidth = 300;
    stored.windowHeight = 500;
    stored.windowX = 12;
    stored.windowY = 34;
    stored.masterVolume = 0.4f;
    ASSERT_TRUE(stored.save(file));
    {
        auto app = SdlApp::open({.softwareRenderer = true, .configFile = file});
        ASSERT_NE(app, nullptr);
        ASSERT_FALSE(app->headless());
        EXPECT_EQ(app->outputSize().x, 300.0f);
        EXPECT_EQ(app->outputSize().y, 500.0f);
        EXPECT_FLOAT_EQ(app->config().masterVolume, 0.4f);

        World world;
        pushKey(SDLK_F11, true);
        app->pumpEvents(world);
        EXPECT_TRUE(app->config().fullscreen);
    }
    const auto written = PlayerConfig::load(file);
    EXPECT_TRUE(written.fullscreen);
    EXPECT_EQ(written.windowWidth, 300);
    EXPECT_EQ(written.windowX, 12);
    EXPECT_FLOAT_EQ(written.masterVolume, 0.4f);
}

} // namespace
} // namespace engine
