#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/desktop_host.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/platform/BridgeFixture.h"

namespace {

/// The bridge served by the desktop host, with input and canvas events as in the running game.
class DesktopAdvertTest : public BridgeFixture {
protected:
    DesktopAdvertTest() {
        previous_ = engine::installNativeHost(std::make_unique<engine::DesktopHost>(2.0f, 1.0f));
        engine::Screen::setSize(1080, 1920);
        input = &world().addSystem<engine::Input>(world());
        world().addSystem<engine::EventSystem>(world());
        bridge = &makeBridge();
    }
    ~DesktopAdvertTest() override { world().destroy(bridge->gameObject()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    engine::AdOverlay* overlay() {
        for (engine::GameObject* o : world().objects()) {
            if (auto* found = o->getComponent<engine::AdOverlay>(); found && !o->destroyed()) {
                return found;
            }
        }
        return nullptr;
    }
    /// Taps the overlay's close button through the pointer, as a player would.
    void tapClose() {
        engine::GameObject* close = nullptr;
        for (engine::GameObject* o : world().objects()) {
            if (o->name() == "CloseButton" && !o->destroyed()) {
                close = o;
            }
        }
        ASSERT_NE(close, nullptr);
        const engine::Vec2 at = close->getComponent<engine::RectTransform>()->screenPosition();
        input->pressPointer(at);
        frame();
        input->releasePointer(at);
        frame();
    }

    engine::Input* input = nullptr;
    AdsManagerInfo* bridge = nullptr;

private:
    std::unique_ptr<engine::NativeHost> previous_;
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
    frames(10);
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopAdvertTest, ClosingTheVideoEarlyGivesNoReward) {
    int rewards = 0;
    bridge->PlayAdsVideo([&] { ++rewards; });
    frames(30);
    tapClose();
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
    tapClose();
    frame();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DesktopAdvertTest, BackKeyQuits) {
    frame();
    EXPECT_FALSE(world().quitRequested());
    input->pressBackKey();
    frame();
    EXPECT_TRUE(world().quitRequested());
}

} // namespace
