// The city's name on the banner and the intro panel of the game scene is the content's Chinese name.
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "shared/ContentErrors.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The build supplies the source directory, so the content is found whatever directory the test is
// started from.
const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

TEST(CityNamesOnScreen, BannerAndIntroNameTheCityInChinese) {
    ContentErrors errors;
    const GameData data = GameData::load(kSourceRoot, errors);
    // Checked before any global is replaced, so bad content ends the test with nothing to restore.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    auto previousPrefs = engine::installPrefs(engine::PrefStore::inMemory());
    auto previousHost = engine::installNativeHost(std::make_unique<engine::ScriptedHost>());
    engine::Screen::setSize(1080, 1920);
    const struct {
        int level;
        const char* name;
    } cases[] = {{1, "纽约"},    {7, "伦敦"},        {15, "开罗"}, {25, "比萨"},
                 {75, "旧金山"}, {85, "里约热内卢"}, {95, "纽约"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before the scene is loaded, because the level is passed to it only through this
        // preference.
        engine::prefs().setInt("CurrentLevel", c.level);
        // A new world for each level keeps the scene of one case out of the next, and the fixed
        // seed makes runs repeatable.
        auto world = std::make_unique<engine::World>(engine::World::Options{.seed = 3});
        installGameSystems(*world, nullptr, nullptr);
        registerGameScenes(*world, data);
        world->loadSceneNow(kGameScene);
        for (int i = 0; i < 3; ++i) {
            world->step(1.0f / 60);
        }
        // Fetched again in each pass, since the canvas belongs to the world just built.
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->CityNameTextUI->text, c.name);
        EXPECT_EQ(hud->CityNameText->text, c.name);
    }
    // The host, the preferences and the screen size are global to the process, so they are put
    // back for later tests.
    engine::installNativeHost(std::move(previousHost));
    engine::installPrefs(std::move(previousPrefs));
    engine::Screen::setSize(540, 960);
}

} // namespace
