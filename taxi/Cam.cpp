/*
 * Places and sizes the camera in lateUpdate, in one of two modes. Before the first follow it
 * stands over the start line; StartFollowCamera then freezes the current framing as an offset to
 * the taxi. From there on the direction of the road ahead gives a target lead and zoom, the stored
 * lead_ and zoom_ ease towards them, and size and position are written from the result. start has
 * to run first, as it takes the transforms used here.
 */
#include "taxi/Cam.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "taxi/TargetWalker.h"

#include <algorithm>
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
    // With the car at y 2, the camera at y 5 and no lead, yoff is -3 and offset.y is 3, so the
    // follow begins where the camera stands.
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
        const float dt = world().time().deltaTime;
        const engine::Vec3 way = WayAhead();
        lead_ = LeadAfter(lead_, LeadFor(way), dt);
        zoom_ = ZoomAfter(zoom_, ZoomFor(way), dt);
        if (auto* camera = gameObject().getComponent<engine::Camera>()) {
            // A size other than the one written last came from outside and becomes the new base.
            // With base 10 and zoom 1.5, finding 15 keeps the base and finding 12 makes it 12;
            // without this the zoom would multiply up frame by frame.
            if (camera->orthographicSize != zoomed_) {
                unzoomed_ = camera->orthographicSize; // sized anew for the screen
            }
            zoomed_ = unzoomed_ * zoom_;
            camera->orthographicSize = zoomed_;
        }
        thisCam->setPosition(car->position() + offset + lead_);
    }
}

namespace {

/// The share of the way to its target that an eased value covers in `dt` seconds, two thirds in
/// `seconds`.
float eased(float dt, float seconds) {
    // When dt equals seconds this is 1 - 1/e, about 0.63. For a fixed target the result does not
    // depend on how the time is cut into frames. The floor prevents a division by zero.
    return 1 - std::exp(-dt / std::max(seconds, 1e-3f));
}

} // namespace

float Cam::unzoomedHalfHeight() const {
    const auto* camera = gameObject().getComponent<engine::Camera>();
    if (!camera) {
        return 0;
    }
    return zoomed_ > 0 && camera->orthographicSize == zoomed_ ? unzoomed_ : camera->orthographicSize;
}

engine::Vec3 Cam::LeadFor(engine::Vec3 heading) const {
    const float halfHeight = unzoomedHalfHeight();
    const float halfWidth = halfHeight * static_cast<float>(engine::Screen::width()) /
                            static_cast<float>(std::max(engine::Screen::height(), 1));
    const float depth = StartLineBelowCentre * halfHeight;
    // With a half height of 10 and the default fraction, depth is 4.5, so y is 0 driving up, -4.5
    // sideways and -9 down; lowering the camera raises the taxi on screen.
    return {heading.x * LeadAcross * halfWidth * ZoomFor(heading), (heading.y - 1) * depth, 0};
}

float Cam::ZoomFor(engine::Vec3 heading) const {
    return 1 + ZoomAcross * std::abs(heading.x);
}

float Cam::ZoomAfter(float zoom, float target, float dt) const {
    return zoom + (target - zoom) * eased(dt, ZoomSeconds);
}

engine::Vec3 Cam::LeadAfter(engine::Vec3 lead, engine::Vec3 target, float dt) const {
    engine::Vec3 step = (target - lead) * eased(dt, LeadSeconds);
    const float across = LeadAcrossSpeed * dt;
    // Only x is capped: at 10 units a second a frame of 0.02 s moves it by 0.2 at most, while y
    // just eases.
    step.x = std::clamp(step.x, -across, across);
    return lead + step;
}

engine::Vec3 Cam::WayAhead() {
    TargetWalker& taxi = *Car;
    const std::vector<engine::Vec3>& ahead = road_.from(taxi, LeadAhead);
    // The taxi's own position is the first point, so front and back exist even where the road has
    // ended.
    const engine::Vec3 way{ahead.back().x - ahead.front().x, ahead.back().y - ahead.front().y, 0};
    const float length = way.length();
    // Close to the road's end the taxi's own heading serves.
    return length > 0.5f ? way * (1 / length) : taxi.transform().up();
}
