/*
 * Runs the device set-up against a small made-up game scene and checks what it changes: camera
 * size and tall-screen layout, the order of the praise texts, memory release and the VIP gift.
 * Each test loads scene 1, which builds the objects, then links the surviving DeviceSupport to the
 * new HUD, calls its set-up and steps one frame. DeviceSupport lives on across scene loads while
 * the HUD and manager are made anew, so state shared between levels is read from its Instance.
 */
#include "platform/DeviceSupport.h"

#include "core/GameManager.h"
#include "engine/core/application.h"
#include "engine/core/binary_date_time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/memory.h"
#include "engine/store/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "screens/GameCanvasControl.h"
#include "tests/engine/scoped_services.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kPraise = {"Thanks", "Excellent",    "Nice Driving",
                                          "5 Star", "Professoinal", "Worth it"};

/// The game scene as far as the device support sees it: itself, a main camera, a HUD with its praise
/// texts and pick-up panel (at y 0), and the manager with a hidden gift panel.
void buildGameScene(engine::World& w) {
    w.createObject("DeviceSupport").addComponent<DeviceSupport>();
    w.createObject("Main Camera").addComponent<engine::Camera>();
    auto& hudObject = w.createObject("GameCanvas");
    auto& hud = hudObject.addComponent<GameCanvasControl>();
    hud.InspirationTexts = kPraise;
    auto& panel = w.createObject("PickUpPanel", &hudObject.transform());
    panel.addComponent<engine::RectTransform>();
    hud.PickUpPanel = engine::Ref<engine::GameObject>(panel);
    auto& manager = w.createObject("GameManager").addComponent<GameManager>();
    auto& gift = w.createObject("VIPGiftPanel");
    // Hidden at the start, so a panel found active later was shown by the code under test.
    gift.setActive(false);
    manager.VIPGiftPanel = engine::Ref<engine::GameObject>(gift);
}

class DeviceSupportTest : public ::testing::Test {
protected:
    DeviceSupportTest() { world_->registerScene(1, "game", buildGameScene); }
    ~DeviceSupportTest() override {
        // The screen size is global and outlives the world, so it is put back for the tests that
        // follow.
        world_.reset();
        engine::Screen::setSize(540, 960);
    }

    /// Loads the game scene and runs the per-level set-up as the scene set-up does, then one frame.
    void loadLevel() {
        world_->loadSceneNow(1);
        // After a second load, Instance is still the object from the first scene, so it must be
        // pointed at the new HUD before the set-up uses it.
        DeviceSupport::Instance->GCC = engine::Ref<GameCanvasControl>(GameCanvasControl::Instance);
        DeviceSupport::Instance->setUpDeviceSupport();
        world_->step(engine::Time::kDefaultFixedDeltaTime);
    }
    static float pickUpPanelY() {
        return GameCanvasControl::Instance->PickUpPanel->getComponent<engine::RectTransform>()
            ->anchoredPosition.y;
    }
    static bool giftShown() { return GameManager::Instance->VIPGiftPanel->activeSelf(); }

    engine::test::ScopedServices services_;
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

TEST_F(DeviceSupportTest, CameraSizeAndTallLayoutFollowTheScreen) {
    struct Case {
        int width, height;
        float cameraSize;
        bool longDevice;
        float panelY;
    };
    // The expected size is 4.5 times height over width, but at least 8: 1080x2160 gives 9,
    // 1000x1900 gives 8.55, and 1536x2048 would give 6 and is held at 8. A ratio of 2 counts as a
    // long device, 1.9 does not.
    for (Case c : {Case{1080, 1920, 8.0f, false, 0}, Case{1080, 2160, 9.0f, true, -50},
                   Case{1536, 2048, 8.0f, false, 0}, Case{1000, 1900, 8.55f, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new world for each case keeps the DeviceSupport of the last case from living on, and
        // the scene has to be registered again.
        world_ = std::make_unique<engine::World>();
        world_->registerScene(1, "game", buildGameScene);
        engine::Screen::setSize(c.width, c.height);
        loadLevel();
        EXPECT_NEAR(engine::Camera::main(*world_)->orthographicSize, c.cameraSize, 1e-4);
        EXPECT_EQ(DeviceSupport::Instance->longDevice, c.longDevice);
        EXPECT_EQ(pickUpPanelY(), c.panelY);
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    }
}

TEST_F(DeviceSupportTest, PraiseOrderIsShuffledOnceAndKeptAcrossLevels) {
    loadLevel();
    DeviceSupport* support = DeviceSupport::Instance;
    const auto first = GameCanvasControl::Instance->InspirationTexts;
    EXPECT_TRUE(support->InspireTextShuffled);
    // A shuffle may return the original order by chance, so the test asks for the same texts in
    // any order, not for a changed one.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), kPraise.begin(), kPraise.end()));
    EXPECT_EQ(support->InspirationTexts, first);

    loadLevel();
    EXPECT_EQ(DeviceSupport::Instance, support) << "the second scene's copy removed itself";
    EXPECT_EQ(GameCanvasControl::Instance->InspirationTexts, first) << "the new HUD gets the kept order";

    support->ReshuffleInspireText();
    const auto reshuffled = support->InspirationTexts;
    loadLevel();
    EXPECT_EQ(GameCanvasControl::Instance->InspirationTexts, reshuffled);
}

TEST_F(DeviceSupportTest, MemoryIsReleasedAfterEverySceneLoadWhileActive) {
    int releases = 0;
    // The releaser refers to a local counter, so it has to be removed before the test returns.
    const auto id = engine::addMemoryReleaser([&] { ++releases; });
    loadLevel();
    EXPECT_EQ(releases, 1);
    loadLevel();
    EXPECT_EQ(releases, 2);
    DeviceSupport::Instance->gameObject().setActive(false);
    // The scene is loaded directly, without the per-level set-up, so only the load itself could
    // cause a release.
    world_->loadSceneNow(1);
    EXPECT_EQ(releases, 2) << "no longer listening once deactivated";
    engine::removeMemoryReleaser(id);
}

TEST_F(DeviceSupportTest, VipGiftComesAtEighteenHoursAtStart) {
    struct Case {
        int vip;
        double hoursAgo; // negative: "sysString" left empty
        bool gift;
    };
    // The 18.0 case sits on the limit: a little time passes between making the stamp and reading
    // it, so at least 18 h have gone by. With VIP at 0 even 30 h bring no gift.
    for (Case c : {Case{1, 18.5, true}, Case{1, 18.0, true}, Case{1, 17.9, false}, Case{1, 17.5, false},
                   Case{0, 30, false}, Case{1, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.vip) + " " + std::to_string(c.hoursAgo));
        world_ = std::make_unique<engine::World>();
        world_->registerScene(1, "game", buildGameScene);
        // The store is shared by all cases, so each one writes both keys before the level loads.
        engine::prefs().setInt("VIP", c.vip);
        std::string stamp;
        if (c.hoursAgo >= 0) {
            // Fractional hours become clock ticks: 18.5 h is 66600 s before now.
            const auto then = std::chrono::system_clock::now() -
                              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double, std::ratio<3600>>(c.hoursAgo));
            stamp = engine::binary_date_time::toText(then);
        }
        engine::prefs().setString("sysString", stamp);
        loadLevel();
        EXPECT_EQ(giftShown(), c.gift);
        EXPECT_EQ(engine::prefs().getString("sysString") != stamp, c.gift) << "a gift stores the new moment";
    }
}

} // namespace
