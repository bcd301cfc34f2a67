// The fixed-step simulation gives the same run for the same seed whether or not the machine's other
// cores are busy: a crowded physics scene with timed spawns, routines and random draws, run headless
// twice.
#include "engine/core/headless_loop.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine;

/// Everything that happened in one run: per frame a digest of every placement, and every contact
/// and random draw in order.
struct Trace {
    std::vector<std::uint64_t> frames;
    std::vector<std::string> events;
    bool operator==(const Trace&) const = default;
};

// The multiplication wraps modulo 2^64, and the result depends on the order of the values, so two
// objects that swap places change the digest.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ull;
}

// Takes the exact bit pattern, 1.0f giving 1065353216, so a difference in the last bit counts, and
// so does 0.0 against -0.0.
std::uint64_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

/// A car that records its collisions.
class Bumper : public Component {
public:
    explicit Bumper(Trace& trace) : trace_(trace) {}
    void onCollisionEnter(const Collision& collision) override {
        // Gives a line such as "12 car3>wall". The '>' appears in no other kind of event, and the
        // test counts contacts by it.
        trace_.events.push_back(std::to_string(world().time().frameCount) + " " + gameObject().name() + ">" +
                                collision.gameObject().name());
    }

private:
    Trace& trace_;
};

/// Spawns cars at random moments and places, and shoves a random one now and then from a routine.
class Spawner : public Component {
public:
    explicit Spawner(Trace& trace) : trace_(trace) {}

    void start() override {
        // The first spawn delay is drawn before the routine starts. Both share the world's random
        // numbers, so the order of calls is part of the recorded run.
        spawnLater();
        startRoutine(shove());
    }

private:
    float draw(float min, float max) {
        const float value = world().random().range(min, max);
        trace_.events.push_back("draw " + std::to_string(bits(value)));
        return value;
    }

    void spawnLater() {
        // Each callback arms the next one with a newly drawn delay, and goes on doing so once the
        // limit of 70 cars is reached.
        invoke("Spawn", draw(0.02f, 0.15f), [this] {
            if (cars_.size() < 70) {
                GameObject& car = world().createObject("car" + std::to_string(cars_.size()));
                // Braces evaluate their items from left to right, so x is drawn before y. Plain
                // function arguments have no fixed order, and the draws could then differ between
                // compilers.
                car.transform().setPosition({draw(-9, 9), draw(-9, 9)});
                car.transform().setRotation(draw(0, 360));
                auto& body = car.addComponent<Rigidbody>(RigidbodyType::Dynamic);
                body.setVelocity({draw(-8, 8), draw(-8, 8)});
                // The count is read before this car is added: car0, car3, car6 and so on get
                // circles, the others boxes.
                if (cars_.size() % 3 == 0) {
                    car.addComponent<CircleCollider>(0.4f);
                } else {
                    car.addComponent<BoxCollider>(Vec3{0.6f, 1.2f});
                }
                car.addComponent<Bumper>(trace_);
                cars_.push_back(&body);
            }
            spawnLater();
        });
    }

    Routine shove() {
        for (;;) {
            co_await WaitSeconds{draw(0.1f, 0.4f)};
            // The first shove can come after 0.1 s and the first car only after 0.15 s, so the
            // list may still be empty.
            if (!cars_.empty()) {
                const int which = world().random().range(0, static_cast<int>(cars_.size()));
                trace_.events.push_back("shove " + std::to_string(which));
                cars_[static_cast<std::size_t>(which)]->setVelocity({draw(-12, 12), draw(-12, 12)});
            }
        }
    }

    Trace& trace_;
    std::vector<Rigidbody*> cars_;
};

Trace busyScene() {
    // Declared before the world, so it outlives the components that hold a reference to it.
    Trace trace;
    World world(World::Options{.seed = 4242});
    world.addSystem<PhysicsWorld>();
    const Vec3 walls[][2] = {{{0, 10.5f}, {22, 1}},
                             {{0, -10.5f}, {22, 1}},
                             {{10.5f, 0}, {1, 22}},
                             {{-10.5f, 0}, {1, 22}},
                             {{0, 0}, {3, 0.5f}}};
    for (const auto& [at, size] : walls) {
        GameObject& wall = world.createObject("wall");
        wall.transform().setPosition(at);
        wall.addComponent<BoxCollider>(size);
    }
    world.createObject("spawner").addComponent<Spawner>(trace);
    runHeadless(world, 1200, 1.0f / 60.0f, [&trace](World& w) {
        // Starts afresh in each frame, so a digest covers the placements of that frame alone. The
        // 1200 steps of 1/60 s make 20 simulated seconds.
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (GameObject* o : w.objects()) {
            const Vec3 p = o->transform().position();
            hash = mix(mix(mix(hash, bits(p.x)), bits(p.y)), bits(o->transform().rotation()));
        }
        trace.frames.push_back(hash);
        return true;
    });
    return trace;
}

TEST(FrameLoad, SameSeedSameRunWithTheOtherCoresBusy) {
    const Trace quiet = busyScene();
    const auto contacts = std::count_if(quiet.events.begin(), quiet.events.end(), [](const std::string& e) {
        return e.find('>') != std::string::npos;
    });
    // Two nearly empty runs would match too easily, so the comparison counts only if much has
    // collided.
    ASSERT_GT(contacts, 200) << "the scene is busy";

    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> spins{0};
    std::vector<std::thread> hogs;
    // hardware_concurrency() may return 0; the minimum of 2 ensures one busy thread. With 8 cores
    // 7 are started, leaving one for the simulation.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i + 1 < cores; ++i) {
        hogs.emplace_back([&] {
            std::uint64_t local = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                local = local * 6364136223846793005ull + 1442695040888963407ull;
                spins.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    const Trace loaded = busyScene();
    // Must come before the joins, or they would wait for ever. No ASSERT may stand between
    // starting the threads and joining them: leaving early would destroy running threads, which
    // ends the program.
    stop = true;
    for (std::thread& hog : hogs) {
        hog.join();
    }
    EXPECT_GT(spins.load(), 0u);

    // mismatch reads as many entries from the second list as the first one holds, so equal lengths
    // have to be assured beforehand.
    ASSERT_EQ(loaded.frames.size(), quiet.frames.size());
    const auto diverged = std::mismatch(quiet.frames.begin(), quiet.frames.end(), loaded.frames.begin());
    EXPECT_EQ(diverged.first, quiet.frames.end())
        << "placements diverge at frame " << (diverged.first - quiet.frames.begin());
    EXPECT_EQ(loaded.events, quiet.events);
}

} // namespace
