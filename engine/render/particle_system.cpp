/*
 * Simulates particles in world space and draws each one as a turned, tinted sprite. Each update
 * passes the frame time to simulate, which first ages and moves the live particles and then, while
 * playing, emits bursts and the steady rate through emit and spawn. Rendering only reads the
 * particles and derives size and colour from the share of life spent.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Particles draw from their own generators so that effects never shift the game's random draws.
std::atomic<std::uint64_t> nextSeed{0x5eed};
} // namespace

void ParticleSystem::awake() {
    random_.seed(nextSeed++);
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::play() {
    // Resuming only lifts the pause: cycle time, rate debt and next burst carry on where they
    // stood.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (!playing_) {
        playing_ = true;
        cycleTime_ = 0;
        rateDebt_ = 0;
        nextBurst_ = 0;
    }
}

void ParticleSystem::pause() {
    paused_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
    paused_ = false;
}

void ParticleSystem::clear() {
    stop();
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    const Vec3 origin = transform().position();
    // At the cap, further births are dropped; older particles are not replaced.
    for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(maxParticles); ++i) {
        spawn(origin);
    }
}

void ParticleSystem::spawn(Vec3 origin) {
    auto draw = [this](RandomRange r) { return random_.range(r.min, r.max); };
    Particle p;
    const float angle = direction + random_.range(-spread / 2, spread / 2);
    const Vec3 dir = rotateZ({0, 1, 0}, angle);
    // The square root evens out the density over the area: a draw of 0.25 lands at half the
    // radius, inside which lies a quarter of the disc.
    const float offset = radius > 0 ? radius * std::sqrt(random_.value()) : 0.0f;
    p.position = origin + dir * offset;
    p.velocity = dir * draw(startSpeed);
    // The floor keeps render from dividing by a zero lifetime.
    p.lifetime = std::max(1e-3f, draw(startLifetime));
    p.size = draw(startSize);
    p.rotation = draw(startRotation);
    p.spin = draw(angularVelocity);
    p.color = lerp(startColorMin, startColorMax, random_.value());
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) {
        return;
    }
    // A power of dt makes the loss independent of the frame rate: drag 0.25 over half a second
    // keeps 0.5 of the speed.
    const float keep = std::pow(std::max(drag, 0.0f), dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) {
        return;
    }
    const float end = cycleTime_ + dt;
    // Only the next burst is looked at, so a late one placed early in the list would hold back
    // those behind it.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < end) {
        emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    // Fractions of a particle carry over: a rate of 10 with dt 0.0625 adds 0.625, so the first
    // step emits none and the second emits one and keeps 0.25.
    rateDebt_ += rateOverTime * dt;
    const int due = static_cast<int>(rateDebt_);
    rateDebt_ -= static_cast<float>(due);
    emit(due);
    cycleTime_ = end;
    if (cycleTime_ >= duration) {
        if (looping) {
            // The overshoot counts toward the next cycle: with duration 1, a time of 1.25 restarts
            // at 0.25.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::update() {
    simulate(world().time().deltaTime);
    if (!playing_ && particles_.empty() && stopAction != StopAction::None) {
        if (stopAction == StopAction::Destroy) {
            world().destroy(gameObject());
        } else {
            gameObject().setActive(false);
        }
    }
}

void ParticleSystem::render(Renderer& renderer) {
    const Affine2& toScreen = renderer.worldToScreen();
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
        const Color over = colorOverLifetime.evaluate(t);
        const Color c{p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
        // The rotation applies first, about the particle's own centre, and then the move to its
        // position.
        const Affine2 place =
            Affine2::translation({p.position.x, p.position.y}) * Affine2::rotation(p.rotation);
        renderer.drawSprite(sprite, toScreen * place, {-size / 2, -size / 2, size, size}, c);
    }
}

} // namespace engine
