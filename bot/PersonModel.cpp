/*
 * Gives an automatic player a person's slowness and imprecision. Screen snapshots wait in a queue
 * until they are a reaction time old; the newest one released is what the player perceives, with
 * its vehicles moved forward to the present. Separately, the timing of hold and release is shifted
 * by a random error and spaced by a minimum dwell. The caller reports each change it makes through
 * changed, which readies the next one.
 */
#include "bot/PersonModel.h"

#include <algorithm>
#include <cmath>

namespace {

/// Room for the rounding of game time, far below a frame.
constexpr double kEpsilon = 1e-6;

} // namespace

void DelayedSight::clear() {
    pending_.clear();
    perceived_.reset();
    inSight_.clear();
}

void DelayedSight::see(const Moment& moment, const CameIntoSight& cameIntoSight) {
    // Moments circulate from pending_ to perceived_ to spare_ and back, so the sightings vector of
    // a used one can be refilled without a new allocation.
    Moment copy = spare_.empty() ? Moment{} : std::move(spare_.back());
    if (!spare_.empty()) {
        spare_.pop_back();
    }
    copy.time = moment.time;
    copy.low = moment.low;
    copy.high = moment.high;
    copy.sightings.assign(moment.sightings.begin(), moment.sightings.end());
    pending_.push_back(std::move(copy));
    const double reacted = moment.time - reaction_ + kEpsilon;
    // Only the front is tested, so moments must arrive in time order. With a reaction of 0.25, a
    // call at 1.00 releases those up to 0.75; after a long frame that can be several, and each is
    // reported in turn.
    while (!pending_.empty() && pending_.front().time <= reacted) {
        if (perceived_) {
            spare_.push_back(std::move(*perceived_));
        }
        perceived_ = std::move(pending_.front());
        pending_.pop_front();
        std::vector<const void*> inSight;
        for (const Sighting& s : perceived_->sightings) {
            if (!s.visible) {
                continue;
            }
            inSight.push_back(s.id);
            // inSight_ holds the previous moment's ids and must be sorted for this search, hence
            // the sort before it is replaced. A vehicle hidden for one moment is reported again
            // when it reappears.
            if (!std::binary_search(inSight_.begin(), inSight_.end(), s.id)) {
                cameIntoSight(s.vehicle, *perceived_);
            }
        }
        std::sort(inSight.begin(), inSight.end());
        inSight_ = std::move(inSight);
    }
}

void DelayedSight::vehicles(double now, std::vector<CrossingPlanner::Vehicle>& out,
                            std::vector<std::uintptr_t>& ids) const {
    if (!perceived_) {
        return;
    }
    const float since = static_cast<float>(now - perceived_->time);
    for (const Sighting& s : perceived_->sightings) {
        if (s.visible) {
            CrossingPlanner::Vehicle vehicle = s.vehicle;
            vehicle.box.centre = vehicle.box.centre + vehicle.velocity * since;
            out.push_back(vehicle);
            ids.push_back(reinterpret_cast<std::uintptr_t>(s.id));
        }
    }
}

std::optional<DelayedSight::Entry> DelayedSight::enteredView(const CrossingPlanner::Vehicle& vehicle,
                                                             engine::Vec3 low, engine::Vec3 high) {
    // Below this speed the direction is unreliable and the division would give huge times.
    const float speed = vehicle.velocity.length();
    if (speed < 0.5f) {
        return std::nullopt;
    }
    const engine::Vec3 d = vehicle.velocity * (1 / speed);
    const engine::Vec3 c = vehicle.box.centre;
    // The way back leaves the view through the first edge it meets.
    float back = 1e4f;
    if (d.x > 1e-4f) {
        back = std::min(back, (c.x - low.x) / d.x);
    } else if (d.x < -1e-4f) {
        back = std::min(back, (high.x - c.x) / -d.x);
    }
    if (d.y > 1e-4f) {
        back = std::min(back, (c.y - low.y) / d.y);
    } else if (d.y < -1e-4f) {
        back = std::min(back, (high.y - c.y) / -d.y);
    }
    // A centre already behind the edge would give a negative distance; it stays where it is, with
    // a time of 0. Otherwise, a car at x = 6 moving at 3 along x, with the edge at 0, entered
    // there 2 seconds ago.
    back = std::max(back, 0.0f);
    Entry entry{vehicle, back / speed};
    entry.vehicle.box.centre = c - d * back;
    return entry;
}

HoldTiming::HoldTiming(const PersonLimits& limits, std::uint64_t seed)
    : limits_(limits), random_(seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull) {}

bool HoldTiming::changeNow(double now, bool holding, bool wanted, float switchAt) {
    // A change asked for now is made late by the error, counted from when it was first asked for; one
    // the plan foresees, early or late.
    double target = 0;
    if (wanted != holding) {
        if (dueSince_ < 0) {
            dueSince_ = now;
        }
        target = dueSince_;
    } else {
        dueSince_ = -1;
        if (!std::isfinite(switchAt) || switchAt >= 1e8f) {
            return false;
        }
        target = now + switchAt;
    }
    // The error is drawn once and kept until changed is called; a fresh draw each frame would let
    // the earliest lucky value win. With switchAt 0.05 and an error of -0.08 the change is due
    // now, with +0.08 it is not yet.
    if (!drawn_) {
        error_ = random_.range(-limits_.timing, limits_.timing);
        drawn_ = true;
    }
    return now + kEpsilon >= target + error_ && now - last_ + kEpsilon >= limits_.dwell;
}

void HoldTiming::changed(double now) {
    last_ = now;
    drawn_ = false;
    dueSince_ = -1;
}
