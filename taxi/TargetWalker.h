#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/render/gradient.h"
#include "engine/render/sprite.h"
#include "shared/TaxiState.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
} // namespace engine

class FollowPath;
class ManController;

/// Announces a path node reached: its index and its transform.
using ChangeNode = std::function<void(std::int32_t, engine::Transform&)>;

/// The player's taxi: drives along the road's point lists at the speed the player's hold gives it,
/// reacts to the lines and markers along the road, serves the passengers and pays their fares.
class TargetWalker : public TaxiState {
public:
    /// Current speed, units per second.
    float m_speed = 5;
    /// Speed at which braking ends.
    float m_MinSpeed = 2;
    /// Path of the current road piece.
    engine::Ref<FollowPath> m_pathController;
    /// The taxi advances along the path only while set.
    bool m_running = false;
    /// The heading is never changed while set.
    bool m_keepRotation = false;
    /// Position and heading at which the current leg began.
    engine::Vec3 m_lastStartPoint;
    float m_lastStartRotation = 0;
    /// Length of the current leg.
    float m_currentDistance = 1;
    /// Progress along the current leg, 0 to 1.
    float m_time = 0;
    /// Raised when a new path node is reached.
    ChangeNode OnChangeNode;
    /// Last path node reached and last one announced.
    std::int32_t actualRealNode = 0;
    std::int32_t tmpRealNode = 0;
    /// The taxi's body, looked up before the first frame.
    engine::Ref<engine::Rigidbody> physicBody;
    /// Template of one skid mark (an object with a trail).
    const engine::Template* SkidMark = nullptr;
    /// The two skid marks last created.
    engine::Ref<engine::GameObject> leftSkidMark;
    engine::Ref<engine::GameObject> RightSkidMark;
    /// Skid marks are attached to the taxi now.
    bool skidSpwned = false;
    /// This walker is the player's taxi.
    bool Character = false;
    /// Speed of a walker that is not the player's taxi.
    float EnemyCarSpeed = 5;
    /// Distance driven since the level start or the last drop-off.
    float DistanceTraveled = 0;
    /// Position at the previous step.
    engine::Vec3 previousPosition;
    /// Approaching a stop / standing at a stop.
    bool pickUpAction = false;
    bool stopAction = false;
    /// The pick-up panel has been shown for the current passenger.
    bool DontShowLocation = false;
    /// The taxi's shadow; its sprite is set by the car look.
    engine::Ref<engine::GameObject> CarShadow;
    /// Glow shown with the lit body.
    engine::Ref<engine::GameObject> CarLightShadow;
    /// The body lit and unlit.
    engine::Sprite LightOnSprite;
    engine::Sprite LightOffSprite;
    /// Speed gained per second while held.
    float accelarateRate = 10;
    /// Speed-proportional part of braking.
    float decclerateRate = 2;
    /// Exhaust smoke.
    engine::Ref<engine::ParticleSystem> CarSmoke;
    /// Colour of the skid trails.
    engine::Gradient SkidMarkColor;
    /// The taxi's own transform.
    engine::Transform* thisCar = nullptr;
    /// The body's renderer.
    engine::Ref<engine::SpriteRenderer> SR;

    /// Set by the second chance while the taxi is restored; collisions are ignored meanwhile.
    bool ContinueState = false;
    /// Set by the first traffic vehicle that hits the taxi.
    bool DeadCrossingSet = false;
    /// Image of the crash circle.
    engine::Sprite collisoinSprite;
    /// The destination pop-up shown when the last passenger boards.
    engine::Ref<engine::GameObject> lastLocationPopUp;

    /// The approached stop is a drop-off.
    bool dropAction = false;
    /// The passengers in serving order.
    std::vector<engine::Ref<ManController>> MenToPickUpList;
    /// Index of the passenger being served.
    std::int32_t currentManIndex = 0;
    /// Particle effect played at each payment.
    const engine::Template* MoneyParticle = nullptr;
    /// Template of the floating cash text (an object with a world text).
    const engine::Template* CashText = nullptr;

    void awake() override;
    void start() override;
    /// The speed model, then one step along the path.
    void fixedUpdate() override;
    /// Start, finish, pick-up, drop-off and stop lines.
    void onTriggerEnter(engine::Collider& other) override;
    /// A traffic car or train crashes the taxi.
    void onCollisionEnter(const engine::Collision& collision) override;

    /// Takes the next road piece; stops the taxi after the last one.
    void chooseNextRoad();
    /// Advances along the point list by one physics step.
    void MoveTarget();
    /// Lets the taxi advance / holds it.
    void Run() { m_running = true; }
    void Stop() { m_running = false; }
    /// Index of the last path node reached.
    std::int32_t CurrentNode() const { return actualRealNode; }
    /// The lit look (not after the finish) and the unlit look.
    void turnONlight();
    void turnOfflight();
    /// Passed a pick-up or drop-off line: lit look and skid marks for the stop.
    void PickUpActivity();
    /// Reached the stop: halt and let the current passenger get in or out.
    void StopActivity();
    /// Pays `cash` and shows it at `moneytransform`.
    void GiveMoney(engine::Vec3 moneytransform, std::int32_t cash);
    std::size_t PassengerCount() const override { return MenToPickUpList.size(); }
    bool WaitsForHold() const override;

private:
    void spawnSkidMarks();
    void detachSkidMarks();
    void finishSequence();
    void crashSequence(const engine::Collision& collision);
    /// Moves the body (or, without one, the transform) to (x, y).
    void placeAt(engine::Vec3 position);

    bool cityPanelShown = false;
    bool skidForPickUp = false;
    bool m_constantGlobalSpeed = true;
};
