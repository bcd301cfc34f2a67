// A new player's first minutes on the game scene as the front end builds it, with the desktop advert
// host, a stored progress folder, sound recorded and frames drawn offscreen; one step after another.
#include "audio/AudioManager.h"
#include "audio/SettingsPanelControl.h"
#include "bot/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/world_text.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/desktop_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/GarageControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage/VIPPanelControl.h"
#include "level/LastDestinationControl.h"
#include "level/content/LevelContent.h"
#include "platform/AppVersion.h"
#include "platform/NetworkAccess.h"
#include "platform/PrivacyButtonControl.h"
#include "platform/UICameraControl.h"
#include "platform/URLButton.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "screens/HomePanelControl.h"
#include "shared/ContentErrors.h"
#include "taxi/TargetWalker.h"
#include "tests/core/shipped_game_test.h"
#include "tests/engine/scoped_services.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/platform/shown_advert.h"
#include "tests/text/chinese_text.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The simulated step is fixed, so every duration in these tests is game time counted in frames, 60
// to a second, and not time on the clock.
constexpr float kFrame = 1.0f / 60.0f;
constexpr engine::Vec2 kMiddle{270, 560};

// The fixture plays the shipped game without a window. launch() puts the services, the app and the
// world in place, run() and frame() step that world, and quit() takes it down while dataDir_
// stays, so a later launch() in the same test finds the stored progress. Tests act through the
// pointer or hand the play to bot_, then look at the game's objects, the store, the recorded sound
// and taps, or drawn pixels.
class RunningAppTest : public ShippedGameTest {
protected:
    // The haptics recorder goes in here and not in launch(), so its taps go on adding up when a
    // test starts the app again.
    RunningAppTest() {
        services_.use(std::make_unique<engine::RecordingHaptics>());
        engine::Screen::setSize(540, 960);
    }
    // Members are destroyed in reverse order, so services_ would go first, while the world was
    // still alive. Calling quit() in the body takes the world and the app down while the services
    // are still in place.
    ~RunningAppTest() override { quit(); }

    /// Starts the app on the progress folder as the windowed front end does: its store, the desktop
    /// advert host, the game's systems (drawing offscreen, sound recorded) and the start-up scene.
    void launch(int width = 540, int height = 960) {
        engine::Screen::setSize(width, height);
        // The last run's store goes first, as with a real restart: it holds the directory's lock.
        services_.use(engine::PrefStore::inMemory());
        // The store opens on the fixture's own directory, which outlives quit(). That is how a
        // second launch() in a test stands for a restart with saved progress.
        services_.use(engine::PrefStore::open(dataDir_.path()));
        services_.use(std::make_unique<engine::DesktopHost>());
        app_ = engine::SdlApp::open({.width = width, .height = height, .headless = true});
        ASSERT_TRUE(app_);
        // The fixed seed starts the world's random numbers from the same point at each launch.
        world_ = std::make_unique<engine::World>(engine::World::Options{.seed = 1});
        // The recorder needs the world's clock, so the world is made first. The plain pointer has
        // to be taken before the move two lines down, which leaves `recording` empty.
        auto recording = std::make_unique<engine::RecordingAudio>(world_->time());
        audio_ = recording.get();
        installGameSystems(*world_, app_->renderer(), std::move(recording));
        world_->system<engine::Renderer>()->drawOnFrameEnd = false; // drawn when a picture is looked at
        registerGameScenes(*world_, data());
        world_->loadSceneNow(kStartScene);
        // Two frames are stepped before GameManager::Instance is checked and the test goes on.
        run(2 * kFrame);
        ASSERT_NE(GameManager::Instance, nullptr);
    }
    /// Ends the app as its process would: the world goes, the progress is written out.
    void quit() {
        // The world goes before the app because its systems were given the app's renderer. The
        // flush comes last, so that anything stored while the world is torn down is written too.
        // Resetting an empty pointer does nothing, so a second call, as from the destructor after
        // a test's own quit(), just flushes again.
        world_.reset();
        app_.reset();
        audio_ = nullptr;
        engine::prefs().flush();
    }

    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame. A run of 0.1 s divides to about 6, which
        // float error may leave just below 6; plain truncation would then step 5 frames, while
        // this steps 6.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            frame();
        }
    }
    void frame() {
        // The bot acts before the step, so the input it gives belongs to the frame about to be
        // simulated. While bot_ is set, every helper that steps frames also lets it play.
        if (bot_) {
            bot_->beforeFrame();
        }
        world_->step(kFrame);
        // Looking through all objects at every sixth frame means ten looks per second of game
        // time, enough to catch a text that shows for a moment without searching on each step.
        if (watchWords_ && world_->time().frameCount % 6 == 0) {
            lookForChinese();
        }
    }
    /// Records the first text on screen that holds a Chinese character (the language button's word
    /// aside, which names the other language).
    void lookForChinese() {
        for (const engine::GameObject* o : world_->objects()) {
            // Once a text is recorded the remaining objects are passed over, here and in later
            // calls, so untranslated_ keeps the first find and an error message names where it
            // began.
            if (!o->activeInHierarchy() || !untranslated_.empty()) {
                continue;
            }
            // The word sits on a child of the button, so it is the parent's name that is compared.
            const engine::Transform* parent = o->transform().parent();
            if (parent && parent->gameObject().name() == "LanguageButton") {
                continue;
            }
            // Canvas texts and texts placed in the world are separate components, so both are
            // checked. An alpha of 0.01 or less counts as not visible, which lets a text that is
            // faded out pass.
            if (const auto* t = o->getComponent<engine::Text>();
                t && t->drawColor().a > 0.01f && text_test::hasChinese(t->text)) {
                untranslated_ = t->text + " (" + o->name() + ")";
            }
            if (const auto* t = o->getComponent<engine::WorldText>();
                t && t->color.a > 0.01f && text_test::hasChinese(t->text)) {
                untranslated_ = t->text + " (" + o->name() + ")";
            }
        }
    }
    /// Runs until `done` holds, at most `seconds`; true when it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        // The condition is asked before each frame, so one that already holds costs no frame at
        // all. It is asked once more for the result, after the last frame, so `done` must give the
        // same answer when called twice in a row.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) {
            frame();
        }
        return done();
    }
    engine::Input& input() { return *world_->system<engine::Input>(); }
    // Pressing and releasing do not step the world. Callers put a frame() between the two so that
    // the game runs at least one step with the pointer down.
    void press(engine::Vec2 at = kMiddle) { input().pressPointer(at); }
    void release(engine::Vec2 at = kMiddle) { input().releasePointer(at); }
    /// Presses and releases the pointer on an element, as a player's tap.
    void tap(const engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        world_->system<engine::EventSystem>()->raycast({0, 0}); // lays the canvases out
        // The position is read after the layout above, since an element that has just been shown
        // or moved may not have its place yet. One frame follows the press and one the release, so
        // the tap has been stepped through by the time this returns.
        const engine::Vec2 at = element->getComponent<engine::RectTransform>()->screenPosition();
        press(at);
        frame();
        release(at);
        frame();
    }
    engine::AdOverlay* advert() { return shownAdvert(*world_); }
    // An advert can exist before it covers the game, so a non-null advert() is not enough to tell
    // that the game is hidden.
    bool covered() {
        engine::AdOverlay* shown = advert();
        return shown && shown->covering();
    }
    /// Skips an interstitial that covers the game (the host shows one now and then).
    void skipInterstitial() {
        // With no advert the condition holds at once and nothing is stepped or tapped, so this can
        // be called wherever an interstitial might appear. Otherwise it waits up to a second for
        // the advert to cover the game or go away. A rewarded video is left running.
        if (runUntil([&] { return covered() || !advert(); }, 1.0f) && covered() &&
            advert()->kind() == engine::AdOverlay::Kind::Interstitial) {
            tap(advert()->transform().findDescendant("CloseButton"));
            run(0.1f);
        }
    }
    /// Watches a rewarded video to its end.
    void watchVideo() {
        // Success means that the video appeared, was of the rewarded kind and went away within 6
        // s. The reward itself may come some frames later, so callers wait for it on their own.
        ASSERT_TRUE(runUntil([&] { return covered(); }, 1.0f)) << "the video shows";
        ASSERT_EQ(advert()->kind(), engine::AdOverlay::Kind::RewardedVideo);
        ASSERT_TRUE(runUntil([&] { return !advert(); }, 6.0f)) << "the video ends";
    }
    /// The screen rectangle an element covers, as last laid out.
    static engine::Rect screenBounds(const engine::GameObject& element) {
        const auto* rt = element.getComponent<engine::RectTransform>();
        const engine::Rect r = rt->rect();
        // Two opposite corners are enough for an element that is not rotated. The minimum and the
        // absolute difference keep the size positive if the transform flips an axis: corners (300,
        // 700) and (200, 760) give x 200, y 700, width 100 and height 60.
        const engine::Vec2 a = rt->localToScreen().apply({r.x, r.y});
        const engine::Vec2 b = rt->localToScreen().apply({r.xMax(), r.yMax()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool overlaps(const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
        // from x 0 to 100 and one from 100 to 200 are clear of each other.
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    // The taxi is looked up on each call and not kept, because loading a scene can change
    // GameManager::Instance. Waits that may run across such a load test Instance before they call
    // this.
    static TargetWalker& taxi() { return *GameManager::Instance->Car; }
    static GameOverPanelControl& levelEnd() { return *GameOverPanelControl::Instance; }
    // Being active is not enough for an element that grows into view. Past a scale of 0.85 it
    // counts as open and ready for a tap; a null pointer counts as not open.
    static bool scaledUp(const engine::GameObject* o) {
        return o && o->activeInHierarchy() && o->transform().localScale().x > 0.85f;
    }
    // Null comes back both when there is no panel and when it has no element of that name. tap()
    // turns either into a test failure.
    static engine::GameObject* settingsElement(std::string_view name) {
        SettingsPanelControl* panel = SettingsPanelControl::Instance.get();
        return panel ? panel->transform().findDescendant(name) : nullptr;
    }
    /// Pixels of the cash effect's yellow in a frame drawn now, over and around `element`.
    int effectPixelsAbove(const engine::GameObject& element) {
        auto& renderer = *world_->system<engine::Renderer>();
        // Frames are not drawn as the world steps, so one is drawn here before its pixels are
        // read.
        renderer.draw();
        const engine::FrameImage frame = renderer.readPixels();
        const engine::Vec2 at = element.getComponent<engine::RectTransform>()->screenPosition();
        int count = 0;
        for (int y = static_cast<int>(at.y) - 200; y <= static_cast<int>(at.y) + 60; ++y) {
            for (int x = static_cast<int>(at.x) - 150; x <= static_cast<int>(at.x) + 150; ++x) {
                const engine::Color c = frame.at(x, y);
                // Bright red and green with little blue passes: (1.0, 0.8, 0.2) counts, while
                // white fails on blue. Other yellow things in the box count too, so callers
                // compare with a count taken before the effect.
                count += c.r > 0.9f && c.g > 0.7f && c.b < 0.45f ? 1 : 0;
            }
        }
        return count;
    }
    /// Whether any sound was played or any loop is audible.
    bool anySound() const {
        if (!audio_->oneShots().empty() || audio_->engineFrames() > 0) {
            return true;
        }
        // A loop may be started while muted, so its start event counts as sound only if that voice
        // has a volume above 0.
        for (const auto& e : audio_->events()) {
            if (e.kind == engine::RecordingAudio::Event::Kind::LoopStart && audio_->loopVolume(e.voice) > 0) {
                return true;
            }
        }
        return false;
    }

    // The cast relies on the recorder being the haptics service in use, which the constructor sees
    // to. A test that swaps the service must put another RecordingHaptics in its place.
    engine::RecordingHaptics& taps() { return static_cast<engine::RecordingHaptics&>(engine::haptics()); }

    engine::test::TempDir dataDir_;
    bool watchWords_ = false;  // every few frames, look for a Chinese text on screen
    std::string untranslated_; // the first one seen
    std::unique_ptr<engine::SdlApp> app_;
    std::unique_ptr<engine::World> world_;
    // Not owned. It is good from launch() to quit(), which clears it together with the world.
    engine::RecordingAudio* audio_ = nullptr;
    // It is tied to the world it was made with, so a test drops it before quitting the app and
    // before steering the taxi itself.
    std::unique_ptr<AutoPlayer> bot_;
    engine::test::ScopedServices services_;
};

// The scopes are steps of one run and depend on their order: each starts from the screen, level
// and cash that the one before left. A step that the rest cannot do without uses ASSERT, which
// ends the test there.
TEST_F(RunningAppTest, ANewPlayersJourney) {
    {
        SCOPED_TRACE("fresh store");
        launch();
        EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 0);
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 1);
        // The stored value is 0 for sound on and 1 for sound off, so a new player starts with
        // sound.
        EXPECT_EQ(engine::prefs().getInt("Audio"), 0);
    }
    const engine::Vec3 start = taxi().transform().position();
    {
        SCOPED_TRACE("30 s untouched");
        run(30.0f);
        EXPECT_FALSE(taxi().GameOver) << "no crash";
        EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 0);
        EXPECT_LT(engine::distance(taxi().transform().position(), start), 0.1f)
            << "the taxi waits at the start";
        EXPECT_TRUE(HomePanelControl::Instance && HomePanelControl::Instance->gameObject().activeSelf());
        EXPECT_TRUE(settingsElement("SettingsButton") &&
                    settingsElement("SettingsButton")->activeInHierarchy());
    }
    {
        SCOPED_TRACE("first touch: the taxi drives off with its engine sound");
        press();
        run(2.0f);
        EXPECT_TRUE(taxi().m_running);
        EXPECT_GT(engine::distance(taxi().transform().position(), start), 2.0f);
        EXPECT_TRUE(audio_->engineRunning());
        EXPECT_GT(audio_->engineFrames(), 30) << "engine sound frames while the taxi speeds up";
        EXPECT_FALSE(HomePanelControl::Instance && HomePanelControl::Instance->gameObject().activeSelf());
        EXPECT_FALSE(SettingsPanelControl::Instance->gameObject().activeSelf())
            << "settings go with the home";
        // The pointer is let go and a frame stepped, so that the bot takes over with nothing held
        // down.
        release();
        frame();
    }
    {
        SCOPED_TRACE("play level 1 to its end");
        bot_ = std::make_unique<AutoPlayer>(*world_); // it restarts after a crash, as a player would
        // The limit is 300 s of game time, at most about 18000 frames. A restart after a crash
        // loads a scene, hence the check of Instance before the taxi is asked.
        ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().LevelComplete; }, 300.0f));
        bot_.reset();
        // The bot may have been holding the pointer when it was dropped. Letting go keeps that
        // hold from carrying over into the taps on the end panel.
        release();
        ASSERT_TRUE(taxi().LevelComplete);
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 2);
    }
    {
        SCOPED_TRACE("double reward: paid in full");
        skipInterstitial();
        ASSERT_TRUE(runUntil([&] { return scaledUp(&levelEnd().DoubleEarningButton->gameObject()); }, 4.0f));
        const int earned = GameCanvasControl::Instance->CashCollectedInThisRun;
        // With nothing earned, the comparison below would hold even if no reward were paid. With
        // 80 earned and 80 in the store, the store must read 160 after the video.
        ASSERT_GT(earned, 0);
        const int cash = engine::prefs().getInt("Cash");
        tap(&levelEnd().DoubleEarningButton->gameObject());
        watchVideo();
        run(1.0f);
        tap(levelEnd().LevelCompleteButton.get()); // continue before the reward's own moment
        EXPECT_EQ(engine::prefs().getInt("Cash"), cash + earned);
        run(0.5f);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_FALSE(taxi().LevelComplete) << "the next level";
    }
    {
        // Level 1 has no crossing after its only drop-off, so the second chance comes in level 2.
        SCOPED_TRACE("play level 2 to a crash after a delivery");
        run(4.0f);
        press();
        frame();
        release();
        bot_ = std::make_unique<AutoPlayer>(*world_);
        ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().MenDropped >= 1; }, 300.0f))
            << "a passenger delivered";
        bot_.reset();
        release();
        // Rolling slowly into the traffic, a short touch now and then (the taxi waits for one after
        // each stop).
        const auto over = [&] { return taxi().GameOver || taxi().LevelComplete; };
        // Each round is a one-frame touch and then up to a second of rolling, so the taxi never
        // gathers much speed from a long hold. There are at most 120 rounds, about two minutes of
        // game time.
        for (int i = 0; i < 120 && !over(); ++i) {
            press();
            frame();
            release();
            runUntil(over, 1.0f);
        }
        // The loop also stops when the level is completed, so this tells a crash from a drive that
        // got through.
        ASSERT_TRUE(taxi().GameOver) << "rolled into the traffic until it hit the taxi";
        run(0.75f);
        EXPECT_FALSE(covered()) << "the crash stays in sight before an advert covers it";
    }
    {
        SCOPED_TRACE("second-chance video watched at once: the run goes on");
        // Taken before the offer is answered: an unchanged count afterwards shows that the same
        // run went on.
        const int played = engine::prefs().getInt("GamesPlayed");
        skipInterstitial();
        ASSERT_TRUE(runUntil([&] { return scaledUp(levelEnd().SecondChancePanel.get()); }, 3.0f))
            << "the offer";
        tap(levelEnd().SecondChancePanel->transform().findDescendant("SecondChanceButton"));
        watchVideo();
        run(2.5f);
        EXPECT_FALSE(levelEnd().gameObject().activeSelf()) << "the panel went";
        EXPECT_FALSE(taxi().GameOver);
        EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), played) << "no restart view was opened";
    }
    {
        SCOPED_TRACE("complete level 2");
        bot_ = std::make_unique<AutoPlayer>(*world_);
        ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().LevelComplete; }, 300.0f));
        bot_.reset();
        release();
        ASSERT_TRUE(taxi().LevelComplete);
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 3);
        skipInterstitial();
        ASSERT_TRUE(runUntil([&] { return levelEnd().LevelCompleteButton->activeInHierarchy(); }, 4.0f));
        run(0.3f);
        tap(levelEnd().LevelCompleteButton.get());
        run(0.5f);
    }
    {
        SCOPED_TRACE("garage: a reward video pays 100 and shows it");
        run(4.5f); // the home screen of the next level
        skipInterstitial();
        tap(HomePanelControl::Instance->transform().findDescendant("Garage"));
        skipInterstitial();
        ASSERT_NE(GarageControl::Instance, nullptr);
        const int cash = engine::prefs().getInt("Cash");
        run(0.5f);
        engine::GameObject& videoButton = GarageControl::Instance->CashRewardedButton->gameObject();
        // The count is taken before the video, so the yellow already in the picture is set off
        // against the later one. The effect has to add more than 400 pixels.
        const int yellowBefore = effectPixelsAbove(videoButton);
        tap(&videoButton);
        watchVideo();
        // The payment does not come in the same frame as the video's end, so the store is polled
        // for up to 4 s. The half second after it gives the effect time to spread before the
        // second picture.
        ASSERT_TRUE(runUntil([&] { return engine::prefs().getInt("Cash") == cash + 100; }, 4.0f)) << "+100";
        run(0.5f);
        EXPECT_GT(effectPixelsAbove(videoButton), yellowBefore + 400) << "the +$100 and its coins are seen";
        tap(GarageControl::Instance->transform().findDescendant("Back Button"));
        EXPECT_TRUE(HomePanelControl::Instance->gameObject().activeSelf());
    }
    {
        SCOPED_TRACE("settings: sound off");
        tap(settingsElement("SettingsButton"));
        run(0.6f);
        tap(settingsElement("AudioButton"));
        EXPECT_EQ(engine::prefs().getInt("Audio"), 1);
        EXPECT_FALSE(SettingsPanelControl::Instance->AudioOn);
        EXPECT_FLOAT_EQ(AudioManager::Instance->ASBG->volume(), 0.0f);
    }
    {
        SCOPED_TRACE("the app started again: sound still off, nothing played");
        // Quitting writes the store out and launching reads it back from the same directory. The
        // recorder is new as well, so any sound it holds was made after this start.
        quit();
        launch();
        run(5.0f);
        EXPECT_EQ(engine::prefs().getInt("Audio"), 1);
        EXPECT_FALSE(SettingsPanelControl::Instance->AudioOn);
        const engine::Vec3 waiting = taxi().transform().position();
        press();
        run(2.0f);
        // This must hold for the next check to mean anything: a taxi that stood still would be
        // silent with sound on too.
        EXPECT_GT(engine::distance(taxi().transform().position(), waiting), 2.0f) << "the taxi sped up";
        EXPECT_FALSE(anySound());
        release();
    }
}

// The start banner carries its caption: light letters drawn over the middle of the red banner.
TEST_F(RunningAppTest, TheStartBannerShowsItsCaption) {
    launch();
    run(4.5f);
    engine::GameObject* line = world_->findWithTag("Start");
    ASSERT_NE(line, nullptr);
    engine::GameObject* banner = line->transform().findDescendant("Fade");
    ASSERT_NE(banner, nullptr);
    auto& renderer = *world_->system<engine::Renderer>();
    renderer.draw();
    const engine::FrameImage frame = renderer.readPixels();
    // The banner lives in the world, so its position is converted to a pixel of the drawn frame.
    // The loops then look at a box of 81 by 25 pixels, 2025 in all, around that point.
    const engine::Vec2 at =
        renderer.worldToScreen().apply({banner->transform().position().x, banner->transform().position().y});
    int light = 0, red = 0;
    for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y) {
        for (int x = static_cast<int>(at.x) - 40; x <= static_cast<int>(at.x) + 40; ++x) {
            const engine::Color c = frame.at(x, y);
            // No pixel can count as both: light needs green above 0.9 and red needs it below 0.5.
            // Blended edges of the letters may count as neither, so both limits are far below the
            // size of the box.
            light += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f ? 1 : 0;
            red += c.r > 0.8f && c.g < 0.5f && c.b < 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(red, 200) << "the banner is there";
    EXPECT_GT(light, 150) << "its caption is drawn over it";
}

// A player who does not read Chinese switches to English on the home screen's settings, then meets
// only English: levels 1 to 3 with a crash and the second chance, the garage, the VIP offer, the
// settings, and the app started again.
TEST_F(RunningAppTest, AJourneyInEnglish) {
    {
        SCOPED_TRACE("first start: Chinese, the settings offer English");
        launch();
        run(4.5f);
        EXPECT_TRUE(LangMgr::Instance().chinese());
        tap(settingsElement("SettingsButton"));
        run(0.8f);
        const auto* word = settingsElement("LanguageButton")
                               ->transform()
                               .getChild(0)
                               .gameObject()
                               .getComponent<engine::Text>();
        EXPECT_EQ(word->text, "English");
        tap(settingsElement("LanguageButton"));
        run(0.5f);
        EXPECT_EQ(engine::prefs().getInt(LangMgr::kLanguageKey), 1);
        EXPECT_FALSE(LangMgr::Instance().chinese());
        ASSERT_NE(GameManager::Instance, nullptr) << "the scene loaded again";
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 1) << "the same level waits";
        // The watch starts after the switch, since Chinese texts are expected on screen until
        // then. From here to the end of the test every sixth frame is searched, through the scene
        // loads and the restart as well.
        watchWords_ = true;
        run(1.0f);
        EXPECT_EQ(HomePanelControl::Instance->transform()
                      .findDescendant("Garage")
                      ->transform()
                      .getChild(1)
                      .gameObject()
                      .getComponent<engine::Text>()
                      ->text,
                  "Garage");
        EXPECT_EQ(untranslated_, "");
    }
    {
        SCOPED_TRACE("levels 1 to 3, a crash in level 3 and the second chance");
        // From the home screen (or a run going on) to the next level's home screen.
        const auto playToTheEnd = [&] {
            // A one-frame touch leaves the home screen, or sets a run that is already going in
            // motion again, before the bot takes over. This lets the same steps finish level 3
            // after the second chance.
            press();
            frame();
            release();
            bot_ = std::make_unique<AutoPlayer>(*world_);
            ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().LevelComplete; }, 300.0f));
            bot_.reset();
            skipInterstitial();
            ASSERT_TRUE(runUntil([&] { return levelEnd().LevelCompleteButton->activeInHierarchy(); }, 4.0f));
            run(0.3f);
            tap(levelEnd().LevelCompleteButton.get());
            run(4.5f);
        };
        playToTheEnd();
        // The record is checked after each stage, so that the first message to fail tells in which
        // one the text appeared.
        EXPECT_EQ(untranslated_, "") << "level 1";
        playToTheEnd();
        EXPECT_EQ(untranslated_, "") << "level 2";
        ASSERT_EQ(engine::prefs().getInt("CurrentLevel"), 3);
        press();
        frame();
        release();
        bot_ = std::make_unique<AutoPlayer>(*world_);
        ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().MenDropped >= 1; }, 300.0f));
        bot_.reset();
        // Held down, the taxi drives into the cross traffic.
        press();
        // The result is not used because the wait may end by a crash or by a completed level. The
        // ASSERT below accepts the crash alone.
        runUntil([&] { return taxi().GameOver || taxi().LevelComplete; }, 120.0f);
        release();
        ASSERT_TRUE(taxi().GameOver);
        skipInterstitial();
        ASSERT_TRUE(runUntil([&] { return scaledUp(levelEnd().SecondChancePanel.get()); }, 4.0f));
        tap(levelEnd().SecondChancePanel->transform().findDescendant("SecondChanceButton"));
        watchVideo();
        playToTheEnd();
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 4);
        EXPECT_EQ(untranslated_, "");
    }
    {
        SCOPED_TRACE("the garage, the VIP offer and the settings");
        skipInterstitial();
        tap(HomePanelControl::Instance->transform().findDescendant("Garage"));
        run(0.6f);
        ASSERT_NE(GarageControl::Instance, nullptr);
        // The pages are selected directly and not by taps. Each stays for 0.8 s, or 48 frames,
        // which gives the search for Chinese texts eight looks at it.
        for (int page = 1; page < 4; ++page) {
            GarageControl::Instance->SelectedSubPanelNumber = page;
            run(0.8f);
        }
        tap(GarageControl::Instance->transform().findDescendant("Back Button"));
        skipInterstitial();
        tap(HomePanelControl::Instance->transform().findDescendant("VIP"));
        run(0.8f);
        ASSERT_NE(VIPPanelControl::Instance, nullptr) << "the VIP offer";
        tap(VIPPanelControl::Instance->transform().findDescendant("Close Button"));
        tap(settingsElement("SettingsButton"));
        run(0.8f);
        EXPECT_EQ(untranslated_, "");
    }
    {
        SCOPED_TRACE("the app started again");
        quit();
        launch();
        EXPECT_FALSE(LangMgr::Instance().chinese()) << "the choice is kept";
        run(4.5f);
        press();
        run(3.0f);
        release();
    }
    EXPECT_EQ(untranslated_, "") << "a Chinese text on the English game's screen";
    watchWords_ = false;
    // Back to Chinese for the tests after this one.
    engine::prefs().setInt(LangMgr::kLanguageKey, 0);
    // Writing the key changes the store but not the language in use, and LangMgr's instance is
    // shared by the whole process, outliving the world. This has to follow the write, as it takes
    // up the stored value.
    LangMgr::Instance().useStoredLanguage();
}

// The settings button and its unfolded options lie on screen, clear of the home buttons, at the
// phone shapes; the switches are stored and gate the fireworks' sound and tap.
TEST_F(RunningAppTest, SettingsPanelIsOnScreenAndItsSwitchesGateSoundAndTaps) {
    const struct { int width, height; } shapes[] = {{540, 960}, {480, 960}, {720, 960}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        launch(shape.width, shape.height);
        run(4.5f);
        ASSERT_EQ(GameCanvasControl::Instance->SPC.get(), SettingsPanelControl::Instance.get());
        tap(settingsElement("SettingsButton"));
        // The options unfold over several frames, and they are measured after that. Measured too
        // early, they could still be small or lie on top of each other.
        run(0.7f);
        const engine::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        std::vector<engine::Rect> homeButtons;
        for (const auto& button : HomePanelControl::Instance->LeftSideButtons) {
            homeButtons.push_back(screenBounds(button->gameObject()));
        }
        for (const char* name : {"SettingsButton", "AudioButton", "VibrationButton", "RestorePurchaseButton",
                                 "GDPRButton", "LanguageButton", "SettingsBG"}) {
            SCOPED_TRACE(name);
            const engine::Rect r = screenBounds(*settingsElement(name));
            // An element still folded up could also lie on screen and clear of the home buttons,
            // so its width is checked first.
            EXPECT_GT(r.width, 20.0f) << "unfolded";
            EXPECT_TRUE(screen.contains({r.x, r.y}) && screen.contains({r.xMax(), r.yMax()}));
            for (const engine::Rect& home : homeButtons) {
                EXPECT_FALSE(overlaps(r, home));
            }
        }
        EXPECT_NE(settingsElement("GDPRButton")->getComponent<PrivacyButtonControl>(), nullptr);

        // Each firework: its sound and a light tap, while the switches are on.
        LastDestinationControl& destination = *GameManager::Instance->LDC;
        // The recorders keep everything since they were made, so the lambda compares sizes before
        // and after one firework. It returns the number of taps added and whether a new sound came
        // and the latest is "FireWork". The size check keeps an earlier firework's sound from
        // being taken for a new one.
        const auto firework = [&] {
            const std::size_t tapsBefore = taps().taps().size(), soundsBefore = audio_->oneShots().size();
            destination.PlayParticelEffect();
            const auto sounds = audio_->oneShots();
            return std::pair{taps().taps().size() - tapsBefore,
                             sounds.size() > soundsBefore && sounds.back().name == "FireWork"};
        };
        EXPECT_EQ(firework(), std::pair(std::size_t{1}, true));
        tap(settingsElement("VibrationButton"));
        EXPECT_EQ(engine::prefs().getInt("Vibration"), 1);
        EXPECT_EQ(firework().first, 0u) << "no tap with vibration off";
        // Vibration goes back on before the sound goes off, so the next firework differs from the
        // first in the sound alone: still one tap, but no sound.
        tap(settingsElement("VibrationButton"));
        tap(settingsElement("AudioButton"));
        EXPECT_EQ(engine::prefs().getInt("Audio"), 1);
        EXPECT_EQ(firework(), std::pair(std::size_t{1}, false)) << "no sound with audio off";

        // Both switches are kept for the next run of the app.
        tap(settingsElement("VibrationButton"));
        quit();
        launch(shape.width, shape.height);
        EXPECT_FALSE(SettingsPanelControl::Instance->AudioOn);
        EXPECT_FALSE(SettingsPanelControl::Instance->VibrationOn);
        // The next shape starts on the same progress folder. Without putting both switches back to
        // 0, meaning on, its first firework would give neither tap nor sound.
        engine::prefs().setInt("Audio", 0);
        engine::prefs().setInt("Vibration", 0);
        quit();
        services_.use(std::make_unique<engine::RecordingHaptics>());
    }
}

TEST_F(RunningAppTest, HomeShowsTheVersionAndTheStudioLinkAndTheInterfaceCameraIsKept) {
    launch();
    run(4.5f);
    const engine::GameObject* version = HomePanelControl::Instance->transform().findDescendant("AppVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version->getComponent<AppVersion>(), nullptr);
    EXPECT_EQ(version->getComponent<engine::Text>()->text, CURBSIDE_VERSION);
    const engine::GameObject* link = HomePanelControl::Instance->transform().findDescendant("StudioLink");
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link->getComponent<URLButton>(), nullptr);
    EXPECT_EQ(link->transform().getChild(0).gameObject().getComponent<engine::Text>()->text,
              NetworkAccess::socialPageAddress());

    UICameraControl* camera = UICameraControl::Instance;
    ASSERT_NE(camera, nullptr);
    // Loading the scene again would bring in a second camera of this kind. The pointer taken
    // before the load must still be the current one, which shows that the later one gave way.
    world_->loadScene(kGameScene);
    run(0.5f);
    EXPECT_EQ(UICameraControl::Instance, camera) << "the first one stays";
    int cameras = 0;
    for (const engine::GameObject* o : world_->objects()) {
        // The comparison adds 1 or 0. Objects marked as destroyed can still be in the world's
        // list, so they are left out of the count.
        cameras += o->getComponent<UICameraControl>() != nullptr && !o->destroyed();
    }
    EXPECT_EQ(cameras, 1);
}

// A crash after a delivery with an interstitial due: the advert covers the crash, and the offer that
// follows it still has its whole countdown for the player to take.
TEST_F(RunningAppTest, TheOfferAfterAnInterstitialHasItsWholeCountdown) {
    launch();
    engine::prefs().setInt("CurrentLevel", 2);
    // launch() has already loaded the scene for level 1, so it is loaded again to take up the
    // level just stored.
    world_->loadSceneNow(kStartScene);
    run(181.0f); // long enough on the home screen for the host to show interstitials
    press();
    frame();
    release();
    bot_ = std::make_unique<AutoPlayer>(*world_);
    ASSERT_TRUE(runUntil([&] { return GameManager::Instance && taxi().MenDropped >= 1; }, 300.0f));
    bot_.reset();
    release();
    // The taxi waits after the fare; a car runs into it there while the player holds, and the finger
    // comes off behind the advert.
    ASSERT_TRUE(runUntil([&] { return !taxi().stopAction && !taxi().pickUpAction; }, 10.0f));
    engine::GameObject& car = world_->createObject("Traffic car");
    car.setTag("EnemyCar");
    car.transform().setPosition(taxi().transform().position() + engine::Vec3{4, 0, 0});
    // The car starts 4 units to the side and moves towards the taxi at 6 units a second, so it
    // arrives in under 0.7 s, well within the 2 s allowed below.
    car.addComponent<engine::Rigidbody>(engine::RigidbodyType::Dynamic).setVelocity({-6, 0, 0});
    car.addComponent<engine::BoxCollider>(engine::Vec3{2, 1, 0});
    press();
    ASSERT_TRUE(runUntil([&] { return taxi().GameOver; }, 2.0f)) << "the car hit the taxi";
    ASSERT_TRUE(runUntil([&] { return covered(); }, 1.25f)) << "the interstitial covers the crash";
    ASSERT_EQ(advert()->kind(), engine::AdOverlay::Kind::Interstitial);
    run(1.0f);
    release();
    // The advert has covered the game for a further second here, and the pointer came up behind
    // it. Neither may start the offer's countdown, or the player would get back to an offer that
    // is partly used up.
    EXPECT_FALSE(levelEnd().activateTimer) << "no countdown behind the advert";
    ASSERT_TRUE(runUntil([&] { return !advert(); }, 4.0f)) << "the interstitial runs out";
    ASSERT_TRUE(runUntil([&] { return levelEnd().activateTimer; }, 2.0f)) << "the offer opens";
    // A fill of 1 is the whole circle. The small margin allows for the frames between the timer's
    // start and this look at it.
    EXPECT_GT(levelEnd().FillCircle->fillAmount, 0.95f) << "its countdown starts full";
    run(4.0f);
    EXPECT_TRUE(levelEnd().activateTimer) << "the offer is still open";
}

} // namespace
