/*
 * Plays the game through the pointer, one decision per call of beforeFrame. A frame goes to a
 * release still due, to a panel in the way, or to driving, in that order of priority. Driving runs
 * as a chain: watchTraffic records the scene into moment_, known_ and, for the perfect player,
 * lanes_; perceive turns that into the parallel lists vehicles_ and ids_; drive decides from those
 * lists and follow moves the finger. A plan is kept across frames, and planHolds compares the
 * present with basis_, the state the plan was made from, to tell when a new one is needed. Times
 * are game time, and a scene load resets what was learnt.
 */
#include "bot/AutoPlayer.h"

#include "bot/ScreenView.h"
#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/GenerateRoad.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "shared/FollowPath.h"
#include "shared/PathPoints.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/EnemyCarControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using engine::Vec3;

namespace {

// Turns a collider into a flat box in world space. The offset is scaled first and then laid along
// the object's own axes, so a turned vehicle gets a turned box. The half sizes take the absolute
// value because a mirrored object has a negative scale: size 2 at scale -0.5 gives a half size of
// 0.5.
CrossingPlanner::Box boxOf(const engine::GameObject& object, const engine::BoxCollider& collider) {
    const engine::Transform& t = object.transform();
    const Vec3 scale = t.lossyScale();
    CrossingPlanner::Box box;
    box.axisX = t.right();
    box.axisY = t.up();
    const Vec3 offset = collider.offset();
    box.centre = t.position() + box.axisX * (offset.x * scale.x) + box.axisY * (offset.y * scale.y);
    box.centre.z = 0;
    box.halfX = std::abs(collider.size().x * scale.x) / 2;
    box.halfY = std::abs(collider.size().y * scale.y) / 2;
    return box;
}

/// Scale at which a popping element counts as shown.
constexpr float kShown = 0.85f;

} // namespace

// The chance behind the first look and the one behind the finger's timing both start from
// options.seed.
AutoPlayer::AutoPlayer(engine::World& world, Options options)
    : world_(world), options_(options), planner_(options.planner), lookChance_(options.seed),
      sight_(options.human.reaction), timing_(options.human, options.seed),
      view_(std::make_unique<ScreenView>()) {
    // The callback captures this, which is why the destructor has to take it off again. What it
    // clears is tied to the old scene: known_ is keyed by object address and pieces_ by road piece
    // index, and both would match the wrong things after a load.
    loadListener_ = world_.addSceneLoadedListener([this](int) {
        // A new load: nothing of the previous scene is held or tapped any more.
        pieces_.clear();
        known_.clear();
        look_ = 0;
        // Sets the basis time back to -1, which planHolds reads as having nothing to compare with.
        basis_ = {};
        lanes_.clear();
        observed_ = false;
        plan_.reset();
        sight_.clear();
        timing_.clear();
        secondChanceTapped_ = false;
        doubleTapped_ = false;
        viewSeen_ = -1;
        // pointerDown_ and releaseNext_ are left as they are, so the release still due for a tap
        // goes out on the next frame even when a load came in between.
        holding_ = false;
        sceneStart_ = world_.time().time;
        firstLook_ = options_.reaction;
        // The perfect player draws nothing here and waits just the reaction time. With the default
        // options a person waits between 0.4 and 1.9 seconds.
        if (options_.player != Player::Perfect) {
            firstLook_ += lookChance_.range(0.0f, options_.firstLookSpread);
        }
    });
}

AutoPlayer::AutoPlayer(engine::World& world) : AutoPlayer(world, Options{}) {}

// The world has to outlive the player: it is held by reference and used here.
AutoPlayer::~AutoPlayer() {
    world_.removeSceneLoadedListener(loadListener_);
}

void AutoPlayer::press(engine::Vec2 at) {
    if (auto* input = world_.system<engine::Input>()) {
        input->pressPointer(at);
    }
    // Kept so that release lifts the finger at the same point it went down.
    pointer_ = at;
    pointerDown_ = true;
}

// Does nothing to the input while the pointer is up, so follow can call it on frame after frame
// without sending extra releases.
void AutoPlayer::release() {
    if (pointerDown_) {
        if (auto* input = world_.system<engine::Input>()) {
            input->releasePointer(pointer_);
        }
    }
    pointerDown_ = false;
    holding_ = false;
}

// Collects candidate points from the graphics under the target, then presses the first one where a
// raycast hits the target's own parts. Returns false, with nothing pressed, when there is no event
// system, the target is on no canvas, or something else covers all the points; callers then try
// again on a later frame.
bool AutoPlayer::tap(engine::GameObject& target) {
    auto* events = world_.system<engine::EventSystem>();
    const auto* rect = target.getComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!events || !canvas) {
        return false;
    }
    // Where the target and its parts are drawn: their centres, and a few more points of large ones.
    std::vector<engine::Vec2> points;
    engine::walkCanvas(*canvas, [&](engine::Graphic& graphic, const engine::Affine2& toScreen, engine::Rect r,
                                    const engine::Rect*) {
        if (!graphic.gameObject().transform().isChildOf(target.transform())) {
            return;
        }
        // The points are fractions of the graphic's rectangle, moved to the screen afterwards. A
        // rectangle of 100 by 40 at the origin gives (50, 20), (50, 8), (50, 32), (20, 20) and
        // (80, 20).
        for (const engine::Vec2 f :
             {engine::Vec2{0.5f, 0.5f}, engine::Vec2{0.5f, 0.2f}, engine::Vec2{0.5f, 0.8f},
              engine::Vec2{0.2f, 0.5f}, engine::Vec2{0.8f, 0.5f}}) {
            points.push_back(toScreen.apply({r.x + r.width * f.x, r.y + r.height * f.y}));
        }
    });
    for (const engine::Vec2 at : points) {
        // Asks what would receive the touch. A point under another graphic is passed over, since a
        // press there would go to that graphic instead.
        const engine::Graphic* hit = events->raycast(at);
        if (hit && hit->gameObject().transform().isChildOf(target.transform())) {
            press(at);
            releaseNext_ = true;
            return true;
        }
    }
    return false;
}

// The returns make the steps exclude one another: a frame that releases or deals with a panel does
// not drive as well.
void AutoPlayer::beforeFrame() {
    if (releaseNext_) {
        releaseNext_ = false;
        release();
        return;
    }
    if (dismissMembershipPanels()) {
        return;
    }
    GameOverPanelControl* panel = GameOverPanelControl::Instance;
    if (panel && panel->gameObject().activeInHierarchy()) {
        // The finger may still be holding the road when the panel comes up. It is lifted first, at
        // the cost of one frame, because a button needs a press of its own.
        if (pointerDown_) {
            release();
            return;
        }
        levelEnd();
        return;
    }
    // No panel is shown, so the next one gets its full reaction time. The membership and level-end
    // panels share this timer.
    viewSeen_ = -1;
    // The order matters: perceive reads the moment and lanes just recorded, and drive reads the
    // lists perceive fills.
    watchTraffic();
    perceive();
    drive();
}

void AutoPlayer::drive() {
    GameCanvasControl* hud = GameCanvasControl::Instance;
    // The cast is unchecked and relies on the HUD's Car being a TargetWalker.
    auto* taxi = hud ? static_cast<TargetWalker*>(hud->Car.get()) : nullptr;
    // A player looks at a fresh level for a moment before the first touch.
    if (!taxi || world_.time().time - sceneStart_ < firstLook_) {
        return;
    }
    if (taxi->GameOver || taxi->LevelComplete || taxi->stopAction || !hud->permitTouching) {
        // The taxi cannot be steered now, so the plan is dropped and the finger let go. A switch
        // time of 1e9 stands for no change in view.
        plan_.reset();
        follow(false, 1e9f);
        return;
    }
    ++driven_;
    const double now = world_.time().time;
    // The cautious player makes no schedule: the choice is made afresh on each driven frame and
    // has no switch time to announce.
    if (options_.player == Player::Cautious) {
        follow(cautiousHold(taxiState()), 1e9f);
        return;
    }
    if (!planHolds(*taxi)) {
        // Keep to the schedule chosen before while it stays clear, so the hold does not flicker.
        std::optional<CrossingPlanner::Plan> kept = plan_;
        if (kept) {
            // A plan counts its switch from the moment it was made, while planSwitch_ is a point
            // in game time. A plan made at 10.0 that switches after 0.8 has 0.3 left at 10.5; at
            // 10.9 the switch is past, so what is kept is the opposite action with no further
            // switch.
            kept->switchAt = static_cast<float>(planSwitch_ - now);
            if (kept->switchAt <= 0) {
                kept = CrossingPlanner::Plan{!kept->holdFirst, 1e9f};
            }
        }
        const CrossingPlanner::Taxi state = taxiState();
        plan_ = planner_.choose(state, vehicles_, kept ? &*kept : nullptr);
        planSwitch_ = now + plan_->switchAt;
        ++plans_;
        // Records what the new plan rests on, for planHolds to compare later frames with.
        basis_.time = now;
        basis_.speed = state.speed;
        basis_.stretch = planner_.reachOf(state);
        basis_.vehicles.clear();
        // Entry i of ids_ names entry i of vehicles_, so the two lists have to be filled in step.
        for (std::size_t i = 0; i < vehicles_.size(); ++i) {
            basis_.vehicles.push_back(
                {ids_[i], vehicles_[i], planner_.mayMeet(basis_.stretch, vehicles_[i])});
        }
        // planHolds finds entries by binary search, which needs them in order of id.
        std::sort(basis_.vehicles.begin(), basis_.vehicles.end(),
                  [](const Basis::Entry& a, const Basis::Entry& b) { return a.id < b.id; });
    }
    const float switchAt = static_cast<float>(planSwitch_ - now);
    // Before the switch the plan's first action applies, after it the opposite. With holdFirst
    // true and 0.3 seconds left this holds and announces a change in 0.3; once the time is zero or
    // less it lets go and announces none.
    follow(plan_->holdFirst == (switchAt > 0), switchAt > 0 ? switchAt : 1e9f);
    // The taxi's speed after this frame's physics step, as the plan drives it.
    basis_.speed =
        CrossingPlanner::nextSpeed(planner_.tuning(), basis_.speed, plan_->holdFirst == (switchAt > 0));
}

// Tries the plan of holding all the way against the vehicles that may meet the taxi's stretch of
// road. Streams are left out, as they stand for vehicles that may yet come and not for ones in
// sight. A first contact no sooner than the horizon counts as clear.
bool AutoPlayer::cautiousHold(const CrossingPlanner::Taxi& taxi) const {
    const CrossingPlanner::Reach stretch = planner_.reachOf(taxi);
    std::vector<CrossingPlanner::Vehicle> seen;
    for (const CrossingPlanner::Vehicle& vehicle : vehicles_) {
        if (!vehicle.stream && planner_.mayMeet(stretch, vehicle)) {
            seen.push_back(vehicle);
        }
    }
    const CrossingPlanner::Contact contact = planner_.firstContact(taxi, seen, {true, 1e9f});
    return contact.seen >= planner_.tuning().horizon;
}

// Makes the cheap tests on age, switch time and speed first, then looks for vehicles that came,
// strayed or went. Differences in vehicles that cannot come near are ignored, which spares
// needless plans.
bool AutoPlayer::planHolds(const TargetWalker& taxi) const {
    const double now = world_.time().time;
    // Looked at again every so often (the horizon moves on), at the plan's switch, and when the taxi
    // does not go as planned (a stop, a start from a stop, a late finger).
    constexpr double kFresh = 0.5;
    constexpr float kSpeedSlack = 0.05f, kPlaceSlack = 0.05f, kPaceSlack = 0.5f;
    // The 1e-6 absorbs rounding in the summed frame times, so a plan due at 0.5 seconds is not
    // kept a frame longer because the clock reads a hair less. At 60 frames a second a plan lasts
    // about 30 frames.
    if (!plan_ || basis_.time < 0 || now - basis_.time >= kFresh - 1e-6 || planSwitch_ - now <= 1e-6 ||
        std::abs(taxi.m_speed - basis_.speed) > kSpeedSlack) {
        return false;
    }
    // Room the taxi's reach has grown by since: the road it can cover in that time.
    const float grown = planner_.tuning().maxSpeed * static_cast<float>(kFresh);
    const float since = static_cast<float>(now - basis_.time);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < vehicles_.size(); ++i) {
        const CrossingPlanner::Vehicle& vehicle = vehicles_[i];
        const auto it = std::lower_bound(basis_.vehicles.begin(), basis_.vehicles.end(), ids_[i],
                                         [](const Basis::Entry& e, std::uintptr_t id) { return e.id < id; });
        if (it == basis_.vehicles.end() || it->id != ids_[i]) {
            if (planner_.mayMeet(basis_.stretch, vehicle, grown)) {
                return false; // a new one that can come near
            }
            continue;
        }
        ++matched;
        const CrossingPlanner::Vehicle& then = it->vehicle;
        // Could not come near when the plan was made and still cannot, so however it moved does
        // not matter.
        if (!it->near && !planner_.mayMeet(basis_.stretch, vehicle, grown)) {
            continue;
        }
        if (vehicle.stream != then.stream) {
            return false;
        }
        // Where it was seen going (a stream: the same lane, its vehicles out no sooner).
        const Vec3 expected = vehicle.stream ? then.box.centre : then.box.centre + then.velocity * since;
        // A stream's delay runs down with the clock: 0.6 at planning time should read 0.35 after
        // 0.25 seconds, and stays at 0 once used up. A vehicle is expected to have moved instead:
        // at speed 4 it should be 1 unit further on by then.
        const float delay = vehicle.stream ? std::max(then.delay - since, 0.0f) : 0;
        if (engine::distance(vehicle.box.centre, expected) > kPlaceSlack ||
            engine::distance(vehicle.velocity, then.velocity) > kPaceSlack ||
            std::abs(vehicle.box.halfX - then.box.halfX) > kPlaceSlack ||
            std::abs(vehicle.box.halfY - then.box.halfY) > kPlaceSlack ||
            std::abs(vehicle.delay - delay) > 1e-3f) {
            return false;
        }
    }
    // One that could come near has gone.
    if (matched != basis_.vehicles.size()) {
        // Fewer matches than entries means something is missing. It upsets the plan just when the
        // missing vehicle was one that could come near.
        for (const Basis::Entry& e : basis_.vehicles) {
            if (e.near &&
                std::none_of(ids_.begin(), ids_.end(), [&](std::uintptr_t id) { return id == e.id; })) {
                return false;
            }
        }
    }
    return true;
}

// The perfect player's finger moves at once. For a person timing_ decides whether the change
// happens on this frame, given the present state, the wanted one and the time until the next
// switch.
void AutoPlayer::follow(bool hold, float switchAt) {
    if (options_.player == Player::Perfect) {
        if (!hold) {
            release();
        } else if (!holding_) {
            // Pressed just when not holding already, so a long hold is a single press.
            this->hold();
        }
        return;
    }
    const double now = world_.time().time;
    if (!timing_.changeNow(now, holding_, hold, switchAt)) {
        return;
    }
    if (holding_) {
        // A press that finds no free spot returns without telling timing_, so the change is
        // recorded only when the finger really moved.
        release();
    } else if (!this->hold()) {
        return;
    }
    timing_.changed(now);
}

// Tries three points of the screen and presses the first where the top graphic belongs to the
// touch area object itself; unlike in tap, a hit on a child does not count. On a screen of 1080 by
// 1920 the points are (540, 1152), (540, 1440) and (756, 864).
bool AutoPlayer::hold() {
    // Hold where the touch area takes the finger (the home screen's buttons may lie elsewhere on top).
    GameCanvasControl* hud = GameCanvasControl::Instance;
    engine::GameObject* area = hud ? hud->transform().findDescendant("TouchArea") : nullptr;
    auto* events = world_.system<engine::EventSystem>();
    if (!area || !events) {
        return false;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (const engine::Vec2 at : {engine::Vec2{w * 0.5f, h * 0.6f}, engine::Vec2{w * 0.5f, h * 0.75f},
                                  engine::Vec2{w * 0.7f, h * 0.45f}}) {
        const engine::Graphic* hit = events->raycast(at);
        if (hit && &hit->gameObject() == area) {
            press(at);
            holding_ = true;
            return true;
        }
    }
    // Covered (the splash): the level is looked at afresh once it shows.
    sceneStart_ = world_.time().time;
    return false;
}

// Returning true makes beforeFrame end there, so the bot neither drives nor touches the level-end
// panel while a membership panel is up, even if its button cannot be pressed yet.
bool AutoPlayer::dismissMembershipPanels() {
    const GameManager* manager = GameManager::Instance;
    if (!manager) {
        return false;
    }
    // The gift stands over the activated panel: collect it first, then close the announcement.
    engine::GameObject* button = nullptr;
    if (engine::GameObject* gift = manager->VIPGiftPanel.get(); gift && gift->activeInHierarchy()) {
        button = gift->transform().findDescendant("Collect Button");
    } else if (engine::GameObject* shown = manager->VIPActivatePanel.get();
               shown && shown->activeInHierarchy()) {
        button = shown->transform().findDescendant("OK Button");
    } else {
        return false;
    }
    if (pointerDown_) {
        release();
        return true;
    }
    const auto* pressable = button ? button->getComponent<engine::Button>() : nullptr;
    const double now = world_.time().time;
    // A missing or disabled button restarts the wait, so the reaction time counts from when the
    // button can be pressed.
    if (!pressable || !pressable->interactable()) {
        viewSeen_ = -1;
        return true;
    }
    if (viewSeen_ < 0) {
        viewSeen_ = now;
    }
    // A failed tap leaves viewSeen_ alone, so the next frame tries again without another wait.
    if (now - viewSeen_ >= options_.reaction && tap(*button)) {
        viewSeen_ = -1;
    }
    return true;
}

// Picks one target by priority: the second chance while its offer is open, then the double reward,
// then the button that ends the level. The chosen target is tapped after the reaction time.
void AutoPlayer::levelEnd() {
    GameOverPanelControl& panel = *GameOverPanelControl::Instance;
    const double now = world_.time().time;
    engine::GameObject* offer = panel.SecondChancePanel.get();
    engine::GameObject* finalButton = panel.LevelCompleteButton.get();
    engine::GameObject* doubleButton =
        panel.DoubleEarningButton ? &panel.DoubleEarningButton->gameObject() : nullptr;
    const TaxiState* taxi = panel.Car.get();

    engine::GameObject* target = nullptr;
    bool wait = false;
    // The scale test holds the tap back until the popping panel has nearly reached full size. The
    // flag keeps an offer already taken from being tapped again.
    if (offer && !secondChanceTapped_ && panel.activateTimer && offer->transform().localScale().x >= kShown) {
        target = offer->transform().findDescendant("SecondChanceButton");
    } else if (finalButton && finalButton->activeInHierarchy() &&
               finalButton->transform().localScale().x >= 1) {
        const auto* button = doubleButton ? doubleButton->getComponent<engine::Button>() : nullptr;
        if (options_.doubleReward && taxi && taxi->LevelComplete && !doubleTapped_ &&
            !panel.Money2XCollected && button && button->interactable() &&
            doubleButton->transform().localScale().x >= kShown) {
            target = doubleButton;
        } else if (doubleTapped_ && !panel.Money2XCollected && now - doubleTappedAt_ < 5) {
            // The wait is bounded: after a tap at 30.0 the final button is left alone until the
            // money is marked as collected or the clock reaches 35.0, so a reward that fails to
            // come cannot block the level's end.
            wait = true; // the reward is paid two seconds after the video closes
        } else {
            target = finalButton;
        }
    }
    if (!target || wait) {
        return;
    }
    if (viewSeen_ < 0) {
        viewSeen_ = now;
    }
    if (now - viewSeen_ < options_.reaction || !tap(*target)) {
        return;
    }
    // Starts the wait over for whatever is shown next.
    viewSeen_ = -1;
    // Tapping the final button sets no flag, so it is tapped again after another reaction time if
    // the panel is still up.
    if (target == doubleButton) {
        doubleTapped_ = true;
        doubleTappedAt_ = now;
    } else if (target != finalButton) {
        secondChanceTapped_ = true;
    }
}

// Samples a road piece's curve once per load and keeps the points; an empty result is kept too.
// The returned reference survives later insertions, because a std::map does not move its elements,
// but ends with the clear on a scene load.
const std::vector<Vec3>& AutoPlayer::piecePoints(std::size_t index) {
    auto it = pieces_.find(index);
    if (it != pieces_.end()) {
        return it->second;
    }
    std::vector<Vec3> points;
    const auto* taxi = GameCanvasControl::Instance
                           ? static_cast<const TargetWalker*>(GameCanvasControl::Instance->Car.get())
                           : nullptr;
    const engine::Transform* roads = taxi ? taxi->Roads.get() : nullptr;
    if (roads && index < roads->childCount()) {
        if (auto* piece = roads->getChild(index).gameObject().getComponent<PathPoints>()) {
            if (FollowPath* path = piece->m_pathController.get()) {
                points = path->GetBerzierPoints(path->segmentsForCurve);
            }
        }
    }
    return pieces_.emplace(index, std::move(points)).first->second;
}

// Needs the HUD and its Car to exist, which drive has checked. The path starts at the taxi, goes
// through the nodes left of its current list and continues over the sampled points of the
// following road pieces, all flattened to z 0.
CrossingPlanner::Taxi AutoPlayer::taxiState() {
    const auto& taxi = static_cast<const TargetWalker&>(*GameCanvasControl::Instance->Car);
    CrossingPlanner::Taxi state;
    state.speed = taxi.m_speed;
    const Vec3 here = taxi.transform().position();
    state.path.push_back({here.x, here.y, 0});
    // As far as the taxi can get within the planner's horizon at top speed.
    const float needed = options_.planner.maxSpeed * (options_.planner.horizon + options_.planner.tail) + 5;
    float length = 0;
    // Appends a point and tells whether more road is needed. The point that passes the limit is
    // kept: with 45 units needed and 44 laid, a point 3 further on is added and then stops both
    // loops.
    auto add = [&](Vec3 p) {
        p.z = 0;
        length += engine::distance(state.path.back(), p);
        state.path.push_back(p);
        return length < needed;
    };
    bool more = true;
    // While the taxi is not running the path is just the point it stands on.
    if (taxi.m_running) {
        for (std::size_t i = static_cast<std::size_t>(std::max(taxi.m_currentNode, 0));
             more && i < taxi.m_list.size(); ++i) {
            more = add(taxi.m_list[i]);
        }
        const std::size_t pieces = taxi.Roads ? taxi.Roads->childCount() : 0;
        for (std::size_t piece = static_cast<std::size_t>(std::max(taxi.nextRoad, 0)); more && piece < pieces;
             ++piece) {
            for (const Vec3& p : piecePoints(piece)) {
                if (!(more = add(p))) {
                    break;
                }
            }
        }
    }
    if (const auto* box = taxi.gameObject().getComponent<engine::BoxCollider>()) {
        const Vec3 scale = taxi.transform().lossyScale();
        // Scaled but not turned, unlike in boxOf: the offset stays in the taxi's own axes.
        state.offset = {box->offset().x * scale.x, box->offset().y * scale.y, 0};
        state.halfX = std::abs(box->size().x * scale.x) / 2;
        state.halfY = std::abs(box->size().y * scale.y) / 2;
    }
    return state;
}

// Matches a start to a known lane by place and direction, so two opposite lanes that begin close
// together stay apart. A lane keeps the demanding end of what was seen: highest speed, longest box
// and shortest gap. The start has to be moving, because perceive divides by its speed.
void AutoPlayer::learnLane(const CrossingPlanner::Vehicle& start, double when) {
    const float speed = start.velocity.length();
    auto lane = std::find_if(lanes_.begin(), lanes_.end(), [&](const Lane& l) {
        return engine::distance(l.spawn.box.centre, start.box.centre) < 1.5f &&
               dot(l.spawn.velocity, start.velocity) > 0;
    });
    if (lane == lanes_.end()) {
        lanes_.push_back({start, speed, when, 0});
        return;
    }
    lane->speed = std::max(lane->speed, speed);
    if (start.box.halfY > lane->spawn.box.halfY) {
        lane->spawn.box = start.box;
    }
    const double gap = when - lane->last;
    // Vehicles out at 10.0, 12.5 and 14.0 give a gap of 2.5 and then 1.5. Gaps of 0.2 seconds or
    // less are not taken as the lane's rhythm, though the time of the last vehicle still moves on.
    if (gap > 0.2 && (lane->gap == 0 || gap < lane->gap)) {
        lane->gap = gap;
    }
    lane->last = when;
}

std::optional<AutoPlayer::Track> AutoPlayer::track(const engine::GameObject& vehicle) const {
    const auto it = known_.find(&vehicle);
    // Answers just for vehicles recorded in the latest look. The reference is compared as well,
    // since a new object can lie at the address of a destroyed one.
    if (it == known_.end() || it->second.look != look_ || it->second.object.get() != &vehicle) {
        return std::nullopt;
    }
    return it->second.track;
}

void AutoPlayer::watchTraffic() {
    const bool person = options_.player != Player::Perfect;
    moment_.time = world_.time().time;
    moment_.sightings.clear();
    if (person) {
        canvases_ = engine::Canvas::enabled(world_);
        view_->look(world_, canvases_);
        moment_.low = view_->low();
        moment_.high = view_->high();
    }
    // Counted up before the vehicles are gone through, so a record whose look is one less was seen
    // in the previous look.
    ++look_;
    // Every vehicle of the level is made under the road builder's container.
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* road = manager ? manager->RG.get() : nullptr;
    const engine::GameObject* container = road ? road->EnemyCarsContainer.get() : nullptr;
    if (!container) {
        // An empty road counts as observed, so vehicles that turn up later are taken as coming out
        // of a lane.
        observed_ = true;
        return;
    }
    const engine::Transform& cars = container->transform();
    const float frame = world_.time().deltaTime;
    for (std::size_t i = 0; i < cars.childCount(); ++i) {
        engine::GameObject* object = &cars.getChild(i).gameObject();
        if (!object->activeInHierarchy()) {
            continue;
        }
        Known& known = known_[object];
        if (known.object.get() != object) {
            // First seen, or a new object where a destroyed one was.
            known =
                Known{engine::Ref<engine::GameObject>(*object), object->getComponent<engine::BoxCollider>(),
                      object->getComponent<EnemyCarControl>(), object->getComponent<engine::Rigidbody>()};
        }
        const engine::BoxCollider* collider = known.collider;
        // A vehicle skipped here or below keeps its old look number, so it is treated as newly
        // appeared when it comes back.
        if (!collider || !collider->isActiveAndEnabled() || !object->compareTag("EnemyCar")) {
            continue;
        }
        const EnemyCarControl* control = known.control;
        if (control && control->CS && control->CS->isFlyOver) {
            continue; // on the bridge, above the taxi
        }
        CrossingPlanner::Vehicle vehicle{boxOf(*object, *collider), {}};
        const Vec3 position = object->transform().position();
        // A jump of 1 unit or more between two looks means the object was put somewhere else, so
        // it starts a new way instead of continuing the old one.
        const bool before = known.look + 1 == look_ && engine::distance(known.position, position) < 1;
        const bool curving = control && control->followPath;
        if (curving) {
            // A car on a curve: its velocity from where it was a frame ago.
            if (before && frame > 0) {
                // Moving 0.1 units in a frame of 1/60 second gives a speed of 6. On the first look
                // there is no earlier place, and the velocity stays zero.
                vehicle.velocity = (position - known.position) * (1 / frame);
            }
        } else if (known.body) {
            vehicle.velocity = known.body->velocity();
        }
        vehicle.velocity.z = 0;
        const bool visible = person && view_->shows(vehicle.box);
        moment_.sightings.push_back({object, vehicle, visible});
        // A vehicle that has just come out at the start of its lane shows where the lane begins, once it
        // is seen moving (a person learns lanes from what comes into sight instead).
        if (!before) {
            // On the first look after a load observed_ is still false, so cars already spread
            // along the road are not mistaken for lane starts.
            known.fresh = observed_ && !curving && !(control && control->hitByCar);
            known.origin = vehicle.box.centre;
            known.originTime = world_.time().time;
            known.track.inSightSince = -1;
        } else if (known.fresh) {
            // Stays fresh while nearly standing, since a lane needs a direction and a speed. Once
            // it moves, the lane is learnt with the place and time it first appeared and the
            // velocity it has now.
            known.fresh = vehicle.velocity.length() < 0.5f;
            if (!known.fresh && !person) {
                CrossingPlanner::Vehicle start = vehicle;
                start.box.centre = known.origin;
                learnLane(start, known.originTime);
            }
        }
        known.look = look_;
        known.position = position;
        known.track.velocity = vehicle.velocity;
        if (visible && known.track.inSightSince < 0) {
            known.track.inSightSince = moment_.time;
        }
    }
    observed_ = true;
}

// Rebuilds both lists from nothing on each call. The ids are object addresses or lane numbers,
// which let planHolds recognise the same vehicle from frame to frame.
void AutoPlayer::perceive() {
    vehicles_.clear();
    ids_.clear();
    const double now = world_.time().time;
    if (options_.player == Player::Perfect) {
        for (const DelayedSight::Sighting& s : moment_.sightings) {
            vehicles_.push_back(s.vehicle);
            ids_.push_back(reinterpret_cast<std::uintptr_t>(s.id));
        }
    } else {
        // A vehicle coming into sight shows a lane whose vehicles come on screen where its way enters
        // the view.
        sight_.see(moment_, [this](const CrossingPlanner::Vehicle& vehicle, const DelayedSight::Moment& m) {
            if (const auto entry = DelayedSight::enteredView(vehicle, m.low, m.high)) {
                learnLane(entry->vehicle, m.time - entry->secondsBefore);
            }
        });
        sight_.vehicles(now, vehicles_, ids_);
    }
    // What may come out of each lane: nothing before the shortest gap seen there has passed since the
    // last vehicle (a second while no gap has been seen), then anything.
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& lane = lanes_[i];
        CrossingPlanner::Vehicle stream = lane.spawn;
        // Keeps the direction of the lane's recorded start but gives it the highest speed seen
        // there.
        stream.velocity = stream.velocity * (lane.speed / stream.velocity.length());
        stream.stream = true;
        const double gap = lane.gap > 0 ? lane.gap : 1.0;
        // With the last vehicle out at 20.0 and a gap of 1.5, the delay is 1.1 at 20.4 and 0 from
        // 21.5 on.
        stream.delay = static_cast<float>(std::max(lane.last + gap - now, 0.0));
        vehicles_.push_back(stream);
        // Lanes are added at the end and removed just by a scene load, so a lane keeps its number
        // for as long as a plan may refer to it.
        ids_.push_back(i + 1); // no object lies at so low an address
    }
}
