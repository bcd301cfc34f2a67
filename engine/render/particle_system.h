#pragma once

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/gradient.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

#include <vector>

namespace engine {

/// A float drawn uniformly between two bounds for each new particle.
struct RandomRange {
    float min = 0, max = 0;
    constexpr RandomRange() = default;
    constexpr RandomRange(float v) : min(v), max(v) {}
    constexpr RandomRange(float lo, float hi) : min(lo), max(hi) {}
};

/// Particles emitted in world space from the object's position: bursts at set times and a steady
/// rate, each with a lifetime, speed, size and colour drawn at birth and scaled over its life.
class ParticleSystem : public Renderable {
public:
    struct Burst {
        float time = 0; // seconds after play
        int count = 10;
    };
    enum class StopAction { None, Disable, Destroy };

    Sprite sprite = Sprite::softDisc();
    /// Seconds of one emission cycle.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    RandomRange startLifetime{1};
    RandomRange startSpeed{2};
    /// Diameter in world units.
    RandomRange startSize{0.3f};
    /// Birth colour: drawn between the two colours.
    Color startColorMin{}, startColorMax{};
    /// Initial rotation of each particle in degrees, and its spin in degrees per second.
    RandomRange startRotation{0};
    RandomRange angularVelocity{0};
    /// World units per second squared, added to every particle's velocity (negative y falls).
    Vec3 gravity{};
    /// Emission direction in degrees (0 = up, counter-clockwise) and the spread around it.
    float direction = 0;
    float spread = 360;
    /// Particles start within this radius of the object.
    float radius = 0;
    float rateOverTime = 0;
    /// In time order.
    std::vector<Burst> bursts;
    /// Size and colour multipliers from birth (0) to death (1).
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    Gradient colorOverLifetime;
    /// Speed multiplier per second: 1 keeps speed, 0.5 halves it every second.
    float drag = 1;
    int maxParticles = 500;
    /// What happens to the object once a non-looping system has finished and its particles are gone.
    StopAction stopAction = StopAction::None;

    void play();
    /// Freezes the particles and the emission where they are.
    void pause();
    /// Stops emitting; live particles finish their lives.
    void stop();
    /// Stops and removes every particle.
    void clear();
    /// Emits `count` particles now.
    void emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }

    /// Advances the simulation by `dt` seconds (update does this with the frame time).
    void simulate(float dt);

    void awake() override;
    void update() override;
    void render(Renderer& renderer) override;

    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
        Color color{};
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void spawn(Vec3 origin);

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    bool paused_ = false;
    float cycleTime_ = 0;
    float rateDebt_ = 0;
    std::size_t nextBurst_ = 0;
};

} // namespace engine
