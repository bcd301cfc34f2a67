/*
 * Drives the SDL shell without a real screen and checks what reaches the engine: the pointer and
 * back key in Input, pause and focus calls on a component, the volume of the audio backend, and
 * the app's own size and config. The input tests queue made-up events, call pumpEvents, then read
 * the state it left. World::step starts a new frame, which clears one-frame answers such as
 * pointerDownThisFrame. The config and size tests open offscreen windows instead, with the
 * environment set before the app opens.
 */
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

// Keeps the calls in the order they came, so that a doubled or missing one makes the compared
// lists differ.
class PauseProbe : public Component {
public:
    void onApplicationPause(bool paused) override { moments.push_back(paused); }
    void onApplicationFocus(bool focused) override { focus.push_back(focused); }
    std::vector<bool> moments;
    std::vector<bool> focus;
};

// SDL_PushEvent copies the event, so the local one may go out of scope. Nothing is handled until
// pumpEvents runs, which lets a test queue several events for one frame.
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

// The zeroed event leaves which at 0, so it counts as a real mouse and not as SDL's mouse copy of
// a touch.
void pushMouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushWindow(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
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
        // The raw pointer has to be taken before the move below empties recording; the tests read
        // the volume through it.
        auto recording = std::make_unique<RecordingAudio>(world_.time());
        audio_ = recording.get();
        world_.addSystem<AudioSystem>(std::move(recording));
        probe_ = &world_.createObject("probe").addComponent<PauseProbe>();
        world_.step(1.0f / 60.0f);
    }
    // A failed ASSERT returns from pump alone: the test is marked failed, but its body goes on.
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
    // Without this step the first press would still count as down this frame, and the check below
    // could not tell that the controller starts no second touch.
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

// The mouse already holds the pointer when Space goes down and up, so the hold must outlast Space,
// and x must stay 30 and not jump to the centre at 100.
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

// Both keys act on the press, so no key-up is needed between two toggles. Muting drops the
// backend's volume to 0, and unmuting brings back the 0.7 set before, not full volume.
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

// The back key answers for one frame: it is gone after the next step, though no key-up was sent.
TEST_F(SdlAppKeys, EscapeIsBack) {
    pushKey(SDLK_ESCAPE, true);
    pump();
    EXPECT_TRUE(input_->backKeyDown());
    world_.step(1.0f / 60.0f);
    EXPECT_FALSE(input_->backKeyDown());
}

// Finger positions are scaled by the 200x400 output: (0.25, 0.5) becomes (50, 200). The second
// finger would give (180, 360) if it took over the pointer. A press and release in one pump leave
// nothing held but still report the press, so a quick tap is not lost.
TEST_F(SdlAppKeys, FingersHoldMoveAndReleaseThePointerInOutputPixels) {
    struct Touch {
        Uint32
            type; // SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP, or SDL_MOUSEBUTTONDOWN for a mouse copy
        SDL_FingerID finger;
        float x, y; // normalised for fingers, pixels for the mouse copy
    };
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        bool held, downThisFrame;
        Vec2 position; // in the 200x400 output
    };
    const Case cases[] = {
        {"a finger down holds where it is", {{SDL_FINGERDOWN, 1, 0.25f, 0.5f}}, true, true, {50, 200}},
        {"a finger moves the held pointer",
         {{SDL_FINGERDOWN, 1, 0.25f, 0.5f}, {SDL_FINGERMOTION, 1, 0.5f, 0.75f}},
         true,
         true,
         {100, 300}},
        {"a second finger does not move the hold",
         {{SDL_FINGERDOWN, 1, 0.25f, 0.5f}, {SDL_FINGERDOWN, 2, 0.9f, 0.9f}},
         true,
         true,
         {50, 200}},
        {"a finger up lets go",
         {{SDL_FINGERDOWN, 1, 0.25f, 0.5f}, {SDL_FINGERUP, 1, 0.25f, 0.5f}},
         false,
         true,
         {50, 200}},
        {"the mouse copy of a touch is dropped", {{SDL_MOUSEBUTTONDOWN, 0, 10, 20}}, false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.step(1.0f / 60.0f);
        for (const Touch& t : c.touches) {
            if (t.type == SDL_MOUSEBUTTONDOWN) {
                SDL_Event e{};
                e.type = SDL_MOUSEBUTTONDOWN;
                // SDL can also send a touch as a mouse event with this id; taking both would
                // handle one touch twice.
                e.button.which = SDL_TOUCH_MOUSEID;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(t.x);
                e.button.y = static_cast<int>(t.y);
                SDL_PushEvent(&e);
            } else {
                pushFinger(t.type, t.finger, t.x, t.y);
            }
        }
        pump();
        EXPECT_EQ(input_->pointerHeld(), c.held);
        EXPECT_EQ(input_->pointerDownThisFrame(), c.downThisFrame);
        // Without a press the position is not compared, as the pointer may still be where an
        // earlier case left it.
        if (c.downThisFrame) {
            EXPECT_EQ(input_->pointerPosition().x, c.position.x);
            EXPECT_EQ(input_->pointerPosition().y, c.position.y);
        }
        // Lifts finger 1 if the case left it down, so that its hold does not carry over into the
        // next case.
        pushFinger(SDL_FINGERUP, 1, 0, 0);
        pump();
    }
}

// Focus and pause are separate: losing focus pauses nothing. A restore resumes only what a
// minimise paused, so with P pressed first the list stays at the one true that P caused.
TEST_F(SdlAppKeys, WindowEventsBecomeFocusAndPauseMoments) {
    struct Case {
        const char* what;
        std::vector<SDL_WindowEventID> events;
        bool keyPausedFirst; // P pressed before the events
        std::vector<bool> pauses, focus;
    };
    const Case cases[] = {
        {"focus lost then gained",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         false,
         {},
         {false, true}},
        {"minimised then restored pauses and resumes",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         false,
         {true, false},
         {}},
        {"a restore without a minimise resumes nothing", {SDL_WINDOWEVENT_RESTORED}, false, {}, {}},
        {"minimised while paused by P stays paused",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         true,
         {true},
         {}},
        {"moves and resizes are no moments",
         {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SIZE_CHANGED},
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe_->moments.clear();
        probe_->focus.clear();
        if (c.keyPausedFirst) {
            pushKey(SDLK_p, true);
        }
        for (SDL_WindowEventID event : c.events) {
            pushWindow(event);
        }
        pump();
        EXPECT_EQ(probe_->moments, c.pauses);
        EXPECT_EQ(probe_->focus, c.focus);
        if (c.keyPausedFirst) {
            // Undoes the pause from P, since the cases share app_. The resume call this records is
            // dropped by the clear at the top of the loop.
            pushKey(SDLK_p, true);
            pump();
        }
    }
}

// SDL's offscreen driver has real windows; the shell asks for a display before trying one.
// Without framebuffer acceleration the window's pixels stay in software (no GL driver loaded).
struct OffscreenWindows {
    test::ScopedEnv display{"DISPLAY", ":curbside-test"};
    test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    test::ScopedEnv software{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
};

// A saved config opens the window, F11 changes one setting, and the file is loaded again once the
// block has destroyed the app. The stored width must still be the windowed 300 although the app
// was fullscreen at the end.
TEST(SdlAppConfig, TheWindowOpensFromTheConfigAndKeepsItsChanges) {
    OffscreenWindows windows;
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

// A window of more pixels than a 1080x1920 one draws a frame of that many, in its shape, stretched
// over the window when shown (the art was rasterised at the window's pixels: 16.6 GB at 8192x8192);
// a resize fits the frame again.
TEST(SdlAppConfig, AWindowLargerThan1080x1920DrawsACappedFrame) {
    // The cap is on the pixel count, 1080 * 1920 = 2,073,600, not on either side, so 1920x1080
    // passes unchanged. 3840x2160 has four times as many, so both sides are halved. 4000x4000
    // stays square, with sides of sqrt(2,073,600) = 1440.
    OffscreenWindows windows;
    const struct {
        int width, height;
        float frameWidth, frameHeight;
    } cases[] = {
        {540, 960, 540, 960},     {1080, 1920, 1080, 1920}, {1920, 1080, 1920, 1080},
        {3840, 2160, 1920, 1080}, {2160, 3840, 1080, 1920}, {4000, 4000, 1440, 1440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto app =
            SdlApp::open({.width = c.width, .height = c.height, .sizeWins = true, .softwareRenderer = true});
        ASSERT_NE(app, nullptr);
        ASSERT_FALSE(app->headless());
        EXPECT_EQ(app->outputSize().x, c.frameWidth);
        EXPECT_EQ(app->outputSize().y, c.frameHeight);
        EXPECT_LE(app->outputSize().x * app->outputSize().y, kMaxDrawPixels);
        app->present();
        EXPECT_EQ(app->outputSize().x, c.frameWidth) << "still drawn in the frame after it was shown";
    }
    auto app = SdlApp::open({.width = 540, .height = 960, .sizeWins = true, .softwareRenderer = true});
    ASSERT_NE(app, nullptr);
    // The only window open: the app's.
    SDL_Window* window = nullptr;
    // SDL counts window ids upwards from 1, and windows opened earlier in the process have used
    // some, so the id is searched for. The loop's apps are destroyed by now, and their ids give
    // null.
    for (Uint32 id = 1; !window && id < 1000; ++id) {
        window = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 3840, 2160);
    World world;
    app->pumpEvents(world);
    EXPECT_EQ(app->outputSize().x, 1920);
    EXPECT_EQ(app->outputSize().y, 1080);
}

// A size asked for on the command line wins over the stored one.
TEST(SdlAppConfig, AnAskedSizeWinsOverTheConfigs) {
    OffscreenWindows windows;
    test::TempDir dir;
    const auto file = dir.path() / "player.conf";
    PlayerConfig stored;
    stored.windowWidth = 300;
    stored.windowHeight = 500;
    ASSERT_TRUE(stored.save(file));
    // The file is saved once, before the loop. The case where the stored size counts runs first,
    // so nothing the app writes after opening at 420x760 can disturb the 300x500 it expects.
    for (const bool wins : {false, true}) {
        SCOPED_TRACE(wins);
        auto app = SdlApp::open(
            {.width = 420, .height = 760, .sizeWins = wins, .softwareRenderer = true, .configFile = file});
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->outputSize(), wins ? Vec2(420, 760) : Vec2(300, 500));
    }
}

} // namespace
} // namespace engine
