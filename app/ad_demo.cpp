/*
 * Runs a one-button advert screen to try the reward path by hand or unattended. buildScreen lays
 * out the canvas and links the button to AdsManagerInfo, while runAdDemo owns the window, the
 * world and the reward count and drives the frames. A press asks for a video, and the count and
 * its text change only when the reward callback comes back. The desktop host is installed before
 * the screen that will ask it for adverts is built.
 */
#include "app/ad_demo.h"

#include "app/demo_frame.h"
#include "core/GameScene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/services/desktop_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/AdsManagerInfo.h"

namespace {

engine::GameObject& element(engine::World& world, const char* name, engine::Transform& parent,
                            engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& o = world.createObject(name, &parent);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

/// Builds the demo screen; returns its video button.
engine::Button& buildScreen(engine::World& world, int& rewards) {
    // The click handler below reaches the adverts through AdsManagerInfo::Instance, so the world
    // needs this object before the first press.
    world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    engine::GameObject& root = world.createObject("DemoCanvas");
    root.addComponent<engine::Canvas>();
    root.addComponent<engine::RectTransform>().stretch();
    engine::GameObject& back = world.createObject("Background", &root.transform());
    back.addComponent<engine::RectTransform>().stretch();
    back.addComponent<engine::Image>().color = engine::Color::hex(0x8FD16A);

    engine::GameObject& title = element(world, "Title", root.transform(), {0, 500}, {1000, 140});
    title.addComponent<engine::Text>("广告演示 · Advert demo", 72).color = engine::Color::hex(0x2B2D42);
    engine::GameObject& counter = element(world, "Rewards", root.transform(), {0, 250}, {1000, 120});
    auto& counterText = counter.addComponent<engine::Text>("奖励 · Rewards: 0", 60);
    counterText.color = engine::Color::hex(0x2B2D42);

    engine::GameObject& buttonObject = element(world, "VideoButton", root.transform(), {0, -100}, {640, 180});
    buttonObject.addComponent<engine::Image>(engine::Sprite::white()).color = engine::Color::hex(0xFFD23F);
    auto& button = buttonObject.addComponent<engine::Button>();
    engine::GameObject& caption = element(world, "Caption", buttonObject.transform(), {0, 0}, {640, 180});
    caption.addComponent<engine::Text>("▶ 看视频 · Watch video", 56).color = engine::Color::hex(0x2B2D42);
    // Both lambdas hold references: the count lives in runAdDemo's frame and the text in the
    // world, so neither may go away while a video can still report back.
    button.onClick.addListener([&rewards, &counterText] {
        AdsManagerInfo::Instance->PlayAdsVideo([&rewards, &counterText] {
            ++rewards;
            counterText.text = "奖励 · Rewards: " + std::to_string(rewards);
            engine::log::info("demo: reward granted (" + std::to_string(rewards) + ")");
        });
    });
    return button;
}

} // namespace

int runAdDemo(const AdDemoOptions& options) {
    auto app = engine::SdlApp::open(options.window);
    if (!app) {
        return 1;
    }
    engine::installNativeHost(std::make_unique<engine::DesktopHost>());
    chooseLanguage(); // what the advert overlay says
    engine::World world;
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    int rewards = 0;
    engine::Button& videoButton = buildScreen(world, rewards);

    // Zero means no limit in a window; offscreen nobody can close it, so it stops after 600
    // frames, or 10 s of game time.
    const std::uint64_t frames = options.frames ? options.frames : (app->headless() ? 600 : 0);
    for (std::uint64_t frame = 0; frames == 0 || frame < frames; ++frame) {
        if (!app->pumpEvents(world) || world.quitRequested()) {
            break;
        }
        // Invoking the listeners directly takes the same path as a click without needing a pointer
        // position, and comes before the first step.
        if (frame == 0 && options.autoRequest) {
            videoButton.onClick.invoke();
        }
        stepDemoFrame(*app, world);
    }
    // Also reached when the loop ended early, so closing the window still writes the picture.
    if (!options.screenshot.empty() && !renderer.savePng(options.screenshot)) {
        engine::log::error("demo: could not write " + options.screenshot);
        return 1;
    }
    engine::log::info("demo: " + std::to_string(rewards) + " reward(s)");
    return 0;
}
