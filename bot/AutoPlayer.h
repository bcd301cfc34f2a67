#pragma once

#include "bot/CrossingPlanner.h"
#include "bot/PersonModel.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/render/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class BoxCollider;
class Canvas;
class GameObject;
class Rigidbody;
class World;
} // namespace engine

class EnemyCarControl;
class ScreenView;
class TargetWalker;

/// A player made of code: presses and releases the pointer through the world's input like a finger,
/// holding the screen to drive and letting go to let crossing traffic by, taking the second chance and
/// the double reward, tapping continue or restart on the level-end panel, and closing the membership
/// panels. Call `beforeFrame` before every frame of the world.
class AutoPlayer {
public:
    /// Who plays: code that sees the whole road at once and acts at once, or a person's limits (the
    /// timing errors drawn from `seed`): planning its holds, or cautious (letting go whenever a vehicle
    /// in sight would cross the taxi's way before the taxi held on could clear it, holding otherwise).
    enum class Player { Perfect, Human, Cautious };
    /// Seconds a player looks at a fresh level or panel before touching it, and whether the double
    /// reward is taken.
    struct Options {
        float reaction = 0.4f;
        /// A person looks at a fresh level up to this much longer before the first touch, by chance.
        float firstLookSpread = 1.5f;
        bool doubleReward = true;
        Player player = Player::Perfect;
        PersonLimits human;
        std::uint64_t seed = 1;
        CrossingPlanner::Tuning planner;
    };

    AutoPlayer(engine::World& world, Options options);
    explicit AutoPlayer(engine::World& world);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Looks at the scene and moves the pointer.
    void beforeFrame();
    /// The second-chance button has been tapped since the game scene last loaded.
    bool secondChanceTapped() const { return secondChanceTapped_; }
    /// The pointer is down on the touch area.
    bool holding() const { return holding_; }
    /// A vehicle on its way now as last looked at: when a person first had it in sight on this way
    /// (negative: not yet, or the perfect player), and its velocity.
    struct Track {
        double inSightSince = -1;
        engine::Vec3 velocity;
    };
    std::optional<Track> track(const engine::GameObject& vehicle) const;
    /// Frames driven since the start, and how many of them made a new plan (the others kept theirs).
    std::uint64_t framesDriven() const { return driven_; }
    std::uint64_t plansMade() const { return plans_; }

private:
    void drive();
    /// The cautious player's choice: whether holding on is clear of every vehicle in sight.
    bool cautiousHold(const CrossingPlanner::Taxi& taxi) const;
    /// Looks at the traffic now: every vehicle, its velocity, whether the screen shows it (for a
    /// person), and the lanes new ones come out of (for the perfect player).
    void watchTraffic();
    /// What the player goes by: every vehicle now (perfect), or the vehicles a person saw `reaction`
    /// seconds ago, carried on along their velocities to now; then what may come out of each lane.
    void perceive();
    /// Adds the lane a vehicle came out of (or widens what is known of it).
    void learnLane(const CrossingPlanner::Vehicle& start, double when);
    /// Moves the finger as the plan asks (wants `hold` now, the other way `switchAt` seconds from now):
    /// at once for the perfect player; for a person, as its timing allows.
    void follow(bool hold, float switchAt);
    /// Presses on the touch area; false when it is not under the finger anywhere.
    bool hold();
    void levelEnd();
    /// Collects the membership gift and closes the membership announcement, as a player does before
    /// anything else can be touched; true while one of them is shown.
    bool dismissMembershipPanels();
    /// Taps the centre of `target` (press now, release next frame) when it is under the pointer there.
    bool tap(engine::GameObject& target);
    void press(engine::Vec2 at);
    void release();
    CrossingPlanner::Taxi taxiState();
    const std::vector<engine::Vec3>& piecePoints(std::size_t index);

    engine::World& world_;
    Options options_;
    CrossingPlanner planner_;
    bool pointerDown_ = false;
    bool holding_ = false;
    bool releaseNext_ = false;
    bool secondChanceTapped_ = false;
    bool doubleTapped_ = false;
    double viewSeen_ = -1;
    double doubleTappedAt_ = -1;
    /// The schedule being followed and when it switches, in game time.
    std::optional<CrossingPlanner::Plan> plan_;
    double planSwitch_ = 0;
    std::uint64_t loadListener_ = 0;
    double sceneStart_ = 0;
    /// How long the player looks at this load's level before the first touch, and the chance behind it.
    float firstLook_ = 0;
    engine::Random lookChance_;
    engine::Vec2 pointer_{};
    /// Road piece index to its sampled points, for the current load.
    std::map<std::size_t, std::vector<engine::Vec3>> pieces_;
    /// What is known of each vehicle of the current load: its parts, and where it was at the last look
    /// it was seen in.
    struct Known {
        engine::Ref<engine::GameObject> object;
        const engine::BoxCollider* collider = nullptr;
        const EnemyCarControl* control = nullptr;
        const engine::Rigidbody* body = nullptr;
        std::uint64_t look = 0;
        engine::Vec3 position;
        /// Came out at the start of its lane (at `origin`) and not yet seen moving.
        bool fresh = false;
        engine::Vec3 origin;
        double originTime = 0;
        Track track;
    };
    std::unordered_map<const engine::GameObject*, Known> known_;
    /// Looks taken since the load (the first is 1).
    std::uint64_t look_ = 0;
    /// A lane learnt from where its vehicles appear: vehicles may come out of it at any moment.
    struct Lane {
        CrossingPlanner::Vehicle spawn;
        float speed = 0;
        /// When the last vehicle came out, and the shortest time seen between two (0: not seen yet).
        double last = 0;
        double gap = 0;
    };
    std::vector<Lane> lanes_;
    bool observed_ = false;
    /// The vehicles what the player goes by is made of, and which each is (its object, or a lane's
    /// stream by the lane's number).
    std::vector<CrossingPlanner::Vehicle> vehicles_;
    std::vector<std::uintptr_t> ids_;
    /// What the plan followed was made from: when, the taxi's speed as the plan makes it (stepped on
    /// each frame), the stretch of road then in reach, and the vehicles then (sorted by id; whether
    /// each could come near).
    struct Basis {
        double time = -1;
        float speed = 0;
        CrossingPlanner::Reach stretch;
        struct Entry {
            std::uintptr_t id = 0;
            CrossingPlanner::Vehicle vehicle;
            bool near = false;
        };
        std::vector<Entry> vehicles;
    };
    Basis basis_;
    /// Whether the plan followed still holds: nothing that can come near has come, gone or left the way
    /// it was seen going, the taxi goes as planned, its switch is not due and it is fresh enough.
    bool planHolds(const TargetWalker& taxi) const;
    /// Plans made, and frames driven on a plan.
    std::uint64_t plans_ = 0, driven_ = 0;

    /// For a person: the screen now, what of it is seen a reaction time later, and the finger's timing.
    DelayedSight::Moment moment_;
    DelayedSight sight_;
    HoldTiming timing_;
    std::unique_ptr<ScreenView> view_;
    std::vector<engine::Canvas*> canvases_;
};
