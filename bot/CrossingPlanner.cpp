#include "bot/CrossingPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using engine::Vec3;

namespace {

/// Half the length of the box's projection on `axis`.
float reach(const CrossingPlanner::Box& box, Vec3 axis) {
    return box.halfX * std::abs(dot(box.axisX, axis)) + box.halfY * std::abs(dot(box.axisY, axis));
}

float radius(const CrossingPlanner::Box& box) {
    return std::sqrt(box.halfX * box.halfX + box.halfY * box.halfY);
}

std::optional<Vec3> unit(Vec3 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-5f) {
        return std::nullopt;
    }
    return Vec3{d.x / len, d.y / len, 0};
}

/// Walks a polyline the way the taxi does, one physics step at a time: each step moves a step's travel
/// along the leg to the next point, and the step that would reach the point is spent there (the taxi
/// then heads for the following point from where it stands, with nothing carried over).
class PathWalk {
public:
    explicit PathWalk(const std::vector<Vec3>& path) : path_(&path), from_(path.empty() ? Vec3{} : path[0]) {
        beginLeg();
    }

    void step(float travel) {
        if (next_ >= path_->size()) {
            return;
        }
        const float along = leg_ > 0 ? along_ + travel / leg_ : 1;
        if (along >= 1) {
            from_ = position();
            along_ = 0;
            ++next_;
            beginLeg();
            return;
        }
        along_ = along;
    }
    Vec3 position() const {
        return next_ < path_->size() ? engine::lerp(from_, (*path_)[next_], along_) : from_;
    }
    /// Unit heading of the leg being driven (the last leg at the end of the path).
    Vec3 heading() const { return heading_; }

private:
    /// Works out the length and heading of the leg just begun: both stay as they are until the next.
    void beginLeg() {
        const std::vector<Vec3>& path = *path_;
        leg_ = next_ < path.size() ? engine::distance(from_, path[next_]) : 0;
        heading_ = {0, 1, 0};
        for (std::size_t i = next_; i < path.size(); ++i) {
            if (const auto d = unit(path[i] - (i == next_ ? from_ : path[i - 1]))) {
                heading_ = *d;
                return;
            }
        }
        for (std::size_t i = path.size(); i-- > 1;) {
            if (const auto d = unit(path[i] - path[i - 1])) {
                heading_ = *d;
                return;
            }
        }
    }

    const std::vector<Vec3>* path_;
    Vec3 from_;
    std::size_t next_ = 1;
    float along_ = 0;
    float leg_ = 0;
    Vec3 heading_;
};

/// The physics step the taxi's speed model runs at.
constexpr float kPhysicsStep = 1.0f / 60.0f;

/// The contacts of the taxi's schedules with the traffic as seen now. What the schedules share is
/// worked out once: the times looked at, the taxi's way when it holds on (or lets go) from the start,
/// which every schedule follows up to its switch, and where each vehicle can be within each run of
/// looks. Each schedule is then checked, run by run, against only the vehicles that can come near it
/// there; every check left out is one that could not have found a contact.
class ContactSweep {
public:
    using Box = CrossingPlanner::Box;
    using Contact = CrossingPlanner::Contact;
    using Plan = CrossingPlanner::Plan;
    using Vehicle = CrossingPlanner::Vehicle;

    ContactSweep(const CrossingPlanner::Tuning& tuning, const CrossingPlanner::Taxi& taxi,
                 const std::vector<Vehicle>& vehicles)
        : k_(tuning), taxi_(taxi), vehicles_(vehicles) {
        // Contacts are looked for every `step` seconds; after the horizon the taxi is taken to go on held
        // for `tail` more seconds: a plan that only puts the crossing off is no clearer than going through
        // later.
        stepsPerLook_ = std::max(1, static_cast<int>(std::lround(k_.step / kPhysicsStep)));
        looks_ =
            static_cast<int>((k_.horizon + k_.tail) / (kPhysicsStep * static_cast<float>(stepsPerLook_)));
        never_ = k_.horizon + k_.tail + 1;
        const int steps = looks_ * stepsPerLook_;
        stepTime_.reserve(static_cast<std::size_t>(steps) + 1);
        float t = 0;
        for (int i = 0; i <= steps; ++i) {
            stepTime_.push_back(t);
            t += kPhysicsStep;
        }
        radius_.reserve(vehicles_.size());
        for (const Vehicle& vehicle : vehicles_) {
            radius_.push_back(radius(vehicle.box));
        }
        // Where each vehicle's box can reach within each run of looks: its centre moves monotonically
        // with time (a stream's box only grows), so the ends of the run bound it.
        const int runs = looks_ / kRun + 1;
        reach_.reserve(static_cast<std::size_t>(runs) * vehicles_.size());
        for (int run = 0; run < runs; ++run) {
            const float first = lookTime(run * kRun);
            const float last = lookTime(std::min(run * kRun + kRun - 1, looks_));
            for (const Vehicle& vehicle : vehicles_) {
                if (vehicle.stream && last < vehicle.delay) {
                    reach_.push_back({1e30f, -1e30f, 1e30f, -1e30f}); // not out yet at any of these looks
                    continue;
                }
                const Box a = CrossingPlanner::at(vehicle, first);
                const Box b = CrossingPlanner::at(vehicle, last);
                const float pad = radius(b) + kSlack +
                                  kSlack * 1e-3f *
                                      (std::abs(a.centre.x) + std::abs(a.centre.y) + std::abs(b.centre.x) +
                                       std::abs(b.centre.y));
                reach_.push_back(
                    {std::min(a.centre.x, b.centre.x) - pad, std::max(a.centre.x, b.centre.x) + pad,
                     std::min(a.centre.y, b.centre.y) - pad, std::max(a.centre.y, b.centre.y) + pad});
            }
        }
        // And from each run to the last look.
        later_ = reach_;
        for (int run = runs - 1; run-- > 0;) {
            for (std::size_t i = 0; i < vehicles_.size(); ++i) {
                Reach& r = later_[static_cast<std::size_t>(run) * vehicles_.size() + i];
                const Reach& next = later_[static_cast<std::size_t>(run + 1) * vehicles_.size() + i];
                r = {std::min(r.x0, next.x0), std::max(r.x1, next.x1), std::min(r.y0, next.y0),
                     std::max(r.y1, next.y1)};
            }
        }
        // How far the taxi's box can get from where it is in a second: its speed never rises above the
        // largest of its speed now, the top speed and the crawl; turning swings its offset round.
        const bool bounded = taxi_.speed >= 0 && k_.minSpeed >= 0 && k_.accelerate >= 0 &&
                             k_.brakeFactor >= 0 && k_.brakeConstant >= 0;
        pace_ = bounded ? std::max({taxi_.speed, k_.maxSpeed, k_.minSpeed}) : 1e30f;
        swing_ = 2 * (std::abs(taxi_.offset.x) + std::abs(taxi_.offset.y));
        const float widest = std::max(k_.margin, k_.margin + k_.marginPerSecond * lookTime(looks_));
        selfReach_ = radius(Box{{}, {1, 0, 0}, {0, 1, 0}, taxi_.halfX + widest, taxi_.halfY + widest});
        for (auto& way : base_) {
            way.reserve(static_cast<std::size_t>(looks_) + 1);
        }
        candidates_.reserve(vehicles_.size());
    }

    /// The contacts of `plan`; given up once more than `exposedAbove` seconds are spent in a stream's
    /// way (what is returned then says so, and is no more).
    Contact contact(const Plan& plan, float exposedAbove = 1e30f) {
        Contact contact{never_, never_};
        if (taxi_.path.empty()) {
            return contact;
        }
        // The schedule drives as the one holding on (or letting go) from the start up to the first step
        // where they differ; up to the look before that step it stands where that one does.
        const Plan start{plan.holdFirst, 1e9f};
        const int steps = looks_ * stepsPerLook_;
        int differs = 0;
        while (differs < steps && held(plan, differs) == held(start, differs)) {
            ++differs;
        }
        const int shared = differs / stepsPerLook_;
        State state = baseAt(plan.holdFirst, shared).state;
        previous_ = baseAt(plan.holdFirst, 0).self.box.centre;
        const std::size_t count = vehicles_.size();
        for (int first = 0; first <= looks_; first += kRun) {
            const int last = std::min(first + kRun - 1, looks_);
            if (!canMeet(first)) {
                return contact; // nothing is left that the taxi can come near
            }
            // The taxi's boxes at the run's looks, and where they lie.
            float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, reach = 0;
            for (int look = first; look <= last; ++look) {
                Self& self = run_[static_cast<std::size_t>(look - first)];
                if (look <= shared) {
                    self = baseAt(plan.holdFirst, look).self;
                } else {
                    advance(state, plan, look - 1);
                    self = selfAt(state, look);
                }
                x0 = std::min(x0, self.box.centre.x);
                x1 = std::max(x1, self.box.centre.x);
                y0 = std::min(y0, self.box.centre.y);
                y1 = std::max(y1, self.box.centre.y);
                reach = std::max(reach, self.radius);
            }
            candidates_.clear();
            const Reach* reaches = reach_.data() + static_cast<std::size_t>(first / kRun) * count;
            for (std::size_t i = 0; i < count; ++i) {
                const Reach& r = reaches[i];
                if (r.x0 - reach <= x1 && r.x1 + reach >= x0 && r.y0 - reach <= y1 && r.y1 + reach >= y0) {
                    candidates_.push_back(i);
                }
            }
            for (int look = first; look <= last; ++look) {
                const Self& self = run_[static_cast<std::size_t>(look - first)];
                const float t = lookTime(look);
                bool inStream = false;
                for (const std::size_t i : candidates_) {
                    const Vehicle& vehicle = vehicles_[i];
                    if (vehicle.stream && (t < vehicle.delay || inStream)) {
                        continue;
                    }
                    const Box other = CrossingPlanner::at(vehicle, t);
                    const float otherRadius = vehicle.stream ? radius(other) : radius_[i];
                    if (engine::distance(other.centre, self.box.centre) <= self.radius + otherRadius &&
                        CrossingPlanner::overlap(self.box, other)) {
                        if (!vehicle.stream) {
                            contact.seen = t;
                            return contact;
                        }
                        contact.stream = std::min(contact.stream, t);
                        inStream = true;
                    }
                }
                if (inStream) {
                    contact.exposed += kPhysicsStep * static_cast<float>(stepsPerLook_);
                    if (contact.exposed > exposedAbove) {
                        return contact;
                    }
                }
            }
            previous_ = run_[static_cast<std::size_t>(last - first)].box.centre;
        }
        return contact;
    }

private:
    /// Looks per run checked against the same vehicles.
    static constexpr int kRun = 8;
    /// Room left around the bounds for rounding, far more than it can take.
    static constexpr float kSlack = 0.05f;

    /// The taxi's box at a look, with clearance, and the radius around its centre.
    struct Self {
        Box box;
        float radius = 0;
    };
    struct State {
        PathWalk walk;
        float speed;
    };
    struct Way {
        State state;
        Self self;
    };
    /// Bounds of a vehicle box's centre over a run, widened by its radius (empty: not out).
    struct Reach {
        float x0, x1, y0, y1;
    };

    /// Whether any vehicle can come near the taxi from the run starting at look `first` on, the centre
    /// of the taxi's box being at `previous_` at the look before (at the first look, for the first run).
    bool canMeet(int first) const {
        const Vec3 from = previous_;
        const float span = lookTime(looks_) - lookTime(std::max(first - 1, 0));
        const float far = pace_ * span + swing_ + selfReach_ + kSlack +
                          kSlack * 1e-3f * (std::abs(from.x) + std::abs(from.y));
        const std::size_t count = vehicles_.size();
        const Reach* reaches = later_.data() + static_cast<std::size_t>(first / kRun) * count;
        for (std::size_t i = 0; i < count; ++i) {
            const Reach& r = reaches[i];
            if (r.x0 - far <= from.x && r.x1 + far >= from.x && r.y0 - far <= from.y &&
                r.y1 + far >= from.y) {
                return true;
            }
        }
        return false;
    }

    float lookTime(int look) const {
        return stepTime_[static_cast<std::size_t>(look) * static_cast<std::size_t>(stepsPerLook_)];
    }

    bool held(const Plan& plan, int step) const {
        const float t = stepTime_[static_cast<std::size_t>(step)];
        return t >= k_.horizon || (t < plan.switchAt) == plan.holdFirst;
    }

    /// The physics steps between `look` and the next.
    void advance(State& state, const Plan& plan, int look) const {
        for (int i = 0; i < stepsPerLook_; ++i) {
            state.speed = CrossingPlanner::nextSpeed(k_, state.speed, held(plan, look * stepsPerLook_ + i));
            state.walk.step(state.speed * kPhysicsStep);
        }
    }

    Self selfAt(const State& state, int look) const {
        const Vec3 at = state.walk.position();
        const Vec3 heading = state.walk.heading();
        Self self;
        self.box.axisY = heading;
        self.box.axisX = {heading.y, -heading.x, 0};
        const float margin = k_.margin + k_.marginPerSecond * lookTime(look);
        self.box.centre = at + self.box.axisX * taxi_.offset.x + self.box.axisY * taxi_.offset.y;
        self.box.halfX = taxi_.halfX + margin;
        self.box.halfY = taxi_.halfY + margin;
        self.radius = radius(self.box);
        return self;
    }

    /// The taxi at `look` when it holds on (or lets go) from the start, worked out as far as asked.
    const Way& baseAt(bool holdFirst, int look) {
        std::vector<Way>& way = base_[holdFirst ? 1 : 0];
        if (way.empty()) {
            const State start{PathWalk(taxi_.path), taxi_.speed};
            way.push_back({start, selfAt(start, 0)});
        }
        const Plan plan{holdFirst, 1e9f};
        while (static_cast<int>(way.size()) <= look) {
            State state = way.back().state;
            advance(state, plan, static_cast<int>(way.size()) - 1);
            way.push_back({state, selfAt(state, static_cast<int>(way.size()))});
        }
        return way[static_cast<std::size_t>(look)];
    }

    const CrossingPlanner::Tuning& k_;
    const CrossingPlanner::Taxi& taxi_;
    const std::vector<Vehicle>& vehicles_;
    int stepsPerLook_ = 1;
    int looks_ = 0;
    float never_ = 0;
    /// The time before each physics step.
    std::vector<float> stepTime_;
    /// Each vehicle's radius (a stream's grows and is worked out at each look).
    std::vector<float> radius_;
    /// Run by run, each vehicle's reach.
    std::vector<Reach> reach_;
    /// Run by run, each vehicle's reach from that run to the last look.
    std::vector<Reach> later_;
    /// The taxi's top speed, how far turning can move its box's centre, and its box's largest radius.
    float pace_ = 0, swing_ = 0, selfReach_ = 0;
    /// The centre of the taxi's box at the last look of the run before (the first look, before the first).
    Vec3 previous_;
    /// The ways held on from the start and let go from the start.
    std::array<std::vector<Way>, 2> base_;
    std::array<Self, kRun> run_{};
    std::vector<std::size_t> candidates_;
};

} // namespace

CrossingPlanner::CrossingPlanner() : CrossingPlanner(Tuning{}) {}

CrossingPlanner::Box CrossingPlanner::at(const Vehicle& vehicle, float t) {
    Box box = vehicle.box;
    if (!vehicle.stream) {
        box.centre = box.centre + vehicle.velocity * t;
        return box;
    }
    // From the lane's start to as far as a vehicle leaving it at the earliest has come.
    const float since = std::max(t - vehicle.delay, 0.0f);
    const float reach = vehicle.velocity.length() * since / 2;
    box.centre = box.centre + vehicle.velocity * (since / 2);
    if (std::abs(dot(box.axisY, vehicle.velocity)) >= std::abs(dot(box.axisX, vehicle.velocity))) {
        box.halfY += reach;
    } else {
        box.halfX += reach;
    }
    return box;
}

bool CrossingPlanner::overlap(const Box& a, const Box& b) {
    const Vec3 d = b.centre - a.centre;
    for (const Vec3 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        if (std::abs(dot(d, axis)) > reach(a, axis) + reach(b, axis)) {
            return false;
        }
    }
    return true;
}

CrossingPlanner::Contact CrossingPlanner::firstContact(const Taxi& taxi, const std::vector<Vehicle>& vehicles,
                                                       const Plan& plan) const {
    return ContactSweep(tuning_, taxi, vehicles).contact(plan);
}

float CrossingPlanner::nextSpeed(const Tuning& tuning, float speed, bool held) {
    if (held) {
        return std::min(speed + tuning.accelerate * kPhysicsStep, tuning.maxSpeed);
    }
    if (speed == 0) {
        return 0;
    }
    speed -= kPhysicsStep * (tuning.brakeFactor * speed + tuning.brakeConstant);
    return std::max(speed, tuning.minSpeed);
}

CrossingPlanner::Reach CrossingPlanner::reachOf(const Taxi& taxi) const {
    const float lookAhead = tuning_.horizon + tuning_.tail;
    Reach stretch;
    stretch.pad = std::sqrt(taxi.halfX * taxi.halfX + taxi.halfY * taxi.halfY) + std::abs(taxi.offset.x) +
                  std::abs(taxi.offset.y) + tuning_.margin + tuning_.marginPerSecond * lookAhead;
    float length = 0;
    for (std::size_t i = 0; i < taxi.path.size() && length <= tuning_.maxSpeed * lookAhead; ++i) {
        length += i > 0 ? engine::distance(taxi.path[i - 1], taxi.path[i]) : 0;
        stretch.low = {std::min(stretch.low.x, taxi.path[i].x), std::min(stretch.low.y, taxi.path[i].y), 0};
        stretch.high = {std::max(stretch.high.x, taxi.path[i].x), std::max(stretch.high.y, taxi.path[i].y),
                        0};
    }
    return stretch;
}

bool CrossingPlanner::mayMeet(const Reach& stretch, const Vehicle& vehicle, float extra) const {
    const float lookAhead = tuning_.horizon + tuning_.tail;
    const Vec3 from = vehicle.box.centre;
    const Vec3 to = from + vehicle.velocity * lookAhead;
    const float pad = radius(vehicle.box) + stretch.pad + extra;
    return std::min(from.x, to.x) - pad <= stretch.high.x && std::max(from.x, to.x) + pad >= stretch.low.x &&
           std::min(from.y, to.y) - pad <= stretch.high.y && std::max(from.y, to.y) + pad >= stretch.low.y;
}

CrossingPlanner::Plan CrossingPlanner::choose(const Taxi& taxi, const std::vector<Vehicle>& vehicles,
                                              const Plan* kept) const {
    const float horizon = tuning_.horizon;
    const float never = horizon + tuning_.tail + 1;
    // Plans in order of preference: go on; go on, then brake in time (the later the better); wait,
    // then go (the sooner the better); wait.
    static constexpr std::array<float, 10> kSwitches{3.0f, 2.5f,  2.0f, 1.5f, 1.25f,
                                                     1.0f, 0.75f, 0.5f, 0.3f, 0.15f};
    std::vector<Plan> plans{{true, 1e9f}};
    for (const float at : kSwitches) {
        plans.push_back({true, at});
    }
    // A wait must leave time within the horizon to see the way through after it; a longer one would
    // always look clear and be put off for ever.
    constexpr float kSeeThrough = 2.0f;
    for (auto it = kSwitches.rbegin(); it != kSwitches.rend(); ++it) {
        if (*it <= horizon - kSeeThrough) {
            plans.push_back({false, *it});
        }
    }
    // Standing still, waiting for ever is never clear of anything: it is no way on.
    if (taxi.speed > 0) {
        plans.push_back({false, 1e9f});
    }
    // Only vehicles that can come near the stretch of road the taxi can reach matter.
    const Reach stretch = reachOf(taxi);
    std::vector<Vehicle> near;
    for (const Vehicle& vehicle : vehicles) {
        if (mayMeet(stretch, vehicle)) {
            near.push_back(vehicle);
        }
    }
    if (kept && (kept->holdFirst || kept->switchAt <= horizon - kSeeThrough)) {
        plans.insert(plans.begin() + 1, *kept);
    }
    ContactSweep sweep(tuning_, taxi, near);
    std::optional<Plan> clearOfSeen, latest;
    Contact clear{0, -1, never};
    float latestSeen = -1;
    for (const Plan& plan : plans) {
        // Once a plan clear of the vehicles on the road is known, a later one can only take its place by
        // being clear of everything, or (rolling) by spending less time in a stream's way.
        const bool standing = taxi.speed == 0;
        const float exposedAbove = !clearOfSeen ? 1e30f : standing ? 0.0f : clear.exposed;
        const Contact contact = sweep.contact(plan, exposedAbove);
        if (contact.exposed > exposedAbove) {
            continue;
        }
        if (contact.seen >= never && contact.stream >= never) {
            return plan;
        }
        // Standing still, putting the stream off is putting the start off for ever: the first way
        // clear of the vehicles on the road will do. Rolling, a car may come out of a lane at any moment
        // once its delay is over: the less time spent in its way the better (then the later the first
        // such moment); braking to put the lane off only leaves the taxi crawling through it.
        const bool better = contact.exposed < clear.exposed ||
                            (contact.exposed == clear.exposed && contact.stream > clear.stream);
        if (contact.seen >= never && (standing ? !clearOfSeen : better)) {
            clear = contact;
            clearOfSeen = plan;
        }
        if (contact.seen > latestSeen) {
            latestSeen = contact.seen;
            latest = plan;
        }
    }
    return clearOfSeen ? *clearOfSeen : *latest;
}
