#include "traffic/RailwayLights.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "traffic/CrossingControl.h"
#include "traffic/TrainSpwaner.h"

#include <cmath>

namespace {

/// How far past the crossing point a train's centre is once its tail has left the road: half a train
/// (2.5) and half the road (1.5), with room.
constexpr float kPassed = 4.5f;

} // namespace

void RailwayLights::start() {
    const auto* control = gameObject().getComponent<CrossingControl>();
    engine::GameObject* sign = control ? control->Sign.get() : nullptr;
    if (!sign || !lamps.empty()) {
        return;
    }
    for (engine::Transform* child : sign->transform().children()) {
        if (child->gameObject().name() != "Warning Lights") {
            continue;
        }
        if (auto* lamp = child->gameObject().getComponent<engine::SpriteRenderer>()) {
            lamps.emplace_back(*lamp);
        }
    }
}

bool RailwayLights::warning() const {
    const TrainSpwaner* line = trains.get();
    if (!line) {
        return false;
    }
    // Trains run from the line's spawn point through the crossing point.
    const engine::Vec3 crossing = transform().position();
    engine::Vec3 direction = crossing - line->transform().position();
    direction.z = 0;
    direction = direction.normalized();
    for (const auto& ref : line->Trains) {
        const engine::GameObject* train = ref.get();
        if (!train || !train->activeInHierarchy()) {
            continue;
        }
        const engine::Vec3 offset = train->transform().position() - crossing;
        if (offset.x * direction.x + offset.y * direction.y < kPassed) {
            return true;
        }
    }
    return false;
}

void RailwayLights::update() {
    const bool lit = warning() && std::fmod(static_cast<float>(world().time().time), 2 * kFlash) < kFlash;
    for (const auto& ref : lamps) {
        if (engine::SpriteRenderer* lamp = ref.get()) {
            lamp->color = lit ? kLit : kDark;
        }
    }
}
