// Every text the player can see, on the in-game display, the home screen, the level-end views, the
// garage and the VIP panels, stays on the screen and inside its own box at 9:16, 1:2 and 3:4.
#include "engine/render/text_raster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/CarCatalogue.h"
#include "garage/GarageArt.h"
#include "garage/GarageScreens.h"
#include "screens_fixture.h"
#include "shared/ContentErrors.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using screens_test::ScreensScene;

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {540, 1080}, {720, 960}};

/// Screen-pixel bounds.
struct Box {
    float left, top, right, bottom;
};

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
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    int checked = 0;
    for (const engine::GameObject* o : world.objects()) {
        const auto* text = o->getComponent<engine::Text>();
        const auto* rt = o->getComponent<engine::RectTransform>();
        if (!text || !rt || !o->activeInHierarchy() || text->text.empty() || text->drawColor().a <= 0.01f) {
            continue;
        }
        const float scale = std::sqrt(std::fabs(rt->localToScreen().determinant()));
        const float pixels = std::round(text->fontSize * scale * 2) / 2;
        if (pixels < 1) {
            continue; // popped down to nothing
        }
        SCOPED_TRACE(view + ": " + path(*o) + " \"" + text->text + "\"");
        const Box box = screenBox(*rt);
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
        request.wrapWidth = text->wrap ? std::floor(box.right - box.left) : 0.0f;
        request.lineSpacing = text->lineSpacing;
        request.outline = text->outline;
        const engine::TextImage image = engine::rasterizeText(request);
        EXPECT_LE(static_cast<float>(image.width), box.right - box.left + 2);
        EXPECT_LE(static_cast<float>(image.height), box.bottom - box.top + 0.5f * pixels);
        EXPECT_EQ(image.unknownGlyphs, 0);
        ++checked;
    }
    return checked;
}

class ScreenLayoutTest : public ::testing::TestWithParam<Size> {
protected:
    void TearDown() override { engine::Screen::setSize(540, 960); }
};

} // namespace

TEST_P(ScreenLayoutTest, IntroHomeScreenAndRunningDisplay) {
    ScreensScene scene({{"CurrentLevel", 120}, {"Cash", 99999}}, GetParam().width, GetParam().height);
    scene.passengers(5);
    scene.hud->cityInfoIndex = 9;
    scene.hud->cityName[9] = "里约热内卢"; // the longest city name of the content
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
        const int oneLine = engine::rasterizeText({.text = message, .pixelSize = call.fontSize}).height;
        EXPECT_EQ(
            engine::rasterizeText({.text = message, .pixelSize = call.fontSize, .wrapWidth = width}).height,
            oneLine)
            << message;
    }
}

// The passenger's call, fully popped up, stands wholly on the screen and nothing is drawn over it.
TEST_P(ScreenLayoutTest, CallPopUpOnTheScreenAndUncovered) {
    ScreensScene scene({{"CurrentLevel", 3}}, GetParam().width, GetParam().height);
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
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    const engine::Transform& popUp = scene.hud->PickUpPanel->transform();
    const auto inPopUp = [&](const engine::Graphic& g) {
        for (const engine::Transform* t = &g.transform(); t; t = t->parent()) {
            if (t == &popUp) {
                return true;
            }
        }
        return false;
    };
    std::optional<Box> call;
    std::vector<std::string> over;
    for (engine::Canvas* canvas : canvases) {
        engine::walkCanvas(
            *canvas, [&](engine::Graphic& g, const engine::Affine2&, engine::Rect, const engine::Rect*) {
                const Box box = screenBox(*g.rectTransform());
                if (&g.gameObject() == scene.hud->PickUpPanel.get()) {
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
    EXPECT_GT(call->bottom - call->top, h / 20) << "popped up";
    EXPECT_TRUE(over.empty()) << over.front() << " stands over the call";
}

TEST_P(ScreenLayoutTest, LevelEndViews) {
    for (const bool completed : {true, false}) {
        ScreensScene scene({{"CurrentLevel", 120}, {"Cash", 99999}}, GetParam().width, GetParam().height);
        scene.hud->ActivateGameCanvas();
        scene.run(0.5f);
        scene.hud->HideCityPanel();
        scene.hud->updateCashAmount(9999);
        scene.car->MenDropped = 1;
        (completed ? scene.car->LevelComplete : scene.car->GameOver) = true;
        scene.hud->CarDieOrFinishActivity();
        scene.run(3.2f);
        EXPECT_GT(checkVisibleTexts(scene.world, completed ? "completed" : "second chance"), 3);
        scene.run(5.0f);
        checkVisibleTexts(scene.world, completed ? "completed, later" : "restart");
    }
}

TEST_P(ScreenLayoutTest, GarageAndVIPPanels) {
    ScreensScene scene({{"Cash", 99999}}, GetParam().width, GetParam().height);
    ContentErrors errors;
    const auto catalogue = CarCatalogue::load(kSourceRoot, errors);
    ASSERT_TRUE(catalogue);
    engine::GameObject& root = scene.world.createObject("Garage Canvas");
    screenCanvas(root, 2);
    const GarageArt art = GarageArt::load(kSourceRoot / "assets" / "art", errors);
    ASSERT_TRUE(errors.empty());
    const GarageScreens screens = BuildGarageScreens(scene.world, root.transform(), *catalogue, art);
    screens.garagePanel->setActive(true);
    scene.run(0.6f);
    EXPECT_GT(checkVisibleTexts(scene.world, "garage"), 3);
    screens.garagePanel->setActive(false);
    for (const auto& panel : {screens.vipPanel, screens.vipActivatePanel, screens.giftPanel}) {
        panel->setActive(true);
        scene.run(0.6f);
        EXPECT_GT(checkVisibleTexts(scene.world, panel->name()), 1);
        panel->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });
