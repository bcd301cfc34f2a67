#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/transform_tweens.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/desktop_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/platform/BridgeFixture.h"
#include "tests/platform/shown_advert.h"

namespace {

/// The bridge served by the desktop host, with input and canvas events as in the running game.
class DesktopAdvertTest : public BridgeFixture {
protected:
    // Videos last 2 s here and interstitials 1 s. The desktop host takes the place of the base
    // fixture's scripted one, so tests in this class leave `host` and `reply()` alone.
    DesktopAdvertTest() {
        services_.use(std::make_unique<engine::DesktopHost>(2.0f, 1.0f, engine::InterstitialPacing{0, 0, 0}));
        engine::Screen::setSize(1080, 1920);
        input = &world().addSystem<engine::Input>(world());
        world().addSystem<engine::EventSystem>(world());
        bridge = &makeBridge();
    }
    // This runs before the base class destructor, so the bridge goes while its world is still
    // alive.
    ~DesktopAdvertTest() override { world().destroy(bridge->gameObject()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    engine::AdOverlay* overlay() { return shownAdvert(world()); }
    /// Taps the overlay's close button through the pointer, as a player would.
    void tapClose() {
        // Objects already marked as destroyed can still be listed, so a button left from an
        // earlier advert must be passed over.
        engine::GameObject* close = nullptr;
        for (engine::GameObject* o : world().objects()) {
            if (o->name() == "CloseButton" && !o->destroyed()) {
                close = o;
            }
        }
        // A failure here ends only this helper; the calling test goes on with its own checks.
        ASSERT_NE(close, nullptr);
        const engine::Vec2 at = close->getComponent<engine::RectTransform>()->screenPosition();
        // Press and release each get a frame of their own, so that the event system sees a pointer
        // going down and then up, which makes a click.
        input->pressPointer(at);
        frame();
        input->releasePointer(at);
        frame();
    }

    engine::Input* input = nullptr;
    AdsManagerInfo* bridge = nullptr;
};

TEST_F(DesktopAdvertTest, RewardOnlyWhenTheVideoIsWatchedToTheEnd) {
    int rewards = 0;
    bridge->PlayAdsVideo([&] { ++rewards; });
    frame();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->kind(), engine::AdOverlay::Kind::RewardedVideo);
    frames(60); // 1 s of 2
    EXPECT_EQ(rewards, 0);
    frames(70);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(logs.contains("=============={\"cmd\":\"8\",\"flag\":\"1\"}\n"));
    EXPECT_EQ(overlay(), nullptr);
    // The extra frames show that the callback is not called a second time once the overlay has
    // gone.
    frames(10);
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopAdvertTest, ClosingTheVideoEarlyGivesNoReward) {
    int rewards = 0;
    bridge->PlayAdsVideo([&] { ++rewards; });
    frames(30);
    tapClose();
    // This runs well past the video's full length, so a reward that was merely delayed would show
    // up too.
    frames(200);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(logs.contains("=============={\"cmd\":\"8\",\"flag\":\"0\"}\n"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(bridge->onRewardedSuccessful) << "a failed close leaves the callback pending";
}

TEST_F(DesktopAdvertTest, InterstitialCanBeSkipped) {
    int closes = 0;
    bridge->AddInsertScreenAds([&] { ++closes; });
    frame();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->kind(), engine::AdOverlay::Kind::Interstitial);
    // The tap comes within a few frames, long before the 1 s is over, so the close callback must
    // come from skipping. Unlike a video, an interstitial calls back when closed early.
    tapClose();
    frame();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DesktopAdvertTest, BackKeyQuits) {
    // A frame without the key first shows that stepping alone does not ask to quit.
    frame();
    EXPECT_FALSE(world().quitRequested());
    input->pressBackKey();
    frame();
    EXPECT_TRUE(world().quitRequested());
}

} // namespace

namespace {

/// The desktop host on its own, in a world with pointer input and canvas events; its replies are
/// read from its inbox.
class DesktopHostTest : public ::testing::Test {
protected:
    // The host posts its replies to the inbox set here. Members are built in the order world,
    // inbox, host, so both of the others exist before the host and outlive it.
    explicit DesktopHostTest(engine::InterstitialPacing pacing = {0, 0, 0}) : host(2.0f, 1.0f, pacing) {
        engine::Screen::setSize(1080, 1920);
        input = &world.addSystem<engine::Input>(world);
        world.addSystem<engine::EventSystem>(world);
        host.setListener(inbox);
    }

    void run(float seconds) {
        // The added 0.5 rounds to the nearest frame, so 0.1 s is 6 frames even if the float
        // product falls just short of 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.step(1.0f / 60.0f);
        }
    }
    // Taking the replies empties the inbox, so each check sees only what arrived since the one
    // before.
    std::vector<std::string> replies() { return inbox->takeAll(); }
    engine::AdOverlay* overlay() { return shownAdvert(world); }
    // An overlay that exists without covering the screen yet counts as not covered.
    bool covered() {
        engine::AdOverlay* shown = overlay();
        return shown && shown->covering();
    }

    engine::World world;
    std::shared_ptr<engine::HostInbox> inbox = std::make_shared<engine::HostInbox>();
    engine::DesktopHost host;
    engine::Input* input = nullptr;
};

class PacedDesktopHostTest : public DesktopHostTest {
protected:
    // Uses the default pacing instead of zeros; the tests below expect a long wait before the
    // first interstitial, a gap between two, and a short delay after a request.
    PacedDesktopHostTest() : DesktopHostTest(engine::InterstitialPacing{}) {}
};

// Command 6 asks for a video and is answered by 8; command 7 asks for an interstitial and is
// answered by 9.
const std::string kVideo = R"({"cmd":"6"})";
const std::string kInterstitial = R"({"cmd":"7"})";

TEST_F(DesktopHostTest, EveryRequestGetsExactlyOneReplyEvenWhileAnAdvertShows) {
    struct Case {
        const char* name;
        std::string first, second;
        std::string secondReply; // at once, while the first still shows
        std::string firstReply;  // when the first runs out
    };
    const Case cases[] = {
        {"video over video", kVideo, kVideo, R"({"cmd":"8","flag":"0"})", R"({"cmd":"8","flag":"1"})"},
        {"interstitial over video", kVideo, kInterstitial, R"({"cmd":"9","flag":"0"})",
         R"({"cmd":"8","flag":"1"})"},
        {"video over interstitial", kInterstitial, kVideo, R"({"cmd":"8","flag":"0"})",
         R"({"cmd":"9","flag":"1"})"},
        {"interstitial over interstitial", kInterstitial, kInterstitial, R"({"cmd":"9","flag":"0"})",
         R"({"cmd":"9","flag":"1"})"},
    };
    // All cases share one host, so each has to end with no overlay and an empty inbox. The second
    // request is answered without a frame in between, the first has run out by 2.5 s, and the last
    // second catches any late or doubled reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.send(c.first);
        run(0.5f);
        ASSERT_TRUE(covered());
        host.send(c.second);
        EXPECT_EQ(replies(), std::vector<std::string>{c.secondReply});
        run(2.0f);
        EXPECT_EQ(replies(), std::vector<std::string>{c.firstReply});
        EXPECT_FALSE(overlay());
        run(1.0f);
        EXPECT_TRUE(replies().empty());
    }
    // Commands that show nothing get no reply.
    for (const char* other :
         {R"({"cmd":"2","exit":"0"})", R"({"cmd":"10"})", R"({"cmd":"11"})", "not json"}) {
        host.send(other);
        run(0.1f);
        EXPECT_TRUE(replies().empty()) << other;
        EXPECT_FALSE(overlay()) << other;
    }
}

TEST_F(DesktopHostTest, WhileAnAdvertShowsGameTimeStandsStillItIsSilentAndTouchesReachOnlyIt) {
    auto recording = std::make_unique<engine::RecordingAudio>(world.time());
    // The reference is taken before the pointer is moved away; moving a unique_ptr leaves the
    // object where it is, so it stays valid.
    engine::RecordingAudio& sound = *recording;
    auto& audio = world.addSystem<engine::AudioSystem>(std::move(recording));
    audio.setMasterVolume(0.7f);
    // A full-screen button of the game under the advert, and each kind of game timer.
    engine::GameObject& canvas = world.createObject("Game Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();
    engine::GameObject& area = world.createObject("Touch", &canvas.transform());
    area.addComponent<engine::RectTransform>().stretch();
    area.addComponent<engine::Image>();
    int gameTaps = 0;
    area.addComponent<engine::Button>().onClick.addListener([&] { ++gameTaps; });
    engine::GameObject& timers = world.createObject("Timers");
    auto& owner = timers.addComponent<engine::RectTransform>();
    bool delayed = false, routineDone = false;
    owner.invoke("Later", 1.0f, [&] { delayed = true; });
    // The lambda captures nothing and takes `done` as a parameter. The closure is a temporary that
    // is gone when the routine resumes, so captures would dangle, while a parameter lives in the
    // routine's own frame.
    owner.startRoutine([](bool& done) -> engine::Routine {
        co_await engine::WaitSeconds{1.0f};
        done = true;
    }(routineDone));
    world.tweens().play(engine::tweenMoveX(timers.transform(), 10.0f, 1.0f));

    run(0.5f);
    const double before = world.time().time;
    const float x = timers.transform().position().x;
    host.send(kVideo);
    run(0.1f);
    ASSERT_TRUE(covered());
    const engine::Vec2 middle{540, 1300};
    input->pressPointer(middle);
    run(0.1f);
    input->releasePointer(middle);
    // The advert has now been up for 1.9 of its 2 s. Had game time gone on, it would stand near
    // 2.4 s and both 1 s timers would have fired.
    run(1.7f);
    EXPECT_NEAR(world.time().time, before, 1.0 / 60 + 1e-6) << "game time stood still";
    // The tolerance allows for one frame slipping through before the advert covers the screen: 10
    // units a second is about 0.17 in 1/60 s.
    EXPECT_NEAR(timers.transform().position().x, x, 0.2f);
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(routineDone);
    EXPECT_EQ(gameTaps, 0) << "the touch reached only the advert";
    EXPECT_EQ(sound.masterVolume(), 0.0f) << "silent under the advert";

    run(0.5f); // the video ends and the game goes on
    EXPECT_FALSE(covered());
    EXPECT_FLOAT_EQ(sound.masterVolume(), 0.7f);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"8","flag":"1"})"});
    // Game time was 0.5 s before the advert and gains about 0.4 s after it, so these 0.6 s carry
    // it past the 1 s mark.
    run(0.6f);
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(routineDone);
    input->pressPointer(middle);
    run(0.1f);
    input->releasePointer(middle);
    run(0.1f);
    EXPECT_EQ(gameTaps, 1);

    // The player's mute outlasts an advert.
    audio.setMuted(true);
    host.send(kVideo);
    run(3.0f);
    EXPECT_FALSE(covered());
    EXPECT_EQ(sound.masterVolume(), 0.0f);
    audio.setMuted(false);
    EXPECT_FLOAT_EQ(sound.masterVolume(), 0.7f);
}

TEST_F(PacedDesktopHostTest, InterstitialsAreRareAndComeAMomentAfterTheRequest) {
    host.send(kInterstitial);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"9","flag":"0"})"})
        << "none in the first minutes";
    EXPECT_FALSE(overlay());
    host.send(kVideo);
    run(0.1f);
    EXPECT_TRUE(covered()) << "rewarded videos are the player's choice: never held back";
    run(2.0f);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"8","flag":"1"})"});

    // More than 182 s have passed by now, so the first interstitial is allowed.
    run(180.0f);
    host.send(kInterstitial);
    // The two checks place the delay between 0.7 s and 0.9 s after the request.
    run(0.7f);
    EXPECT_FALSE(covered()) << "what was on screen stays seen a moment";
    run(0.2f);
    ASSERT_TRUE(covered());
    run(1.0f);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"9","flag":"1"})"});

    run(60.0f);
    host.send(kInterstitial);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"9","flag":"0"})"}) << "at most one per 90 s";
    // Together with the 60 s above, this brings the time since the last interstitial just past 90
    // s.
    run(30.0f);
    host.send(kInterstitial);
    run(1.0f);
    EXPECT_TRUE(covered());
}

TEST_F(PacedDesktopHostTest, ARequestWhileAnInterstitialWaitsTakesItsPlace) {
    run(181.0f);
    host.send(kInterstitial);
    // 0.3 s is within the delay, so the interstitial is accepted but not yet visible. The video
    // then replaces it, and the interstitial is answered with flag 0 at once.
    run(0.3f);
    host.send(kVideo);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"9","flag":"0"})"});
    run(0.1f);
    ASSERT_TRUE(covered());
    EXPECT_EQ(overlay()->kind(), engine::AdOverlay::Kind::RewardedVideo);
    run(2.0f);
    EXPECT_EQ(replies(), std::vector<std::string>{R"({"cmd":"8","flag":"1"})"});
    // The interstitial that never showed does not count against the next one.
    host.send(kInterstitial);
    // 1 s is longer than the delay but shorter than delay and advert together, so the interstitial
    // is on screen at this point.
    run(1.0f);
    EXPECT_TRUE(covered());
}

} // namespace
