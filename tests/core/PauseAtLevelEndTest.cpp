// Pausing around the end of a level (the last drop-off, the finish line, the level-end panel) and going
// on with a tap: the level ends and the tap on the panel starts the next level.

#include "level/GenerateRoad.h"
#include "scene_view.h"
#include "screens/GameOverPanelControl.h"
#include "traffic/CrossingControl.h"

#include <functional>
#include <string>

namespace {

using namespace scene_view;

class PauseAtLevelEnd : public SceneViewTest {
protected:
    TargetWalker& taxi() { return *GameManager::Instance->Car; }
    /// A press and its release before the next frame: a quick tap.
    void tap(Vec2 at) {
        auto* input = world_->system<engine::Input>();
        input->pressPointer(at);
        input->releasePointer(at);
        world_->step(kFrame);
    }
    /// Steps until `done` holds, at most `seconds`; whether it came.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) {
            world_->step(kFrame);
        }
        return done();
    }
};

TEST_F(PauseAtLevelEnd, ATapAfterThePauseEndsTheLevelAndTheNextOneStarts) {
    const Vec2 middle{270, 600};
    const struct {
        const char* when;
        std::function<bool(const TargetWalker&)> moment;
    } cases[] = {
        {"rolling to the last stop", [](const TargetWalker& t) { return t.dropAction && !t.stopAction; }},
        {"at the last stop",
         [dropping = false](const TargetWalker& t) mutable {
             dropping = dropping || t.dropAction;
             return dropping && t.stopAction;
         }},
        {"on the finish line", [](const TargetWalker& t) { return t.LevelComplete; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        engine::Screen::setSize(540, 960);
        engine::prefs().setInt("CurrentLevel", 1);
        newWorld(1);
        world_->loadSceneNow(kStartScene);
        run(4.5f);
        // No cross traffic: the taxi is held through the level.
        for (const auto& placed : GameManager::Instance->RG->record().crossings) {
            placed.object->getComponent<CrossingControl>()->destoryTheCrossingCar();
        }
        auto* input = world_->system<engine::Input>();
        input->pressPointer(middle);
        ASSERT_TRUE(runUntil([&] { return c.moment(taxi()); }, 60));
        // P: the game stands still while paused; the finger comes off meanwhile.
        world_->sendApplicationPause(true);
        input->releasePointer(middle);
        world_->sendApplicationPause(false);
        // The fare is paid at the last stop; then a tap goes on.
        ASSERT_TRUE(runUntil([&] { return taxi().MenDropped == 1 && !taxi().stopAction; }, 20));
        run(0.5f);
        tap(middle);
        EXPECT_TRUE(runUntil([&] { return taxi().LevelComplete; }, 10)) << "the taxi stays before the finish";
        GameOverPanelControl* panel = GameOverPanelControl::Instance;
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(runUntil([&] { return panel->LevelCompleteButton->activeInHierarchy(); }, 5));
        run(0.5f);
        tap(middle);
        run(0.5f);
        EXPECT_EQ(engine::prefs().getInt("CurrentLevel"), 2);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_FALSE(taxi().LevelComplete) << "level 2 waits for its first touch";
    }
}

} // namespace
