#pragma once

#include "bot/CrossingPlanner.h"
#include "engine/core/random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

/// A person's limits: only what the screen shows is seen, and it is acted on `reaction` seconds later;
/// hold and release change at most every `dwell` seconds, each change off by up to `timing` seconds
/// either way.
struct PersonLimits {
    float reaction = 0.25f;
    float dwell = 0.2f;
    float timing = 0.1f;
};

/// What a person goes by: the screen as it was a reaction time ago, the vehicles on it carried on along
/// their velocities to now.
class DelayedSight {
public:
    /// A vehicle as the screen showed it at one moment.
    struct Sighting {
        const void* id = nullptr;
        CrossingPlanner::Vehicle vehicle;
        bool visible = false;
    };
    /// The screen at one moment: its vehicles, and the world's rectangle in view.
    struct Moment {
        double time = 0;
        std::vector<Sighting> sightings;
        engine::Vec3 low, high;
    };
    /// Called for a vehicle that came into sight (it was not in sight in the moment before), with the
    /// moment it was seen in.
    using CameIntoSight = std::function<void(const CrossingPlanner::Vehicle&, const Moment&)>;

    explicit DelayedSight(float reaction) : reaction_(reaction) {}

    void clear();
    /// Takes in the screen at `moment.time` (now). The moments at least a reaction time old go by in
    /// order: `cameIntoSight` hears of what came into sight in each.
    void see(const Moment& moment, const CameIntoSight& cameIntoSight);
    /// Appends the vehicles in sight in the last moment gone by, carried on to `now`, and their ids.
    void vehicles(double now, std::vector<CrossingPlanner::Vehicle>& out,
                  std::vector<std::uintptr_t>& ids) const;

    /// Where a vehicle was when its centre crossed into the view `low`-`high`, tracing its way back,
    /// and how long before; nothing for a vehicle standing still.
    struct Entry {
        CrossingPlanner::Vehicle vehicle;
        float secondsBefore = 0;
    };
    static std::optional<Entry> enteredView(const CrossingPlanner::Vehicle& vehicle, engine::Vec3 low,
                                            engine::Vec3 high);

private:
    float reaction_;
    std::deque<Moment> pending_;
    std::optional<Moment> perceived_;
    std::vector<const void*> inSight_;
    std::vector<Moment> spare_;
};

/// When a person's finger changes between hold and release: when the plan asks for it, off by an error
/// drawn for each change, and never within `dwell` seconds of the last change.
class HoldTiming {
public:
    HoldTiming(const PersonLimits& limits, std::uint64_t seed);

    void clear() { dueSince_ = -1; }
    /// Whether to change now, at `now`, from `holding`, for a plan that wants `wanted` now and, when
    /// `switchAt` is finite, the other way `switchAt` seconds from now.
    bool changeNow(double now, bool holding, bool wanted, float switchAt);
    /// The change happened at `now`.
    void changed(double now);

private:
    PersonLimits limits_;
    engine::Random random_;
    float error_ = 0;
    bool drawn_ = false;
    double dueSince_ = -1;
    double last_ = -1e9;
};
