#include "taxi/Cam.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "taxi/TargetWalker.h"

#include <cmath>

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
    // The lead of an earlier follow stays in the framing only once.
    offset = {-xoff - lead_.x, -yoff - lead_.y, -10};
    followCamera = true;
    followedOnce_ = true;
}

void Cam::lateUpdate() {
    if (!followCamera) {
        // Framed from the start line, also when the view's size changes before the run.
        engine::Transform* line = StartLine.get();
        auto* camera = gameObject().getComponent<engine::Camera>();
        if (!followedOnce_ && line && camera) {
            const engine::Vec3 at = line->position();
            thisCam->setPosition(
                {at.x, at.y + StartLineBelowCentre * camera->orthographicSize, thisCam->position().z});
        }
        return;
    }
    if (engine::Transform* car = thisCar.get()) {
        const engine::Vec3 target = LeadFor(car->up());
        const float dt = world().time().deltaTime;
        lead_ = lead_ + (target - lead_) * (1 - std::exp(-dt / std::max(LeadSeconds, 1e-3f)));
        thisCam->setPosition(car->position() + offset + lead_);
    }
}

engine::Vec3 Cam::LeadFor(engine::Vec3 heading) const {
    const auto* camera = gameObject().getComponent<engine::Camera>();
    const float halfHeight = camera ? camera->orthographicSize : 0;
    const float halfWidth = halfHeight * static_cast<float>(engine::Screen::width()) /
                            static_cast<float>(std::max(engine::Screen::height(), 1));
    const float depth = StartLineBelowCentre * halfHeight;
    return {heading.x * LeadAcross * halfWidth, (heading.y - 1) * depth, 0};
}
