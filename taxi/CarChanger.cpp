/*
 * Dresses the taxi in the stored car choice, on being enabled and on further calls of ChangeCar.
 * The stored type picks a family of sprite lists and the id an entry in them; the checks that can
 * reject the choice come before the first write, so a bad one leaves the old look whole. Body, lit
 * sprite and shadow are then set alike for the three families, after which VIP cars part from the
 * others for skid colour, smoke, glow and decorations.
 */
#include "taxi/CarChanger.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "taxi/TargetWalker.h"

#include <string>

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) {
        o->setActive(active);
    }
}

void setSprite(const engine::Ref<engine::GameObject>& object, const engine::Sprite& sprite) {
    if (engine::GameObject* o = object.get()) {
        if (auto* renderer = o->getComponent<engine::SpriteRenderer>()) {
            renderer->sprite = sprite;
        }
    }
}

} // namespace

void CarChanger::awake() {
    Instance.publish(*this);
}

void CarChanger::onEnable() {
    ChangeCar();
}

void CarChanger::ChangeCar() {
    TargetWalker* car = Car.get();
    if (!car) {
        return;
    }
    engine::PrefStore& store = engine::prefs();
    const std::string type = store.getString("CarType");
    const int id = store.getInt("CarId");
    // Rejected before the cast, which would turn -1 into a huge index.
    if (id < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(id);
    const std::vector<engine::Sprite>* off = nullptr;
    const std::vector<engine::Sprite>* on = nullptr;
    const engine::Sprite* shadow = nullptr;
    // The unlit list decides whether an id exists; the lit and shadow lists are tested on their
    // own, as they may be shorter. Normal cars share the first shadow, while the other families
    // have one per id.
    if (type == "NormalCar" && index < NormalCarLightOffSprites.size()) {
        off = &NormalCarLightOffSprites;
        on = &NormalCarLightOnSprites;
        shadow = NormalCarShadowSprites.empty() ? nullptr : &NormalCarShadowSprites[0];
    } else if (type == "VideoCar" && index < VideoCarLightOffSprites.size()) {
        off = &VideoCarLightOffSprites;
        on = &VideoCarLightOnSprites;
        shadow = index < VideoCarShadowSprites.size() ? &VideoCarShadowSprites[index] : nullptr;
    } else if (type == "VIPCar" && index < VIPCarLightOffSprites.size()) {
        off = &VIPCarLightOffSprites;
        on = &VIPCarLightOnSprites;
        shadow = index < VIPCarShadowSprites.size() ? &VIPCarShadowSprites[index] : nullptr;
    } else {
        return;
    }

    const engine::Sprite& body = (*off)[index];
    if (auto* renderer = car->gameObject().getComponent<engine::SpriteRenderer>()) {
        renderer->sprite = body;
    }
    car->LightOffSprite = body;
    if (index < on->size()) {
        car->LightOnSprite = (*on)[index];
    }
    if (shadow) {
        setSprite(car->CarShadow, *shadow);
    }

    // Smoke goes on and the decorations go off explicitly, because a VIP car applied earlier may
    // have left them the other way round.
    if (type != "VIPCar") {
        car->SkidMarkColor = NormalSkidMarkColor;
        setActive(CarSmoke, true);
        for (const auto& extra : VIPOObjectToActivate) {
            setActive(extra, false);
        }
        return;
    }
    if (engine::GameObject* glow = car->CarLightShadow.get()) {
        if (auto* renderer = glow->getComponent<engine::SpriteRenderer>();
            renderer && index < VIPCarBottomLightColors.size()) {
            renderer->color = VIPCarBottomLightColors[index];
        }
        if (index < VIPCarBottomLightPosition.size()) {
            glow->transform().setLocalPosition({0, VIPCarBottomLightPosition[index], 0});
        }
    }
    if (index < VIPSkidMarkColors.size()) {
        car->SkidMarkColor = VIPSkidMarkColors[index];
    }
    // At most one decoration stays on: with four of them and id 2 only the third is on, and an
    // index past the list switches them all off.
    for (std::size_t i = 0; i < VIPOObjectToActivate.size(); ++i) {
        setActive(VIPOObjectToActivate[i], i == index);
    }
    setActive(CarSmoke, id != 1);
}
