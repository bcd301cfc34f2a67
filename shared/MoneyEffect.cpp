/*
 * Makes the two templates of the cash-gain effect once and plays them at the world point that lies
 * under a canvas element. ShowMoneyEffect turns the element's screen position into a world
 * position through the main camera, then spawns the burst and the label there as separate objects.
 * Nothing is returned to the caller: the burst ends through its stop action, the label through the
 * last step of its own tween sequence.
 */
#include "shared/MoneyEffect.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/component_tween.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/world_text.h"
#include "engine/ui/rect_transform.h"
#include "shared/UiKit.h"

#include <string>

// The templates are function statics, so the sprite of the first call is the one that stays; a
// later call with another coin gets the same two templates. The returned pointers stay valid until
// the program ends.
MoneyEffectTemplates moneyEffectTemplates(const engine::Sprite& coin) {
    // Plain templates without state, shared by every scene.
    static const engine::Template label{"Money Text", [](engine::GameObject& root) {
                                            auto& text = root.addComponent<engine::WorldText>("", 7);
                                            text.color = ui::kYellow;
                                            text.outline = ui::kInk;
                                            text.setSortingOrder(30);
                                            text.setOverCanvases(true);
                                        }};
    // The sprite is captured by value because the template outlives the call that passed the
    // reference.
    static const engine::Template particle{"Money Particle", [coin](engine::GameObject& root) {
                                               auto& burst = root.addComponent<engine::ParticleSystem>();
                                               burst.sprite = coin;
                                               burst.duration = 1;
                                               burst.bursts = {{0, 14}};
                                               burst.startSpeed = {2, 4};
                                               burst.startSize = {0.35f, 0.55f};
                                               burst.startLifetime = {0.6f, 0.9f};
                                               burst.gravity = {0, -6, 0};
                                               burst.colorOverLifetime = engine::Gradient::between(
                                                   ui::kWhite, ui::faded(ui::kWhite, 0));
                                               burst.stopAction = engine::ParticleSystem::StopAction::Destroy;
                                               burst.setOverCanvases(true);
                                           }};
    return {&particle, &label};
}

void ShowMoneyEffect(engine::World& world, const engine::Template* particle, const engine::Template* label,
                     const engine::RectTransform& at, int order, int amount, float holdSeconds) {
    // With no main camera the effect still plays, at the world origin.
    engine::Vec3 position{};
    if (engine::Camera* camera = engine::Camera::main(world)) {
        const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height())};
        position = camera->screenToWorld(at.screenPosition(), screen);
        // Drops the depth that the camera conversion yields, so that the effect lies in the plane
        // z = 0.
        position.z = 0;
    }
    if (particle) {
        engine::GameObject& burst = world.instantiate(*particle, position, 0);
        if (auto* system = burst.getComponent<engine::ParticleSystem>()) {
            system->setSortingOrder(order);
        }
    }
    if (!label) {
        return;
    }
    engine::GameObject& money = world.instantiate(*label, position, 0);
    auto* text = money.getComponent<engine::WorldText>();
    if (!text) {
        return;
    }
    text->text = "+$" + std::to_string(amount);
    // The template's yellow is opaque; starting from alpha 0 gives the first tween something to
    // fade in from.
    text->color.a = 0;
    engine::Tweens& tweens = world.tweens();
    // The label may be destroyed before the sequence ends, so the callback goes through a
    // reference it can test, not a raw pointer.
    engine::Ref<engine::GameObject> self(money);
    auto fade = tweens.sequence();
    fade->append(engine::alphaFieldTween(*text, 1.0f, 0.5f));
    // With a hold of 1 s the label is destroyed after 0.5 + 1 + 0.25 = 1.75 s.
    fade->appendInterval(holdSeconds);
    fade->append(engine::alphaFieldTween(*text, 0.0f, 0.25f));
    fade->appendCallback([self] {
        if (engine::GameObject* o = self.get()) {
            o->world().destroy(*o);
        }
    });
    // Played beside the sequence, not appended to it, so the rise and the fade-in share the same
    // 0.5 s. OutBack overshoots the end height a little before settling on it.
    tweens.play(engine::tweenMoveY(money.transform(), position.y + 1.25f, 0.5f))
        .setEase(engine::Ease::OutBack);
}
