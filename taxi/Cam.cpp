#include "taxi/Cam.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "taxi/TargetWalker.h"

void Cam::start() {
    thisCam = &transform();
    if (TargetWalker* car = Car.get()) {
        thisCar = engine::Ref<engine::Transform>(car->transform());
    }
    if (engine::GameObject* background = map.get()) {
        if (auto* renderer = background->getComponent<engine::SpriteRenderer>()) {
            renderer->setSortingOrder(-10);
        }
        background->transform().translate({0, world().random().range(-10.0f, 10.0f), 0});
        background->setActive(true);
    }
}

void Cam::StartFollowCamera() {
    const engine::Vec3 car = Car->transform().position();
    const engine::Vec3 camera = transform().position();
    xoff = car.x - camera.x;
    yoff = car.y - camera.y;
    offset = {-xoff, -yoff, -10};
    followCamera = true;
}

void Cam::lateUpdate() {
    if (!followCamera) {
        return;
    }
    if (engine::Transform* car = thisCar.get()) {
        thisCam->setPosition(car->position() + offset);
    }
}
