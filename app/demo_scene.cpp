/*
 * Builds a fixed street scene with a HUD and shows it in a window or saves it as a picture.
 * buildDemoScene fills a world from SVG art through the small sprite and car helpers, with sorting
 * orders deciding what covers what. runDemo opens the app, adds the input, event and render
 * systems and builds the scene. It then either steps one second and saves a single frame, or loops
 * until the window closes or the back key is pressed.
 */
#include "app/demo_scene.h"

#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shared/UiKit.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

/// Swerves its object back into its lane over the first half second: lays the demo's skid marks.
class Swerve : public Component {
public:
    // The position is computed from world time, not accumulated, so it does not depend on step
    // size. t reaches 1 after 0.5 s and stays there. The path starts at (0.85, -6.5), passes
    // (0.5875, -4.9) at 0.25 s and ends at (0.5, -3.3); the squared term makes the sideways drift
    // die out smoothly.
    void update() override {
        const float t = std::min(1.0f, static_cast<float>(world().time().time) * 2);
        transform().setPosition({0.5f + 0.35f * (t - 1) * (t - 1), -6.5f + 3.2f * t});
    }
};

GameObject& sprite(World& world, const char* name, const Sprite& art, Vec3 at, float rotation, int order,
                   Color color = {}) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.transform().setRotation(rotation);
    o.addComponent<SpriteRenderer>(art, order).color = color;
    return o;
}

// The shadow is a separate object, shifted in world axes before any rotation, so it falls the same
// way under the taxi at 0 degrees and the oncoming car at 180. Order 4 puts it just below the body
// at 5.
void car(World& world, const Sprite& body, const Sprite& shadow, Vec3 at, float rotation, Color color) {
    sprite(world, "shadow", shadow, at + Vec3{0.1f, -0.16f}, rotation, 4);
    sprite(world, "car", body, at, rotation, 5, color);
}

} // namespace

void buildDemoScene(World& world, const std::filesystem::path& artDir) {
    const Sprite road = Sprite::fromSvgFile(artDir / "road_straight.svg");
    const Sprite taxi = Sprite::fromSvgFile(artDir / "taxi.svg");
    const Sprite traffic = Sprite::fromSvgFile(artDir / "traffic_car.svg");
    const Sprite shadow = Sprite::fromSvgFile(artDir / "car_shadow.svg");
    const Sprite panel = Sprite::fromSvgFile(artDir / "panel.svg").withBorder({80, 80, 80, 80});
    const Sprite button = Sprite::fromSvgFile(artDir / "button.svg").withBorder({70, 60, 70, 60});

    auto& camera = world.createObject("Main Camera").addComponent<Camera>();
    camera.orthographicSize = 8;

    // Seven pieces, 4 units apart, have their centres from y = -12 to 12. Order -10 leaves room
    // for the skid marks (1), exhaust (3), cars (4 and 5) and praise text (9) on top.
    for (int i = -3; i <= 3; ++i) {
        sprite(world, "road", road, {0, 4.0f * static_cast<float>(i)}, 0, -10);
    }

    // The taxi in the right lane, heading up, with skid marks and exhaust behind it.
    GameObject& skid = world.createObject("skid");
    auto& trail = skid.addComponent<TrailRenderer>();
    // Much longer than the half-second swerve and the one-second screenshot run, so the marks are
    // still there in the picture.
    trail.time = 30;
    trail.startWidth = trail.endWidth = 0.14f;
    trail.colorGradient = Gradient::between(Color::hex(0x2B2D42, 0.45f), Color::hex(0x2B2D42, 0.1f));
    trail.setSortingOrder(1);
    // Swerve sits on the same object as the trail, because it is this object's movement that draws
    // the marks.
    skid.addComponent<Swerve>();
    car(world, taxi, shadow, {0.8f, -2.2f}, 0, {});
    auto& smoke = world.createObject("exhaust").addComponent<ParticleSystem>();
    smoke.transform().setPosition({0.55f, -3.4f});
    smoke.looping = true;
    smoke.rateOverTime = 14;
    smoke.direction = 180;
    smoke.spread = 40;
    smoke.startSpeed = {0.6f, 1.0f};
    smoke.startSize = {0.25f, 0.4f};
    smoke.startLifetime = {0.6f, 0.9f};
    smoke.sizeOverLifetimeEnd = 2.2f;
    // Equal ends leave no random range, so each puff starts with the same translucent white.
    smoke.startColorMin = smoke.startColorMax = Color{1, 1, 1, 0.7f};
    smoke.colorOverLifetime = Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    smoke.setSortingOrder(3);

    // Oncoming traffic in the left lane.
    car(world, traffic, shadow, {-0.8f, 3.4f}, 180, Color::hex(0xFF6B6B));

    auto& praise = world.createObject("praise").addComponent<WorldText>("太棒了 <sprite=3>", 6);
    praise.transform().setPosition({0.8f, 0.2f});
    praise.color = Color::hex(0xFFFFFF);
    praise.outline = ui::kInk;
    praise.setSortingOrder(9);

    // The HUD: a card at the top with the city and the cash, a start button at the bottom.
    GameObject& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    RectTransform& card = ui::element(canvasObject, "ui", ui::kTop, {0, -190}, {960, 260});
    ui::image(card, panel, ui::kWhite, true);
    ui::text(ui::element(card.gameObject(), "ui", ui::kCenter, {0, 40}, {900, 100}), "第 1 关 · 巴黎 🚕", 64,
             ui::kInk);
    ui::text(ui::element(card.gameObject(), "ui", ui::kCenter, {0, -50}, {900, 80}), "今天的小费 $1,250 💰",
             46, ui::kGrey);

    RectTransform& start = ui::element(canvasObject, "ui", ui::kBottom, {0, 260}, {560, 170});
    start.gameObject().addComponent<Image>(button, Image::Type::Sliced);
    start.gameObject().addComponent<Button>();
    ui::text(ui::element(start.gameObject(), "ui", ui::kCenter, {0, 6}, {520, 120}), "开始 GO!", 72,
             ui::kWhite, ui::kGreenLip);
}

/// Shows the demo scene: offscreen into `screenshot` when it is set, otherwise in a window until closed.
int runDemo(engine::SdlApp::Options options, const std::string& screenshot) {
    // Only a windowed run gets the player's configuration file; a screenshot run leaves that
    // option as it was passed in.
    if (screenshot.empty()) {
        options.configFile = engine::defaultPlayerConfigPath();
    }
    auto app = engine::SdlApp::open(options);
    if (!app) {
        return 1;
    }
    // Declared after app so that it is destroyed first: its Renderer system draws with the app's
    // renderer.
    engine::World world;
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    buildDemoScene(world, engine::assetsDir() / "art");
    if (!screenshot.empty()) {
        // Drawing is put off until the scene has settled. After 60 steps the swerve has been over
        // for half a second and the exhaust, at 14 puffs a second, has filled in; one explicit
        // draw then makes the frame that is saved.
        renderer.drawOnFrameEnd = false;
        for (int i = 0; i < 60; ++i) {
            world.step(1.0f / 60.0f);
        }
        renderer.draw();
        if (!renderer.savePng(screenshot)) {
            std::fprintf(stderr, "curbside: cannot write %s\n", screenshot.c_str());
            return 1;
        }
        std::printf("curbside: wrote %s\n", screenshot.c_str());
        return 0;
    }
    auto* input = world.system<engine::Input>();
    // Events are pumped before the back key is read, so a press is seen in the same pass; once
    // pumpEvents returns false the key is not looked at.
    while (app->pumpEvents(world) && !input->backKeyDown()) {
        if (!app->paused()) {
            world.step(1.0f / 60.0f);
        }
        // Presenting goes on while paused, although the world stands still.
        app->present();
    }
    return 0;
}
