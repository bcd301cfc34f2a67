/*
 * Dresses a drop-off point when it wakes, with a random shade sprite and platform side, and later
 * hands on its number or hides its parts; a null reference skips just that step.
 */
#include "level/DropLineControl.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "shared/IndexControl.h"

void DropLineControl::awake() {
    if (engine::GameObject* shade = Shade.get(); shade && !shadeSprites.empty()) {
        if (auto* renderer = shade->getComponent<engine::SpriteRenderer>()) {
            const int pick = world().random().range(0, static_cast<int>(shadeSprites.size()));
            renderer->sprite = shadeSprites[static_cast<std::size_t>(pick)];
        }
    }
    if (engine::GameObject* platform = Platfrom.get()) {
        const engine::Vec3 p = platform->transform().localPosition();
        const float y = world().random().range(0, 2) == 0 ? -0.65f : 0.65f;
        platform->transform().setLocalPosition({p.x, y, 0});
    }
}

void DropLineControl::setIndex() {
    if (IndexControl* target = IG.get()) {
        target->IndexNumber = IndexNumber;
    }
}

void DropLineControl::SpawnLastPosition() {
    // DropPoint is not in this list, because GenerateRoad::placeLastDestination still reads its
    // position right after this call.
    for (const auto& part : {Shade, Platfrom, joiningPath}) {
        if (engine::GameObject* object = part.get()) {
            object->setActive(false);
        }
    }
}
