#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace engine {
class Rigidbody;
class World;
} // namespace engine

namespace bench {

/// One body of the busy traffic scene, in world units: cars crossing the road in lanes, the trigger
/// areas at the lane ends and the taxi driving up the road.
struct StandInBody {
    enum class Kind { Car, Area, Taxi };
    Kind kind = Kind::Car;
    engine::Vec3 position;
    float rotation = 0;
    engine::Vec3 size;
    engine::Vec3 velocity;
    /// Middle of the body's lane: it wraps at kLaneReach from there.
    engine::Vec3 laneCentre;
};

/// The layout of a level-60-like traffic load until the game's own traffic runs headless here:
/// `crossings` crossings of two lanes, `carsPerLane` cars in each, around `origin`.
std::vector<StandInBody> standInLayout(engine::Vec3 origin, int crossings = 24, int carsPerLane = 2);

/// Half the length of a lane: cars that leave it come back in at the other end.
constexpr float kLaneReach = 10.0f;

/// Drives a body at a constant velocity along its lane and brings it back in at the far end, as a
/// traffic car's control does each physics step.
class StandInMover : public engine::Component {
public:
    explicit StandInMover(engine::Vec3 velocity, engine::Vec3 laneCentre)
        : velocity_(velocity), laneCentre_(laneCentre) {}
    /// Sets the velocity and wraps the body at the lane ends.
    void drive();
    void awake() override;
    void fixedUpdate() override { drive(); }

private:
    engine::Vec3 velocity_, laneCentre_;
    engine::Rigidbody* body_ = nullptr;
};

/// Creates the layout's bodies in `world` (which has a PhysicsWorld); with `sprites` the cars and the
/// taxi get their art and shadows too. Returns the movers.
std::vector<StandInMover*> addStandInTraffic(engine::World& world, const std::vector<StandInBody>& layout,
                                             bool sprites);

} // namespace bench
