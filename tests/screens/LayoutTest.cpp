// Every text the player can see, on the in-game display, the home screen, the settings, the level-end
// views, the garage, the VIP panels and the desktop's advert, store and leaderboard screens, stays on the
// screen and inside its own box at 9:16, 1:2 and 3:4, in Chinese and in English, every glyph drawn; the
// English game shows no Chinese word but the language button's.
#include "audio/SettingsPanelControl.h"
#include "core/GameScene.h"
#include "engine/render/text_raster.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/leaderboard_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/CarCatalogue.h"
#include "garage/GarageArt.h"
#include "garage/GarageScreens.h"
#include "garage/VIPPurchaseOverlay.h"
#include "screens_fixture.h"
#include "shared/ContentErrors.h"
#include "tests/text/chinese_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using screens_test::ScreensScene;

namespace {

// Content and art are read from the source tree named by the build's macro, so the tests load the
// game's own files rather than copies placed beside the test program.
const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

struct Size {
    int width, height;
};
// One test case: a window size in pixels and the language the game runs in.
struct Shape {
    Size size;
    bool english;
};
// 540x960 is 9:16, 540x1080 is 1:2 and 720x960 is 3:4. Each comes in both languages because the
// same text differs in length and wraps differently.
constexpr Shape kShapes[] = {{{540, 960}, false}, {{540, 1080}, false}, {{720, 960}, false},
                             {{540, 960}, true},  {{540, 1080}, true},  {{720, 960}, true}};

/// Screen-pixel bounds.
struct Box {
    float left, top, right, bottom;
};

// Takes all four corners through the transform and keeps the extremes, so a mirrored or turned
// element still gives left <= right and top <= bottom. For a turned element this is the enclosing
// box: 100x20 turned by 90 degrees gives 20x100. The start values are inverted so that the first
// corner replaces them.
Box screenBox(const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Affine2 m = rt.localToScreen();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2 corner :
         {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y}, engine::Vec2{r.x, r.y + r.height},
          engine::Vec2{r.x + r.width, r.y + r.height}}) {
        const engine::Vec2 p = m.apply(corner);
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Climbs to the root and puts each parent's name in front, giving for example
// "Canvas/Panel/Label". Failure messages use it, since an object's own name may occur many times.
std::string path(const engine::GameObject& o) {
    std::string out = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
        out = t->gameObject().name() + "/" + out;
    }
    return out;
}

/// Checks every visible text of the world: its box wholly on the screen (or wholly off it), its letters
/// inside its box (a line may stand a little taller than a tight box; more lines than the box holds would
/// spill over).
int checkVisibleTexts(const engine::World& world, const std::string& view) {
    // Read from the running language manager and not from the test parameter, so texts are judged
    // by the language in force at the call.
    const bool english = !LangMgr::Instance().chinese();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Counts only the texts that pass every skip below. Callers compare it with a minimum, because
    // a view that never opened would otherwise pass with nothing checked.
    int checked = 0;
    for (const engine::GameObject* o : world.objects()) {
        const auto* text = o->getComponent<engine::Text>();
        const auto* rt = o->getComponent<engine::RectTransform>();
        if (!text || !rt || !o->activeInHierarchy() || text->text.empty() || text->drawColor().a <= 0.01f) {
            continue;
        }
        // The determinant is the factor by which area grows, so its root is the scale of a length;
        // fabs allows for mirrored elements. A scale of 0.5 both ways has determinant 0.25 and
        // gives 0.5 again. The size is then rounded to half pixels: 33 units at scale 0.7 are
        // 23.1, which becomes 23.0.
        const float scale = std::sqrt(std::fabs(rt->localToScreen().determinant()));
        const float pixels = std::round(text->fontSize * scale * 2) / 2;
        if (pixels < 1) {
            continue; // popped down to nothing
        }
        SCOPED_TRACE(view + ": " + path(*o) + " \"" + text->text + "\"");
        const Box box = screenBox(*rt);
        // Only a box wholly outside is skipped. One that crosses an edge by more than the
        // half-pixel tolerance goes on to fail the checks below.
        if (box.right <= 0 || box.left >= w || box.bottom <= 0 || box.top >= h) {
            continue; // parked off the screen (a panel before it slides in, a page scrolled away)
        }
        EXPECT_GE(box.left, -0.5f);
        EXPECT_GE(box.top, -0.5f);
        EXPECT_LE(box.right, w + 0.5f);
        EXPECT_LE(box.bottom, h + 0.5f);
        engine::TextRequest request;
        request.text = text->text;
        request.pixelSize = pixels;
        request.bold = text->bold;
        // Width 0 means no wrapping, so a text that does not wrap is measured at its full length
        // and the width check catches it running out of its box.
        request.wrapWidth = text->wrap ? std::floor(box.right - box.left) : 0.0f;
        request.lineSpacing = text->lineSpacing;
        request.outline = text->outline;
        const engine::TextImage image = engine::rasterizeText(request);
        EXPECT_LE(static_cast<float>(image.width), box.right - box.left + 2);
        // Half a font size of slack lets a tight single line pass but not an extra line. At 20
        // pixels in a box 24 high the limit is 34, which two lines of about 20 each exceed.
        EXPECT_LE(static_cast<float>(image.height), box.bottom - box.top + 0.5f * pixels);
        EXPECT_EQ(image.unknownGlyphs, 0);
        // The exemption goes by the name of the direct parent, so the language button's label must
        // stay an immediate child of an object with exactly this name.
        if (english && o->transform().parent() &&
            o->transform().parent()->gameObject().name() != "LanguageButton") {
            EXPECT_FALSE(text_test::hasChinese(text->text)) << "left untranslated";
        }
        ++checked;
    }
    return checked;
}

// Runs each test once per entry of kShapes. Tests build their own ScreensScene from stored(),
// width() and height(), so no world is shared between cases.
class ScreenLayoutTest : public ::testing::TestWithParam<Shape> {
protected:
    /// A store in the case's language, with `stored` besides.
    static engine::PrefMap stored(engine::PrefMap values) {
        values[LangMgr::kLanguageKey] = GetParam().english ? 1 : 0;
        return values;
    }
    static int width() { return GetParam().size.width; }
    static int height() { return GetParam().size.height; }
    // The screen size is static state that outlives a test, so it is put back to 540x960 here;
    // googletest calls TearDown even after a failed ASSERT.
    void TearDown() override { engine::Screen::setSize(540, 960); }

    /// The garage and VIP screens of the real content, on a canvas of their own in the scene.
    GarageScreens buildGarage(ScreensScene& scene) {
        ContentErrors errors;
        catalogue_ = CarCatalogue::load(kSourceRoot, errors);
        const GarageArt art = GarageArt::load(kSourceRoot / "assets" / "art", errors);
        EXPECT_TRUE(catalogue_ && errors.empty());
        engine::GameObject& root = scene.world.createObject("Garage Canvas");
        screenCanvas(root, 2);
        return BuildGarageScreens(scene.world, root.transform(), *catalogue_, art);
    }

private:
    // Held by the fixture and not by buildGarage, so the catalogue handed to the screens outlives
    // the scene, which is a local of the test body.
    std::unique_ptr<CarCatalogue> catalogue_;
};

} // namespace

// A three-digit level and five-digit cash make the number texts wide. The display is checked first
// with the city panel up, then with it hidden and the passenger's call showing.
TEST_P(ScreenLayoutTest, IntroHomeScreenAndRunningDisplay) {
    ScreensScene scene(stored({{"CurrentLevel", 120}, {"Cash", 99999}}), width(), height());
    scene.passengers(5);
    scene.hud->cityInfoIndex = 9;
    // The longest city name of the content.
    scene.hud->cityName[9] = GetParam().english ? "Rio de Janeiro" : "里约热内卢";
    scene.hud->ActivateGameCanvas();
    scene.run(1.0f);
    EXPECT_GT(checkVisibleTexts(scene.world, "intro"), 8);
    scene.hud->HideCityPanel();
    scene.car->menPicked = 1;
    scene.hud->showPickUpPanel(0);
    scene.run(0.6f);
    EXPECT_GT(checkVisibleTexts(scene.world, "run"), 3);
    // Every passenger's call stands on one line of the pop-up.
    engine::Text& call = *scene.hud->PickUpText;
    for (const std::string& message : scene.hud->pickUpStrings) {
        call.text = message;
        call.fontSize = GameCanvasControl::pickUpFontSize(message);
        checkVisibleTexts(scene.world, "call");
        const float width = call.rectTransform()->rect().width;
        // One line is recognised by height: the message set with the box's width as wrap limit
        // must be as tall as the same message with no limit. Both measurements use the unscaled
        // font size and the local rect width, so the canvas scale does not enter.
        const int oneLine = engine::rasterizeText({.text = message, .pixelSize = call.fontSize}).height;
        EXPECT_EQ(
            engine::rasterizeText({.text = message, .pixelSize = call.fontSize, .wrapWidth = width}).height,
            oneLine)
            << message;
    }
}

// The passenger's call, fully popped up, stands wholly on the screen and nothing is drawn over it.
TEST_P(ScreenLayoutTest, CallPopUpOnTheScreenAndUncovered) {
    ScreensScene scene(stored({{"CurrentLevel", 3}}), width(), height());
    scene.passengers(3);
    scene.device->GCC = *scene.hud;
    scene.device->setUpDeviceSupport();
    scene.hud->ActivateGameCanvas();
    scene.run(0.5f);
    scene.hud->HideCityPanel();
    scene.run(1.0f);
    scene.car->menPicked = 1;
    scene.hud->showPickUpPanel(0);
    scene.run(0.6f);

    std::vector<engine::Canvas*> canvases;
    for (engine::GameObject* o : scene.world.objects()) {
        if (auto* canvas = o->getComponent<engine::Canvas>(); canvas && o->activeInHierarchy()) {
            canvases.push_back(canvas);
        }
    }
    // Puts the canvases in drawing order, lowest sorting order first. The stable sort keeps
    // canvases of equal order as the world lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    const engine::Transform& popUp = scene.hud->PickUpPanel->transform();
    // Starts at the graphic's own transform, so the panel itself and everything under it count as
    // part of the pop-up and not as cover.
    const auto inPopUp = [&](const engine::Graphic& g) {
        for (const engine::Transform* t = &g.transform(); t; t = t->parent()) {
            if (t == &popUp) {
                return true;
            }
        }
        return false;
    };
    // Empty until the walk reaches the pop-up's panel. Anything met earlier is drawn beneath it
    // and is ignored, so the test depends on walkCanvas visiting graphics in drawing order.
    std::optional<Box> call;
    std::vector<std::string> over;
    for (engine::Canvas* canvas : canvases) {
        engine::walkCanvas(
            *canvas, [&](engine::Graphic& g, const engine::Affine2&, engine::Rect, const engine::Rect*) {
                const Box box = screenBox(*g.rectTransform());
                if (&g.gameObject() == scene.hud->PickUpPanel.get()) {
                    // The comparisons are strict, so boxes that merely share an edge do not
                    // overlap: a call ending at x 440 and a graphic starting at 440 pass.
                    call = box;
                } else if (call && !inPopUp(g) && g.drawColor().a > 0.01f && box.left < call->right &&
                           call->left < box.right && box.top < call->bottom && call->top < box.bottom) {
                    over.push_back(path(g.gameObject()));
                }
            });
    }
    ASSERT_TRUE(call) << "the call is drawn";
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    EXPECT_GE(call->left, 0.0f);
    EXPECT_GE(call->top, 0.0f);
    EXPECT_LE(call->right, w);
    EXPECT_LE(call->bottom, h);
    // A panel still at scale zero would satisfy the four bounds above. This asks for real height,
    // more than 48 pixels on a 960-pixel screen.
    EXPECT_GT(call->bottom - call->top, h / 20) << "popped up";
    // The message is evaluated only when the check fails, that is when the list has a front
    // element.
    EXPECT_TRUE(over.empty()) << over.front() << " stands over the call";
}

// The pause and sound-off marks go where no button of the home screen, the display or the garage is.
TEST_P(ScreenLayoutTest, KeyMarkSpotCoversNoButton) {
    ScreensScene scene(stored({{"Cash", 99999}}), width(), height());
    const GarageScreens garage = buildGarage(scene);
    // buildGarage returns a value and so cannot use the ASSERT macros; it records load errors with
    // EXPECT, and the test stops here if there were some.
    ASSERT_FALSE(HasFailure());
    scene.hud->ActivateGameCanvas();
    for (const bool inGarage : {false, true}) {
        SCOPED_TRACE(inGarage ? "garage" : "home screen");
        garage.garagePanel->setActive(inGarage);
        scene.run(0.6f);
        // Asked anew in each pass, after the garage has been switched, so the spot is compared
        // with the buttons showing at that moment.
        const engine::Rect spot = scene.hud->keyMarkSpot();
        // Minimum sizes keep an empty spot from passing for want of overlap: on 540x960 it must be
        // wider than 54 pixels and taller than 19.2.
        EXPECT_GT(spot.width, 0.1f * static_cast<float>(engine::Screen::width()));
        EXPECT_GT(spot.height, 0.02f * static_cast<float>(engine::Screen::height()));
        EXPECT_GE(spot.x, 0.0f);
        EXPECT_GE(spot.y, 0.0f);
        EXPECT_LE(spot.xMax(), static_cast<float>(engine::Screen::width()));
        int buttons = 0;
        for (const engine::GameObject* o : scene.world.objects()) {
            const auto* rt = o->getComponent<engine::RectTransform>();
            if (!o->getComponent<engine::Button>() || !rt || !o->activeInHierarchy()) {
                continue;
            }
            const Box b = screenBox(*rt);
            // A button shrunk to a point inside the spot would still satisfy the strict overlap
            // test below and be reported, though the player sees nothing there.
            if (b.right - b.left < 1 || b.bottom - b.top < 1) {
                continue; // scaled down to nothing
            }
            ++buttons;
            EXPECT_FALSE(b.left < spot.xMax() && spot.x < b.right && b.top < spot.yMax() && spot.y < b.bottom)
                << path(*o) << " under the marks";
        }
        // Shows that the loop really compared buttons in this pass.
        EXPECT_GT(buttons, 3);
    }
}

// One delivered passenger makes the failed run open the second chance offer, while the completed
// run opens its own view. Each outcome gets a fresh scene.
TEST_P(ScreenLayoutTest, LevelEndViews) {
    for (const bool completed : {true, false}) {
        ScreensScene scene(stored({{"CurrentLevel", 120}, {"Cash", 99999}}), width(), height());
        scene.hud->ActivateGameCanvas();
        scene.run(0.5f);
        scene.hud->HideCityPanel();
        scene.hud->updateCashAmount(9999);
        scene.car->MenDropped = 1;
        (completed ? scene.car->LevelComplete : scene.car->GameOver) = true;
        scene.hud->CarDieOrFinishActivity();
        scene.run(3.2f);
        EXPECT_GT(checkVisibleTexts(scene.world, completed ? "completed" : "second chance"), 3);
        // The offer comes 1.25 seconds after the crash and counts down five seconds. At 3.2 + 5.0
        // = 8.2 seconds it has run out, so the failed run now shows the restart view.
        scene.run(5.0f);
        checkVisibleTexts(scene.world, completed ? "completed, later" : "restart");
    }
}

TEST_P(ScreenLayoutTest, GarageAndVIPPanels) {
    ScreensScene scene(stored({{"Cash", 99999}}), width(), height());
    const GarageScreens screens = buildGarage(scene);
    ASSERT_FALSE(HasFailure());
    screens.garagePanel->setActive(true);
    scene.run(0.6f);
    EXPECT_GT(checkVisibleTexts(scene.world, "garage"), 3);
    screens.garagePanel->setActive(false);
    // One panel at a time: each is closed before the next opens, so the count belongs to the panel
    // named in the trace.
    for (const auto& panel : {screens.vipPanel, screens.vipActivatePanel, screens.giftPanel}) {
        panel->setActive(true);
        scene.run(0.6f);
        EXPECT_GT(checkVisibleTexts(scene.world, panel->name()), 1);
        panel->setActive(false);
    }
}

TEST_P(ScreenLayoutTest, SettingsAndTheDesktopsOwnScreens) {
    ScreensScene scene(stored({{"VIP", 0}}), width(), height());
    chooseLanguage();
    SettingsPanelControl& settings = buildSettingsPanel(*scene.hud, scene.art);
    settings.OnSettingsButtonPressed();
    scene.run(1.0f);
    EXPECT_GT(checkVisibleTexts(scene.world, "settings"), 0);
    // The restore button's answer, the longer of its two.
    for (const int vip : {0, 1}) {
        engine::prefs().setInt("VIP", vip);
        settings.OnRestoreButtonPressed();
        scene.run(0.4f);
        EXPECT_GT(checkVisibleTexts(scene.world, vip ? "purchases restored" : "nothing to restore"), 1);
    }
    // The loop above ends with VIP at 1, but the "store, joining" entry needs 0. The last entry
    // sets 1 itself, so it has to stay behind the joining one.
    engine::prefs().setInt("VIP", 0);
    // The openers capture the scene by reference and run only in the loop below, while it still
    // exists.
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"rewarded video",
         [&] { engine::AdOverlay::show(scene.world, engine::AdOverlay::Kind::RewardedVideo, 5, {}); }},
        {"interstitial",
         [&] { engine::AdOverlay::show(scene.world, engine::AdOverlay::Kind::Interstitial, 3, {}); }},
        {"leaderboard, empty", [&] { engine::LeaderboardScreen::show(scene.world, {}); }},
        {"leaderboard",
         [&] {
             engine::LeaderboardScreen::show(scene.world, {{LangMgr::word("LEVELS PASSED"), 120}});
         }},
        {"store, joining", [&] { VIPPurchaseOverlay::offer(scene.world); }},
        {"store, leaving",
         [&] {
             engine::prefs().setInt("VIP", 1);
             VIPPurchaseOverlay::offer(scene.world);
         }},
    };
    for (const Screen& screen : screens) {
        screen.open();
        scene.run(0.3f);
        EXPECT_GT(checkVisibleTexts(scene.world, screen.name), 1) << screen.name;
        // Each goes before the next opens.
        for (const char* name :
             {"RewardedVideoOverlay", "InterstitialOverlay", "LeaderboardScreen", "VIPPurchaseOverlay"}) {
            // A screen left standing would add its texts to the next count and could hide that the
            // next screen never opened. Names without an object are passed over, since only one of
            // the four is expected at a time.
            if (engine::GameObject* o = scene.world.find(name)) {
                scene.world.destroy(*o);
            }
        }
        scene.run(0.1f);
    }
}

// The suffix must be unique and made of letters, digits and underscores, as googletest requires;
// the 9:16 English case becomes "540x960_en".
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             return std::to_string(param.param.size.width) + "x" +
                                    std::to_string(param.param.size.height) +
                                    (param.param.english ? "_en" : "_zh");
                         });
