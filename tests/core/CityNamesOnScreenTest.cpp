// The city's name on the banner and the intro panel of the game scene is the content's name in the
// player's language (the intro's in capitals).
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
#include "tests/engine/scoped_services.h"
#include "text/LangMgr.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

TEST(CityNamesOnScreen, BannerAndIntroNameTheCityInThePlayersLanguage) {
    ContentErrors errors;
    const GameData data = GameData::load(kSourceRoot, errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
    // Held in an optional so that the test can end these services before its last lines, not only
    // at the end of its scope.
    std::optional<engine::test::ScopedServices> services(std::in_place);
    services->use(std::make_unique<engine::ScriptedHost>());
    engine::Screen::setSize(1080, 1920);
    // Chinese has no capitals, so banner and intro agree there; only the English rows tell the two
    // apart. Levels 1 and 95 both expect New York, so a city may come back at a later level.
    const struct {
        int level;
        bool english;
        const char* banner;
        const char* intro;
    } cases[] = {{1, false, "纽约", "纽约"},      {7, false, "伦敦", "伦敦"},
                 {15, false, "开罗", "开罗"},     {25, false, "比萨", "比萨"},
                 {75, false, "旧金山", "旧金山"}, {85, false, "里约热内卢", "里约热内卢"},
                 {95, false, "纽约", "纽约"},     {1, true, "New York", "NEW YORK"},
                 {25, true, "Pisa", "PISA"},      {85, true, "Rio de Janeiro", "RIO DE JANEIRO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.english ? " in English" : " in Chinese"));
        // Level and language are stored before the world is built and the scene loaded, so that
        // the scene starts with them. Each case gets a world of its own with the same seed, and
        // nothing of the previous case's scene is carried over.
        engine::prefs().setInt("CurrentLevel", c.level);
        engine::prefs().setInt(LangMgr::kLanguageKey, c.english ? 1 : 0);
        auto world = std::make_unique<engine::World>(engine::World::Options{.seed = 3});
        installGameSystems(*world, nullptr, nullptr);
        registerGameScenes(*world, data);
        world->loadSceneNow(kGameScene);
        for (int i = 0; i < 3; ++i) {
            world->step(1.0f / 60);
        }
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        ASSERT_NE(hud, nullptr);
        // The two fields differ only by their ending: CityNameTextUI is the banner, CityNameText
        // the intro panel.
        EXPECT_EQ(hud->CityNameTextUI->text, c.banner);
        EXPECT_EQ(hud->CityNameText->text, c.intro);
    }
    // The language manager and the screen size are shared by the whole process. The scoped
    // services go first, so that the language is read again without this test's preferences in
    // place.
    services.reset();
    LangMgr::Instance().useStoredLanguage();
    engine::Screen::setSize(540, 960);
}

} // namespace
