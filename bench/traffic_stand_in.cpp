/*
 * Makes a repeatable traffic load for benchmarks. standInLayout() computes plain body descriptions
 * with nothing random in them, and addStandInTraffic() turns such a list into engine objects whose
 * movers keep them circling in their lanes. Since the list holds only numbers, another simulation
 * can be built from the same one.
 */
#include "bench/traffic_stand_in.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <filesystem>

namespace bench {

// Each crossing adds two lanes of cars and four areas, and the taxi comes last: the defaults give
// 96 + 96 + 1 = 193 bodies.
std::vector<StandInBody> standInLayout(engine::Vec3 origin, int crossings, int carsPerLane) {
    std::vector<StandInBody> out;
    constexpr float kSpacing = 8.0f, kSpeed = 4.0f;
    for (int k = 0; k < crossings; ++k) {
        for (int lane = 0; lane < 2; ++lane) {
            const float y = origin.y + static_cast<float>(k) * kSpacing + (lane == 0 ? -0.9f : 0.9f);
            const float dir = lane == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < carsPerLane; ++c) {
                // Cars are spaced evenly, shifted by 0.3 of a slot per crossing in a cycle of
                // three. With two cars around x = 0 they stand at -5 and 5, then -2 and 8, then 1
                // and 11; one at 11 going right wraps at its first drive.
                const float x = origin.x - kLaneReach +
                                (static_cast<float>(c) + 0.5f + 0.3f * static_cast<float>(k % 3)) *
                                    (2 * kLaneReach / static_cast<float>(carsPerLane));
                out.push_back({StandInBody::Kind::Car,
                               {x, y},
                               dir > 0 ? 270.0f : 90.0f,
                               {1.0f, 2.1f},
                               {dir * kSpeed, 0},
                               {origin.x, y}});
            }
            for (float end : {-6.0f, 6.0f}) {
                out.push_back({StandInBody::Kind::Area, {origin.x + end, y}, 0, {1.5f, 1.5f}, {}});
            }
        }
    }
    out.push_back({StandInBody::Kind::Taxi, origin, 0, {1.0f, 2.1f}, {0, 3.0f}, origin});
    return out;
}

void StandInMover::awake() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
}

void StandInMover::drive() {
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position();
    const engine::Vec3 along = velocity_.normalized();
    const float offset = (p.x - laneCentre_.x) * along.x + (p.y - laneCentre_.y) * along.y;
    if (offset > kLaneReach) {
        // Moving back by the whole lane length keeps the overshoot, and with it the spacing
        // between cars.
        t.setPosition(p - along * (2 * kLaneReach));
    }
    // The velocity is set again at each drive, so whatever changed it in between does not last.
    if (body_) {
        body_->setVelocity(velocity_);
    }
}

std::vector<StandInMover*> addStandInTraffic(engine::World& world, const std::vector<StandInBody>& layout,
                                             bool sprites) {
    const std::filesystem::path art = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "assets" / "art";
    engine::Sprite car, taxi, shadow;
    if (sprites) {
        car = engine::Sprite::fromSvgFile(art / "traffic_car.svg");
        taxi = engine::Sprite::fromSvgFile(art / "taxi.svg");
        shadow = engine::Sprite::fromSvgFile(art / "car_shadow.svg");
    }
    const engine::Color colours[] = {engine::Color::hex(0xFF6B6B), engine::Color::hex(0x4D96FF),
                                     engine::Color::hex(0x6BCB77), engine::Color::hex(0xF7B801)};
    std::vector<StandInMover*> movers;
    int n = 0;
    for (const StandInBody& b : layout) {
        engine::GameObject& o = world.createObject(b.kind == StandInBody::Kind::Area ? "Area" : "Car");
        o.transform().setPosition(b.position);
        o.transform().setRotation(b.rotation);
        if (b.kind == StandInBody::Kind::Area) {
            o.addComponent<engine::BoxCollider>(b.size).setTrigger(true);
            continue;
        }
        const bool isTaxi = b.kind == StandInBody::Kind::Taxi;
        o.addComponent<engine::Rigidbody>(isTaxi ? engine::RigidbodyType::Kinematic
                                                 : engine::RigidbodyType::Dynamic);
        o.addComponent<engine::BoxCollider>(b.size).setTrigger(!isTaxi);
        if (sprites) {
            // The shadow is a child of the car, so it follows without a mover.
            engine::GameObject& s = world.createObject("Shadow", &o.transform());
            s.transform().setLocalPosition({0.1f, -0.16f});
            s.addComponent<engine::SpriteRenderer>(shadow, 4);
            // Only cars advance n, so the fifth car gets the first colour again.
            o.addComponent<engine::SpriteRenderer>(isTaxi ? taxi : car, 5).color =
                isTaxi ? engine::Color{} : colours[n++ % 4];
        }
        // Added after the Rigidbody, which awake() looks up on the same object.
        movers.push_back(&o.addComponent<StandInMover>(b.velocity, b.laneCentre));
    }
    return movers;
}

} // namespace bench
