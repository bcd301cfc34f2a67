#pragma once

#include "engine/core/math.h"

#include <vector>

/// Plans the taxi's hold and release from what is on the road now: the taxi's path ahead and every
/// vehicle's box, position and velocity, extrapolated in straight lines.
class CrossingPlanner {
public:
    /// A rectangle in the plane: centre, unit axes and half sizes along them.
    struct Box {
        engine::Vec3 centre;
        engine::Vec3 axisX{1, 0, 0}, axisY{0, 1, 0};
        float halfX = 0.5f, halfY = 0.5f;
    };
    /// A traffic vehicle as seen now. A stream stands for the vehicles that may come out of a lane's
    /// start from now on: its box stretches along the lane from the start at the lane's speed.
    struct Vehicle {
        Box box;
        engine::Vec3 velocity;
        bool stream = false;
        /// Seconds before the first vehicle of a stream can come out.
        float delay = 0;
    };
    /// The taxi as seen now: its path ahead from where it stands, its speed, and its box (centre
    /// offset in the taxi's axes and half sizes; the taxi faces along its path).
    struct Taxi {
        std::vector<engine::Vec3> path;
        float speed = 0;
        engine::Vec3 offset;
        float halfX = 0.5f, halfY = 1;
    };
    /// The taxi's speed model and the planner's reach.
    struct Tuning {
        float accelerate = 10, brakeFactor = 2, brakeConstant = 20, minSpeed = 2, maxSpeed = 20;
        /// Seconds looked ahead and the step of the look; then `tail` seconds more of holding on.
        float horizon = 4, step = 0.05f, tail = 2;
        /// Extra clearance around the taxi, growing with the time looked ahead.
        float margin = 0.15f, marginPerSecond = 0.1f;
    };

    CrossingPlanner();
    explicit CrossingPlanner(Tuning tuning) : tuning_(tuning) {}

    /// A schedule: hold (or let go) until `switchAt` seconds from now, then the other way.
    struct Plan {
        bool holdFirst = true;
        float switchAt = 1e9f;
    };
    /// The schedule to follow now: holding on when it is clear of every vehicle and stream within the
    /// horizon, else `kept` (the schedule followed so far) while it stays clear, else the first clear one
    /// of going on and braking in time, waiting (at most until two seconds before the horizon) and
    /// going, waiting for ever (not from a standstill, where that leads nowhere). When none is clear:
    /// of those clear of the vehicles on the road, the one that spends least time in a stream's way, then
    /// meets it latest (standing still: the first of them); else the one that puts off the first contact
    /// longest.
    Plan choose(const Taxi& taxi, const std::vector<Vehicle>& vehicles, const Plan* kept = nullptr) const;
    /// Seconds until the first contact of a schedule (then holding on for the tail) with a vehicle on the
    /// road and with a stream, each above the horizon and tail when there is none, and the seconds spent
    /// in a stream's way until the first contact with a vehicle on the road.
    struct Contact {
        float seen = 0;
        float stream = 0;
        float exposed = 0;
    };
    Contact firstContact(const Taxi& taxi, const std::vector<Vehicle>& vehicles, const Plan& plan) const;
    /// The stretch of road the taxi can reach within the horizon and tail: the box around its path there,
    /// and the room its own box takes around that.
    struct Reach {
        engine::Vec3 low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
        float pad = 0;
    };
    Reach reachOf(const Taxi& taxi) const;
    /// Whether a vehicle can come near that stretch (widened by `extra`) within the horizon and tail;
    /// `choose` leaves the others out.
    bool mayMeet(const Reach& stretch, const Vehicle& vehicle, float extra = 0) const;
    /// The taxi's speed after one physics step from `speed`, held or let go.
    static float nextSpeed(const Tuning& tuning, float speed, bool held);
    const Tuning& tuning() const { return tuning_; }
    /// Where a vehicle's box is `t` seconds from now (a stream's: only once its delay is over).
    static Box at(const Vehicle& vehicle, float t);
    /// Whether two boxes overlap (separating axes).
    static bool overlap(const Box& a, const Box& b);

private:
    Tuning tuning_;
};
