// Physics of a busy traffic scene: one engine physics step against raw Box2D stepping the same bodies
// with the same velocities and wraps.
#include "bench/traffic_stand_in.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <memory>

namespace {

// Both benchmarks advance by this same step, so their times cover the same simulated time.
constexpr float kStep = 1.0f / 60.0f;

// The world is declared first because the initialiser of physics adds its system to it.
struct EngineScene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::PhysicsWorld* physics = &world->addSystem<engine::PhysicsWorld>();
    std::vector<bench::StandInMover*> movers;
    EngineScene() {
        movers = bench::addStandInTraffic(*world, bench::standInLayout({}), false);
        // Half a second of warm-up (30 steps of 1/60 s), in which a car at 4 units per second
        // covers 2 units.
        for (int i = 0; i < 30; ++i) {
            world->step(kStep);
        }
    }
};

/// The floor: the same bodies in a bare b2World, with a listener that keeps the begin-contacts.
class RawScene : public b2ContactListener {
public:
    // There is no gravity, since the scene is seen from above. The listener is set before the
    // first body exists, so contacts of the warm-up steps reach it too.
    RawScene() : world_(b2Vec2(0, 0)) {
        world_.SetContactListener(this);
        for (const bench::StandInBody& b : bench::standInLayout({})) {
            const bool area = b.kind == bench::StandInBody::Kind::Area;
            const bool taxi = b.kind == bench::StandInBody::Kind::Taxi;
            b2BodyDef def;
            def.type = area ? b2_staticBody : b2_dynamicBody;
            def.position.Set(b.position.x, b.position.y);
            def.angle = b.rotation * engine::kDegToRad;
            def.linearVelocity.Set(b.velocity.x, b.velocity.y);
            b2Body* body = world_.CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half extents, while the layout holds full sizes.
            box.SetAsBox(b.size.x / 2, b.size.y / 2);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.isSensor = !taxi;
            // Density is mass over area, which gives a car a mass of 1 and the taxi a million
            // whatever their size.
            fixture.density = (taxi ? 1.0e6f : 1.0f) / (b.size.x * b.size.y);
            body->CreateFixture(&fixture);
            if (!area) {
                movers_.push_back({body, b.velocity, b.laneCentre});
            }
        }
        for (int i = 0; i < 30; ++i) {
            step();
        }
    }
    void BeginContact(b2Contact* contact) override { contacts_.push_back(contact); }
    void step() {
        for (const Mover& m : movers_) {
            const b2Vec2 p = m.body->GetPosition();
            const engine::Vec3 along = m.velocity.normalized();
            // The distance past the lane centre is measured along the direction of travel, so one
            // test serves both directions. A car going right in a lane centred on x = 0 that
            // reaches 10.05 is put back at -9.95.
            if ((p.x - m.lane.x) * along.x + (p.y - m.lane.y) * along.y > bench::kLaneReach) {
                m.body->SetTransform(
                    {p.x - along.x * 2 * bench::kLaneReach, p.y - along.y * 2 * bench::kLaneReach},
                    m.body->GetAngle());
            }
            m.body->SetLinearVelocity({m.velocity.x, m.velocity.y});
        }
        world_.Step(kStep, 8, 3);
        // Box2D owns the contacts and may destroy them in a later step, so the pointers are
        // dropped before the next one.
        contacts_.clear();
    }
    int bodies() const { return world_.GetBodyCount(); }

private:
    struct Mover {
        b2Body* body;
        engine::Vec3 velocity, lane;
    };
    b2World world_;
    std::vector<Mover> movers_;
    std::vector<b2Contact*> contacts_;
};

void physicsStepEngine(benchmark::State& state) {
    // The scene is static, so a repetition goes on from where the last one stopped and setup is
    // not repeated.
    static EngineScene scene;
    for (auto _ : state) {
        for (bench::StandInMover* m : scene.movers) {
            m->drive();
        }
        scene.physics->fixedStep(kStep);
    }
    state.counters["bodies"] = static_cast<double>(scene.movers.size());
}

void physicsStepRaw(benchmark::State& state) {
    static RawScene scene;
    for (auto _ : state) {
        scene.step();
    }
    // This counts the static areas too: 97 movers and 96 areas make 193.
    state.counters["bodies"] = scene.bodies();
}

} // namespace

BENCHMARK(physicsStepEngine)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);
BENCHMARK(physicsStepRaw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);
