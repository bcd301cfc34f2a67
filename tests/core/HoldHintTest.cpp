// The hold-to-drive hint of the run, as the player sees it on the game scene: it comes back when the
// taxi stands waiting for a hold (after a drop-off, before the finish), goes at once with a hold, and
// stays away while a passenger gets in, after the finish and over the level-end panel.

#include "screens/HoldHint.h"

#include "bot/AutoPlayer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scene_view.h"
#include "screens/GameOverPanelControl.h"
#include "shared/RoadAhead.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace scene_view;

class HoldHintTest : public SceneViewTest {
protected:
    static TargetWalker& taxi() { return *GameManager::Instance->Car; }
    static HoldHint& hint() { return *GameCanvasControl::Instance->gameObject().getComponent<HoldHint>(); }
    /// What the player sees of the hint: on screen and drawn at least half opaque.
    static bool hintSeen() {
        const engine::Image* image = hint().Hint.get();
        return image && image->gameObject().activeInHierarchy() && image->drawColor().a > 0.45f;
    }
    engine::Input& input() { return *world_->system<engine::Input>(); }
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) {
            world_->step(kFrame);
        }
        return done();
    }
    /// The first frame from now (within `seconds`) at which the hint is seen; negative if never.
    float secondsUntilSeen(float seconds) {
        for (int i = 0; i <= static_cast<int>(seconds / kFrame); ++i) {
            if (hintSeen()) {
                return static_cast<float>(i) * kFrame;
            }
            world_->step(kFrame);
        }
        return -1;
    }
    /// Starts `level` on a `width` x `height` screen and lets the splash go.
    void startLevel(int level, int width = 540, int height = 960) {
        engine::Screen::setSize(width, height);
        engine::prefs().setInt("CurrentLevel", level);
        newWorld(5);
        world_->loadSceneNow(kStartScene);
        run(4.5f);
        ASSERT_NE(GameCanvasControl::Instance->gameObject().getComponent<HoldHint>(), nullptr);
    }
    /// Drives with the bot until `done`, then lets go.
    void driveUntil(const std::function<bool()>& done) {
        AutoPlayer bot(*world_);
        for (int i = 0; i < static_cast<int>(120 / kFrame) && !done(); ++i) {
            bot.beforeFrame();
            world_->step(kFrame);
        }
        input().releasePointer(kMiddle);
        world_->step(kFrame);
        ASSERT_TRUE(done());
    }
    /// The screen rectangle, in pixels with y down, of the taxi's body.
    static engine::Rect taxiOnScreen() {
        const engine::Camera& camera = *engine::Camera::main(*engine::World::current());
        const Vec2 screen = screenSize();
        const engine::Transform& t = taxi().transform();
        const float a = t.rotation() * engine::kDegToRad, c = std::cos(a), s = std::sin(a);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec2 corner : {Vec2{-0.6f, -kTaxiHalf}, Vec2{0.6f, -kTaxiHalf}, Vec2{-0.6f, kTaxiHalf},
                                  Vec2{0.6f, kTaxiHalf}}) {
            const Vec3 at = t.position() + Vec3{corner.x * c - corner.y * s, corner.x * s + corner.y * c, 0};
            const Vec2 p = camera.worldToScreen(at, screen);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    /// Whether the hint lies over the taxi or over the road it drives next (the next 12 units).
    static bool hintCoversTaxiOrRoadAhead() {
        const engine::Rect own =
            hint().Hint->gameObject().getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect car = taxiOnScreen();
        if (own.x < car.xMax() && car.x < own.xMax() && own.y < car.yMax() && car.y < own.yMax()) {
            return true;
        }
        const engine::Camera& camera = *engine::Camera::main(*engine::World::current());
        RoadAhead road;
        const std::vector<Vec3> way = road.from(taxi(), 12);
        for (std::size_t i = 1; i < way.size(); ++i) {
            for (float f = 0; f < 1; f += 0.1f) {
                const Vec3 p = way[i - 1] + (way[i] - way[i - 1]) * f;
                if (own.contains(camera.worldToScreen(p, screenSize()))) {
                    return true;
                }
            }
        }
        return false;
    }

    static Vec2 screenSize() {
        return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    }

    static constexpr Vec2 kMiddle{270, 600};
};

TEST_F(HoldHintTest, AfterTheLastDropOffTheHintShowsUntilAHoldAndTheFinishEndsIt) {
    ASSERT_NO_FATAL_FAILURE(startLevel(1));
    EXPECT_FALSE(hintSeen()) << "the home screen has its own hint";
    run(2);
    EXPECT_FALSE(hintSeen()) << "not before the first touch";
    input().pressPointer(kMiddle);
    world_->step(kFrame);
    // To the only passenger: the hint stays away while the taxi waits for the passenger to get in.
    driveUntil([] { return taxi().stopAction && !taxi().dropAction; });
    EXPECT_LT(secondsUntilSeen(0), 0);
    bool seenAtPickUp = false;
    ASSERT_TRUE(runUntil(
        [&] {
            seenAtPickUp = seenAtPickUp || hintSeen();
            return taxi().menPicked == 1 && !taxi().stopAction;
        },
        15))
        << "the passenger got in";
    EXPECT_FALSE(seenAtPickUp) << "at a pick-up the taxi waits for the passenger, not for the player";

    driveUntil([] { return taxi().MenDropped == 1 && !taxi().stopAction; });
    const float seenAfter = secondsUntilSeen(3);
    EXPECT_GE(seenAfter, 0.5f) << "not at once";
    EXPECT_LE(seenAfter, 1.5f) << "the taxi waits before the finish: the hint says why";
    EXPECT_FALSE(hintCoversTaxiOrRoadAhead());
    run(3);
    EXPECT_TRUE(hint().Showing()) << "it stays while the taxi waits";
    EXPECT_FALSE(hintCoversTaxiOrRoadAhead());

    input().pressPointer(kMiddle);
    world_->step(kFrame);
    EXPECT_FALSE(hint().Showing()) << "a hold hides it at once";
    ASSERT_TRUE(runUntil([] { return taxi().LevelComplete; }, 10));
    input().releasePointer(kMiddle);
    EXPECT_LT(secondsUntilSeen(4), 0) << "not after the finish, nor over the level-end panel";
}

TEST_F(HoldHintTest, AMidLevelDropOffShowsItAndAQuickTapHidesIt) {
    const Aspect shapes[] = {{"9:16", 540, 960}, {"long", 540, 1170}, {"wide", 720, 960}};
    for (const Aspect& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_NO_FATAL_FAILURE(startLevel(2, shape.width, shape.height));
        input().pressPointer(kMiddle);
        world_->step(kFrame);
        driveUntil([] { return taxi().MenDropped == 1 && !taxi().stopAction; });
        ASSERT_FALSE(taxi().GameOver);
        const float seenAfter = secondsUntilSeen(3);
        EXPECT_GE(seenAfter, 0.5f);
        EXPECT_LE(seenAfter, 1.5f);
        EXPECT_FALSE(hintCoversTaxiOrRoadAhead());
        // A tap shorter than a frame rolls the taxi on, and the hint goes with it.
        input().pressPointer(kMiddle);
        input().releasePointer(kMiddle);
        world_->step(kFrame);
        EXPECT_FALSE(hint().Showing());
        run(1);
        EXPECT_GT(taxi().m_speed, 0);
        EXPECT_FALSE(hintSeen()) << "the taxi rolls on: nothing to hold for";
    }
}

} // namespace
